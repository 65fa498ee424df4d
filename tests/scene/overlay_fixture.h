// A 3D device with its draw log on, inside a scene, and a 1 x 1 texture: for tests that check what
// the timed overlay objects draw, and with which texture and blend, frame by frame.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/d3d/device_rasterizer.h"
#include "scene/quad_vertices.h"
#include "tests/support/test_render_device.h"

struct OverlayFixture : ::testing::Test {
  OverlayFixture() {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = desc.dwHeight = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    EXPECT_EQ(t.ddraw->CreateSurface(&desc, &surface, nullptr), DD_OK);
    EXPECT_EQ(surface->QueryInterface(&texture), DD_OK);
    Log().EnableDrawLog(true);
    EXPECT_EQ(t.device->BeginScene(), D3D_OK);
  }
  ~OverlayFixture() override {
    t.device->EndScene();
    t.device->SetTexture(0, nullptr);
    texture->Release();
    surface->Release();
  }

  raster::DeviceRasterizer& Log() { return t.device->Rasterizer(); }
  // The draws made since the last call.
  std::vector<raster::DrawRecord> TakeDraws() {
    std::vector<raster::DrawRecord> draws = Log().DrawLog();
    Log().ClearDrawLog();
    return draws;
  }
  IDirect3DTexture2* StageTexture() const { return t.device->State().texture[0]; }

  TestRenderDevice rd;
  TestDevice& t = rd.test;
  IDirectDrawSurface4* surface = nullptr;
  IDirect3DTexture2* texture = nullptr;
};

// The unit quad of the opening part: corners (±1, ±1) at z = 0, white.
inline PartQuad UnitQuad() {
  PartQuad q{};
  const float corner[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (int i = 0; i < 4; ++i) {
    q[i] = D3DLVERTEX{corner[i][0], corner[i][1], 0, 0, 0xFFFFFF, 0, i < 2 ? 0.002f : 0.998f, i % 2 ? 0.002f : 0.998f};
  }
  return q;
}
