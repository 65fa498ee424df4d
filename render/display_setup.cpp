// The DirectDraw half of the set-up: the DirectDraw object of the chosen driver, then either a
// primary surface in the window with a separate 3D back buffer (windowed) or a flipping chain in
// the chosen display mode (full screen); the display's channel masks and the text font.
#include "render/error_texts.h"
#include "render/render_device.h"

// Settles size and depth, opens DirectDraw, then leaves frontSurface and backSurface filled by
// either path. The code after the branch, and CreateDevice, need not know which one ran.
void RenderDevice::CreateDisplay(int w, int h, int bits) {
  // A width of 0 asks for the mode chosen earlier; all three values are then replaced together.
  if (w == 0 && chosenMode) {
    w = chosenMode->width;
    h = chosenMode->height;
    bits = chosenMode->bits;
  }
  width = w;
  height = h;

  // A null identifier makes DirectDraw open the active display driver.
  const GUID* driverId = chosenDriver ? &chosenDriver->identifier : nullptr;
  HRESULT hr = DirectDrawCreate(catalogue_, driverId, &ddraw, nullptr);
  if (FAILED(hr)) Fail("DirectDraw Init Failed -> DirectDrawCreate\nDescription : %s", DirectDrawErrorText(hr));
  hr = ddraw->QueryInterface(&ddraw4);
  if (FAILED(hr)) Fail("DirectDraw Init Failed -> QueryInterface\nDescription : %s", DirectDrawErrorText(hr));

  if (windowed) {
    // DirectDraw wants the cooperative level set before any surface is created.
    hr = ddraw4->SetCooperativeLevel(window_, DDSCL_NORMAL);
    if (FAILED(hr)) Fail("DirectDraw Init Failed -> SetCooperativeLevel\nDescription : %s", DirectDrawErrorText(hr));
    // An earlier primary surface is let go before a new one is requested, and the pointer is
    // cleared so that it can't be released twice.
    if (frontSurface) frontSurface->Release();
    frontSurface = nullptr;

    DDSURFACEDESC2 front;
    // Only the capabilities are given: a primary surface takes its size and format from the
    // display.
    front.dwFlags = DDSD_CAPS;
    front.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    hr = ddraw4->CreateSurface(&front, &frontSurface, nullptr);
    if (FAILED(hr))
      Fail("DirectDraw Init Failed -> CreateSurface (FrontBuffer)\nDescription : %s", DirectDrawErrorText(hr));

    // The primary surface covers the whole desktop, so this clipper, bound to the window, keeps
    // blits to the window's visible part.
    hr = ddraw4->CreateClipper(0, &windowClipper, nullptr);
    if (FAILED(hr)) Fail("DirectDraw Init Failed -> CreateClipper\nDescription : %s", DirectDrawErrorText(hr));
    hr = windowClipper->SetHWnd(0, window_);
    if (FAILED(hr)) Fail("DirectDraw Init Failed -> SetHWnd\nDescription : %s", DirectDrawErrorText(hr));
    hr = frontSurface->SetClipper(windowClipper);
    if (FAILED(hr)) Fail("DirectDraw Init Failed -> SetClipper\nDescription : %s", DirectDrawErrorText(hr));

    hr = ddraw4->CreateClipper(0, &backClipper, nullptr);
    if (FAILED(hr)) Fail("DirectDraw Init Failed -> CreateClipper\nDescription : %s", DirectDrawErrorText(hr));
    // A single rectangle as large as the back buffer: blits reaching past its edges are cut off
    // there.
    RECT whole{0, 0, width, height};
    hr = backClipper->SetClipList(&whole, 1, 0);
    if (FAILED(hr)) Fail("DirectDraw Init Failed -> SetClipList\nDescription : %s", DirectDrawErrorText(hr));

    DDSURFACEDESC2 back;
    // No pixel format is listed, so the back buffer takes the display's format, which the depth
    // check below compares with bits.
    back.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    back.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
    back.dwWidth = static_cast<DWORD>(width);
    back.dwHeight = static_cast<DWORD>(height);
    hr = ddraw4->CreateSurface(&back, &backSurface, nullptr);
    if (FAILED(hr))
      Fail("DirectDraw Init Failed -> CreateSurface (BackBuffer)\nDescription : %s", DirectDrawErrorText(hr));
    hr = backSurface->SetClipper(backClipper);
    if (FAILED(hr)) Fail("DirectDraw Init Failed -> SetClipper\nDescription : %s", DirectDrawErrorText(hr));
  } else {
    // Changing the display mode and flipping both need exclusive full-screen access, so this comes
    // before SetDisplayMode and the chain.
    hr = ddraw4->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT);
    if (FAILED(hr)) Fail("DirectDraw Init Failed -> SetCooperativeLevel\nDescription : %s", DirectDrawErrorText(hr));
    hr = ddraw4->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height), static_cast<DWORD>(bits), 0, 0);
    if (FAILED(hr)) Fail("DirectDraw Init Failed -> SetDisplayMode\nDescription : %s", DirectDrawErrorText(hr));
    if (frontSurface) frontSurface->Release();
    frontSurface = nullptr;

    DDSURFACEDESC2 chain;
    chain.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    chain.ddsCaps.dwCaps =
        DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    chain.dwBackBufferCount = 1;
    hr = ddraw4->CreateSurface(&chain, &frontSurface, nullptr);
    if (FAILED(hr)) Fail("DirectDraw Init Failed -> CreateSurface\nDescription : %s", DirectDrawErrorText(hr));

    // The back buffer was made together with the chain, so it is looked up by its capabilities
    // rather than created.
    DDSCAPS2 backCaps;
    backCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    hr = frontSurface->GetAttachedSurface(&backCaps, &backSurface);
    if (FAILED(hr)) Fail("DirectDraw Init Failed -> GetAttachedSurface\nDescription : %s", DirectDrawErrorText(hr));
  }

  // Bytes in one frame without row padding: 640 x 480 at 16 bits is 640 * 2 * 480 = 614400.
  frameSize = width * (bits / 8) * height;

  DDPIXELFORMAT format;
  frontSurface->GetPixelFormat(&format);
  // A windowed program draws in the desktop's format and can't choose its own depth. In full
  // screen SetDisplayMode has just asked for it, so there is no check.
  if (windowed && static_cast<int>(format.dwRGBBitCount) != bits)
    Fail("Please set your desktop Color depth to %d bits per pixel.", bits);
  // The masks show where each channel sits in a pixel; they are read from the real surface because
  // layouts differ at the same depth.
  redMask = format.dwRBitMask;
  greenMask = format.dwGBitMask;
  blueMask = format.dwBBitMask;

  font = CreateFont(14, 0, 0, 0, 0, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_CHARACTER_PRECIS, CLIP_DEFAULT_PRECIS,
                    PROOF_QUALITY, 0, "MS sans Serif");
}
