// A small frame for pixel-exact rasterizer tests: 16-bit colour and depth buffers, a device state
// with the show's usual defaults and identity transforms, and vertices given in pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/raster_frame.h"

namespace raster_test {

// The pixel loops a test frame is drawn with: the reference loop (four pixels a step, every
// switch read from the state), which every faster loop must equal, or the fastest this processor
// has (the AVX2 loops where it has them, and the loops built for the show's common states).
enum class PixelLoops { kReference, kFastest };
inline const char* PixelLoopsName(PixelLoops loops) {
  return loops == PixelLoops::kReference ? "Reference" : "Fastest";
}

// Pixels -> clip space under identity transforms and a viewport covering the frame; opaque
// drawing, stage 0 modulating texture by diffuse, point sampling.
struct TestFrame : RasterFrame {
  explicit TestFrame(int w = 16, int h = 16, unsigned threads = 1, bool is565 = true,
                     PixelLoops loops = PixelLoops::kFastest)
      : RasterFrame(w, h, threads, is565) {
    UseLoops(loops);
    state.render[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    state.render[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    for (DWORD s = 0; s < 2; ++s) {
      auto& st = state.stage[s];
      st[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
      st[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
      st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
      st[D3DTSS_MAGFILTER] = D3DTFG_POINT;
      st[D3DTSS_MINFILTER] = D3DTFN_POINT;
    }
  }

  void UseLoops(PixelLoops loops) {
    inputs.settings.avx2Pixels = inputs.settings.commonStateLoops = loops == PixelLoops::kFastest;
  }

  // A pre-lit vertex at pixel (px, py) and depth z (0..1).
  D3DLVERTEX Vertex(float px, float py, float z, D3DCOLOR diffuse, float u = 0, float v = 0,
                    D3DCOLOR specular = 0) const {
    return {px * 2.0f / static_cast<float>(width) - 1.0f,
            1.0f - py * 2.0f / static_cast<float>(height),
            z,
            0,
            diffuse,
            specular,
            u,
            v};
  }

  HRESULT Draw(D3DPRIMITIVETYPE type, const std::vector<D3DLVERTEX>& v, DWORD flags = 0) {
    return pipeline.Draw(inputs, type, D3DFVF_LVERTEX, sizeof(D3DLVERTEX), v.data(), static_cast<DWORD>(v.size()),
                         nullptr, 0, flags);
  }
  // An axis-aligned rectangle [x0, x1) x [y0, y1) as a 4-vertex strip, texture 0..1 over it.
  HRESULT Rect(float x0, float y0, float x1, float y1, float z, D3DCOLOR diffuse, D3DCOLOR specular = 0) {
    return Draw(D3DPT_TRIANGLESTRIP,
                {Vertex(x0, y0, z, diffuse, 0, 0, specular), Vertex(x1, y0, z, diffuse, 1, 0, specular),
                 Vertex(x0, y1, z, diffuse, 0, 1, specular), Vertex(x1, y1, z, diffuse, 1, 1, specular)});
  }

  uint16_t At(int x, int y) {
    pipeline.Finish();
    return color[static_cast<size_t>(y * width + x)];
  }
  uint16_t DepthAt(int x, int y) {
    pipeline.Finish();
    return depth[static_cast<size_t>(y * width + x)];
  }
  int CountNonZero() {
    pipeline.Finish();
    int n = 0;
    for (uint16_t c : color) n += c != 0;
    return n;
  }
  // The frame as text, one character a pixel ('.' for 0, '#' otherwise): for readable failures.
  std::string Picture() {
    pipeline.Finish();
    std::string s;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) s += color[static_cast<size_t>(y * width + x)] ? '#' : '.';
      s += '\n';
    }
    return s;
  }
};

// An 8-bit colour in 5-6-5 as the rasterizer stores it without dithering.
inline uint16_t Rgb565(int r, int g, int b) {
  using raster::kQuantize5, raster::kQuantize6, raster::Quantize;
  return static_cast<uint16_t>(Quantize(kQuantize5, r, 7) << 11 | Quantize(kQuantize6, g, 7) << 5 |
                               Quantize(kQuantize5, b, 7));
}

// A texture copy made from 5-6-5 texels (row by row).
inline std::shared_ptr<raster::TextureCopy> Texture565(int w, int h, const std::vector<uint16_t>& texels,
                                                       bool keyed = false, DWORD key = 0) {
  return raster::ConvertTexture(reinterpret_cast<const uint8_t*>(texels.data()), 2 * w, w, h, PixelFormat565(), keyed,
                                key);
}

}  // namespace raster_test
