// stub
#include "tools/artgen/pictures/picture_file.h"
namespace artgen {
void AddLogos(std::vector<ArtFile>&) {}
}  // namespace artgen
