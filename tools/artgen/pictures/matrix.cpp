// stub
#include "tools/artgen/pictures/picture_file.h"
namespace artgen {
void AddMatrix(std::vector<ArtFile>&) {}
}  // namespace artgen
