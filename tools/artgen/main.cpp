// artgen --out DIR: writes the whole art set into DIR (files written under a temporary name and
// renamed, so an interrupted run leaves no half file). artgen --contact-sheet FILE.png [--match
// TEXT]: a PNG of every picture (whose name contains TEXT) with its name, for review. artgen
// --icons DIR: the program's icon at every size, and as SVG. artgen --list FILE: the names of the
// art set (the files the show needs), one a line, without painting them.
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/artgen/artgen.h"
#include "tools/artgen/contact_sheet.h"
#include "tools/artgen/scenes/preview.h"

namespace fs = std::filesystem;

static bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::path temp = path;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  fs::rename(temp, path, ec);
  return !ec;
}

int main(int argc, char** argv) {
  std::string out, sheet, match, icons, list;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--preview") return artgen::PreviewMain(std::vector<std::string>(argv + i + 1, argv + argc));
    if (a == "--out" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--list" && i + 1 < argc) {
      list = argv[++i];
    } else if (a == "--icons" && i + 1 < argc) {
      icons = argv[++i];
    } else if (a == "--contact-sheet" && i + 1 < argc) {
      sheet = argv[++i];
    } else if (a == "--match" && i + 1 < argc) {
      match = argv[++i];
    } else if (a == "--help") {
      std::printf(
          "usage: artgen --out DIR\n       artgen --contact-sheet FILE.png [--match TEXT]\n"
          "       artgen --icons DIR\n       artgen --list FILE\n"
          "       artgen --preview FILE.mdl OUT.png [FRAME ...]\n");
      return 0;
    } else {
      std::fprintf(stderr, "artgen: unknown option %s (see --help)\n", a.c_str());
      return 2;
    }
  }
  if (out.empty() && sheet.empty() && icons.empty() && list.empty()) {
    std::fprintf(stderr, "artgen: --out DIR, --icons DIR, --list FILE or --contact-sheet FILE.png is required\n");
    return 2;
  }
  std::vector<artgen::ArtFile> files;
  if (!list.empty()) {
    artgen::AddPictures(files);
    artgen::AddScenes(files);
    std::string names;
    for (const artgen::ArtFile& file : files) names += file.name + "\n";
    if (!WriteFile(list, std::vector<uint8_t>(names.begin(), names.end()))) {
      std::fprintf(stderr, "artgen: cannot write %s\n", list.c_str());
      return 1;
    }
    return 0;
  }
  if (!icons.empty()) {
    if (!out.empty() || !sheet.empty()) {
      std::fprintf(stderr, "artgen: --icons DIR goes alone\n");
      return 2;
    }
    out = icons;
    artgen::AddIcons(files);
  } else {
    artgen::AddPictures(files);
    artgen::AddScenes(files);
  }
  if (!sheet.empty()) {
    try {
      if (!WriteFile(sheet, artgen::MakeContactSheet(files, match))) {
        std::fprintf(stderr, "artgen: cannot write %s\n", sheet.c_str());
        return 1;
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "artgen: %s\n", e.what());
      return 1;
    }
    if (out.empty()) return 0;
  }

  std::error_code ec;
  fs::create_directories(out, ec);
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < workers; ++w) {
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < files.size();) {
        if (!WriteFile(fs::path(out) / files[i].name, files[i].make())) {
          std::fprintf(stderr, "artgen: cannot write %s\n", files[i].name.c_str());
          failed = true;
        }
      }
    });
  }
  for (auto& t : pool) t.join();
  return failed ? 1 : 0;
}
