// Lines and points. A line lights one pixel per step along its major axis, from its first
// endpoint up to but not including its last, so line lists sharing endpoints draw them once;
// a point lights the pixel whose centre is nearest. Values are interpolated perspective-correctly.
#pragma once
#include "platform/raster/pixel_shading.h"
#include "platform/raster/triangle_setup.h"

namespace raster {

struct SetupLine {
  ScreenVertex from, to;  // ordered so that the major coordinate grows from 'from' to 'to'
  bool xMajor = true;
  int first = 0, end = 0;  // major-axis pixels [first, end)
  PixelRect scissor;
  const PixelState* pixels = nullptr;  // the draw's (the queue keeps it until its flush)
};

struct SetupPoint {
  ScreenVertex at;
  int x = 0, y = 0;
  const PixelState* pixels = nullptr;  // the draw's (the queue keeps it until its flush)
};

// false when the line covers no pixel.
bool SetupLineFrom(const ScreenVertex& a, const ScreenVertex& b, const ScreenMapping& mapping, SetupLine& out);
// false when the point is outside the scissor rectangle.
bool SetupPointFrom(const ScreenVertex& v, const ScreenMapping& mapping, SetupPoint& out);

// The pixels of the line / point inside tile.
void DrawLine(const SetupLine& line, const PixelState& state, const RenderTargets& targets, PixelRect tile);
void DrawPoint(const SetupPoint& point, const PixelState& state, const RenderTargets& targets, PixelRect tile);

// The rectangle of pixels the line may touch (for binning).
PixelRect LineBounds(const SetupLine& line);

}  // namespace raster
