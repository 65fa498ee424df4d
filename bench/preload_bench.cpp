// The start-up the user waits through: every shared scene, picture and glyph loaded, with the
// loading screen redrawn at its ten steps, on a windowed 640 x 480 device with one rasterizer
// thread. Each iteration is one whole preload into a fresh director (teardown not timed).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/parts_table.h"
#include "app/preload.h"
#include "show/show_director.h"
#include "platform/clock/clock.h"
#include "platform/win/desktop.h"
#include "render/render_device.h"
#include "tests/support/one_display.h"

namespace {

LRESULT BenchWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void BM_Preload(benchmark::State& state) {
  Desktop desktop(DesktopOptions{.headless = true, .messageBoxes = false});
  WNDCLASS windowClass;
  windowClass.lpfnWndProc = &BenchWindowProcedure;
  windowClass.lpszClassName = "PreloadBench";
  desktop.RegisterClass(windowClass);
  HWND window =
      desktop.CreateWindowEx(0, "PreloadBench", "preload", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
  DisplayCatalogue catalogue = OneDisplay({{640, 480, 16}});
  catalogue.device.threads = 1;
  RenderDevice device(window, catalogue);
  device.windowed = true;
  device.CreateDevice(0, 0, 0);
  FixedStepClock clock(60);

  for (auto _ : state) {
    auto director = std::make_unique<ShowDirector>(clock, desktop.Queue(), kPartsTable);
    director->device = &device;
    PreloadSharedAssets(*director);
    state.PauseTiming();
    director.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Preload)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
