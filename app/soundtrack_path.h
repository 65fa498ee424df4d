// Where the program's own code (the capture) finds the soundtrack file: the one look-up of it.
#pragma once
#include <string>

// "sfx/wb-quillon.mp3" under the working folder.
std::string SoundtrackPath();
