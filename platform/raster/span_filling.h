// Span filling: walks a set-up triangle's rows inside one tile, finds each row's covered pixels
// exactly from the integer edge functions, and shades them left to right.
#pragma once
#include "platform/raster/pixel_shading.h"
#include "platform/raster/triangle_setup.h"

namespace raster {

// Draws the part of the triangle inside tile (a rectangle of the targets).
void FillTriangle(const SetupTriangle& triangle, const PixelState& state, const RenderTargets& targets, PixelRect tile);

// The covered pixels [x0, x1) of row y, within [bounds.x0, bounds.x1); empty when x0 >= x1.
void CoveredSpan(const SetupTriangle& triangle, int y, int& x0, int& x1);

}  // namespace raster
