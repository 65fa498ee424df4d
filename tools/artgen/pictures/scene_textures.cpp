// Every texture the scene generator's table names, painted by the group that knows its look; a
// name no painter knows (a table entry newer than the painters) gets plain weathered stone, so a
// scene never lacks a picture.
#include "tools/artgen/scenes/scene_textures.h"

#include <string_view>

#include "tools/artgen/paint/noise.h"
#include "tools/artgen/pictures/picture_file.h"
#include "tools/artgen/pictures/scene_textures.h"

namespace artgen {

static TexelPainter FindPainter(std::string_view name) {
  for (auto group : {NaturePainters(), TowerPainters(), CityPainters()})
    for (const NamedPainter& p : group)
      if (name == p.name) return p.paint;
  return [](float u, float v) { return paint::Rgb(0.35f + 0.15f * paint::Fbm(u * 8, v * 8, 5, 1, 8)); };
}

static paint::Canvas PaintSceneTexture(const SceneTexture& t) {
  paint::Canvas c(t.width, t.height);
  c.Fill(FindPainter(t.name));
  return c;
}

void AddSceneTextures(std::vector<ArtFile>& files) {
  for (const SceneTexture& t : kSceneTextures) AddPicture(files, t.name, [&t] { return PaintSceneTexture(t); });
}

}  // namespace artgen
