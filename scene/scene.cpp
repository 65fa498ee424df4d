// Scene construction, its factories and look-ups, the post-load steps, textures (loading itself:
// scene_loading.cpp).
#include "scene/scene.h"

#include "platform/crt/message_text.h"
#include "platform/types/d3d_matrix.h"
#include "scene/animation.h"
#include "scene/lighting_bake.h"

namespace {

// A corner in the z = 0 plane. The white diffuse colour leaves the flare's picture unchanged when
// the texture stage multiplies the two.
MeshVertex FlareCorner(float x, float y, float u, float v) { return MeshVertex{x, y, 0, 0xFFFFFF, 0, u, v, 0, 0}; }

}  // namespace

Scene::Scene()
    : transform(IdentityMatrix()),
      flareQuad{FlareCorner(0.1f, 0.1f, 1, 0), FlareCorner(0.1f, -0.1f, 1, 1), FlareCorner(-0.1f, 0.1f, 0, 0),
                FlareCorner(-0.1f, -0.1f, 0, 1)} {}

// Needs the lists complete. A mesh whose materialName matches no material keeps a null material,
// and DrawPlain then draws it without a texture.
void Scene::FinishLoading() {
  PrecomputeAnimation(*this);
  // Exact names; when several materials share one, the last in file order wins.
  for (Material& material : materials)
    for (Mesh& mesh : meshes)
      if (mesh.materialName == material.name) mesh.material = &material;
  BakeLighting(*this);
}

// The list owns the new object and deletes it; callers only borrow the pointer.
Mesh* Scene::AddMesh(const std::string& name) { return meshes.Append(new Mesh(this, name)); }

// Hands over `device` as it is now, so it must be set before the materials are read.
Material* Scene::AddMaterial(const std::string& name) { return materials.Append(new Material(device, name)); }

Camera* Scene::AddCamera(const std::string& name) {
  currentCamera = cameras.Append(new Camera(name));
  return currentCamera;
}

Light* Scene::AddLight(const std::string& name) { return lights.Append(new Light(name)); }

Track* Scene::AddTrack(const std::string& name) { return tracks.Append(new Track(name)); }

Mesh* Scene::FindMesh(const std::string& name) const {
  for (Mesh& mesh : meshes)
    if (mesh.name == name) return &mesh;
  return nullptr;
}

// The walk stops at null: index 2 of two cameras leaves no current camera, and Draw then leaves
// the device's camera as it is.
void Scene::SelectCamera(uint32_t index) {
  currentCamera = cameras.first;
  for (uint32_t i = 0; i < index && currentCamera; ++i) currentCamera = currentCamera->next;
}

void Scene::LoadTextures() {
  for (Material& material : materials)
    if (!material.textureFile.empty()) material.LoadTexture();
}

void Scene::FreeTextures() {
  for (Material& material : materials) material.FreeTexture();
}
