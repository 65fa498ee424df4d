// The bitmap font as the show puts it on screen: the opening's first poem line and its title drawn
// by the text writer through the software device (camera 1 unit away, field of view pi/2, glyph
// quads stretched 4:3 by the frame). Every letter must stand apart from its neighbours, so each
// shows as its own group of lit columns. The frames are written to the build folder for review.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/texture.h"
#include "render/render_device.h"
#include "platform/png/png_file.h"
#include "scene/text_line.h"
#include "tests/support/test_window.h"
#include "tests/support/one_display.h"

namespace {

// Groups of lit columns (any channel above `level`) between rows y0 and y1.
int LitColumnGroups(const std::vector<uint8_t>& rgb, int width, int y0, int y1, int level) {
  int groups = 0;
  bool inGroup = false;
  for (int x = 0; x < width; ++x) {
    bool lit = false;
    for (int y = y0; y < y1 && !lit; ++y)
      for (int c = 0; c < 3; ++c) lit = lit || rgb[(size_t(y) * width + x) * 3 + c] > level;
    if (lit && !inGroup) ++groups;
    inGroup = lit;
  }
  return groups;
}

TEST(ArtFont, PoemAndTitleLettersStandApartOnScreen) {
  const int width = 640, height = 480;
  TestWindow screen(width, height);
  DisplayCatalogue catalogue = OneDisplay({{width, height, 16}});
  RenderDevice device(screen.window, catalogue);
  device.CreateDevice(0, 0, 0);
  IDirect3DDevice3* d3d = device.device;

  GlyphTable glyphs;
  for (int n = 0; n < 62; ++n)
    glyphs[n] = std::make_unique<Texture>(device, "Fonte2" + std::to_string(n + 1) + ".jpg", 0);
  glyphs[254] = std::make_unique<Texture>(device, "Fonte1255.jpg", 0);

  device.SetCameraEye(0, 0, 1);
  device.SetCameraTarget(0, 0, 0);
  device.SetCameraRoll(0);
  device.SetFieldOfView(1.5707964f);
  device.SetClipPlanes(0.05f, 10);
  device.ApplyCamera();
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
  d3d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  d3d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  d3d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
  d3d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  d3d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  d3d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d3d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d3d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);

  // The opening's unit quad: right-top, right-bottom, left-top, left-bottom.
  PartQuad unit{};
  const float corners[4][4] = {
      {1, 1, 0.002f, 0.998f}, {1, -1, 0.002f, 0.002f}, {-1, 1, 0.998f, 0.998f}, {-1, -1, 0.998f, 0.002f}};
  for (int i = 0; i < 4; ++i) unit[i] = {corners[i][0], corners[i][1], 0, 0, 0xFFFFFF, 0, corners[i][2], corners[i][3]};

  struct Case {
    const char* text;
    float x, y, glyph, advance;
    int letters;
    const char* file;
  };
  const Case cases[] = {{"Behind the name", 0, -0.9f, 0.03f, 0.05f, 13, "/lettering_poem.png"},
                        {"QUILLON", 0.11f, -0.85f, 0.12f, 0.205f, 7, "/lettering_title.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLine line(unit);
    line.Setup(4200, 500, 2000, 500, c.text, c.x, c.y, c.glyph, c.glyph, c.advance, 1.0f, 0.1f, 0.8f, 0);
    line.Bind(d3d);
    device.ClearFrame(false);
    d3d->BeginScene();
    line.Draw(5000, glyphs);
    d3d->EndScene();
    device.Present();
    const std::vector<uint8_t>& rgb = screen.Screen().Rgb();
    ASSERT_EQ(rgb.size(), size_t(width) * height * 3);
    EXPECT_EQ(WritePng(std::string(QUILLON_BINARY_DIR) + c.file, rgb, width, height), "");
    // The line's band on screen: y from the quad's bottom to its top (y up, view half-height 1).
    int top = int((1 - (c.y + c.glyph)) * height / 2), bottom = int((1 - (c.y - c.glyph)) * height / 2);
    EXPECT_EQ(LitColumnGroups(rgb, width, std::max(top, 0), std::min(bottom, height), 60), c.letters);
  }
}

}  // namespace
