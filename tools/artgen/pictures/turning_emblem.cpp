// stub
#include "tools/artgen/pictures/picture_file.h"
namespace artgen {
void AddTurningEmblem(std::vector<ArtFile>&) {}
}  // namespace artgen
