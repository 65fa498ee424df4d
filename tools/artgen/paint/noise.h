// Deterministic noise for procedural pictures: integer hashes, gradient noise, fractal sums and
// cellular (Worley) noise. Every function is pure: the same arguments give the same value on every
// run and thread. A period above 0 makes the noise tile with that period (in noise units), so a
// picture drawn over exactly one period wraps without a seam.
#pragma once
#include <cstdint>

namespace paint {

uint32_t Hash(uint32_t x);
uint32_t Hash(int x, int y, uint32_t seed);
// Uniform in [0, 1).
float Hash01(int x, int y, uint32_t seed);

// Gradient noise, about -1 .. 1.
float Perlin(float x, float y, uint32_t seed, int period = 0);
// Sum of octaves of Perlin noise (each twice the frequency, gain times the amplitude), about -1 .. 1.
float Fbm(float x, float y, int octaves, uint32_t seed, int period = 0, float gain = 0.5f);
// Ridged sum: sharp crests (cracks, veins), 0 .. about 1.
float Ridged(float x, float y, int octaves, uint32_t seed, int period = 0);

struct Cell {
  float f1 = 0, f2 = 0;  // distances to the nearest and the second nearest feature point
  uint32_t id = 0;       // hash of the nearest cell, for per-cell colours
  float cx = 0, cy = 0;  // the nearest feature point
};
// Worley noise: one jittered feature point per unit cell.
Cell Worley(float x, float y, uint32_t seed, int period = 0, float jitter = 0.9f);

}  // namespace paint
