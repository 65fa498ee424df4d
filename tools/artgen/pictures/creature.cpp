// stub
#include "tools/artgen/pictures/picture_file.h"
namespace artgen {
void AddCreature(std::vector<ArtFile>&) {}
}  // namespace artgen
