// The music requests the show's timeline makes, in one place: stop at the quit row, and the
// rewind-and-play when the show loops. They do nothing before the player exists.
#pragma once

class ShowDirector;

void SendStopRequest(ShowDirector& director);
// Pause, seek to position 0 of 440, play.
void SendLoopRestartRequests(ShowDirector& director);
