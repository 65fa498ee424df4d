// Reading an MDL file field by field, in file order. Rotation keys are composed into absolute
// orientations as they are read; frame numbers are doubled into scene frames.
#include "scene/mdl_reader.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "assets/resource_file.h"
#include "platform/crt/message_text.h"
#include "scene/scene.h"

namespace {

// Smallest sizes of the records, in bytes (every string empty, every list empty).
constexpr uint64_t kCameraBytes = 1 + 12 + 12 + 4 + 4;
// Smallest light record: an empty name (its length byte), position, colour and range, 29 bytes.
constexpr uint64_t kLightBytes = 1 + 12 + 12 + 4;
constexpr uint64_t kMeshBytes = 1 + 1 + 2 + 2 + 12;
// An empty name, an empty picture name and 36 colour bytes: 38 bytes.
constexpr uint64_t kMaterialBytes = 1 + 1 + 36;
// The track's name length and its five 32-bit key counts; the keys themselves are checked in
// TrackKeys.
constexpr uint64_t kTrackBytes = 1 + 5 * 4;

class Reader {
 public:
  // The name is copied once here because every error message quotes it.
  Reader(MdlSource& source, Scene& scene) : in_(source), scene_(scene), name_(source.Name()) {}

  void Header();
  void Cameras(uint32_t count);
  void Lights(uint32_t count);
  void Meshes(uint32_t count);
  void Materials(uint32_t count);
  void Tracks(uint32_t count);

  uint32_t meshCount = 0, materialCount = 0, trackCount = 0, cameraCount = 0, lightCount = 0;

 private:
  // A short read throws, so the readers built on this never return half-filled values.
  void Bytes(void* destination, uint32_t count) {
    if (in_.Read(destination, count) != count) ThrowMessageText("MDL file [%s] ends before its last record.", name_.c_str());
  }
  uint8_t U8() {
    uint8_t b;
    Bytes(&b, 1);
    return b;
  }
  uint16_t U16() {
    uint8_t b[2];
    Bytes(b, 2);
    return uint16_t(b[0] | b[1] << 8);
  }
  // The file is little-endian. Each byte is widened to uint32_t before its shift, so a top byte of
  // 0x80 or more does not shift into the sign bit of an int. Bytes 01 02 00 00 give 513.
  uint32_t U32() {
    uint8_t b[4];
    Bytes(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  float F32() { return std::bit_cast<float>(U32()); }
  D3DVECTOR Vector() {
    // x and y are read into locals first, so the three reads follow file order.
    float x = F32(), y = F32();
    return {x, y, F32()};
  }
  // One length byte, then that many characters without a terminator, so at most 255. Length 0
  // reads nothing more.
  std::string String() {
    std::string s(U8(), '\0');
    if (!s.empty()) Bytes(s.data(), uint32_t(s.size()));
    return s;
  }
  // Scene frames: twice the file's, wrapped to 32 bits.
  int32_t Frame() { return int32_t(U32() * 2u); }
  // Refuses the file unless `bytes` more can still be read.
  void Need(uint64_t bytes) {
    // Called before allocating for counts taken from the file, so a huge count is refused instead
    // of reserving memory for it.
    if (bytes > in_.Remaining())
      ThrowMessageText("MDL file [%s] is corrupt: its counts ask for more data than the file holds.", name_.c_str());
  }
  void TrackKeys(Track& track);

  MdlSource& in_;
  Scene& scene_;
  std::string name_;
};

void Reader::Header() {
  char magic[3] = {};
  // Read directly instead of through Bytes, so a file shorter than three bytes gets this message
  // and not the one about its last record.
  if (in_.Read(magic, 3) != 3 || std::memcmp(magic, "MDL", 3) != 0)
    ThrowMessageText("File [%s] is not a valid MDL file.", name_.c_str());
  // The minor number is stored first: the bytes 5, 1 mean version 1.5.
  uint8_t minor = U8();
  uint8_t major = U8();
  if (minor != 5 || major != 1)
    ThrowMessageText("Wrong MDL Version for file [%s]\n (is %d.%d, should be %d.%d)", name_.c_str(), major, minor, 1, 5);
  // The counts stand in this order, which differs from the order of the records that follow.
  meshCount = U32();
  materialCount = U32();
  trackCount = U32();
  uint32_t fileFrames = U32();
  cameraCount = U32();
  lightCount = U32();
  if (fileFrames > kMaxMdlFrames)
    ThrowMessageText("MDL file [%s] is corrupt: %u frames is more than a scene can hold (%u).", name_.c_str(), fileFrames,
         kMaxMdlFrames);
  scene_.frameCount = fileFrames * 2;
  // Tested before any object is made. The record sizes are 64-bit, so the products cannot wrap as
  // 32-bit ones could. One camera and one light alone need 33 + 29 = 62 bytes.
  Need(cameraCount * kCameraBytes + lightCount * kLightBytes + meshCount * kMeshBytes +
       materialCount * kMaterialBytes + trackCount * kTrackBytes);
}

void Reader::Cameras(uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    // AddCamera also makes each camera current, so the last one in the file stays selected.
    Camera* camera = scene_.AddCamera(String());
    camera->position = Vector();
    camera->target = Vector();
    camera->fov = F32();
    camera->roll = F32();
  }
}

void Reader::Lights(uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    Light* light = scene_.AddLight(String());
    light->position = Vector();
    D3DVECTOR color = Vector();
    light->range = F32();
    light->color = color;
  }
}

void Reader::Meshes(uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    Mesh* mesh = scene_.AddMesh(String());
    mesh->materialName = String();
    uint16_t vertexCount = U16();
    uint16_t faceCount = U16();
    // Each vertex takes 20 bytes, in two separate runs (position, then texture pair), each face
    // three 32-bit indices, and the pivot 12 bytes. 4 vertices and 2 faces need 80 + 24 + 12 =
    // 116.
    Need(uint64_t(vertexCount) * (12 + 8) + uint64_t(faceCount) * 12 + 12);
    // Both counts must be set before the loops below: they size the arrays, and the setters ignore
    // indices past them.
    mesh->SetVertexCount(vertexCount);
    mesh->SetFaceCount(faceCount);
    for (uint32_t v = 0; v < vertexCount; ++v) {
      D3DVECTOR p = Vector();
      mesh->SetVertexPosition(v, p.x, p.y, p.z);
    }
    for (uint32_t f = 0; f < faceCount; ++f) {
      // Two indices go into locals because the order in which call arguments are evaluated is
      // unspecified; only one read may stay inside the call.
      uint32_t i0 = U32(), i1 = U32();
      mesh->SetFace(f, i0, i1, U32());
    }
    for (uint32_t v = 0; v < vertexCount; ++v) {
      float u = F32();
      mesh->SetTextureCoordinates(v, u, F32());
    }
    D3DVECTOR pivot = Vector();
    mesh->SetPivot(pivot.x, pivot.y, pivot.z);
    // Comes after positions and faces, from which it builds the index list, normals and centre.
    mesh->Finish();
  }
}

void Reader::Materials(uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    Material* material = scene_.AddMaterial(String());
    material->textureFile = String();
    uint8_t colors[36];  // three colours the show does not use
    // Read only to move on to the next record.
    Bytes(colors, sizeof colors);
  }
}

void Reader::Tracks(uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) TrackKeys(*scene_.AddTrack(String()));
}

void Reader::TrackKeys(Track& track) {
  uint32_t positions = U32(), rolls = U32(), fovs = U32(), rotations = U32(), scales = U32();
  // A key is a 4-byte frame plus its floats: three for position and scale (16 bytes), one for roll
  // and fov (8), six for rotation (28).
  Need(uint64_t(positions) * 16 + uint64_t(rolls) * 8 + uint64_t(fovs) * 8 + uint64_t(rotations) * 28 +
       uint64_t(scales) * 16);
  auto vectorKeys = [this](std::vector<Key>& keys, uint32_t n) {
    keys.resize(n);
    for (Key& k : keys) {
      k.frame = Frame();
      D3DVECTOR v = Vector();
      k.x = v.x;
      k.y = v.y;
      k.z = v.z;
    }
  };
  vectorKeys(track.positionKeys, positions);
  track.rollKeys.resize(rolls);
  for (Key& k : track.rollKeys) {
    k.frame = Frame();
    k.roll = F32();
  }
  track.fovKeys.resize(fovs);
  for (Key& k : track.fovKeys) {
    k.frame = Frame();
    k.fov = F32();
  }
  // Rotation keys are 28 bytes: frame, axis, angle, ease to, ease from. Each turns the
  // orientation so far: A = K (x) A, K the key's own turn about its axis.
  float ax = 0, ay = 0, az = 0, aw = 1;
  track.rotationKeys.resize(rotations);
  for (Key& k : track.rotationKeys) {
    k.frame = Frame();
    D3DVECTOR axis = Vector();
    float angle = F32();
    k.easeTo = F32();
    k.easeFrom = F32();
    // Half-angle form of an axis and an angle in radians; the result has unit length when the axis
    // has.
    float s = std::sin(angle / 2);
    float kw = std::cos(angle / 2), kx = axis.x * s, ky = axis.y * s, kz = axis.z * s;
    // The key's turn multiplies from the left, so it acts after the turns before it. Two keys of
    // 90 degrees about z give z = w = 0.7071, then z = 1, w = 0, which is 180 degrees.
    float w = kw * aw - kx * ax - ky * ay - kz * az;
    float x = kw * ax + kx * aw + ky * az - kz * ay;
    float y = kw * ay - kx * az + ky * aw + kz * ax;
    float z = kw * az + kx * ay - ky * ax + kz * aw;
    // Stored only after all four parts are computed, since each needs the old orientation. The key
    // keeps the absolute result and the next key starts from it.
    ax = k.x = x;
    ay = k.y = y;
    az = k.z = z;
    aw = k.w = w;
  }
  vectorKeys(track.scaleKeys, scales);
}

}  // namespace

uint32_t ResourceFileSource::Read(void* destination, uint32_t count) { return file_.Read(destination, count); }
uint64_t ResourceFileSource::Remaining() const { return file_.Remaining(); }
std::string ResourceFileSource::Name() const { return file_.Name(); }

// Header must run first, as it fills the counts passed below; the other calls follow the order of
// the records in the file.
void ReadMdl(MdlSource& source, Scene& scene) {
  Reader reader(source, scene);
  reader.Header();
  reader.Cameras(reader.cameraCount);
  reader.Lights(reader.lightCount);
  reader.Meshes(reader.meshCount);
  reader.Materials(reader.materialCount);
  reader.Tracks(reader.trackCount);
}
