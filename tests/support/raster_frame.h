// A frame to drive the rasterizer's draw pipeline directly, shared by the pixel tests and the
// rasterizer benchmarks: 16-bit colour (zero) and depth (0xFFFF: far) buffers bound as its
// targets, a viewport over the whole frame, and a device state with what both start from (depth
// test and write, no culling, Gouraud shading, each stage's arguments wrapped and on its own
// coordinates) under identity transforms. Each adds the states of its own draws.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/raster/draw_pipeline.h"
#include "platform/types/d3d_matrix.h"

struct RasterFrame {
  int width, height;  // pixels
  std::vector<uint16_t> color, depth;
  DeviceState state;
  raster::DrawInputs inputs;
  raster::DrawPipeline pipeline;

  RasterFrame(int w, int h, unsigned threads, bool is565 = true)
      : width(w),
        height(h),
        color(static_cast<size_t>(w * h), 0),
        depth(static_cast<size_t>(w * h), 0xFFFF),
        pipeline(threads) {
    auto& rs = state.render;
    rs[D3DRENDERSTATE_ZENABLE] = TRUE;
    rs[D3DRENDERSTATE_ZWRITEENABLE] = TRUE;
    rs[D3DRENDERSTATE_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRENDERSTATE_CULLMODE] = D3DCULL_NONE;
    rs[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
    for (DWORD s = 0; s < 2; ++s) {
      auto& st = state.stage[s];
      st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
      st[D3DTSS_COLORARG2] = s == 0 ? D3DTA_DIFFUSE : D3DTA_CURRENT;
      st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
      st[D3DTSS_TEXCOORDINDEX] = s;
      st[D3DTSS_ADDRESS] = D3DTADDRESS_WRAP;
    }
    state.world = state.view = state.projection = IdentityMatrix();
    inputs.state = &state;
    inputs.viewport.dwWidth = static_cast<DWORD>(w);
    inputs.viewport.dwHeight = static_cast<DWORD>(h);
    raster::RenderTargets t;
    t.color = reinterpret_cast<uint8_t*>(color.data());
    t.colorPitch = 2 * w;
    t.format.is565 = is565;
    t.depth = reinterpret_cast<uint8_t*>(depth.data());
    t.depthPitch = 2 * w;
    t.width = w;
    t.height = h;
    pipeline.SetTargets(t);
  }
  RasterFrame(const RasterFrame&) = delete;
  RasterFrame& operator=(const RasterFrame&) = delete;
};
