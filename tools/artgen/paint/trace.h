// Outlines of a signed-distance shape as closed polygons (marching squares on a grid, then the
// points that add nothing at `tolerance` dropped), for drawings made as vectors: the SVG icon.
#pragma once
#include <functional>
#include <vector>

#include "tools/artgen/paint/shapes.h"

namespace paint {

// The loops where sdf(u, v) = 0 over u, v in 0..1, sampled at (width + 1) x (height + 1) grid
// points; points in the same 0..1 units. The shape must lie inside the square (loops closed).
// Nested loops are holes: fill them even-odd.
std::vector<std::vector<Vec2>> TraceOutline(int width, int height, const std::function<float(float, float)>& sdf,
                                            float tolerance = 0.0005f);

}  // namespace paint
