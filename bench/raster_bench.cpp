// Rates of the software rasterizer on the show's loads, at 640 x 480 and 1920 x 1080 with 1, 2,
// 8 and all hardware threads: megapixels a second for full-screen layers, triangles a second for
// small geometry, frames a second for the gallery's additive layers and for an empty frame.
#include <benchmark/benchmark.h>

#include <thread>

#include "bench/raster_workloads.h"

namespace {

using raster_bench::Frame;
using raster_bench::PixelKind;

constexpr int kLayers = 4;

void Report(benchmark::State& state, const Frame& f, double pixelsPerFrame, double trianglesPerFrame) {
  using benchmark::Counter;
  double frames = static_cast<double>(state.iterations());
  if (pixelsPerFrame > 0) state.counters["Mpix_per_s"] = Counter(frames * pixelsPerFrame / 1e6, Counter::kIsRate);
  if (trianglesPerFrame > 0) state.counters["Mtri_per_s"] = Counter(frames * trianglesPerFrame / 1e6, Counter::kIsRate);
  state.counters["fps"] = Counter(frames, Counter::kIsRate);
  state.counters["threads"] = f.renderer.Threads();
}

// Four full-screen layers of one pixel kind, each nearer than the last (all pass the z-test).
void Layers(benchmark::State& state, PixelKind kind) {
  Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<unsigned>(state.range(2)));
  f.SetPixelKind(kind);
  for (auto _ : state) {
    f.Clear();
    for (int i = 0; i < kLayers; ++i) f.FullScreenQuad(50.0f - 10.0f * static_cast<float>(i), 0xFFC0C0C0, 3.0f);
    f.Finish();
  }
  Report(state, f, static_cast<double>(kLayers) * f.width * f.height, 0);
}

void BM_TypicalPixel(benchmark::State& state) { Layers(state, PixelKind::Typical); }
void BM_TwoStagePixel(benchmark::State& state) { Layers(state, PixelKind::TwoStage); }
void BM_AdditiveLayers(benchmark::State& state) { Layers(state, PixelKind::Additive); }

void BM_GlyphRain(benchmark::State& state) {
  constexpr int kQuads = 3500;
  Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<unsigned>(state.range(2)));
  uint32_t seed = 1;
  for (auto _ : state) {
    f.Clear();
    f.GlyphQuads(kQuads, seed++);
    f.Finish();
  }
  Report(state, f, 0, 2.0 * kQuads);
}

void BM_LitMesh(benchmark::State& state) {
  constexpr int kColumns = 100;  // 100 x 80 quads: 16 000 triangles
  Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<unsigned>(state.range(2)));
  for (auto _ : state) {
    f.Clear();
    f.LitMesh(kColumns);
    f.Finish();
  }
  Report(state, f, 0, 2.0 * kColumns * (kColumns * 4 / 5));
}

void BM_EmptyFrame(benchmark::State& state) {
  Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<unsigned>(state.range(2)));
  for (auto _ : state) {
    f.Clear();
    f.Finish();
  }
  Report(state, f, 0, 0);
}

void Sizes(benchmark::internal::Benchmark* b) {
  long all = static_cast<long>(std::thread::hardware_concurrency());
  for (auto [w, h] : {std::pair{640L, 480L}, std::pair{1920L, 1080L}})
    for (long threads : {1L, 2L, 8L, all}) b->Args({w, h, threads});
  b->ArgNames({"w", "h", "threads"})->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TypicalPixel)->Apply(Sizes);
BENCHMARK(BM_TwoStagePixel)->Apply(Sizes);
BENCHMARK(BM_AdditiveLayers)->Apply(Sizes);
BENCHMARK(BM_GlyphRain)->Apply(Sizes);
BENCHMARK(BM_LitMesh)->Apply(Sizes);
BENCHMARK(BM_EmptyFrame)->Apply(Sizes);

}  // namespace
