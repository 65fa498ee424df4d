// The device thread's cost of the show's small draw calls through the whole device layer
// (IDirect3DDevice3::DrawPrimitive: state, texture copies, targets, then the pipeline): the glyph
// rain's 3500 colour-keyed additive quads a frame, one call each, on a 640 x 480 device, with one
// glyph texture or, as the show draws them, one of eight set before each quad.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "bench/raster_workloads.h"
#include "platform/crt/crt_random.h"
#include "platform/d3d/d3d.h"
#include "platform/d3d/device_rasterizer.h"
#include "tests/support/one_display.h"

namespace {

// Measures what the calling thread spends on thousands of tiny textured draws. DeviceFrame builds
// the surfaces, textures, device and render states once, before the timed loop, and takes them
// down afterwards. Each iteration clears the target, issues the quads one call at a time and then
// calls Finish on the rasterizer. Two timings result: a hand-kept clock around the draw loop gives
// the cost per draw, while the frame rate covers the whole iteration.
constexpr int kWidth = 640, kHeight = 480, kQuads = 3500, kGlyph = 16, kGlyphs = 8;

// A device on off-screen surfaces with keyed glyph textures (one on stage 0), drawing additively.
struct DeviceFrame {
  explicit DeviceFrame(unsigned threads) {
    DisplayCatalogue catalogue = OneDisplay({{kWidth, kHeight, 16}});
    // The thread count has to be in the catalogue before DirectDrawCreate receives it.
    catalogue.device.threads = threads;
    IDirectDraw* dd = nullptr;
    DirectDrawCreate(catalogue, nullptr, &dd, nullptr);
    dd->QueryInterface(&ddraw);
    // The first interface serves just to reach IDirectDraw4, which holds its own reference.
    dd->Release();
    target = Surface(kWidth, kHeight, DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE);
    zbuffer = Surface(kWidth, kHeight, DDSCAPS_ZBUFFER);
    // Direct3D expects the depth buffer to be attached before the device is created on the target.
    target->AddAttachedSurface(zbuffer);
    for (int g = 0; g < kGlyphs; ++g) {
      glyph[g] = Surface(kGlyph, kGlyph, DDSCAPS_TEXTURE);
      DDSURFACEDESC2 desc;
      glyph[g]->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
      std::vector<uint16_t> texels = raster_bench::PatternTexels(kGlyph, 3 + g, true);
      // lPitch is in bytes and may exceed the 32 bytes of a 16-texel row, so each row is placed by
      // itself.
      for (int y = 0; y < kGlyph; ++y)
        std::copy_n(texels.data() + y * kGlyph, kGlyph,
                    reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch));
      glyph[g]->Unlock(nullptr);
      // Texels of value 0 are the key and are left undrawn once COLORKEYENABLE is on.
      DDCOLORKEY key{0, 0};
      glyph[g]->SetColorKey(DDCKEY_SRCBLT, &key);
      glyph[g]->QueryInterface(&texture[g]);
    }
    ddraw->QueryInterface(&d3d);
    d3d->CreateDevice(IID_IDirect3DHALDevice, target, &device, nullptr);
    d3d->CreateViewport(&viewport, nullptr);
    // A viewport must belong to the device before it can be given its data or made current.
    device->AddViewport(viewport);
    D3DVIEWPORT2 vp;
    vp.dwWidth = kWidth;
    vp.dwHeight = kHeight;
    viewport->SetViewport2(&vp);
    device->SetCurrentViewport(viewport);
    device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    // Without depth testing, quads that overlap at the same z of 0.5 all reach the blend.
    device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    // One times source plus one times target: a green of 100 drawn over 100 gives 200, with sums
    // held at the channel's maximum.
    device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, TRUE);
    // Texture times vertex colour, so the random green of each quad tints its glyph.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    // The runs with one glyph rely on this, as their loop sets no texture.
    device->SetTexture(0, texture[0]);
  }
  ~DeviceFrame() {
    // Unbinding makes the device drop its hold on the texture before both are released.
    device->SetTexture(0, nullptr);
    viewport->Release();
    device->Release();
    d3d->Release();
    for (IDirectDrawSurface4* g : glyph) g->Release();
    zbuffer->Release();
    target->Release();
    ddraw->Release();
  }
  DeviceFrame(const DeviceFrame&) = delete;
  DeviceFrame& operator=(const DeviceFrame&) = delete;

  IDirectDrawSurface4* Surface(int w, int h, DWORD caps) {
    DDSURFACEDESC2 desc;
    // With no pixel format requested, DirectDraw uses that of the display mode, here 16 bits,
    // which the uint16_t texel copy depends on.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(w);
    desc.dwHeight = static_cast<DWORD>(h);
    desc.ddsCaps.dwCaps = caps;
    IDirectDrawSurface4* s = nullptr;
    ddraw->CreateSurface(&desc, &s, nullptr);
    return s;
  }

  IDirectDraw4* ddraw = nullptr;
  IDirectDrawSurface4 *target = nullptr, *zbuffer = nullptr, *glyph[kGlyphs] = {};
  IDirect3DTexture2* texture[kGlyphs] = {};
  IDirect3D3* d3d = nullptr;
  IDirect3DDevice3* device = nullptr;
  IDirect3DViewport3* viewport = nullptr;
};

void BM_DeviceGlyphDraws(benchmark::State& state) {
  DeviceFrame f(static_cast<unsigned>(state.range(0)));
  int glyphs = static_cast<int>(state.range(1));
  D3DRECT all{0, 0, kWidth, kHeight};
  CrtRandom random;
  double drawing = 0;  // seconds inside DrawPrimitive
  for (auto _ : state) {
    f.viewport->Clear2(1, &all, D3DCLEAR_TARGET, 0, 1.0f, 0);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kQuads; ++i) {
      // Maps 0..32767 to -1..1. No transforms are set, so these are already clip space
      // coordinates, and quads near the right or bottom edge are partly clipped.
      float x = static_cast<float>(random.rand()) / 32767.0f * 2.0f - 1.0f;
      float y = static_cast<float>(random.rand()) / 32767.0f * 2.0f - 1.0f;
      // Opaque alpha with a random green: 0x80 gives 0xFF008000.
      D3DCOLOR c = 0xFF000000u | static_cast<D3DCOLOR>(random.rand() & 0xFF) << 8;
      // The modulo keeps the index inside texture, as the argument is at most kGlyphs.
      if (glyphs > 1) f.device->SetTexture(0, f.texture[random.rand() % glyphs]);
      // Clip space is 2 wide over 640 pixels, so 20 / 640 covers 10 pixels; likewise 28 / 480
      // covers 14 pixels down.
      float gw = 20.0f / kWidth, gh = 28.0f / kHeight;
      D3DLVERTEX quad[4] = {{x, y, 0.5f, 0, c, 0, 0, 0},
                            {x + gw, y, 0.5f, 0, c, 0, 1, 0},
                            {x, y - gh, 0.5f, 0, c, 0, 0, 1},
                            {x + gw, y - gh, 0.5f, 0, c, 0, 1, 1}};
      f.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, quad, 4, 0);
    }
    // The clock stops before Finish, so neither that call nor Clear2 counts towards the cost per
    // draw.
    drawing += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.device->Rasterizer().Finish();
  }
  // For example, 0.35 seconds over 100 iterations is 0.0035 a frame, or 1000 ns for each of 3500
  // draws.
  state.counters["ns_per_draw"] = drawing / static_cast<double>(state.iterations()) / kQuads * 1e9;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["threads"] = f.device->Rasterizer().Threads();
}

}  // namespace

// The product gives four runs: one thread or the hardware's count, each with one glyph or eight.
// Wall time is used because CPU time of the main thread would miss work done on other threads.
BENCHMARK(BM_DeviceGlyphDraws)
    ->ArgsProduct({{1, static_cast<long>(std::thread::hardware_concurrency())}, {1, kGlyphs}})
    ->ArgNames({"threads", "glyphs"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
