// stub
#include "tools/artgen/pictures/picture_file.h"
namespace artgen {
void AddLightsAndMasks(std::vector<ArtFile>&) {}
}  // namespace artgen
