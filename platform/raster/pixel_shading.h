// The pixel path, start to end, four or eight pixels at a time: depth test, perspective-correct colours
// and texture coordinates, texture stages, colour key, specular, fog, blending, dithering, writes.
// Shared by the triangle, line and point stages so that every primitive's pixels follow one rule.
#pragma once
#include <cstdint>

#include "platform/raster/blending.h"
#include "platform/raster/pixel_state.h"
#include "platform/raster/lanes.h"
#include "platform/raster/vertex_processing.h"

namespace raster {

// The pixel memory of one frame's target and z-buffer (depth null when there is none).
struct RenderTargets {
  uint8_t* color = nullptr;
  int colorPitch = 0;  // bytes
  TargetFormat format;
  uint8_t* depth = nullptr;
  int depthPitch = 0;         // bytes
  int width = 0, height = 0;  // pixels, the same for both
  friend bool operator==(const RenderTargets&, const RenderTargets&) = default;
};

inline uint16_t* ColorAt(const RenderTargets& t, int x, int y) {
  return reinterpret_cast<uint16_t*>(t.color + static_cast<size_t>(y) * static_cast<size_t>(t.colorPitch)) + x;
}
inline uint16_t* DepthAt(const RenderTargets& t, int x, int y) {
  return reinterpret_cast<uint16_t*>(t.depth + static_cast<size_t>(y) * static_cast<size_t>(t.depthPitch)) + x;
}

// Depth 0..1 as a 16-bit z-buffer value.
inline uint16_t DepthToBuffer(float z) {
  z = z < 0.0f ? 0.0f : (z > 1.0f ? 1.0f : z);
  return static_cast<uint16_t>(z * 65535.0f + 0.5f);
}

// An interpolated colour (attributes kRed .. kAlpha, 0..255) as 0xAARRGGBB, rounded to nearest as
// the pixels round theirs.
inline uint32_t PackColor(const float* attr) {
  auto byte = [](float v) { return static_cast<uint32_t>((v < 0.0f ? 0.0f : (v > 255.0f ? 255.0f : v)) + 0.5f); };
  return byte(attr[kAlpha]) << 24 | byte(attr[kRed]) << 16 | byte(attr[kGreen]) << 8 | byte(attr[kBlue]);
}

// What differs from one row of a primitive to the next: at x = originX, each attribute divided by
// w, depth (0..1) and 1 / w. (In the order of the set-up's attribute planes, so that a row's
// attributes are worked out four at a time.)
struct RowValues {
  float at[kAttributeCount] = {};
  float z = 0, invW = 0;
};
// What the rows of a primitive share: at pixel x of a row, value = the row's value + dx * (x -
// originX), for depth, 1 / w and each attribute. The pixel stage evaluates only the attributes
// the draw uses (PixelState::attributes).
struct RowPlanes {
  float originX = 0;  // pixels
  float zdx = 0, invWdx = 0;
  float dx[kAttributeCount] = {};
  bool constantDiffuse = false;  // then every pixel's diffuse colour is diffuse (0xAARRGGBB)
  uint32_t diffuse = 0;
  bool blackSpecular = false;  // then the specular colour adds nothing
  // The rows' pixels before ownedX1 belong to the calling thread (its tile's): a step within them
  // reads and writes all its pixels, those outside its mask written back as they were. (0: only
  // a step's masked pixels are touched.)
  int ownedX1 = 0;
};

// Shades the pixels x .. x + 3 of row y whose mask lane is -1 (the others are not touched):
// depth test, colours, texture stages with colour key, specular, fog, blending, dithering,
// writes. bilinear chooses the filter of each texture stage.
void ShadeQuad(const PixelState& s, const bool bilinear[2], const RowPlanes& row, const RowValues& values, int x, int y,
               I4 mask, const RenderTargets& t);
// Whether this processor runs the AVX2 pixel loops (PixelState::avx2 chooses them).
bool ProcessorHasAvx2();
// The pixels x0 .. x1 (> x0) - 1 of row y of a primitive, and the row's values.
struct RowSpan {
  RowValues values;
  int x0 = 0, x1 = 0, y = 0;
};
// Shades the spans of one primitive in order, as ShadeQuad does four pixels at a time: its rows
// share row's slopes, origin and colour flags (not its values: each span has its own).
void ShadeSpans(const PixelState& s, const bool bilinear[2], const RowPlanes& row, const RowSpan* spans, int count,
                const RenderTargets& t);

}  // namespace raster
