// A picture as a managed Direct3D texture surface in the display's 16-bit layout: made from a
// JPEG or TGA file (decoded, converted, shrunk to the device's limits and uploaded once, with a
// source colour key) or blank. Construction throws a message text on any failure. Main thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assets/picture_loader.h"
#include "platform/d3d/d3d.h"
#include "platform/win/gdi.h"

class RenderDevice;

class Texture {
 public:
  // Loads fileName (only its base name, after the last '\', is opened; the extension picks the
  // loader: "JPG" / "jpg" or "TGA" / "tga"), shrinks it to the device's maximum texture size,
  // creates the managed surface, uploads it and sets keyColor (0x00BBGGRR) as the source colour
  // key. Uses the device's ddraw4, device, redMask and window (owner of the "JPEG Error" box).
  // Every failure names fileName (MessageText::File).
  Texture(RenderDevice& renderDevice, const std::string& fileName, COLORREF keyColor);
  // The same texture from fileName's picture as DecodePictures gave it (assets/picture_loader.h).
  Texture(RenderDevice& renderDevice, const std::string& fileName, COLORREF keyColor, Picture decoded);
  // A texture of width x height pixels (1..2048), every pixel 0, no colour key.
  Texture(RenderDevice& renderDevice, uint16_t width, uint16_t height);
  // Releases the surface until its reference count is down (the device may hold more).
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Decodes fileName into 16-bit pixels of the layout redMask names (rows top first, no padding)
  // and sets width and height. Throws the loaders' messages (unknown type, sizes, file errors).
  std::vector<uint8_t> LoadGFX(const std::string& fileName);

  IDirect3DTexture2* d3dTexture = nullptr;  // what SetTexture takes
  IDirectDrawSurface4* surface = nullptr;
  DDSURFACEDESC2 surfaceDesc;  // as last used to create or lock the surface
  uint16_t width = 0;          // pixels, after any shrinking
  uint16_t height = 0;         // pixels
  DWORD redMask = 0;           // red mask of the display format, from the render device

 private:
  // The file constructors' work, from the file's picture; its failures name the file.
  void MakeFromPicture(const std::string& fileName, COLORREF keyColor, Picture picture);
  // Creates the surface at width x height, gets its texture, loads it and locks it into
  // surfaceDesc (the steps both constructors share).
  void CreateLockedSurface();
  // Copies width x height 16-bit pixels (null: zeros) into the locked surface and unlocks it.
  void UploadAndUnlock(const uint8_t* pixels);
  // Lets go of the texture interface and the surface (the latter until its count is down).
  void ReleaseSurface();

  RenderDevice& renderDevice_;
};

// The surface's pixel value for colour (0x00BBGGRR, drawn at (0, 0) through a device context and
// read back; the pixel is put back after). With CLR_INVALID: the value of the pixel at (0, 0).
// All bits set when the surface cannot be locked.
DWORD ColorToSurfaceValue(IDirectDrawSurface4* surface, COLORREF color);
