// The device side of the rasterizer: gathers the state, targets, material, lights and texture
// copies for each draw, keeps the draw log, and hands the work to the pipeline.
#include "platform/d3d/device_rasterizer.h"

namespace raster {

namespace {

// Whether one of the rectangles, within the viewport, covers all of a width x height surface.
bool ClearsWholeSurface(const D3DVIEWPORT2& viewport, DWORD count, const D3DRECT* rects, int width, int height) {
  // A false answer only costs the callers a shortcut, so the test is strict: for a 640x480 surface
  // one rectangle must reach from 0,0 to 640,480, and two halves that cover it together do not
  // count.
  bool viewportCovers = viewport.dwX == 0 && viewport.dwY == 0 && viewport.dwWidth >= static_cast<DWORD>(width) &&
                        viewport.dwHeight >= static_cast<DWORD>(height);
  for (DWORD i = 0; viewportCovers && i < count; ++i)
    if (rects[i].x1 <= 0 && rects[i].y1 <= 0 && rects[i].x2 >= width && rects[i].y2 >= height) return true;
  return false;
}

}  // namespace

// settings_ is a copy, so SetSkipRasterization changes this device alone; the thread count is read
// only here.
DeviceRasterizer::DeviceRasterizer(IDirect3DDevice3& device, const DeviceSettings& settings)
    : device_(device), settings_(settings), pipeline_(settings.threads) {}

DeviceRasterizer::~DeviceRasterizer() { pipeline_.Finish(); }

void DeviceRasterizer::EnableDrawLog(bool enable) {
  logging_ = enable;
  log_.clear();
}

// Runs for each draw and clear because Bits() may move after a present. A z-buffer smaller than
// the target is left out, and drawing goes on without it.
bool DeviceRasterizer::BindTargets() {
  IDirectDrawSurface4* target = device_.Target();
  if (!target || target->Format().dwRGBBitCount != 16 || !target->Bits()) return false;
  RenderTargets t;
  t.color = target->Bits();
  t.colorPitch = target->Pitch();
  // 0x07E0 is a green mask of six bits; another 16-bit layout, such as 555 with 0x03E0, gives
  // false.
  t.format.is565 = target->Format().dwGBitMask == 0x07E0;
  t.width = target->Width();
  t.height = target->Height();
  IDirectDrawSurface4* z = device_.ZBuffer();
  if (z && z->Bits() && z->Width() >= t.width && z->Height() >= t.height) {
    t.depth = z->Bits();
    t.depthPitch = z->Pitch();
  }
  pipeline_.SetTargets(t);
  return true;
}

const std::shared_ptr<const TextureCopy>& DeviceRasterizer::TextureOf(IDirect3DTexture2* texture) {
  if (!texture || !texture->surface) return noTexture_;
  IDirectDrawSurface4& s = *texture->surface;
  bool keyed = s.HasColorKey();
  // The key counts as 0 while keying is off, so a leftover key value cannot make the copy look out
  // of date.
  DWORD key = keyed ? s.ColorKey() : 0;
  const auto& copy = s.rasterCopy;
  if (copy && copy->version == s.ContentVersion() && copy->keyed == keyed && copy->key == key) return copy;
  std::shared_ptr<TextureCopy> fresh =
      ConvertTexture(s.Bits(), s.Pitch(), s.Width(), s.Height(), s.Format(), keyed, key);
  // A failed conversion leaves the surface's old copy in place, and the next draw tries again.
  if (!fresh) return noTexture_;
  fresh->version = s.ContentVersion();
  // Inputs that still share the old copy keep it alive after this replacement.
  s.rasterCopy = std::move(fresh);
  return s.rasterCopy;
}

HRESULT DeviceRasterizer::Draw(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertexCount,
                               const WORD* indices, DWORD indexCount, DWORD flags) {
  DWORD stride = VertexStride(fvf);
  if (stride == 0) return D3DERR_INVALIDVERTEXTYPE;
  if (type < D3DPT_POINTLIST || type > D3DPT_TRIANGLEFAN) return D3DERR_INVALIDPRIMITIVETYPE;
  if ((vertexCount > 0 && !vertices) || (indexCount > 0 && !indices)) return DDERR_INVALIDPARAMS;
  IDirect3DViewport3* viewport = device_.CurrentViewport();
  if (!viewport) return D3DERR_NOCURRENTVIEWPORT;
  const DeviceState& state = device_.State();
  // Logged after the argument checks but before the skip test, so refused draws leave no record.
  // The vertices are copied by size: 4 vertices of 32 bytes take 128.
  if (logging_) {
    const auto* bytes = static_cast<const unsigned char*>(vertices);
    log_.push_back({type, fvf, vertexCount, indexCount, flags, state, {bytes, bytes + size_t{stride} * vertexCount}});
  }
  if (settings_.skipRasterization || !BindTargets()) return D3D_OK;
  // This draw may change depths, so the next whole z clear must really run.
  if (state.render[D3DRENDERSTATE_ZENABLE] && state.render[D3DRENDERSTATE_ZWRITEENABLE]) clearedDepth_ = {};

  DrawInputs& in = inputs_;
  in.state = &state;
  in.settings = settings_;
  in.viewport = viewport->value;
  // Lighting needs normals. Null lights and lights that were never set are left out.
  if ((fvf & D3DFVF_NORMAL) && !(flags & D3DDP_DONOTLIGHT)) {
    std::vector<D3DLIGHT2> lights;
    for (IDirect3DLight* light : viewport->lights)
      if (light && light->isSet) lights.push_back(light->value);
    in.lighting = PrepareLighting(device_.MaterialOf(state.light[D3DLIGHTSTATE_MATERIAL]),
                                  state.light[D3DLIGHTSTATE_AMBIENT], std::move(lights));
  }
  int stages = settings_.multitexture ? 2 : 1;
  // Only stages in use are looked at: a disabled stage may still name a texture freed since.
  for (int i = 0; i < 2; ++i) {
    // Stage 1 counts only when multitexture is on and stage 0 is enabled too; an unused stage gets
    // the empty pointer, which drops the copy it held.
    bool used = i < stages && state.stage[0][D3DTSS_COLOROP] != D3DTOP_DISABLE &&
                (i == 0 || state.stage[1][D3DTSS_COLOROP] != D3DTOP_DISABLE);
    const std::shared_ptr<const TextureCopy>& texture = used ? TextureOf(state.texture[i]) : noTexture_;
    if (in.textures[i] != texture) in.textures[i] = texture;
  }
  return pipeline_.Draw(in, type, fvf, stride, vertices, vertexCount, indices, indices ? indexCount : 0, flags);
}

HRESULT DeviceRasterizer::Clear(const D3DVIEWPORT2& viewport, DWORD count, const D3DRECT* rects, DWORD flags,
                                D3DCOLOR color, float z) {
  if (count > 0 && !rects) return DDERR_INVALIDPARAMS;
  if (settings_.skipRasterization) return D3D_OK;
  // A clear of every pixel of the target does not need what the target held (nor a frame it lent
  // to the presenter back).
  IDirectDrawSurface4* target = device_.Target();
  if ((flags & D3DCLEAR_TARGET) && target && target->Format().dwRGBBitCount == 16 &&
      ClearsWholeSurface(viewport, count, rects, target->Width(), target->Height()))
    target->DiscardPixels();
  // Must follow the discard, since Bits() in here would first bring a lent frame back. It also
  // fails on a null target, so target can be used below.
  if (!BindTargets()) return D3D_OK;
  if (IDirectDrawSurface4* depth = device_.ZBuffer(); depth && (flags & D3DCLEAR_ZBUFFER)) {
    bool whole = ClearsWholeSurface(viewport, count, rects, target->Width(), target->Height());
    // Clearing everything to 1.0 twice with no z-writing draw between drops the second z fill. An
    // Unlock in between raises ContentVersion, and the fill runs again.
    if (whole && clearedDepth_.known && clearedDepth_.version == depth->ContentVersion() && clearedDepth_.z == z)
      flags &= ~static_cast<DWORD>(D3DCLEAR_ZBUFFER);
    // A partial clear leaves mixed depths, so nothing is remembered after it.
    clearedDepth_ = whole ? ClearedDepth{true, depth->ContentVersion(), z} : ClearedDepth{};
  }
  pipeline_.Clear(viewport, count, rects, flags, color, z);
  return D3D_OK;
}

void DeviceRasterizer::Finish() { pipeline_.Finish(); }

}  // namespace raster
