// Every state a 3D device holds: render, texture-stage and light states, the three transforms and
// the bound textures. The device owns one and the rasterizer reads it at each draw.
// version lets a draw know its states are those of an earlier draw without comparing them all.
#pragma once
#include <array>
#include <cstdint>

#include "platform/types/d3d_types.h"

class IDirect3DTexture2;

struct DeviceState {
  std::array<DWORD, D3DRENDERSTATE_COUNT> render{};
  std::array<std::array<DWORD, D3DTSS_COUNT>, D3DMAXTEXTURESTAGES> stage{};
  std::array<DWORD, D3DLIGHTSTATE_COUNT> light{};
  D3DMATRIX world, view, projection;
  std::array<IDirect3DTexture2*, D3DMAXTEXTURESTAGES> texture{};  // not referenced
  // Changes with every change of a render, texture-stage or light state or a transform (not with
  // the textures); 0: not kept, whoever reads the states compares them.
  uint64_t version = 0;
};
