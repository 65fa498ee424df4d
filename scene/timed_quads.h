// Timed picture quads that the parts overlay on the 3D view: a picture that fades in, holds and
// fades out (FadeQuad), the same with a horizontal zoom (ZoomQuad) or an approach from depth
// (ApproachQuad) while it fades in, and a full-view grey ramp for the darkening blend (DarkenQuad).
// Each is copied from a PartQuad, set up once, bound to the 3D device and drawn every frame with the
// show time; outside its window it draws nothing. Draw between BeginScene and EndScene.
#pragma once
#include <array>
#include <cstdint>

#include "platform/d3d/d3d.h"
#include "scene/quad_vertices.h"

class FadeQuad {
 public:
  explicit FadeQuad(const PartQuad& quad) : vertices(quad) {}
  virtual ~FadeQuad() = default;

  // Times in ms of show time. Places every vertex once: x = sx * (dx + x), y = sy * (dy + y).
  void Setup(uint32_t start, uint32_t fadeIn, uint32_t hold, uint32_t fadeOut, float dx, float dy, float sx, float sy);
  void Bind(IDirect3DDevice3* device3d) { device = device3d; }
  // Draws the quad for show time a (ms) with texture on stage 0: nothing before start or after
  // end; at start only the texture is set. Fading in and out rewrites the grey level; the hold
  // keeps what the last fade-in frame left. Needs Bind.
  void Draw(uint32_t a, IDirect3DTexture2* texture);

  PartQuad vertices;  // the copy, drawn as a triangle strip
  uint32_t vertexCount = 4;
  uint32_t start = 0, fadeInEnd = 0, holdEnd = 0, end = 0;  // ms of show time
  float fadeInRate = 0, fadeOutRate = 0;                    // grey levels per ms: 255 / fade in, 255 / fade out
  IDirect3DDevice3* device = nullptr;                       // not owned

 protected:
  // Called at the end of Setup with the placement offset dx.
  virtual void Placed(float /*dx*/) {}
  // Called on every drawn fade-in frame after its grey level g (0..255) is written.
  virtual void FadeInStep(uint32_t /*g*/) {}
};

// While fading in, the width runs from twice the placed width back towards it, about x = dx. The
// zoom is a recurrence over the drawn fade-in frames, so its course follows the frame rate.
class ZoomQuad : public FadeQuad {
 public:
  using FadeQuad::FadeQuad;

  std::array<float, 4> baseX{};  // the placed x of each vertex
  float zoom = 0;                // 2.0 after set-up, towards 1 while fading in
  float zoomCentre = 0;          // dx of the set-up

 protected:
  void Placed(float dx) override;
  // zoom = zoom − zoom · g / 255 + 1; x = (baseX − zoomCentre) · zoom + zoomCentre.
  void FadeInStep(uint32_t g) override;
};

// While fading in, the quad comes from depth 10 towards its placed plane z = 0, by a recurrence
// over the drawn fade-in frames.
class ApproachQuad : public FadeQuad {
 public:
  using FadeQuad::FadeQuad;

  float approachDepth = 0;  // 10.0 after set-up, towards 0 while fading in; every vertex's z

 protected:
  void Placed(float dx) override;
  // approachDepth = approachDepth − approachDepth · g / 255; z = approachDepth.
  void FadeInStep(uint32_t g) override;
};

// A grey ramp over its duration, drawn with SRCBLEND SRCALPHA / DESTBLEND SRCCOLOR (left set):
// mode 1 falls from 255 to 0 (darkens to black), mode 0 rises from 0 to 255; other modes draw nothing.
class DarkenQuad {
 public:
  explicit DarkenQuad(const PartQuad& quad) : vertices(quad) {}
  virtual ~DarkenQuad() = default;

  // Times in ms of show time. Scales every vertex once: x = sx * x, y = sy * y.
  void Setup(uint32_t start, uint32_t duration, float sx, float sy, int32_t mode);
  void Bind(IDirect3DDevice3* device3d) { device = device3d; }
  // Draws for show time a (ms): nothing before start or after end; from start on it sets the
  // texture and the blend; after start it writes the level and draws. Needs Bind.
  void Draw(uint32_t a, IDirect3DTexture2* texture);

  PartQuad vertices;  // the copy, drawn as a triangle strip
  uint32_t vertexCount = 4;
  uint32_t start = 0, end = 0;         // ms of show time
  float rate = 0;                      // grey levels per ms: 255 / duration
  int32_t mode = 0;                    // 0 rising, 1 falling
  IDirect3DDevice3* device = nullptr;  // not owned
};
