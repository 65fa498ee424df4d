// Set-up and per-frame drawing of the timed picture quads. All arithmetic is single precision, as
// the levels, zoom and depth of the show were tuned with it.
#include "scene/timed_quads.h"

namespace {

// The low 8 bits of trunc(v): a level just outside 0..255 wraps rather than saturates.
uint32_t LowByteOfTrunc(float v) { return static_cast<uint32_t>(static_cast<int64_t>(v)) & 0xFFu; }

float Ms(uint32_t ms) { return static_cast<float>(ms); }

}  // namespace

// The offset is added before scaling: x = 1 with dx = 0.5 and sx = 2 lands at 3. Vertices are
// changed in place, so a second call would place the already placed ones again.
void FadeQuad::Setup(uint32_t startMs, uint32_t fadeIn, uint32_t hold, uint32_t fadeOut, float dx, float dy, float sx,
                     float sy) {
  for (D3DLVERTEX& v : vertices) {
    v.x = sx * (dx + v.x);
    v.y = sy * (dy + v.y);
  }
  start = startMs;
  fadeInEnd = start + fadeIn;
  holdEnd = fadeInEnd + hold;
  end = holdEnd + fadeOut;
  fadeInRate = 255.0f / Ms(fadeIn);
  fadeOutRate = 255.0f / Ms(fadeOut);
  // Has to follow the placement loop: ZoomQuad copies the placed x values as its base.
  Placed(dx);
}

void FadeQuad::Draw(uint32_t a, IDirect3DTexture2* texture) {
  if (a < start || a > end) return;
  device->SetTexture(0, texture);
  if (a <= start) return;
  if (a < fadeInEnd) {
    // With start 1000 and a 500 ms fade, the rate is 0.51; at 1250 the level is 637.5 - 510 =
    // 127.5, cut to 127.
    uint32_t g = LowByteOfTrunc(Ms(a) * fadeInRate - Ms(start) * fadeInRate);
    SetGrey(vertices, g);
    FadeInStep(g);
  } else if (a >= holdEnd) {
    SetGrey(vertices, LowByteOfTrunc(Ms(end) * fadeOutRate - Ms(a) * fadeOutRate));
  }
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, vertices.data(), vertexCount, 0);
}

void ZoomQuad::Placed(float dx) {
  for (size_t i = 0; i < vertices.size(); ++i) baseX[i] = vertices[i].x;
  zoom = 2.0f;
  zoomCentre = dx;
}

void ZoomQuad::FadeInStep(uint32_t g) {
  // The same as zoom * (1 - g / 255) + 1: from 2, g = 51 gives 2.6, while g = 255 gives 1 whatever
  // came before.
  zoom = zoom - zoom * (static_cast<float>(g) / 255.0f) + 1.0f;
  // Works from baseX, not the current x, so the scaling doesn't pile up from frame to frame.
  for (size_t i = 0; i < vertices.size(); ++i) vertices[i].x = (baseX[i] - zoomCentre) * zoom + zoomCentre;
}

void ApproachQuad::Placed(float) {
  approachDepth = 10.0f;
  for (D3DLVERTEX& v : vertices) v.z = approachDepth;
}

void ApproachQuad::FadeInStep(uint32_t g) {
  // Shrinks what is left of the depth: from 10, g = 51 gives 8, then g = 102 gives 4.8.
  approachDepth = approachDepth - approachDepth * (static_cast<float>(g) / 255.0f);
  for (D3DLVERTEX& v : vertices) v.z = approachDepth;
}

void DarkenQuad::Setup(uint32_t startMs, uint32_t duration, float sx, float sy, int32_t rampMode) {
  for (D3DLVERTEX& v : vertices) {
    v.x = sx * v.x;
    v.y = sy * v.y;
  }
  start = startMs;
  end = start + duration;
  rate = 255.0f / Ms(duration);
  mode = rampMode;
}

void DarkenQuad::Draw(uint32_t a, IDirect3DTexture2* texture) {
  if (a < start || a > end) return;
  device->SetTexture(0, texture);
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_SRCCOLOR);
  if (a <= start) return;
  float left = Ms(end) * rate - Ms(a) * rate;  // levels still to go
  uint32_t g;
  if (mode == 1) {
    g = LowByteOfTrunc(left);
  } else if (mode == 0) {
    // The complement of mode 1: with 250 ms of 1000 to go, left is 63.75, so mode 1 draws 63 and
    // mode 0 draws 191.
    g = static_cast<uint32_t>(static_cast<int32_t>(255.0f - left));
  } else {
    return;
  }
  SetGrey(vertices, g);
  device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, vertices.data(), vertexCount, 0);
}
