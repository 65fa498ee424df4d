// The software rasterizer behind IDirect3DDevice3's drawing calls: transform, clipping, lighting,
// set-up, span filling, texturing, fog, blending and dithering into the device's 16-bit target.
// Owned by one device; called on the main thread, it spreads the pixel work over its workers.
#pragma once
#include "platform/d3d/d3d.h"

namespace raster {

class Rasterizer final : public PendingWork {
 public:
  Rasterizer(IDirect3DDevice3& device, const DeviceSettings& settings);
  ~Rasterizer() override;

  // Draws with the device's current state. Vertices are of the FVF given; indices may be null.
  HRESULT Draw(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertexCount, const WORD* indices,
               DWORD indexCount, DWORD flags);
  // Fills rectangles of the target with colour (D3DCLEAR_TARGET) and / or the z-buffer with z.
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z);
  // Waits until every queued pixel is written (before the target is read: Lock, Blt, Flip, GetDC).
  void Finish() override;

 private:
  IDirect3DDevice3& device_;
  DeviceSettings settings_;
};

}  // namespace raster
