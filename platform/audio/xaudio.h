// The MP3 playback kit's calls, as the show uses them: a version query, a player that runs on its
// own thread and posts its notifications to a window (message kMessageBase + code, from any
// thread, taken by the main loop), control requests that are queued and return at once, the
// decoding of a posted notification, priority and deletion. Codes are in player_messages.h.
#pragma once
#include <cstdint>
#include <string>

#include "platform/audio/player_messages.h"
#include "platform/types/win_types.h"

namespace xaudio {

struct Player;  // a kit player; made by CreatePlayer, freed by DeletePlayer

constexpr int kOk = 0;
constexpr int kFailure = -1;  // no player, a bad argument, or a message that is not the kit's

constexpr int kPlayerApi = 2;  // the API id of the player calls
// The kit's version word for an API id: bits 16-23 major (3), bits 8-15 minor (2), bits 0-7 the
// build. 0 for an API id the kit does not have.
uint32_t GetApiVersion(int apiId);

// Makes a player that posts to *window, starting with kNotifyReady once its thread is set up.
// kOk and *player set; kFailure (and *player null) without a window.
int CreatePlayer(Player** player, HWND* window);
// Stops playback and the player's thread, closes the sound device; nothing more is posted. Null: no-op.
void DeletePlayer(Player* player);
// Thread priority 0 (idle) .. 4 (time critical), 2 normal. kFailure for a null player or a bad level.
int SetPlayerPriority(Player* player, int level);

// Queues a control request; returns at once. kFailure for a null player (the request is dropped).
int SendControl(Player* player, int code, int64_t value = 0, int64_t range = 0);
int SendControl(Player* player, int code, const std::string& text);

// Fills *out from a window message the kit posted. kOk when `message` is one of the kit's
// notifications; kFailure otherwise (and for a null player), *out untouched.
int DecodeNotification(Player* player, UINT message, WPARAM wParam, LPARAM lParam, Notification* out);

}  // namespace xaudio
