// Writes MDL scene files (version 1.5): the records of a scene in file order, little-endian, as
// the scene reader expects them. Header-only and free of the show's types, so the tests and the
// art generator (tools/artgen) share it. Strings longer than 255 bytes cannot be written
// (std::length_error).
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/mdl_records.h"

namespace mdl {

// Appends little-endian fields to a byte vector.
class ByteWriter {
 public:
  // Only a reference is kept, so the vector must outlive the writer.
  explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) {
    U8(uint8_t(v));
    U8(uint8_t(v >> 8));
  }
  // The low half goes first: 0x01020304 becomes the bytes 04 03 02 01.
  void U32(uint32_t v) {
    U16(uint16_t(v));
    U16(uint16_t(v >> 16));
  }
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  void Vector(const Vec3& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
  }
  void String(const std::string& s) {
    // Checked before anything is appended, because the length byte would turn 256 into 0.
    if (s.size() > 255) throw std::length_error("MDL strings hold at most 255 bytes: " + s.substr(0, 32) + "...");
    U8(uint8_t(s.size()));
    out_.insert(out_.end(), s.begin(), s.end());
  }

 private:
  std::vector<uint8_t>& out_;
};

inline void WriteMesh(ByteWriter& w, const MeshRecord& m) {
  // Both counts are stored in 16 bits, where 65536 would become 0. Checking first means a refused
  // mesh appends nothing.
  if (m.positions.size() > 65535 || m.faces.size() > 65535)
    throw std::length_error("MDL meshes hold at most 65535 vertices and faces: " + m.name);
  w.String(m.name);
  w.String(m.materialName);
  w.U16(uint16_t(m.positions.size()));
  w.U16(uint16_t(m.faces.size()));
  for (const Vec3& p : m.positions) w.Vector(p);
  for (const auto& f : m.faces)
    for (uint32_t index : f) w.U32(index);
  // The loop runs over positions because the reader expects exactly one pair per vertex: with 4
  // positions and 3 uvs the fourth pair is 0, 0, and uvs beyond the positions are dropped.
  for (size_t i = 0; i < m.positions.size(); ++i) {
    std::array<float, 2> uv = i < m.uvs.size() ? m.uvs[i] : std::array<float, 2>{0, 0};
    w.F32(uv[0]);
    w.F32(uv[1]);
  }
  w.Vector(m.pivot);
}

inline void WriteTrack(ByteWriter& w, const TrackRecord& t) {
  w.String(t.name);
  // All five counts precede the first key, since the reader sizes every list from them. Their
  // order must match the order of the lists below and of Reader::TrackKeys.
  w.U32(uint32_t(t.positionKeys.size()));
  w.U32(uint32_t(t.rollKeys.size()));
  w.U32(uint32_t(t.fovKeys.size()));
  w.U32(uint32_t(t.rotationKeys.size()));
  w.U32(uint32_t(t.scaleKeys.size()));
  auto valueKeys = [&w](const std::vector<ValueKey>& keys) {
    for (const ValueKey& k : keys) {
      w.U32(k.frame);
      w.F32(k.value);
    }
  };
  auto vectorKeys = [&w](const std::vector<VectorKey>& keys) {
    for (const VectorKey& k : keys) {
      w.U32(k.frame);
      w.Vector(k.value);
    }
  };
  vectorKeys(t.positionKeys);
  valueKeys(t.rollKeys);
  valueKeys(t.fovKeys);
  for (const RotationKey& k : t.rotationKeys) {
    w.U32(k.frame);
    w.Vector(k.axis);
    w.F32(k.angle);
    w.F32(k.easeTo);
    w.F32(k.easeFrom);
  }
  vectorKeys(t.scaleKeys);
}

// The whole file: 29-byte header, then cameras, lights, meshes, materials and tracks.
inline std::vector<uint8_t> Write(const SceneFile& scene) {
  std::vector<uint8_t> bytes;
  ByteWriter w(bytes);
  w.U8('M');
  w.U8('D');
  w.U8('L');
  // Minor before major, as Reader::Header reads them. Both are written as the scene gives them,
  // but ReadMdl accepts only 5 and 1.
  w.U8(scene.minorVersion);
  w.U8(scene.majorVersion);
  // Three magic bytes, two version bytes and six 32-bit fields make the 29. Meshes, materials and
  // tracks are counted before the frame count, cameras and lights after it.
  w.U32(uint32_t(scene.meshes.size()));
  w.U32(uint32_t(scene.materials.size()));
  w.U32(uint32_t(scene.tracks.size()));
  w.U32(scene.frameCount);
  w.U32(uint32_t(scene.cameras.size()));
  w.U32(uint32_t(scene.lights.size()));
  // Records carry no type marks, so the reader knows them only by position: this sequence must
  // stay the one in ReadMdl.
  for (const CameraRecord& c : scene.cameras) {
    w.String(c.name);
    w.Vector(c.position);
    w.Vector(c.target);
    w.F32(c.fov);
    w.F32(c.roll);
  }
  for (const LightRecord& l : scene.lights) {
    w.String(l.name);
    w.Vector(l.position);
    w.Vector(l.color);
    w.F32(l.range);
  }
  for (const MeshRecord& m : scene.meshes) WriteMesh(w, m);
  for (const MaterialRecord& m : scene.materials) {
    w.String(m.name);
    w.String(m.textureFile);
    // Nine floats with no count in front, 36 bytes, which the reader's smallest material size
    // relies on.
    for (float c : m.colors) w.F32(c);
  }
  for (const TrackRecord& t : scene.tracks) WriteTrack(w, t);
  return bytes;
}

}  // namespace mdl
