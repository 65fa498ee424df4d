// The Direct3D 6 side of our layer: the 3D object, the device with its states and drawing
// operations, viewport, material, light, texture and vertex buffer. The device stores every state
// the show sets and hands drawing to the software rasterizer (platform/raster).
// All calls are made on the main thread; drawing happens between BeginScene and EndScene.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/types/d3d_types.h"
#include "platform/d3d/ddraw.h"
#include "platform/types/device_state.h"

class IDirect3DDevice3;
class IDirect3DViewport3;
class IDirect3DMaterial3;
class IDirect3DLight;
class IDirect3DVertexBuffer;
namespace raster {
class DeviceRasterizer;
}

using LPD3DENUMDEVICESCALLBACK = HRESULT (*)(GUID* identifier, const char* description, const char* name,
                                             D3DDEVICEDESC* hardware, D3DDEVICEDESC* software, void* context);
using LPD3DENUMPIXELFORMATSCALLBACK = HRESULT (*)(DDPIXELFORMAT* format, void* context);

class IDirect3D3 : public RefCounted {
 public:
  explicit IDirect3D3(IDirectDraw4* ddraw);
  // A device drawing into target (a 3D-capable surface; a z-buffer attached to it is used).
  // D3DERR_INVALID_DEVICE for an unknown identifier.
  HRESULT CreateDevice(REFCLSID identifier, IDirectDrawSurface4* target, IDirect3DDevice3** out, void* outer);
  HRESULT CreateViewport(IDirect3DViewport3** out, void* outer);
  HRESULT CreateLight(IDirect3DLight** out, void* outer);
  HRESULT CreateMaterial(IDirect3DMaterial3** out, void* outer);
  // D3DERR_VBUF_CREATE_FAILED for a vertex format the device does not draw or a zero count.
  HRESULT CreateVertexBuffer(D3DVERTEXBUFFERDESC* desc, IDirect3DVertexBuffer** out, DWORD flags, void* outer);
  // Reports the 16-bit z-buffer format for the hardware device identifier.
  HRESULT EnumZBufferFormats(REFCLSID device, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context);
  // Reports the devices of this driver (the software rasterizer, described as hardware).
  HRESULT EnumDevices(LPD3DENUMDEVICESCALLBACK callback, void* context);
  HRESULT EvictManagedTextures();

  IDirectDraw4* const ddraw;  // referenced

 private:
  ~IDirect3D3() override;
};

// The texture face of a texture surface: it shares the surface's reference count.
class IDirect3DTexture2 {
 public:
  explicit IDirect3DTexture2(IDirectDrawSurface4* surface);
  ULONG AddRef() { return surface->AddRef(); }
  ULONG Release() { return surface->Release(); }
  // Copies the source texture's pixels (same size and format) into this one.
  HRESULT Load(IDirect3DTexture2* source);
  IDirectDrawSurface4* const surface;  // not referenced: the surface owns its texture interface
};

class IDirect3DMaterial3 : public RefCounted {
 public:
  HRESULT SetMaterial(D3DMATERIAL* material);
  HRESULT GetMaterial(D3DMATERIAL* material);
  // The handle that the MATERIAL light state takes; the device resolves it while it lives.
  HRESULT GetHandle(IDirect3DDevice3* device, D3DMATERIALHANDLE* handle);
  D3DMATERIAL value;
  D3DMATERIALHANDLE handle = 0;
  IDirect3DDevice3* device = nullptr;  // the device that resolves handle; cleared when it goes

 private:
  ~IDirect3DMaterial3() override;  // a registered material is forgotten by its device
};

class IDirect3DLight : public RefCounted {
 public:
  HRESULT SetLight(D3DLIGHT2* light);
  HRESULT GetLight(D3DLIGHT2* light);
  D3DLIGHT2 value;
  bool isSet = false;  // a light never set contributes nothing
};

class IDirect3DViewport3 : public RefCounted {
 public:
  HRESULT SetViewport2(D3DVIEWPORT2* viewport);
  HRESULT GetViewport2(D3DVIEWPORT2* viewport);
  HRESULT AddLight(IDirect3DLight* light);
  // Fills the rectangles of the device's target with colour and / or its z-buffer with depth (0..1).
  // D3DERR_NOCURRENTVIEWPORT if the viewport is not on a device.
  HRESULT Clear2(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil);

  D3DVIEWPORT2 value;
  std::vector<IDirect3DLight*> lights;  // referenced
  IDirect3DDevice3* device = nullptr;   // set by AddViewport

 private:
  ~IDirect3DViewport3() override;
};

class IDirect3DVertexBuffer : public RefCounted {
 public:
  explicit IDirect3DVertexBuffer(const D3DVERTEXBUFFERDESC& desc);
  HRESULT Lock(DWORD flags, void** data, DWORD* size);  // size in bytes; may be null
  HRESULT Unlock();
  HRESULT GetVertexBufferDesc(D3DVERTEXBUFFERDESC* desc);

  D3DVERTEXBUFFERDESC desc;
  DWORD stride;               // bytes per vertex of desc.dwFVF
  std::vector<uint8_t> data;  // desc.dwNumVertices * stride bytes
  bool locked = false;
};

// Bytes per vertex of a flexible vertex format; 0 for formats the device does not draw.
DWORD VertexStride(DWORD fvf);

class IDirect3DDevice3 : public RefCounted {
 public:
  IDirect3DDevice3(IDirect3D3* d3d, IDirectDrawSurface4* target);

  // hardware: what the device offers (flags non-zero); software: an empty description.
  HRESULT GetCaps(D3DDEVICEDESC* hardware, D3DDEVICEDESC* software);
  HRESULT AddViewport(IDirect3DViewport3* viewport);
  HRESULT SetCurrentViewport(IDirect3DViewport3* viewport);
  // D3DERR_SCENE_IN_SCENE / D3DERR_SCENE_NOT_IN_SCENE when unpaired.
  HRESULT BeginScene();
  HRESULT EndScene();
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value);
  HRESULT SetLightState(D3DLIGHTSTATETYPE state, DWORD value);
  HRESULT GetLightState(D3DLIGHTSTATETYPE state, DWORD* value);
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix);
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix);
  // Null disables texturing on that stage. The device does not take a reference.
  HRESULT SetTexture(DWORD stage, IDirect3DTexture2* texture);
  HRESULT GetTexture(DWORD stage, IDirect3DTexture2** texture);
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value);
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value);

  // Drawing: vertices of format fvf (0x112, 0x1E2, 0x2C2, 0x212). Indices are 16-bit.
  // D3DERR_INVALIDVERTEXTYPE / D3DERR_INVALIDPRIMITIVETYPE for what the device does not draw.
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD count, DWORD flags);
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertexCount,
                               const WORD* indices, DWORD indexCount, DWORD flags);
  HRESULT DrawPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer* buffer, DWORD start, DWORD count, DWORD flags);
  HRESULT DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer* buffer, const WORD* indices,
                                 DWORD indexCount, DWORD flags);

  // ---- our layer ----
  const DeviceState& State() const { return state_; }
  const DeviceSettings& Settings() const;
  IDirectDrawSurface4* Target() const { return target_; }
  IDirectDrawSurface4* ZBuffer() const { return zbuffer_; }
  IDirect3DViewport3* CurrentViewport() const { return viewport_; }
  const D3DMATERIAL* MaterialOf(D3DMATERIALHANDLE handle) const;  // null if unknown
  D3DMATERIALHANDLE RegisterMaterial(IDirect3DMaterial3* material);
  void ForgetMaterial(IDirect3DMaterial3* material);
  raster::DeviceRasterizer& Rasterizer() { return *rasterizer_; }
  bool InScene() const { return inScene_; }

 private:
  ~IDirect3DDevice3() override;

  IDirect3D3* d3d_;                             // referenced
  IDirectDrawSurface4* target_;                 // referenced
  IDirectDrawSurface4* zbuffer_;                // referenced; null without one attached
  IDirect3DViewport3* viewport_ = nullptr;      // current; referenced
  std::vector<IDirect3DViewport3*> viewports_;  // referenced
  std::vector<IDirect3DMaterial3*> materials_;  // handle n is materials_[n - 1]; not referenced
  DeviceState state_;
  std::unique_ptr<raster::DeviceRasterizer> rasterizer_;
  bool inScene_ = false;
};
