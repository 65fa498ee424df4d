// Lettering and emblems finished as bevelled metal with a glow: the shared look of the titles,
// logos and marks. The ink mask gives the shape (0..1); sizes are in pixels of the picture.
#pragma once
#include "tools/artgen/paint/canvas.h"

namespace artgen {

struct MetalLook {
  paint::Rgb dark, mid, bright;  // shadowed, lit and highlight colour of the metal
  float bevel = 3;               // roundness of the edges, pixels
  paint::Rgb glow;               // colour of the halo around the shape (black: none)
  float glowRadius = 8;          // pixels
  float outline = 0;             // dark rim around the shape, pixels (0: none)
};

MetalLook Silver(float bevel, paint::Rgb glow, float glowRadius);
MetalLook Gold(float bevel, paint::Rgb glow, float glowRadius);

// Adds the shape, lit from the upper left, with its halo onto the canvas (same size as ink).
void AddMetal(paint::Canvas& into, const paint::Mask& ink, const MetalLook& look);

}  // namespace artgen
