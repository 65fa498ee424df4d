// Every picture of the art set, group by group.
#include "tools/artgen/pictures/picture_file.h"

namespace artgen {

void AddPictures(std::vector<ArtFile>& files) {
  AddFont(files);
  AddLoadingScreen(files);
  AddLightsAndMasks(files);
  AddLogos(files);
  AddBackgrounds(files);
  AddTurningEmblem(files);
  AddCreature(files);
  AddGallerySeries(files);
  AddCastle(files);
  AddGargoyle(files);
  AddWater(files);
  AddMatrix(files);
  AddCityLayers(files);
  AddCredits(files);
  AddSceneTextures(files);
}

}  // namespace artgen
