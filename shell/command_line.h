// Our command-line options (none of them is needed to play the show): parsing into AppOptions,
// and the help text, both made from one table of options (command_line.cpp, over CLI11).
#pragma once
#include <string>

#include "app/app_options.h"

struct CommandLine {
  AppOptions options;
  bool help = false;
  bool version = false;
  bool resources = false;  // list the embedded resources and stop
  int exitStatus = -1;     // >= 0: stop now with this status (after printing error)
  std::string error;       // one line, for standard error
};

// Every option with a value takes it as "--name VALUE" or "--name=VALUE"; a value that begins
// with "--" is refused as missing. Refusals (exit status 2) name the option and what it needs.
CommandLine ParseCommandLine(int argc, const char* const* argv);
std::string HelpText();
