// Scene files for tests: a scene loaded from a scene file held in memory.
#pragma once
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "assets/mdl_reader.h"
#include "assets/mdl_writer.h"
#include "scene/scene.h"

// A scene loaded (read, animated, linked, baked) from the file; no device.
inline std::unique_ptr<Scene> LoadScene(const mdl::SceneFile& file, std::array<uint32_t, 3> floor = {0, 0, 0}) {
  auto scene = std::make_unique<Scene>();
  scene->lightFloor = floor;
  MemoryMdlSource source(mdl::Write(file));
  scene->Load(source);
  return scene;
}

// One triangle in the z = 0 plane, normal +z, named as given.
inline mdl::MeshRecord Triangle(std::string name, std::string materialName = "") {
  mdl::MeshRecord m;
  m.name = std::move(name);
  m.materialName = std::move(materialName);
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.faces = {{0, 1, 2}};
  m.uvs = {{0, 0}, {1, 0}, {0, 1}};
  return m;
}

inline mdl::TrackRecord NamedTrack(std::string name) {
  mdl::TrackRecord t;
  t.name = std::move(name);
  return t;
}
