// Where the soundtrack is found. First as the show names it, "sfx/wb-quillon.mp3" from the
// working folder; then in the installed data folder, reached from the program's own file (the
// prefix's share/quillon/ seen from its bin/), so a copied or relocated installation finds it too.
// The player and the capture both take their file from FindSoundtrack.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The show's own name for it, relative to the working folder.
inline constexpr char kSoundtrackFile[] = "sfx/wb-quillon.mp3";

// The places looked at, in order: kSoundtrackFile (relative), then the installed copy seen from
// the program's file (absolute, normalised). An empty program: the first place only.
std::vector<std::filesystem::path> SoundtrackPlaces(const std::filesystem::path& program);

// The first place that holds a file; empty when none does.
std::string FindSoundtrack(const std::filesystem::path& program);

// This process's own executable (/proc/self/exe); empty when the system does not say.
std::filesystem::path ProgramFile();

// Lines for --help: where the soundtrack is looked for, for this program.
std::string SoundtrackHelp(const std::filesystem::path& program);
