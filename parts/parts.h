// The init / run / free functions of every show part, as the parts table lists them.
// Each part keeps its state in the director and ends itself by calling SwitchTo.
#pragma once

class ShowDirector;

// id 1: stops the music and posts the quit message.
void QuitInit(ShowDirector& director);

// A part not yet drawn: it keeps the show's timeline, handing over at its end time (the first
// part also restarts the show clock, the last one quits or loops).
void PlaceholderInit(ShowDirector& director);
void PlaceholderRun(ShowDirector& director);
