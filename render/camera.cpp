// The camera of the render device and the matrices built from it, plus the two state switches and
// the strip shortcut the parts call between their frames. Single precision throughout, so every
// part sees the same matrices whatever the compiler keeps in registers.
#include <cmath>

#include "render/render_device.h"
#include "render/vector_ops.h"

namespace {

constexpr float kEpsilon = 1e-6f;

D3DVECTOR Minus(const D3DVECTOR& a, const D3DVECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3DVECTOR Scaled(const D3DVECTOR& v, float s) { return {v.x * s, v.y * s, v.z * s}; }
float Length(const D3DVECTOR& v) { return std::sqrt(SquaredLength(v)); }

}  // namespace

void RenderDevice::SetCameraEye(float x, float y, float z) { eye = {x, y, z}; }
void RenderDevice::SetCameraTarget(float x, float y, float z) { target = {x, y, z}; }

// For angles other than 0 the z component (sin * cos) tilts the up vector out of the x-y plane;
// ApplyCamera removes its part along the viewing direction anyway.
void RenderDevice::SetCameraRoll(float angle) {
  float s = std::sin(angle), c = std::cos(angle);
  up = {s, c, s * c};
}

void RenderDevice::SetFieldOfView(float angle) { fieldOfView = angle; }

void RenderDevice::SetClipPlanes(float nearValue, float farValue) {
  nearPlane = nearValue;
  farPlane = farValue;
}

void RenderDevice::ApplyCamera() {
  D3DVECTOR view = Minus(target, eye);
  float length = Length(view);
  if (length < kEpsilon) return;
  view = Scaled(view, 1.0f / length);

  // The up vector without its part along the view; when that vanishes, world y, then world z.
  D3DVECTOR upward = Minus(up, Scaled(view, DotProduct(up, view)));
  if (Length(upward) < kEpsilon) upward = Minus(D3DVECTOR{0, 1, 0}, Scaled(view, view.y));
  if (Length(upward) < kEpsilon) upward = Minus(D3DVECTOR{0, 0, 1}, Scaled(view, view.z));
  float upLength = Length(upward);
  if (upLength < kEpsilon) return;
  upward = Scaled(upward, 1.0f / upLength);
  D3DVECTOR right{upward.y * view.z - upward.z * view.y, upward.z * view.x - upward.x * view.z,
                  upward.x * view.y - upward.y * view.x};

  D3DMATRIX v;
  v._11 = right.x, v._12 = upward.x, v._13 = view.x;
  v._21 = right.y, v._22 = upward.y, v._23 = view.y;
  v._31 = right.z, v._32 = upward.z, v._33 = view.z;
  v._41 = -DotProduct(eye, right), v._42 = -DotProduct(eye, upward), v._43 = -DotProduct(eye, view);
  v._44 = 1.0f;
  device->SetTransform(D3DTRANSFORMSTATE_VIEW, &v);

  float half = fieldOfView * 0.5f;
  if (std::fabs(std::sin(half)) < 0.01f) return;  // no usable projection: the previous one stays
  // Aspect ratio 1 whatever the mode: the picture is stretched to the viewport.
  float c = std::cos(half) / std::sin(half);
  float q = farPlane / (farPlane - nearPlane);
  D3DMATRIX p;
  p._11 = c;
  p._22 = c;
  p._33 = q;
  p._34 = 1.0f;
  p._43 = -q * nearPlane;
  device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &p);
}

void RenderDevice::SetAdditiveBlend(bool enable) {
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, enable ? TRUE : FALSE);
}

void RenderDevice::SetDepthTest(bool enable) { device->SetRenderState(D3DRENDERSTATE_ZENABLE, enable ? TRUE : FALSE); }

void RenderDevice::DrawStrip(D3DVERTEX* vertices, DWORD count) {
  lastResult = device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_VERTEX, vertices, count, 0);
}
