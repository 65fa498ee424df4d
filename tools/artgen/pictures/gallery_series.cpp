// stub
#include "tools/artgen/pictures/picture_file.h"
namespace artgen {
void AddGallerySeries(std::vector<ArtFile>&) {}
}  // namespace artgen
