// A scene: the in-memory form of one MDL file — meshes, materials, cameras, lights and tracks in
// file order, the current camera, the animation length and the vertex colours baked at load.
// The owner sets `device` (and, optionally, `lightFloor`) before Load; all calls on the main thread.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/types/d3d_types.h"
#include "scene/camera.h"
#include "scene/light.h"
#include "scene/material.h"
#include "scene/mesh.h"
#include "scene/object_list.h"
#include "scene/track.h"

class IDirect3DDevice3;
class MdlSource;
class RenderDevice;

class Scene {
 public:
  Scene();
  virtual ~Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Reads the file's records whole (embedded resource or disk, through ResourceFile), makes the
  // objects, then precomputes the animation, links the materials and bakes the lighting. Throws
  // "Can't open file [ %s ]\n", the reader's messages and the animation's, each naming the file;
  // a file the reader refuses adds nothing to the scene.
  void Load(const std::string& fileName);
  // The same from an open source (tests, tools).
  void Load(MdlSource& source);

  // Create an object, append it to its list and return it (the loading's factories).
  Mesh* AddMesh(const std::string& name);
  Material* AddMaterial(const std::string& name);
  Camera* AddCamera(const std::string& name);  // it also becomes the current camera
  Light* AddLight(const std::string& name);
  Track* AddTrack(const std::string& name);

  // The first mesh whose name equals name exactly (letter case counts), or null.
  Mesh* FindMesh(const std::string& name) const;
  // The index'th camera (from 0) becomes current; an index at or past the count leaves none.
  void SelectCamera(uint32_t index);
  // Loads the picture of every material that names one. Throws the loader's message texts.
  void LoadTextures();
  // Deletes every material's texture.
  void FreeTextures();

  // Draws frame `frame` (scene frames, taken modulo frameCount as unsigned); -1 keeps the camera
  // the caller has set. Between BeginScene and EndScene; device is the render device's own.
  void Draw(IDirect3DDevice3* device3d, int32_t frame);

  RenderDevice* device = nullptr;               // set by the owner before Load; not owned
  D3DCOLOR ambient = 0xFFFFFF;                  // AMBIENT light state while drawing, 0x00RRGGBB
  D3DMATRIX transform;                          // acts on rotation-animated meshes before their rotation; identity
  std::array<uint32_t, 3> lightFloor{0, 0, 0};  // lowest baked red, green, blue, 0..255
  std::array<MeshVertex, 4> flareQuad;          // lens-flare billboard template, 0.2 x 0.2
  float coordinateMax = -65535.0f;              // largest single vertex coordinate of all meshes
  float coordinateMin = 65535.0f;               // smallest
  ObjectList<Mesh> meshes;
  ObjectList<Material> materials;
  ObjectList<Light> lights;
  ObjectList<Track> tracks;
  ObjectList<Camera> cameras;       // `last` is the camera added last
  Camera* currentCamera = nullptr;  // after Load: the file's last camera
  uint32_t frameCount = 0;          // scene frames: twice the file's
  D3DVECTOR eye;                    // eye position of the frame drawn last

 private:
  // The post-load steps: animation, material links, lighting bake.
  void FinishLoading();
};
