// Lays the decoded pictures out row by row on a dark grey ground (so black pictures show their
// edges) and letters each name under its cell.
#include "tools/artgen/contact_sheet.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

#include "tools/artgen/paint/image_io.h"
#include "tools/artgen/paint/lettering.h"

namespace artgen {

namespace {
constexpr int kLabel = 18;  // height of the name under it
constexpr int kGap = 8;
constexpr int kColumns = 10;

bool IsPicture(const std::string& name) { return name.size() > 4 && name.substr(name.size() - 4) == ".jpg"; }

// `match` holds alternatives separated by '|'; an empty one matches every name.
bool Matches(const std::string& name, const std::string& match) {
  size_t start = 0;
  for (;;) {
    size_t bar = match.find('|', start);
    if (name.find(match.substr(start, bar - start)) != std::string::npos) return true;
    if (bar == std::string::npos) return false;
    start = bar + 1;
  }
}
}  // namespace

std::vector<uint8_t> MakeContactSheet(const std::vector<ArtFile>& files, const std::string& match) {
  std::vector<const ArtFile*> chosen;
  for (const ArtFile& f : files)
    if (IsPicture(f.name) && Matches(f.name, match)) chosen.push_back(&f);
  if (chosen.empty()) throw std::runtime_error("no picture matches \"" + match + "\"");

  // A few pictures get big cells, for a closer look.
  const int kCell = chosen.size() <= 4 ? 512 : 192;
  int columns = std::min<int>(kColumns, int(chosen.size()));
  int rows = (int(chosen.size()) + columns - 1) / columns;
  int pitchX = kCell + kGap, pitchY = kCell + kLabel + kGap;
  paint::Canvas sheet(columns * pitchX + kGap, rows * pitchY + kGap, paint::Rgb(0.16f));
  paint::Mask labels(sheet.width, sheet.height);
  paint::TextStyle labelStyle{paint::Face::Sans, 12, 1, 0};

  // Made in parallel, each into its own slot, then placed in order.
  std::vector<paint::Canvas> pictures(chosen.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned w = 0; w < std::max(1u, std::thread::hardware_concurrency()); ++w)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < chosen.size();) pictures[i] = paint::DecodeJpeg(chosen[i]->make());
    });
  for (auto& t : pool) t.join();

  for (size_t i = 0; i < chosen.size(); ++i) {
    const paint::Canvas& pic = pictures[i];
    int cx = kGap + int(i % columns) * pitchX, cy = kGap + int(i / columns) * pitchY;
    float scale = std::min(float(kCell) / pic.width, float(kCell) / pic.height);
    int w = std::max(1, int(pic.width * scale)), h = std::max(1, int(pic.height * scale));
    int ox = cx + (kCell - w) / 2, oy = cy + (kCell - h) / 2;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) sheet.at(ox + x, oy + y) = pic.Sample((x + 0.5f) / w, (y + 0.5f) / h);
    paint::DrawTextCentred(labels, chosen[i]->name, labelStyle, cx + kCell / 2.0f, float(cy + kCell + kLabel - 4));
  }
  for (size_t i = 0; i < sheet.data.size(); ++i)
    sheet.data[i] = paint::Mix(sheet.data[i], paint::Rgb(0.85f, 0.85f, 0.6f), labels.data[i]);
  return paint::EncodePng(sheet);
}

}  // namespace artgen
