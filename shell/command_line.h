// Our command-line options (none of them is needed to play the show): parsing into AppOptions,
// and the help text.
#pragma once
#include <string>

#include "app/app_options.h"

struct CommandLine {
  AppOptions options;
  bool help = false;
  bool version = false;
  bool resources = false;  // list the embedded resources and stop
  int exitStatus = -1;  // >= 0: stop now with this status (after printing error)
  std::string error;    // one line, for standard error
};

CommandLine ParseCommandLine(int argc, const char* const* argv);
const char* HelpText();
