// Fog by table and by vertex, lighting through the material, and the same frame at any thread count.
#include <gtest/gtest.h>

#include "platform/crt/crt_random.h"
#include "tests/platform/raster/raster_fixture.h"

using raster_test::PixelLoops;
using raster_test::Rgb565;
using raster_test::TestFrame;
using raster_test::Texture565;

namespace {

// 90-degree projection, near 1, far 100: w is the eye-space depth.
D3DMATRIX Perspective() {
  D3DMATRIX p;
  float q = 100.0f / 99.0f;
  p._11 = p._22 = 1;
  p._33 = q;
  p._34 = 1;
  p._43 = -q;
  return p;
}

}  // namespace

TEST(RasterFog, TableAndVertexFogAtStartMiddleAndEnd) {
  struct Case {
    bool table;    // else vertex fog
    bool range;    // RANGEFOGENABLE (vertex fog by distance)
    bool classic;  // the classic profile: no table fog
    float depth;
    int r, b;  // red object, blue fog
    float start = 10, end = 20;
  } cases[] = {
      {true, false, false, 10, 255, 0},
      {true, false, false, 15, 127, 127},
      {true, false, false, 20, 0, 255},
      {false, false, false, 10, 255, 0},
      {false, false, false, 15, 127, 127},
      {false, false, false, 20, 0, 255},
      {false, true, false, 10, 68, 186},  // corners at distance 10 * sqrt(3): f = 0.268
      {true, false, true, 15, 255, 0},    // table fog asked of a device without it: none
      // An end at or below the start is full fog (the tower's and the city's closing fogs).
      {true, false, false, 10, 0, 255, 0, -0.5f},
      {false, false, false, 10, 0, 255, 0, -0.5f},
      {true, false, false, 10, 0, 255, 0, 0},
      {false, false, false, 10, 0, 255, 0, 0},
      {true, false, false, 10, 0, 255, 30, 20},
      {false, true, false, 10, 0, 255, 30, 20},
  };
  for (const Case& c : cases) {
    TestFrame f;
    f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG2;
    f.state.projection = Perspective();
    if (c.classic) f.inputs.settings = DeviceSettings::Classic();
    auto& rs = f.state.render;
    rs[D3DRENDERSTATE_FOGENABLE] = TRUE;
    rs[D3DRENDERSTATE_FOGCOLOR] = 0x000000FF;
    rs[D3DRENDERSTATE_RANGEFOGENABLE] = c.range;
    if (c.table) {
      rs[D3DRENDERSTATE_FOGTABLEMODE] = D3DFOG_LINEAR;
      rs[D3DRENDERSTATE_FOGTABLESTART] = FloatBits(c.start);
      rs[D3DRENDERSTATE_FOGTABLEEND] = FloatBits(c.end);
    } else {
      f.state.light[D3DLIGHTSTATE_FOGMODE] = D3DFOG_LINEAR;
      f.state.light[D3DLIGHTSTATE_FOGSTART] = FloatBits(c.start);
      f.state.light[D3DLIGHTSTATE_FOGEND] = FloatBits(c.end);
    }
    float d = c.depth;
    std::vector<D3DLVERTEX> quad = {{-d, d, d, 0, 0xFFFF0000, 0, 0, 0},
                                    {d, d, d, 0, 0xFFFF0000, 0, 0, 0},
                                    {-d, -d, d, 0, 0xFFFF0000, 0, 0, 0},
                                    {d, -d, d, 0, 0xFFFF0000, 0, 0, 0}};
    f.Draw(D3DPT_TRIANGLESTRIP, quad);
    EXPECT_EQ(f.At(8, 8), Rgb565(c.r, 0, c.b))
        << "table " << c.table << " range " << c.range << " depth " << d << " fog " << c.start << ".." << c.end;
  }
}

TEST(RasterLighting, QuadLitByMaterialAmbientAndPointLight) {
  D3DMATERIAL material;
  material.diffuse = {0.6f, 0.6f, 0.6f, 1};
  material.ambient = {0.2f, 0.2f, 0.2f, 1};
  D3DLIGHT2 light;
  light.dltType = D3DLIGHT_POINT;
  light.dcvColor = {1, 1, 1, 0};
  light.dvPosition = {0, 0, -10000};  // far in front: full strength at every vertex; no falloff terms
  struct Case {
    bool withLight;
    DWORD flags;
    int level;
  } cases[] = {
      {true, 0, 179},                 // (0.2 * 0x80 / 255 + 0.6) * 255
      {false, 0, 26},                 // ambient only
      {true, D3DDP_DONOTLIGHT, 255},  // unlit: white
  };
  for (const Case& c : cases) {
    TestFrame f;
    f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG2;
    std::vector<D3DLIGHT2> lights;
    if (c.withLight) lights.push_back(light);
    f.inputs.lighting = raster::PrepareLighting(&material, 0x00808080, lights);
    std::vector<D3DVERTEX> quad = {{-1, 1, 0.5f, 0, 0, -1, 0, 0},
                                   {1, 1, 0.5f, 0, 0, -1, 1, 0},
                                   {-1, -1, 0.5f, 0, 0, -1, 0, 1},
                                   {1, -1, 0.5f, 0, 0, -1, 1, 1}};
    f.pipeline.Draw(f.inputs, D3DPT_TRIANGLESTRIP, D3DFVF_VERTEX, sizeof(D3DVERTEX), quad.data(), 4, nullptr, 0,
                    c.flags);
    EXPECT_EQ(f.At(3, 12), Rgb565(c.level, c.level, c.level)) << c.withLight << " " << c.flags;
  }
}

TEST(RasterThreads, SameFrameAtAnyThreadCountAndOnEveryPixelLoop) {
  auto texture = [] {
    std::vector<uint16_t> texels(64 * 64);
    for (int i = 0; i < 64 * 64; ++i) texels[static_cast<size_t>(i)] = static_cast<uint16_t>(i * 2654435761u >> 16);
    return Texture565(64, 64, texels, true, texels[0]);
  }();
  std::vector<std::vector<uint16_t>> frames[2];  // 5-6-5, 5-5-5
  struct Run {
    unsigned threads;
    bool avx2;  // the AVX2 loops where the processor has them
    bool is565;
    bool commonStateLoops = true;
  };
  // (Threads 0: one per core.)
  for (Run run : {Run{1, false, true}, Run{1, true, true}, Run{2, true, true}, Run{8, true, true}, Run{0, true, true},
                  Run{16, true, true}, Run{1, false, false}, Run{2, true, false}, Run{1, false, true, false},
                  Run{1, true, true, false}}) {
    TestFrame f(301, 203, run.threads, run.is565);
    f.inputs.settings.avx2Pixels = run.avx2;
    f.inputs.settings.commonStateLoops = run.commonStateLoops;
    auto& rs = f.state.render;
    rs[D3DRENDERSTATE_DITHERENABLE] = TRUE;
    f.state.stage[0][D3DTSS_MAGFILTER] = D3DTFG_LINEAR;
    f.inputs.textures[0] = texture;
    CrtRandom random;
    auto coordinate = [&](float range) {
      return static_cast<float>(random.rand()) / 32767.0f * range * 1.2f - range * 0.1f;
    };
    for (int draw = 0; draw < 60; ++draw) {
      // Blended draws (without depth, as the show's layers; some DESTCOLOR, SRCCOLOR), keyed ones,
      // fogged ones, two-stage ones and plain textures without depth: the loops of the common states.
      bool fogged = draw % 5 == 1, twoStage = draw % 5 == 3, blended = draw % 3 != 0 && !fogged && !twoStage;
      bool plainTexture = draw % 10 == 9;
      rs[D3DRENDERSTATE_ALPHABLENDENABLE] = blended;
      rs[D3DRENDERSTATE_ZENABLE] = (!blended || draw % 7 == 0) && !plainTexture;
      rs[D3DRENDERSTATE_SRCBLEND] = draw % 4 == 2 ? D3DBLEND_DESTCOLOR : D3DBLEND_ONE;
      rs[D3DRENDERSTATE_DESTBLEND] = draw % 2 ? D3DBLEND_ONE : D3DBLEND_SRCCOLOR;
      rs[D3DRENDERSTATE_COLORKEYENABLE] = !fogged && !twoStage && !plainTexture && draw % 4 != 2;
      f.state.stage[0][D3DTSS_COLOROP] = plainTexture ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE;
      rs[D3DRENDERSTATE_FOGENABLE] = fogged;
      rs[D3DRENDERSTATE_FOGTABLEMODE] = D3DFOG_LINEAR;
      rs[D3DRENDERSTATE_FOGTABLESTART] = FloatBits(0.5f);
      rs[D3DRENDERSTATE_FOGTABLEEND] = FloatBits(2.0f);
      rs[D3DRENDERSTATE_FOGCOLOR] = 0x204060;
      f.state.stage[1][D3DTSS_COLOROP] = twoStage ? D3DTOP_ADD : D3DTOP_DISABLE;
      f.state.stage[1][D3DTSS_MAGFILTER] = D3DTFG_LINEAR;
      f.state.stage[1][D3DTSS_TEXCOORDINDEX] = 0;
      f.inputs.textures[1] = twoStage ? texture : nullptr;
      std::vector<D3DLVERTEX> v;
      for (int i = 0; i < 9; ++i) {
        D3DCOLOR color = 0xFF000000u | static_cast<D3DCOLOR>(random.rand()) << 9 | static_cast<D3DCOLOR>(random.rand());
        v.push_back(f.Vertex(coordinate(301), coordinate(203), static_cast<float>(random.rand()) / 32767.0f, color,
                             coordinate(3), coordinate(3)));
      }
      f.Draw(D3DPT_TRIANGLELIST, v);
    }
    f.pipeline.Finish();
    frames[run.is565 ? 0 : 1].push_back(f.color);
    int drawn = 0;
    for (uint16_t p : f.color) drawn += p != 0;
    EXPECT_GT(drawn, 301 * 203 / 2);
  }
  for (const auto& same : frames)
    for (size_t i = 1; i < same.size(); ++i) EXPECT_TRUE(same[0] == same[i]) << i;
}

// Rows of 1 to 13 pixels end in pieces the AVX2 loop shades two rows at a time: shaded, keyed,
// depth-tested over an uneven z-buffer and dithered, they come out as the four-lane loop draws
// them, row by row.
TEST(RasterThreads, NarrowRowsComeOutTheSameOnEitherPixelLoop) {
  std::vector<uint16_t> texels(16 * 16);
  for (int i = 0; i < 16 * 16; ++i)
    texels[static_cast<size_t>(i)] = i % 5 == 0 ? 0 : static_cast<uint16_t>(i * 2654435761u >> 16);
  auto texture = Texture565(16, 16, texels, true, 0);
  std::vector<uint16_t> color[2], depth[2];
  for (bool avx2 : {false, true}) {
    TestFrame f(160, 96);
    f.inputs.settings.avx2Pixels = avx2;
    f.state.render[D3DRENDERSTATE_DITHERENABLE] = TRUE;
    f.state.stage[0][D3DTSS_MAGFILTER] = D3DTFG_LINEAR;
    f.inputs.textures[0] = texture;
    CrtRandom random;
    auto unit = [&] { return static_cast<float>(random.rand()) / 32767.0f; };
    for (int i = 0; i < 12; ++i)  // an uneven z-buffer to test against
      f.Draw(D3DPT_TRIANGLELIST, {f.Vertex(unit() * 160, unit() * 96, unit(), 0xFF404040),
                                  f.Vertex(unit() * 160, unit() * 96, unit(), 0xFF404040),
                                  f.Vertex(unit() * 160, unit() * 96, unit(), 0xFF404040)});
    f.state.render[D3DRENDERSTATE_COLORKEYENABLE] = TRUE;
    for (int width = 1; width <= 13; ++width)
      for (int height = 1; height <= 6; ++height) {
        float x = static_cast<float>(width * 12) + unit() * 0.9f, y = static_cast<float>(height * 14) + unit() * 0.9f;
        auto color = [&] {
          return 0xFF000000u | static_cast<D3DCOLOR>(random.rand()) << 9 | static_cast<D3DCOLOR>(random.rand());
        };
        float w = static_cast<float>(width);
        f.Draw(D3DPT_TRIANGLESTRIP, {f.Vertex(x, y, unit(), color(), 0, 0), f.Vertex(x + w, y, unit(), color(), 1, 0),
                                     f.Vertex(x - 1, y + static_cast<float>(height), unit(), color(), 0, 1),
                                     f.Vertex(x + w + 1, y + static_cast<float>(height), unit(), color(), 1, 1)});
      }
    f.pipeline.Finish();
    color[avx2] = f.color;
    depth[avx2] = f.depth;
  }
  EXPECT_TRUE(color[0] == color[1]);
  EXPECT_TRUE(depth[0] == depth[1]);
  int drawn = 0;
  for (uint16_t p : color[1]) drawn += p != 0;
  EXPECT_GT(drawn, 800);  // of the narrow shapes' 1900 (the layer beneath samples a keyed texel: black)
}

// Layers of one colour (a flat texture under a constant colour: flashes, fades), glows on black
// (sprites whose texture is black but for a disc) and grey vertex colours take shortcuts in the
// fastest loops: over a dithered gradient, by each blend of the show, they come out as the
// reference loop draws them.
TEST(RasterThreads, FlatLayersAndGlowsOnBlackComeOutAsTheReferenceDrawsThem) {
  auto flat = Texture565(4, 4, std::vector<uint16_t>(16, 0x8410));  // grey (0x84, 0x82, 0x84)
  ASSERT_TRUE(flat->oneColor);
  std::vector<uint16_t> disc(32 * 32, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((x - 15) * (x - 15) + (y - 18) * (y - 18) < 64) disc[static_cast<size_t>(y * 32 + x)] = 0xFFFF - x * 64;
  auto glow = Texture565(32, 32, disc), keyedGlow = Texture565(32, 32, disc, true, 0);
  ASSERT_FALSE(glow->blackQuads.empty());
  ASSERT_FALSE(keyedGlow->blackQuads.empty());
  enum Key { kNone, kKeyedTexture, kColorKeyOn };  // the glow keyed on its black, and COLORKEYENABLE
  enum Colors { kPerVertex, kConstant, kGreys };  // the vertices' colours: any, mostly one, grey ones
  struct Case {
    bool glow;              // else the flat texture
    DWORD colorOp;          // of stage 0 (texture, diffuse)
    DWORD src, dst;         // blend factors; ONE, ZERO: opaque
    Colors colors;
    bool linear;  // bilinear filter
    Key key = kNone;
  } cases[] = {
      {false, D3DTOP_MODULATE, D3DBLEND_ONE, D3DBLEND_ONE, kConstant, true},
      {false, D3DTOP_MODULATE, D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR, kConstant, false},
      {false, D3DTOP_MODULATE, D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, kConstant, true},
      {false, D3DTOP_MODULATE, D3DBLEND_ONE, D3DBLEND_ZERO, kConstant, false},
      {false, D3DTOP_SELECTARG1, D3DBLEND_ONE, D3DBLEND_ONE, kConstant, true},
      {false, D3DTOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE, kConstant, false},
      {false, D3DTOP_MODULATE, D3DBLEND_ONE, D3DBLEND_ONE, kPerVertex, true},
      {false, D3DTOP_MODULATE, D3DBLEND_ONE, D3DBLEND_ONE, kGreys, true},
      {false, D3DTOP_MODULATE, D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR, kGreys, true},
      {true, D3DTOP_MODULATE, D3DBLEND_ONE, D3DBLEND_ONE, kConstant, true},
      {true, D3DTOP_MODULATE, D3DBLEND_ONE, D3DBLEND_ONE, kPerVertex, true},
      {true, D3DTOP_MODULATE, D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR, kConstant, true},
      {true, D3DTOP_SELECTARG1, D3DBLEND_ONE, D3DBLEND_ONE, kConstant, false},
      {true, D3DTOP_MODULATE, D3DBLEND_ONE, D3DBLEND_ONE, kConstant, true, kKeyedTexture},
      {true, D3DTOP_MODULATE, D3DBLEND_ONE, D3DBLEND_ONE, kPerVertex, true, kColorKeyOn},
      {true, D3DTOP_MODULATE, D3DBLEND_ONE, D3DBLEND_ZERO, kConstant, true, kColorKeyOn},
      {true, D3DTOP_MODULATE, D3DBLEND_ONE, D3DBLEND_ZERO, kGreys, false},
  };
  for (const Case& c : cases) {
    std::vector<uint16_t> frames[2];
    for (PixelLoops loops : {PixelLoops::kReference, PixelLoops::kFastest}) {
      TestFrame f(160, 96, 1, true, loops);
      auto& rs = f.state.render;
      rs[D3DRENDERSTATE_DITHERENABLE] = TRUE;
      rs[D3DRENDERSTATE_ZENABLE] = FALSE;
      f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG2;
      f.Draw(D3DPT_TRIANGLESTRIP, {f.Vertex(0, 0, 0, 0xFF000000), f.Vertex(160, 0, 0, 0xFF4080C0),
                                   f.Vertex(0, 96, 0, 0xFF203040), f.Vertex(160, 96, 0, 0xFFFFFFFF)});
      rs[D3DRENDERSTATE_ALPHABLENDENABLE] = c.src != D3DBLEND_ONE || c.dst != D3DBLEND_ZERO;
      rs[D3DRENDERSTATE_SRCBLEND] = c.src;
      rs[D3DRENDERSTATE_DESTBLEND] = c.dst;
      f.state.stage[0][D3DTSS_COLOROP] = c.colorOp;
      f.state.stage[0][D3DTSS_MAGFILTER] = c.linear ? D3DTFG_LINEAR : D3DTFG_POINT;
      f.state.stage[0][D3DTSS_MINFILTER] = c.linear ? D3DTFN_LINEAR : D3DTFN_POINT;
      rs[D3DRENDERSTATE_COLORKEYENABLE] = c.key == kColorKeyOn;
      f.inputs.textures[0] = !c.glow ? flat : (c.key == kNone ? glow : keyedGlow);
      CrtRandom random;
      auto unit = [&] { return static_cast<float>(random.rand()) / 32767.0f; };
      for (int sprite = 0; sprite < 24; ++sprite) {
        // Sprites from a few pixels to most of the frame, some wrapping their texture around.
        float x = unit() * 140 - 10, y = unit() * 80 - 10, size = 4 + unit() * unit() * 90;
        float u0 = sprite % 3 ? 0.0f : -0.5f, u1 = sprite % 3 ? 1.0f : 1.5f + unit();
        auto color = [&] {
          if (c.colors == kConstant && sprite % 4) return 0xFF405060u;
          if (c.colors == kGreys) return 0xFF000000u | (static_cast<D3DCOLOR>(random.rand()) & 0xFF) * 0x010101u;
          return 0xFF000000u | static_cast<D3DCOLOR>(random.rand()) << 9 | static_cast<D3DCOLOR>(random.rand());
        };
        f.Draw(D3DPT_TRIANGLESTRIP, {f.Vertex(x, y, 0, color(), u0, u0), f.Vertex(x + size, y, 0, color(), u1, u0),
                                     f.Vertex(x, y + size, 0, color(), u0, u1),
                                     f.Vertex(x + size, y + size, 0, color(), u1, u1)});
      }
      f.pipeline.Finish();
      frames[loops == PixelLoops::kFastest] = f.color;
    }
    int differing = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
    EXPECT_EQ(differing, 0) << "glow " << c.glow << " op " << c.colorOp << " blend " << c.src << "/" << c.dst
                            << " colours " << c.colors << " linear " << c.linear << " key " << c.key;
  }
}
