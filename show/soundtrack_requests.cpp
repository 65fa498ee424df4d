/*
 * Passes the music's stop and rewind requests to the director's player in the order written, and
 * drops them while that pointer is null.
 */
#include "show/soundtrack_requests.h"

#include "show/show_director.h"
#include "show/soundtrack_player.h"

void SendStopRequest(ShowDirector& director) {
  if (director.player) director.player->Send(xaudio::kStop);  // mode 1: the output closes too
}

void SendLoopRestartRequests(ShowDirector& director) {
  if (director.player == nullptr) return;
  director.player->Send(xaudio::kPause);
  director.player->Send(xaudio::kSeek, 0, 440);
  director.player->Send(xaudio::kPlay);
}
