// Pixels, lines, rectangles, polygons, Bézier curves and inversion on the back buffer through its
// drawing context. Each call takes the context, selects the pen and brush it makes, draws, puts
// the previous ones back, deletes its own and releases the context; nothing is drawn while the
// back buffer cannot give its context (locked or lost).
#include "engine/draw/el_draw.h"

namespace elDraw {

namespace {

// Runs paint(dc) with a solid pen and the given brush selected (the brush may be nullptr: the
// context's own).
template <class Draw>
void WithPenAndBrush(uint32_t color, int width, os::GdiBrush* brush, Draw&& paint) {
    os::DeviceContext* dc = nullptr;
    if (os::GetDC(draw.backBuffer, &dc) != os::DD_OK) {
        os::DeleteObject(brush);
        return;
    }
    os::GdiPen* pen = os::CreatePen(os::PS_SOLID, width, color);
    os::GdiPen* oldPen = os::SelectObject(dc, pen);
    os::GdiBrush* oldBrush = brush ? os::SelectObject(dc, brush) : nullptr;
    paint(dc);
    os::SelectObject(dc, oldPen);
    if (brush) os::SelectObject(dc, oldBrush);
    os::DeleteObject(pen);
    os::DeleteObject(brush);
    os::ReleaseDC(draw.backBuffer, dc);
}

}  // namespace

void InvertRect(int left, int top, int right, int bottom) {
    os::DeviceContext* dc = nullptr;
    if (os::GetDC(draw.backBuffer, &dc) != os::DD_OK) return;
    os::InvertRect(dc, os::Rect{left, top, right, bottom});
    os::ReleaseDC(draw.backBuffer, dc);
}

void GetPixel(int x, int y, int* r, int* g, int* b) {
    uint32_t c = os::CLR_INVALID;
    os::DeviceContext* dc = nullptr;
    if (os::GetDC(draw.backBuffer, &dc) == os::DD_OK) {
        c = os::GetPixel(dc, x, y);
        os::ReleaseDC(draw.backBuffer, dc);
    }
    if (r) *r = static_cast<int>(c & 0xFF);
    if (g) *g = static_cast<int>((c >> 8) & 0xFF);
    if (b) *b = static_cast<int>((c >> 16) & 0xFF);
}

void SetPixel(int x, int y, uint32_t color) {
    os::DeviceContext* dc = nullptr;
    if (os::GetDC(draw.backBuffer, &dc) != os::DD_OK) return;
    os::SetPixel(dc, x, y, color);
    os::ReleaseDC(draw.backBuffer, dc);
}

void Line(int x1, int y1, int x2, int y2, uint32_t color, int width) {
    WithPenAndBrush(color, width, nullptr, [&](os::DeviceContext* dc) {
        os::MoveToEx(dc, x1, y1, nullptr);
        os::LineTo(dc, x2, y2);
    });
}

void Rectangle(int left, int top, int right, int bottom, uint32_t fill, uint32_t line, int width) {
    WithPenAndBrush(line, width, os::CreateSolidBrush(fill),
                    [&](os::DeviceContext* dc) { os::Rectangle(dc, left, top, right, bottom); });
}

void Polygon(const os::Point* points, int count, uint32_t color, uint32_t background, int width,
             int style) {
    os::LogBrush brush;
    if (style == 0) {
        brush.style = os::BS_NULL;
    } else {
        brush.style = os::BS_HATCHED;
        brush.color = color;
        brush.hatch = os::HS_DIAGCROSS;
    }
    WithPenAndBrush(color, width, os::CreateBrushIndirect(brush), [&](os::DeviceContext* dc) {
        if (style == 2)
            os::SetBkMode(dc, os::TRANSPARENT);
        else
            os::SetBkColor(dc, background);
        os::Polygon(dc, points, count);
    });
}

void Bezier(const os::Point* points, int count, uint32_t color, int width) {
    WithPenAndBrush(color, width, nullptr,
                    [&](os::DeviceContext* dc) { os::PolyBezier(dc, points, count); });
}

}  // namespace elDraw
