// The command line: the = forms, a later option winning, strict decimal numbers, values that are
// missing or are the next option, run modes that exclude each other, and the help made from the
// same table as the parser.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the command line parser by handing it argument lists and comparing the resulting options,
// exit status and error text. The helper puts a program name in front of each list, so the tests
// write just what a user would type after it. Accepted lines must leave a negative exit status,
// while refused ones must give status 2 and an exact message. The last test looks at the generated
// help text and the short help option.
CommandLine Parse(std::vector<const char*> args) {
  // The list is taken by value, so this insertion leaves the caller's vector as it was. It has to
  // come before the size and data pointer are read, since inserting can move the elements.
  args.insert(args.begin(), "quillon");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

}  // namespace

// Pairs of opposites stand in one line to show that order decides: --window then --fullscreen
// gives true, --vsync then --no-vsync gives 0, and --start 1 then --start=2.5 gives 2.5.
TEST(CommandLine, TakesValuesInBothFormsAndTheLaterOptionWins) {
  CommandLine c = Parse({"--mode=800x600", "--display", "2", "--window", "--fullscreen", "--vsync", "--no-vsync",
                         "--threads=3", "--start", "1", "--start=2.5", "--loop", "--fix-voodoo"});
  ASSERT_LT(c.exitStatus, 0) << c.error;
  EXPECT_EQ(c.options.modeWidth, 800);
  EXPECT_EQ(c.options.modeHeight, 600);
  EXPECT_EQ(c.options.display, 2);
  EXPECT_EQ(c.options.fullScreen, true);
  EXPECT_EQ(c.options.vsync, 0);
  EXPECT_EQ(c.options.threads, 3u);
  EXPECT_DOUBLE_EQ(c.options.startSeconds, 2.5);
  EXPECT_TRUE(c.options.loop && c.options.fixVoodoo);
  EXPECT_FALSE(c.options.headless);

  // A shot takes two values, and the = form carries just the first, so out.png is still read from
  // the next argument. Repeated shots add up instead of replacing each other, and they keep their
  // typed order: 12.5 stays ahead of 3.
  CommandLine shot = Parse({"--shot=12.5", "out.png", "--size", "320x240", "--shot", "3", "early.png"});
  ASSERT_LT(shot.exitStatus, 0) << shot.error;
  ASSERT_EQ(shot.options.shots.size(), 2u);
  EXPECT_DOUBLE_EQ(shot.options.shots[0].showSeconds, 12.5);
  EXPECT_EQ(shot.options.shots[0].file, "out.png");
  EXPECT_DOUBLE_EQ(shot.options.shots[1].showSeconds, 3);
  EXPECT_EQ(shot.options.shots[1].file, "early.png");
  // Neither --headless nor --no-setup was given; asking for a shot is enough to set both.
  EXPECT_TRUE(shot.options.headless && shot.options.noSetup);
  EXPECT_EQ(shot.options.fixedStepFps, 60);

  for (const char* mode : {"--capture", "--frames", "--bench"}) {
    std::vector<const char*> args = {mode, "--start", "340", "--until", "350"};
    // --bench takes no value, while the other two need an output name directly after the mode,
    // giving for example --capture out --start 340 --until 350. The std::string makes this a
    // comparison of text, not of pointers.
    if (std::string(mode) != "--bench") args.insert(args.begin() + 1, "out");
    CommandLine clip = Parse(args);
    ASSERT_LT(clip.exitStatus, 0) << mode << ": " << clip.error;
    EXPECT_DOUBLE_EQ(clip.options.startSeconds, 340) << mode;
    EXPECT_TRUE(clip.options.headless) << mode;
  }

  CommandLine bench = Parse({"--bench", "--bench-frames=frames.csv", "--bench-chart", "chart.png"});
  ASSERT_LT(bench.exitStatus, 0) << bench.error;
  EXPECT_EQ(bench.options.benchFramesFile, "frames.csv");
  EXPECT_EQ(bench.options.benchChartFile, "chart.png");
}

TEST(CommandLine, RefusesWithTheOptionsOwnWords) {
  const std::string shotNeeds = "--shot needs a show time in seconds and a PNG file name";
  const std::string loopNeverEnds = "--loop is for watching: --capture, --frames and --bench take one pass of the show";
  // Each row pairs arguments with the whole message expected. Limits are tried at their edges:
  // --until 30 with --start 30 is refused because the end must be strictly later, and --loop is
  // refused with --bench even when --until is given.
  struct Case {
    std::vector<const char*> args;
    std::string error;
  } cases[] = {
      {{"--shot", "100", "--no-setup"}, shotNeeds},  // the next option is no file name
      {{"--shot", "100"}, shotNeeds},
      {{"--shot", "10", ""}, shotNeeds},
      {{"--shot", "0x10", "a.png"}, shotNeeds},  // decimal only
      {{"--shot", "1e3", "a.png"}, shotNeeds},
      {{"--shot", "nan", "a.png"}, shotNeeds},  // no time at all, though the number reader takes it
      {{"--capture=--no-setup"}, "--capture needs a video file name, for example quillon.mp4"},
      {{"--mode"}, "--mode needs a size such as 640x480 (16x16 up to 3840x2160)"},
      {{"--mode=12"}, "--mode needs a size such as 640x480 (16x16 up to 3840x2160)"},
      {{"--mode", "8x8"}, "--mode needs a size such as 640x480 (16x16 up to 3840x2160)"},
      {{"--display", "+1"}, "--display needs a display number from 0 to 9"},
      {{"--threads", "0"}, "--threads needs a count from 1 to 256"},
      {{"--start", "-3"}, "--start needs a show time in seconds"},
      {{"--bench", "--until", "NaN"}, "--until needs a show time in seconds"},
      {{"--scale", "zoom"}, "--scale needs fit, integer or stretch"},
      {{"--frobnicate"}, "unknown option '--frobnicate' (see quillon --help)"},
      {{"--bench", "--bench-frames"}, "--bench-frames needs a CSV file name"},
      {{"--bench-chart", "chart.png"}, "--bench-frames and --bench-chart go with --bench"},
      {{"stray"}, "unknown option 'stray' (see quillon --help)"},
      {{"--shot", "1", "a.png", "--capture", "b.mp4"}, "give only one of --shot, --capture, --frames and --bench"},
      {{"--bench", "--frames", "dir"}, "give only one of --shot, --capture, --frames and --bench"},
      {{"--start", "30", "--shot", "40", "x.png"}, "--start is not for --shot: a shot names its own show time"},
      {{"--capture", "c.mp4", "--start", "30", "--until", "30"}, "--until must come after --start"},
      {{"--frames", "dir", "--loop"}, loopNeverEnds},  // every pass starts the show time again
      {{"--bench", "--loop", "--until", "500"}, loopNeverEnds},
  };
  for (const Case& c : cases) {
    CommandLine parsed = Parse(c.args);
    EXPECT_EQ(parsed.exitStatus, 2) << c.error;
    EXPECT_EQ(parsed.error, c.error);
  }
}

TEST(CommandLine, HelpListsEveryOptionUnderItsHeading) {
  std::string help = HelpText();
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check.
  EXPECT_EQ(help.rfind("Usage: quillon [OPTION]...\n", 0), 0u);
  // The leading newlines tie each piece to the start of a line, and a double one also demands the
  // blank line before it.
  for (const char* line :
       {"\nSetup choices (with --no-setup the dialog is not shown):\n  --no-setup           start",
        "\n  --vsync, --no-vsync  wait", "\n  --shot SECONDS FILE  write",
        "\n                       of the picture's pixels)", "\n\n  --help               this text\n",
        "\n\nKeys:\n  Escape               end the show\n"})
    EXPECT_NE(help.find(line), std::string::npos) << line;
  CommandLine asked = Parse({"-h"});
  EXPECT_TRUE(asked.help);
}
