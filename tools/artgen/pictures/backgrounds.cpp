// stub
#include "tools/artgen/pictures/picture_file.h"
namespace artgen {
void AddBackgrounds(std::vector<ArtFile>&) {}
}  // namespace artgen
