// A show director on a real render device, with a clock the test sets by hand, for running one
// show part's frames at chosen show times. The parts table is the test's own: a switch to an id
// missing from it leaves do-nothing functions current, so a part can be run alone.
#pragma once
#include <cmath>
#include <memory>
#include <span>
#include <string>

#include "show/show_director.h"
#include "platform/d3d/device_rasterizer.h"
#include "platform/win/message_queue.h"
#include "scene/scene.h"
#include "tests/render/device_rig.h"

// Microsecond counts: show times are given in seconds and kept to the microsecond.
class HandSetClock final : public Clock {
 public:
  bool QueryPerformanceFrequency(int64_t* frequency) override {
    *frequency = 1000000;
    return true;
  }
  bool QueryPerformanceCounter(int64_t* count) override {
    *count = now;
    return true;
  }
  DWORD timeGetTime() override { return static_cast<DWORD>(now / 1000); }
  int64_t now = 0;
};

struct SinglePartRig {
  // draw: rasterize the pixels (otherwise draws are only transformed and logged).
  explicit SinglePartRig(std::span<const PartEntry> table, bool draw = false) : director(clock, queue, table) {
    rig.catalogue.device.skipRasterization = !draw;
    device = rig.SetUp();
    director.device = device.get();
    director.RestartClock();
  }

  IDirect3DDevice3& d3d() { return *device->device; }
  raster::DeviceRasterizer& Raster() { return d3d().Rasterizer(); }
  void At(double t) { clock.now = std::llround(t * 1e6); }
  // Starts the table's part id with the show clock at t.
  void Start(int id, double t) {
    At(t);
    director.SwitchTo(id);
  }
  // One frame of the current part at show time t.
  void Frame(double t) {
    At(t);
    d3d().BeginScene();
    director.RunPart();
    d3d().EndScene();
  }
  // A shared scene as the preload makes it.
  std::unique_ptr<Scene> LoadScene(const std::string& file, bool textures) {
    auto scene = std::make_unique<Scene>();
    scene->device = device.get();
    scene->lightFloor = {255, 255, 255};
    scene->Load(file);
    if (textures) scene->LoadTextures();
    return scene;
  }

  DeviceRig rig;
  std::unique_ptr<RenderDevice> device;
  HandSetClock clock;
  MessageQueue queue;
  ShowDirector director;
};
