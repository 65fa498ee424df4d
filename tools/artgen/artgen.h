// The art generator's registry: every file of the show's art set is an ArtFile whose bytes a
// function makes. The same inputs always give the same bytes; files are made in parallel, so a
// maker must not share mutable state with another.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct ArtFile {
  std::string name;                            // file name in the art folder, e.g. "lens2.jpg"
  std::function<std::vector<uint8_t>()> make;  // the file's bytes
};

// Each adds its files to the list. Pictures and the font: pictures/; scenes: scenes/.
void AddPictures(std::vector<ArtFile>& files);
void AddScenes(std::vector<ArtFile>& files);
// The program's icon (not part of the art set): quillon-N.png for each size N the desktop asks
// for, and quillon.svg.
void AddIcons(std::vector<ArtFile>& files);

}  // namespace artgen
