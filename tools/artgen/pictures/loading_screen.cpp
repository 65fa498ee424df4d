// stub
#include "tools/artgen/pictures/picture_file.h"
namespace artgen {
void AddLoadingScreen(std::vector<ArtFile>&) {}
}  // namespace artgen
