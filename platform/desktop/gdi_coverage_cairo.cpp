// The desktop's coverage masks: cairo with antialiasing off, which takes a pixel when its centre
// lies inside the shape, drawing into an 8-bit mask. It also flattens the Bézier curves. Polygons
// are filled from the exact rows the page's rasteriser fills too (Coverage::CoverPolygon): cairo
// decides the pixel centres that lie on an edge its own way.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/shared/gdi_coverage.h"
#include "platform/shared/surface.h"

namespace os {

struct Coverage::Raster {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
};

namespace {

void SetUpStroke(cairo_t* cr, int width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

void AddCurves(cairo_t* cr, const PathPoint* p, int count) {
    cairo_move_to(cr, p[0].x, p[0].y);
    for (int i = 1; i + 2 < count; i += 3)
        cairo_curve_to(cr, p[i].x, p[i].y, p[i + 1].x, p[i + 1].y, p[i + 2].x, p[i + 2].y);
}

}  // namespace

Coverage::Coverage(const Surface* s, double x0, double y0, double x1, double y1, double margin) {
    PlaceBox(s, x0, y0, x1, y1, margin);
    if (width_ == 0 || height_ == 0) return;
    stride_ = cairo_format_stride_for_width(CAIRO_FORMAT_A8, width_);
    // The mask is reused from call to call; it only grows.
    static std::vector<uint8_t> storage;
    const size_t bytes = static_cast<size_t>(stride_) * height_;
    if (storage.size() < bytes) storage.resize(bytes);
    std::fill_n(storage.begin(), bytes, uint8_t{0});
    mask_ = storage.data();
    raster_ = new Raster;
    raster_->surface =
        cairo_image_surface_create_for_data(mask_, CAIRO_FORMAT_A8, width_, height_, stride_);
    raster_->cr = cairo_create(raster_->surface);
    cairo_set_antialias(raster_->cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(raster_->cr, -left_, -top_);
}

Coverage::~Coverage() {
    if (!raster_) return;
    if (raster_->cr) cairo_destroy(raster_->cr);
    if (raster_->surface) cairo_surface_destroy(raster_->surface);
    delete raster_;
}

const uint8_t* Coverage::Mask() {
    cairo_surface_flush(raster_->surface);
    return mask_;
}

void Coverage::FillRectangle(double x, double y, double width, double height) {
    if (Empty()) return;
    cairo_rectangle(raster_->cr, x, y, width, height);
    cairo_fill(raster_->cr);
}

void Coverage::FillPolygon(const Point* vertices, int count) {
    if (Empty() || count < 3) return;
    // The rows both rasterisers share, written into the mask around cairo's back.
    cairo_surface_flush(raster_->surface);
    CoverPolygon(vertices, count);
    cairo_surface_mark_dirty(raster_->surface);
}

void Coverage::StrokeLines(const PathPoint* p, int count, bool closed, int penWidth) {
    if (Empty()) return;
    cairo_t* cr = raster_->cr;
    SetUpStroke(cr, penWidth);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (int i = 1; i < count; ++i) cairo_line_to(cr, p[i].x, p[i].y);
    if (closed) cairo_close_path(cr);
    cairo_stroke(cr);
}

void Coverage::StrokeCurves(const PathPoint* p, int count, int penWidth) {
    if (Empty()) return;
    AddCurves(raster_->cr, p, count);
    SetUpStroke(raster_->cr, penWidth);
    cairo_stroke(raster_->cr);
}

void Coverage::FlattenCurves(const PathPoint* p, int count, std::vector<PathPoint>* line) {
    line->clear();
    if (Empty()) return;
    AddCurves(raster_->cr, p, count);
    cairo_path_t* flat = cairo_copy_path_flat(raster_->cr);
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t& d = flat->data[i];
        if (d.header.type != CAIRO_PATH_MOVE_TO && d.header.type != CAIRO_PATH_LINE_TO) continue;
        line->push_back(PathPoint{flat->data[i + 1].point.x, flat->data[i + 1].point.y});
    }
    cairo_path_destroy(flat);
    cairo_new_path(raster_->cr);
}

}  // namespace os
