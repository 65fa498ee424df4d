// The program started on an art folder with one file made bad: each bad file stops the show with
// its name and its own message through the failure report and status 1, before any frame is
// shot (nothing said twice); the faults the loaders are meant to live with (a picture ending
// early, face indices past the vertices) let it play on.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "assets/mdl_writer.h"
#include "tests/support/memory_mdl_source.h"
#include "tests/support/picture_files.h"
#include "tests/support/spawned.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct ProgramRun {
  int status = -1;
  std::string errors;  // standard error
  bool shotWritten = false;
};

// Runs the program without embedded art, for one shot, in a folder holding the art set with
// `files` written over it (a name may hold folders: they are made beside the art folder).
ProgramRun RunWithArt(const std::string& label, const std::map<std::string, Bytes>& files) {
  const fs::path root = fs::path(QUILLON_BINARY_DIR) / ("bad_files_" + label);
  const fs::path art = root / "art";
  fs::remove_all(root);
  fs::create_directories(art);
  for (const fs::directory_entry& file : fs::directory_iterator(QUILLON_EMBEDDED_ART_DIR)) {
    if (!files.contains(file.path().filename().string())) fs::create_symlink(file.path(), art / file.path().filename());
  }
  for (const auto& [name, bytes] : files) pictures::WriteFile(art / name, bytes);
  const std::string command = "cd '" + art.string() + "' && '" QUILLON_BINARY_DIR "/quillon-disk-art' " +
                              "--no-setup --window --shot 0 shot.png 2>&1 >/dev/null";
  const CommandRun run = RunCommand(command);
  ProgramRun result;
  result.status = run.status;
  result.errors = run.output;
  result.shotWritten = fs::exists(art / "shot.png");
  fs::remove_all(root);
  return result;
}

// A small scene: one camera and one triangle whose material names textureFile.
mdl::SceneFile SmallScene(const std::string& textureFile = "") {
  mdl::SceneFile scene;
  scene.cameras.push_back({"Camera01", {0, 0, 10}, {0, 0, 0}});
  scene.meshes.push_back(Triangle("Tri01", textureFile.empty() ? "" : "Skin"));
  if (!textureFile.empty()) scene.materials.push_back({"Skin", textureFile});
  return scene;
}

Bytes Patched(Bytes bytes, size_t at, std::vector<uint8_t> with) {
  std::copy(with.begin(), with.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// A small JPEG whose frame header claims width x height.
Bytes JpegClaiming(uint16_t width, uint16_t height) {
  Bytes jpeg = pictures::FlatJpeg(8, 8, {90, 90, 90});
  for (size_t i = 0; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // start of frame: length, precision, height, width
      return Patched(jpeg, i + 5, {uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8), uint8_t(width)});
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

// A 4 x 4 run-length TGA whose packets stop after its first row.
Bytes TgaEndingEarly() {
  Bytes tga = pictures::TgaHeader(4, 4);
  pictures::AddPacket(tga, 0x80 | 3, {{200, 10, 10}});
  return tga;
}

// What the failure report writes: the bad file's line, then the text once with one full stop.
std::string Reported(const std::string& file, const std::string& text) {
  return "quillon: while reading " + file + ":\nError : " + text + (text.back() == '.' ? "" : ".") + "\n";
}

// A 4 x 4 run-length TGA with all its pixels.
Bytes SmallTga() {
  Bytes tga = pictures::TgaHeader(4, 4);
  for (int row = 0; row < 4; ++row) pictures::AddPacket(tga, 0x80 | 3, {{200, 10, 10}});
  return tga;
}

struct BadFile {
  const char* label;
  std::map<std::string, Bytes> files;
  std::string errors;  // all the program writes on standard error
};

TEST(BadFiles, EachStopsTheShowNamingTheFileOnceThenItsMessageWithStatusOne) {
  const Bytes scene = mdl::Write(SmallScene());
  const Bytes outside = pictures::FlatJpeg(8, 8, {1, 2, 3});
  const std::string absolute = QUILLON_BINARY_DIR "/bad_files_absolute_path/outside.jpg";
  const std::vector<BadFile> cases = {
      {"wrong_magic",
       {{"ville.mdl", Patched(scene, 0, {'M', 'D', 'X'})}},
       Reported("ville.mdl", "File [ville.mdl] is not a valid MDL file.")},
      {"wrong_version",
       {{"ville.mdl", Patched(scene, 3, {6, 1})}},
       Reported("ville.mdl", "Wrong MDL Version for file [ville.mdl]\n (is 1.6, should be 1.5)")},
      {"truncated_header",
       {{"ville.mdl", Cut(scene, 12)}},
       Reported("ville.mdl", "MDL file [ville.mdl] ends before its last record.")},
      {"truncated_records",
       {{"ville.mdl", Cut(scene, scene.size() - 3)}},
       Reported("ville.mdl", "MDL file [ville.mdl] is corrupt: its counts ask for more data than the file holds.")},
      {"oversized_count",
       {{"ville.mdl", Patched(scene, 5, {0xFF, 0xFF, 0xFF, 0x7F})}},
       Reported("ville.mdl", "MDL file [ville.mdl] is corrupt: its counts ask for more data than the file holds.")},
      {"oversized_frames",
       {{"ville.mdl", Patched(scene, 17, {0xFF, 0xFF, 0xFF, 0xFF})}},
       Reported("ville.mdl",
                "MDL file [ville.mdl] is corrupt: 4294967295 frames is more than a scene can hold (131072).")},
      {"no_frames",
       {{"ville.mdl", Patched(scene, 17, {0, 0, 0, 0})}},
       Reported("ville.mdl", "Set the number of frames before generating positions.")},
      {"absurd_jpeg",
       {{"lens2.jpg", JpegClaiming(65500, 65500)}},
       Reported("lens2.jpg", "LoadJPG : Max Size 2048*2048 (is 65500x65500)")},
      {"wide_jpeg",
       {{"lens2.jpg", JpegClaiming(65000, 10)}},
       Reported("lens2.jpg", "LoadJPG : Max Size 2048*2048 (is 65000x10)")},
      // Files the decoder cannot read at all: its own message, shown once, is the report.
      {"empty_jpeg", {{"lens2.jpg", {}}}, "quillon: while reading lens2.jpg:\nJPEG Error: Empty input file\n"},
      {"tga_named_jpg",
       {{"lens2.jpg", SmallTga()}},
       "quillon: while reading lens2.jpg:\nJPEG Error: Not a JPEG file: starts with 0x00 0x00\n"},
      {"oversized_tga",
       {{"ville.mdl", mdl::Write(SmallScene("wide.tga"))}, {"wide.tga", pictures::TgaHeader(4096, 2)}},
       Reported("wide.tga", "LoadTGA : Max Size 2048*2048 (is 4096x2)")},
      {"unknown_type",
       {{"ville.mdl", mdl::Write(SmallScene("skin.bmp"))}},
       Reported("skin.bmp", "LoadGFX : Unable to load file [skin.bmp], unknown type [bmp]")},
      {"parent_folder",
       {{"ville.mdl", mdl::Write(SmallScene("../outside.jpg"))}, {"../outside.jpg", outside}},
       Reported("../outside.jpg", "Error opening file : [../outside.jpg]")},
      {"folder_in_name",
       {{"ville.mdl", mdl::Write(SmallScene("maps/outside.jpg"))}, {"maps/outside.jpg", outside}},
       Reported("maps/outside.jpg", "Error opening file : [maps/outside.jpg]")},
      {"absolute_path",
       {{"ville.mdl", mdl::Write(SmallScene(absolute))}, {"../outside.jpg", outside}},
       Reported(absolute, "Error opening file : [" + absolute + "]")},
  };
  for (const BadFile& bad : cases) {
    SCOPED_TRACE(bad.label);
    const ProgramRun run = RunWithArt(bad.label, bad.files);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, bad.errors);
    EXPECT_FALSE(run.shotWritten);
  }
}

TEST(BadFiles, APictureEndingEarlyAndFacesPastTheVerticesPlayOn) {
  mdl::SceneFile scene = SmallScene("short.tga");
  scene.meshes[0].faces = {{0, 1, 70000}, {5, 9, 2}};
  const ProgramRun run = RunWithArt("play_on", {{"ville.mdl", mdl::Write(scene)}, {"short.tga", TgaEndingEarly()}});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(run.shotWritten);
}

}  // namespace
