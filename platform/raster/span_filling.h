// Span filling: walks a set-up triangle's rows inside one tile, finds each row's covered pixels
// exactly from the integer edge functions, and shades them left to right.
#pragma once
#include "platform/raster/pixel_shading.h"
#include "platform/raster/triangle_setup.h"

namespace raster {

// Draws the part of the triangle inside tile (a rectangle of the targets, whose pixels only the
// calling thread touches while it draws: it may read and write back pixels the triangle leaves).
void FillTriangle(const SetupTriangle& triangle, const PixelState& state, const RenderTargets& targets, PixelRect tile);

}  // namespace raster
