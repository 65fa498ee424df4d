// Reads SDL's displays into the catalogue. Display names become driver descriptions; secondary
// displays get identifiers made from their index, so the same machine gives the same catalogue.
#include "platform/d3d/display_catalogue.h"

#include <SDL.h>

#include <algorithm>
#include <string>

namespace {

// Walks SDL's displays in index order and turns each into a driver entry, whose sizes are gathered
// raw and then passed through SixteenBitModes. The off-screen entry takes the same path with no
// sizes of its own, so it offers the classic ones. The catalogue ends with at least one entry,
// whatever SDL reports.
constexpr DisplayMode kClassicSizes[] = {
    {640, 480, 16}, {800, 600, 16}, {1024, 768, 16}, {1280, 960, 16}, {1600, 1200, 16}};

// A fixed identifier per display index ("QULN" and the index); index 0 keeps the all-zero one.
GUID DisplayIdentifier(int index) {
  GUID id;
  if (index == 0) return id;
  id.data1 = 0x51554C4E;
  id.data2 = static_cast<uint16_t>(index);
  id.data3 = 0x0D15;
  return id;
}

DisplayInfo OffscreenDriver() {
  DisplayInfo d;
  d.description = "Off-screen target (no display)";
  d.name = "offscreen";
  d.modes = SixteenBitModes({});
  return d;
}

}  // namespace

std::vector<DisplayMode> SixteenBitModes(const std::vector<DisplayMode>& displaySizes) {
  std::vector<DisplayMode> modes(std::begin(kClassicSizes), std::end(kClassicSizes));
  for (DisplayMode m : displaySizes) {
    if (m.width <= 0 || m.height <= 0) continue;
    m.bits = 16;
    modes.push_back(m);
  }
  auto order = [](const DisplayMode& a, const DisplayMode& b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  };
  auto same = [](const DisplayMode& a, const DisplayMode& b) { return a.width == b.width && a.height == b.height; };
  std::sort(modes.begin(), modes.end(), order);
  // std::unique drops only neighbouring equals, so the sort on the same two fields must come
  // first. A display listing 1920x1080 at 60 and at 144 Hz keeps one such mode.
  modes.erase(std::unique(modes.begin(), modes.end(), same), modes.end());
  return modes;
}

DisplayCatalogue BuildDisplayCatalogue(const Desktop& desktop, const DeviceSettings& settings) {
  DisplayCatalogue catalogue;
  catalogue.device = settings;
  // SDL returns a negative count on failure: the loop then never runs and the off-screen entry is
  // used.
  int count = desktop.HasDisplay() ? SDL_GetNumVideoDisplays() : 0;
  for (int i = 0; i < count; ++i) {
    std::vector<DisplayMode> sizes;
    // A failed (negative) count leaves sizes empty, and the display still gets the classic modes.
    for (int k = 0, n = SDL_GetNumDisplayModes(i); k < n; ++k) {
      SDL_DisplayMode mode;
      if (SDL_GetDisplayMode(i, k, &mode) == 0) sizes.push_back({mode.w, mode.h, 16});
    }
    DisplayInfo d;
    d.identifier = DisplayIdentifier(i);
    const char* name = SDL_GetDisplayName(i);
    // The name can be null or empty; index 1 then becomes "Display 2".
    d.description = name && *name ? name : "Display " + std::to_string(i + 1);
    d.name = "display" + std::to_string(i + 1);
    d.modes = SixteenBitModes(sizes);
    catalogue.displays.push_back(std::move(d));
  }
  if (catalogue.displays.empty()) catalogue.displays.push_back(OffscreenDriver());
  return catalogue;
}
