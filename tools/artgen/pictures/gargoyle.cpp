// stub
#include "tools/artgen/pictures/picture_file.h"
namespace artgen {
void AddGargoyle(std::vector<ArtFile>&) {}
}  // namespace artgen
