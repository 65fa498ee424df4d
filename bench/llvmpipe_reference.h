// The rasterizer benchmarks' loads drawn by Mesa's llvmpipe through OSMesa's fixed-function
// OpenGL, for comparison. llvmpipe reads its thread count once per process, so each measurement
// runs in a child process of its own; results are kept for the rest of the run.
#pragma once

namespace raster_bench {

enum class ReferenceLoad { TypicalPixel, TwoStagePixel, AdditiveLayers, GlyphRain, LitMesh, EmptyFrame };

// Frames a second llvmpipe draws of the load at width x height with the given thread count;
// 0 when no measurement could be made (no OSMesa, or the child failed).
double LlvmpipeFramesPerSecond(ReferenceLoad load, int width, int height, int threads);

}  // namespace raster_bench
