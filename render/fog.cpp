// The two fixed fog sequences the fogged parts switch with, and the range setting they share with
// the parts that move the fog while it is on. Which kind of fog is asked for depends on what the
// device reports: per-pixel table fog first, else per-vertex fog, else none.
#include "render/render_device.h"

bool RenderDevice::SetFogRange(float start, float end, float density) {
  if (hasTableFog) {
    device->SetRenderState(D3DRENDERSTATE_FOGCOLOR, 0);
    device->SetRenderState(D3DRENDERSTATE_FOGTABLEMODE, D3DFOG_LINEAR);
    device->SetRenderState(D3DRENDERSTATE_FOGTABLESTART, FloatBits(start));
    device->SetRenderState(D3DRENDERSTATE_FOGTABLEEND, FloatBits(end));
  } else if (hasVertexFog) {
    device->SetRenderState(D3DRENDERSTATE_FOGCOLOR, 0);
    device->SetLightState(D3DLIGHTSTATE_FOGMODE, D3DFOG_LINEAR);
    device->SetLightState(D3DLIGHTSTATE_FOGDENSITY, FloatBits(density));
    device->SetLightState(D3DLIGHTSTATE_FOGSTART, FloatBits(start));
    device->SetLightState(D3DLIGHTSTATE_FOGEND, FloatBits(end));
  } else {
    return false;
  }
  return true;
}

void RenderDevice::FogOn(float start, float end, float density) {
  if (!SetFogRange(start, end, density)) return;
  device->SetRenderState(D3DRENDERSTATE_FOGENABLE, TRUE);
  fogActive = true;
  if (hasRangeFog) device->SetRenderState(D3DRENDERSTATE_RANGEFOGENABLE, TRUE);
}

void RenderDevice::FogOff() {
  device->SetRenderState(D3DRENDERSTATE_FOGENABLE, FALSE);
  fogActive = false;
  if (hasRangeFog) device->SetRenderState(D3DRENDERSTATE_RANGEFOGENABLE, FALSE);
  device->SetLightState(D3DLIGHTSTATE_FOGMODE, D3DFOG_NONE);
  device->SetRenderState(D3DRENDERSTATE_FOGTABLEMODE, D3DFOG_NONE);
}
