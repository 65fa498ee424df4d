// stub
#include "tools/artgen/pictures/picture_file.h"
namespace artgen {
void AddCityLayers(std::vector<ArtFile>&) {}
}  // namespace artgen
