// The small Direct3D objects: the 3D object and its factories, textures, materials, lights,
// viewports and vertex buffers.
#include <algorithm>

#include "platform/d3d/d3d.h"
#include "platform/d3d/device_rasterizer.h"

// Zero doubles as the mark of a format that is not drawn: CreateVertexBuffer refuses it, and the
// vertex buffer's constructor multiplies this stride by the vertex count to size its memory.
DWORD VertexStride(DWORD fvf) {
  switch (fvf) {
    case D3DFVF_VERTEX: return sizeof(D3DVERTEX);
    case D3DFVF_LVERTEX: return sizeof(D3DLVERTEX);
    case D3DFVF_MESHVERTEX: return sizeof(MeshVertex);
    case D3DFVF_NORMALVERTEX: return sizeof(NormalVertex);
    default: return 0;
  }
}

// ---- IDirect3D3 ---------------------------------------------------------------------------------------

IDirect3D3::IDirect3D3(IDirectDraw4* dd) : ddraw(dd) { ddraw->AddRef(); }
IDirect3D3::~IDirect3D3() { ddraw->Release(); }

HRESULT IDirect3D3::CreateDevice(REFCLSID identifier, IDirectDrawSurface4* target, IDirect3DDevice3** out, void*) {
  if (target == nullptr || out == nullptr) return DDERR_INVALIDPARAMS;
  if (!(identifier == IID_IDirect3DHALDevice)) return D3DERR_INVALID_DEVICE;
  // The target must be 16 bits deep as well as marked for 3D. Either one failing gives the same
  // error, so a 32-bit surface with the 3D caps is refused here too.
  if (!(target->Caps() & DDSCAPS_3DDEVICE) || target->Format().dwRGBBitCount != 16) return DDERR_INVALIDPIXELFORMAT;
  *out = new IDirect3DDevice3(this, target);
  return D3D_OK;
}

HRESULT IDirect3D3::CreateViewport(IDirect3DViewport3** out, void*) {
  if (out == nullptr) return DDERR_INVALIDPARAMS;
  *out = new IDirect3DViewport3();
  return D3D_OK;
}

HRESULT IDirect3D3::CreateLight(IDirect3DLight** out, void*) {
  if (out == nullptr) return DDERR_INVALIDPARAMS;
  *out = new IDirect3DLight();
  return D3D_OK;
}

HRESULT IDirect3D3::CreateMaterial(IDirect3DMaterial3** out, void*) {
  if (out == nullptr) return DDERR_INVALIDPARAMS;
  *out = new IDirect3DMaterial3();
  return D3D_OK;
}

HRESULT IDirect3D3::CreateVertexBuffer(D3DVERTEXBUFFERDESC* desc, IDirect3DVertexBuffer** out, DWORD, void*) {
  if (desc == nullptr || out == nullptr) return DDERR_INVALIDPARAMS;
  // The upper limit of 1,048,576 vertices keeps the byte size well inside the DWORD that Lock
  // reports: at 32 bytes a vertex it is 33,554,432 bytes.
  if (VertexStride(desc->dwFVF) == 0 || desc->dwNumVertices == 0 || desc->dwNumVertices > 0x100000)
    return D3DERR_VBUF_CREATE_FAILED;
  *out = new IDirect3DVertexBuffer(*desc);
  return D3D_OK;
}

HRESULT IDirect3D3::EnumZBufferFormats(REFCLSID device, LPD3DENUMPIXELFORMATSCALLBACK callback, void* context) {
  if (callback == nullptr) return DDERR_INVALIDPARAMS;
  if (!(device == IID_IDirect3DHALDevice)) return D3DERR_INVALID_DEVICE;
  DDPIXELFORMAT z16 = PixelFormatZ16();
  // The format lives on this stack frame, so the callback must copy what it wants to keep. With a
  // single format to report, its answer is not needed.
  callback(&z16, context);
  return D3D_OK;
}

// Turns the catalogue's device settings into capability bits, clearing the old description first.
// With multitexture the device offers MODULATE and two stages; without it, one stage and no
// MODULATE. Lines get the same raster caps as triangles.
static void DescribeDevice(const DeviceSettings& s, D3DDEVICEDESC* d) {
  *d = D3DDEVICEDESC{};
  d->dwFlags = D3DDD_COLORMODEL;
  d->dwDevCaps = D3DDEVCAPS_HWRASTERIZATION;
  DWORD raster = D3DPRASTERCAPS_DITHER | D3DPRASTERCAPS_SUBPIXEL;
  if (s.vertexFog) raster |= D3DPRASTERCAPS_FOGVERTEX;
  if (s.tableFog) raster |= D3DPRASTERCAPS_FOGTABLE;
  if (s.rangeFog) raster |= D3DPRASTERCAPS_FOGRANGE;
  d->dpcTriCaps.dwRasterCaps = raster;
  d->dpcLineCaps.dwRasterCaps = raster;
  d->dwMaxTextureWidth = s.maxTextureWidth;
  d->dwMaxTextureHeight = s.maxTextureHeight;
  d->dwTextureOpCaps = D3DTEXOPCAPS_DISABLE | D3DTEXOPCAPS_SELECTARG1 | D3DTEXOPCAPS_SELECTARG2 | D3DTEXOPCAPS_ADD;
  if (s.multitexture) d->dwTextureOpCaps |= D3DTEXOPCAPS_MODULATE;
  d->wMaxTextureBlendStages = s.multitexture ? 2 : 1;
  d->wMaxSimultaneousTextures = s.multitexture ? 2 : 1;
}

HRESULT IDirect3D3::EnumDevices(LPD3DENUMDEVICESCALLBACK callback, void* context) {
  if (callback == nullptr) return DDERR_INVALIDPARAMS;
  // A display without 3D is not an error: the callback is simply not called, and the caller must
  // notice that no device was reported.
  if (!ddraw->display.has3DDevice) return D3D_OK;
  D3DDEVICEDESC hardware, software;
  DescribeDevice(ddraw->catalogue.device, &hardware);
  // Zero flags mark the software description as empty, while DescribeDevice gives the hardware one
  // non-zero flags, so a callback can tell the two apart.
  software.dwFlags = 0;
  GUID id = IID_IDirect3DHALDevice;
  callback(&id, "Quillon software rasterizer (multithreaded, 16-bit)", "Quillon 3D", &hardware, &software, context);
  return D3D_OK;
}

HRESULT IDirect3D3::EvictManagedTextures() { return D3D_OK; }

// ---- texture, material, light -------------------------------------------------------------------------

IDirect3DTexture2::IDirect3DTexture2(IDirectDrawSurface4* s) : surface(s) {}

HRESULT IDirect3DTexture2::Load(IDirect3DTexture2* source) {
  if (source == nullptr) return DDERR_INVALIDPARAMS;
  // Null rectangles stand for both whole surfaces. Blt refuses a different bit depth but stretches
  // a different size, so equal sizes are up to the caller.
  return surface->Blt(nullptr, source->surface, nullptr, DDBLT_WAIT, nullptr);
}

HRESULT IDirect3DMaterial3::SetMaterial(D3DMATERIAL* material) {
  if (material == nullptr) return DDERR_INVALIDPARAMS;
  value = *material;
  return D3D_OK;
}

HRESULT IDirect3DMaterial3::GetMaterial(D3DMATERIAL* material) {
  if (material == nullptr) return DDERR_INVALIDPARAMS;
  *material = value;
  return D3D_OK;
}

HRESULT IDirect3DMaterial3::GetHandle(IDirect3DDevice3* device, D3DMATERIALHANDLE* out) {
  if (device == nullptr || out == nullptr) return DDERR_INVALIDPARAMS;
  // The first device asked registers the material; later calls hand out the same handle, whatever
  // device they pass. Zero can mean "not registered" because the device numbers its handles from
  // 1.
  if (handle == 0) {
    handle = device->RegisterMaterial(this);
    this->device = device;
  }
  *out = handle;
  return D3D_OK;
}

IDirect3DMaterial3::~IDirect3DMaterial3() {
  // The device's table holds no reference, so the entry must go before this memory does. The
  // pointer is null for a material that never got a handle or whose device went first.
  if (device) device->ForgetMaterial(this);
}

HRESULT IDirect3DLight::SetLight(D3DLIGHT2* light) {
  if (light == nullptr) return DDERR_INVALIDPARAMS;
  value = *light;
  isSet = true;
  return D3D_OK;
}

HRESULT IDirect3DLight::GetLight(D3DLIGHT2* light) {
  if (light == nullptr) return DDERR_INVALIDPARAMS;
  *light = value;
  return D3D_OK;
}

// ---- viewport -----------------------------------------------------------------------------------------

IDirect3DViewport3::~IDirect3DViewport3() {
  for (IDirect3DLight* l : lights) l->Release();
}

HRESULT IDirect3DViewport3::SetViewport2(D3DVIEWPORT2* viewport) {
  if (viewport == nullptr) return DDERR_INVALIDPARAMS;
  value = *viewport;
  return D3D_OK;
}

HRESULT IDirect3DViewport3::GetViewport2(D3DVIEWPORT2* viewport) {
  if (viewport == nullptr) return DDERR_INVALIDPARAMS;
  *viewport = value;
  return D3D_OK;
}

HRESULT IDirect3DViewport3::AddLight(IDirect3DLight* light) {
  if (light == nullptr) return DDERR_INVALIDPARAMS;
  // Each entry owns one reference, which the destructor gives back; a light added twice is listed
  // twice and released twice.
  light->AddRef();
  lights.push_back(light);
  return D3D_OK;
}

// ---- vertex buffer ------------------------------------------------------------------------------------

IDirect3DVertexBuffer::IDirect3DVertexBuffer(const D3DVERTEXBUFFERDESC& d)
    : desc(d), stride(VertexStride(d.dwFVF)), data(static_cast<size_t>(d.dwNumVertices) * stride, 0) {}

HRESULT IDirect3DVertexBuffer::Lock(DWORD, void** out, DWORD* size) {
  if (out == nullptr) return DDERR_INVALIDPARAMS;
  // One lock at a time: a second Lock fails until Unlock, and the pointer and size given out cover
  // the whole buffer whatever the flags ask.
  if (locked) return D3DERR_VERTEXBUFFERLOCKED;
  locked = true;
  *out = data.data();
  if (size) *size = static_cast<DWORD>(data.size());
  return D3D_OK;
}

HRESULT IDirect3DVertexBuffer::Unlock() {
  if (!locked) return DDERR_NOTLOCKED;
  locked = false;
  return D3D_OK;
}

HRESULT IDirect3DVertexBuffer::GetVertexBufferDesc(D3DVERTEXBUFFERDESC* out) {
  if (out == nullptr) return DDERR_INVALIDPARAMS;
  *out = desc;
  return D3D_OK;
}
