/*
 * Draws a waving sheet of water whose relief comes from a height picture and a shifted inverse of
 * it. The constructor fixes x, y and the base texture coordinates once. Draw then writes fresh
 * depths into the grid, derives a texture shift per vertex from them and the light, and renders
 * that one grid three times. The shift sits in the vertices only for the second pass, so a Draw
 * has to start and end with the base coordinates in place.
 */
#include "effects/embossed_water.h"

#include <cmath>

#include "render/render_device.h"

namespace {

float BaseU(int c) { return static_cast<float>(c) * 0.1f; }
float BaseV(int r) { return 1 - static_cast<float>(r) * 0.1f; }

}  // namespace

EmbossedWater::EmbossedWater(RenderDevice& device) : grid(&device, kCells), device_(device) {
  NormalVertex* v = grid.Lock();
  for (int r = 0; r <= kCells; ++r)
    for (int c = 0; c <= kCells; ++c) {
      // Columns and rows 0 to 10 map to -2.1 to 2.1 in steps of 0.42. The row stride of 11 is
      // kCells + 1, so it and the loops over 121 vertices must change with kCells.
      float x = (static_cast<float>(c) * 0.1f - 0.5f) * 4.2f, y = (static_cast<float>(r) * 0.1f - 0.5f) * 4.2f;
      v[r * 11 + c] = NormalVertex{x, y, 0, 0, 0, 1, BaseU(c), BaseV(r), BaseU(c), BaseV(r)};
    }
  grid.Unlock();
}

WaterLight EmbossedWater::LightPath(double t) {
  WaterLight l;
  l.x = static_cast<float>(std::sin(3.4f * t) * std::cos(1.2f * t) * std::cos(2 * t));
  l.y = static_cast<float>(std::sin(1.4f * t) * std::sin(4 * t) * std::cos(2 * t));
  l.z = 0.2f;
  return l;
}

void EmbossedWater::ResetTextureCoordinates(NormalVertex* v) {
  for (int r = 0; r <= kCells; ++r)
    for (int c = 0; c <= kCells; ++c) {
      v[r * 11 + c].tu1 = BaseU(c);
      v[r * 11 + c].tv1 = BaseV(r);
    }
}

void EmbossedWater::Draw(double t, float k, float m, float a, IDirect3DTexture2* heightMap,
                         IDirect3DTexture2* inverseMap, IDirect3DTexture2* water) {
  IDirect3DDevice3* d3d = device_.device;
  WaterLight l = LightPath(t);

  NormalVertex* v = grid.Lock();
  for (int r = 0; r <= kCells; ++r)
    for (int c = 0; c <= kCells; ++c)
      v[r * 11 + c].z = static_cast<float>(std::sin(5 * t + c) * std::cos(4 * t + r) * 0.404 - 1.6f);
  grid.Unlock();

  D3DVECTOR p{static_cast<float>(0.6 * l.x), static_cast<float>(0.6 * l.y), -l.z - 1.2f};
  D3DLIGHT2 light;
  light.dwSize = 76;
  light.dltType = D3DLIGHT_POINT;
  light.dcvColor = D3DCOLORVALUE{k, k, k, 0};
  light.dvPosition = p;
  light.dvDirection = p;
  device_.light->SetLight(&light);

  v = grid.Lock();
  // Needs this frame's depths, so it follows the wave loop. The 4 under the root keeps d at 2 or
  // more, so the division never meets zero and du stays below 0.04: dx = 2.1 with dz = 0 gives d =
  // 2.9 and du = 0.029.
  for (int i = 0; i < 121; ++i) {
    float dx = p.x - v[i].x, dz = p.z - v[i].z;
    float d = std::sqrt(dz * dz + dx * dx + 4);
    du[i] = dx * 0.04f / d;
    dv[i] = dz * 0.04f / d;
  }
  grid.Unlock();

  D3DMATERIAL material;
  material.diffuse = D3DCOLORVALUE{m, m, m, 1};
  material.ambient = D3DCOLORVALUE{a, a, a, 1};
  material.dwRampSize = 16;
  device_.material->SetMaterial(&material);

  // Pass 1: the height map, unlit and opaque.
  d3d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
  d3d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  d3d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ZERO);
  // Taking the texture alone keeps light and material out of this pass. The filter, address and
  // coordinate settings below also serve passes 2 and 3, which do not set them again.
  d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  d3d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d3d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d3d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  d3d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  d3d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  d3d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
  d3d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
  d3d->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTFP_POINT);
  d3d->SetTextureStageState(0, D3DTSS_ADDRESS, D3DTADDRESS_WRAP);
  d3d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  d3d->SetTexture(0, heightMap);
  grid.DrawIndexed();

  // Pass 2: the inverse, shifted toward the light, lit and added.
  v = grid.Lock();
  for (int i = 0; i < 121; ++i) {
    v[i].tu1 += du[i];
    v[i].tv1 += dv[i];
  }
  grid.Unlock();
  d3d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
  d3d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  d3d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d3d->SetTexture(0, inverseMap);
  grid.DrawIndexed();

  // Pass 3: the water picture, twice source times destination.
  v = grid.Lock();
  // The shift was added in place, so without this it would move the water picture too and pile up
  // from frame to frame: pass 1 of the next Draw does not reset it.
  ResetTextureCoordinates(v);
  grid.Unlock();
  d3d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
  // Over a sum of 0.5 the lit water colour comes out unchanged, over 0.25 it is halved, and over 1
  // it is doubled up to the clamp.
  d3d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_DESTCOLOR);
  d3d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_SRCCOLOR);
  d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d3d->SetTexture(0, water);
  grid.DrawIndexed();
}
