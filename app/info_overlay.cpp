#include "app/info_overlay.h"

#include <cstdio>

#include "render/render_device.h"

namespace {

struct NamedPart {
  int id;
  const char* name;
};
// In play order: the overlay also tells the part's place in the show.
constexpr NamedPart kShowParts[] = {
    {10, "Opening titles"}, {8, "Cave flight"},  {6, "Cemetery flight"}, {3, "Picture gallery"},
    {12, "Tower flight"},   {5, "Title sphere"}, {7, "Water greetings"}, {9, "Glyph rain"},
    {2, "City at night"},   {11, "End credits"},
};
constexpr int kShowPartCount = static_cast<int>(sizeof kShowParts / sizeof kShowParts[0]);

// Places count from 1, which leaves 0 to mean an id outside the play order.
int PlaceOf(int partId) {
  for (int i = 0; i < kShowPartCount; ++i)
    if (kShowParts[i].id == partId) return i + 1;
  return 0;
}

}  // namespace

const char* PartName(int partId) {
  int place = PlaceOf(partId);
  return place ? kShowParts[place - 1].name : "";
}

std::vector<std::string> OverlayLines(const OverlayFacts& facts) {
  char line[160];
  // Rounded to whole hundredths before the split, so a carry reaches the minutes: 59.996 s becomes
  // 6000 and reads 1:00.00, not 0:60.00.
  long centis = static_cast<long>(facts.showSeconds * 100.0 + 0.5);
  if (centis < 0) centis = 0;
  std::vector<std::string> lines;
  std::snprintf(line, sizeof line, "%ld:%02ld.%02ld%s%s", centis / 6000, centis / 100 % 60, centis % 100,
                facts.paused ? "  paused" : "", facts.muted ? "  muted" : "");
  lines.emplace_back(line);
  int place = PlaceOf(facts.partId);
  if (place)
    std::snprintf(line, sizeof line, "part %d/%d: %s", place, kShowPartCount, PartName(facts.partId));
  else
    std::snprintf(line, sizeof line, "part -");
  lines.emplace_back(line);
  // An unknown rate still adds a line, an empty one, which keeps the count at three.
  if (facts.framesPerSecond >= 0)
    std::snprintf(line, sizeof line, "%.1f fps%s", facts.framesPerSecond, facts.paused ? " (before the pause)" : "");
  else
    line[0] = '\0';
  lines.emplace_back(line);
  return lines;
}

void DrawInfoOverlay(RenderDevice& device, const OverlayFacts& facts) {
  int y = 8;
  for (const std::string& text : OverlayLines(facts)) {
    device.DrawText(9, y + 1, 0x00000000, "%s", text.c_str());  // a shadow keeps it legible on light scenes
    device.DrawText(8, y, 0x0000FFFF, "%s", text.c_str());
    y += 16;
  }
}

void DrawNotice(RenderDevice& device, bool belowOverlay, const std::string& text) {
  // Under the three overlay lines and a gap: 8 + 48 + 8 = 64.
  const int y = belowOverlay ? 8 + 16 * 3 + 8 : 8;
  device.DrawText(9, y + 1, 0x00000000, "%s", text.c_str());
  device.DrawText(8, y, 0x0000FFFF, "%s", text.c_str());
}
