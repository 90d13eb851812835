// The screen filters' fast paths on 5-6-5 and X8R8G8B8 pixels (screen_filters_fast.cpp), beside
// the plain loops of screen_filters_plain.h whose results they give.
#pragma once
#include "engine/draw/screen_filters_plain.h"

namespace elDraw::filters {

void RiseBlurFast(const effects::LockedSurface& s, Area a, FilterWalk& walk, const int* decay);
void SmoothFast(const effects::LockedSurface& s, Area a, const int* decay);
void NoiseFast(const effects::LockedSurface& s, Area a, FilterWalk& walk, int shift,
               const int* flags);

// The mosaic with each row's part of the circle found once (for either pixel size); the same
// pixels as the square root per pixel for radii up to 2^24.
template <class Pixel>
void MosaicCircleFast(const effects::LockedSurface& s, int x, int y, int radius, int size);

}  // namespace elDraw::filters
