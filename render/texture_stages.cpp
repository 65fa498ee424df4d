/*
 * Puts the device's texture stages into one of two states by writing straight to it. Neither
 * function saves or restores earlier values, so a state that one leaves unwritten carries over
 * from whatever ran before.
 */
#include "render/texture_stages.h"

void SetTexturedStages(IDirect3DDevice3* d3d) {
  d3d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  d3d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d3d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d3d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d3d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  d3d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d3d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void SetPlainAdditiveStages(IDirect3DDevice3* d3d) {
  d3d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  d3d->SetTexture(1, nullptr);
  d3d->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_WRAP);
  d3d->SetTextureStageState(1, D3DTSS_ADDRESS, D3DTADDRESS_WRAP);
  d3d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  d3d->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  d3d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  d3d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  // Stage 0's colour arguments are not written here; after SetTexturedStages they are texture and
  // diffuse, which this operation multiplies.
  d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d3d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}
