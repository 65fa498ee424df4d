// "img01fix.jpg" .. "img09fix.jpg": a raven, a candle, a mask, a hand, an eye, a rose window, a
// key, a skull and a moonlit tower, in that order.
#include "tools/artgen/pictures/gallery_series.h"

#include <cmath>

#include "tools/artgen/paint/noise.h"
#include "tools/artgen/pictures/picture_file.h"

namespace artgen {

paint::Canvas GalleryGround(paint::Rgb tint, uint32_t seed) {
  paint::Canvas c(kGallerySize, kGallerySize);
  c.Fill([&](float u, float v) {
    float r = std::hypot(u - 0.5f, v - 0.5f);
    float haze = 0.6f + 0.4f * paint::Fbm(u * 4, v * 4, 4, seed);
    return tint * (haze * std::exp(-r * r * 7));
  });
  return c;
}

void AddGallerySeries(std::vector<ArtFile>& files) {
  paint::Canvas (*const painters[9])() = {PaintRaven,      PaintCandle, PaintMask,  PaintHand,        PaintEye,
                                          PaintRoseWindow, PaintKey,    PaintSkull, PaintMoonlitTower};
  for (int i = 0; i < 9; ++i) AddPicture(files, "img0" + std::to_string(i + 1) + "fix.jpg", painters[i]);
}

}  // namespace artgen
