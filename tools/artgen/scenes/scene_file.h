// Assembling a scene file: materials that name the pictures of scene_textures.h, meshes from the
// toolkit, and cameras with their eye and ".Target" tracks. Also the list of the show's scenes with
// how their parts look at them (clip planes, fog, culling, light floor, camera cuts), which the
// preview and the checks use.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "assets/mdl_writer.h"
#include "tools/artgen/scenes/geometry.h"

namespace artgen {

// Adds a material whose texture is `texture` (a name of kSceneTextures), written behind the
// exporter's folder as the original files do. Throws for a name the table does not hold.
void AddMaterial(mdl::SceneFile& scene, const std::string& name, const std::string& texture);
// Adds a mesh record; the pivot defaults to the centre of the mesh's bounds.
void AddMesh(mdl::SceneFile& scene, const Mesh& mesh, const std::string& name, const std::string& material);
void AddMesh(mdl::SceneFile& scene, const Mesh& mesh, const std::string& name, const std::string& material, Vec3 pivot);
// Adds a camera (record at the first keys) and its two tracks, eye first, then "<name>.Target".
void AddCamera(mdl::SceneFile& scene, const std::string& name, std::vector<mdl::VectorKey> eye,
               std::vector<mdl::VectorKey> target, float fov = 0.7853982f);
Vec3 BoundsCentre(const Mesh& mesh);

// How a show part draws a scene.
struct SceneView {
  std::string file;  // art file name
  std::function<mdl::SceneFile()> make;
  float nearPlane, farPlane;              // world units
  float fogEnd;                           // linear black fog from 0 to this depth; 0: no fog
  bool cullClockwise;                     // CULLMODE CW, else NONE
  bool lightFloor;                        // vertices white (floor 255) instead of the baked lights
  bool halfTurn;                          // the city's half turn about y on rotation-animated meshes
  float fov;                              // radians, unless the camera has field-of-view keys
  uint32_t shownFrames;                   // scene frames the part shows (0: not drawn with its camera)
  std::function<int(uint32_t)> cameraAt;  // camera index drawn at a scene frame
  std::string ghostMesh = {};             // a mesh the part turns additive (no depth test, no fog) ...
  uint32_t ghostAdditiveAfter = 0;        // ... after this scene frame
};

mdl::SceneFile MakeCave();
mdl::SceneFile MakeCemetery();
mdl::SceneFile MakeTower();
mdl::SceneFile MakeCity();
mdl::SceneFile MakeMetaBall();
mdl::SceneFile MakeParticle();

// The six scenes in the order the preload loads them.
const std::vector<SceneView>& SceneViews();

}  // namespace artgen
