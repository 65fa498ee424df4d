// The build's check of a user's art folder, with the program's own loaders: every picture and
// scene decodes as the show would decode it, every name can be embedded, and every file the show
// needs (and every picture a scene names) is there. Reads the folder's files through the disk
// look-up of the show, so the current directory becomes the folder while it runs.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

struct ArtProblem {
  std::string file;    // as named in the folder (or as the show names it, when missing)
  std::string reason;  // the loader's message, or ours
  bool shown = false;  // the loader wrote it on standard error already (its "JPEG Error" line)
};

// Every problem of the folder, in file order; empty when the show can use it. needed: the names
// the show loads (compared without regard to letter case, as the embedded table does).
std::vector<ArtProblem> CheckArtFolder(const std::filesystem::path& folder, const std::vector<std::string>& needed);
