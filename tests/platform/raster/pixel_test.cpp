// What happens to a covered pixel: depth test, blend pairs, texture stages, addressing,
// filtering, colour key, fog, lighting and dithering, each on known colours, drawn by the
// reference pixel loop and by the fastest loops of this processor.
#include <gtest/gtest.h>

#include "platform/raster/avx2_kernels.h"
#include "tests/platform/raster/raster_fixture.h"

using raster_test::PixelLoops;
using raster_test::Rgb565;
using raster_test::TestFrame;
using raster_test::Texture565;

namespace {

void DiffuseOnly(TestFrame& f) { f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG2; }

// Blending on, with the pair of factors src, dst.
void BlendWith(TestFrame& f, DWORD src, DWORD dst) {
  f.state.render[D3DRENDERSTATE_ALPHABLENDENABLE] = TRUE;
  f.state.render[D3DRENDERSTATE_SRCBLEND] = src;
  f.state.render[D3DRENDERSTATE_DESTBLEND] = dst;
}

uint16_t Pixel565(int r5, int g6, int b5) { return static_cast<uint16_t>(r5 << 11 | g6 << 5 | b5); }

class RasterPixels : public testing::TestWithParam<PixelLoops> {
 protected:
  // A one-thread test frame drawn with the loops of the test's parameter.
  TestFrame Frame(int w = 16, int h = 16, bool is565 = true) const { return TestFrame(w, h, 1, is565, GetParam()); }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Loops, RasterPixels, testing::Values(PixelLoops::kReference, PixelLoops::kFastest),
                         [](const testing::TestParamInfo<PixelLoops>& info) {
                           return raster_test::PixelLoopsName(info.param);
                         });

TEST_P(RasterPixels, DepthFunctionsAndWriteEnable) {
  struct Case {
    DWORD func;
    bool write;
    float second;  // depth of the second rectangle (the first is at 0.5)
    bool secondShows;
    uint16_t depthAfter;
  } cases[] = {
      {D3DCMP_LESS, true, 0.5f, false, 32768},       {D3DCMP_LESSEQUAL, true, 0.5f, true, 32768},
      {D3DCMP_LESS, true, 0.25f, true, 16384},       {D3DCMP_LESSEQUAL, true, 0.75f, false, 32768},
      {D3DCMP_LESSEQUAL, false, 0.25f, true, 32768},
  };
  for (const Case& c : cases) {
    TestFrame f = Frame();
    DiffuseOnly(f);
    f.Rect(0, 0, 8, 8, 0.5f, 0xFFFF0000);
    f.state.render[D3DRENDERSTATE_ZFUNC] = c.func;
    f.state.render[D3DRENDERSTATE_ZWRITEENABLE] = c.write;
    f.Rect(0, 0, 8, 8, c.second, 0xFF00FF00);
    EXPECT_EQ(f.At(3, 3), c.secondShows ? Rgb565(0, 255, 0) : Rgb565(255, 0, 0)) << c.func << " " << c.second;
    EXPECT_EQ(f.DepthAt(3, 3), c.depthAfter) << c.func << " " << c.second;
  }
  // Without ZENABLE nothing is tested or written.
  TestFrame off = Frame();
  DiffuseOnly(off);
  off.state.render[D3DRENDERSTATE_ZENABLE] = FALSE;
  off.Rect(0, 0, 8, 8, 0.5f, 0xFFFF0000);
  EXPECT_EQ(off.DepthAt(3, 3), 0xFFFF);
}

TEST_P(RasterPixels, BlendPairsOfTheShow) {
  // Target holds (0x84, 0x82, 0x42) (exact in 5-6-5); the source is (0x42, 0xC3, 0xFF) with alpha 0x80.
  const D3DCOLOR source = 0x8042C3FF;
  struct Case {
    DWORD src, dst;
    int r, g, b;
  } cases[] = {
      {D3DBLEND_ONE, D3DBLEND_ONE, 0xC6, 0xFF, 0xFF},              // additive, saturating
      {D3DBLEND_ONE, D3DBLEND_ZERO, 0x42, 0xC3, 0xFF},             // replace
      {D3DBLEND_ONE, D3DBLEND_SRCCOLOR, 0x42 + 0x22, 0xFF, 0xFF},  // 0x84*0x42/255 = 0x22
      {D3DBLEND_SRCALPHA, D3DBLEND_SRCCOLOR, 0x21 + 0x22, 0x62 + 0x63, 0x80 + 0x42},
      {D3DBLEND_DESTCOLOR, D3DBLEND_SRCCOLOR, 0x22 + 0x22, 0x63 + 0x63, 0x42 + 0x42},
      {D3DBLEND_ZERO, D3DBLEND_SRCCOLOR, 0x22, 0x63, 0x42},
  };
  for (const Case& c : cases) {
    TestFrame f = Frame();
    DiffuseOnly(f);
    f.state.render[D3DRENDERSTATE_ZENABLE] = FALSE;
    f.Rect(0, 0, 4, 4, 0, 0xFF848242);
    BlendWith(f, c.src, c.dst);
    f.state.stage[0][D3DTSS_ALPHAOP] = D3DTOP_DISABLE;  // alpha = diffuse alpha
    f.Rect(0, 0, 4, 4, 0, source);
    EXPECT_EQ(f.At(1, 1), Rgb565(c.r, c.g, c.b)) << c.src << "/" << c.dst;
  }
}

TEST_P(RasterPixels, AddingBlackKeepsTheTargetAndEveryChannelCounts) {
  // Black (whatever its alpha) added over a dithered gradient leaves every pixel as it was; a
  // source of one channel alone adds to the exact target (0x84, 0x82, 0x42).
  for (D3DCOLOR black : {0xFF000000u, 0x00000000u}) {
    TestFrame f = Frame();
    DiffuseOnly(f);
    f.state.render[D3DRENDERSTATE_ZENABLE] = FALSE;
    f.state.render[D3DRENDERSTATE_DITHERENABLE] = TRUE;
    f.Draw(D3DPT_TRIANGLESTRIP, {f.Vertex(0, 0, 0, 0xFF000000), f.Vertex(16, 0, 0, 0xFF406080),
                                 f.Vertex(0, 16, 0, 0xFF102030), f.Vertex(16, 16, 0, 0xFFFFFFFF)});
    f.pipeline.Finish();
    std::vector<uint16_t> before = f.color;
    BlendWith(f, D3DBLEND_ONE, D3DBLEND_ONE);
    f.Rect(0, 0, 16, 16, 0, black);
    f.pipeline.Finish();
    EXPECT_TRUE(f.color == before) << std::hex << black;
  }
  struct Case {
    D3DCOLOR source;
    int r, g, b;
  } cases[] = {{0x00080000, 0x8C, 0x82, 0x42}, {0x00000400, 0x84, 0x86, 0x42}, {0x00000008, 0x84, 0x82, 0x4A}};
  for (const Case& c : cases) {
    TestFrame f = Frame();
    DiffuseOnly(f);
    f.state.render[D3DRENDERSTATE_ZENABLE] = FALSE;
    f.Rect(0, 0, 16, 16, 0, 0xFF848242);
    BlendWith(f, D3DBLEND_ONE, D3DBLEND_ONE);
    f.Rect(0, 0, 16, 16, 0, c.source);
    EXPECT_EQ(f.At(5, 5), Rgb565(c.r, c.g, c.b)) << std::hex << c.source;
  }
}

TEST_P(RasterPixels, TextureStageOperations) {
  // One texel (0x84, 0x82, 0x42); diffuse (0x80, 0x40, 0xFF); stage 1 adds its texel (0x21, 0x20, 0x10).
  auto texture0 = Texture565(1, 1, {Pixel565(16, 32, 8)});
  auto texture1 = Texture565(1, 1, {Pixel565(4, 8, 2)});
  const D3DCOLOR diffuse = 0xFF8040FF;
  struct Case {
    DWORD op0, arg1, arg2, op1;
    bool textured;
    int r, g, b;
    DWORD stage1Arg2 = D3DTA_CURRENT;
  } cases[] = {
      {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, true, 0x42, 0x21, 0x42},
      {D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, true, 0x84, 0x82, 0x42},
      {D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_DISABLE, true, 0x80, 0x40, 0xFF},
      {D3DTOP_ADD, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, true, 0xFF, 0xC2, 0xFF},
      {D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_ADD, true, 0x80, 0x40, 0xFF},  // stage 0 off: stage 1 too
      {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_ADD, true, 0x42 + 0x21, 0x21 + 0x20, 0x42 + 0x10},
      {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_DISABLE, false, 0x80, 0x40, 0xFF},  // no texture: white
      // Stage 1 adds its texel to the diffuse colour, not to stage 0's result.
      {D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_ADD, true, 0x80 + 0x21, 0x40 + 0x20, 0xFF, D3DTA_DIFFUSE},
  };
  for (const Case& c : cases) {
    TestFrame f = Frame();
    f.state.stage[0][D3DTSS_COLOROP] = c.op0;
    f.state.stage[0][D3DTSS_COLORARG1] = c.arg1;
    f.state.stage[0][D3DTSS_COLORARG2] = c.arg2;
    f.state.stage[1][D3DTSS_COLOROP] = c.op1;
    f.state.stage[1][D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    f.state.stage[1][D3DTSS_COLORARG2] = c.stage1Arg2;
    if (c.textured) f.inputs.textures[0] = texture0, f.inputs.textures[1] = texture1;
    f.Rect(0, 0, 4, 4, 0, diffuse);
    EXPECT_EQ(f.At(2, 2), Rgb565(c.r, c.g, c.b)) << c.op0 << " " << c.arg1 << " " << c.op1;
  }
  // The classic profile has one stage: stage 1 is ignored.
  TestFrame classic = Frame();
  classic.inputs.settings = DeviceSettings::Classic();
  classic.UseLoops(GetParam());
  classic.state.stage[1][D3DTSS_COLOROP] = D3DTOP_ADD;
  classic.inputs.textures[0] = texture0;
  classic.inputs.textures[1] = texture1;
  classic.Rect(0, 0, 4, 4, 0, diffuse);
  EXPECT_EQ(classic.At(2, 2), Rgb565(0x42, 0x21, 0x42));
}

TEST_P(RasterPixels, WrapAddressingAndFilters) {
  // A 2 x 1 texture, black | white (5-6-5), on an 8-pixel-wide strip.
  auto texture = Texture565(2, 1, {0x0000, 0xFFFF});
  auto drawStrip = [&](TestFrame& f, float u0, float u1) {
    f.inputs.textures[0] = texture;
    f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG1;
    f.Draw(D3DPT_TRIANGLESTRIP, {f.Vertex(0, 0, 0, ~0u, u0, 0), f.Vertex(8, 0, 0, ~0u, u1, 0),
                                 f.Vertex(0, 1, 0, ~0u, u0, 1), f.Vertex(8, 1, 0, ~0u, u1, 1)});
  };
  // Point sampling over u = 0..2 with WRAP: the texture twice, 2 pixels a texel.
  TestFrame wrap = Frame();
  drawStrip(wrap, 0, 2);
  std::vector<uint16_t> row;
  for (int x = 0; x < 8; ++x) row.push_back(wrap.At(x, 0));
  EXPECT_EQ(row, (std::vector<uint16_t>{0, 0, 0xFFFF, 0xFFFF, 0, 0, 0xFFFF, 0xFFFF}));

  // Bilinear: the pixel centres at x = 0..7 sample u = x / 8 (texel space x / 4 - 0.5 ... ).
  TestFrame bilinear = Frame();
  bilinear.state.stage[0][D3DTSS_MAGFILTER] = D3DTFG_LINEAR;
  bilinear.state.stage[0][D3DTSS_MINFILTER] = D3DTFN_LINEAR;
  bilinear.state.stage[0][D3DTSS_ADDRESS] = D3DTADDRESS_CLAMP;
  // u from 0.25 to 1.25 over 8 pixels: pixel 0 is the black texel's centre, pixel 4 the white one's.
  drawStrip(bilinear, 0.25f, 1.25f);
  EXPECT_EQ(bilinear.At(0, 0), 0x0000);                    // at a texel centre: that texel
  EXPECT_EQ(bilinear.At(4, 0), 0xFFFF);                    // the other centre
  EXPECT_EQ(bilinear.At(2, 0), Rgb565(0x7F, 0x7F, 0x7F));  // half way: the mean
  EXPECT_EQ(bilinear.At(6, 0), 0xFFFF);                    // clamped at the edge
}

TEST_P(RasterPixels, ColorKeyOnAndOff) {
  // Texels: black (the key) | red.
  auto texture = Texture565(2, 1, {0x0000, 0xF800}, true, 0x0000);
  for (bool keyOn : {false, true}) {
    TestFrame f = Frame();
    f.state.render[D3DRENDERSTATE_ZENABLE] = FALSE;
    DiffuseOnly(f);
    f.Rect(0, 0, 8, 2, 0, 0xFF0000FF);  // blue underneath
    f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG1;
    f.state.render[D3DRENDERSTATE_COLORKEYENABLE] = keyOn;
    f.inputs.textures[0] = texture;
    f.Rect(0, 0, 8, 2, 0, ~0u);
    EXPECT_EQ(f.At(1, 0), keyOn ? Rgb565(0, 0, 255) : 0) << keyOn;
    EXPECT_EQ(f.At(6, 0), 0xF800) << keyOn;
  }
}

TEST_P(RasterPixels, SpecularAddsWhenEnabled) {
  for (bool on : {false, true}) {
    TestFrame f = Frame();
    DiffuseOnly(f);
    f.state.render[D3DRENDERSTATE_SPECULARENABLE] = on;
    f.Rect(0, 0, 4, 4, 0, 0xFF404040, 0x00404040);
    EXPECT_EQ(f.At(1, 1), on ? Rgb565(0x80, 0x80, 0x80) : Rgb565(0x40, 0x40, 0x40));
  }
}

TEST_P(RasterPixels, FlatShadeWithTheFirstVertexColor) {
  TestFrame f = Frame();
  DiffuseOnly(f);
  f.state.render[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_FLAT;
  f.Draw(D3DPT_TRIANGLELIST,
         {f.Vertex(0, 0, 0, 0xFFFF0000), f.Vertex(16, 0, 0, 0xFF00FF00), f.Vertex(0, 16, 0, 0xFF0000FF)});
  EXPECT_EQ(f.At(1, 1), 0xF800);
  EXPECT_EQ(f.At(10, 2), 0xF800);
  EXPECT_EQ(f.At(2, 10), 0xF800);
}

TEST_P(RasterPixels, DitherKeepsFlatColorsAndBreaksUpGradients) {
  // Colours each layout holds exactly stay exactly as they are with dithering on.
  struct Flat {
    bool is565;
    D3DCOLOR color;
    uint16_t pixel;
  } flats[] = {{true, 0xFF84C310, Pixel565(16, 48, 2)}, {false, 0xFF84C610, 16 << 10 | 24 << 5 | 2}};
  for (const Flat& c : flats) {
    TestFrame f = Frame(16, 16, c.is565);
    DiffuseOnly(f);
    f.state.render[D3DRENDERSTATE_DITHERENABLE] = TRUE;
    f.Rect(0, 0, 16, 16, 0, c.color);
    f.pipeline.Finish();
    EXPECT_EQ(f.color, std::vector<uint16_t>(256, c.pixel)) << c.is565;
  }
  // A level half way between two 5-bit levels: undithered all one level, dithered half and half.
  TestFrame plain = Frame(), dithered = Frame();
  for (TestFrame* f : {&plain, &dithered}) {
    DiffuseOnly(*f);
    f->state.render[D3DRENDERSTATE_DITHERENABLE] = f == &dithered;
    f->Rect(0, 0, 16, 16, 0, 0xFF000000 | 0x3D << 16);  // red 61: between levels 7 (57) and 8 (66)
  }
  int plainLevels[32] = {}, ditheredLevels[32] = {};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      ++plainLevels[plain.At(x, y) >> 11];
      ++ditheredLevels[dithered.At(x, y) >> 11];
    }
  EXPECT_EQ(plainLevels[7] + plainLevels[8], 256);
  EXPECT_TRUE(plainLevels[7] == 256 || plainLevels[8] == 256);
  EXPECT_GT(ditheredLevels[7], 64);
  EXPECT_GT(ditheredLevels[8], 64);
  EXPECT_EQ(ditheredLevels[7] + ditheredLevels[8], 256);
  // A horizontal gradient: dithering mixes neighbouring levels within a column.
  TestFrame gradient = Frame();
  DiffuseOnly(gradient);
  gradient.state.render[D3DRENDERSTATE_DITHERENABLE] = TRUE;
  gradient.Draw(D3DPT_TRIANGLESTRIP, {gradient.Vertex(0, 0, 0, 0xFF000000), gradient.Vertex(16, 0, 0, 0xFF404040),
                                      gradient.Vertex(0, 16, 0, 0xFF000000), gradient.Vertex(16, 16, 0, 0xFF404040)});
  int mixedColumns = 0;
  for (int x = 0; x < 16; ++x) {
    bool mixed = false;
    for (int y = 1; y < 4; ++y) mixed |= gradient.At(x, y) != gradient.At(x, 0);
    mixedColumns += mixed;
  }
  EXPECT_GE(mixedColumns, 8);
}

TEST_P(RasterPixels, TexCoordIndexPicksThePairOfTheMeshVertex) {
  // The 36-byte mesh vertex carries two pairs: (0, 0) picks the blue texel, (0.75, 0) the red one.
  auto texture = Texture565(2, 1, {0x001F, 0xF800});
  for (DWORD index : {0u, 1u}) {
    TestFrame f = Frame();
    f.state.stage[0][D3DTSS_COLOROP] = D3DTOP_SELECTARG1;
    f.state.stage[0][D3DTSS_TEXCOORDINDEX] = index;
    f.inputs.textures[0] = texture;
    std::vector<MeshVertex> quad;
    for (auto [x, y] : {std::pair{-1.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, -1.0f}})
      quad.push_back({x, y, 0.5f, 0xFFFFFFFF, 0, 0, 0, 0.75f, 0});
    f.pipeline.Draw(f.inputs, D3DPT_TRIANGLESTRIP, D3DFVF_MESHVERTEX, sizeof(MeshVertex), quad.data(), 4, nullptr, 0,
                    D3DDP_DONOTLIGHT);
    EXPECT_EQ(f.At(5, 5), index == 0 ? 0x001F : 0xF800) << index;
  }
}

TEST(RasterQuantizing, VectorQuantizingAgreesWithTheLevelTables) {
  // Every channel value at every threshold in every lane, against the tables' rule: 5-5-5, and
  // 5-6-5 with green (lanes 1 and 5) to six bits.
  for (int t = 0; t < 16; ++t)
    for (int c0 = 0; c0 < 256; ++c0) {
      raster::I16x8 c, t1;
      for (int i = 0; i < 8; ++i) c[i] = static_cast<int16_t>((c0 + i) & 255), t1[i] = static_cast<int16_t>(t + 1);
      raster::I16x8 five = raster::QuantizeLanes5(c, t1), mixed = raster::QuantizeLanes565(c, t1);
      for (int i = 0; i < 8; ++i) {
        int value = (c0 + i) & 255;
        ASSERT_EQ(five[i], raster::Quantize(raster::kQuantize5, value, t)) << "c " << value << " t " << t;
        const raster::QuantizeTable& table = i % 4 == 1 ? raster::kQuantize6 : raster::kQuantize5;
        ASSERT_EQ(mixed[i], raster::Quantize(table, value, t)) << "c " << value << " t " << t << " lane " << i;
      }
    }
}

TEST(RasterQuantizing, EveryTargetPixelPacksBackToItselfAtEveryThreshold) {
  // What lets an additive layer leave the pixels it adds black to untouched.
  for (bool is565 : {true, false})
    for (int p = 0; p < (is565 ? 65536 : 32768); ++p) {
      raster::TargetFormat format{is565};
      raster::Rgba expanded = raster::Expand16(static_cast<uint16_t>(p), format);
      for (int t = 0; t < 16; ++t) ASSERT_EQ(raster::Pack16(expanded, format, t), p) << is565 << " t " << t;
    }
}

#if defined(QUILLON_RASTER_AVX2)
namespace {
// Eight pixels of channels (b, g, r) = (c, c + 85, c + 170) (mod 256), c from first on, packed by
// the AVX2 conversion at threshold t.
[[gnu::target("arch=x86-64-v3")]] std::array<uint16_t, 8> PackedEightAvx2(int first, int t, bool is565) {
  raster::U16x16 words[2];
  for (int p = 0; p < 8; ++p) {
    int c = (first + p) & 255;
    // Color8's order: pixels 0, 1 | 4, 5 in lo and 2, 3 | 6, 7 in hi.
    int half = p / 2 % 2, word = (p / 4 * 2 + p % 2) * 4;
    raster::U16x16& w = words[half];
    w[word] = static_cast<uint16_t>(c), w[word + 1] = static_cast<uint16_t>((c + 85) & 255);
    w[word + 2] = static_cast<uint16_t>((c + 170) & 255), w[word + 3] = 255;
  }
  raster::I16x8 t1{};
  for (int i = 0; i < 8; ++i) t1[i] = static_cast<int16_t>(t + 1);
  raster::I8 packed = raster::Pack16Avx2(raster::Color8{words[0], words[1]}, raster::TargetFormat{is565},
                                         raster::WidenTo8(raster::Thresholds4{t1, t1}));
  std::array<uint16_t, 8> out;
  for (int p = 0; p < 8; ++p) out[static_cast<size_t>(p)] = static_cast<uint16_t>(packed[p]);
  return out;
}
}  // namespace

TEST(RasterQuantizing, AvxConversionAgreesWithTheLevelTables) {
  if (!raster::ProcessorHasAvx2()) GTEST_SKIP() << "no AVX2 here";
  for (bool is565 : {true, false})
    for (int t = 0; t < 16; ++t)
      for (int first = 0; first < 256; first += 8) {
        std::array<uint16_t, 8> packed = PackedEightAvx2(first, t, is565);
        for (int p = 0; p < 8; ++p) {
          int c = first + p;
          raster::Rgba rgba{(c + 170) & 255, (c + 85) & 255, c, 255};
          ASSERT_EQ(packed[static_cast<size_t>(p)], raster::Pack16(rgba, raster::TargetFormat{is565}, t))
              << is565 << " c " << c << " t " << t;
        }
      }
}
#endif
