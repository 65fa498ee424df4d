// Picture files to 16-bit pixels: the dispatch by extension over the JPEG and TGA loaders, with
// the size limits, the layout conversion and the rule that only a name's base is opened.
// Failures are thrown as message texts. Main thread only, but for DecodePictures.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/types/win_types.h"

struct Picture {
  std::vector<uint8_t> pixels;     // width x height 16-bit pixels, rows top first, no padding
  uint16_t width = 0, height = 0;  // pixels, 0..2048
};

// Loads fileName: its base name (after the last '\') is opened, its extension (after the last
// '.') picks the loader: "JPG" / "jpg" or "TGA" / "tga". Pixels in the layout redMask names
// (0xF800: 5-6-5, 0x7C00: 5-5-5; otherwise unconverted). owner: the "JPEG Error" box's window.
// Throws "LoadGFX : Unable to load file [%s], unknown type [%s]", "LoadJPG : Max Size ...",
// "LoadTGA : Max Size ..." and the loaders' own messages.
Picture LoadPicture(const std::string& fileName, DWORD redMask, HWND owner);

// The JPEG pictures of fileNames as LoadPicture gives them, decoded at once on threads of their
// own and showing nothing: for the textures a part makes in a row. Empty where LoadPicture would
// throw or show a message (and for other types), which it is then left to do.
std::vector<std::optional<Picture>> DecodePictures(const std::vector<std::string>& fileNames, DWORD redMask);
