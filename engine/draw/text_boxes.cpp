// Rectangle text on the text device context: a string wrapped into a box, aligned left, centred
// or right, and the height such a box needs.
#include "engine/draw/el_draw.h"

namespace elDraw {

void DrawTextBox(int left, int top, int right, int bottom, const char* text, int align) {
    if (!draw.textDC || !text) return;
    uint32_t format = os::DT_NOPREFIX | os::DT_WORDBREAK;
    if (align == 1)
        format |= os::DT_CENTER;
    else if (align == 2)
        format |= os::DT_RIGHT;
    else if (align != 0)
        return;
    os::Rect box{left, top, right, bottom};
    os::DrawText(draw.textDC, text, -1, &box, format);
}

int MeasureTextBox(int left, int top, int right, int bottom, const char* text) {
    if (!draw.textDC || !text) return 0;
    os::Rect box{left, top, right, bottom};
    return os::DrawText(draw.textDC, text, -1, &box,
                        os::DT_NOPREFIX | os::DT_CALCRECT | os::DT_WORDBREAK);
}

}  // namespace elDraw
