// The inputs the fuzz targets found faults with (tests/reliability/fuzz_inputs/), each loaded as
// its target loads it: refused with a message or loaded, never undefined (the sanitizer preset
// stops on any), and the sound result the fix gives for the fault each one stands for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/crt/message_text.h"
#include "tests/support/memory_mdl_source.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegressions, EverySceneInputLoadsOrIsRefusedWithAMessage) {
  int inputs = 0;
  for (const fs::directory_entry& file : fs::directory_iterator(QUILLON_SOURCE_DIR "/tests/reliability/fuzz_inputs")) {
    if (file.path().extension() != ".mdl") continue;
    SCOPED_TRACE(file.path().filename().string());
    ++inputs;
    Scene scene;
    scene.lightFloor = {40, 40, 40};
    MemoryMdlSource source(ReadBytes(file.path()), file.path().filename().string());
    try {
      scene.Load(source);
    } catch (const MessageText&) {
    }
  }
  EXPECT_GT(inputs, 0);
}

// A light far brighter or wider than any real one saturates the vertices it reaches (the bake
// once converted such values to integers out of range, which left them at the floor on x86).
TEST(FuzzRegressions, AbsurdLightsSaturateTheBakedColors) {
  for (const mdl::LightRecord& light : {mdl::LightRecord{"Omni01", {0, 0, -5}, {1e30f, 1e30f, 1e30f}, 15},
                                        mdl::LightRecord{"Omni02", {0, 0, -5}, {1, 1, 1}, 1e30f}}) {
    SCOPED_TRACE(light.name);
    mdl::SceneFile file;
    file.meshes.push_back(Triangle("Tri01"));
    file.lights.push_back(light);
    std::unique_ptr<Scene> scene = LoadScene(file, {40, 40, 40});
    const Mesh& mesh = *scene->meshes.begin();
    for (uint32_t i = 0; i < mesh.vertexCount; ++i) {
      EXPECT_EQ(mesh.vertices[i].diffuse & 0xFFFFFF, 0xFFFFFFu) << i;
      EXPECT_EQ(mesh.vertices[i].specular & 0xFFFFFF, 0xFFFFFFu) << i;
    }
  }
}

}  // namespace
