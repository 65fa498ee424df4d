// stub
#include "tools/artgen/pictures/picture_file.h"
namespace artgen {
void AddWater(std::vector<ArtFile>&) {}
}  // namespace artgen
