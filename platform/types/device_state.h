// Every state a 3D device holds: render, texture-stage and light states, the three transforms and
// the bound textures. The device owns one and the rasterizer reads it at each draw.
#pragma once
#include <array>

#include "platform/types/d3d_types.h"

class IDirect3DTexture2;

struct DeviceState {
  std::array<DWORD, D3DRENDERSTATE_COUNT> render{};
  std::array<std::array<DWORD, D3DTSS_COUNT>, D3DMAXTEXTURESTAGES> stage{};
  std::array<DWORD, D3DLIGHTSTATE_COUNT> light{};
  D3DMATRIX world, view, projection;
  std::array<IDirect3DTexture2*, D3DMAXTEXTURESTAGES> texture{};  // not referenced
};
