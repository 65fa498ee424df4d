// The glyph rain: columns of small glyph quads falling down the view, each trail brightening
// toward its doubled leading glyph, every glyph picking a new picture each frame. A timed object:
// start, fade-in, hold and fade-out in ms of show time; nothing is drawn outside that window.
// The caller sets blending, depth and camera.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/crt/crt_random.h"
#include "platform/d3d/d3d.h"
#include "scene/quad_vertices.h"

class RenderDevice;
class Texture;

using RainGlyphs = std::array<std::unique_ptr<Texture>, 9>;

class GlyphRain {
 public:
  struct Drop {
    float x, y0, z;    // column position, start height, depth (world units)
    int32_t length;    // L: glyphs in the trail
    int32_t lift = 0;  // accumulated upward jumps; only grows
  };

  explicit GlyphRain(const PartQuad& quad) : vertices(quad) {}

  // Times in ms of show time; speed in world units per ms; count drops built from random (three
  // draws each). The render device is not used.
  void Configure(RenderDevice* device, uint32_t startMs, uint32_t fadeInMs, uint32_t holdMs, uint32_t fadeOutMs,
                 float speedValue, int count, CrtRandom& random);
  void Bind(IDirect3DDevice3* device3d) { device = device3d; }
  // Draws the rain for show time ms (start < ms <= end) with the nine glyph pictures; each glyph
  // draws a new picture from random.
  void Draw(uint32_t ms, const RainGlyphs& glyphs, CrtRandom& random);

  uint32_t start = 0, fadeInEnd = 0, holdEnd = 0, end = 0;  // ms of show time
  float fadeIn = 0, fadeOut = 0;                            // ms
  float speed = 0;                                          // world units per ms
  PartQuad vertices;                                        // the glyph quad, rewritten per draw
  uint32_t vertexCount = 4;
  std::vector<Drop> drops;
  IDirect3DDevice3* device = nullptr;  // not owned
};
