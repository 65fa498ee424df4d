// The DirectDraw side of our 3D layer: the DirectDraw object, surfaces (display buffers, z-buffer,
// textures) with their memory, clippers, and the display enumeration. Surfaces hold their pixels in
// system memory; the primary surface presents through its window's FramePresenter.
// All calls are made on the main thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/types/d3d_types.h"
#include "platform/types/device_settings.h"
#include "platform/d3d/ref_counted.h"

// Storage that starts on a cache line: the rasterizer's workers write side-by-side tiles whose
// edges then fall on line boundaries, so no two workers write the same line.
template <class T>
struct CacheLineAllocator {
  using value_type = T;
  static constexpr std::align_val_t kAlignment{64};
  CacheLineAllocator() = default;
  template <class U>
  CacheLineAllocator(const CacheLineAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kAlignment)); }
  void deallocate(T* p, size_t) { ::operator delete(p, kAlignment); }
  friend bool operator==(const CacheLineAllocator&, const CacheLineAllocator&) = default;
};

class IDirect3D3;
class IDirect3DTexture2;
class IDirectDrawSurface4;
class IDirectDraw4;
struct DeviceContext;  // platform/win/gdi.h
namespace raster {
struct TextureCopy;  // platform/raster/texturing.h
}
using HDC = DeviceContext*;

class IDirectDrawClipper : public RefCounted {
 public:
  // Clips presentation to the window's client area. Always succeeds.
  HRESULT SetHWnd(DWORD flags, HWND window);
  // Clips to the given rectangles (the show passes one). DDERR_INVALIDPARAMS on a null list.
  HRESULT SetClipList(const RECT* rects, DWORD count, DWORD flags);

  HWND window = nullptr;
  std::vector<RECT> clipList;
};

// Work queued on a surface that must be done before its pixels are read (the rasterizer's frame).
class PendingWork {
 public:
  virtual ~PendingWork() = default;
  virtual void Finish() = 0;
};

// A block of pixels: display buffer, off-screen buffer, z-buffer or texture.
class IDirectDrawSurface4 : public RefCounted {
 public:
  // Gives the pixel memory in desc->lpSurface / lPitch with the surface's size and format.
  // DDERR_SURFACEBUSY if already locked; DDERR_SURFACELOST while lost. rect must be null.
  HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, void* event);
  // Ends a Lock; marks texture contents changed. DDERR_NOTLOCKED if not locked.
  HRESULT Unlock(RECT* rect);
  HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc);
  HRESULT GetPixelFormat(DDPIXELFORMAT* format);
  // DDCKEY_SRCBLT only: texels equal to the low value are not drawn when COLORKEYENABLE is set.
  HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key);
  HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key);
  // DDERR_SURFACELOST while the surface is lost (its memory is kept but must be restored).
  HRESULT IsLost();
  HRESULT Restore();
  // Onto the primary surface: presents src (its srcRect, null = all) in the window. Between two
  // ordinary surfaces of one format: a copy, stretched when the rectangles differ in size.
  HRESULT Blt(RECT* dstRect, IDirectDrawSurface4* src, RECT* srcRect, DWORD flags, void* fx);
  // On a flipping primary: presents its back buffer.
  HRESULT Flip(IDirectDrawSurface4* override, DWORD flags);
  // The attached surface with all the given caps (back buffer, z-buffer). Adds a reference.
  HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface4** out);
  HRESULT AddAttachedSurface(IDirectDrawSurface4* surface);
  HRESULT SetClipper(IDirectDrawClipper* clipper);
  // A GDI drawing context on the surface's pixels (platform/win/gdi.h); DDERR_NODC for z-buffers.
  HRESULT GetDC(HDC* dc);
  HRESULT ReleaseDC(HDC dc);
  // The texture interface of a DDSCAPS_TEXTURE surface. Adds a reference.
  HRESULT QueryInterface(IDirect3DTexture2** out);

  // ---- our layer ----
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Pitch() const { return pitch_; }  // bytes
  const DDPIXELFORMAT& Format() const { return format_; }
  // The pixel memory (it moves when a presenter has kept a frame: take it anew after a present).
  uint8_t* Bits() {
    KeepLentPixels();
    return pixels_.data();
  }
  DWORD Caps() const { return caps_.dwCaps; }
  bool HasColorKey() const { return hasColorKey_; }
  DWORD ColorKey() const { return colorKey_.dwColorSpaceLowValue; }
  // Counts every Unlock / Load / Restore, so a texture cache knows when to convert again.
  uint64_t ContentVersion() const { return contentVersion_; }
  void MarkLost() { lost_ = true; }  // for tests of the restore path
  // Set by a 3D device drawing into this surface (target or z-buffer); Lock, Blt, Flip and GetDC
  // call its Finish first, so they see every pixel drawn so far. Null when nothing draws here.
  PendingWork* pendingWork = nullptr;
  // The whole surface is about to be overwritten: its present pixels need not be kept.
  void DiscardPixels() { pixelsLent_ = false; }
  // The rasterizer's converted copy of this texture's pixels (checked against ContentVersion).
  // It lives and dies with the surface, so no later surface at the same address can inherit it.
  std::shared_ptr<const raster::TextureCopy> rasterCopy;

  IDirectDrawSurface4(IDirectDraw4* owner, const DDSURFACEDESC2& desc, const DDPIXELFORMAT& format, int width,
                      int height);

 private:
  ~IDirectDrawSurface4() override;
  void Present(IDirectDrawSurface4& source);
  // Makes pixels_ the surface's pixels again when they are lent_'s.
  void KeepLentPixels();

  IDirectDraw4* owner_;
  DDSCAPS2 caps_;
  DDPIXELFORMAT format_;
  int width_, height_, pitch_;
  using PixelMemory = std::vector<uint8_t, CacheLineAllocator<uint8_t>>;
  PixelMemory pixels_;
  // The last frame presented from this surface to a presenter that keeps frames: handed over,
  // not copied. Until the surface is drawn on (or discarded) its pixels are lent_'s, and pixels_
  // holds an older frame; the next present takes lent_ back as pixels_ once nobody else holds it.
  std::shared_ptr<PixelMemory> lent_;
  bool pixelsLent_ = false;
  std::vector<IDirectDrawSurface4*> attached_;  // referenced
  IDirectDrawClipper* clipper_ = nullptr;       // referenced
  IDirect3DTexture2* texture_ = nullptr;        // created on first QueryInterface
  DDCOLORKEY colorKey_;
  bool hasColorKey_ = false;
  bool locked_ = false;
  bool lost_ = false;
  uint64_t contentVersion_ = 0;
  HDC dc_ = nullptr;
};

using LPDDENUMMODESCALLBACK2 = HRESULT (*)(DDSURFACEDESC2* desc, void* context);

// One display our layer knows: the driver enumeration reports each, the mode enumeration its modes.
struct DisplayMode {
  int width = 0, height = 0, bits = 16;
};
struct DisplayInfo {
  GUID identifier;  // all zero for the primary display
  std::string description, name;
  std::vector<DisplayMode> modes;
  DDPIXELFORMAT desktopFormat = PixelFormat565();  // format of the windowed primary surface
  bool has3DDevice = true;                         // false: a driver without hardware 3D devices
};

// The machine as our layer presents it: displays and the 3D device's settings.
// Built by the program from SDL (or for tests by hand) and handed to DirectDrawCreate.
struct DisplayCatalogue {
  std::vector<DisplayInfo> displays;
  DeviceSettings device;
};

class IDirectDraw : public RefCounted {
 public:
  explicit IDirectDraw(const DisplayCatalogue& catalogue, const DisplayInfo& display);
  HRESULT QueryInterface(IDirectDraw4** out);
  const DisplayCatalogue& catalogue;
  const DisplayInfo& display;
};

class IDirectDraw4 : public RefCounted {
 public:
  IDirectDraw4(const DisplayCatalogue& catalogue, const DisplayInfo& display);
  // Remembers the window whose presenter the primary surface uses; exclusive full screen when flagged.
  HRESULT SetCooperativeLevel(HWND window, DWORD flags);
  // A mode of the display's list; DDERR_INVALIDMODE otherwise. Only after exclusive cooperation.
  HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refresh, DWORD flags);
  HRESULT RestoreDisplayMode();
  // Primary (with a back buffer when DDSD_BACKBUFFERCOUNT), off-screen, z-buffer or texture
  // surfaces of the desc's size and format (the display format when none is given).
  HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface4** out, void* outer);
  HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** out, void* outer);
  // Reports every mode of the display, in list order, until the callback returns DDENUMRET_CANCEL.
  HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC2* filter, void* context, LPDDENUMMODESCALLBACK2 callback);
  HRESULT QueryInterface(IDirect3D3** out);

  // ---- our layer ----
  const DisplayCatalogue& catalogue;
  const DisplayInfo& display;
  HWND window = nullptr;
  bool exclusive = false;
  DisplayMode mode;  // set by SetDisplayMode

 private:
  ~IDirectDraw4() override;
};

using LPDDENUMCALLBACKEXA = BOOL (*)(GUID* identifier, const char* description, const char* name, void* context,
                                     void* monitor);

// Reports every display of the catalogue; the primary one with a null identifier.
HRESULT DirectDrawEnumerateEx(const DisplayCatalogue& catalogue, LPDDENUMCALLBACKEXA callback, void* context,
                              DWORD flags);
// A DirectDraw object for the display with this identifier (null or all zero: the primary display).
// DDERR_INVALIDPARAMS if no display matches.
HRESULT DirectDrawCreate(const DisplayCatalogue& catalogue, const GUID* identifier, IDirectDraw** out, void* outer);
