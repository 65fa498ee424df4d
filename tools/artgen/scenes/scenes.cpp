// Registers the six scene files of the show with the art generator.
#include "tools/artgen/artgen.h"
#include "tools/artgen/scenes/scene_file.h"

namespace artgen {

void AddScenes(std::vector<ArtFile>& files) {
  for (const SceneView& view : SceneViews())
    files.push_back({view.file, [make = view.make] { return mdl::Write(make()); }});
}

}  // namespace artgen
