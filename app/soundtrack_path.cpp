/*
 * Answers with a fixed relative path, without checking that the file exists.
 */
#include "app/soundtrack_path.h"

std::string SoundtrackPath() { return "sfx/wb-quillon.mp3"; }
