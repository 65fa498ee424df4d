/*
 * Settles on a folder, then on a free file name in it. The lookups return an empty string for not
 * found, so each falls through to the next, and only a missing home leaves no folder at all.
 * Nothing here creates the folder or the file.
 */
#include "app/picture_folder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Unset and empty variables both come back empty, so callers need a single test.
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// XDG_PICTURES_DIR="$HOME/Something" from the user-dirs file, with $HOME expanded; empty if absent.
std::string FromUserDirs(const std::string& home) {
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty()) config = home + "/.config";
  std::ifstream file(config + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(file, line)) {
    // The prefix test comes first because back() needs a line that is not empty.
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    return value;
  }
  return "";
}

}  // namespace

std::string PicturesFolder() {
  std::string folder = Env("XDG_PICTURES_DIR");
  if (!folder.empty()) return folder;
  std::string home = Env("HOME");
  if (home.empty()) return "";
  folder = FromUserDirs(home);
  return folder.empty() ? home + "/Pictures" : folder;
}

std::string ScreenshotPath(const std::string& folder, double showSeconds) {
  // Rounded once, then split: 83.4567 s becomes 83457 ms and names the file quillon-01m23.457s.
  long millis = std::lround(std::max(0.0, showSeconds) * 1000.0);
  char stem[64];
  std::snprintf(stem, sizeof stem, "quillon-%02ldm%02ld.%03lds", millis / 60000, millis / 1000 % 60, millis % 1000);
  std::string path = folder + "/" + stem + ".png";
  for (int n = 2; std::filesystem::exists(path); ++n) path = folder + "/" + stem + "-" + std::to_string(n) + ".png";
  return path;
}
