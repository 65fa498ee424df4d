// The quit row: the end of the show without looping.
#include "show/show_director.h"
#include "show/soundtrack_requests.h"
#include "parts/parts.h"
#include "platform/win/message_queue.h"

void QuitInit(ShowDirector& director) {
  SendStopRequest(director);
  director.queue.PostQuitMessage(0);
}
