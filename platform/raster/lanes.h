// Four-lane values for the pixel stage: four neighbouring pixels of a row are shaded together.
// Written with the compiler's vector extensions, so the arithmetic reads as scalar code and
// compiles to SSE2 on x86-64 (and to plain code elsewhere). Lane i is pixel x + i.
#pragma once
#include <cstdint>

namespace raster {

using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));

inline F4 Splat(float v) { return F4{v, v, v, v}; }
inline I4 Splat(int v) { return I4{v, v, v, v}; }
inline constexpr F4 kLaneOffsets{0.0f, 1.0f, 2.0f, 3.0f};

inline F4 Min(F4 a, F4 b) { return a < b ? a : b; }
inline F4 Max(F4 a, F4 b) { return a > b ? a : b; }
inline I4 Min(I4 a, I4 b) { return a < b ? a : b; }
inline I4 Max(I4 a, I4 b) { return a > b ? a : b; }
inline I4 Select(I4 mask, I4 a, I4 b) { return mask ? a : b; }  // mask lanes are 0 or -1

// Truncation toward zero (exact for values of either sign within int range).
inline I4 Truncate(F4 v) { return __builtin_convertvector(v, I4); }
inline F4 ToFloat(I4 v) { return __builtin_convertvector(v, F4); }
// floor(v) for |v| < 2^30.
inline I4 Floor(F4 v) {
  I4 i = Truncate(v);
  return i + (v < ToFloat(i));  // comparison lanes are -1 where true
}

inline bool Any(I4 mask) { return (mask[0] | mask[1] | mask[2] | mask[3]) != 0; }

}  // namespace raster
