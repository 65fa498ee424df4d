// The player's handler table: a dispatcher that turns a decoded notification into a call of one
// of 42 handlers, each of which does nothing until a subclass replaces it. Handler n takes the
// notification with code n + 63 (codes 64 .. 94) or n + 64 (codes 96 .. 106); code 95 and codes
// outside the kit's range call nothing. Main thread only.
#pragma once
#include "platform/audio/player_messages.h"

class PlayerHandlers {
 public:
  virtual ~PlayerHandlers() = default;

  // Handler number (1 .. 42) for a notification code; 0: no handler.
  static int HandlerNumber(int code);

  virtual void Dispatch(const xaudio::Notification& notification);

  // Handlers 1 .. 42, in order. Named for the codes the kit posts; the others by their code.
  virtual void OnPlayerReady(const xaudio::Notification&) {}
  virtual void OnPlayerState(const xaudio::Notification&) {}
  virtual void OnRequestRefused(const xaudio::Notification&) {}
  virtual void OnInputState(const xaudio::Notification&) {}
  virtual void OnOutputState(const xaudio::Notification&) {}
  virtual void OnNotify69(const xaudio::Notification&) {}
  virtual void OnInputDuration(const xaudio::Notification&) {}
  virtual void OnNotify71(const xaudio::Notification&) {}
  virtual void OnNotify72(const xaudio::Notification&) {}
  virtual void OnNotify73(const xaudio::Notification&) {}
  virtual void OnNotify74(const xaudio::Notification&) {}
  virtual void OnNotify75(const xaudio::Notification&) {}
  virtual void OnPosition(const xaudio::Notification&) {}
  virtual void OnNotify77(const xaudio::Notification&) {}
  virtual void OnNotify78(const xaudio::Notification&) {}
  virtual void OnNotify79(const xaudio::Notification&) {}
  virtual void OnNotify80(const xaudio::Notification&) {}
  virtual void OnNotify81(const xaudio::Notification&) {}
  virtual void OnNotify82(const xaudio::Notification&) {}
  virtual void OnNotify83(const xaudio::Notification&) {}
  virtual void OnNotify84(const xaudio::Notification&) {}
  virtual void OnNotify85(const xaudio::Notification&) {}
  virtual void OnNotify86(const xaudio::Notification&) {}
  virtual void OnNotify87(const xaudio::Notification&) {}
  virtual void OnNotify88(const xaudio::Notification&) {}
  virtual void OnNotify89(const xaudio::Notification&) {}
  virtual void OnNotify90(const xaudio::Notification&) {}
  virtual void OnPlayerError(const xaudio::Notification&) {}
  virtual void OnNotify92(const xaudio::Notification&) {}
  virtual void OnNotify93(const xaudio::Notification&) {}
  virtual void OnNotify94(const xaudio::Notification&) {}
  virtual void OnNotify96(const xaudio::Notification&) {}
  virtual void OnNotify97(const xaudio::Notification&) {}
  virtual void OnNotify98(const xaudio::Notification&) {}
  virtual void OnNotify99(const xaudio::Notification&) {}
  virtual void OnNotify100(const xaudio::Notification&) {}
  virtual void OnNotify101(const xaudio::Notification&) {}
  virtual void OnNotify102(const xaudio::Notification&) {}
  virtual void OnNotify103(const xaudio::Notification&) {}
  virtual void OnNotify104(const xaudio::Notification&) {}
  virtual void OnNotify105(const xaudio::Notification&) {}
  virtual void OnNotify106(const xaudio::Notification&) {}
};
