// Vertex fetch by flexible-format code, transform, lighting and vertex fog.
#include "platform/raster/vertex_processing.h"

#include <cmath>
#include <cstring>

namespace raster {

// Does the per-draw work once, so that ProcessVertices needs a single matrix product per vertex to
// reach clip space; world and worldView are kept as well because lighting works in world space and
// fog in eye space.
VertexStage PrepareVertexStage(const DeviceState& state, const DeviceSettings& settings, const PixelState& pixels,
                               DWORD fvf, DWORD stride, DWORD flags, Lighting lighting) {
  VertexStage v;
  v.fvf = fvf;
  v.stride = stride;
  // ProcessVertices reads a normal whenever lit is set, so lit must imply that the format has one.
  v.lit = (fvf & D3DFVF_NORMAL) && !(flags & D3DDP_DONOTLIGHT);
  v.world = state.world;
  v.worldView = Multiply(state.world, state.view);
  v.worldViewProjection = Multiply(v.worldView, state.projection);
  if (v.lit) v.lighting = std::move(lighting);
  if (pixels.vertexFog) {
    v.fog = true;
    v.rangeFog = settings.rangeFog && state.render[D3DRENDERSTATE_RANGEFOGENABLE] != 0;
    switch (state.light[D3DLIGHTSTATE_FOGMODE]) {
      case D3DFOG_EXP: v.fogFormula = FogFormula::Exp; break;
      case D3DFOG_EXP2: v.fogFormula = FogFormula::Exp2; break;
      default: v.fogFormula = FogFormula::Linear; break;
    }
    v.fogStart = BitsFloat(state.light[D3DLIGHTSTATE_FOGSTART]);
    v.fogEnd = BitsFloat(state.light[D3DLIGHTSTATE_FOGEND]);
    v.fogDensity = BitsFloat(state.light[D3DLIGHTSTATE_FOGDENSITY]);
  }
  return v;
}

namespace {

// Takes p as a row vector with w = 1, so row 3 of m is added whole as the translation.
void TransformPoint(const D3DMATRIX& m, const float p[3], float out[4]) {
  for (int c = 0; c < 4; ++c) out[c] = p[0] * m.at(0, c) + p[1] * m.at(1, c) + p[2] * m.at(2, c) + m.at(3, c);
}

// Channels keep their 0..255 scale and come out as red, green, blue, alpha: 0x80FF0000 gives 255,
// 0, 0, 128.
void ColorToAttributes(D3DCOLOR c, float* rgba) {
  rgba[0] = static_cast<float>(c >> 16 & 0xFF);
  rgba[1] = static_cast<float>(c >> 8 & 0xFF);
  rgba[2] = static_cast<float>(c & 0xFF);
  rgba[3] = static_cast<float>(c >> 24);
}

// Byte offsets of the parts of one vertex, from its format code.
struct Layout {
  // An offset of -1 marks a part the format lacks.
  int normal = -1, diffuse = -1, specular = -1, texCoords = 0, texCount = 0;
  explicit Layout(DWORD fvf) {
    // The tests must follow the order of the parts in memory, since each moves at past its own
    // bytes: reserved, diffuse and specular without a normal give diffuse 16, specular 20 and
    // texCoords 24.
    int at = 12;  // x, y, z
    if (fvf & D3DFVF_NORMAL) normal = at, at += 12;
    if (fvf & D3DFVF_RESERVED1) at += 4;
    if (fvf & D3DFVF_DIFFUSE) diffuse = at, at += 4;
    if (fvf & D3DFVF_SPECULAR) specular = at, at += 4;
    texCoords = at;
    texCount = static_cast<int>(fvf >> 8 & 0xF);
  }
};

}  // namespace

void ProcessVertices(const VertexStage& stage, const uint8_t* vertices, DWORD count, ClipVertex* out) {
  Layout layout(stage.fvf);
  for (DWORD i = 0; i < count; ++i) {
    const uint8_t* v = vertices + static_cast<size_t>(i) * stage.stride;
    float p[3];
    std::memcpy(p, v, sizeof p);
    ClipVertex& o = out[i];
    float clip[4];
    TransformPoint(stage.worldViewProjection, p, clip);
    o.x = clip[0], o.y = clip[1], o.z = clip[2], o.w = clip[3];

    float* a = o.attr;
    a[kSpecRed] = a[kSpecGreen] = a[kSpecBlue] = 0;
    if (stage.lit) {
      float n[3], world[4], normal[3];
      std::memcpy(n, v + layout.normal, sizeof n);
      TransformPoint(stage.world, p, world);
      const D3DMATRIX& m = stage.world;
      // The translation row is left out, as a normal is a direction.
      for (int c = 0; c < 3; ++c) normal[c] = n[0] * m.at(0, c) + n[1] * m.at(1, c) + n[2] * m.at(2, c);
      float length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
      // A zero normal stays zero instead of being divided by 0.
      if (length > 0)
        for (float& c : normal) c /= length;
      LightVertex(stage.lighting, world, normal, a + kRed);
    } else {
      // A format without colours gets opaque white diffuse and black specular.
      D3DCOLOR diffuse = 0xFFFFFFFF, specular = 0;
      if (layout.diffuse >= 0) std::memcpy(&diffuse, v + layout.diffuse, 4);
      if (layout.specular >= 0) std::memcpy(&specular, v + layout.specular, 4);
      ColorToAttributes(diffuse, a + kRed);
      float s[4];
      ColorToAttributes(specular, s);
      a[kSpecRed] = s[0], a[kSpecGreen] = s[1], a[kSpecBlue] = s[2];
    }

    a[kFog] = 1.0f;
    if (stage.fog) {
      float eye[4];
      TransformPoint(stage.worldView, p, eye);
      // For an eye-space point (3, 0, 4), range fog uses the distance 5 and depth fog uses 4.
      float d = stage.rangeFog ? std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]) : eye[2];
      a[kFog] = FogFactor(stage.fogFormula, d, stage.fogStart, stage.fogEnd, stage.fogDensity);
    }

    float uv[4] = {0, 0, 0, 0};
    // Copies at most two coordinate pairs; those the format lacks stay 0, and further ones are
    // ignored.
    std::memcpy(uv, v + layout.texCoords, sizeof(float) * 2 * (layout.texCount < 2 ? layout.texCount : 2));
    a[kU0] = uv[0], a[kV0] = uv[1], a[kU1] = uv[2], a[kV1] = uv[3];
  }
}

}  // namespace raster
