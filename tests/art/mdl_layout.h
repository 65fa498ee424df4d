// A strict reading of the MDL byte layout for the art tests: every field in file order, failing on
// a short file, so a generated scene can be checked record by record and to its last byte.
#pragma once
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/mdl_writer.h"

namespace art_test {

// Turns a byte vector into an mdl::SceneFile in one forward pass. Scene() reads the header, whose
// counts set the lengths of the lists that follow: cameras, lights, meshes, materials and tracks.
// All reading goes through Take(), which moves the shared position and throws std::runtime_error
// when too few bytes are left. Call Scene() once per reader; Remaining() is then 0 if the file
// holds nothing more.
class LayoutReader {
 public:
  // Keeps a reference and no copy, so the vector must outlive the reader.
  explicit LayoutReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  size_t Remaining() const { return bytes_.size() - at_; }

  mdl::SceneFile Scene() {
    mdl::SceneFile s;
    if (Take(3) != "MDL") throw std::runtime_error("no MDL magic");
    s.minorVersion = U8();
    s.majorVersion = U8();
    uint32_t meshes = U32(), materials = U32(), tracks = U32();
    s.frameCount = U32();
    uint32_t cameras = U32(), lights = U32();
    // Braces evaluate their items from left to right, which keeps the reads in file order;
    // ordinary call arguments would not promise that.
    for (uint32_t i = 0; i < cameras; ++i) s.cameras.push_back({String(), Vector(), Vector(), F32(), F32()});
    for (uint32_t i = 0; i < lights; ++i) {
      mdl::LightRecord l;
      l.name = String();
      l.position = Vector();
      l.color = Vector();
      l.range = F32();
      s.lights.push_back(l);
    }
    for (uint32_t i = 0; i < meshes; ++i) s.meshes.push_back(Mesh());
    for (uint32_t i = 0; i < materials; ++i) {
      mdl::MaterialRecord m;
      m.name = String();
      m.textureFile = String();
      for (float& c : m.colors) c = F32();
      s.materials.push_back(m);
    }
    for (uint32_t i = 0; i < tracks; ++i) s.tracks.push_back(Track());
    return s;
  }

 private:
  std::string Take(size_t n) {
    // Checked before the position moves, so the message names the byte where the failed read
    // began.
    if (Remaining() < n) throw std::runtime_error("file ends inside a record at byte " + std::to_string(at_));
    std::string s(reinterpret_cast<const char*>(&bytes_[at_]), n);
    at_ += n;
    return s;
  }
  uint8_t U8() { return uint8_t(Take(1)[0]); }
  uint16_t U16() {
    std::string s = Take(2);
    // Low byte first: 34 12 in hexadecimal reads as 0x1234. The casts stop a negative char from
    // filling the high bits.
    return uint16_t(uint8_t(s[0]) | uint8_t(s[1]) << 8);
  }
  uint32_t U32() { return uint32_t(U16()) | uint32_t(U16()) << 16; }
  float F32() {
    uint32_t v = U32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  mdl::Vec3 Vector() {
    float x = F32(), y = F32(), z = F32();
    return {x, y, z};
  }
  // One length byte comes first, so a name has at most 255 characters and no terminator.
  std::string String() { return Take(U8()); }

  mdl::MeshRecord Mesh() {
    mdl::MeshRecord m;
    m.name = String();
    m.materialName = String();
    // The vertex count is used twice, for the positions and, after the faces, for one texture
    // coordinate pair per vertex.
    uint16_t v = U16(), f = U16();
    for (uint16_t i = 0; i < v; ++i) m.positions.push_back(Vector());
    for (uint16_t i = 0; i < f; ++i) {
      uint32_t a = U32(), b = U32(), c = U32();
      m.faces.push_back({a, b, c});
    }
    for (uint16_t i = 0; i < v; ++i) {
      float u = F32(), t = F32();
      m.uvs.push_back({u, t});
    }
    m.pivot = Vector();
    return m;
  }

  mdl::TrackRecord Track() {
    mdl::TrackRecord t;
    t.name = String();
    // All five counts stand together before the first key.
    uint32_t p = U32(), r = U32(), w = U32(), q = U32(), s = U32();
    for (uint32_t i = 0; i < p; ++i) t.positionKeys.push_back({U32(), Vector()});
    for (uint32_t i = 0; i < r; ++i) t.rollKeys.push_back({U32(), F32()});
    for (uint32_t i = 0; i < w; ++i) t.fovKeys.push_back({U32(), F32()});
    for (uint32_t i = 0; i < q; ++i) {
      mdl::RotationKey k;
      k.frame = U32();
      k.axis = Vector();
      k.angle = F32();
      k.easeTo = F32();
      k.easeFrom = F32();
      t.rotationKeys.push_back(k);
    }
    for (uint32_t i = 0; i < s; ++i) t.scaleKeys.push_back({U32(), Vector()});
    return t;
  }

  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

}  // namespace art_test
