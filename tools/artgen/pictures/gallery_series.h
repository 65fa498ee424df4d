// The gallery's nine pictures, shown full screen one after another (square on screen; the view
// keeps u 0.07 .. 0.93 and v 0.18 .. 0.82 when a picture comes closest), each a lit subject in the
// middle of a dark ground.
#pragma once
#include <cstdint>
#include "tools/artgen/paint/canvas.h"
#include "tools/artgen/paint/shapes.h"

namespace artgen {

constexpr int kGallerySize = 256;
constexpr float kGalleryHalf = kGallerySize * 0.5f;  // pixels from the centre to an edge

// The pictures' y-up frame: (u, v) in 0..1 to -1..1.
inline paint::Vec2 GalleryFrame(float u, float v) { return {(u - 0.5f) * 2, (0.5f - v) * 2}; }

paint::Canvas PaintRaven();
paint::Canvas PaintCandle();
paint::Canvas PaintMask();
paint::Canvas PaintHand();
paint::Canvas PaintEye();
paint::Canvas PaintRoseWindow();
paint::Canvas PaintKey();
paint::Canvas PaintSkull();
paint::Canvas PaintMoonlitTower();

// The shared ground: a vignette of night haze, brighter behind the subject.
paint::Canvas GalleryGround(paint::Rgb tint, uint32_t seed);

}  // namespace artgen
