// The render device's per-frame work outside the drawing: clearing target and depth, clearing
// and presenting into a headless window (the show's cycle: a present costs the difference), and
// one line of text. Frames per second at the show's mode sizes and at 1920 x 1080 and 3840 x 2160.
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

void BM_ClearAndPresentHeadless(benchmark::State& state) {
  Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    f.device->ClearFrame(false);
    f.device->Present();
  }
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_DrawTextLine(benchmark::State& state) {
  Frame f(640, 480);
  for (auto _ : state) f.device->DrawText(10, 10, 0x00FFFFFF, "Quillon, KESTREL'99. frame %d", 1234);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({640, 480})->Args({1600, 1200})->Args({1920, 1080})->Args({3840, 2160});
  b->Unit(benchmark::kMicrosecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_ClearFrame)->Apply(Sizes);
BENCHMARK(BM_ClearAndPresentHeadless)->Apply(Sizes);
BENCHMARK(BM_DrawTextLine)->Unit(benchmark::kMicrosecond);
