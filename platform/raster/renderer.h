// The drawing pipeline without the device around it: primitive assembly over the vertex stage,
// clipping and set-up, queued into the frame's tiles. It works on raw 16-bit buffers, so it can
// be driven (and tested) without surfaces; the Rasterizer feeds it from a device's state.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/raster/clipping.h"
#include "platform/raster/frame_queue.h"
#include "platform/raster/lighting.h"
#include "platform/raster/texturing.h"
#include "platform/raster/vertex_processing.h"

namespace raster {

// Everything a draw reads besides its vertices.
struct DrawInputs {
  const DeviceState* state = nullptr;
  DeviceSettings settings;
  D3DVIEWPORT2 viewport;
  Lighting lighting;  // used by lit formats
  std::shared_ptr<const TextureCopy> textures[2];  // stages 0 and 1; null = none
};

class Renderer {
 public:
  explicit Renderer(unsigned threads);  // 0 = one per hardware thread

  // The buffers drawn into; changing them finishes the work queued for the old ones.
  void SetTargets(const RenderTargets& targets);
  // Queues a draw. stride: bytes per vertex of fvf. Indices (may be null) select vertices; an
  // index at or beyond vertexCount drops its primitive. D3DERR_INVALIDPRIMITIVETYPE for a type
  // not drawn, D3DERR_INVALIDVERTEXTYPE for a zero stride.
  HRESULT Draw(const DrawInputs& inputs, D3DPRIMITIVETYPE type, DWORD fvf, DWORD stride, const void* vertices,
               DWORD vertexCount, const WORD* indices, DWORD indexCount, DWORD flags);
  // Queues a fill of the rectangles (target pixels, clipped to the viewport and targets).
  void Clear(const D3DVIEWPORT2& viewport, DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z);
  // Writes every queued pixel.
  void Finish() { queue_.Flush(); }
  unsigned Threads() const { return queue_.Threads(); }

 private:
  // Vertices and triangles are processed in chunks of these sizes, on the workers when a draw
  // has several; the chunks' results are queued in draw order.
  static constexpr DWORD kVertexChunk = 1024;
  static constexpr size_t kTriangleChunk = 512;
  void AddTriangles();  // the triangles of corners_
  // Clips and sets up one triangle, appending what is left of it (0 to 7 triangles).
  void SetupOne(uint32_t a, uint32_t b, uint32_t c, std::vector<SetupTriangle>& out) const;
  void AddLine(uint32_t a, uint32_t b);
  void AddPoint(uint32_t a);

  FrameQueue queue_;
  // The draw in progress.
  std::vector<ClipVertex> clip_;
  std::vector<ScreenVertex> screen_;
  std::vector<uint8_t> outcodes_;  // bit i: outside clip plane i
  std::vector<std::array<uint32_t, 3>> corners_;  // vertex numbers of the draw's triangles
  std::vector<std::vector<SetupTriangle>> setup_;  // per chunk
  ClipVolume volume_;
  ScreenMapping mapping_;
  CullAndShade options_;
  bool flat_ = false;
  uint32_t state_ = 0;
};

}  // namespace raster
