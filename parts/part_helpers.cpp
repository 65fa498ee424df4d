/*
 * Carries out the drawing and set-up steps the show's parts have in common, working on the state
 * held in ShowDirector. The quads are plain vertex arrays that a part fills once and may then move
 * or recolour before drawing. Overlays are bracketed by saving the transforms, placing a new
 * camera and restoring them, and each save needs its matching restore. The drawing steps change
 * device state and do not put it back.
 */
#include "parts/part_helpers.h"

#include "platform/crt/message_text.h"
#include "render/render_device.h"
#include "scene/scene.h"

void WritePartQuad(PartQuad& quad, float halfWidth, float halfHeight, PictureRows rows) {
  const float top = rows == PictureRows::FirstAtTop ? 0.002f : 0.998f;
  const float bottom = rows == PictureRows::FirstAtTop ? 0.998f : 0.002f;
  const float x[4] = {halfWidth, halfWidth, -halfWidth, -halfWidth};
  const float y[4] = {halfHeight, -halfHeight, halfHeight, -halfHeight};
  const float u[4] = {0.002f, 0.002f, 0.998f, 0.998f}, v[4] = {top, bottom, top, bottom};
  // Corners 0 and 1 are the upper and lower one at +x, 2 and 3 the same at -x. Parts that move the
  // corners themselves rely on this order.
  for (int i = 0; i < 4; ++i) quad[i] = D3DLVERTEX{x[i], y[i], 0, 0, 0xFFFFFF, 0, u[i], v[i]};
}

void DrawPartQuad(ShowDirector& d, IDirect3DTexture2* texture) {
  d.device->device->SetTexture(0, texture);
  d.device->device->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_LVERTEX, d.partQuad.data(), 4, 0);
}

void DrawMaskQuad(ShowDirector& d, IDirect3DTexture2* mask) {
  IDirect3DDevice3* d3d = d.device->device;
  // The frame is multiplied by the mask's colour, so black parts of the mask hide it. Both factors
  // stay set afterwards, and the caller must set its own again.
  d3d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA);
  d3d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_SRCCOLOR);
  d3d->SetTexture(0, mask);
  d3d->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_MESHVERTEX, d.maskQuad.data(), 4, D3DDP_DONOTLIGHT);
}

void PushTransforms(ShowDirector& d) {
  IDirect3DDevice3* d3d = d.device->device;
  D3DMATRIX m;
  for (D3DTRANSFORMSTATETYPE t : {D3DTRANSFORMSTATE_WORLD, D3DTRANSFORMSTATE_VIEW, D3DTRANSFORMSTATE_PROJECTION}) {
    d3d->GetTransform(t, &m);
    d.device->transformStack.Push(m);
  }
}

void PopTransforms(ShowDirector& d) {
  IDirect3DDevice3* d3d = d.device->device;
  TransformStack& stack = d.device->transformStack;
  // The reverse of the order in PushTransforms, because the stack gives back the last matrix
  // first.
  for (D3DTRANSFORMSTATETYPE t : {D3DTRANSFORMSTATE_PROJECTION, D3DTRANSFORMSTATE_VIEW, D3DTRANSFORMSTATE_WORLD}) {
    d3d->SetTransform(t, &stack.Top());
    stack.Pop();
  }
}

void LookAtOrigin(ShowDirector& d, float x, float y, float z, float roll, float fieldOfView) {
  RenderDevice& device = *d.device;
  device.SetCameraEye(x, y, z);
  device.SetCameraTarget(0, 0, 0);
  device.SetCameraRoll(roll);
  device.SetFieldOfView(fieldOfView);
  // Comes last, since it puts the values set above into effect.
  device.ApplyCamera();
}

void SetPictureRasterStates(IDirect3DDevice3* d3d) {
  d3d->SetRenderState(D3DRENDERSTATE_EDGEANTIALIAS, 2);
  d3d->SetRenderState(D3DRENDERSTATE_ANTIALIAS, D3DANTIALIAS_SORTDEPENDENT);
  d3d->SetRenderState(D3DRENDERSTATE_SUBPIXEL, TRUE);
  d3d->SetRenderState(D3DRENDERSTATE_SUBPIXELX, FALSE);
  d3d->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, FALSE);
  d3d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
}

void SetMaterialGrey(ShowDirector& d, float g) {
  D3DMATERIAL m;
  m.diffuse = m.ambient = D3DCOLORVALUE{g, g, g, 1};
  m.dwRampSize = 16;
  d.device->material->SetMaterial(&m);
}

Mesh* RequireObject(const Scene& scene, const char* name, const char* sceneFile) {
  Mesh* mesh = scene.FindMesh(name);
  // sceneFile is used for the message alone; the lookup does not check it.
  if (mesh == nullptr) ThrowMessageText("The object [%s] is missing from the scene [%s]", name, sceneFile);
  return mesh;
}

void FreeSharedScene(ShowDirector& d, std::unique_ptr<Scene>& scene) {
  // The pointer is taken by reference so that it is null after the release, which makes a second
  // call harmless.
  if (d.loopShow || !scene) return;
  scene->FreeTextures();
  scene.reset();
}
