// The build's check of a user's art folder, run as the build runs it (artcheck FOLDER NAMES) on
// the generated art set with one file made bad, renamed or left out: each stops with the file's
// name and the loader's reason; the generated set itself passes; and artgen --list names exactly
// the files the generator writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "assets/mdl_writer.h"
#include "tests/support/memory_mdl_source.h"
#include "tests/support/picture_files.h"
#include "tests/support/spawned.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Runs command, keeping only what it says on standard error.
CommandRun Command(const std::string& command) { return RunCommand(command + " 2>&1 >/dev/null"); }

std::vector<std::string> GeneratedNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& file : fs::directory_iterator(QUILLON_EMBEDDED_ART_DIR))
    names.push_back(file.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The art set in a folder of its own with `files` written over it (no bytes: left out), checked.
CommandRun CheckWith(const std::string& label, const std::map<std::string, std::optional<Bytes>>& files) {
  const fs::path root = fs::path(QUILLON_BINARY_DIR) / ("art_check_" + label);
  fs::remove_all(root);
  fs::create_directories(root);
  std::ofstream names(root / "names.txt");
  for (const std::string& name : GeneratedNames()) names << name << "\n";
  names.close();
  const fs::path art = root / "art";
  fs::create_directories(art);
  for (const std::string& name : GeneratedNames())
    if (!files.contains(name)) fs::create_symlink(fs::path(QUILLON_EMBEDDED_ART_DIR) / name, art / name);
  for (const auto& [name, bytes] : files)
    if (bytes) pictures::WriteFile(art / name, *bytes);
  CommandRun run =
      Command("'" QUILLON_BINARY_DIR "/artcheck' '" + art.string() + "' '" + (root / "names.txt").string() + "'");
  fs::remove_all(root);
  return run;
}

Bytes SceneWithoutFrames() {
  mdl::SceneFile scene;
  scene.frameCount = 0;
  scene.cameras.push_back({"Camera01", {0, 0, 10}, {0, 0, 0}});
  scene.meshes.push_back(Triangle("Tri01", ""));
  return mdl::Write(scene);
}

}  // namespace

TEST(ArtCheck, EachBadFileStopsTheBuildWithItsNameAndTheLoadersReason) {
  Bytes tga = pictures::TgaHeader(4, 4);
  for (int row = 0; row < 4; ++row) pictures::AddPacket(tga, 0x80 | 3, {{200, 10, 10}});
  struct Case {
    const char* label;
    std::map<std::string, std::optional<Bytes>> files;
    std::string errors;  // what the check writes before its last line
  } cases[] = {
      {"empty_jpeg", {{"lens2.jpg", Bytes{}}}, "quillon: while reading lens2.jpg:\nJPEG Error: Empty input file\n"},
      {"tga_named_jpg",
       {{"lens2.jpg", tga}},
       "quillon: while reading lens2.jpg:\nJPEG Error: Not a JPEG file: starts with 0x00 0x00\n"},
      {"wide_jpeg",
       {{"lens2.jpg", pictures::FlatJpeg(65000, 10, {9, 9, 9}, 1)}},
       "quillon: while reading lens2.jpg:\nLoadJPG : Max Size 2048*2048 (is 65000x10)\n"},
      {"no_frames",
       {{"tour.mdl", SceneWithoutFrames()}},
       "quillon: while reading tour.mdl:\nSet the number of frames before generating positions.\n"},
      {"missing",
       {{"lens2.jpg", std::nullopt}},
       "quillon: while reading lens2.jpg:\nthe show needs this file; the folder does not hold it\n"},
      {"semicolon",
       {{"a;b.jpg", pictures::FlatJpeg(8, 8, {1, 2, 3})}},
       "quillon: while reading a;b.jpg:\na file name with ';' or '\\' cannot be embedded: rename the file\n"},
      {"backslash",
       {{"maps\\c.jpg", pictures::FlatJpeg(8, 8, {1, 2, 3})}},
       "quillon: while reading maps\\c.jpg:\na file name with ';' or '\\' cannot be embedded: rename the file\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CommandRun run = CheckWith(c.label, c.files);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output.rfind(c.errors, 0), 0u) << run.output;
    EXPECT_NE(run.output.find("has 1 file the show cannot use: the build stops here."), std::string::npos)
        << run.output;
  }
}

TEST(ArtCheck, TheGeneratedSetPassesAndArtgenListsExactlyItsFiles) {
  CommandRun run = CheckWith("generated", {});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  const fs::path list = fs::path(QUILLON_BINARY_DIR) / "art_check_list.txt";
  ASSERT_EQ(Command("'" QUILLON_BINARY_DIR "/artgen' --list '" + list.string() + "'").status, 0);
  std::ifstream in(list);
  std::vector<std::string> listed;
  for (std::string line; std::getline(in, line);) listed.push_back(line);
  fs::remove(list);
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, GeneratedNames());
}
