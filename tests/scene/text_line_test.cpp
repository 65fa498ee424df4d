/*
 * Checks when, where and how brightly a TextLine draws its characters. The drawing tests call
 * Setup with the times, text and placement, then Bind with the device, then Draw with a clock time
 * and the glyph table; TakeDraws returns the draws recorded since it was last called. A line draws
 * one strip for each character that has a glyph, from a single quad rewritten on the way, so after
 * Draw the quad holds the last character's corners.
 */
#include "scene/text_line.h"

#include <gtest/gtest.h>

#include <string>

#include "assets/texture.h"
#include "tests/scene/overlay_fixture.h"

namespace {

struct TextLines : OverlayFixture {
  TextLines() {
    // GlyphNumber gives 26 for 'a', 27 for 'b' and 254 for a space; the other slots stay empty,
    // which the test with '#' relies on.
    for (size_t n : {26, 27, 254}) glyphs[n] = std::make_unique<Texture>(*rd.render, 1, 1);
  }
  // A destructor's body runs before its members are destroyed, so stage 0 no longer has a glyph's
  // texture bound when glyphs frees it.
  ~TextLines() override { t.device->SetTexture(0, nullptr); }
  GlyphTable glyphs;
};

TEST(TextLine, CharactersMapToTheirGlyphNumbers) {
  const std::string text = "AZaz'.,!?-():\"#/0 +";
  std::vector<int32_t> expected = {0, 25, 26, 51};
  // The twelve punctuation marks take 52 to 63 in the text's order; the digit, the space and the
  // plus sign fall to 254.
  for (int32_t n = 52; n <= 63; ++n) expected.push_back(n);
  expected.insert(expected.end(), {254, 254, 254});
  std::vector<int32_t> got;
  for (char c : text) got.push_back(GlyphNumber(c));
  EXPECT_EQ(got, expected);
}

struct LineFrame {
  uint32_t ms;
  size_t draws;
  uint32_t grey;
  float slide;  // s: the last character's z is s · depth
};

TEST_F(TextLines, ALineFadesAndSlidesInHoldsThenFadesAndSlidesOut) {
  TextLine line(UnitQuad());
  // Fade in 4200 to 4700, hold to 6700, fade out to 7200. At 4450 the level is 250 / 500 · 0.8 ·
  // 255 = 102 and z is −0.5 · 0.1 = −0.05, which puts y at 0.04 − 0.05 · 0.8 − 0.5 = −0.5.
  EXPECT_EQ(line.Setup(4200, 500, 2000, 500, "ab", 0, -0.5f, 0.03f, 0.04f, 0.05f, 0.8f, 0.1f, 0.8f, 0), 2);
  line.Bind(t.device);
  const LineFrame frames[] = {
      {4200, 0, 0, 0}, {4450, 2, 102, -0.5f}, {4700, 2, 204, 0}, {6699, 2, 204, 0}, {7200, 2, 0, 1.0f}, {7201, 0, 0, 0},
  };
  for (const LineFrame& f : frames) {
    SCOPED_TRACE(f.ms);
    line.Draw(f.ms, glyphs);
    std::vector<raster::DrawRecord> draws = TakeDraws();
    ASSERT_EQ(draws.size(), f.draws);
    if (f.draws == 0) continue;
    EXPECT_EQ(draws[0].type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(draws[0].fvf, D3DFVF_LVERTEX);
    for (const D3DLVERTEX& v : line.quad) {
      EXPECT_EQ(v.color, f.grey * 0x010101u);
      EXPECT_FLOAT_EQ(v.z, f.slide * 0.1f);
    }
    EXPECT_FLOAT_EQ(line.quad[0].y, 0.04f + f.slide * 0.1f * 0.8f - 0.5f);
    EXPECT_EQ(line.quad[0].tv, 0.002f);
    EXPECT_EQ(line.quad[1].tv, 0.998f);
  }
}

TEST_F(TextLines, ModeOneComesFromAboveAndSinksAwayAndOtherModesNeverDraw) {
  TextLine down(UnitQuad());
  down.Setup(4200, 500, 2000, 500, "a", 0, 0, 0.03f, 0.03f, 0.05f, 1, 0.1f, 1, 1);
  down.Bind(t.device);
  down.Draw(4450, glyphs);
  // Mode 1 turns mode 0's signs round: z is +0.5 · 0.1 halfway in and −1 · 0.1 at the end.
  EXPECT_FLOAT_EQ(down.quad[0].z, 0.05f);
  down.Draw(7200, glyphs);
  EXPECT_FLOAT_EQ(down.quad[0].z, -0.1f);
  EXPECT_EQ(TakeDraws().size(), 2u);

  TextLine never(UnitQuad());
  never.Setup(4200, 500, 2000, 500, "a", 0, 0, 0.03f, 0.03f, 0.05f, 1, 0.1f, 1, 2);
  never.Bind(t.device);
  for (uint32_t ms : {4201u, 4450u, 5000u, 7200u}) never.Draw(ms, glyphs);
  EXPECT_TRUE(TakeDraws().empty());
}

TEST_F(TextLines, ASpaceIsTheBlankGlyphAndTakesItsAdvance) {
  TextLine line(UnitQuad());
  EXPECT_EQ(line.Setup(0, 10, 100, 10, "a b", 0.11f, 0, 0.03f, 0.03f, 0.05f, 1, 0, 0, 0), 3);
  EXPECT_EQ(line.glyphIndex[0], 26);
  EXPECT_EQ(line.glyphIndex[1], 254);
  EXPECT_EQ(line.glyphIndex[2], 27);
  EXPECT_FLOAT_EQ(line.totalWidth, 0.24f);
  line.Bind(t.device);
  line.Draw(50, glyphs);
  std::vector<raster::DrawRecord> draws = TakeDraws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].state.texture[0], glyphs[26]->d3dTexture);
  EXPECT_EQ(draws[1].state.texture[0], glyphs[254]->d3dTexture);
  EXPECT_EQ(draws[2].state.texture[0], glyphs[27]->d3dTexture);
  // Character 2 sits two advances towards −x; the line is shifted by 0.3 of its width.
  EXPECT_FLOAT_EQ(line.quad[0].x, 0.03f - (2 * 0.05f + 0.11f - 0.3f * 0.24f));
  // The shift is 0.1 + 0.11 − 0.072 = 0.138, so the two sides lie at −0.108 and −0.168.
  EXPECT_FLOAT_EQ(line.quad[2].x, -0.03f - (2 * 0.05f + 0.11f - 0.3f * 0.24f));
}

TEST_F(TextLines, ATextLongerThanTheGlyphTableKeepsItsFirst255Characters) {
  TextLine line(UnitQuad());
  std::string text(300, 'b');
  // The one 'a' marks index 254, the last character kept: a cut one earlier would lose glyph 26.
  text[254] = 'a';
  EXPECT_EQ(line.Setup(0, 10, 100, 10, text.c_str(), 0, 0, 0.03f, 0.03f, 0.05f, 1, 0, 0, 0), 255);
  EXPECT_EQ(line.glyphIndex[254], 26);
  line.Bind(t.device);
  line.Draw(50, glyphs);
  EXPECT_EQ(TakeDraws().size(), 255u);
}

TEST_F(TextLines, ACharacterWithoutAGlyphPictureIsSkipped) {
  TextLine line(UnitQuad());
  line.Setup(0, 10, 100, 10, "a#b", 0, 0, 0.03f, 0.03f, 0.05f, 1, 0, 0, 0);  // '#' is slot 62, not loaded
  line.Bind(t.device);
  line.Draw(50, glyphs);
  EXPECT_EQ(TakeDraws().size(), 2u);
}

}  // namespace
