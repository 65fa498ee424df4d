// Every texture the scene generator's table names, painted by the group that knows its look; a
// name no painter knows (a table entry newer than the painters) gets plain weathered stone, so a
// scene never lacks a picture.
#include "tools/artgen/scenes/scene_textures.h"

#include "tools/artgen/paint/noise.h"
#include "tools/artgen/pictures/picture_file.h"
#include "tools/artgen/pictures/scene_textures.h"

namespace artgen {

static paint::Canvas PaintSceneTexture(const SceneTexture& t) {
  bool known = false;
  paint::Canvas c = PaintNatureTexture(t.name, t.width, t.height, known);
  if (!known) c = PaintTowerTexture(t.name, t.width, t.height, known);
  if (!known) c = PaintCityTexture(t.name, t.width, t.height, known);
  if (!known) {
    c = paint::Canvas(t.width, t.height);
    c.Fill([](float u, float v) { return paint::Rgb(0.35f + 0.15f * paint::Fbm(u * 8, v * 8, 5, 1, 8)); });
  }
  return c;
}

void AddSceneTextures(std::vector<ArtFile>& files) {
  for (const SceneTexture& t : kSceneTextures) AddPicture(files, t.name, [&t] { return PaintSceneTexture(t); });
}

}  // namespace artgen
