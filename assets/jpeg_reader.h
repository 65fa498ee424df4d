// JPEG pictures read through ResourceFile with libjpeg: the size, and the decoded picture as
// R, G, B bytes. Library messages go to a "JPEG Error" box, the file named before each on
// standard error. Main thread only, but for the quiet reading.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/types/win_types.h"

struct JpegSize {
  uint32_t width = 0, height = 0;  // pixels, as the library reads them (up to 65500)
};

// Opens name, else "gfx\" + name; throws "Error opening file : [%s]" (name) when neither opens.
// A fatal library error (not a JPEG, an empty file) throws its message, already shown, naming
// the file. owner: the window owning the message box (or null).
JpegSize ReadJpegSize(const std::string& name, HWND owner);

// Decodes the picture that ReadJpegSize measured into destination: rows top first, width x 3
// bytes each (R, G, B; a grey picture gives R = G = B). Rows past destination's end are not
// written; rows a library error stopped short of keep what destination held (the operation
// ends quietly after the message). Opens as above.
void ReadJpegRGB(const std::string& name, std::span<uint8_t> destination, HWND owner);

// Reads the picture as ReadJpegSize and ReadJpegRGB do into rgb (resized to fit) and size,
// showing nothing: false where they would show a message (a warning too) or throw, or where the
// picture is over kMaxPictureSide, which is then left to them. Any thread: it shares nothing.
bool ReadJpegQuietly(const std::string& name, std::vector<uint8_t>& rgb, JpegSize& size);

// Shows one library message about file: the file's line on standard error, then the "JPEG Error"
// box owned by owner, which also writes the text there; with no owner, standard error only.
void ShowJpegMessage(HWND owner, const std::string& file, const char* text);
