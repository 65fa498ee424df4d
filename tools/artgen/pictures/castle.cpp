// stub
#include "tools/artgen/pictures/picture_file.h"
namespace artgen {
void AddCastle(std::vector<ArtFile>&) {}
}  // namespace artgen
