// JPEG pictures read through ResourceFile with libjpeg: the size, and the decoded picture as
// R, G, B bytes. Library messages go to a "JPEG Error" box; a fatal library error ends the
// operation quietly (after its message). Main thread only.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/types/win_types.h"

struct JpegSize {
  uint32_t width = 0, height = 0;  // pixels, as the library reads them (up to 65500)
};

// Opens name, else "gfx\" + name; throws "Error opening file : [%s]" (name) when neither opens.
// A library error leaves the size 0 x 0. owner: the window owning the message box (or null).
JpegSize ReadJpegSize(const std::string& name, HWND owner);

// Decodes the picture that ReadJpegSize measured into destination: rows top first, width x 3
// bytes each (R, G, B; a grey picture gives R = G = B). Rows past destination's end are not
// written; rows a library error stopped short of keep what destination held. Opens as above.
void ReadJpegRGB(const std::string& name, std::span<uint8_t> destination, HWND owner);

// Shows one library message: the "JPEG Error" box owned by owner, which also writes it to
// standard error; with no owner, standard error only.
void ShowJpegMessage(HWND owner, const char* text);
