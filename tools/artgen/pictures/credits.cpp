// stub
#include "tools/artgen/pictures/picture_file.h"
namespace artgen {
void AddCredits(std::vector<ArtFile>&) {}
}  // namespace artgen
