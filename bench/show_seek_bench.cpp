// The viewer's seek over the whole show: the show started, then replayed without pixels from its
// start to its last part at the seek's step, at the program's 640 x 480, one rasterizer thread per core.
#include <benchmark/benchmark.h>

#include "app/demo_app.h"
#include "show/show_director.h"
#include "platform/win/desktop.h"
#include "tests/support/one_display.h"

namespace {

void BM_SeekToTheEnd(benchmark::State& state) {
  const int stepsPerSecond = static_cast<int>(state.range(0));
  Desktop desktop(DesktopOptions{.headless = true, .messageBoxes = false});
  DisplayCatalogue catalogue = OneDisplay({{640, 480, 16}});
  AppOptions options;
  options.noSetup = true;
  options.fullScreen = false;
  options.noAudio = true;
  ShowClock clock(nullptr, stepsPerSecond);
  DemoApp app(desktop, clock, catalogue, options);
  for (auto _ : state) {
    app.SeekTo(SeekTarget{0, 10});  // the tenth part: the end credits
    benchmark::DoNotOptimize(app.Director()->currentPart);
  }
  state.counters["show_s"] = app.Director()->ShowTime();
}
BENCHMARK(BM_SeekToTheEnd)->Arg(30)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
