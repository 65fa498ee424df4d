// Drawing a scene frame: the camera from its samples, the meshes posed and drawn with the states
// their flags ask for (one indexed draw each; two for an environment map on a one-stage device),
// then the lens flares as camera-facing quads. The baked vertex colours are drawn as they are.
#include <cassert>
#include <cmath>

#include "assets/texture.h"
#include "platform/d3d/d3d.h"
#include "platform/types/d3d_matrix.h"
#include "render/render_device.h"
#include "render/texture_stages.h"
#include "scene/scene.h"

namespace {

// The rotation of quaternion sample q (column vectors) times the scene's transform, its first
// three rows normalised.
D3DMATRIX PoseMatrix(const Key& q, const D3DMATRIX& transform) {
  // Products of the quaternion's parts, already doubled, for a unit quaternion. With z = w =
  // 0.7071, zz and wz are both 1, so _11 = 0, _12 = -1 and _21 = 1: the x axis turns onto y.
  float x2 = 2 * q.x, y2 = 2 * q.y, z2 = 2 * q.z;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  D3DMATRIX r;
  r._11 = 1 - yy - zz, r._12 = xy - wz, r._13 = xz + wy;
  r._21 = xy + wz, r._22 = 1 - xx - zz, r._23 = yz - wx;
  r._31 = xz - wy, r._32 = yz + wx, r._33 = 1 - xx - yy;
  r._44 = 1;
  // With column vectors the right-hand factor acts first: the scene's transform, then the
  // rotation.
  D3DMATRIX m = Multiply(r, transform);
  for (int row = 0; row < 3; ++row) {
    // Takes a uniform scale in the transform out again: rows of length 2 return to length 1. A
    // zero row is left alone, as it cannot be divided by its length.
    float length = std::sqrt(m.at(row, 0) * m.at(row, 0) + m.at(row, 1) * m.at(row, 1) + m.at(row, 2) * m.at(row, 2));
    if (length == 0) continue;
    for (int col = 0; col < 3; ++col) m.at(row, col) /= length;
  }
  return m;
}

// m . (v - about) + to, v and the result as column vectors.
void Place(MeshVertex& v, const D3DMATRIX& m, const D3DVECTOR& about, const D3DVECTOR& to) {
  // Only the 3 x 3 part of m is used; all movement comes from `about` and `to`.
  float x = v.x - about.x, y = v.y - about.y, z = v.z - about.z;
  v.x = m._11 * x + m._12 * y + m._13 * z + to.x;
  v.y = m._21 * x + m._22 * y + m._23 * z + to.y;
  v.z = m._31 * x + m._32 * y + m._33 * z + to.z;
}

// The vertices to draw for sample t: `vertices` as loaded, or `workVertices` posed from them.
const MeshVertex* Pose(Mesh& mesh, uint32_t t, const D3DMATRIX& transform) {
  const bool moves = !mesh.positionSamples.empty();
  const bool turns = !mesh.rotationSamples.empty();
  if (!moves && !turns) return mesh.vertices.data();
  // A fresh copy of the loaded vertices each time, so poses do not build up from frame to frame
  // and the colours and texture coordinates come along. The pointer returned below points into
  // this copy.
  mesh.workVertices = mesh.vertices;
  // The empty matrix is just a filler; the paths without rotation do not read it.
  const D3DMATRIX m = turns ? PoseMatrix(mesh.rotationSamples[t], transform) : D3DMATRIX{};
  if (moves) {
    const Key& s = mesh.positionSamples[t];  // track position minus pivot
    if (turns) {
      // Adding the pivot back gives the track position itself. With pivot x = 2 and track x = 5
      // the sample is 3, and a vertex lying on the pivot lands at 5 however the mesh turns.
      const D3DVECTOR at{s.x + mesh.pivot.x, s.y + mesh.pivot.y, s.z + mesh.pivot.z};
      for (MeshVertex& v : mesh.workVertices) Place(v, m, mesh.pivot, at);
    } else {
      // Without a turn, adding the sample does the same: a vertex at 2 moves to 5.
      for (MeshVertex& v : mesh.workVertices) {
        v.x += s.x;
        v.y += s.y;
        v.z += s.z;
      }
    }
  } else {
    // Rotation without positions turns the mesh in place about the mean of its vertices.
    for (MeshVertex& v : mesh.workVertices) Place(v, m, mesh.centre, mesh.centre);
  }
  return mesh.workVertices.data();
}

// A null texture gives null, which clears the stage when it is bound.
IDirect3DTexture2* D3DTextureOf(const Texture* texture) { return texture ? texture->d3dTexture : nullptr; }

// Draws one mesh at a time: Before sets the states its flags ask for, one of the two draw paths
// runs, and After undoes them. The flags must stay the same in between, or the two halves no
// longer match. The scene's device must be set, since the constructor dereferences it.
class MeshDrawer {
 public:
  MeshDrawer(Scene& scene, IDirect3DDevice3* d3d) : scene_(scene), d3d_(d3d), device_(*scene.device) {}

  void Draw(Mesh& mesh, uint32_t t) {
    const MeshVertex* vertices = Pose(mesh, t, scene_.transform);
    Before(mesh);
    if (mesh.flags & EnvironmentMap)
      DrawEnvironmentMapped(mesh, vertices);
    else
      DrawPlain(mesh, vertices);
    After(mesh);
  }

 private:
  void Before(Mesh& mesh) {
    const uint32_t flags = mesh.flags;
    if (flags & Additive) {
      // Fog would mix its colour into the mesh, and the ONE, ONE blend would then add that colour
      // to the picture.
      if (device_.fogActive) d3d_->SetRenderState(D3DRENDERSTATE_FOGENABLE, FALSE);
      d3d_->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
      d3d_->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
      d3d_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
    }
    if (flags & ColorKey) d3d_->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, TRUE);
    if (!(flags & DepthTest)) d3d_->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
    if (flags & OwnTransform) {
      D3DMATRIX world;
      // The world transform in force is kept on the device's stack, so After can put it back; each
      // push here needs the pop there.
      d3d_->GetTransform(D3DTRANSFORMSTATE_WORLD, &world);
      device_.transformStack.Push(world);
      d3d_->SetTransform(D3DTRANSFORMSTATE_WORLD, &mesh.matrix);
    }
    // Has to happen before the draw, because the environment coordinates are computed from these
    // normals.
    if (flags & RecomputeNormals) mesh.RecomputeNormals();
  }

  void After(const Mesh& mesh) {
    const uint32_t flags = mesh.flags;
    if (flags & OwnTransform) {
      // The top entry is passed by address, so it is popped only after the call.
      d3d_->SetTransform(D3DTRANSFORMSTATE_WORLD, &device_.transformStack.Top());
      device_.transformStack.Pop();
    }
    if (flags & ColorKey) d3d_->SetRenderState(D3DRENDERSTATE_COLORKEYENABLE, FALSE);
    if (flags & Additive) {
      // After sets fixed values and not the ones found before the mesh: blending off, colour
      // keying off, depth test on. The blend factors stay at ONE, ONE, without effect while
      // blending is off.
      d3d_->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
      d3d_->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
      d3d_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
      if (device_.fogActive) d3d_->SetRenderState(D3DRENDERSTATE_FOGENABLE, TRUE);
    }
    if (!(flags & DepthTest)) d3d_->SetRenderState(D3DRENDERSTATE_ZENABLE, TRUE);
  }

  void DrawIndexed(const Mesh& mesh, const MeshVertex* vertices, D3DPRIMITIVETYPE type) {
    // This call takes vertex and index counts, not a number of triangles. Finish has brought each
    // index below vertexCount, so the draw stays within the vertices.
    d3d_->DrawIndexedPrimitive(type, D3DFVF_MESHVERTEX, vertices, mesh.vertexCount, mesh.indices.data(),
                               mesh.indexCount, 0);
  }

  static D3DPRIMITIVETYPE Primitive(const Mesh& mesh) {
    return (mesh.flags & Wireframe) ? D3DPT_LINELIST : D3DPT_TRIANGLELIST;
  }

  void DrawPlain(const Mesh& mesh, const MeshVertex* vertices) {
    // A material without a picture leaves stage 0 with whatever texture was set before.
    if (mesh.material == nullptr)
      d3d_->SetTexture(0, nullptr);
    else if (mesh.material->texture)
      d3d_->SetTexture(0, mesh.material->texture->d3dTexture);
    DrawIndexed(mesh, vertices, Primitive(mesh));
  }

  // Sphere-map coordinates from the normals in eye space, into the second pair of `vertices`
  // (an animated mesh draws them from its work copy one frame later).
  void EnvironmentCoordinates(Mesh& mesh) {
    D3DMATRIX world, view;
    // Read back from the device after Before, so a mesh with OwnTransform is mapped with its own
    // matrix.
    d3d_->GetTransform(D3DTRANSFORMSTATE_WORLD, &world);
    d3d_->GetTransform(D3DTRANSFORMSTATE_VIEW, &view);
    const D3DMATRIX e = Multiply(world, view);
    for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
      const D3DVECTOR& n = mesh.normals[i];
      // Maps the eye-space x of a unit normal from -1..1 to 0..1: a normal facing along the view
      // axis gets 0.5, one pointing right gets 1.
      mesh.vertices[i].tu2 = (n.x * e._11 + n.y * e._21 + n.z * e._31 + 1) * 0.5f;
      // Flipped, as texture v runs downwards: a normal pointing up gets 0, one pointing down gets
      // 1.
      mesh.vertices[i].tv2 = (1 - (n.x * e._12 + n.y * e._22 + n.z * e._32)) * 0.5f;
    }
  }

  void Stage(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    d3d_->SetTextureStageState(stage, state, value);
  }

  void DrawEnvironmentMapped(Mesh& mesh, const MeshVertex* vertices) {
    EnvironmentCoordinates(mesh);
    SetTexturedStages(d3d_);
    IDirect3DTexture2* picture = mesh.material ? D3DTextureOf(mesh.material->texture) : nullptr;
    IDirect3DTexture2* environment = D3DTextureOf(mesh.envTexture);
    if (device_.canMultitexture) {
      // Stage 1 takes the second coordinate pair, written by EnvironmentCoordinates, and adds the
      // environment to the result of stage 0, all in one draw.
      Stage(1, D3DTSS_TEXCOORDINDEX, 1);
      Stage(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      Stage(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
      Stage(1, D3DTSS_COLOROP, D3DTOP_ADD);
      Stage(1, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
      Stage(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
      d3d_->SetTexture(0, picture);
      d3d_->SetTexture(1, environment);
      DrawIndexed(mesh, vertices, Primitive(mesh));
      // Stage 1 is switched off again so that it does not act on the meshes drawn after this one.
      Stage(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
      Stage(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    } else {
      // One stage: the picture, then the environment added on top in a second pass.
      d3d_->SetTexture(0, picture);
      DrawIndexed(mesh, vertices, D3DPT_TRIANGLELIST);
      // The second pass writes source + destination x source: 0.5 over a picture value of 0.4
      // gives 0.5 + 0.2 = 0.7.
      d3d_->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
      d3d_->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_SRCCOLOR);
      d3d_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
      d3d_->SetTexture(0, environment);
      // The only stage has to read the second coordinate pair for this pass; it is set back to the
      // first pair below, which plain meshes use.
      Stage(0, D3DTSS_TEXCOORDINDEX, 1);
      DrawIndexed(mesh, vertices, D3DPT_TRIANGLELIST);
      d3d_->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, FALSE);
      Stage(0, D3DTSS_TEXCOORDINDEX, 0);
    }
    // Back to texture times vertex colour, so that the baked light shows on the plain meshes that
    // follow.
    Stage(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Stage(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    Stage(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  }

  Scene& scene_;
  IDirect3DDevice3* d3d_;
  RenderDevice& device_;
};

// Lens-flare lights as additive quads facing the camera, sized by their distance from the eye
// (so they keep their size on screen) and spun by it.
void DrawLensFlares(Scene& scene, IDirect3DDevice3* d3d) {
  RenderDevice& device = *scene.device;
  d3d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  d3d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  d3d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  d3d->SetRenderState(D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
  d3d->SetRenderState(D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
  d3d->SetRenderState(D3DRENDERSTATE_ALPHABLENDENABLE, TRUE);
  // Flares ignore depth, so nearer geometry does not hide them.
  d3d->SetRenderState(D3DRENDERSTATE_ZENABLE, FALSE);
  // The cull mode is saved and put back at the end. Culling is off meanwhile, so the quads show
  // whichever way their corners wind.
  DWORD cullMode = D3DCULL_CW;
  d3d->GetRenderState(D3DRENDERSTATE_CULLMODE, &cullMode);
  d3d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
  if (device.fogActive) d3d->SetRenderState(D3DRENDERSTATE_FOGENABLE, FALSE);

  for (const Light& light : scene.lights) {
    if (!light.isLensFlare) continue;
    // The eye is the one Scene::Draw stored last; a frame of -1 does not update it.
    const float dx = scene.eye.x - light.position.x, dy = scene.eye.y - light.position.y,
                dz = scene.eye.z - light.position.z;
    // This distance is both the scale and the angle. At distance 10 the 0.2-wide template becomes
    // 2 units wide, which perspective shrinks back to a constant size on screen.
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    D3DMATRIX view;
    d3d->GetTransform(D3DTRANSFORMSTATE_VIEW, &view);
    // The view matrix works on row vectors; used below with column vectors, its rotation part acts
    // as its inverse and turns the quad from camera axes to world axes. RotationZ acts first,
    // spinning the quad in its own plane.
    const D3DMATRIX f = Multiply(view, RotationZ(d));
    // A copy, so the scene's template keeps its size for the next light.
    std::array<MeshVertex, 4> quad = scene.flareQuad;
    for (MeshVertex& v : quad) {
      const float x = v.x * d, y = v.y * d, z = v.z * d;
      v.x = f._11 * x + f._12 * y + f._13 * z + light.position.x;
      v.y = f._21 * x + f._22 * y + f._23 * z + light.position.y;
      v.z = f._31 * x + f._32 * y + f._33 * z + light.position.z;
    }
    d3d->SetTexture(0, D3DTextureOf(light.texture));
    d3d->DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_MESHVERTEX, quad.data(), 4, 0);
  }

  if (device.fogActive) d3d->SetRenderState(D3DRENDERSTATE_FOGENABLE, TRUE);
  device.SetAdditiveBlend(false);
  device.SetDepthTest(true);
  // Restores the mode read above, unlike the blend and depth states, which get fixed values.
  d3d->SetRenderState(D3DRENDERSTATE_CULLMODE, cullMode);
}

}  // namespace

void Scene::Draw(IDirect3DDevice3* d3d, int32_t frame) {
  assert(device != nullptr && d3d != nullptr);
  // -1 still selects a sample for the meshes: 4294967295 mod frameCount.
  const uint32_t t = frameCount ? uint32_t(frame) % frameCount : 0;
  // With -1 neither the device's camera nor `eye` is touched, so flares are still measured from
  // the eye stored earlier.
  if (frame != -1 && currentCamera) {
    const Camera& camera = *currentCamera;
    // An empty sample list leaves that setting of the device alone. A filled one must have an
    // entry for each scene frame, since t runs up to frameCount - 1: frame 450 of 200 uses entry
    // 50.
    if (!camera.rollSamples.empty()) device->SetCameraRoll(camera.rollSamples[t].roll);
    if (!camera.positionSamples.empty()) {
      const Key& s = camera.positionSamples[t];
      device->SetCameraEye(s.x, s.y, s.z);
      eye = {s.x, s.y, s.z};
    }
    if (!camera.targetSamples.empty()) {
      const Key& s = camera.targetSamples[t];
      device->SetCameraTarget(s.x, s.y, s.z);
    }
    if (!camera.fovSamples.empty()) device->SetFieldOfView(camera.fovSamples[t].fov);
    // Called once, after the settings above, and before the drawing, which reads the view
    // transform back from the device.
    device->ApplyCamera();
  }
  d3d->SetLightState(D3DLIGHTSTATE_AMBIENT, ambient);

  MeshDrawer drawer(*this, d3d);
  for (Mesh& mesh : meshes) drawer.Draw(mesh, t);
  // Comes last because flares are added without a depth test: a mesh drawn later could cover them.
  DrawLensFlares(*this, d3d);
}
