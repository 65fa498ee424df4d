// The Direct3D half of the set-up: z-buffer, 3D device on the back buffer, viewport with its light,
// the default camera, the white material, the default states every part starts from, and the
// capability flags the parts choose their fog and multi-texture paths by.
#include "render/error_texts.h"
#include "render/render_device.h"

// Runs the set-up in order of need: the display gives the back buffer and final size, the z-buffer
// is attached to that back buffer, and only then is the 3D device created on it. Viewport, camera,
// material, states and capabilities all talk to the device and so come last.
int RenderDevice::CreateDevice(int w, int h, int bits) {
  CreateDisplay(w, h, bits);
  // Uses the members, not w and h: CreateDisplay replaces a zero w with the chosen mode's size.
  clearRect = D3DRECT{0, 0, width, height};

  HRESULT hr = ddraw4->QueryInterface(&d3d);
  if (FAILED(hr)) Fail("Can't create Query Direct3D.\n[%s]", Direct3DErrorName(hr));
  CreateZBuffer();
  const GUID deviceId = chosenDevice ? chosenDevice->identifier : IID_IDirect3DHALDevice;
  hr = d3d->CreateDevice(deviceId, backSurface, &device, nullptr);
  if (FAILED(hr)) Fail("Can't create Direct3D Device.\n[%s]\n[%s]", Direct3DErrorName(hr), DirectDrawErrorText(hr));
  if (FAILED(CreateViewport())) Fail("Can't initialise Viewport.");

  // The setters only store values; ApplyCamera turns them into matrices. The eye looks along +z at
  // the origin. The angle is a right angle, so the projection scale is cot(45 degrees) = 1, and
  // the depth factor is 500 / (500 - 10), about 1.02.
  SetCameraEye(0.0f, 0.0f, -2.5f);
  SetCameraTarget(0.0f, 0.0f, 0.0f);
  SetCameraRoll(0.0f);
  SetFieldOfView(1.57079637f);
  SetClipPlanes(10.0f, 500.0f);
  ApplyCamera();

  CreateMaterial();
  SetDefaultStates();
  ReadCapabilities();
  return 1;
}

namespace {

// Takes the first format that is a plain 16-bit depth buffer and stops the enumeration.
HRESULT TakeSixteenBitZ(DDPIXELFORMAT* format, void* context) {
  // The flags must equal DDPF_ZBUFFER exactly, so a format that carries further flags, such as a
  // stencil part, is passed over.
  if (format->dwFlags != DDPF_ZBUFFER || format->dwRGBBitCount != 16) return DDENUMRET_OK;
  *static_cast<DDPIXELFORMAT*>(context) = *format;
  return DDENUMRET_CANCEL;
}

}  // namespace

void RenderDevice::CreateZBuffer() {
  zBufferFormat = DDPIXELFORMAT{};  // stays empty when the device offers no 16-bit depth format
  d3d->EnumZBufferFormats(IID_IDirect3DHALDevice, &TakeSixteenBitZ, &zBufferFormat);

  DDSURFACEDESC2 desc;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
  desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
  desc.dwWidth = static_cast<DWORD>(width);
  desc.dwHeight = static_cast<DWORD>(height);
  desc.ddpfPixelFormat = zBufferFormat;
  HRESULT hr = ddraw4->CreateSurface(&desc, &zBuffer, nullptr);
  if (FAILED(hr)) Fail("Can't initialise ZBuffer. [%s]", DirectDrawErrorText(hr));
  // Direct3D finds its depth buffer through the render target's attachments, so this must happen
  // before the device is created on backSurface.
  hr = backSurface->AddAttachedSurface(zBuffer);
  if (FAILED(hr)) Fail("Can't attach ZBuffer to Backbuffer. [%s]", DirectDrawErrorText(hr));
  hasZBuffer = true;
}

HRESULT RenderDevice::CreateViewport() {
  HRESULT hr = d3d->CreateViewport(&viewport, nullptr);
  if (FAILED(hr)) return hr;
  // The viewport has to belong to the device before its area is set and before it can be made
  // current.
  hr = device->AddViewport(viewport);
  if (FAILED(hr)) return hr;

  D3DVIEWPORT2 area;
  area.dwX = 0;
  area.dwY = 0;
  area.dwWidth = static_cast<DWORD>(width);
  area.dwHeight = static_cast<DWORD>(height);
  // The clip volume runs from -1 to 1 across and from 1 down to -1: dvClipY is the top edge and
  // the height is measured downwards.
  area.dvClipX = -1.0f;
  area.dvClipWidth = 2.0f;
  area.dvClipY = 1.0f;
  area.dvClipHeight = 2.0f;
  area.dvMinZ = 0.0f;
  area.dvMaxZ = 1.0f;
  hr = viewport->SetViewport2(&area);
  if (FAILED(hr)) return hr;
  hr = device->SetCurrentViewport(viewport);
  if (FAILED(hr)) return hr;

  if (FAILED(d3d->CreateLight(&light, nullptr))) return E_FAIL;
  return viewport->AddLight(light);
}

void RenderDevice::CreateMaterial() {
  if (FAILED(d3d->CreateMaterial(&material, nullptr))) Fail("Can't create material.");
  D3DMATERIAL white;
  white.diffuse = white.ambient = D3DCOLORVALUE{1.0f, 1.0f, 1.0f, 1.0f};
  white.dwRampSize = 16;
  material->SetMaterial(&white);
  // The light state takes a handle rather than the interface, and a handle is obtained for one
  // device, so the device must exist by now.
  D3DMATERIALHANDLE handle = 0;
  material->GetHandle(device, &handle);
  device->SetLightState(D3DLIGHTSTATE_MATERIAL, handle);
  // Full white ambient light on a material with white ambient lights vertices fully without help
  // from other lights.
  device->SetLightState(D3DLIGHTSTATE_AMBIENT, 0x00FFFFFF);
}

// The listed devices are all hardware devices, so these are the states every part starts from.
void RenderDevice::SetDefaultStates() {
  // Stage 0 multiplies texture by vertex colour: a texel of 0.5 under a diffuse of 0.5 gives 0.25,
  // and white vertices leave the texture unchanged.
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);

  device->SetRenderState(D3DRENDERSTATE_DITHERENABLE, TRUE);
  device->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, TRUE);
  device->SetRenderState(D3DRENDERSTATE_EDGEANTIALIAS, FALSE);
  device->SetRenderState(D3DRENDERSTATE_ANTIALIAS, D3DANTIALIAS_NONE);
  device->SetRenderState(D3DRENDERSTATE_SUBPIXEL, FALSE);
  device->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);
  device->SetRenderState(D3DRENDERSTATE_TEXTUREPERSPECTIVE, TRUE);
  // One plus one adds the new pixel to the old, but only while alpha blending is enabled. That
  // switch is not touched here; SetAdditiveBlend sets it.
  device->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  device->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
  device->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, TRUE);
  // Less-or-equal lets a second pass over the same geometry draw at equal depth.
  device->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
  device->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
}

void RenderDevice::ReadCapabilities() {
  D3DDEVICEDESC hardware, software;
  device->GetCaps(&hardware, &software);
  // Both are required: room for more than one texture at once and the modulate operation to
  // combine them.
  canMultitexture = hardware.wMaxSimultaneousTextures > 1 && (hardware.dwTextureOpCaps & D3DTEXOPCAPS_MODULATE) != 0;
  DWORD raster = hardware.dpcTriCaps.dwRasterCaps;
  hasRangeFog = (raster & D3DPRASTERCAPS_FOGRANGE) != 0;
  hasTableFog = (raster & D3DPRASTERCAPS_FOGTABLE) != 0;
  hasVertexFog = (raster & D3DPRASTERCAPS_FOGVERTEX) != 0;
}
