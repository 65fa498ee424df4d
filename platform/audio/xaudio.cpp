// The kit's calls over Mp3Player: a player's notifications become messages posted to its window.
// Posting is safe from the player's thread: the window's queue takes messages from any thread,
// and a destroyed window keeps its object (it just ignores them) while the desktop lives.
#include "platform/audio/xaudio.h"

#include "platform/audio/mp3_player.h"
#include "platform/win/message_queue.h"

namespace xaudio {

struct Player {
  explicit Player(HWND target)
      : window(target), player([target](const Notification& n) {
          PostMessage(target, kMessageBase + static_cast<UINT>(n.code), static_cast<WPARAM>(n.value),
                      static_cast<LPARAM>(n.range));
        }) {}
  HWND window;
  Mp3Player player;
};

uint32_t GetApiVersion(int apiId) { return apiId == kPlayerApi ? 0x00030201u : 0u; }

int CreatePlayer(Player** player, HWND* window) {
  if (player == nullptr) return kFailure;
  *player = nullptr;
  if (window == nullptr || *window == nullptr) return kFailure;
  *player = new Player(*window);
  return kOk;
}

void DeletePlayer(Player* player) { delete player; }

int SetPlayerPriority(Player* player, int level) {
  return player != nullptr && player->player.SetPriority(level) ? kOk : kFailure;
}

int SendControl(Player* player, int code, int64_t value, int64_t range) {
  if (player == nullptr) return kFailure;
  player->player.Send(code, value, range);
  return kOk;
}

int SendControl(Player* player, int code, const std::string& text) {
  if (player == nullptr) return kFailure;
  player->player.Send(code, 0, 0, text);
  return kOk;
}

int DecodeNotification(Player* player, UINT message, WPARAM wParam, LPARAM lParam, Notification* out) {
  if (player == nullptr || out == nullptr) return kFailure;
  if (message < kMessageBase + kFirstNotificationCode || message > kMessageBase + kLastNotificationCode)
    return kFailure;
  *out = Notification{static_cast<int>(message - kMessageBase), static_cast<int64_t>(wParam),
                      static_cast<int64_t>(lParam)};
  return kOk;
}

}  // namespace xaudio
