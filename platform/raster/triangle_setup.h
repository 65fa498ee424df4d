// Triangle set-up: perspective division, viewport mapping, culling, and the change of number type
// for coverage: this is the one place where screen positions become fixed point (1/256 pixel).
// Coverage is decided by integer edge functions with the top-left rule; the interpolated values
// stay floating point, as planes over the screen. Pixel centres are at integer coordinates.
// Two triangles that make a parallelogram over which every value is affine are set up as one.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/raster/vertex_processing.h"

namespace raster {

inline constexpr int kSubpixelBits = 8;

// value(x, y) = base + dx * (x - originX) + dy * (y - originY), x and y in pixels.
struct Plane {
  float base = 0, dx = 0, dy = 0;
};

// A pixel (x, y) is inside when a * x + b * y + c >= 0 (the top-left bias is folded into c).
// Left to the set-up to fill (see SetupTriangle).
struct EdgeFunction {
  int64_t a, b, c;
  double invA;  // 1 / a: for estimating where a row crosses the edge
};

// Pixel rectangle, inclusive min, exclusive max.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

inline PixelRect Intersect(PixelRect a, PixelRect b) {
  return {a.x0 > b.x0 ? a.x0 : b.x0, a.y0 > b.y0 ? a.y0 : b.y0, a.x1 < b.x1 ? a.x1 : b.x1, a.y1 < b.y1 ? a.y1 : b.y1};
}

// A set-up triangle, or a parallelogram set up as one shape (its two triangles' coverage).
// Each record starts a cache line: the tiles that draw it read its first ReadBytes on other cores
// than the one that wrote it, and unaligned, a glyph's 112 bytes took three lines as often as two.
struct alignas(64) SetupTriangle {
  // Leaves the edges and attribute planes to the set-up, which writes those a shape uses: a
  // batch makes thousands of triangles a frame, and zeroing all of each took a fifth of the time
  // of adding one.
  SetupTriangle() {}

  PixelRect bounds;  // the pixels that may be covered, within the scissor rectangle
  // The edges a row must still test, edge[0 .. edgeCount): upright and level edges are folded
  // into the bounds instead (so a screen-aligned rectangle tests none). (The edges come last, so
  // that a shape which tests none reads fewer lines of the record.)
  int edgeCount = 0;
  float originX = 0, originY = 0;  // pixels
  Plane z;                         // 0..1 depth, linear in the screen
  Plane invW;                      // 1 / w
  const PixelState* pixels = nullptr;  // the draw's (the queue keeps it until its flush)
  bool bilinear[2] = {false, false};   // per texture stage, chosen from magnification or minification
  // Whether the diffuse colour is the same at every pixel (flat shading or three equal vertex
  // colours), and that colour as 0xAARRGGBB: the pixels need not interpolate it.
  bool constantDiffuse = false;
  bool blackSpecular = false;  // every vertex's specular colour is black: adding it changes nothing
  uint32_t diffuse = 0;
  // Attribute / w (perspective-correct after multiplying by w): planes[i] is the plane of
  // attribute planeAttribute[i], for the pixel state's attributes that the pixels interpolate
  // (not a constant diffuse colour or a black specular one); every other attribute is 0. Only
  // those are written, so a shape of few attributes takes few lines of the record.
  uint8_t planeCount = 0;
  uint8_t planeAttribute[kAttributeCount];
  Plane planes[kAttributeCount];
  EdgeFunction edge[4];

  // The plane of attribute, or null when it is 0 everywhere.
  const Plane* PlaneOf(int attribute) const {
    for (int i = 0; i < planeCount; ++i)
      if (planeAttribute[i] == attribute) return &planes[i];
    return nullptr;
  }
  // The bytes from the record's start that drawing it reads: all but the planes and edges it
  // does not have.
  size_t ReadBytes() const;
};

inline size_t SetupTriangle::ReadBytes() const {
  if (edgeCount == 0) return offsetof(SetupTriangle, planes) + planeCount * sizeof(Plane);
  return offsetof(SetupTriangle, edge) + static_cast<size_t>(edgeCount) * sizeof(EdgeFunction);
}

// The screen mapping of a viewport: screen = offset + ndc * scale; depth from minZ..maxZ.
struct ScreenMapping {
  float offsetX = 0, scaleX = 1, offsetY = 0, scaleY = 1;
  float minZ = 0, scaleZ = 1;
  PixelRect scissor;  // viewport within the target
};
ScreenMapping MakeScreenMapping(const D3DVIEWPORT2& viewport, int targetWidth, int targetHeight);

// A clip-space vertex after division and mapping: the form set-up and the line stage take.
struct ScreenVertex {
  float x, y, z, invW;          // pixels, 0..1 depth, 1 / w
  float attr[kAttributeCount];  // attribute / w
  int32_t fixedX, fixedY;       // x, y snapped to the set-up's fixed point (once, for all the triangles that share it)
};
ScreenVertex ToScreen(const ScreenMapping& mapping, const ClipVertex& v);

struct CullAndShade {
  DWORD cullMode = D3DCULL_NONE;
  const PixelState* pixels = nullptr;  // which attributes to set up, and the texture filters
};

// Sets up a triangle; false if it is culled, has no area or covers no pixel of the scissor.
// With flat shading, flatColors holds the attributes (not divided by w) of the vertex whose
// colours the whole triangle takes. out's constantDiffuse and blackSpecular are set beforehand:
// the colours they make constant get no planes.
bool SetupTriangleFrom(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, const float* flatColors,
                       const ScreenMapping& mapping, const CullAndShade& options, SetupTriangle& out);

// Whether the triangles v0 v1 v2 and v2 v1 v3 (as a strip lists them) make a parallelogram
// (v3 = v1 + v2 - v0 exactly, in fixed-point position and in depth, 1 / w and every attribute of
// options.pixels) whose texture filters cannot differ between the two, so that one set-up of both
// draws the same pixels up to the rounding of the planes.
bool FormsParallelogram(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2, const ScreenVertex& v3,
                        const CullAndShade& options);
// Sets up such a parallelogram as one shape: exactly the pixels of its two triangles under the
// top-left rule, with the planes of v0 v1 v2; false as SetupTriangleFrom (no flat shading).
bool SetupParallelogramFrom(const ScreenVertex& v0, const ScreenVertex& v1, const ScreenVertex& v2,
                            const ScreenVertex& v3, const ScreenMapping& mapping, const CullAndShade& options,
                            SetupTriangle& out);

}  // namespace raster
