// Writes the fuzz targets' starting inputs with the tests' own writers: small scenes using every
// record kind, JPEGs in colour and grey, run-length TGAs with both packet kinds, and names in
// the forms the show's files give them. Usage: seed-corpora FOLDER (one sub-folder a target).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/mdl_writer.h"
#include "tests/support/picture_files.h"

namespace fs = std::filesystem;

namespace {

// The mesh and its track share the name Box01, and the mesh names the material Stone that is added
// below. Each record is filled before its push_back, which stores a copy, so later changes to the
// local would not reach the scene.
mdl::SceneFile AnimatedScene() {
  mdl::SceneFile scene;
  scene.frameCount = 20;
  scene.cameras.push_back({"Camera01", {0, 0, 10}, {0, 0, 0}});
  scene.lights.push_back({"Omni01", {2, 3, 4}});
  scene.lights.push_back({"lensflare01", {-2, 1, 0}, {1, 0.5f, 0.2f}, 8});
  mdl::MeshRecord mesh;
  mesh.name = "Box01";
  mesh.materialName = "Stone";
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
  mesh.faces = {{0, 1, 2}, {1, 3, 2}};
  mesh.uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  scene.meshes.push_back(mesh);
  scene.materials.push_back({"Stone", "c:\\3dsmax2.5\\maps\\stone.jpg"});
  mdl::TrackRecord track;
  track.name = "Box01";
  // Position and rotation end at frame 10 of 20, which leaves frames past the last key, while the
  // scale keys reach 19, the last frame.
  track.positionKeys = {{0, {0, 0, 0}}, {10, {1, 2, 3}}};
  track.rotationKeys = {{0, {0, 1, 0}, 0}, {10, {0, 1, 0}, 1.5f, 0.5f, 0.5f}};
  track.scaleKeys = {{0, {1, 1, 1}}, {19, {2, 2, 2}}};
  scene.tracks.push_back(track);
  mdl::TrackRecord camera;
  camera.name = "Camera01";
  camera.positionKeys = {{0, {0, 0, 10}}, {19, {5, 0, 10}}};
  camera.rollKeys = {{0, 0}, {19, 45}};
  camera.fovKeys = {{0, 0.8f}, {19, 1.2f}};
  scene.tracks.push_back(camera);
  mdl::TrackRecord target;
  target.name = "Camera01.Target";
  target.positionKeys = {{0, {0, 0, 0}}, {19, {1, 1, 0}}};
  scene.tracks.push_back(target);
  return scene;
}

// The header takes the given size but the packets hold seven pixels whatever it is. In a packet's
// first byte the top bit marks a run and the low seven bits hold the count less one.
std::vector<uint8_t> Tga(uint16_t width, uint16_t height) {
  std::vector<uint8_t> tga = pictures::TgaHeader(width, height);
  pictures::AddPacket(tga, 0x80 | 3, {{200, 100, 50}});            // a run of four
  pictures::AddPacket(tga, 2, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});  // three raw pixels
  return tga;
}

void Write(const fs::path& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
  pictures::WriteFile(folder / name, bytes);
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: seed-corpora FOLDER\n");
    return 2;
  }
  const fs::path root = argv[1];
  mdl::SceneFile empty;
  Write(root / "mdl_scene", "empty.mdl", mdl::Write(empty));
  Write(root / "mdl_scene", "animated.mdl", mdl::Write(AnimatedScene()));

  // The products fit a byte up to x or y = 15, which gives 240; at 16 they would wrap to 0.
  const auto gradient = [](int x, int y) { return pictures::Rgb{uint8_t(x * 16), uint8_t(y * 16), 128}; };
  Write(root / "jpeg_picture", "colour.jpg", pictures::EncodeJpeg(16, 8, 3, gradient));
  Write(root / "jpeg_picture", "grey.jpg", pictures::EncodeJpeg(8, 8, 1, gradient, 50));

  // Seven pixels fill the 7 x 1 picture exactly. The 2 x 2 one is full after the run of four, with
  // the raw packet left over, and the 3 x 3 used further down ends two pixels short.
  Write(root / "tga_picture", "small.tga", Tga(7, 1));
  Write(root / "tga_picture", "square.tga", Tga(2, 2));

  // Name, NUL, then the bytes every resource holds (also the read recipe).
  std::vector<uint8_t> jpeg = pictures::FlatJpeg(4, 4, {10, 20, 30});
  for (const char* name : {"fuzz.jpg", "MAPS\\FUZZ.JPG", "c:\\3dsmax2.5\\maps\\fuzz.jpg", "fuzz.tga", "..\\fuzz.jpg",
                           "gfx/fuzz.jpg", "/tmp/fuzz.jpg", "fuzz.mdl", "picture.bmp"}) {
    std::vector<uint8_t> input = Bytes(name);
    // The fuzz target splits its input at the first NUL; without one the whole input would be the
    // name and the resources would be empty.
    input.push_back(0);
    // Only fuzz.tga gets TGA bytes; every other name, fuzz.mdl and picture.bmp included, carries
    // the JPEG.
    const std::vector<uint8_t> content = std::string(name).ends_with("tga") ? Tga(3, 3) : jpeg;
    input.insert(input.end(), content.begin(), content.end());
    std::string file = name;
    // Flattens the name into a single file name: "..\fuzz.jpg" becomes ".._fuzz.jpg". Left as it
    // is, "/tmp/fuzz.jpg" would replace the output folder when joined to it, since an absolute
    // right-hand path wins. The input itself keeps the unflattened name.
    for (char& c : file)
      if (c == '\\' || c == '/' || c == ':') c = '_';
    Write(root / "resource_name", file, input);
  }
  return 0;
}
