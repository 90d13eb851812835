"""The 800 x 600 frame around the 768 x 576 play area at (16, 12); its inside is black."""
from tools.assets import palette as P
from tools.assets.raster import Canvas

PLAY = (16, 12, 768, 576)


def build():
    c = Canvas(800, 600)
    x0, y0, w, h = PLAY
    for y in range(600):
        for x in range(800):
            if x0 <= x < x0 + w and y0 <= y < y0 + h:
                continue
            # distance to the play area, for bevel bands
            d = min(x0 - x if x < x0 else x - (x0 + w - 1) if x >= x0 + w else 99,
                    y0 - y if y < y0 else y - (y0 + h - 1) if y >= y0 + h else 99)
            edge = min(x, y, 799 - x, 599 - y)
            if edge == 0:
                col = P.OUTLINE
            elif edge == 1:
                col = P.GOLD[1]
            elif d == 1:
                col = P.OUTLINE
            elif d == 2:
                col = P.GOLD[3]
            elif d == 3:
                col = P.GOLD[1]
            else:
                stripe = (x + y) // 6 % 2
                col = P.DRESS[1] if stripe else P.DRESS[0]
                if (x * 7 + y * 3) % 23 == 0:
                    col = P.DRESS[2]
            c.put(x, y, col)
    for cx, cy in ((8, 6), (791, 6), (8, 593), (791, 593)):     # corner gems
        c.ellipse(cx + 0.5, cy + 0.5, 6, 5, P.GOLD[2])
        c.ellipse(cx + 0.5, cy + 0.5, 3.5, 3, P.GEM[3])
        c.put(cx - 1, cy - 1, P.WHITE)
    for x in range(100, 700, 100):                               # studs along the long sides
        for y in (6, 593):
            c.ellipse(x + 0.5, y + 0.5, 3, 2.5, P.GOLD[3])
    return c
