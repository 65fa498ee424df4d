// The soundtrack player wrapper: the dispatcher's code mapping, the hidden window that receives
// the kit's notifications through the main thread's queue, and the music's start.
#include "show/soundtrack_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace xaudio;

// Records what the program's handlers (and two of the base's) are given.
struct RecordingPlayer : SoundtrackPlayer {
  using SoundtrackPlayer::SoundtrackPlayer;
  void OnPlayerReady(const Notification& n) override {
    readyThread = std::this_thread::get_id();
    SoundtrackPlayer::OnPlayerReady(n);
  }
  void OnRequestRefused(const Notification& n) override { refused.push_back(static_cast<int>(n.value)); }
  void OnOutputState(const Notification& n) override { outputOpen = n.value == 1; }
  void OnPlayerState(const Notification& n) override { state = static_cast<int>(n.value); }
  std::thread::id readyThread;
  std::vector<int> refused;
  bool outputOpen = false;
  int state = kStopped;
};

// The main loop's message handling, for up to `seconds` or until `done` holds.
template <typename Done>
bool PumpUntil(Desktop& desktop, Done done, double seconds = 10.0) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  MSG msg;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    if (desktop.Queue().PeekMessage(&msg, PM_REMOVE))
      DispatchMessage(&msg);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

struct SoundtrackFixture : ::testing::Test {
  Desktop desktop{DesktopOptions{.headless = true, .messageBoxes = false}};
};

}  // namespace

TEST(PlayerHandlers, CodesMapToHandlersLikeTheKitsTable) {
  const struct {
    int code, handler;
  } cases[] = {{0, 0},  {63, 0},  {64, 1},   {66, 3},   {76, 13}, {91, 28},   {94, 31},
               {95, 0}, {96, 32}, {100, 36}, {106, 42}, {107, 0}, {0x9040, 0}};
  for (auto c : cases) EXPECT_EQ(PlayerHandlers::HandlerNumber(c.code), c.handler) << "code " << c.code;

  // The dispatcher calls the handler through the table, so a replacement is what runs.
  struct Probe : PlayerHandlers {
    std::vector<int> calls;
    void OnPosition(const Notification&) override { calls.push_back(13); }
    void OnNotify94(const Notification&) override { calls.push_back(31); }
    void OnNotify96(const Notification&) override { calls.push_back(32); }
    void OnNotify106(const Notification&) override { calls.push_back(42); }
  } probe;
  for (int code : {76, 94, 95, 96, 106, 107}) probe.Dispatch(Notification{code, 0, 0});
  EXPECT_EQ(probe.calls, (std::vector<int>{13, 31, 32, 42}));
}

TEST_F(SoundtrackFixture, TheReadyNotificationArrivesOnlyThroughTheMainLoopAndStartsTheMusic) {
  RecordingPlayer player(desktop, nullptr);
  ASSERT_NE(player.player, nullptr);
  ASSERT_NE(player.hiddenWindow, nullptr);
  EXPECT_EQ(player.hiddenWindow->Title(), "Xaudio Hidden Window");
  EXPECT_EQ(player.hiddenWindow->ClassName(), "Xaudio Hidden Window Class");
  EXPECT_EQ(player.hiddenWindow->Sdl(), nullptr);
  std::snprintf(player.fileName, sizeof player.fileName, "%s\\sfx\\wb-quillon.mp3", QUILLON_BINARY_DIR);
  player.Send(kStop);
  player.Send(kSeek, 0, 440);
  player.Send(kPlay);

  // The player is ready long before anyone looks; nothing is handled until the loop dispatches.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(player.readyThread, std::thread::id());
  EXPECT_TRUE(player.refused.empty());

  ASSERT_TRUE(PumpUntil(desktop, [&] { return player.state == kPlaying && player.lastPosition >= 1; }));
  EXPECT_EQ(player.readyThread, std::this_thread::get_id());
  EXPECT_EQ(player.refused, (std::vector<int>{kStop, kSeek, kPlay}));  // sent before the file was named
  EXPECT_TRUE(player.outputOpen);

  // The end of the show: stop, and the output closes (mode 1).
  player.Send(kStop);
  EXPECT_TRUE(PumpUntil(desktop, [&] { return player.state == kStopped && !player.outputOpen; }));
}

TEST_F(SoundtrackFixture, WithoutItsFileThePlayerStaysSilentAndSaysSoOnce) {
  testing::internal::CaptureStderr();
  {
    RecordingPlayer player(desktop, nullptr);
    std::snprintf(player.fileName, sizeof player.fileName, "%s", "sfx\\no-such-soundtrack.mp3");
    player.Send(kPlay);
    ASSERT_TRUE(PumpUntil(desktop, [&] { return player.refused.size() == 2; }));  // before and after the ready
    player.Send(kStop);
    EXPECT_TRUE(PumpUntil(desktop, [&] { return player.refused.size() == 3; }));
    EXPECT_FALSE(player.outputOpen);
    EXPECT_EQ(player.lastPosition, 0);
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(SoundtrackFixture, NotificationsLeftInTheQueueAfterThePlayerIsGoneAreIgnored) {
  auto player = std::make_unique<RecordingPlayer>(desktop, nullptr);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the ready is posted
  player.reset();
  MSG msg;
  int left = 0;
  while (desktop.Queue().PeekMessage(&msg, PM_REMOVE)) left += DispatchMessage(&msg) == 0;
  EXPECT_GE(left, 1);
}
