// The software rasterizer behind IDirect3DDevice3's drawing calls: transform, clipping, lighting,
// set-up, span filling, texturing, fog, blending and dithering into the device's 16-bit target.
// Owned by one device; called on the main thread. Draws are queued and their pixels written by
// the workers in Finish (which surfaces call before their pixels are read), in draw order.
#pragma once
#include <vector>

#include "platform/d3d/d3d.h"
#include "platform/raster/draw_pipeline.h"

namespace raster {

// One draw call as the draw log keeps it (for tests that check how something was drawn).
struct DrawRecord {
  D3DPRIMITIVETYPE type;
  DWORD fvf;
  DWORD vertexCount;  // vertices given (for an indexed draw: the vertex range it indexes)
  DWORD indexCount;   // 0 for a draw without indices
  DWORD flags;
  DeviceState state;                    // the device's states, transforms and textures at that draw
  std::vector<unsigned char> vertices;  // a copy of the vertices given, in their own format
};

class DeviceRasterizer final : public PendingWork {
 public:
  DeviceRasterizer(IDirect3DDevice3& device, const DeviceSettings& settings);
  ~DeviceRasterizer() override;

  // Draws with the device's current state into its target and z-buffer. Vertices are of the FVF
  // given; indices may be null. D3DERR_INVALIDVERTEXTYPE / D3DERR_INVALIDPRIMITIVETYPE for what is
  // not drawn, DDERR_INVALIDPARAMS for missing vertices or indices, D3DERR_NOCURRENTVIEWPORT
  // without a current viewport. With skipRasterization nothing is drawn (the draw is still logged).
  HRESULT Draw(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertexCount, const WORD* indices,
               DWORD indexCount, DWORD flags);
  // Fills rectangles (target pixels, clipped to viewport) of the target with colour
  // (D3DCLEAR_TARGET) and / or the z-buffer with z (0..1, D3DCLEAR_ZBUFFER).
  HRESULT Clear(const D3DVIEWPORT2& viewport, DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z);
  // Waits until every queued pixel is written (before the target is read: Lock, Blt, Flip, GetDC).
  void Finish() override;

  // The draw log: off by default. Enabling (or disabling) it empties it.
  void EnableDrawLog(bool enable);
  const std::vector<DrawRecord>& DrawLog() const { return log_; }
  void ClearDrawLog() { log_.clear(); }

  unsigned Threads() const { return pipeline_.Threads(); }
  // Switches DeviceSettings::skipRasterization at run time (a replay that draws no pixel).
  void SetSkipRasterization(bool skip) { settings_.skipRasterization = skip; }

 private:
  bool BindTargets();  // false without a 16-bit target
  // The texture's current copy (made anew when its pixels or key changed); empty without one.
  const std::shared_ptr<const TextureCopy>& TextureOf(IDirect3DTexture2* texture);

  IDirect3DDevice3& device_;
  DeviceSettings settings_;
  DrawPipeline pipeline_;
  DrawInputs inputs_;  // kept from draw to draw: unchanged textures are not copied again
  const std::shared_ptr<const TextureCopy> noTexture_;
  bool logging_ = false;
  std::vector<DrawRecord> log_;
  // The z-buffer (the device's for its life) as a clear of all of the target left it, while
  // nothing has written to it since (no draw with z writes, no Lock, no Blt): a clear to the same
  // depth then has nothing to do, as in the parts that draw without depth.
  struct ClearedDepth {
    bool known = false;
    uint64_t version = 0;  // the z-buffer's ContentVersion then
    float z = 0;
  } clearedDepth_;
};

}  // namespace raster
