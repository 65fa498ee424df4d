// Reading an MDL file field by field, in file order, into its records. Every count is checked
// against what is left of the file before anything is allocated for it.
#include "assets/mdl_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "assets/resource_file.h"
#include "platform/crt/message_text.h"

namespace {

// Smallest sizes of the records, in bytes (every string empty, every list empty).
constexpr uint64_t kCameraBytes = 1 + 12 + 12 + 4 + 4;
// The name's length byte, two vectors and the range: 29 bytes.
constexpr uint64_t kLightBytes = 1 + 12 + 12 + 4;
// Two length bytes, two 16-bit counts and the pivot: 18 bytes.
constexpr uint64_t kMeshBytes = 1 + 1 + 2 + 2 + 12;
constexpr uint64_t kMaterialBytes = 1 + 1 + 36;
constexpr uint64_t kTrackBytes = 1 + 5 * 4;

// Fills one SceneFile from one source. Header must run first, since it sets the public counts; the
// record methods must then run in file order, because each read starts where the last one stopped.
class Reader {
 public:
  Reader(MdlSource& source, mdl::SceneFile& file) : in_(source), file_(file), name_(source.Name()) {}

  void Header();
  void Cameras(uint32_t count);
  void Lights(uint32_t count);
  void Meshes(uint32_t count);
  void Materials(uint32_t count);
  void Tracks(uint32_t count);

  uint32_t meshCount = 0, materialCount = 0, trackCount = 0, cameraCount = 0, lightCount = 0;

 private:
  // Every field after the magic comes through here, so a short read throws before a partial value
  // can reach a record.
  void Bytes(void* destination, uint32_t count) {
    if (in_.Read(destination, count) != count)
      ThrowMessageText("MDL file [%s] ends before its last record.", name_.c_str());
  }
  uint8_t U8() {
    uint8_t b;
    Bytes(&b, 1);
    return b;
  }
  // Assembled from single bytes, so the result does not depend on the machine's byte order: 34 12
  // in hex gives 0x1234.
  uint16_t U16() {
    uint8_t b[2];
    Bytes(b, 2);
    return uint16_t(b[0] | b[1] << 8);
  }
  uint32_t U32() {
    uint8_t b[4];
    Bytes(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  float F32() { return std::bit_cast<float>(U32()); }
  mdl::Vec3 Vector() {
    float x = F32(), y = F32();
    return {x, y, F32()};
  }
  // One length byte, then that many characters with no terminator, so at most 255. Length 0 reads
  // nothing more.
  std::string String() {
    std::string s(U8(), '\0');
    if (!s.empty()) Bytes(s.data(), uint32_t(s.size()));
    return s;
  }
  // Refuses the file unless `bytes` more can still be read.
  void Need(uint64_t bytes) {
    if (bytes > in_.Remaining())
      ThrowMessageText("MDL file [%s] is corrupt: its counts ask for more data than the file holds.", name_.c_str());
  }
  void TrackKeys(mdl::TrackRecord& track);

  MdlSource& in_;
  mdl::SceneFile& file_;
  std::string name_;
};

void Reader::Header() {
  char magic[3] = {};
  // Read directly instead of through Bytes, so a file shorter than three bytes is reported as not
  // being an MDL file, not as a truncated one.
  if (in_.Read(magic, 3) != 3 || std::memcmp(magic, "MDL", 3) != 0)
    ThrowMessageText("File [%s] is not a valid MDL file.", name_.c_str());
  // The minor number comes first: version 1.5 is stored as the bytes 5, 1.
  uint8_t minor = U8();
  uint8_t major = U8();
  file_.minorVersion = minor;
  file_.majorVersion = major;
  if (minor != 5 || major != 1)
    ThrowMessageText("Wrong MDL Version for file [%s]\n (is %d.%d, should be %d.%d)", name_.c_str(), major, minor, 1,
                     5);
  // The counts are not in record order: cameras and lights are counted last, though their records
  // come first.
  meshCount = U32();
  materialCount = U32();
  trackCount = U32();
  uint32_t fileFrames = U32();
  cameraCount = U32();
  lightCount = U32();
  if (fileFrames > kMaxMdlFrames)
    ThrowMessageText("MDL file [%s] is corrupt: %u frames is more than a scene can hold (%u).", name_.c_str(),
                     fileFrames, kMaxMdlFrames);
  file_.frameCount = fileFrames;
  // This is a lower bound: one camera and one mesh need at least 33 + 18 = 51 bytes. The 64-bit
  // record sizes widen each product, so 32-bit counts cannot wrap it. Passing here is what keeps
  // the resize calls in the record methods in proportion to the file.
  Need(cameraCount * kCameraBytes + lightCount * kLightBytes + meshCount * kMeshBytes + materialCount * kMaterialBytes +
       trackCount * kTrackBytes);
}

void Reader::Cameras(uint32_t count) {
  file_.cameras.resize(count);
  for (mdl::CameraRecord& camera : file_.cameras) {
    camera.name = String();
    camera.position = Vector();
    camera.target = Vector();
    camera.fov = F32();
    camera.roll = F32();
  }
}

void Reader::Lights(uint32_t count) {
  file_.lights.resize(count);
  for (mdl::LightRecord& light : file_.lights) {
    light.name = String();
    light.position = Vector();
    light.color = Vector();
    light.range = F32();
  }
}

void Reader::Meshes(uint32_t count) {
  file_.meshes.resize(count);
  for (mdl::MeshRecord& mesh : file_.meshes) {
    mesh.name = String();
    mesh.materialName = String();
    uint16_t vertexCount = U16();
    uint16_t faceCount = U16();
    // A vertex takes 12 bytes of position and 8 of uv, a face takes 12, and the pivot 12: 3
    // vertices and 1 face need 60 + 12 + 12 = 84.
    Need(uint64_t(vertexCount) * (12 + 8) + uint64_t(faceCount) * 12 + 12);
    mesh.positions.resize(vertexCount);
    for (mdl::Vec3& p : mesh.positions) p = Vector();
    mesh.faces.resize(faceCount);
    for (auto& face : mesh.faces)
      for (uint32_t& index : face) index = U32();
    // The file has no uv count of its own: there is one pair per vertex, stored after all the
    // faces.
    mesh.uvs.resize(vertexCount);
    for (auto& uv : mesh.uvs)
      for (float& c : uv) c = F32();
    mesh.pivot = Vector();
  }
}

void Reader::Materials(uint32_t count) {
  file_.materials.resize(count);
  for (mdl::MaterialRecord& material : file_.materials) {
    material.name = String();
    material.textureFile = String();
    for (float& c : material.colors) c = F32();
  }
}

void Reader::Tracks(uint32_t count) {
  file_.tracks.resize(count);
  for (mdl::TrackRecord& track : file_.tracks) {
    track.name = String();
    TrackKeys(track);
  }
}

void Reader::TrackKeys(mdl::TrackRecord& track) {
  // Each initialiser finishes before the next begins, so the five counts are read in file order.
  uint32_t positions = U32(), rolls = U32(), fovs = U32(), rotations = U32(), scales = U32();
  // A key is a 4-byte frame plus its value, and a rotation key holds six more floats: two position
  // keys and one rotation key need 32 + 28 = 60 bytes.
  Need(uint64_t(positions) * 16 + uint64_t(rolls) * 8 + uint64_t(fovs) * 8 + uint64_t(rotations) * 28 +
       uint64_t(scales) * 16);
  auto vectorKeys = [this](std::vector<mdl::VectorKey>& keys, uint32_t n) {
    keys.resize(n);
    for (mdl::VectorKey& k : keys) {
      k.frame = U32();
      k.value = Vector();
    }
  };
  auto valueKeys = [this](std::vector<mdl::ValueKey>& keys, uint32_t n) {
    keys.resize(n);
    for (mdl::ValueKey& k : keys) {
      k.frame = U32();
      k.value = F32();
    }
  };
  // The keys have no tags, so the lists must be read in the same order as their counts, with
  // scales after rotations.
  vectorKeys(track.positionKeys, positions);
  valueKeys(track.rollKeys, rolls);
  valueKeys(track.fovKeys, fovs);
  track.rotationKeys.resize(rotations);
  for (mdl::RotationKey& k : track.rotationKeys) {
    k.frame = U32();
    k.axis = Vector();
    k.angle = F32();
    k.easeTo = F32();
    k.easeFrom = F32();
  }
  vectorKeys(track.scaleKeys, scales);
}

}  // namespace

uint32_t ResourceFileSource::Read(void* destination, uint32_t count) { return file_.Read(destination, count); }
uint64_t ResourceFileSource::Remaining() const { return file_.Remaining(); }
std::string ResourceFileSource::Name() const { return file_.Name(); }

uint32_t MemoryMdlSource::Read(void* destination, uint32_t count) {
  // The minimum is taken in 64 bits and cannot exceed count, so narrowing it loses nothing. With
  // 10 bytes, position 8 and count 4, it copies 2 and stops at 10.
  uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(count, Remaining()));
  // An empty vector's data() may be null, which memcpy must not be given even for 0 bytes.
  if (n) std::memcpy(destination, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

// The reader fills the local file by reference; if any step throws, that file is discarded, so the
// caller gets a complete scene or none.
mdl::SceneFile ReadMdl(MdlSource& source) {
  mdl::SceneFile file;
  Reader reader(source, file);
  reader.Header();
  reader.Cameras(reader.cameraCount);
  reader.Lights(reader.lightCount);
  reader.Meshes(reader.meshCount);
  reader.Materials(reader.materialCount);
  reader.Tracks(reader.trackCount);
  return file;
}
