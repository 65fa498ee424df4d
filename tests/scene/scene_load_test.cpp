// Loading scenes by name through ResourceFile: disk files, the embedded art set, open failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "assets/resource_file.h"
#include "platform/crt/message_text.h"
#include "tests/support/memory_mdl_source.h"
#include "scene/scene_loading.h"

namespace {

// Gives the text of the MessageText thrown by loading. Any other exception passes through and
// fails the test.
std::string LoadError(const std::string& name) {
  Scene scene;
  try {
    scene.Load(name);
  } catch (const MessageText& e) {
    return e.what();
  }
  return "";
}

// The stream is a temporary, closed at the end of its statement, so the bytes are on disk before
// the path is returned.
std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  std::string path = (std::filesystem::path(testing::TempDir()) / name).string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

TEST(SceneLoad, ReadsDiskFilesAndRefusesMissingOrShortOnes) {
  mdl::SceneFile f;
  f.meshes = {Triangle("Rock"), Triangle("Crystal")};
  std::vector<uint8_t> bytes = mdl::Write(f);
  Scene scene;
  scene.Load(WriteFile("two_meshes.mdl", bytes));
  EXPECT_EQ(scene.meshes.count, 2u);
  EXPECT_EQ(scene.frameCount, 200u);

  EXPECT_EQ(LoadError("no_such_scene.mdl"), "Can't open file [ no_such_scene.mdl ]\n");
  // One missing byte must be enough for a refusal that names the file.
  bytes.resize(bytes.size() - 1);
  std::string cut = WriteFile("cut.mdl", bytes);
  EXPECT_NE(LoadError(cut).find("MDL file [" + cut + "]"), std::string::npos);
}

TEST(SceneLoad, EmbeddedScenesAreReadToTheirLastByte) {
  int scenes = 0;
  for (const EmbeddedResource& resource : ProgramResources().Entries()) {
    std::string name = resource.name;
    // The length is tested first: for a shorter name size() - 4 would wrap round and substr would
    // throw.
    if (name.size() < 4 || !EqualIgnoringCase(name.substr(name.size() - 4), ".mdl")) continue;
    ++scenes;
    ResourceFile file;
    ASSERT_TRUE(file.Open(name)) << name;
    EXPECT_TRUE(file.fromResource) << name;
    ResourceFileSource source(file);
    Scene scene;
    AddRecords(scene, ReadMdl(source));
    // Bytes left over would mean that the reader took some record to be shorter than it is.
    EXPECT_EQ(file.Remaining(), 0u) << name;
    file.Close();
  }
  // Keeps the test from passing when the loop finds no scenes to read.
  EXPECT_GE(scenes, 5);
  Scene particle;
  particle.Load("particle.mdl");
  EXPECT_EQ(particle.meshes.first->material, nullptr);
  EXPECT_EQ(particle.meshes.first->vertices[0].diffuse, 0u);  // no lights, no floor: black
}

}  // namespace
