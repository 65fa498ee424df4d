// Blurs for glows and soft edges, and the relief lighting built on them: three box passes per axis
// approximate a gaussian of the given radius (pixels). Edges are clamped, or wrapped for tiles.
#pragma once
#include "tools/artgen/paint/canvas.h"

namespace paint {

template <class T>
Grid<T> Blur(const Grid<T>& g, float radius, bool wrap = false);

// A relief lit from the direction (lx, ly) (picture axes, y down; length about 1): the height field
// is h (0..1, e.g. a blurred mask); returns the diffuse shading -1..1 per pixel, 0 on flat parts.
Mask Relief(const Mask& h, float strength, float lx, float ly, bool wrap = false);

}  // namespace paint
