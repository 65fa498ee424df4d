// DirectDraw objects over system memory: the DirectDraw object, surfaces with their pixels and
// attachments, clippers, and the enumeration of the catalogue's displays and modes.
#include "platform/d3d/ddraw.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/d3d/d3d.h"
#include "platform/win/gdi.h"
#include "platform/win/window.h"

// ---- clipper ----------------------------------------------------------------------------------------

HRESULT IDirectDrawClipper::SetHWnd(DWORD, HWND w) {
  // Present prefers this window to the DirectDraw object's own; null makes it fall back to that
  // one.
  window = w;
  return DD_OK;
}

HRESULT IDirectDrawClipper::SetClipList(const RECT* rects, DWORD count, DWORD) {
  // A null list with a count of zero is allowed and empties the clip list.
  if (rects == nullptr && count > 0) return DDERR_INVALIDPARAMS;
  clipList.assign(rects, rects + count);
  return DD_OK;
}

// ---- surface ----------------------------------------------------------------------------------------

IDirectDrawSurface4::IDirectDrawSurface4(IDirectDraw4* owner, const DDSURFACEDESC2& desc, const DDPIXELFORMAT& format,
                                         int width, int height)
    : owner_(owner), caps_(desc.ddsCaps), format_(format), width_(width), height_(height) {
  // Bytes per pixel, at least one even for a format of fewer than 8 bits. Rows are packed without
  // padding: 640 pixels of 16 bits give a pitch of 1280.
  int bytes = static_cast<int>(std::max<DWORD>(format.dwRGBBitCount, 8) / 8);
  pitch_ = width_ * bytes;
  pixels_.assign(static_cast<size_t>(pitch_) * static_cast<size_t>(height_), 0);
  if (desc.dwFlags & DDSD_CKSRCBLT) {
    colorKey_ = desc.ddckCKSrcBlt;
    hasColorKey_ = true;
  }
  owner_->AddRef();
}

// The texture interface has no count of its own, so it is deleted directly. The owner comes last,
// because releasing it may destroy the DirectDraw object, which then gives the display mode back.
IDirectDrawSurface4::~IDirectDrawSurface4() {
  delete texture_;
  for (IDirectDrawSurface4* s : attached_) s->Release();
  if (clipper_) clipper_->Release();
  delete dc_;
  owner_->Release();
}

HRESULT IDirectDrawSurface4::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD, void*) {
  if (rect != nullptr || desc == nullptr) return DDERR_INVALIDPARAMS;
  if (lost_) return DDERR_SURFACELOST;
  if (locked_) return DDERR_SURFACEBUSY;
  // Outstanding work on these pixels must end before the caller gets a pointer to them.
  if (pendingWork) pendingWork->Finish();
  GetSurfaceDesc(desc);
  // Set after GetSurfaceDesc, which clears the whole description first.
  desc->lpSurface = Bits();
  locked_ = true;
  return DD_OK;
}

HRESULT IDirectDrawSurface4::Unlock(RECT*) {
  if (!locked_) return DDERR_NOTLOCKED;
  locked_ = false;
  ++contentVersion_;
  return DD_OK;
}

HRESULT IDirectDrawSurface4::GetSurfaceDesc(DDSURFACEDESC2* desc) {
  if (desc == nullptr) return DDERR_INVALIDPARAMS;
  *desc = DDSURFACEDESC2{};
  desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
  desc->dwWidth = static_cast<DWORD>(width_);
  desc->dwHeight = static_cast<DWORD>(height_);
  desc->lPitch = pitch_;
  desc->ddpfPixelFormat = format_;
  desc->ddsCaps = caps_;
  if (hasColorKey_) {
    desc->dwFlags |= DDSD_CKSRCBLT;
    desc->ddckCKSrcBlt = colorKey_;
  }
  return DD_OK;
}

HRESULT IDirectDrawSurface4::GetPixelFormat(DDPIXELFORMAT* format) {
  if (format == nullptr) return DDERR_INVALIDPARAMS;
  *format = format_;
  return DD_OK;
}

HRESULT IDirectDrawSurface4::SetColorKey(DWORD flags, DDCOLORKEY* key) {
  if (!(flags & DDCKEY_SRCBLT)) return DDERR_UNSUPPORTED;
  hasColorKey_ = key != nullptr;
  if (key) colorKey_ = *key;
  // The key counts as content: the version goes up although no pixel was written.
  ++contentVersion_;
  return DD_OK;
}

HRESULT IDirectDrawSurface4::GetColorKey(DWORD flags, DDCOLORKEY* key) {
  if (!(flags & DDCKEY_SRCBLT) || key == nullptr) return DDERR_INVALIDPARAMS;
  if (!hasColorKey_) return DDERR_NOTFOUND;
  *key = colorKey_;
  return DD_OK;
}

HRESULT IDirectDrawSurface4::IsLost() { return lost_ ? DDERR_SURFACELOST : DD_OK; }

HRESULT IDirectDrawSurface4::Restore() {
  lost_ = false;
  ++contentVersion_;
  return DD_OK;
}

// After Present the newest frame lives in lent_, and pixels_ is other memory with older content.
// This brings the frame back so that drawing can go on over it. It copies rather than moves, since
// the presenter may still be reading the lent memory, and lent_ is kept so that a later Present
// can reuse it.
void IDirectDrawSurface4::KeepLentPixels() {
  if (!pixelsLent_) return;
  pixels_ = *lent_;
  pixelsLent_ = false;
}

void IDirectDrawSurface4::Present(IDirectDrawSurface4& source) {
  HWND window = clipper_ && clipper_->window ? clipper_->window : owner_->window;
  // With nowhere to show the frame this does nothing, and Blt and Flip still report success.
  if (window == nullptr || window->Presenter() == nullptr) return;
  FrameView frame;
  frame.width = source.width_;
  frame.height = source.height_;
  frame.pitch = source.pitch_;
  // A green mask of six bits starting at bit 5 is what tells 565 pixels from other layouts.
  frame.rgb565 = source.format_.dwGBitMask == 0x07E0;
  FramePresenter& presenter = *window->Presenter();
  auto shared = [](const std::shared_ptr<PixelMemory>& memory) {
    return std::shared_ptr<const uint8_t>(memory, memory->data());
  };
  // In this state pixels_ does not hold the frame, so the lent memory is what must be shown.
  if (source.pixelsLent_) {  // presented again, not drawn on since
    frame.pixels = source.lent_->data();
    presenter.PresentSharedFrame(frame, shared(source.lent_));
    return;
  }
  // The frame is handed over where the presenter keeps it, and the surface draws on in the
  // memory of a frame handed over before (once the presenter has let it go).
  auto handed = std::make_shared<PixelMemory>(std::move(source.pixels_));
  frame.pixels = handed->data();
  // False means the presenter did not keep the memory. The pixels move back, and lent_ and
  // pixelsLent_ stay untouched, so the surface is as it was before the call.
  if (!presenter.PresentSharedFrame(frame, shared(handed))) {
    source.pixels_ = std::move(*handed);
    return;
  }
  std::shared_ptr<PixelMemory> previous = std::exchange(source.lent_, std::move(handed));
  // The pointers made by shared() count as owners of the same memory, so a use count of 1 means
  // the presenter has let the older frame go and it can be drawn into again. On the first Present
  // there is no older frame, and while the presenter still holds it, writing there would spoil a
  // picture in use; both cases take new memory of the same size.
  source.pixels_ = previous && previous.use_count() == 1 ? std::move(*previous) : PixelMemory(source.lent_->size());
  // From here pixels_ no longer matches what was shown; KeepLentPixels clears this mark once it
  // has copied the frame back.
  source.pixelsLent_ = true;
}

HRESULT IDirectDrawSurface4::Blt(RECT* dstRect, IDirectDrawSurface4* src, RECT* srcRect, DWORD, void*) {
  if (src == nullptr) return DDERR_INVALIDPARAMS;
  if (lost_ || src->lost_) return DDERR_SURFACELOST;
  if (src->pendingWork) src->pendingWork->Finish();
  // A primary surface receives no pixels of its own: the whole source goes to the window, and both
  // rectangles are ignored. The source's work is finished above, since the presenter reads its
  // memory.
  if (caps_.dwCaps & DDSCAPS_PRIMARYSURFACE) {
    Present(*src);
    return DD_OK;
  }
  if (pendingWork) pendingWork->Finish();
  // Pixels are copied as raw bytes without conversion, so the depths must agree; the channel masks
  // are not compared.
  if (src->format_.dwRGBBitCount != format_.dwRGBBitCount) return DDERR_INVALIDPIXELFORMAT;
  RECT d = dstRect ? *dstRect : RECT{0, 0, width_, height_};
  RECT s = srcRect ? *srcRect : RECT{0, 0, src->width_, src->height_};
  int dw = d.right - d.left, dh = d.bottom - d.top, sw = s.right - s.left, sh = s.bottom - s.top;
  // Rectangles reaching outside a surface are refused, not clipped, which is why the copy loops
  // below need no bounds checks. Right and bottom are exclusive, so right may equal the width.
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0 || d.left < 0 || d.top < 0 || d.right > width_ || d.bottom > height_ ||
      s.left < 0 || s.top < 0 || s.right > src->width_ || s.bottom > src->height_)
    return DDERR_INVALIDPARAMS;
  bool sameSize = dw == sw && dh == sh;
  if (src == this && sameSize && d.left == s.left && d.top == s.top) {  // every pixel onto itself: a texture's Load
    ++contentVersion_;
    return DD_OK;
  }
  int bytes = static_cast<int>(format_.dwRGBBitCount / 8);
  uint8_t* to = Bits();
  const uint8_t* from = src->Bits() + static_cast<size_t>(s.top) * src->pitch_ + static_cast<size_t>(s.left) * bytes;
  size_t fromPitch = src->pitch_;
  // A source that the copy overwrites as it goes is read out first, so that every pixel comes
  // from the surface as it was.
  std::vector<uint8_t> copy;
  // The rectangles overlap only if they cross on both axes. Edges that merely touch do not count:
  // columns 0..64 and 64..128 fail the test 64 < 64 and are copied directly.
  if (src == this && d.left < s.right && s.left < d.right && d.top < s.bottom && s.top < d.bottom) {
    // The copy holds just the source rectangle, packed row after row, so the pitch used by the
    // loop below changes along with the pointer.
    fromPitch = static_cast<size_t>(sw) * bytes;
    copy.resize(fromPitch * static_cast<size_t>(sh));
    for (int y = 0; y < sh; ++y) std::memcpy(copy.data() + y * fromPitch, from + y * src->pitch_, fromPitch);
    from = copy.data();
  }
  for (int y = 0; y < dh; ++y) {
    uint8_t* out = to + static_cast<size_t>(d.top + y) * pitch_ + static_cast<size_t>(d.left) * bytes;
    // Nearest-pixel scaling, multiplying before dividing to keep the fraction: 2 rows stretched to
    // 4 read rows 0, 0, 1, 1, and 4 rows shrunk to 2 read rows 0 and 2. Columns work the same way.
    const uint8_t* in = from + static_cast<size_t>(y * sh / dh) * fromPitch;
    if (sameSize)  // whole rows
      std::memcpy(out, in, static_cast<size_t>(dw) * bytes);
    else
      for (int x = 0; x < dw; ++x) std::memcpy(out + x * bytes, in + (x * sw / dw) * bytes, bytes);
  }
  ++contentVersion_;
  return DD_OK;
}

// Shows the first attached back buffer without swapping any surfaces, so the caller's pointers
// keep their roles: the same back buffer is drawn on for the next frame.
HRESULT IDirectDrawSurface4::Flip(IDirectDrawSurface4*, DWORD) {
  if (!(caps_.dwCaps & DDSCAPS_FLIP)) return DDERR_INVALIDOBJECT;
  if (lost_) return DDERR_SURFACELOST;
  for (IDirectDrawSurface4* s : attached_) {
    if (s->caps_.dwCaps & DDSCAPS_BACKBUFFER) {
      if (s->pendingWork) s->pendingWork->Finish();
      Present(*s);
      return DD_OK;
    }
  }
  return DDERR_SURFACENOTATTACHED;
}

HRESULT IDirectDrawSurface4::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface4** out) {
  if (caps == nullptr || out == nullptr) return DDERR_INVALIDPARAMS;
  for (IDirectDrawSurface4* s : attached_) {
    // All the requested bits must be present; extra ones do not matter, and the first match wins.
    // The caller gets a reference of its own to release.
    if ((s->caps_.dwCaps & caps->dwCaps) == caps->dwCaps) {
      s->AddRef();
      *out = s;
      return DD_OK;
    }
  }
  return DDERR_NOTFOUND;
}

HRESULT IDirectDrawSurface4::AddAttachedSurface(IDirectDrawSurface4* surface) {
  if (surface == nullptr || surface == this) return DDERR_INVALIDPARAMS;
  // Attached surfaces must match exactly in size, so a pixel position in one is valid in the
  // other.
  if (surface->width_ != width_ || surface->height_ != height_) return DDERR_INVALIDPARAMS;
  surface->AddRef();
  attached_.push_back(surface);
  return DD_OK;
}

HRESULT IDirectDrawSurface4::SetClipper(IDirectDrawClipper* clipper) {
  // The new clipper is referenced before the old one is released, so setting the same clipper
  // again cannot drop its last reference.
  if (clipper) clipper->AddRef();
  if (clipper_) clipper_->Release();
  clipper_ = clipper;
  return DD_OK;
}

HRESULT IDirectDrawSurface4::GetDC(HDC* dc) {
  if (dc == nullptr) return DDERR_INVALIDPARAMS;
  if (caps_.dwCaps & DDSCAPS_ZBUFFER) return DDERR_NODC;
  if (lost_) return DDERR_SURFACELOST;
  // A device context and a Lock share one flag, so neither can be taken while the other is out.
  if (locked_) return DDERR_SURFACEBUSY;
  if (pendingWork) pendingWork->Finish();
  if (dc_ == nullptr) dc_ = new DeviceContext(Bits(), width_, height_, pitch_, format_);
  // The context is made once and reused, but Present may have exchanged the pixel memory since, so
  // its pointer is renewed each time.
  dc_->pixels = Bits();
  locked_ = true;
  *dc = dc_;
  return DD_OK;
}

HRESULT IDirectDrawSurface4::ReleaseDC(HDC dc) {
  if (dc == nullptr || dc != dc_ || !locked_) return DDERR_INVALIDPARAMS;
  locked_ = false;
  ++contentVersion_;
  return DD_OK;
}

HRESULT IDirectDrawSurface4::QueryInterface(IDirect3DTexture2** out) {
  if (out == nullptr) return DDERR_INVALIDPARAMS;
  if (!(caps_.dwCaps & DDSCAPS_TEXTURE)) return E_NOTIMPL;
  if (texture_ == nullptr) texture_ = new IDirect3DTexture2(this);
  AddRef();  // the texture interface shares the surface's count
  *out = texture_;
  return DD_OK;
}

// ---- DirectDraw ---------------------------------------------------------------------------------------

IDirectDraw::IDirectDraw(const DisplayCatalogue& c, const DisplayInfo& d) : catalogue(c), display(d) {}

HRESULT IDirectDraw::QueryInterface(IDirectDraw4** out) {
  if (out == nullptr) return DDERR_INVALIDPARAMS;
  *out = new IDirectDraw4(catalogue, display);
  return DD_OK;
}

IDirectDraw4::IDirectDraw4(const DisplayCatalogue& c, const DisplayInfo& d) : catalogue(c), display(d) {}
IDirectDraw4::~IDirectDraw4() { RestoreDisplayMode(); }  // the exclusive object gives the mode back

HRESULT IDirectDraw4::SetCooperativeLevel(HWND w, DWORD flags) {
  if ((flags & DDSCL_EXCLUSIVE) && w == nullptr) return DDERR_INVALIDPARAMS;
  window = w;
  exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
  return DD_OK;
}

HRESULT IDirectDraw4::SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD, DWORD) {
  if (!exclusive) return DDERR_INVALIDPARAMS;
  // Only modes the display lists are accepted, matched on width, height and depth; the refresh
  // rate and flags are ignored.
  for (const DisplayMode& m : display.modes) {
    if (m.width == static_cast<int>(width) && m.height == static_cast<int>(height) &&
        m.bits == static_cast<int>(bits)) {
      mode = m;
      if (window) window->EnterFullScreen(m.width, m.height);
      return DD_OK;
    }
  }
  return DDERR_INVALIDMODE;
}

HRESULT IDirectDraw4::RestoreDisplayMode() {
  // A width of zero means no mode is set, so a second call, such as the destructor's after an
  // explicit restore, does not leave full screen twice.
  if (window && mode.width) window->LeaveFullScreen();
  mode = {};
  return DD_OK;
}

HRESULT IDirectDraw4::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface4** out, void*) {
  if (desc == nullptr || out == nullptr) return DDERR_INVALIDPARAMS;
  DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : 0;
  int width = 0, height = 0;
  DDPIXELFORMAT format = display.desktopFormat;
  if (caps & DDSCAPS_PRIMARYSURFACE) {
    if (exclusive && mode.width) {
      width = mode.width;
      height = mode.height;
      format = PixelFormat565();
    } else if (window) {
      RECT r;
      window->GetClientRect(&r);
      // A window with an empty client area still gets a surface of one pixel; zero would fail the
      // size check below.
      width = std::max<LONG>(1, r.right - r.left);
      height = std::max<LONG>(1, r.bottom - r.top);
    } else {
      width = 1;
      height = 1;
    }
  } else {
    if (!(desc->dwFlags & DDSD_WIDTH) || !(desc->dwFlags & DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
    width = static_cast<int>(desc->dwWidth);
    height = static_cast<int>(desc->dwHeight);
    if (exclusive && mode.width) format = PixelFormat565();
    if (desc->dwFlags & DDSD_PIXELFORMAT) format = desc->ddpfPixelFormat;
    // The format is settled in rising priority: the desktop's, 565 in an exclusive mode, the
    // caller's own, and last the 16-bit depth format, which a z-buffer gets whatever was asked.
    if (caps & DDSCAPS_ZBUFFER) format = PixelFormatZ16();
  }
  // Zero sizes get this error too, as do values above the int range, which turn negative in the
  // casts above.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return DDERR_TOOBIGSIZE;
  if (format.dwRGBBitCount != 16 && format.dwRGBBitCount != 32) return DDERR_INVALIDPIXELFORMAT;
  auto* surface = new IDirectDrawSurface4(this, *desc, format, width, height);
  // One back buffer is made for any count above zero, the one that Flip will present.
  if ((caps & DDSCAPS_PRIMARYSURFACE) && (desc->dwFlags & DDSD_BACKBUFFERCOUNT) && desc->dwBackBufferCount > 0) {
    DDSURFACEDESC2 back = *desc;
    // Without the primary bit, a Blt onto the back buffer copies pixels instead of presenting; the
    // 3D bit lets CreateDevice take it as a target.
    back.ddsCaps.dwCaps = (caps & ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX)) |
                          DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE;
    auto* backSurface = new IDirectDrawSurface4(this, back, format, width, height);
    surface->AddAttachedSurface(backSurface);
    // The attachment holds its own reference, so dropping this one leaves the back buffer to live
    // and die with the front surface unless someone else references it.
    backSurface->Release();
  }
  *out = surface;
  return DD_OK;
}

HRESULT IDirectDraw4::CreateClipper(DWORD, IDirectDrawClipper** out, void*) {
  if (out == nullptr) return DDERR_INVALIDPARAMS;
  *out = new IDirectDrawClipper();
  return DD_OK;
}

HRESULT IDirectDraw4::EnumDisplayModes(DWORD, DDSURFACEDESC2*, void* context, LPDDENUMMODESCALLBACK2 callback) {
  if (callback == nullptr) return DDERR_INVALIDPARAMS;
  for (const DisplayMode& m : display.modes) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<DWORD>(m.width);
    desc.dwHeight = static_cast<DWORD>(m.height);
    desc.ddpfPixelFormat = m.bits == 16
                               ? PixelFormat565()
                               : DDPIXELFORMAT{32, DDPF_RGB, 0, static_cast<DWORD>(m.bits), 0xFF0000, 0xFF00, 0xFF, 0};
    // Cancelling ends the list early but is still a success.
    if (callback(&desc, context) == static_cast<HRESULT>(DDENUMRET_CANCEL)) break;
  }
  return DD_OK;
}

HRESULT IDirectDraw4::QueryInterface(IDirect3D3** out) {
  if (out == nullptr) return DDERR_INVALIDPARAMS;
  if (!display.has3DDevice) return E_NOTIMPL;
  *out = new IDirect3D3(this);
  return DD_OK;
}

HRESULT DirectDrawEnumerateEx(const DisplayCatalogue& catalogue, LPDDENUMCALLBACKEXA callback, void* context, DWORD) {
  if (callback == nullptr) return DDERR_INVALIDPARAMS;
  bool first = true;
  for (const DisplayInfo& d : catalogue.displays) {
    GUID id = d.identifier;
    // The first display is reported with a null identifier, which DirectDrawCreate turns back into
    // the first display. A callback returning zero stops the list.
    if (!callback(first ? nullptr : &id, d.description.c_str(), d.name.c_str(), context, nullptr)) break;
    first = false;
  }
  return DD_OK;
}

HRESULT DirectDrawCreate(const DisplayCatalogue& catalogue, const GUID* identifier, IDirectDraw** out, void*) {
  if (out == nullptr || catalogue.displays.empty()) return DDERR_INVALIDPARAMS;
  if (identifier == nullptr || *identifier == GUID{}) {
    *out = new IDirectDraw(catalogue, catalogue.displays.front());
    return DD_OK;
  }
  for (const DisplayInfo& d : catalogue.displays) {
    if (d.identifier == *identifier) {
      *out = new IDirectDraw(catalogue, d);
      return DD_OK;
    }
  }
  // An unknown identifier fails rather than falling back to the first display.
  return DDERR_INVALIDPARAMS;
}
