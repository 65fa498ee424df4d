// A small render device and a show director with the shared assets preloaded, for tests that
// enter one show part and draw single frames of it at chosen show times, reading back the draw
// log (states and vertices of every draw) or the pixels.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/parts_table.h"
#include "app/preload.h"
#include "show/show_director.h"
#include "platform/d3d/device_rasterizer.h"
#include "render/render_device.h"
#include "tests/support/test_window.h"
#include "tests/support/one_display.h"

struct PartRig {
  static constexpr int kWidth = 160, kHeight = 120;

  explicit PartRig(DeviceSettings settings = Fast(), bool fixVoodoo = false) : screen(kWidth, kHeight) {
    catalogue = OneDisplay({{kWidth, kHeight, 16}});
    catalogue.device = settings;
    device = std::make_unique<RenderDevice>(screen.window, catalogue);
    device->windowed = true;
    device->CreateDevice(0, 0, 0);
    director = std::make_unique<ShowDirector>(clock, screen.desktop.Queue(), kPartsTable);
    director->device = device.get();
    director->fixVoodoo = fixVoodoo;
    PreloadSharedAssets(*director);
    Log().EnableDrawLog(true);
  }
  ~PartRig() {
    director.reset();
    device.reset();
  }

  // One worker and no pixels: for tests that read only the draw log.
  static DeviceSettings Fast() {
    DeviceSettings s;
    s.threads = 1;
    s.skipRasterization = true;
    return s;
  }
  static DeviceSettings Drawing() {
    DeviceSettings s;
    s.threads = 1;
    return s;
  }

  raster::DeviceRasterizer& Log() { return device->device->Rasterizer(); }
  IDirect3DDevice3& D3d() { return *device->device; }

  // Switches to part id at show time t (the part's init reads its start time then).
  void Enter(int id, double t) {
    SetShowTime(t);
    director->SwitchTo(id);
  }
  // One whole frame of the current part at show time t; returns its draws.
  const std::vector<raster::DrawRecord>& FrameAt(double t) {
    SetShowTime(t);
    Log().ClearDrawLog();
    D3d().BeginScene();
    director->RunPart();
    D3d().EndScene();
    device->Present();
    device->ClearFrame(false);
    return Log().DrawLog();
  }
  // The clock stands still here, so restarting it makes Elapsed() 0 and the show time exactly t.
  void SetShowTime(double t) {
    director->RestartClock();
    director->showStart = -t;
  }

  // Vertex i of a draw, in the vertex format V the draw used.
  template <typename V>
  static V VertexOf(const raster::DrawRecord& draw, size_t i) {
    V v;
    EXPECT_GE(draw.vertices.size(), (i + 1) * sizeof(V));
    std::memcpy(&v, draw.vertices.data() + i * sizeof(V), sizeof(V));
    return v;
  }
  // The grey level (blue channel) of a draw's first vertex.
  static uint32_t GreyOf(const raster::DrawRecord& draw) { return VertexOf<D3DLVERTEX>(draw, 0).color & 0xFF; }

  // How many pixels of the last presented frame are not black.
  size_t LitPixels() const {
    const std::vector<uint8_t>& rgb = screen.Screen().Rgb();
    size_t lit = 0;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) lit += (rgb[i] | rgb[i + 1] | rgb[i + 2]) > 8;
    return lit;
  }

  TestWindow screen;
  DisplayCatalogue catalogue;
  std::unique_ptr<RenderDevice> device;
  FixedStepClock clock{60};
  std::unique_ptr<ShowDirector> director;
};
