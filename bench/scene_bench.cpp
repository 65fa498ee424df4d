// Scenes of the art set: loading each (read, animation precompute, lighting bake), and drawing
// the largest one embedded (the city, once the art set has it) at 640 x 480 through the software
// device on all cores, textured, at full brightness, along its camera's frames.
#include <benchmark/benchmark.h>

#include "platform/crt/message_text.h"
#include "platform/d3d/d3d.h"
#include "platform/resources/resource_table.h"
#include "render/render_device.h"
#include "scene/scene.h"
#include "tests/support/test_window.h"
#include "tests/support/one_display.h"

namespace {

// The embedded scene file with the most bytes.
std::string LargestScene() {
  std::string largest;
  uint64_t size = 0;
  for (const EmbeddedResource& r : ProgramResources().Entries()) {
    std::string name = r.name;
    if (name.size() > 4 && EqualIgnoringCase(name.substr(name.size() - 4), ".mdl") && r.size > size) {
      largest = name;
      size = r.size;
    }
  }
  return largest;
}

void LoadScene(benchmark::State& state, const char* fileName) {
  if (ProgramResources().Find(fileName) == nullptr) {
    state.SkipWithError("not in the embedded art set");
    return;
  }
  uint32_t vertices = 0;
  for (auto _ : state) {
    Scene scene;
    scene.Load(fileName);
    vertices = 0;
    for (const Mesh& mesh : scene.meshes) vertices += mesh.vertexCount;
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["vertices"] = vertices;
}
BENCHMARK_CAPTURE(LoadScene, ville, "VILLE.MDL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadScene, cimetierre, "CIMETIERRE.MDL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadScene, grotte, "GROTTE.MDL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadScene, tour, "TOUR.MDL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadScene, particle, "PARTICLE.MDL")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LoadScene, metaball, "METABALL.MDL")->Unit(benchmark::kMillisecond);

void DrawLargestScene(benchmark::State& state) {
  const std::string fileName = LargestScene();
  TestWindow screen(640, 480);
  DisplayCatalogue catalogue = OneDisplay({{640, 480, 16}});
  RenderDevice device(screen.window, catalogue);
  device.CreateDevice(0, 0, 0);
  device.SetClipPlanes(10, 55000);
  Scene scene;
  scene.device = &device;
  scene.lightFloor = {255, 255, 255};
  scene.Load(fileName);
  std::string label = fileName;
  try {
    scene.LoadTextures();
  } catch (const MessageText& missing) {  // an art set still being made: draw what there is
    scene.FreeTextures();
    label += std::string(", untextured (") + missing.what() + ")";
  }
  state.SetLabel(label);
  int32_t frame = 0;
  for (auto _ : state) {
    device.device->BeginScene();
    scene.Draw(device.device, frame);
    device.device->EndScene();
    device.Present();
    device.ClearFrame(false);
    frame = (frame + 7) % int32_t(scene.frameCount);
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  scene.FreeTextures();
}
BENCHMARK(DrawLargestScene)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
