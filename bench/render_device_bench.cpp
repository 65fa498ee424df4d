// The render device's per-frame work outside the drawing: clearing target and depth, presenting
// into a headless window (the 16-bit frame widened to 8 bits per channel, as screenshots and
// captures take it), and one line of text. Frames per second at the show's mode sizes.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/d3d/device_rasterizer.h"
#include "render/render_device.h"
#include "tests/support/test_window.h"
#include "tests/support/one_display.h"

namespace {

struct Frame {
  explicit Frame(int width, int height) : screen(width, height) {
    catalogue = OneDisplay({{width, height, 16}});
    device = std::make_unique<RenderDevice>(screen.window, catalogue);
    device->CreateDevice(width, height, 16);
  }
  TestWindow screen;
  DisplayCatalogue catalogue;
  std::unique_ptr<RenderDevice> device;
};

void BM_ClearFrame(benchmark::State& state) {
  Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    f.device->ClearFrame(false);
    f.device->device->Rasterizer().Finish();
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PresentHeadless(benchmark::State& state) {
  Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) f.device->Present();
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DrawTextLine(benchmark::State& state) {
  Frame f(640, 480);
  for (auto _ : state) f.device->DrawText(10, 10, 0x00FFFFFF, "Quillon, KESTREL'99. frame %d", 1234);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_ClearFrame)->Args({640, 480})->Args({1600, 1200})->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PresentHeadless)->Args({640, 480})->Args({1600, 1200})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTextLine)->Unit(benchmark::kMicrosecond);
