// The show's typical rasterizer loads as repeatable frames on raw 16-bit buffers: a frame of
// full-screen layers of a given pixel kind, the glyph rain's small quads, a lit indexed mesh and
// an empty frame. Shared by the benchmarks of our rasterizer (and any reference renderer's).
#pragma once
#include <cmath>
#include <memory>
#include <vector>

#include "tests/support/raster_frame.h"

namespace raster_bench {

enum class PixelKind {
  Typical,   // bilinear texture modulated by diffuse, linear fog, z-test and z-write, dithered
  TwoStage,  // stage 0 MODULATE (texture x diffuse), stage 1 ADD (second texture)
  Additive,  // textured, ONE / ONE, no z
};

// The loads' geometry and pictures, shared with the reference renderer's benchmarks.
// A 5-6-5 picture of size x size texels; keyed: every third texel is black (the colour key).
std::vector<uint16_t> PatternTexels(int size, int seed, bool keyed);
// The lit mesh: a gently waved grid of columns x (columns * 4 / 5) quads about 10 units ahead.
void BuildMesh(int columns, std::vector<D3DVERTEX>& vertices, std::vector<WORD>& indices);

struct Frame : RasterFrame {
  std::shared_ptr<const raster::TextureCopy> picture, second, glyph;
  std::vector<D3DVERTEX> meshVertices;  // made by the first LitMesh
  std::vector<WORD> meshIndices;

  Frame(int w, int h, unsigned threads);
  void Clear();
  // One quad covering the whole frame at eye depth z (texture repeated 'repeat' times).
  void FullScreenQuad(float z, D3DCOLOR diffuse, float repeat);
  void SetPixelKind(PixelKind kind);
  // The glyph rain: count small textured quads (about 10 x 14 pixels), additive, one draw each.
  void GlyphQuads(int count, uint32_t seed);
  // A lit indexed grid of 2 * n * n triangles (D3DVERTEX, material and one point light).
  void LitMesh(int n);
  void Finish() { pipeline.Finish(); }
};

}  // namespace raster_bench
