// stub
#include "tools/artgen/pictures/picture_file.h"
namespace artgen {
void AddSceneTextures(std::vector<ArtFile>&) {}
}  // namespace artgen
