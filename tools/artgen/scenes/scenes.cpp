#include "tools/artgen/artgen.h"

namespace artgen {
void AddScenes(std::vector<ArtFile>&) {}
}  // namespace artgen
