// The program's icon, for the desktop's menus and the window's title bar: square RGBA pictures
// at any size and one SVG of the same design.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/paint/canvas.h"

namespace artgen {

// The sizes the desktop's icon theme (hicolor) is given, pixels.
inline constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

struct IconPicture {
  paint::Canvas color;  // straight (not premultiplied) colour
  paint::Mask alpha;    // 0 transparent .. 1 opaque
};

// The icon painted at size x size pixels.
IconPicture PaintIcon(int size);
// The same as an RGBA PNG file.
std::vector<uint8_t> IconPng(int size);
// The icon as an SVG document (256 x 256 user units).
std::string IconSvg();

}  // namespace artgen
