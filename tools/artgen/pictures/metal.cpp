// Bevel from a blurred copy of the ink, chrome banding from the height in the picture, halo from a
// wider blur kept outside the ink.
#include "tools/artgen/pictures/metal.h"

#include <cmath>

#include "tools/artgen/paint/blur.h"

namespace artgen {

using paint::Rgb;

MetalLook Silver(float bevel, Rgb glow, float glowRadius) {
  return {Rgb(0.22f, 0.24f, 0.34f), Rgb(0.72f, 0.75f, 0.86f), Rgb(1.0f, 1.0f, 1.0f), bevel, glow, glowRadius, 0};
}

MetalLook Gold(float bevel, Rgb glow, float glowRadius) {
  return {Rgb(0.3f, 0.14f, 0.04f), Rgb(0.92f, 0.62f, 0.24f), Rgb(1.0f, 0.95f, 0.78f), bevel, glow, glowRadius, 0};
}

void AddMetal(paint::Canvas& into, const paint::Mask& ink, const MetalLook& look) {
  paint::Mask height = paint::Blur(ink, look.bevel);
  paint::Mask light = paint::Relief(height, 2.5f * look.bevel, -0.7f, -0.7f);
  paint::Mask halo = paint::Blur(ink, look.glowRadius);
  paint::Mask rim = look.outline > 0 ? paint::Blur(ink, look.outline) : paint::Mask();
  for (int y = 0; y < ink.height; ++y)
    for (int x = 0; x < ink.width; ++x) {
      float a = ink.at(x, y);
      // Chrome: a darker band just below the middle of the shape's height, bright above.
      float band = 0.5f + 0.5f * std::cos((float(y) / ink.height) * 18.0f);
      float l = light.at(x, y);
      Rgb body = paint::Mix(look.dark, look.mid, paint::Clamp01(0.55f + 0.9f * l - 0.15f * band));
      body += look.bright * std::pow(std::max(l, 0.0f), 3.0f) * 0.9f;
      Rgb outside = look.glow * (1.6f * halo.at(x, y));
      if (look.outline > 0) outside = outside * (1 - paint::Clamp01(3 * rim.at(x, y)));
      Rgb& p = into.at(x, y);
      p = p * (1 - a) + body * a + outside * (1 - a);
    }
}

}  // namespace artgen
