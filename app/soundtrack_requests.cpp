#include "app/soundtrack_requests.h"

#include "app/show_director.h"

// The player's requests arrive with the soundtrack player; until then the show runs silently.
void SendStopRequest(ShowDirector&) {}
void SendLoopRestartRequests(ShowDirector&) {}
