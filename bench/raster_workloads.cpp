// Building the benchmark frames: states, textures and geometry of each load.
#include "bench/raster_workloads.h"

#include "platform/crt/crt_random.h"
#include "platform/types/d3d_matrix.h"

namespace raster_bench {

namespace {

std::shared_ptr<const raster::TextureCopy> Pattern(int size, int seed, bool keyed) {
  // The row pitch is in bytes, two for each texel: 512 for a 256-texel picture.
  std::vector<uint16_t> texels = PatternTexels(size, seed, keyed);
  return raster::ConvertTexture(reinterpret_cast<const uint8_t*>(texels.data()), 2 * size, size, size, PixelFormat565(),
                                keyed, 0);
}

}  // namespace

// The same arguments always give the same picture, which keeps both renderers' loads alike. The
// seed shifts only red: for size 256, seed 7, x = 128 and y = 64, red is 15 + 7 = 22, green 15 and
// blue 16, giving 0xB1F0.
std::vector<uint16_t> PatternTexels(int size, int seed, bool keyed) {
  std::vector<uint16_t> texels(static_cast<size_t>(size * size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      int r = (x * 31 / size + seed) & 31, g = (y * 63 / size) & 63, b = ((x ^ y) >> 2) & 31;
      texels[static_cast<size_t>(y * size + x)] = static_cast<uint16_t>(r << 11 | g << 5 | b);
    }
  // The step of three runs on across row ends, so at size 16 the holes move one texel to the left
  // on each row and form diagonals.
  if (keyed)
    for (int i = 0; i < size * size; i += 3) texels[static_cast<size_t>(i)] = 0;
  return texels;
}

// Columns must be at least 2, or rows becomes 0 and y divides by it. Indices are 16-bit, which
// limits the grid to 65 536 vertices; 100 columns make 101 x 81 = 8181.
void BuildMesh(int columns, std::vector<D3DVERTEX>& vertices, std::vector<WORD>& indices) {
  int rows = columns * 4 / 5;
  vertices.clear();
  indices.clear();
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= columns; ++c) {
      // x spans -6 to 6, y -4.5 to 4.5 and z 9 to 11, so the whole mesh lies inside the 90-degree
      // view. The normals ignore the wave and all point at the eye.
      float x = (static_cast<float>(c) / static_cast<float>(columns) - 0.5f) * 12.0f;
      float y = (static_cast<float>(r) / static_cast<float>(rows) - 0.5f) * 9.0f;
      float z = 10.0f + std::sin(x * 0.7f) * std::cos(y * 0.9f);
      vertices.push_back({x, y, z, 0, 0, -1, static_cast<float>(c) / 8.0f, static_cast<float>(r) / 8.0f});
    }
  // Each quad becomes two triangles sharing a diagonal; with 100 columns the first quad gives 0,
  // 1, 101 and 101, 1, 102.
  auto v = [&](int r, int c) { return static_cast<WORD>(r * (columns + 1) + c); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      indices.insert(indices.end(), {v(r, c), v(r, c + 1), v(r + 1, c), v(r + 1, c), v(r, c + 1), v(r + 1, c + 1)});
}

// Dithered, bilinear, seen through a 90-degree projection (near 1, far 1000: w is the eye depth).
Frame::Frame(int w, int h, unsigned threads) : RasterFrame(w, h, threads) {
  state.render[D3DRENDERSTATE_DITHERENABLE] = TRUE;
  for (DWORD s = 0; s < 2; ++s) {
    state.stage[s][D3DTSS_MAGFILTER] = D3DTFG_LINEAR;
    state.stage[s][D3DTSS_MINFILTER] = D3DTFN_LINEAR;
  }
  D3DMATRIX p;
  // Far / (far - near). Depth after the division by w is q - q / z, which is 0 at z = 1 and 1 at z
  // = 1000.
  float q = 1000.0f / 999.0f;
  p._11 = p._22 = 1;
  p._33 = q;
  p._34 = 1;
  p._43 = -q;
  state.projection = p;
  state.version = 1;  // kept as the device keeps it: changed after each change of the states
  // The sizes and seeds must match those in GlLoad, or the two renderers would draw different
  // pictures.
  picture = Pattern(256, 0, false);
  second = Pattern(256, 7, false);
  glyph = Pattern(16, 3, true);
}

void Frame::Clear() {
  D3DRECT all{0, 0, width, height};
  pipeline.Clear(inputs.viewport, 1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f);
}

// Resets what the kinds change before applying one, so they can be switched in any order. The
// colour key is not among these; GlyphQuads turns it on and off itself.
void Frame::SetPixelKind(PixelKind kind) {
  auto& rs = state.render;
  auto& s0 = state.stage[0];
  auto& s1 = state.stage[1];
  s0[D3DTSS_COLOROP] = D3DTOP_MODULATE;
  s0[D3DTSS_ALPHAOP] = D3DTOP_SELECTARG1;
  s1[D3DTSS_COLOROP] = D3DTOP_DISABLE;
  s1[D3DTSS_ALPHAOP] = D3DTOP_DISABLE;
  inputs.textures[0] = picture;
  inputs.textures[1] = nullptr;
  rs[D3DRENDERSTATE_FOGENABLE] = FALSE;
  rs[D3DRENDERSTATE_ALPHABLENDENABLE] = FALSE;
  rs[D3DRENDERSTATE_ZENABLE] = TRUE;
  switch (kind) {
    case PixelKind::Typical:
      rs[D3DRENDERSTATE_FOGENABLE] = TRUE;
      rs[D3DRENDERSTATE_FOGTABLEMODE] = D3DFOG_LINEAR;
      // Render states are integers, so the fog distances are stored as the bit patterns of their
      // floats.
      rs[D3DRENDERSTATE_FOGTABLESTART] = FloatBits(1.0f);
      rs[D3DRENDERSTATE_FOGTABLEEND] = FloatBits(100.0f);
      break;
    case PixelKind::TwoStage:
      s1[D3DTSS_COLOROP] = D3DTOP_ADD;
      inputs.textures[1] = second;
      break;
    case PixelKind::Additive:
      rs[D3DRENDERSTATE_ALPHABLENDENABLE] = TRUE;
      rs[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
      rs[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ONE;
      rs[D3DRENDERSTATE_ZENABLE] = FALSE;
      break;
  }
  // Must follow the last state change, since the version is what marks the states as changed.
  ++state.version;
}

// With w equal to the eye depth, a corner at x = z lands on x / w = 1, the frame's edge, whatever
// the depth.
void Frame::FullScreenQuad(float z, D3DCOLOR diffuse, float repeat) {
  float r = repeat;
  const D3DLVERTEX quad[4] = {{
                                  -z,
                                  z,
                                  z,
                                  0,
                                  diffuse,
                                  0,
                                  0,
                                  0,
                              },
                              {z, z, z, 0, diffuse, 0, r, 0},
                              {-z, -z, z, 0, diffuse, 0, 0, r},
                              {z, -z, z, 0, diffuse, 0, r, r}};
  pipeline.Draw(inputs, D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, sizeof(D3DLVERTEX), quad, 4, nullptr, 0, 0);
}

void Frame::GlyphQuads(int count, uint32_t seed) {
  SetPixelKind(PixelKind::Additive);
  // Has to come after SetPixelKind, which puts the large picture in stage 0.
  inputs.textures[0] = glyph;
  state.render[D3DRENDERSTATE_COLORKEYENABLE] = TRUE;
  D3DMATRIX savedProjection = state.projection;
  // Identity lets the vertices be given directly in clip space.
  state.projection = IdentityMatrix();
  ++state.version;
  CrtRandom random;
  random.srand(seed);
  float gw = 20.0f / static_cast<float>(width), gh = 28.0f / static_cast<float>(height);  // 10 x 14 pixels
  for (int i = 0; i < count; ++i) {
    float x = static_cast<float>(random.rand()) / 32767.0f * 2.0f - 1.0f;
    float y = static_cast<float>(random.rand()) / 32767.0f * 2.0f - 1.0f;
    // Opaque, with a random green from 0 to 255 and no red or blue.
    D3DCOLOR c = 0xFF000000u | static_cast<D3DCOLOR>(random.rand() & 0xFF) << 8;
    const D3DLVERTEX quad[4] = {{x, y, 0.5f, 0, c, 0, 0, 0},
                                {x + gw, y, 0.5f, 0, c, 0, 1, 0},
                                {x, y - gh, 0.5f, 0, c, 0, 0, 1},
                                {x + gw, y - gh, 0.5f, 0, c, 0, 1, 1}};
    pipeline.Draw(inputs, D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, sizeof(D3DLVERTEX), quad, 4, nullptr, 0, 0);
  }
  // Only the projection and the colour key are put back. Additive blending and the glyph texture
  // stay, so another load needs SetPixelKind first.
  state.projection = savedProjection;
  state.render[D3DRENDERSTATE_COLORKEYENABLE] = FALSE;
  ++state.version;
}

void Frame::LitMesh(int n) {
  // The mesh is built once and kept, so a different n in a later call has no effect.
  if (meshVertices.empty()) BuildMesh(n, meshVertices, meshIndices);
  SetPixelKind(PixelKind::Typical);
  D3DMATERIAL material;
  material.diffuse = material.ambient = {1, 1, 1, 1};
  D3DLIGHT2 light;
  light.dcvColor = {1, 1, 1, 0};
  // Twenty units behind the eye, the counterpart of z = +20 in the OpenGL load.
  light.dvPosition = {0, 0, -20};
  inputs.lighting = raster::PrepareLighting(&material, 0x00202020, {light});
  // For n = 100 this is 48 000 indices, or 16 000 triangles, in a single draw.
  pipeline.Draw(inputs, D3DPT_TRIANGLELIST, D3DFVF_VERTEX, sizeof(D3DVERTEX), meshVertices.data(),
                static_cast<DWORD>(meshVertices.size()), meshIndices.data(), static_cast<DWORD>(meshIndices.size()), 0);
}

}  // namespace raster_bench
