/*
 * SoundtrackPlaces builds the ordered list of candidate paths for both the search and the help
 * text, so the two cannot disagree. The program path that ProgramFile reads from the system leads
 * to the installed candidate.
 */
#include "app/soundtrack_file.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {

// The installed data folder seen from the folder of the program, set by the build from its
// install layout (for example "../share/quillon").
constexpr char kDataFromProgram[] = QUILLON_DATA_FROM_PROGRAM;

}  // namespace

std::vector<fs::path> SoundtrackPlaces(const fs::path& program) {
  std::vector<fs::path> places{fs::path(kSoundtrackFile)};
  // With "../share/quillon" as the data folder, /opt/bin/quillon leads to
  // /opt/share/quillon/sfx/wb-quillon.mp3.
  if (!program.empty())
    places.push_back((program.parent_path() / kDataFromProgram / kSoundtrackFile).lexically_normal());
  return places;
}

std::string FindSoundtrack(const fs::path& program) {
  for (const fs::path& place : SoundtrackPlaces(program)) {
    // With an error code, a place that cannot be examined counts as holding no file instead of
    // throwing.
    std::error_code ec;
    if (fs::is_regular_file(place, ec)) return place.string();
  }
  return {};
}

fs::path ProgramFile() {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : program;
}

std::string SoundtrackHelp(const fs::path& program) {
  std::vector<fs::path> places = SoundtrackPlaces(program);
  std::string text = "\nThe soundtrack (without it the show runs silently) is looked for as:\n";
  text += "  " + places[0].string() + "   in the working folder, then\n";
  for (size_t i = 1; i < places.size(); ++i) text += "  " + places[i].string() + "\n";
  return text;
}
