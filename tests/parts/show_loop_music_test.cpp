// The end of a looping show, with the real player: the end credits' last frame asks the player to
// pause, to seek to the start (0 of 440) and to play, in that order, as it hands over to the
// opening. With no soundtrack open the player refuses each request, in the order it got them.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "parts/parts.h"
#include "platform/audio/xaudio.h"
#include "show/soundtrack_player.h"
#include "tests/parts/single_part_rig.h"

namespace {

constexpr PartEntry kEndCredits[] = {{11, EndCreditsRun, EndCreditsInit, EndCreditsFree}};

// The codes of the player's refusals taken from the desktop's queue, until `count` of them have
// come or `seconds` have passed.
std::vector<int64_t> Refusals(Desktop& desktop, const SoundtrackPlayer& player, size_t count, double seconds = 10) {
  std::vector<int64_t> codes;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (codes.size() < count && std::chrono::steady_clock::now() < end) {
    MSG msg;
    if (!desktop.Queue().PeekMessage(&msg, PM_REMOVE)) continue;
    xaudio::Notification n;
    if (xaudio::DecodeNotification(player.player, msg.message, msg.wParam, msg.lParam, &n) == xaudio::kOk &&
        n.code == xaudio::kNotifyRefused)
      codes.push_back(n.value);
  }
  return codes;
}

}  // namespace

TEST(ShowLoop, TheCreditsRewindTheMusicPauseSeekPlayAsTheyHandOverToTheOpening) {
  SinglePartRig r(kEndCredits);
  Desktop& desktop = r.rig.screen.desktop;
  r.director.player = new SoundtrackPlayer(desktop, nullptr);  // the director deletes it
  ASSERT_NE(r.director.player->player, nullptr);
  r.director.loopShow = true;
  r.Start(11, 395.0);
  r.Frame(437.0);
  EXPECT_TRUE(Refusals(desktop, *r.director.player, 1, 0.5).empty());  // nothing asked before the end
  r.Frame(437.01);
  EXPECT_EQ(r.director.currentPart, 10);
  EXPECT_EQ(Refusals(desktop, *r.director.player, 3),
            (std::vector<int64_t>{xaudio::kPause, xaudio::kSeek, xaudio::kPlay}));
}
