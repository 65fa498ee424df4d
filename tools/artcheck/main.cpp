// artcheck FOLDER NAMES: the build's check of a user's art folder (NAMES: the show's files, one a
// line, as artgen --list writes them). Each problem on standard error as the show reports a bad
// file (its name, then the reason); exit status 1 when there is any, so the build stops.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/crt/message_text.h"
#include "tools/artcheck/art_check.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: artcheck FOLDER NAMES\n");
    return 2;
  }
  std::ifstream list(argv[2]);
  if (!list) {
    std::fprintf(stderr, "artcheck: cannot read %s\n", argv[2]);
    return 2;
  }
  std::vector<std::string> needed;
  for (std::string line; std::getline(list, line);)
    if (!line.empty()) needed.push_back(line);
  std::vector<ArtProblem> problems;
  try {
    problems = CheckArtFolder(argv[1], needed);
  } catch (const std::exception& e) {  // the folder itself cannot be read
    std::fprintf(stderr, "artcheck: %s: %s\n", argv[1], e.what());
    return 1;
  }
  for (const ArtProblem& problem : problems)
    if (!problem.shown) std::fprintf(stderr, "%s%s\n", FileLine(problem.file).c_str(), problem.reason.c_str());
  if (problems.empty()) return 0;
  std::fprintf(stderr, "The art folder %s has %zu file%s the show cannot use: the build stops here.\n", argv[1],
               problems.size(), problems.size() == 1 ? "" : "s");
  return 1;
}
