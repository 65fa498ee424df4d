// The dispatcher's table: handler n at index n, called through the virtual functions, so a
// subclass's replacement is what runs.
#include "show/player_handlers.h"

namespace {

using Handler = void (PlayerHandlers::*)(const xaudio::Notification&);

constexpr Handler kHandlers[43] = {
    nullptr,
    &PlayerHandlers::OnPlayerReady,     // 1: code 64
    &PlayerHandlers::OnPlayerState,     // 2: code 65
    &PlayerHandlers::OnRequestRefused,  // 3: code 66
    &PlayerHandlers::OnInputState,      // 4: code 67
    &PlayerHandlers::OnOutputState,     // 5: code 68
    &PlayerHandlers::OnNotify69,        // 6: code 69
    &PlayerHandlers::OnInputDuration,   // 7: code 70
    &PlayerHandlers::OnNotify71,        // 8: code 71
    &PlayerHandlers::OnNotify72,        // 9: code 72
    &PlayerHandlers::OnNotify73,        // 10: code 73
    &PlayerHandlers::OnNotify74,        // 11: code 74
    &PlayerHandlers::OnNotify75,        // 12: code 75
    &PlayerHandlers::OnPosition,        // 13: code 76
    &PlayerHandlers::OnNotify77,        // 14: code 77
    &PlayerHandlers::OnNotify78,        // 15: code 78
    &PlayerHandlers::OnNotify79,        // 16: code 79
    &PlayerHandlers::OnNotify80,        // 17: code 80
    &PlayerHandlers::OnNotify81,        // 18: code 81
    &PlayerHandlers::OnNotify82,        // 19: code 82
    &PlayerHandlers::OnNotify83,        // 20: code 83
    &PlayerHandlers::OnNotify84,        // 21: code 84
    &PlayerHandlers::OnNotify85,        // 22: code 85
    &PlayerHandlers::OnNotify86,        // 23: code 86
    &PlayerHandlers::OnNotify87,        // 24: code 87
    &PlayerHandlers::OnNotify88,        // 25: code 88
    &PlayerHandlers::OnNotify89,        // 26: code 89
    &PlayerHandlers::OnNotify90,        // 27: code 90
    &PlayerHandlers::OnPlayerError,     // 28: code 91
    &PlayerHandlers::OnNotify92,        // 29: code 92
    &PlayerHandlers::OnNotify93,        // 30: code 93
    &PlayerHandlers::OnNotify94,        // 31: code 94
    &PlayerHandlers::OnNotify96,        // 32: code 96
    &PlayerHandlers::OnNotify97,        // 33: code 97
    &PlayerHandlers::OnNotify98,        // 34: code 98
    &PlayerHandlers::OnNotify99,        // 35: code 99
    &PlayerHandlers::OnNotify100,       // 36: code 100
    &PlayerHandlers::OnNotify101,       // 37: code 101
    &PlayerHandlers::OnNotify102,       // 38: code 102
    &PlayerHandlers::OnNotify103,       // 39: code 103
    &PlayerHandlers::OnNotify104,       // 40: code 104
    &PlayerHandlers::OnNotify105,       // 41: code 105
    &PlayerHandlers::OnNotify106,       // 42: code 106
};

}  // namespace

int PlayerHandlers::HandlerNumber(int code) {
  if (code >= 64 && code <= 94) return code - 63;
  if (code >= 96 && code <= 106) return code - 64;
  return 0;
}

void PlayerHandlers::Dispatch(const xaudio::Notification& notification) {
  if (int n = HandlerNumber(notification.code)) (this->*kHandlers[n])(notification);
}
