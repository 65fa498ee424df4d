// How a picture maker joins the art set: a name and a function painting its canvas, encoded to
// JPEG when the file is made. Makers run on any thread, so each paints only its own canvas.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/artgen.h"
#include "tools/artgen/paint/canvas.h"
#include "tools/artgen/paint/image_io.h"

namespace artgen {

inline void AddPicture(std::vector<ArtFile>& files, std::string name, std::function<paint::Canvas()> paint) {
  files.push_back({std::move(name), [paint = std::move(paint)] { return paint::EncodeJpeg(paint()); }});
}

// The picture groups; each adds its files.
void AddFont(std::vector<ArtFile>& files);
void AddLoadingScreen(std::vector<ArtFile>& files);
void AddLightsAndMasks(std::vector<ArtFile>& files);
void AddLogos(std::vector<ArtFile>& files);
void AddBackgrounds(std::vector<ArtFile>& files);
void AddTurningEmblem(std::vector<ArtFile>& files);
void AddCreature(std::vector<ArtFile>& files);
void AddGallerySeries(std::vector<ArtFile>& files);
void AddCastle(std::vector<ArtFile>& files);
void AddGargoyle(std::vector<ArtFile>& files);
void AddWater(std::vector<ArtFile>& files);
void AddMatrix(std::vector<ArtFile>& files);
void AddCityLayers(std::vector<ArtFile>& files);
void AddCredits(std::vector<ArtFile>& files);
void AddSceneTextures(std::vector<ArtFile>& files);

}  // namespace artgen
