#include "tools/artgen/artgen.h"

namespace artgen {
void AddPictures(std::vector<ArtFile>&) {}
}  // namespace artgen
