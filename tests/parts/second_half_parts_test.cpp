// The show's second half part by part, each run alone on the real device at chosen show times:
// the title sphere's restored vertices, the interlude's brightness, the city's camera cuts and
// fog, the end credits' phases and ending, and the texts the greetings and messages are made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "assets/texture.h"
#include "parts/parts.h"
#include "render/render_device.h"
#include "scene/mesh.h"
#include "scene/text_line.h"
#include "tests/parts/single_part_rig.h"

namespace {

constexpr PartEntry kTitleSphere[] = {{5, TitleSphereRun, TitleSphereInit, TitleSphereFree}};
constexpr PartEntry kWaterGreetings[] = {{7, WaterGreetingsRun, WaterGreetingsInit, WaterGreetingsFree}};
constexpr PartEntry kGlyphRainPanels[] = {{9, GlyphRainPanelsRun, GlyphRainPanelsInit, GlyphRainPanelsFree}};
constexpr PartEntry kCityNight[] = {{2, CityNightRun, CityNightInit, CityNightFree}};
constexpr PartEntry kEndCredits[] = {{11, EndCreditsRun, EndCreditsInit, EndCreditsFree}};

bool SameVertices(const Mesh& mesh, const std::vector<MeshVertex>& saved) {
  return mesh.vertices.size() == saved.size() &&
         std::memcmp(mesh.vertices.data(), saved.data(), saved.size() * sizeof(MeshVertex)) == 0;
}

float FloatState(IDirect3DDevice3& d3d, D3DRENDERSTATETYPE s) {
  DWORD bits = 0;
  d3d.GetRenderState(s, &bits);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

}  // namespace

TEST(TitleSphere, EveryPhaseWobblesTheSpheresAndTheSwitchLeavesThemAsLoaded) {
  SinglePartRig r(kTitleSphere);
  r.director.loopShow = true;  // the scene stays for the next pass
  r.director.metaballScene = r.LoadScene("MetaBall.mdl", true);
  for (int i = 0; i < 18; ++i)
    r.director.pictures[i] = std::make_unique<Texture>(*r.device, "pic" + std::to_string(i + 1) + ".jpg", 0);
  Mesh* line = r.director.metaballScene->FindMesh("Sphere02");
  Mesh* mirror = r.director.metaballScene->FindMesh("Sphere01");
  ASSERT_NE(line, nullptr);
  ASSERT_NE(mirror, nullptr);
  const std::vector<MeshVertex> lineLoaded = line->vertices, mirrorLoaded = mirror->vertices;

  r.Start(5, 209.9);
  EXPECT_EQ(line->flags, static_cast<uint32_t>(Wireframe));
  // Phases A, B, C and X: each frame leaves the spheres deformed for the scene draw.
  for (double t : {210.5, 213.0, 216.2, 219.2, 230.0}) {
    r.Frame(t);
    EXPECT_FALSE(SameVertices(*line, lineLoaded)) << t;
    EXPECT_FALSE(SameVertices(*mirror, mirrorLoaded)) << t;
  }
  r.Frame(240.39);
  EXPECT_EQ(r.director.currentPart, 5);
  r.Frame(240.4);  // the bound is the single-precision 240.4, just below the double
  EXPECT_EQ(r.director.currentPart, 7);
  EXPECT_TRUE(SameVertices(*line, lineLoaded));
  EXPECT_TRUE(SameVertices(*mirror, mirrorLoaded));
  EXPECT_NE(r.director.metaballScene, nullptr);
}

TEST(WaterGreetings, FadesUpFromItsStartAndHandsOverPast287) {
  SinglePartRig r(kWaterGreetings);
  r.director.loopShow = false;
  r.director.particleScene = r.LoadScene("Particle.mdl", false);
  r.director.partTime = 240.45;  // the previous part's last frame
  r.Start(7, 240.5);
  EXPECT_EQ(r.director.waterGreetings.start, 240.45);
  r.Raster().EnableDrawLog(true);
  r.Frame(241.7);
  // Three water passes, then the 400 sprites.
  EXPECT_EQ(r.Raster().DrawLog().size(), 403u);
  r.Frame(287);
  EXPECT_EQ(r.director.currentPart, 7);
  r.Frame(287.01);
  EXPECT_EQ(r.director.currentPart, 9);
  EXPECT_EQ(r.director.particleScene, nullptr);  // freed when the show does not loop
  DWORD src = 0, dest = 0;
  r.d3d().GetRenderState(D3DRENDERSTATE_SRCBLEND, &src);
  r.d3d().GetRenderState(D3DRENDERSTATE_DESTBLEND, &dest);
  EXPECT_EQ(src, static_cast<DWORD>(D3DBLEND_ONE));  // what the interlude draws with
  EXPECT_EQ(dest, static_cast<DWORD>(D3DBLEND_ONE));
}

TEST(GlyphRainPanels, BrightnessRisesFromTheStartAndFallsToHalfAt296AndBlackAt297) {
  SinglePartRig r(kGlyphRainPanels);
  r.Start(9, 287.1);
  r.Frame(287.11);
  EXPECT_GT(r.director.glyphRainPanels.brightness, 0);
  EXPECT_LT(r.director.glyphRainPanels.brightness, 0.02f);
  r.Frame(290);
  EXPECT_EQ(r.director.glyphRainPanels.brightness, 1);
  r.Frame(296);
  EXPECT_EQ(r.director.glyphRainPanels.brightness, 0.5f);
  EXPECT_EQ(r.director.partQuad[0].color, 0x7F7F7Fu);
  r.Frame(296.99);
  EXPECT_EQ(r.director.currentPart, 9);
  r.Frame(297);
  EXPECT_EQ(r.director.glyphRainPanels.brightness, 0);
  EXPECT_EQ(r.director.currentPart, 2);
}

TEST(CityNight, OneCutAFrameAtMostAndTheFogOpensOnlyOnTheFirstCamera) {
  SinglePartRig r(kCityNight);
  r.director.loopShow = true;
  r.director.cityScene = r.LoadScene("ville.mdl", true);
  CityNightState& s = r.director.cityNight;
  r.Start(2, 297);
  ASSERT_NE(r.director.glyphs[62], nullptr);  // "#" and "/" for the messages
  ASSERT_NE(r.director.glyphs[63], nullptr);
  r.Frame(297.5);
  EXPECT_FLOAT_EQ(FloatState(r.d3d(), D3DRENDERSTATE_FOGTABLEEND), 1.25f);
  EXPECT_EQ(s.camera, 0);

  // A frame late enough for every bound still cuts once; the next frames cut on in turn.
  r.Frame(380);
  EXPECT_EQ(s.camera, 1);
  EXPECT_EQ(s.frameBase, 700);
  EXPECT_EQ(s.segmentStart, 380.0f);
  r.Frame(380.5);  // u restarts, but the fog stays open
  EXPECT_EQ(s.camera, 1);
  EXPECT_FLOAT_EQ(FloatState(r.d3d(), D3DRENDERSTATE_FOGTABLEEND), 5);
  r.Frame(394);  // 14 s on: 924 frames past 700, not yet past 1640
  EXPECT_EQ(s.camera, 1);
  r.Frame(394.3);
  EXPECT_EQ(s.camera, 2);
  EXPECT_FLOAT_EQ(FloatState(r.d3d(), D3DRENDERSTATE_FOGTABLEEND), 5 - 4.3f);
  r.Frame(395);
  EXPECT_EQ(r.director.currentPart, 2);
  r.Frame(395.01);
  EXPECT_EQ(r.director.currentPart, 11);
}

namespace {

D3DCOLOR MaskColor(SinglePartRig& r) { return r.director.maskQuad[0].diffuse; }

}  // namespace

TEST(EndCredits, FadesInHoldsFadesOutShowsTheEndPictureAndEndsPast437) {
  for (bool loop : {false, true}) {
    SinglePartRig r(kEndCredits);
    r.director.loopShow = loop;
    r.Start(11, 395.1);
    r.Raster().EnableDrawLog(true);
    r.Frame(395.55);
    EXPECT_EQ(MaskColor(r), GreyWord(127));
    r.Frame(396);
    EXPECT_EQ(MaskColor(r), GreyWord(255));
    r.Frame(415);  // held: the mask keeps the last fading frame's colour
    EXPECT_EQ(MaskColor(r), GreyWord(255));
    r.Frame(420);  // 1 − 5/11
    EXPECT_EQ(MaskColor(r), GreyWord(static_cast<uint32_t>((1 - 0.09090909f * 5) * 255)));
    r.Raster().ClearDrawLog();
    r.Frame(426);  // still the fading branch, at f = 0: grid, mask and four quarters
    EXPECT_EQ(MaskColor(r), GreyWord(0));
    EXPECT_EQ(r.Raster().DrawLog().size(), 6u);
    r.Raster().ClearDrawLog();
    r.Frame(426.01);  // only the end picture, outside its window
    EXPECT_EQ(r.Raster().DrawLog().size(), 0u);
    r.Frame(433);
    EXPECT_EQ(r.Raster().DrawLog().size(), 1u);
    r.Frame(437);
    EXPECT_EQ(r.director.currentPart, 11);
    r.Frame(437.01);
    EXPECT_EQ(r.director.currentPart, loop ? 10 : 1) << loop;
  }
}

TEST(ShowTexts, GreetingsAndMessagesHaveTheirLengthsAndOnlyCharactersOfTheGlyphTable) {
  const size_t greetingLengths[21] = {7, 15, 10, 8, 5, 9, 11, 4, 5, 6, 12, 5, 8, 19, 5, 13, 11, 14, 6, 8, 9};
  for (int i = 0; i < 21; ++i) {
    std::string text = kGreetings[i];
    EXPECT_EQ(text.size(), greetingLengths[i]) << text;
    for (char c : text) EXPECT_TRUE(c == ' ' || GlyphNumber(c) < 62) << text;
  }
  EXPECT_EQ(kGreetings[11][1], ' ');
  EXPECT_EQ(kGreetings[12][1], ' ');

  struct OwnLine {
    int index;
    size_t length;
    const char* needs;
  } own[] = {{7, 23, "()"}, {10, 31, ""}, {11, 35, ""}, {16, 24, "#"}, {17, 32, "####"}, {18, 27, "/:"}};
  for (const OwnLine& o : own) {
    std::string text = kCityMessages[o.index];
    EXPECT_EQ(text.size(), o.length) << text;
    for (const char* c = o.needs; *c; ++c) EXPECT_NE(text.find(*c), std::string::npos) << text;
  }
  EXPECT_EQ(std::count(kCityMessages[17], kCityMessages[17] + 32, '#'), 4);
  for (int i = 0; i < 20; ++i) {
    bool needsSlashOrHash = i >= 16 && i <= 18;
    for (const char* c = kCityMessages[i]; *c; ++c) {
      int32_t glyph = GlyphNumber(*c);
      EXPECT_TRUE(*c == ' ' || glyph < (needsSlashOrHash ? 64 : 62)) << kCityMessages[i] << " '" << *c << "'";
    }
  }
}
