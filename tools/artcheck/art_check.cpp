// Pictures through LoadPicture (the JPEG and TGA loaders, their size limits) and scenes through
// the MDL reader and the scene's post-load steps (animation, links, bake), with no device.
#include "tools/artcheck/art_check.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>

#include "assets/picture_loader.h"
#include "platform/crt/message_text.h"
#include "scene/material.h"
#include "assets/mdl_reader.h"
#include "scene/scene.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string Extension(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : Lower(name.substr(dot + 1));
}

// The base name the show opens for a texture string (after the last '\').
std::string BaseName(const std::string& textureFile) {
  size_t folderEnd = textureFile.rfind('\\');
  return folderEnd == std::string::npos ? textureFile : textureFile.substr(folderEnd + 1);
}

// The pictures the scene's materials name.
std::vector<std::string> CheckScene(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  MemoryMdlSource source(std::move(bytes), name);
  Scene scene;
  scene.Load(source);
  std::vector<std::string> pictures;
  for (Material& material : scene.materials)
    if (!material.textureFile.empty()) pictures.push_back(BaseName(material.textureFile));
  return pictures;
}

}  // namespace

std::vector<ArtProblem> CheckArtFolder(const fs::path& folder, const std::vector<std::string>& needed) {
  std::vector<ArtProblem> problems;
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (!entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());

  const fs::path here = fs::current_path();
  fs::current_path(folder);
  std::set<std::string> present, named;  // lower case
  for (const std::string& name : names) {
    present.insert(Lower(name));
    // The build lists the folder with CMake, whose lists are split at ';'; the show's loaders
    // take the part after a '\' for a folder.
    if (name.find_first_of(";\\") != std::string::npos) {
      problems.push_back({name, "a file name with ';' or '\\' cannot be embedded: rename the file"});
      continue;
    }
    const std::string type = Extension(name);
    try {
      if (type == "jpg" || type == "tga") {
        LoadPicture(name, 0xF800, nullptr);
      } else if (type == "mdl") {
        for (const std::string& picture : CheckScene(name)) named.insert(picture);
      }
    } catch (const MessageText& failure) {
      problems.push_back({name, failure.what(), failure.Shown()});
    }
  }
  fs::current_path(here);

  for (const std::string& name : needed)
    if (!present.contains(Lower(name)))
      problems.push_back({name, "the show needs this file; the folder does not hold it"});
  for (const std::string& picture : named)
    if (!present.contains(Lower(picture)))
      problems.push_back({picture, "a scene of the folder names this picture; the folder does not hold it"});
  return problems;
}
