// Drawing through the real device: surfaces, textures rewritten between draws, states changed
// between queued draws, material and light objects, vertex buffers, Clear2, the draw log and
// skipped rasterization.
#include <gtest/gtest.h>

#include <functional>

#include "platform/d3d/device_rasterizer.h"
#include "platform/types/d3d_matrix.h"
#include "tests/platform/raster/raster_fixture.h"
#include "tests/support/test_device.h"

using raster_test::Rgb565;

namespace {

// Lock is also what makes queued drawing visible here: it brings the surface up to date before the
// pixel is read. lPitch is in bytes, so it is halved to index 16-bit pixels. x and y are not
// checked against the surface size.
uint16_t PixelAt(IDirectDrawSurface4* s, int x, int y) {
  DDSURFACEDESC2 desc;
  EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  uint16_t p = static_cast<const uint16_t*>(desc.lpSurface)[y * desc.lPitch / 2 + x];
  s->Unlock(nullptr);
  return p;
}

// A one-texel texture.
IDirectDrawSurface4* SolidTexture(IDirectDraw4* ddraw) {
  DDSURFACEDESC2 desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = desc.dwHeight = 1;
  desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
  IDirectDrawSurface4* s = nullptr;
  // The caller owns the returned reference and must release it. No pixel format is asked for; the
  // tests write 5-6-5 values into the texel.
  EXPECT_EQ(ddraw->CreateSurface(&desc, &s, nullptr), DD_OK);
  return s;
}

// Only depth is cleared, to the farthest value, so that a quad at z 0.5 passes a nearer-than test.
// The colour argument is unused without D3DCLEAR_TARGET.
void ClearDepth(TestDevice& t) {
  D3DRECT all{0, 0, 64, 48};
  t.viewport->Clear2(1, &all, D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
}

// Writes just the first 16-bit value of the surface. That is the whole of a one-texel texture, but
// only pixel (0, 0) of a larger surface such as the z-buffer.
void Fill(IDirectDrawSurface4* s, uint16_t texel) {
  DDSURFACEDESC2 desc;
  ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
  *static_cast<uint16_t*>(desc.lpSurface) = texel;
  s->Unlock(nullptr);
}

// A strip covering the whole 64 x 48 target under identity transforms.
std::vector<D3DLVERTEX> FullScreen(D3DCOLOR c, float z = 0.5f) {
  // Strip order is top left, top right, bottom left, bottom right, with y pointing up. With w = 1,
  // x from -1 to 1 maps to pixels 0 to 64 and y from 1 to -1 to rows 0 to 48.
  return {{-1, 1, z, 0, c, 0, 0, 0}, {1, 1, z, 0, c, 0, 1, 0}, {-1, -1, z, 0, c, 0, 0, 1}, {1, -1, z, 0, c, 0, 1, 1}};
}

}  // namespace

TEST(DeviceDraw, ClearDrawAndReadBackThroughLock) {
  TestDevice t;
  D3DRECT all{0, 0, 64, 48};
  ASSERT_EQ(t.viewport->Clear2(1, &all, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0x000000FF, 1.0f, 0), D3D_OK);
  // Blue 0xFF becomes the five low bits of a 5-6-5 pixel, 0x001F, and depth 1.0 becomes the
  // largest 16-bit value.
  EXPECT_EQ(PixelAt(t.target, 5, 5), 0x001F);
  EXPECT_EQ(PixelAt(t.zbuffer, 5, 5), 0xFFFF);

  t.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  // No texture is bound, so the stage passes on its second argument, the diffuse colour, and the
  // quad's red arrives unchanged.
  t.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  t.device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  ASSERT_EQ(t.device->BeginScene(), D3D_OK);
  auto quad = FullScreen(0xFFFF0000);
  EXPECT_EQ(t.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, quad.data(), 4, 0), D3D_OK);
  EXPECT_EQ(t.device->EndScene(), D3D_OK);
  EXPECT_EQ(PixelAt(t.target, 0, 0), 0xF800);
  EXPECT_EQ(PixelAt(t.target, 63, 47), 0xF800);
  // The quad's z of 0.5 is stored as 0.5 * 65535 = 32767.5, rounded up to 32768.
  EXPECT_EQ(PixelAt(t.zbuffer, 10, 10), 32768);
  // An unsupported vertex format must be refused with an error code instead of being read with a
  // guessed layout.
  EXPECT_EQ(t.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0x999, quad.data(), 4, 0), D3DERR_INVALIDVERTEXTYPE);
}

TEST(DeviceDraw, DepthClearsHoldAfterWhateverWroteDepth) {
  // A clear to the depth the z-buffer already holds has nothing to do until something writes
  // depth: a draw with z writes, a Lock, a clear of part of it or to another depth.
  TestDevice t;
  D3DRECT all{0, 0, 64, 48}, part{0, 0, 8, 8};
  auto clear = [&](D3DRECT r, float z) { t.viewport->Clear2(1, &r, D3DCLEAR_ZBUFFER, 0, z, 0); };
  auto depthAt = [&](int x, int y) {  // read without a Lock, which counts as a write
    // The z-buffer's memory is read directly, so queued clears and draws must be finished first;
    // otherwise the read could see depths from before them.
    t.zbuffer->pendingWork->Finish();
    return reinterpret_cast<const uint16_t*>(t.zbuffer->Bits())[y * t.zbuffer->Pitch() / 2 + x];
  };
  t.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  t.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  auto draw = [&](bool zWrites) {
    // Switching the z-buffer off stops depth writes as well as the test. With it on, the quad
    // leaves 32768 everywhere, which differs from each depth cleared to below.
    t.device->SetRenderState(D3DRENDERSTATE_ZENABLE, zWrites);
    auto quad = FullScreen(0xFFFF0000);
    t.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, quad.data(), 4, 0);
  };
  clear(all, 1.0f);
  // This draw leaves depth alone, so the clear after it may be skipped and the buffer must still
  // hold 0xFFFF.
  draw(false);
  clear(all, 1.0f);
  EXPECT_EQ(depthAt(3, 3), 0xFFFF);
  // Now depth has been written: if the next clear were wrongly skipped, (3, 3) would read 32768.
  draw(true);
  clear(all, 1.0f);
  EXPECT_EQ(depthAt(3, 3), 0xFFFF);
  Fill(t.zbuffer, 0x1234);  // pixel (0, 0), through Lock
  clear(all, 1.0f);
  EXPECT_EQ(depthAt(0, 0), 0xFFFF);
  // Only the 8 x 8 corner goes to 0.5. The full clear that follows must not rely on the earlier
  // full clear to 1.0, and (3, 3) lies inside that corner.
  clear(part, 0.5f);
  clear(all, 1.0f);
  EXPECT_EQ(depthAt(3, 3), 0xFFFF);
  // A different depth must be written even when the buffer is uniform: 0.25 * 65535 = 16383.75,
  // rounded to 16384.
  clear(all, 0.25f);
  EXPECT_EQ(depthAt(40, 40), 16384);
}

TEST(DeviceDraw, TextureRewrittenBetweenDrawsKeepsWhatEachDrawSaw) {
  TestDevice t;
  IDirectDrawSurface4* surface = SolidTexture(t.ddraw);
  IDirect3DTexture2* texture = nullptr;
  ASSERT_EQ(surface->QueryInterface(&texture), DD_OK);
  t.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  // Without a depth test the quads at z 0 need no depth clear first.
  t.device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
  t.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  t.device->SetTexture(0, texture);
  // Left half drawn with a red texel, then the texel becomes green and the right half is drawn:
  // both draws are still queued when the texture is rewritten.
  Fill(surface, 0xF800);
  // x from -1 to 0 covers pixel columns 0 to 31. Adding 1 to x gives the right half, columns 32 to
  // 63.
  std::vector<D3DLVERTEX> left = {{-1, 1, 0, 0, ~0u, 0, 0, 0},
                                  {0, 1, 0, 0, ~0u, 0, 0, 0},
                                  {-1, -1, 0, 0, ~0u, 0, 0, 0},
                                  {0, -1, 0, 0, ~0u, 0, 0, 0}};
  std::vector<D3DLVERTEX> right = left;
  for (auto& v : right) v.x += 1;
  t.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, left.data(), 4, 0);
  // The target must not be read before this point, since a Lock on it would finish the first draw
  // and the rewrite would no longer meet a queued one.
  Fill(surface, 0x07E0);
  t.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, right.data(), 4, 0);
  EXPECT_EQ(PixelAt(t.target, 10, 10), 0xF800);
  EXPECT_EQ(PixelAt(t.target, 50, 10), 0x07E0);
  // The texture is unbound before both references, from CreateSurface and QueryInterface, are
  // given up.
  t.device->SetTexture(0, nullptr);
  texture->Release();
  surface->Release();
}

TEST(DeviceDraw, StatesChangedBetweenQueuedDrawsAreNeverMissed) {
  // Three quads side by side, queued, with a change made through the device after the first: the
  // draws reuse what they derived from the states while the states are unchanged, and a change
  // (or a state set back, or set again to its value) must be seen exactly as by draws each
  // finished before the next.
  D3DMATRIX shifted = IdentityMatrix();
  // Moves later quads up by 0.25 * 24 = 6 pixels: their lower edge goes from row 36 to row 30,
  // uncovering the clear colour there.
  shifted._42 = 0.25f;
  struct Case {
    const char* name;
    std::function<void(IDirect3DDevice3*)> change;
    bool shows;  // the frame differs from that without the change
  } cases[] = {
      {"render state", [](IDirect3DDevice3* d) { d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE); }, true},
      {"texture-stage state",
       [](IDirect3DDevice3* d) { d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1); }, true},
      {"transform", [&](IDirect3DDevice3* d) { d->SetTransform(D3DTRANSFORMSTATE_WORLD, &shifted); }, true},
      {"state set again to its value",
       [](IDirect3DDevice3* d) { d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2); }, false},
      {"state set and set back",
       [](IDirect3DDevice3* d) {
         // No draw happens between the two calls, so the passing value must leave no trace in the
         // next quad.
         d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
         d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
       },
       false},
      {"set, drawn, set back",
       [](IDirect3DDevice3* d) {
         // The small strip fills rows 36 to 47, below the three quads, and is drawn with blending
         // on. Blending must then be off again for the remaining quads; the strip itself is what
         // makes this frame differ.
         d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
         std::vector<D3DLVERTEX> small = {{-1, -0.5f, 0, 0, 0xFF0000FF, 0, 0, 0},
                                          {1, -0.5f, 0, 0, 0xFF0000FF, 0, 0, 0},
                                          {-1, -1, 0, 0, 0xFF0000FF, 0, 0, 0},
                                          {1, -1, 0, 0, 0xFF0000FF, 0, 0, 0}};
         d->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, small.data(), 4, 0);
         d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
       },
       true},
  };
  for (const Case& c : cases) {
    // Each frame starts from a new device, so no state or cached result carries over from one run
    // to another.
    auto frame = [&](bool finishEach, bool withChange) {
      TestDevice t;
      IDirectDrawSurface4* surface = SolidTexture(t.ddraw);
      Fill(surface, 0x07E0);
      IDirect3DTexture2* texture = nullptr;
      EXPECT_EQ(surface->QueryInterface(&texture), DD_OK);
      t.device->SetTexture(0, texture);
      t.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
      t.device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
      // The blend factors are set while blending is off, so a case only has to flip
      // ALPHABLENDENABLE to turn the quads additive.
      t.device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
      t.device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
      t.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
      t.device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
      D3DRECT all{0, 0, 64, 48};
      // The background is dark red, not black, because adding to black would look the same as an
      // opaque draw.
      t.viewport->Clear2(1, &all, D3DCLEAR_TARGET, 0xFF800000, 1.0f, 0);
      for (int i = 0; i < 3; ++i) {
        if (i == 1 && withChange) c.change(t.device);
        // The quads cover columns 0 to 24, 20 to 44 and 40 to 64, so neighbours share four columns
        // and a wrong drawing order can show under blending.
        float x0 = -1 + static_cast<float>(i) * 0.625f, x1 = x0 + 0.75f;  // overlapping
        std::vector<D3DLVERTEX> quad = {{x0, 1, 0, 0, 0xFF2040FF, 0, 0, 0},
                                        {x1, 1, 0, 0, 0xFF2040FF, 0, 0, 0},
                                        {x0, -0.5f, 0, 0, 0xFF2040FF, 0, 0, 0},
                                        {x1, -0.5f, 0, 0, 0xFF2040FF, 0, 0, 0}};
        t.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, quad.data(), 4, 0);
        // Called for its Lock, which finishes the queue; the pixel itself is not used.
        if (finishEach) PixelAt(t.target, 0, 0);
      }
      std::vector<uint16_t> pixels;
      for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) pixels.push_back(PixelAt(t.target, x, y));
      t.device->SetTexture(0, nullptr);
      texture->Release();
      surface->Release();
      return pixels;
    };
    std::vector<uint16_t> queued = frame(false, true);
    EXPECT_TRUE(queued == frame(true, true)) << c.name;
    // Guards the comparison above: a case meant to change the picture must do so, and one that
    // restores the state must not.
    EXPECT_EQ(queued != frame(true, false), c.shows) << c.name;
  }
}

TEST(DeviceDraw, LitQuadThroughMaterialHandleAndViewportLight) {
  IDirect3DMaterial3* material = nullptr;  // outlives the device, which clears the handles of its materials
  {
    TestDevice t;
    ASSERT_EQ(t.d3d->CreateMaterial(&material, nullptr), D3D_OK);
    D3DMATERIAL m;
    m.diffuse = {0.6f, 0.6f, 0.6f, 1};
    m.ambient = {0.2f, 0.2f, 0.2f, 1};
    material->SetMaterial(&m);
    D3DMATERIALHANDLE handle = 0;
    ASSERT_EQ(material->GetHandle(t.device, &handle), D3D_OK);
    t.device->SetLightState(D3DLIGHTSTATE_MATERIAL, handle);
    t.device->SetLightState(D3DLIGHTSTATE_AMBIENT, 0x00808080);
    IDirect3DLight* light = nullptr;
    ASSERT_EQ(t.d3d->CreateLight(&light, nullptr), D3D_OK);
    // The light is attached before it has any values. The later SetLight on the same object must
    // reach the viewport without adding it again.
    t.viewport->AddLight(light);
    ClearDepth(t);
    t.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    t.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    t.device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    std::vector<D3DVERTEX> quad = {{-1, 1, 0.5f, 0, 0, -1, 0, 0},
                                   {1, 1, 0.5f, 0, 0, -1, 1, 0},
                                   {-1, -1, 0.5f, 0, 0, -1, 0, 1},
                                   {1, -1, 0.5f, 0, 0, -1, 1, 1}};
    // A light never set adds nothing: ambient only.
    t.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_VERTEX, quad.data(), 4, 0);
    // Ambient alone: 0.2 * 128 / 255 * 255 = 25.6, rounded to 26.
    EXPECT_EQ(PixelAt(t.target, 32, 24), Rgb565(26, 26, 26));
    D3DLIGHT2 l;
    l.dltType = D3DLIGHT_POINT;
    l.dcvColor = {1, 1, 1, 0};
    l.dvPosition = {0, 0, -10000};
    light->SetLight(&l);
    // The second quad has the same depth as the first, so the compare is set to pass regardless
    // and only the lighting decides the pixel.
    t.device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_ALWAYS);
    t.device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_VERTEX, quad.data(), 4, 0);
    // The distant light faces the normals and adds the full diffuse 0.6 to the ambient 0.1004:
    // 0.7004 * 255 = 178.6, rounded to 179.
    EXPECT_EQ(PixelAt(t.target, 32, 24), Rgb565(179, 179, 179));
    light->Release();
  }
  material->Release();
}

TEST(DeviceDraw, VertexBuffersDrawWhenUnlocked) {
  TestDevice t;
  D3DVERTEXBUFFERDESC desc;
  desc.dwFVF = D3DFVF_LVERTEX;
  desc.dwNumVertices = 4;
  IDirect3DVertexBuffer* buffer = nullptr;
  ASSERT_EQ(t.d3d->CreateVertexBuffer(&desc, &buffer, 0, nullptr), D3D_OK);
  void* data = nullptr;
  ASSERT_EQ(buffer->Lock(DDLOCK_WAIT, &data, nullptr), D3D_OK);
  auto quad = FullScreen(0xFF00FF00);
  ClearDepth(t);
  std::memcpy(data, quad.data(), sizeof(D3DLVERTEX) * 4);
  t.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  t.device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  t.device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  // The buffer is still locked, so the draw must be refused; the same buffer becomes usable after
  // Unlock.
  EXPECT_EQ(t.device->DrawPrimitiveVB(D3DPT_TRIANGLESTRIP, buffer, 0, 4, 0), D3DERR_VERTEXBUFFERLOCKED);
  buffer->Unlock();
  // Starting at vertex 1 and taking 4 would end at vertex 5 of a buffer that holds 4.
  EXPECT_EQ(t.device->DrawPrimitiveVB(D3DPT_TRIANGLESTRIP, buffer, 1, 4, 0), DDERR_INVALIDPARAMS);
  // Two triangles sharing the edge between vertices 1 and 2 cover the same area as the strip.
  const WORD indices[] = {0, 1, 2, 2, 1, 3};
  EXPECT_EQ(t.device->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, buffer, indices, 6, 0), D3D_OK);
  EXPECT_EQ(PixelAt(t.target, 40, 30), 0x07E0);
  buffer->Release();
}

TEST(DeviceDraw, DrawLogAndSkippedRasterization) {
  DeviceSettings skip;
  skip.skipRasterization = true;
  for (bool skipping : {false, true}) {
    TestDevice t(64, 48, skipping ? skip : DeviceSettings{});
    raster::DeviceRasterizer& r = t.device->Rasterizer();
    EXPECT_TRUE(r.DrawLog().empty());
    r.EnableDrawLog(true);
    t.device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    t.device->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    t.device->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    auto quad = FullScreen(0xFFFFFFFF);
    // Only the upper left triangle is drawn, yet the record must report all 4 vertices passed in,
    // next to 3 indices.
    const WORD indices[] = {0, 1, 2};
    t.device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, D3DFVF_LVERTEX, quad.data(), 4, indices, 3, D3DDP_WAIT);
    ASSERT_EQ(r.DrawLog().size(), 1u);
    const raster::DrawRecord& d = r.DrawLog()[0];
    EXPECT_EQ(d.type, D3DPT_TRIANGLELIST);
    EXPECT_EQ(d.fvf, D3DFVF_LVERTEX);
    EXPECT_EQ(d.vertexCount, 4u);
    EXPECT_EQ(d.indexCount, 3u);
    EXPECT_EQ(d.flags, D3DDP_WAIT);
    // The record carries the render states in force at the draw, so they can be checked even when
    // no pixels are produced.
    EXPECT_EQ(d.state.render[D3DRENDERSTATE_ZENABLE], static_cast<DWORD>(FALSE));
    EXPECT_EQ(d.state.render[D3DRENDERSTATE_ALPHABLENDENABLE], static_cast<DWORD>(TRUE));
    // Pixel (2, 2) lies inside the triangle: white when rasterized, still 0 when skipped, although
    // the draw is logged in both runs.
    EXPECT_EQ(PixelAt(t.target, 2, 2), skipping ? 0 : 0xFFFF) << skipping;
  }
}
