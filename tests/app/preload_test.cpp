/*
 * Checks the loading phase from three sides. One test runs the whole preload with the rasterizer's
 * draw log on, sorts the recorded draws into frames and then looks at what the director holds. The
 * next draws the loading screen and a single progress step, and samples pixels of the presented
 * picture. The last starts a separate program in a folder of linked art files, once complete and
 * once lacking a picture, and compares its status, output and shot file.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>

#include "app/parts_table.h"
#include "app/preload.h"
#include "show/show_director.h"
#include "assets/texture.h"
#include "platform/d3d/device_rasterizer.h"
#include "render/render_device.h"
#include "platform/png/png_file.h"
#include "scene/scene.h"
#include "tests/support/test_window.h"
#include "tests/support/spawned.h"
#include "tests/support/one_display.h"

namespace {

struct Preload : ::testing::Test {
  Preload() {
    catalogue = OneDisplay({{640, 480, 16}});
    device = std::make_unique<RenderDevice>(screen.window, catalogue);
    device->windowed = true;
    device->CreateDevice(0, 0, 0);
    director = std::make_unique<ShowDirector>(clock, screen.desktop.Queue(), kPartsTable);
    director->device = device.get();
  }
  ~Preload() override {
    // The director goes first because it holds a raw pointer to the device, and the textures it
    // owns were made on that device.
    director.reset();
    device.reset();
  }

  TestWindow screen;
  DisplayCatalogue catalogue;
  std::unique_ptr<RenderDevice> device;
  FixedStepClock clock{60};
  std::unique_ptr<ShowDirector> director;

  // The green level at the centre of progress block i on the 640 x 480 screen, through the
  // loading camera (eye 8 units away, field of view 1.2 on both axes).
  int BlockCentreGreen(int i) {
    // Half the screen, 320 pixels, spans 8 * tan(0.6) = 5.47 units at the blocks' distance, so one
    // unit is about 58.5 pixels. Block 0 has xw = 1.11 and lands at x = 255; block 9 has xw =
    // -1.05 and lands at x = 381. The minus sign below makes higher block numbers lie further
    // right.
    const double unitsToPixels = 320.0 / (8.0 * std::tan(0.6));
    const double xw = (3.7 - 0.8 * i) * 0.3, yw = -4.2;
    const int x = static_cast<int>(std::lround(320.0 - xw * unitsToPixels));
    // The field of view is the same on both axes, so the vertical scale shrinks by 240 / 320; yw =
    // -4.2 gives y = 424, near the bottom edge.
    const int y = static_cast<int>(std::lround(240.0 - yw * unitsToPixels * 240.0 / 320.0));
    const OffscreenPresenter& shown = screen.Screen();
    // Three bytes per pixel, rows from the top; the 1 picks green.
    return shown.Rgb()[static_cast<size_t>((y * shown.Width() + x) * 3 + 1)];
  }
};

// One loading-screen frame as the draw log shows it: how many filled blocks and block frames.
struct ProgressFrame {
  int filled = 0, frames = 0;
};

TEST_F(Preload, RedrawsTheWholeScreenAtTenStepsInOrderAndKeepsTheSharedAssets) {
  raster::DeviceRasterizer& raster = device->device->Rasterizer();
  raster.EnableDrawLog(true);
  PreloadSharedAssets(*director);
  EXPECT_EQ(screen.Screen().FramesPresented(), 10u);

  // Every frame starts with the loading picture; then the filled blocks, then the ten frames.
  const std::vector<raster::DrawRecord>& log = raster.DrawLog();
  // The first two records identify the textures: step 1 draws the picture, then its one filled
  // block. A texture that is neither of these counts as a block frame.
  ASSERT_FALSE(log.empty());
  IDirect3DTexture2* picture = log[0].state.texture[0];
  IDirect3DTexture2* filled = log[1].state.texture[0];
  std::vector<ProgressFrame> frames;
  for (const raster::DrawRecord& draw : log) {
    IDirect3DTexture2* texture = draw.state.texture[0];
    EXPECT_EQ(draw.type, D3DPT_TRIANGLESTRIP);
    EXPECT_EQ(draw.state.render[D3DRENDERSTATE_ZENABLE], static_cast<DWORD>(FALSE));
    EXPECT_EQ(draw.state.render[D3DRENDERSTATE_ALPHABLENDENABLE], static_cast<DWORD>(TRUE));
    EXPECT_EQ(draw.state.render[D3DRENDERSTATE_SRCBLEND], static_cast<DWORD>(D3DBLEND_ONE));
    EXPECT_EQ(draw.state.render[D3DRENDERSTATE_DESTBLEND], static_cast<DWORD>(D3DBLEND_ONE));
    // The picture opens a new entry, so the branches below have a last entry to count in.
    if (texture == picture) {
      frames.emplace_back();
    } else if (texture == filled) {
      ++frames.back().filled;
    } else {
      ++frames.back().frames;
    }
  }
  // Stops the test here on a wrong count, since the loop below indexes ten entries.
  ASSERT_EQ(frames.size(), 10u);
  for (int step = 1; step <= 10; ++step) {
    EXPECT_EQ(frames[static_cast<size_t>(step - 1)].filled, step);
    EXPECT_EQ(frames[static_cast<size_t>(step - 1)].frames, 10);
  }
  // The loading draws blend additively; blending has to be off again once the preload returns.
  EXPECT_EQ(device->device->State().render[D3DRENDERSTATE_ALPHABLENDENABLE], static_cast<DWORD>(FALSE));

  for (Scene* scene : {director->cityScene.get(), director->metaballScene.get(), director->cemeteryScene.get(),
                       director->particleScene.get(), director->caveScene.get(), director->towerScene.get()}) {
    ASSERT_NE(scene, nullptr);
    EXPECT_GT(scene->meshes.count, 0u);
  }
  const D3DMATRIX& turn = director->cityScene->transform;
  EXPECT_EQ(turn._11, -1.0f);
  EXPECT_EQ(turn._33, -1.0f);
  // The city is turned by half a circle, and sin(pi) computed in floating point is a tiny non-zero
  // number. The entry is therefore compared with the computed value, and a clean 0 would fail the
  // next line.
  EXPECT_EQ(turn._13, static_cast<float>(std::sin(std::numbers::pi)));
  EXPECT_NE(turn._13, 0.0f);
  EXPECT_EQ(turn._31, -turn._13);
  EXPECT_EQ(turn._44, 1.0f);
  for (const auto& picture : director->pictures) EXPECT_NE(picture, nullptr);
  // Slots 0 to 61 and slot 254 must hold a glyph, and the other slots must stay null.
  for (size_t slot = 0; slot < 256; ++slot)
    EXPECT_EQ(director->glyphs[slot] != nullptr, slot < 62 || slot == 254) << slot;
  // The three loading textures are needed only while the steps are drawn, so the director must
  // have let go of them by now.
  EXPECT_EQ(director->loadingPicture, nullptr);
  EXPECT_EQ(director->filledBlock, nullptr);
  EXPECT_EQ(director->blockFrame, nullptr);

  // The last step's screen, for the eye: all ten blocks lit under their frames.
  const OffscreenPresenter& shown = screen.Screen();
  EXPECT_EQ(WritePng(QUILLON_BINARY_DIR "/preload_last_step.png", shown.Rgb(), shown.Width(), shown.Height()), "");
}

// The limits leave a wide gap: an unlit centre stays below 40 in green, a lit one exceeds 200.
// With step 4, blocks 0 to 3 are lit and 4 to 9 stay dark.
TEST_F(Preload, TheFirstFrameShowsThePictureAloneAndEachStepFillsBlocksFromTheLeft) {
  device->ClearFrame(false);
  ASSERT_EQ(device->device->BeginScene(), D3D_OK);
  DrawLoadingScreen(*director);
  device->device->EndScene();
  device->Present();
  for (int i = 0; i < 10; ++i) EXPECT_LT(BlockCentreGreen(i), 40) << i;

  // The progress step draws with these three textures, so they are set by hand before the call.
  director->loadingPicture = std::make_unique<Texture>(*device, "isloadingscreen256.jpg", 0);
  director->filledBlock = std::make_unique<Texture>(*device, "lens2.jpg", 0);
  director->blockFrame = std::make_unique<Texture>(*device, "lens6.jpg", 0);
  DrawLoadingProgress(*director, 4);
  for (int i = 0; i < 10; ++i) {
    if (i < 4) {
      EXPECT_GT(BlockCentreGreen(i), 200) << i;
    } else {
      EXPECT_LT(BlockCentreGreen(i), 40) << i;
    }
  }
}

// Runs the program without embedded art in a folder holding the art set but for one file.
struct StartUp {
  int status = -1;
  std::string output;
  bool shotWritten = false;
};

// Links the art files into a fresh folder, skipping the one named, and runs the program from there
// so that it looks for its pictures in that folder. Standard error is merged into the output,
// where the loader's message is searched for.
StartUp StartWithout(const std::string& missing) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(QUILLON_BINARY_DIR) / ("start_without_" + (missing.empty() ? "nothing" : missing));
  // A folder left by an interrupted run would make create_symlink throw on names that already
  // exist.
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const fs::directory_entry& file : fs::directory_iterator(QUILLON_EMBEDDED_ART_DIR)) {
    if (file.path().filename() != missing) fs::create_symlink(file.path(), folder / file.path().filename());
  }
  const std::string command = "cd '" + folder.string() + "' && '" QUILLON_BINARY_DIR "/quillon-disk-art' " +
                              "--no-setup --window --shot 0 shot.png 2>&1";
  const CommandRun run = RunCommand(command);
  StartUp result;
  result.status = run.status;
  result.output = run.output;
  // Has to be read before the folder is removed, as the shot lies inside it.
  result.shotWritten = fs::exists(folder / "shot.png");
  fs::remove_all(folder);
  return result;
}

TEST(PreloadFailure, AMissingPictureStopsStartUpWithTheLoadersMessage) {
  // The complete run comes first, to show that the second one fails because of the absent picture
  // and not because of the setup.
  StartUp complete = StartWithout("");
  EXPECT_EQ(complete.status, 0) << complete.output;
  EXPECT_TRUE(complete.shotWritten);

  StartUp missing = StartWithout("pic7.jpg");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("Error : Error opening file : [pic7.jpg].\n"), std::string::npos) << missing.output;
  EXPECT_FALSE(missing.shotWritten);
}

}  // namespace
