// A real 3D device of our layer on off-screen surfaces, for tests that draw or read device state
// without a window: target (16-bit 5-6-5 unless told otherwise) with a 16-bit z-buffer attached.
#pragma once
#include <gtest/gtest.h>

#include "platform/d3d/d3d.h"
#include "tests/support/one_display.h"

// Builds a chain of COM objects: the DirectDraw object makes both surfaces, its 3D interface makes
// the device on the target, and a viewport covering the whole target becomes the current one.
// Tests then use the public pointers directly, while the struct holds the references and gives
// them up in its destructor.
struct TestDevice {
  explicit TestDevice(int width = 64, int height = 48, DeviceSettings settings = {}) {
    catalogue = OneDisplay({{640, 480, 16}});
    catalogue.device = settings;
    IDirectDraw* dd = nullptr;
    EXPECT_EQ(DirectDrawCreate(catalogue, nullptr, &dd, nullptr), DD_OK);
    EXPECT_EQ(dd->QueryInterface(&ddraw), DD_OK);
    // QueryInterface gave ddraw a reference of its own, so the first interface can go.
    dd->Release();
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
    EXPECT_EQ(ddraw->CreateSurface(&desc, &target, nullptr), DD_OK);
    // The description is reused with only the caps changed, so the z-buffer gets the target's
    // size, 64x48 by default.
    desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER;
    EXPECT_EQ(ddraw->CreateSurface(&desc, &zbuffer, nullptr), DD_OK);
    EXPECT_EQ(target->AddAttachedSurface(zbuffer), DD_OK);
    EXPECT_EQ(ddraw->QueryInterface(&d3d), DD_OK);
    EXPECT_EQ(d3d->CreateDevice(IID_IDirect3DHALDevice, target, &device, nullptr), D3D_OK);
    EXPECT_EQ(d3d->CreateViewport(&viewport, nullptr), D3D_OK);
    EXPECT_EQ(device->AddViewport(viewport), D3D_OK);
    D3DVIEWPORT2 vp;
    vp.dwWidth = static_cast<DWORD>(width);
    vp.dwHeight = static_cast<DWORD>(height);
    viewport->SetViewport2(&vp);
    EXPECT_EQ(device->SetCurrentViewport(viewport), D3D_OK);
  }
  // Releases in the reverse order of creation, so the DirectDraw object that the rest came from
  // goes last.
  ~TestDevice() {
    viewport->Release();
    device->Release();
    d3d->Release();
    zbuffer->Release();
    target->Release();
    ddraw->Release();
  }
  TestDevice(const TestDevice&) = delete;
  TestDevice& operator=(const TestDevice&) = delete;

  DisplayCatalogue catalogue;
  IDirectDraw4* ddraw = nullptr;
  IDirectDrawSurface4* target = nullptr;
  IDirectDrawSurface4* zbuffer = nullptr;
  IDirect3D3* d3d = nullptr;
  IDirect3DDevice3* device = nullptr;
  IDirect3DViewport3* viewport = nullptr;
};
