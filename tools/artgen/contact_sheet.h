// The contact sheet: every picture of the art set laid out in a grid with its name under it, so
// the whole set can be reviewed at a glance. Pictures keep their file's aspect, scaled into equal
// cells; scene files and other non-JPEG files are left out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/artgen/artgen.h"

namespace artgen {

// Makes the listed JPEG files whose name contains `match` (alternatives separated by '|'; every
// JPEG when empty) and returns the sheet as PNG bytes. Throws std::runtime_error when nothing matches.
std::vector<uint8_t> MakeContactSheet(const std::vector<ArtFile>& files, const std::string& match);

}  // namespace artgen
