// Scene files for tests: an MdlSource over bytes in memory, and a scene loaded from them.
#pragma once
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "assets/mdl_reader.h"
#include "assets/mdl_writer.h"
#include "scene/scene.h"

class MemoryMdlSource : public MdlSource {
 public:
  MemoryMdlSource(std::vector<uint8_t> bytes, std::string name = "test.mdl")
      : bytes_(std::move(bytes)), name_(std::move(name)) {}
  uint32_t Read(void* destination, uint32_t count) override {
    uint32_t n = uint32_t(std::min<uint64_t>(count, Remaining()));
    if (n) std::memcpy(destination, bytes_.data() + position_, n);
    position_ += n;
    return n;
  }
  uint64_t Remaining() const override { return bytes_.size() - position_; }
  std::string Name() const override { return name_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
  std::string name_;
};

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
