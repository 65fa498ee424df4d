// The colours of the show's one night style: deep blues and violets, moonlight, warm candle and
// gold highlights. Linear 0..1 values; pictures mix from these so they belong together.
#pragma once
#include "tools/artgen/paint/canvas.h"

namespace artgen::palette {

using paint::Rgb;
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kNight{0.03f, 0.04f, 0.12f};  // the sky's deepest blue
inline constexpr Rgb kDusk{0.12f, 0.08f, 0.28f};   // violet haze
inline constexpr Rgb kViolet{0.42f, 0.2f, 0.7f};
inline constexpr Rgb kBlue{0.18f, 0.32f, 0.85f};
inline constexpr Rgb kMoon{0.78f, 0.85f, 1.0f};  // moonlight on stone
inline constexpr Rgb kSilver{0.86f, 0.88f, 0.96f};
inline constexpr Rgb kGold{1.0f, 0.74f, 0.32f};
inline constexpr Rgb kEmber{1.0f, 0.45f, 0.12f};  // torch and window light
inline constexpr Rgb kCandle{1.0f, 0.86f, 0.55f};
inline constexpr Rgb kBlood{0.6f, 0.05f, 0.08f};
inline constexpr Rgb kStone{0.42f, 0.44f, 0.5f};

}  // namespace artgen::palette
