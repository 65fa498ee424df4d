// Texture construction: the size limits and the shrink, the managed surface with its upload,
// the colour key, and the release.
#include "assets/texture.h"

#include <algorithm>
#include <cstring>

#include "assets/picture_loader.h"
#include "assets/texture_pixels.h"
#include "platform/crt/message_text.h"
#include "render/error_texts.h"
#include "render/render_device.h"

namespace {

// Turns a decoded picture, or none, into a filled texture surface. Both file constructors meet in
// MakeFromPicture, which checks and shrinks the picture, then creates, fills and keys the surface;
// the blank constructor just creates and fills it. The width and height must be final before
// CreateLockedSurface, since the surface and the copy are both sized by them. That method leaves
// the surface locked, with its address and pitch in surfaceDesc, and UploadAndUnlock must follow
// to use them and end the lock.
constexpr DWORD kSurfaceDescSize = 124;  // the DirectX 6 size of the description

}  // namespace

Texture::Texture(RenderDevice& renderDevice, const std::string& fileName, COLORREF keyColor)
    : redMask(renderDevice.redMask), renderDevice_(renderDevice) {
  ReadingFile(fileName, [&] {
    // LoadGFX also sets width and height, so it has to finish before the Picture is put together
    // from them.
    std::vector<uint8_t> pixels = LoadGFX(fileName);
    MakeFromPicture(fileName, keyColor, Picture{std::move(pixels), width, height});
  });
}

Texture::Texture(RenderDevice& renderDevice, const std::string& fileName, COLORREF keyColor, Picture decoded)
    : redMask(renderDevice.redMask), renderDevice_(renderDevice) {
  ReadingFile(fileName, [&] { MakeFromPicture(fileName, keyColor, std::move(decoded)); });
}

void Texture::MakeFromPicture(const std::string& fileName, COLORREF keyColor, Picture decoded) {
  width = decoded.width;
  height = decoded.height;
  std::vector<uint8_t> picture = std::move(decoded.pixels);
  if (width > kMaxPictureSide || height > kMaxPictureSide)
    ThrowMessageText("LoadGFX : Max Size %d*%d (is %dx%d) for file [%s]", kMaxPictureSide, kMaxPictureSide, width,
                     height, fileName.c_str());
  D3DDEVICEDESC hardware, emulation;
  // Without a device, or when it reports a maximum of 0, no device limit is applied.
  if (renderDevice_.device != nullptr && renderDevice_.device->GetCaps(&hardware, &emulation) == D3D_OK &&
      hardware.dwMaxTextureWidth > 0 && hardware.dwMaxTextureHeight > 0 &&
      (width > hardware.dwMaxTextureWidth || height > hardware.dwMaxTextureHeight)) {
    // Both sides become the maxima, even when only one was too large.
    uint32_t maxWidth = std::min<DWORD>(hardware.dwMaxTextureWidth, kMaxPictureSide);
    uint32_t maxHeight = std::min<DWORD>(hardware.dwMaxTextureHeight, kMaxPictureSide);
    // A 512x128 picture on a device with 256x256 maxima becomes 256x256: halved across, doubled
    // down. Texture coordinates are fractions of each side, so the mapping on a model is
    // unchanged.
    picture = Resample16(picture, width, height, maxWidth, maxHeight);
    width = static_cast<uint16_t>(maxWidth);
    height = static_cast<uint16_t>(maxHeight);
  }
  try {
    CreateLockedSurface();
    UploadAndUnlock(picture.data());
    // This must follow the upload: it needs the surface unlocked, and with CLR_INVALID it reads
    // the picture's own top left pixel as the key.
    DWORD key = ColorToSurfaceValue(surface, keyColor);
    DDCOLORKEY colorKey;
    // Equal low and high values make the key a single colour, not a range.
    colorKey.dwColorSpaceLowValue = colorKey.dwColorSpaceHighValue = key;
    surface->SetColorKey(DDCKEY_SRCBLT, &colorKey);
  } catch (...) {
    // A constructor that throws does not get its destructor run, so the interfaces are let go here
    // before the error passes on.
    ReleaseSurface();
    throw;
  }
}

Texture::Texture(RenderDevice& renderDevice, uint16_t blankWidth, uint16_t blankHeight)
    : width(blankWidth), height(blankHeight), redMask(renderDevice.redMask), renderDevice_(renderDevice) {
  try {
    CreateLockedSurface();
    UploadAndUnlock(nullptr);
  } catch (...) {
    ReleaseSurface();
    throw;
  }
}

Texture::~Texture() { ReleaseSurface(); }

void Texture::ReleaseSurface() {
  // Creation can fail partway, so each pointer is tested on its own.
  if (d3dTexture != nullptr) d3dTexture->Release();
  d3dTexture = nullptr;
  if (surface == nullptr) return;
  ULONG left = surface->Release();
  while (left > 1) left = surface->Release();
  surface = nullptr;
}

std::vector<uint8_t> Texture::LoadGFX(const std::string& fileName) {
  Picture picture = LoadPicture(fileName, redMask, renderDevice_.Window());
  width = picture.width;
  height = picture.height;
  // A member of a local is not moved implicitly; without std::move the pixels would be copied.
  return std::move(picture.pixels);
}

void Texture::CreateLockedSurface() {
  surfaceDesc = DDSURFACEDESC2();
  surfaceDesc.dwSize = kSurfaceDescSize;
  surfaceDesc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  surfaceDesc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
  surfaceDesc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
  surfaceDesc.dwWidth = width;
  surfaceDesc.dwHeight = height;
  IDirectDraw4* ddraw = renderDevice_.ddraw4;
  if (ddraw == nullptr || ddraw->CreateSurface(&surfaceDesc, &surface, nullptr) != DD_OK) {
    // Null here tells ReleaseSurface that there is nothing to let go.
    surface = nullptr;
    ThrowMessageText("Error initialising Texture surface.");
  }
  if (surface->QueryInterface(&d3dTexture) != DD_OK) {
    d3dTexture = nullptr;
    ThrowMessageText("LoadTexture : Unable to Get Texture");
  }
  HRESULT result = d3dTexture->Load(d3dTexture);
  if (result != D3D_OK) ThrowMessageText("LoadTexture : Unable to Load texture\n[%s]", DirectDrawErrorText(result));
  // The creation request is cleared so that the description holds what the lock reports.
  surfaceDesc = DDSURFACEDESC2();
  surfaceDesc.dwSize = kSurfaceDescSize;
  result = surface->Lock(nullptr, &surfaceDesc, DDLOCK_WAIT, nullptr);
  if (result != DD_OK) ThrowMessageText("LoadTexture : Unable to lock texture\n[%s]", DirectDrawErrorText(result));
  if (surfaceDesc.lpSurface == nullptr) {
    // The lock did succeed, so it is ended before throwing.
    surface->Unlock(nullptr);
    ThrowMessageText("LoadTexture : Unable to lock texture");
  }
}

void Texture::UploadAndUnlock(const uint8_t* pixels) {
  auto* memory = static_cast<uint8_t*>(surfaceDesc.lpSurface);
  size_t rowBytes = size_t{width} * 2;
  size_t pitch = static_cast<size_t>(surfaceDesc.lPitch);
  if (pitch == rowBytes) {
    // The usual case: one block.
    if (pixels != nullptr)
      std::memcpy(memory, pixels, rowBytes * height);
    else
      std::memset(memory, 0, rowBytes * height);
  } else {
    // Rows are copied one by one when the surface pads them. For a width of 100 and a pitch of
    // 256, row 3 starts at byte 600 of the picture and byte 768 of the surface.
    for (size_t y = 0; y < height; ++y) {
      size_t bytes = std::min(rowBytes, pitch);
      if (pixels != nullptr)
        std::memcpy(memory + y * pitch, pixels + y * rowBytes, bytes);
      else
        std::memset(memory + y * pitch, 0, bytes);
    }
  }
  surface->Unlock(nullptr);
}

DWORD ColorToSurfaceValue(IDirectDrawSurface4* surface, COLORREF color) {
  COLORREF saved = CLR_INVALID;
  HDC dc = nullptr;
  bool drawn = color != CLR_INVALID && surface->GetDC(&dc) == DD_OK;
  if (drawn) {
    saved = GetPixel(dc, 0, 0);
    SetPixel(dc, 0, 0, color);
    // DirectDraw does not allow a lock while a device context is held, so it is given back before
    // reading the bits.
    surface->ReleaseDC(dc);
  }
  DDSURFACEDESC2 desc;
  HRESULT result;
  while ((result = surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)) == DDERR_WASSTILLDRAWING) {
  }
  DWORD value = CLR_INVALID;
  if (result == DD_OK) {
    // The first pixel's bits (the first 32-bit word, cut to the pixel's size).
    DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
    value = 0;
    std::memcpy(&value, desc.lpSurface, std::clamp<DWORD>(bits / 8, 1, 4));
    // For 16 bits the mask is 0xFFFF. At 32 bits the shift would be undefined, and no mask is
    // needed.
    if (bits < 32) value &= (1u << bits) - 1;
    surface->Unlock(nullptr);
  }
  if (drawn && surface->GetDC(&dc) == DD_OK) {
    SetPixel(dc, 0, 0, saved);
    surface->ReleaseDC(dc);
  }
  return value;
}
