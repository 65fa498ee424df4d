// How long the music takes to start once the main loop's first turn takes the player's ready
// notification: the handler's requests, opening the MP3 and the sound device, the first decoded
// chunk, and the playing notification back on the main thread. Plays the build's own soundtrack
// (beside this program in sfx/) through whatever SDL audio driver the environment names.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "show/soundtrack_player.h"

namespace {

struct StartWatch : SoundtrackPlayer {
  using SoundtrackPlayer::SoundtrackPlayer;
  void OnPlayerState(const xaudio::Notification& n) override { playing = n.value == xaudio::kPlaying; }
  void OnPlayerError(const xaudio::Notification&) override { failed = true; }
  bool playing = false, failed = false;
};

// The main loop's message handling until `done` holds; false after five seconds.
template <typename Done>
bool Pump(Desktop& desktop, Done done) {
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  MSG msg;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (desktop.Queue().PeekMessage(&msg, PM_REMOVE)) DispatchMessage(&msg);
  }
  return true;
}

void BM_MusicStartFromTheReadyNotification(benchmark::State& state) {
  std::string soundtrack = (std::filesystem::canonical("/proc/self/exe").parent_path() / "sfx/wb-quillon.mp3").string();
  Desktop desktop{DesktopOptions{.headless = true, .messageBoxes = false}};
  for (auto _ : state) {
    state.PauseTiming();
    auto player = std::make_unique<StartWatch>(desktop, nullptr);
    std::snprintf(player->fileName, sizeof player->fileName, "%s", soundtrack.c_str());
    while (desktop.Queue().Pending() == 0) std::this_thread::yield();  // the ready is waiting
    state.ResumeTiming();
    bool started = Pump(desktop, [&] { return player->playing || player->failed; });
    state.PauseTiming();
    if (!started || player->failed) {
      state.SkipWithError("the music did not start (no sound device or no soundtrack)");
      break;
    }
    player.reset();
    MSG msg;
    while (desktop.Queue().PeekMessage(&msg, PM_REMOVE)) DispatchMessage(&msg);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MusicStartFromTheReadyNotification)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
