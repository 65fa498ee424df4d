// Picture loading over the embedded art set: every JPEG and TGA decoded and converted to 5-6-5,
// one thread, reported as pictures per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "assets/picture_loader.h"
#include "platform/resources/resource_table.h"

namespace {

// Times the decoding of the embedded pictures. The names are gathered by extension before the
// timed loop, and each iteration then loads the whole list, so one iteration is one pass over the
// set and both rates sum up all passes.
std::vector<std::string> EmbeddedPictureNames() {
  std::vector<std::string> names;
  for (const EmbeddedResource& entry : ProgramResources().Entries()) {
    std::string name = entry.name;
    // Without a dot, npos + 1 wraps to 0 and the whole name is compared.
    std::string extension = name.substr(name.rfind('.') + 1);
    if (extension == "jpg" || extension == "JPG" || extension == "tga" || extension == "TGA") names.push_back(name);
  }
  return names;
}

void BM_DecodeEmbeddedPictures(benchmark::State& state) {
  const std::vector<std::string> names = EmbeddedPictureNames();
  if (names.empty()) {
    state.SkipWithError("the art set has no pictures");
    return;
  }
  uint64_t pixels = 0;
  for (auto _ : state) {
    for (const std::string& name : names) {
      Picture picture = LoadPicture(name, 0xF800, nullptr);
      pixels += size_t{picture.width} * picture.height;
      // Keeps the compiler from dropping pixels that nothing else reads.
      benchmark::DoNotOptimize(picture.pixels.data());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * names.size()));
  state.counters["pictures"] = static_cast<double>(names.size());
  // kIsRate divides the total by the elapsed time, which UseRealTime makes wall time.
  state.counters["Mpixels/s"] = benchmark::Counter(static_cast<double>(pixels) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeEmbeddedPictures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
