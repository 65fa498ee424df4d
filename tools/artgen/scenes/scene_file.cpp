// Scene-file assembly helpers and the table of the show's six scenes.
#include "tools/artgen/scenes/scene_file.h"

#include <algorithm>
#include <stdexcept>

#include "tools/artgen/scenes/scene_textures.h"

namespace artgen {

// The table is checked before the scene is touched, so a rejected name adds nothing. The
// comparison is case-sensitive: "terre.jpg" passes, "Terre.jpg" throws.
void AddMaterial(mdl::SceneFile& scene, const std::string& name, const std::string& texture) {
  bool known = std::any_of(std::begin(kSceneTextures), std::end(kSceneTextures),
                           [&](const SceneTexture& t) { return texture == t.name; });
  if (!known) throw std::invalid_argument("scene texture not in the table: " + texture);
  mdl::MaterialRecord m;
  m.name = name;
  m.textureFile = "C:\\3dsmax\\maps\\" + texture;
  scene.materials.push_back(m);
}

// Takes the middle of the bounding box, not the mean of the vertices: x values 0, 0 and 10 give 5.
// Vertices that no face uses count too.
Vec3 BoundsCentre(const Mesh& mesh) {
  if (mesh.positions.empty()) return {};
  // Starting from a real vertex keeps the origin out of the box: x from 4 to 6 gives 5, where
  // starting at zero would give 3.
  Vec3 lo = mesh.positions[0], hi = lo;
  for (Vec3 p : mesh.positions) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
  }
  return (lo + hi) * 0.5f;
}

void AddMesh(mdl::SceneFile& scene, const Mesh& mesh, const std::string& name, const std::string& material) {
  AddMesh(scene, mesh, name, material, BoundsCentre(mesh));
}

void AddMesh(mdl::SceneFile& scene, const Mesh& mesh, const std::string& name, const std::string& material,
             Vec3 pivot) {
  // Tests faces, not positions, so a mesh with vertices but no triangles is refused as well.
  if (mesh.faces.empty()) throw std::invalid_argument("empty mesh: " + name);
  scene.meshes.push_back(ToRecord(mesh, name, material, pivot));
}

void AddCamera(mdl::SceneFile& scene, const std::string& name, std::vector<mdl::VectorKey> eye,
               std::vector<mdl::VectorKey> target, float fov) {
  // Also guarantees that the first keys read below exist.
  if (eye.size() < 2 || target.size() < 2) throw std::invalid_argument("a camera track needs two keys: " + name);
  // Must come before the moves below, which give away the key vectors.
  scene.cameras.push_back({name, eye[0].value, target[0].value, fov, 0});
  mdl::TrackRecord eyeTrack, targetTrack;
  eyeTrack.name = name;
  eyeTrack.positionKeys = std::move(eye);
  targetTrack.name = name + ".Target";
  targetTrack.positionKeys = std::move(target);
  scene.tracks.push_back(std::move(eyeTrack));
  scene.tracks.push_back(std::move(targetTrack));
}

const std::vector<SceneView>& SceneViews() {
  static const std::vector<SceneView> views = [] {
    auto one = [](uint32_t) { return 0; };
    // The city cuts from camera to camera when the frame passes 700, 1640 and 2630.
    auto cityCamera = [](uint32_t f) { return f > 2630 ? 3 : f > 1640 ? 2 : f > 700 ? 1 : 0; };
    // A quarter turn, 90 degrees, in radians.
    const float quarter = 1.5707964f;
    // Values follow the field order of SceneView, so a field inserted there shifts those after it.
    // Rows that stop at the camera function keep the default of no ghost mesh.
    return std::vector<SceneView>{
        {"ville.mdl", MakeCity, 0.03f, 5, 5, false, true, true, quarter, 6470, cityCamera},
        {"Cimetierre.mdl", MakeCemetery, 0.01f, 8, 7, true, true, false, quarter, 3270, one},
        {"Grotte.mdl", MakeCave, 0.3f, 28, 0, true, false, false, quarter, 1549, one},
        {"tour.mdl", MakeTower, 0.01f, 10, 6, true, true, false, quarter, 3565, one, "Fantome", 2780},
        {"Particle.mdl", MakeParticle, 0.05f, 5, 0, false, false, false, 1.2f, 0, one},
        {"MetaBall.mdl", MakeMetaBall, 0.05f, 40, 0, false, true, false, quarter, 0, one},
    };
  }();
  return views;
}

}  // namespace artgen
