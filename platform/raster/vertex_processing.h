// The vertex stage: reads the show's four vertex formats, transforms positions to clip space
// (row vectors: clip = p * WORLD * VIEW * PROJECTION), lights unlit formats, takes pre-lit colours
// as they are, and computes the per-vertex fog factor from the eye-space depth or distance.
#pragma once
#include <cstdint>

#include "platform/types/device_settings.h"
#include "platform/types/device_state.h"
#include "platform/raster/lighting.h"
#include "platform/raster/pixel_state.h"
#include "platform/types/d3d_matrix.h"

namespace raster {

struct ClipVertex {
  float x, y, z, w;  // clip space: visible where 0 <= z <= w
  float attr[kAttributeCount];
};

// One draw's vertex work, prepared once from the device state.
struct VertexStage {
  DWORD fvf = 0, stride = 0;
  bool lit = false;  // light through the material (formats with normals, unless DONOTLIGHT)
  D3DMATRIX world, worldView, worldViewProjection;
  Lighting lighting;
  bool fog = false;  // per-vertex fog
  bool rangeFog = false;
  FogFormula fogFormula = FogFormula::None;
  float fogStart = 0, fogEnd = 1, fogDensity = 1;
};

// stride: bytes per vertex of fvf (VertexStride). lighting is only read when the format is lit.
VertexStage PrepareVertexStage(const DeviceState& state, const DeviceSettings& settings, const PixelState& pixels,
                               DWORD fvf, DWORD stride, DWORD flags, Lighting lighting);

// Processes count vertices starting at vertices into out[0 .. count-1].
void ProcessVertices(const VertexStage& stage, const uint8_t* vertices, DWORD count, ClipVertex* out);

}  // namespace raster
