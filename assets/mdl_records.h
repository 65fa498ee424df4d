// The records of an MDL scene file (version 1.5), as plain values in file order: what the reader
// yields, the writer takes and scene/ builds a scene from. Frames are whole file frames (the scene
// counts twice as many); free of the show's types.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mdl {

struct Vec3 {
  float x = 0, y = 0, z = 0;
};

struct CameraRecord {
  std::string name;
  Vec3 position;
  Vec3 target;
  float fov = 0.7853982f;  // radians
  float roll = 0;
};

struct LightRecord {
  std::string name;  // "lensflare" or "fly" in it (any case) marks a special light
  Vec3 position;
  Vec3 color{1, 1, 1};  // red, green, blue 0..1
  float range = 15;
};

struct MeshRecord {
  std::string name;
  std::string materialName;  // empty: no material
  std::vector<Vec3> positions;
  std::vector<std::array<uint32_t, 3>> faces;  // vertex indices; the reader keeps the low 16 bits
  std::vector<std::array<float, 2>> uvs;       // one (u, v) per position; missing ones are written as 0
  Vec3 pivot;
};

struct MaterialRecord {
  std::string name;
  std::string textureFile;                                 // as an exporter writes it; may hold drive and folders
  std::array<float, 9> colors{1, 1, 1, 0, 0, 0, 0, 0, 0};  // three colours; the reader ignores them
};

struct VectorKey {
  uint32_t frame = 0;  // file frames
  Vec3 value;
};
struct ValueKey {
  uint32_t frame = 0;
  float value = 0;  // roll in degrees, field of view in radians
};
struct RotationKey {  // 28 bytes in the file, in this order
  uint32_t frame = 0;
  Vec3 axis;         // not normalised by the reader
  float angle = 0;   // radians, relative to the previous key's orientation
  float easeTo = 0;  // 0..1
  float easeFrom = 0;
};

struct TrackRecord {
  std::string name;  // a mesh, a camera, or a camera name + ".Target"
  std::vector<VectorKey> positionKeys;
  std::vector<ValueKey> rollKeys;
  std::vector<ValueKey> fovKeys;
  std::vector<RotationKey> rotationKeys;
  std::vector<VectorKey> scaleKeys;
};

struct SceneFile {
  uint8_t minorVersion = 5;
  uint8_t majorVersion = 1;
  uint32_t frameCount = 100;  // file frames
  std::vector<CameraRecord> cameras;
  std::vector<LightRecord> lights;
  std::vector<MeshRecord> meshes;
  std::vector<MaterialRecord> materials;
  std::vector<TrackRecord> tracks;
};

}  // namespace mdl
