// Night-sky pieces shared by backgrounds and scenes: stars and a violet-blue nebula, both pure
// functions of the position (x, y in any units; one noise cell per unit).
#pragma once
#include <cstdint>

#include "tools/artgen/paint/canvas.h"

namespace artgen {

// Star light at (x, y): sparse sharp points of varied brightness, 0 .. 1; `cells` per unit.
float Stars(float x, float y, float cells, uint32_t seed, float density = 0.12f);
// Nebula colour at (x, y), already dark at its thin parts; `period` > 0 makes it tile.
paint::Rgb Nebula(float x, float y, uint32_t seed, int period = 0);

}  // namespace artgen
