// Rates of the software rasterizer on the show's loads, at 640 x 480, 1920 x 1080 and 3840 x 2160
// with 1, 2, 8 and all hardware threads: megapixels a second for full-screen layers, triangles a
// second for small geometry, frames a second for the gallery's additive layers and for an empty
// frame.
// BM_GlyphRainUnshared measures the machine rather than the rasterizer: the rate that many cores
// give the glyph rain when they share nothing, the ceiling for BM_GlyphRain at that count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/llvmpipe_reference.h"
#include "bench/raster_workloads.h"

namespace {

using raster_bench::Frame;
using raster_bench::PixelKind;
using raster_bench::ReferenceLoad;

constexpr int kLayers = 4;
constexpr int kGlyphQuads = 3500;  // the glyph rain's quads a frame

// Runs frames of a load for as long as the benchmark asks, timing them on the wall clock.
template <class DrawFrame>
double RunFrames(benchmark::State& state, DrawFrame frame) {
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The load's rates over seconds of frames, llvmpipe's frame rate for the same load (measured
// before our frame existed, in a child process) and the ratio of ours to it.
void Report(benchmark::State& state, const Frame& f, double seconds, double pixelsPerFrame, double trianglesPerFrame,
            double llvmpipeFps) {
  double fps = static_cast<double>(state.iterations()) / seconds;
  if (pixelsPerFrame > 0) state.counters["Mpix_per_s"] = fps * pixelsPerFrame / 1e6;
  if (trianglesPerFrame > 0) state.counters["Mtri_per_s"] = fps * trianglesPerFrame / 1e6;
  state.counters["fps"] = fps;
  state.counters["threads"] = f.pipeline.Threads();
  if (llvmpipeFps > 0) {
    state.counters["llvmpipe_fps"] = llvmpipeFps;
    state.counters["ratio_vs_llvmpipe"] = fps / llvmpipeFps;
  }
}

double Reference(benchmark::State& state, ReferenceLoad load) {
  return raster_bench::LlvmpipeFramesPerSecond(load, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                               static_cast<int>(state.range(2)));
}

// Four full-screen layers of one pixel kind, each nearer than the last (all pass the z-test).
void Layers(benchmark::State& state, PixelKind kind, ReferenceLoad load) {
  double reference = Reference(state, load);
  Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<unsigned>(state.range(2)));
  f.SetPixelKind(kind);
  double seconds = RunFrames(state, [&] {
    f.Clear();
    for (int i = 0; i < kLayers; ++i) f.FullScreenQuad(50.0f - 10.0f * static_cast<float>(i), 0xFFC0C0C0, 3.0f);
    f.Finish();
  });
  Report(state, f, seconds, static_cast<double>(kLayers) * f.width * f.height, 0, reference);
}

void BM_TypicalPixel(benchmark::State& state) { Layers(state, PixelKind::Typical, ReferenceLoad::TypicalPixel); }
void BM_TwoStagePixel(benchmark::State& state) { Layers(state, PixelKind::TwoStage, ReferenceLoad::TwoStagePixel); }
void BM_AdditiveLayers(benchmark::State& state) { Layers(state, PixelKind::Additive, ReferenceLoad::AdditiveLayers); }

void BM_GlyphRain(benchmark::State& state) {
  double reference = Reference(state, ReferenceLoad::GlyphRain);
  Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<unsigned>(state.range(2)));
  uint32_t seed = 1;
  double recording = 0, finishing = 0;  // seconds spent in the draw calls, and in Finish
  double seconds = RunFrames(state, [&] {
    f.Clear();
    auto start = std::chrono::steady_clock::now();
    f.GlyphQuads(kGlyphQuads, seed++);
    auto recorded = std::chrono::steady_clock::now();
    f.Finish();
    recording += std::chrono::duration<double>(recorded - start).count();
    finishing += std::chrono::duration<double>(std::chrono::steady_clock::now() - recorded).count();
  });
  Report(state, f, seconds, 0, 2.0 * kGlyphQuads, reference);
  // The device thread's time per draw call: what bounds the frame however many workers there are.
  state.counters["ns_per_draw"] = recording / static_cast<double>(state.iterations()) / kGlyphQuads * 1e9;
  // What is left once the last draw is recorded: the work the workers have not caught up with.
  state.counters["finish_ms"] = finishing / static_cast<double>(state.iterations()) * 1e3;
}

// The ceiling the machine sets for the glyph rain's scaling: every benchmark thread draws frames
// of its own on a one-thread draw pipeline, sharing nothing, so the summed rate is what that many
// cores give this work when none of it moves between them. BM_GlyphRain at the same count,
// divided by this, is what the rasterizer's own threading keeps of it.
void BM_GlyphRainUnshared(benchmark::State& state) {
  Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1);
  uint32_t seed = 1;
  for (auto _ : state) {
    f.Clear();
    f.GlyphQuads(kGlyphQuads, seed++);
    f.Finish();
  }
  double triangles = 2.0 * kGlyphQuads * static_cast<double>(state.iterations());
  state.counters["Mtri_per_s"] =
      benchmark::Counter(triangles / 1e6, benchmark::Counter::kIsRate);  // summed over threads
  state.counters["threads"] = benchmark::Counter(1);                     // summed: the thread count
}

void BM_LitMesh(benchmark::State& state) {
  constexpr int kColumns = 100;  // 100 x 80 quads: 16 000 triangles
  double reference = Reference(state, ReferenceLoad::LitMesh);
  Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<unsigned>(state.range(2)));
  double seconds = RunFrames(state, [&] {
    f.Clear();
    f.LitMesh(kColumns);
    f.Finish();
  });
  Report(state, f, seconds, 0, 2.0 * kColumns * (kColumns * 4 / 5), reference);
}

void BM_EmptyFrame(benchmark::State& state) {
  double reference = Reference(state, ReferenceLoad::EmptyFrame);
  Frame f(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<unsigned>(state.range(2)));
  double seconds = RunFrames(state, [&] {
    f.Clear();
    f.Finish();
  });
  Report(state, f, seconds, 0, 0, reference);
}

void Sizes(benchmark::internal::Benchmark* b) {
  long all = static_cast<long>(std::thread::hardware_concurrency());
  for (auto [w, h] : {std::pair{640L, 480L}, std::pair{1920L, 1080L}, std::pair{3840L, 2160L}})
    for (long threads : {1L, 2L, 8L, all}) b->Args({w, h, threads});
  b->ArgNames({"w", "h", "threads"})->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_TypicalPixel)->Apply(Sizes);
BENCHMARK(BM_TwoStagePixel)->Apply(Sizes);
BENCHMARK(BM_AdditiveLayers)->Apply(Sizes);
BENCHMARK(BM_GlyphRain)->Apply(Sizes);
BENCHMARK(BM_GlyphRainUnshared)->Apply([](benchmark::internal::Benchmark* b) {
  b->Args({640, 480})->ArgNames({"w", "h"})->UseRealTime()->Unit(benchmark::kMillisecond);
  int all = static_cast<int>(std::thread::hardware_concurrency());
  for (int threads : {1, 2, 8})
    if (threads < all) b->Threads(threads);
  b->Threads(all);  // the counts of the other loads, each once
});
BENCHMARK(BM_LitMesh)->Apply(Sizes);
BENCHMARK(BM_EmptyFrame)->Apply(Sizes);

}  // namespace
