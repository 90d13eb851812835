// The shared helpers of the moving effects (see effect_support.h).
#include "engine/draw/effect_support.h"

namespace elDraw::effects {

RowRange ObjectRows(int object, int64_t top, int64_t bottom) {
    os::Surface* s = ObjectSurface(object);
    int width = 0, height = 0;
    if (!s || os::GetSurfaceDesc(s, &width, &height) != os::DD_OK) return {};
    const int64_t first = std::max<int64_t>(top, 0), end = std::min<int64_t>(bottom, height);
    return first < end ? RowRange{first, end} : RowRange{};
}

RowRange VisibleRows(int64_t firstRow, int64_t count) {
    int width = 0, height = 0;
    if (!draw.backBuffer || os::GetSurfaceDesc(draw.backBuffer, &width, &height) != os::DD_OK)
        return {};
    const int64_t top = std::max<int64_t>(draw.clipRect.top, 0);
    const int64_t bottom = std::min<int64_t>(draw.clipRect.bottom, height);
    const int64_t first = std::max<int64_t>(top - firstRow, 0);
    const int64_t end = std::min<int64_t>(bottom - firstRow, count);
    return first < end ? RowRange{first, end} : RowRange{};
}

float AdvanceDegrees(float phase, float step) {
    phase += step;
    if (phase >= 360.0f) phase -= 360.0f;
    if (phase >= 360.0f) phase = std::fmod(phase, 360.0f);
    return phase;
}

float WrapDown(float offset, float extent) {
    if (offset < -extent) offset += extent;
    if (offset > 0.0f) offset -= extent;
    if (offset < -extent || offset > 0.0f) {
        offset = std::fmod(offset, extent);
        if (offset > 0.0f) offset -= extent;
    }
    return offset;
}

float WrapUp(float offset, float extent) {
    if (offset < 0.0f) offset += extent;
    if (offset > extent) offset -= extent;
    if (offset < 0.0f || offset > extent) {
        offset = std::fmod(offset, extent);
        if (offset < 0.0f) offset += extent;
    }
    return offset;
}

}  // namespace elDraw::effects
