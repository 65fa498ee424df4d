// The scene file reader, and the scene built from its records, on small files written by the MDL
// writer: layout, versions, frames, rotation keys, and refusal of short or corrupt files.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/crt/message_text.h"
#include "tests/support/memory_mdl_source.h"
#include "scene/scene_loading.h"

namespace {

// One record of every kind, with a few keys of every kind.
mdl::SceneFile EveryRecord() {
  mdl::SceneFile f;
  // The header's count is doubled on loading like the key frames, so 20 here is expected as 40 in
  // the scene.
  f.frameCount = 20;
  f.cameras = {{"Cam01", {0, 0, -10}, {0, 0, 0}, 0.7853982f, 0}};
  f.lights = {{"Omni01", {0, 0, -5}, {1, 1, 1}, 4}};
  f.meshes = {Triangle("Box01", "stone")};
  f.materials = {{"stone", "C:\\maps\\stone.jpg"}};
  mdl::TrackRecord t = NamedTrack("Box01");
  t.positionKeys = {{0, {0, 0, 0}}, {10, {1, 2, 3}}};
  t.rollKeys = {{0, 5}};
  t.fovKeys = {{0, 1}};
  t.rotationKeys = {{0, {0, 1, 0}, 0}, {10, {0, 1, 0}, 1}};
  t.scaleKeys = {{0, {1, 1, 1}}};
  f.tracks = {t};
  return f;
}

// Runs both stages, reading the records and adding them to a scene, so a refusal from either one
// is caught. An accepted file gives the empty string, which matches none of the expected messages.
std::string ReadError(std::vector<uint8_t> bytes, const std::string& name = "x.mdl") {
  Scene scene;
  MemoryMdlSource source(std::move(bytes), name);
  try {
    AddRecords(scene, ReadMdl(source));
  } catch (const MessageText& e) {
    return e.what();
  }
  return "";
}

TEST(MdlReader, HeaderIs29BytesAndTheFileIsReadToItsLastByte) {
  mdl::SceneFile empty;
  // The later tests lean on this size: they patch counts inside the first 29 bytes and compute the
  // place of the first record from 29.
  EXPECT_EQ(mdl::Write(empty).size(), 29u);

  std::vector<uint8_t> bytes = mdl::Write(EveryRecord());
  Scene scene;
  MemoryMdlSource source(bytes);
  AddRecords(scene, ReadMdl(source));
  // Nothing may be left over. A field read with the wrong size would shift all that follows it and
  // leave bytes behind or run short.
  EXPECT_EQ(source.Remaining(), 0u);
  EXPECT_EQ(scene.frameCount, 40u);
  ASSERT_EQ(scene.meshes.count, 1u);
  EXPECT_EQ(scene.materials.first->textureFile, "C:\\maps\\stone.jpg");
  EXPECT_EQ(scene.lights.first->range, 4);
  EXPECT_EQ(scene.cameras.first->position.z, -10);
  const Track& track = *scene.tracks.first;
  EXPECT_EQ(track.positionKeys.size(), 2u);
  // Frames double on loading, so the key written at frame 10 is found at 20.
  EXPECT_EQ(track.positionKeys[1].frame, 20);
  EXPECT_EQ(track.positionKeys[1].z, 3);
  EXPECT_EQ(track.rollKeys[0].roll, 5);
  EXPECT_EQ(track.fovKeys[0].fov, 1);
  EXPECT_EQ(track.scaleKeys[0].x, 1);
}

TEST(MdlReader, RefusesWrongMagicAndVersions) {
  // The minor version comes first in the case and in the file record, but the message prints major
  // before minor: {4, 1} reads as 1.4.
  struct Case {
    uint8_t minor, major;
    const char* message;
  };
  for (const Case& c : {Case{4, 1, "Wrong MDL Version for file [x.mdl]\n (is 1.4, should be 1.5)"},
                        Case{5, 2, "Wrong MDL Version for file [x.mdl]\n (is 2.5, should be 1.5)"}}) {
    mdl::SceneFile f;
    f.minorVersion = c.minor;
    f.majorVersion = c.major;
    EXPECT_EQ(ReadError(mdl::Write(f)), c.message);
  }
  std::vector<uint8_t> bytes = mdl::Write(mdl::SceneFile{});
  bytes[2] = 'X';
  EXPECT_EQ(ReadError(bytes), "File [x.mdl] is not a valid MDL file.");
  // A file too short to hold the whole magic gets the same message as one with wrong letters, not
  // a message about its length.
  EXPECT_EQ(ReadError({'M', 'D'}), "File [x.mdl] is not a valid MDL file.");
}

TEST(MdlReader, FramesAreDoubledWithWrapAround) {
  mdl::SceneFile f;
  mdl::TrackRecord t = NamedTrack("Tower");
  // 4294967292 is 2^32 - 4. Doubled in 32 bits it wraps to 2^32 - 8, which is -8 as a signed
  // frame; 7 simply becomes 14.
  t.positionKeys = {{4294967292u, {}}, {7, {}}};
  f.tracks = {t};
  Scene scene;
  MemoryMdlSource source(mdl::Write(f));
  AddRecords(scene, ReadMdl(source));
  EXPECT_EQ(scene.tracks.first->positionKeys[0].frame, -8);
  EXPECT_EQ(scene.tracks.first->positionKeys[1].frame, 14);
}

TEST(MdlReader, RotationKeysBecomeAbsoluteOrientations) {
  const float a = 0.1f;
  mdl::SceneFile f;
  mdl::TrackRecord t = NamedTrack("Car");
  // Each file key holds a turn relative to the key before it. The first turns by pi about y, the
  // second by a further 0.1, so the second orientation is a turn of pi + 0.1. The two numbers
  // after the first angle are its ease values.
  t.rotationKeys = {{0, {0, 1, 0}, std::numbers::pi_v<float>, 0.25f, 0.5f}, {28, {0, 1, 0}, a}};
  f.tracks = {t, t};  // each track starts again from no rotation
  Scene scene;
  MemoryMdlSource source(mdl::Write(f));
  AddRecords(scene, ReadMdl(source));
  // Both tracks must give the same result. Had the rotation carried over from one track to the
  // next, the second would start at pi + 0.1 and fail here.
  for (const Track& track : scene.tracks) {
    const Key& half = track.rotationKeys[0];
    // A turn by an angle about y has w = cos(angle / 2) and y = sin(angle / 2), so pi gives 0 and
    // 1. The check allows a small error because pi is rounded to a float.
    EXPECT_NEAR(half.w, 0, 1e-6);
    EXPECT_NEAR(half.y, 1, 1e-6);
    EXPECT_EQ(half.easeTo, 0.25f);
    EXPECT_EQ(half.easeFrom, 0.5f);
    const Key& more = track.rotationKeys[1];
    EXPECT_EQ(more.frame, 56);
    EXPECT_NEAR(more.w, std::cos((std::numbers::pi + a) / 2), 1e-6);
    EXPECT_NEAR(more.y, std::sin((std::numbers::pi + a) / 2), 1e-6);
    EXPECT_EQ(more.x, 0);
    EXPECT_EQ(more.z, 0);
  }
}

TEST(MdlReader, EveryTruncationIsRefusedNamingTheFile) {
  std::vector<uint8_t> whole = mdl::Write(EveryRecord());
  // The loop starts with an empty file and stops one byte short of the whole, since the full
  // length is valid. A cut that was wrongly accepted gives an empty message, where the name is not
  // found.
  for (size_t length = 0; length < whole.size(); ++length) {
    std::string message = ReadError({whole.begin(), whole.begin() + length}, "cut.mdl");
    EXPECT_NE(message.find("[cut.mdl]"), std::string::npos) << length << " bytes: " << message;
  }
}

TEST(MdlReader, CountsBeyondTheFileAreRefusedBeforeAllocating) {
  // Takes the bytes by value, so each patch works on its own copy and the original stays whole for
  // the next one. The value is stored lowest byte first.
  auto patched = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(value >> (8 * i));
    return bytes;
  };
  std::vector<uint8_t> whole = mdl::Write(EveryRecord());
  const std::string corrupt = "MDL file [x.mdl] is corrupt";
  // Searching backwards from position 0 can match only at the start, so this tests that the
  // message begins with the corrupt text; whatever follows it is not compared.
  EXPECT_EQ(ReadError(patched(whole, 5, 0xFFFFFFFF)).rfind(corrupt, 0), 0u);   // mesh count
  EXPECT_EQ(ReadError(patched(whole, 25, 0x10000000)).rfind(corrupt, 0), 0u);  // light count
  EXPECT_EQ(ReadError(patched(whole, 17, 0x7FFFFFFF)).rfind(corrupt, 0), 0u);  // frame count

  mdl::SceneFile f;
  mdl::MeshRecord big = Triangle("Big");
  f.meshes = {big};
  std::vector<uint8_t> bytes = mdl::Write(f);
  // "Big" takes its three letters and one more byte, the empty second string one byte alone, which
  // puts the count at 29 + 4 + 1 = 34.
  const size_t vertexCountAt = 29 + 1 + 3 + 1;  // after the header and the two strings
  bytes[vertexCountAt] = bytes[vertexCountAt + 1] = 0xFF;
  EXPECT_EQ(ReadError(bytes).rfind(corrupt, 0), 0u);

  mdl::SceneFile g;
  g.tracks = {NamedTrack("T")};
  bytes = mdl::Write(g);
  // The name "T" takes 2 bytes after the header, and the rotation key count lies 12 bytes beyond
  // it, at offset 43.
  EXPECT_EQ(ReadError(patched(bytes, 29 + 2 + 12, 0x08000000)).rfind(corrupt, 0), 0u);  // rotation keys
}

TEST(MdlReader, FaceIndicesPastTheVerticesDrawTheLastVertex) {
  mdl::SceneFile f;
  mdl::MeshRecord m = Triangle("Bad");
  m.faces = {{0, 1, 7}, {0x10001, 2, 0xFFFF}};  // low 16 bits: 1; 0xFFFF is past the count
  f.meshes = {m};
  Scene scene;
  MemoryMdlSource source(mdl::Write(f));
  AddRecords(scene, ReadMdl(source));
  const Mesh& mesh = *scene.meshes.first;
  EXPECT_EQ(mesh.indexCount, 6u);
  // The triangle has three vertices, so the last one is 2. In the first face 7 becomes 2; in the
  // second 0x10001 is cut to 1, 2 stays, and 0xFFFF becomes 2. The cut to 16 bits comes before the
  // comparison, or 0x10001 would have become 2 as well.
  EXPECT_EQ(mesh.indices, (std::vector<uint16_t>{0, 1, 2, 1, 2, 2}));
  EXPECT_EQ(mesh.faces[1][0], 0x10001u);  // faces stay as read
}

}  // namespace
