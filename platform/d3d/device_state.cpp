// The 3D device's state side: creation with the documented default states, viewports, scenes,
// render / light / texture-stage states, transforms, textures and the material handle table.
// Drawing and clearing forward to the rasterizer (device_draw.cpp).
#include <algorithm>

#include "platform/d3d/d3d.h"
#include "platform/d3d/device_rasterizer.h"
#include "platform/types/d3d_matrix.h"

namespace {

// Writes the slots directly, not through Change, so version is 1 at the end however many states
// are set here. Depth testing starts on only when the device found a z-buffer.
void SetDefaults(DeviceState& s, bool hasZBuffer) {
  s.render[D3DRENDERSTATE_ANTIALIAS] = D3DANTIALIAS_NONE;
  s.render[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = TRUE;
  s.render[D3DRENDERSTATE_ZENABLE] = hasZBuffer ? TRUE : FALSE;
  s.render[D3DRENDERSTATE_FILLMODE] = D3DFILL_SOLID;
  s.render[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
  s.render[D3DRENDERSTATE_ZWRITEENABLE] = TRUE;
  s.render[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
  s.render[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
  s.render[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
  s.render[D3DRENDERSTATE_ZFUNC] = D3DCMP_LESSEQUAL;
  s.render[D3DRENDERSTATE_DITHERENABLE] = FALSE;
  s.render[D3DRENDERSTATE_ALPHABLENDENABLE] = FALSE;
  s.render[D3DRENDERSTATE_FOGENABLE] = FALSE;
  s.render[D3DRENDERSTATE_SPECULARENABLE] = FALSE;
  s.render[D3DRENDERSTATE_FOGCOLOR] = 0;
  s.render[D3DRENDERSTATE_FOGTABLEMODE] = D3DFOG_NONE;
  // State slots are DWORDs, so float states are stored as their bit pattern: 1.0f is 0x3F800000.
  s.render[D3DRENDERSTATE_FOGTABLESTART] = FloatBits(0.0f);
  s.render[D3DRENDERSTATE_FOGTABLEEND] = FloatBits(1.0f);
  s.render[D3DRENDERSTATE_FOGTABLEDENSITY] = FloatBits(1.0f);
  s.render[D3DRENDERSTATE_COLORKEYENABLE] = FALSE;
  s.render[D3DRENDERSTATE_RANGEFOGENABLE] = FALSE;
  s.light[D3DLIGHTSTATE_FOGMODE] = D3DFOG_NONE;
  s.light[D3DLIGHTSTATE_FOGSTART] = FloatBits(0.0f);
  s.light[D3DLIGHTSTATE_FOGEND] = FloatBits(1.0f);
  s.light[D3DLIGHTSTATE_FOGDENSITY] = FloatBits(1.0f);
  for (DWORD i = 0; i < D3DMAXTEXTURESTAGES; ++i) {
    auto& st = s.stage[i];
    // Only stage 0 starts enabled; Draw ignores stage 1's texture until its COLOROP is set to
    // something other than D3DTOP_DISABLE.
    st[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    st[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    st[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    st[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    st[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    st[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    st[D3DTSS_TEXCOORDINDEX] = i;
    st[D3DTSS_ADDRESS] = st[D3DTSS_ADDRESSU] = st[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    st[D3DTSS_MAGFILTER] = D3DTFG_POINT;
    st[D3DTSS_MINFILTER] = D3DTFN_POINT;
    st[D3DTSS_MIPFILTER] = D3DTFP_NONE;
  }
  s.world = s.view = s.projection = IdentityMatrix();
  s.version = 1;
}

// Sets a state, counting a change (a value set again is none: the draws keep what they derived).
template <class Value>
void Change(DeviceState& s, Value& slot, const Value& value) {
  // Setting ZENABLE to TRUE twice raises version at most once.
  if (slot == value) return;
  slot = value;
  ++s.version;
}

}  // namespace

// Takes references on the Direct3D object and the target, which the destructor gives back. The
// z-buffer is looked up only here, so one attached to the target later is not used by this device.
IDirect3DDevice3::IDirect3DDevice3(IDirect3D3* d3d, IDirectDrawSurface4* target) : d3d_(d3d), target_(target) {
  d3d_->AddRef();
  target_->AddRef();
  DDSCAPS2 zcaps;
  zcaps.dwCaps = DDSCAPS_ZBUFFER;
  zbuffer_ = nullptr;
  // Success adds a reference, which the destructor releases.
  if (FAILED(target_->GetAttachedSurface(&zcaps, &zbuffer_))) zbuffer_ = nullptr;
  SetDefaults(state_, zbuffer_ != nullptr);
  rasterizer_ = std::make_unique<raster::DeviceRasterizer>(*this, Settings());
  // From here on, Lock, Blt, Flip and GetDC on these surfaces finish queued draws first.
  target_->pendingWork = rasterizer_.get();
  if (zbuffer_) zbuffer_->pendingWork = rasterizer_.get();
}

// The order matters: queued pixels are written while the surfaces are still held, the surfaces
// stop pointing at the rasterizer before it is destroyed, and only then are the references
// released.
IDirect3DDevice3::~IDirect3DDevice3() {
  rasterizer_->Finish();
  target_->pendingWork = nullptr;
  if (zbuffer_) zbuffer_->pendingWork = nullptr;
  rasterizer_.reset();
  for (IDirect3DViewport3* v : viewports_) {
    // A viewport may outlive the device through other references; with device null its Clear2
    // returns D3DERR_NOCURRENTVIEWPORT.
    v->device = nullptr;
    v->Release();
  }
  // The current viewport holds a second reference besides the one of the list.
  if (viewport_) viewport_->Release();
  for (IDirect3DMaterial3* m : materials_)  // only living ones: a released material forgets itself
    if (m) {
      m->handle = 0;
      m->device = nullptr;
    }
  if (zbuffer_) zbuffer_->Release();
  target_->Release();
  d3d_->Release();
}

const DeviceSettings& IDirect3DDevice3::Settings() const { return d3d_->ddraw->catalogue.device; }

HRESULT IDirect3DDevice3::GetCaps(D3DDEVICEDESC* hardware, D3DDEVICEDESC* software) {
  if (hardware == nullptr || software == nullptr) return DDERR_INVALIDPARAMS;
  // Keeps its default contents if the enumeration reports no device.
  D3DDEVICEDESC found;
  struct Find {
    static HRESULT Callback(GUID*, const char*, const char*, D3DDEVICEDESC* hw, D3DDEVICEDESC*, void* ctx) {
      *static_cast<D3DDEVICEDESC*>(ctx) = *hw;
      // 0 is DDENUMRET_CANCEL, which stops after the first device, so that is the one described.
      return 0;
    }
  };
  d3d_->EnumDevices(&Find::Callback, &found);
  *hardware = found;
  *software = D3DDEVICEDESC{};
  return D3D_OK;
}

HRESULT IDirect3DDevice3::AddViewport(IDirect3DViewport3* viewport) {
  if (viewport == nullptr) return DDERR_INVALIDPARAMS;
  // A viewport is listed once, which matches the single Release for each entry in the destructor.
  if (std::find(viewports_.begin(), viewports_.end(), viewport) != viewports_.end()) return DDERR_INVALIDPARAMS;
  viewport->AddRef();
  viewport->device = this;
  viewports_.push_back(viewport);
  return D3D_OK;
}

HRESULT IDirect3DDevice3::SetCurrentViewport(IDirect3DViewport3* viewport) {
  if (viewport == nullptr || viewport->device != this) return DDERR_INVALIDPARAMS;
  // The new reference comes before the old one is dropped, so setting the current viewport again
  // cannot free it midway.
  viewport->AddRef();
  if (viewport_) viewport_->Release();
  viewport_ = viewport;
  return D3D_OK;
}

// inScene_ only checks that BeginScene and EndScene alternate; the rasterizer's Draw does not ask
// for an open scene.
HRESULT IDirect3DDevice3::BeginScene() {
  if (inScene_) return D3DERR_SCENE_IN_SCENE;
  inScene_ = true;
  return D3D_OK;
}

HRESULT IDirect3DDevice3::EndScene() {
  if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
  inScene_ = false;
  return D3D_OK;
}

HRESULT IDirect3DDevice3::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (state >= D3DRENDERSTATE_COUNT) return DDERR_INVALIDPARAMS;
  Change(state_, state_.render[state], value);
  return D3D_OK;
}

HRESULT IDirect3DDevice3::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (state >= D3DRENDERSTATE_COUNT || value == nullptr) return DDERR_INVALIDPARAMS;
  *value = state_.render[state];
  return D3D_OK;
}

// Values are stored without being interpreted. D3DLIGHTSTATE_MATERIAL, for one, is a handle that
// is looked up only when a lit draw runs.
HRESULT IDirect3DDevice3::SetLightState(D3DLIGHTSTATETYPE state, DWORD value) {
  if (state >= D3DLIGHTSTATE_COUNT) return DDERR_INVALIDPARAMS;
  Change(state_, state_.light[state], value);
  return D3D_OK;
}

HRESULT IDirect3DDevice3::GetLightState(D3DLIGHTSTATETYPE state, DWORD* value) {
  if (state >= D3DLIGHTSTATE_COUNT || value == nullptr) return DDERR_INVALIDPARAMS;
  *value = state_.light[state];
  return D3D_OK;
}

// Shared by SetTransform and GetTransform, so both accept the same three transforms; others give
// null, which they turn into DDERR_INVALIDPARAMS.
static D3DMATRIX* TransformSlot(DeviceState& s, D3DTRANSFORMSTATETYPE state) {
  switch (state) {
    case D3DTRANSFORMSTATE_WORLD: return &s.world;
    case D3DTRANSFORMSTATE_VIEW: return &s.view;
    case D3DTRANSFORMSTATE_PROJECTION: return &s.projection;
  }
  return nullptr;
}

HRESULT IDirect3DDevice3::SetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  D3DMATRIX* slot = TransformSlot(state_, state);
  if (slot == nullptr || matrix == nullptr) return DDERR_INVALIDPARAMS;
  Change(state_, *slot, *matrix);
  return D3D_OK;
}

HRESULT IDirect3DDevice3::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) {
  D3DMATRIX* slot = TransformSlot(state_, state);
  if (slot == nullptr || matrix == nullptr) return DDERR_INVALIDPARAMS;
  *matrix = *slot;
  return D3D_OK;
}

HRESULT IDirect3DDevice3::SetTexture(DWORD stage, IDirect3DTexture2* texture) {
  if (stage >= D3DMAXTEXTURESTAGES) return DDERR_INVALIDPARAMS;
  // Stores the bare pointer without a reference, so a texture must stay alive while an enabled
  // stage names it. version is not raised; each draw looks the texture up afresh.
  state_.texture[stage] = texture;
  return D3D_OK;
}

HRESULT IDirect3DDevice3::GetTexture(DWORD stage, IDirect3DTexture2** texture) {
  if (stage >= D3DMAXTEXTURESTAGES || texture == nullptr) return DDERR_INVALIDPARAMS;
  *texture = state_.texture[stage];
  return D3D_OK;
}

HRESULT IDirect3DDevice3::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
  if (stage >= D3DMAXTEXTURESTAGES || state >= D3DTSS_COUNT) return DDERR_INVALIDPARAMS;
  auto& st = state_.stage[stage];
  Change(state_, st[state], value);
  // ADDRESS sets both directions at once. A later ADDRESSU changes only that direction, and
  // reading ADDRESS still gives the earlier value.
  if (state == D3DTSS_ADDRESS) {
    Change(state_, st[D3DTSS_ADDRESSU], value);
    Change(state_, st[D3DTSS_ADDRESSV], value);
  }
  return D3D_OK;
}

HRESULT IDirect3DDevice3::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD* value) {
  if (stage >= D3DMAXTEXTURESTAGES || state >= D3DTSS_COUNT || value == nullptr) return DDERR_INVALIDPARAMS;
  *value = state_.stage[stage][state];
  return D3D_OK;
}

// Handles are slot numbers plus one, so 0 can mean no material. With three slots, handle 3 reads
// materials_[2] and handle 4 gives null, as does the handle of a forgotten material.
const D3DMATERIAL* IDirect3DDevice3::MaterialOf(D3DMATERIALHANDLE handle) const {
  if (handle == 0 || handle > materials_.size() || materials_[handle - 1] == nullptr) return nullptr;
  return &materials_[handle - 1]->value;
}

// The size after the push is the handle, so the first material gets 1. No reference is taken,
// which is why a released material has to be forgotten.
D3DMATERIALHANDLE IDirect3DDevice3::RegisterMaterial(IDirect3DMaterial3* material) {
  materials_.push_back(material);
  return static_cast<D3DMATERIALHANDLE>(materials_.size());
}

void IDirect3DDevice3::ForgetMaterial(IDirect3DMaterial3* material) {
  // The slot is emptied, not erased: if material 1 of 3 goes, handles 2 and 3 still find theirs.
  // Slots are not reused, so an old handle never names a newer material.
  std::replace(materials_.begin(), materials_.end(), material, static_cast<IDirect3DMaterial3*>(nullptr));
}
