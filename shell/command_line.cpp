// The command line over CLI11: one table of options, grouped as the help shows them, each with
// its value's parse and the words that refuse it. Options act in the order they are given, so a
// later one wins (--window --fullscreen is full screen).
#include "shell/command_line.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <functional>
#include <map>
#include <sstream>

namespace {

// Whole decimal numbers and decimal seconds only: no signs, blanks, hexadecimal or exponents.
bool ParseInt(std::string_view text, int lo, int hi, int* out) {
  int v = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '-' || v < lo || v > hi)
    return false;
  *out = v;
  return true;
}

bool ParseSeconds(std::string_view text, double* out) {
  double v = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
  // (from_chars reads "nan" and "inf" in any format; NaN fails the last test as it fails every one.)
  if (error != std::errc() || end != text.data() + text.size() || text.empty() || text[0] == '-' || !(v <= 100000))
    return false;
  *out = v;
  return true;
}

bool ParseSize(std::string_view text, int* w, int* h) {
  size_t x = text.find('x');
  return x != std::string_view::npos && ParseInt(text.substr(0, x), 16, 3840, w) &&
         ParseInt(text.substr(x + 1), 16, 2160, h);
}

bool ParseName(std::string_view text, std::string* out) {
  if (text.empty()) return false;
  *out = text;
  return true;
}

// The help's layout: each group under its heading (none for the last one), the option's names and
// value name in a 23-character column, then the keys.
class HelpLayout : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override {
    std::ostringstream out;
    out << app->get_description() << "\n";
    for (const std::string& group : app->get_groups()) {
      auto options = app->get_options([&](const CLI::Option* o) { return o->get_group() == group; });
      if (options.empty()) continue;
      out << "\n";
      if (group != kUntitled) out << group << ":\n";
      for (const CLI::Option* o : options) {
        std::string names = CLI::detail::join(
            o->get_lnames(), [](const std::string& n) { return "--" + n; }, ", ");
        std::string value = o->get_type_name();
        CLI::detail::format_help(out, names + (value.empty() ? "" : " " + value), o->get_description(), 23);
      }
    }
    out << "\n" << app->get_footer();
    return out.str();
  }
  static constexpr const char* kUntitled = "-";
};

using Values = std::vector<std::string>;

// Declares options on a CLI11 app, under the help's headings, and keeps what each one with a
// value answers when its value is missing.
class OptionTable {
 public:
  explicit OptionTable(CLI::App& app) : app_(app) {}

  // Options declared from now on appear under this heading (HelpLayout::kUntitled: none).
  void Group(std::string heading) { group_ = std::move(heading); }

  // A flag; names may hold a negated form ("--vsync,!--no-vsync"): set gets +1 or -1.
  void Flag(const std::string& names, const std::string& help, std::function<void(int)> set) {
    app_.add_flag_function(
            names, [set](int64_t n) { set(n < 0 ? -1 : 1); }, help)
        ->group(group_)
        ->trigger_on_parse();
  }

  // An option with `count` values. take returns false to refuse them with `refusal`, which is
  // also the answer to a value that is missing or begins with "--".
  void Value(const std::string& names, const std::string& valueName, const std::string& help, std::string refusal,
             std::function<bool(const Values&)> take, int count = 1) {
    auto check = [take, refusal](const Values& values) {
      for (const std::string& v : values)
        if (v.rfind("--", 0) == 0) throw CLI::ValidationError(refusal);
      if (!take(values)) throw CLI::ValidationError(refusal);
    };
    CLI::Option* option = app_.add_option_function<Values>(names, check, help);
    option->type_name(valueName)->expected(count)->group(group_)->trigger_on_parse();
    refusals_[option->get_name()] = std::move(refusal);
  }

  // What a parse error says: our refusal for the option it names, else CLI11's own words.
  std::string Refusal(const CLI::ParseError& error) const {
    std::string text = error.what();
    std::string name = text.substr(0, text.find(':'));
    auto found = refusals_.find(name);
    return found != refusals_.end() && text.size() > name.size() ? found->second : text;
  }

 private:
  CLI::App& app_;
  std::string group_;
  std::map<std::string, std::string> refusals_;
};

// The run modes that replace watching: at most one of them at a time.
constexpr const char* kRunModes[] = {"--shot", "--capture", "--frames", "--bench"};

void DeclareOptions(CLI::App& app, OptionTable& table, CommandLine& c) {
  AppOptions& o = c.options;
  app.description(
      "Usage: quillon [OPTION]...\n"
      "Plays Quillon, a real-time show by KESTREL. With no options: the setup dialog, then the show.");
  app.footer(
      "Keys:\n"
      "  Escape               end the show\n"
      "  Alt+Enter, F11       full screen / window\n"
      "  Space                pause / resume (picture and music)\n"
      "  M                    mute / unmute the music\n"
      "  Right, Left          5 seconds forward / back (with Shift: 30 seconds)\n"
      "  Page Down, Page Up   the start of the next / previous part\n"
      "  Home                 back to the start\n"
      "  F1                   show / hide the show time, the part and the frame rate\n"
      "  F12                  save the picture as a PNG in your pictures folder\n"
      "                       ($XDG_PICTURES_DIR, else ~/Pictures); the path is printed\n");
  auto size = [](int* w, int* h) { return [w, h](const Values& v) { return ParseSize(v[0], w, h); }; };
  auto seconds = [](double* s) { return [s](const Values& v) { return ParseSeconds(v[0], s); }; };
  auto name = [](std::string* s) { return [s](const Values& v) { return ParseName(v[0], s); }; };

  table.Group("Setup choices (with --no-setup the dialog is not shown)");
  table.Flag("--no-setup", "start at once with the choices below or the dialog's defaults",
             [&o](int) { o.noSetup = true; });
  table.Flag("--window", "play in a window", [&o](int) { o.fullScreen = false; });
  table.Flag("--fullscreen", "play full screen (the default)", [&o](int) { o.fullScreen = true; });
  table.Value("--mode", "WxH", "display mode, for example 800x600 (default 640x480)",
              "--mode needs a size such as 640x480 (16x16 up to 3840x2160)", size(&o.modeWidth, &o.modeHeight));
  table.Flag("--loop", "loop the show", [&o](int) { o.loop = true; });
  table.Flag("--fix-voodoo", "the compatibility variant for old 3D cards", [&o](int) { o.fixVoodoo = true; });
  table.Value("--display", "N", "the display (driver) to use, counted from 0; full screen opens on it",
              "--display needs a display number from 0 to 9",
              [&o](const Values& v) { return ParseInt(v[0], 0, 9, &o.display); });

  table.Group("Viewing");
  table.Flag("--no-audio", "play without the soundtrack", [&o](int) { o.noAudio = true; });
  table.Value("--start", "SECONDS",
              "begin at that show time (the show is replayed up to it, as a seek); also for\n"
              "--capture, --frames and --bench",
              "--start needs a show time in seconds", seconds(&o.startSeconds));
  table.Value("--scale", "MODE",
              "fit (keep 4:3 with black bars, the default), integer (whole multiples\n"
              "of the picture's pixels) or stretch (fill the window or screen)",
              "--scale needs fit, integer or stretch", [&o](const Values& v) {
                const std::map<std::string, FrameScaling> modes = {{"fit", FrameScaling::kFit},
                                                                   {"integer", FrameScaling::kInteger},
                                                                   {"stretch", FrameScaling::kStretch}};
                auto found = modes.find(v[0]);
                if (found == modes.end()) return false;
                o.scaling = found->second;
                return true;
              });
  table.Flag("--vsync,!--no-vsync", "wait for the display's refresh (the default, in a window too) / never",
             [&o](int on) { o.vsync = on > 0 ? 1 : 0; });
  table.Flag("--mode-switch", "full screen switches the display's mode (default: the desktop's own)",
             [&o](int) { o.modeSwitch = true; });

  table.Group("Running headless");
  table.Value(
      "--shot", "SECONDS FILE", "write the frame at that show time as a PNG and stop (again for more shots)",
      "--shot needs a show time in seconds and a PNG file name",
      [&o](const Values& v) {
        ShotRequest shot;
        if (!ParseSeconds(v[0], &shot.showSeconds) || !ParseName(v[1], &shot.file)) return false;
        o.shots.push_back(std::move(shot));
        return true;
      },
      2);
  table.Value("--capture", "FILE", "capture the show with its soundtrack to a video (FILE.mp4, .mkv, ...)",
              "--capture needs a video file name, for example quillon.mp4", name(&o.captureFile));
  table.Value("--frames", "DIR", "capture the show as numbered PNG frames in DIR instead",
              "--frames needs a folder for the PNG frames", name(&o.framesDir));
  table.Value("--until", "SECONDS", "end a capture or benchmark at that show time",
              "--until needs a show time in seconds", seconds(&o.untilSeconds));
  table.Flag("--bench", "play the whole show headless and print frame times per part", [&o](int) { o.bench = true; });
  table.Value("--bench-frames", "FILE", "with --bench: write every frame's time to a CSV file (show time, part, ms)",
              "--bench-frames needs a CSV file name", name(&o.benchFramesFile));
  table.Value("--bench-chart", "FILE", "with --bench: draw the frame times over the show as a PNG chart",
              "--bench-chart needs a PNG file name", name(&o.benchChartFile));
  table.Value("--fps", "N", "steps a second of the fixed-step clock (default 60)",
              "--fps needs a step rate from 1 to 1000",
              [&o](const Values& v) { return ParseInt(v[0], 1, 1000, &o.fixedStepFps); });
  table.Value("--size", "WxH", "render size (default 640x480, up to 3840x2160)",
              "--size needs a size such as 640x480 (16x16 up to 3840x2160)", size(&o.modeWidth, &o.modeHeight));
  table.Value("--threads", "N",
              "rasterizer worker threads, and --frames' PNG writers (default: one per\n"
              "core; while capturing video, three quarters of them draw)",
              "--threads needs a count from 1 to 256", [&o](const Values& v) {
                int n = 0;
                if (!ParseInt(v[0], 1, 256, &n)) return false;
                o.threads = static_cast<unsigned>(n);
                return true;
              });
  for (const char* mode : kRunModes)
    for (const char* other : kRunModes)
      if (mode != other) app.get_option(mode)->excludes(other);

  table.Group(HelpLayout::kUntitled);
  table.Flag("--help,-h", "this text", [&c](int) { c.help = true; });
  table.Flag("--version", "the program's version", [&c](int) { c.version = true; });
  table.Flag("--resources", "list the embedded pictures and scenes: name and size in bytes",
             [&c](int) { c.resources = true; });
}

// A CLI11 app with our options, no help flag of its own, and our layout of the help.
struct Parser {
  CLI::App app;
  OptionTable table{app};
  explicit Parser(CommandLine& command) {
    app.set_help_flag();
    app.allow_extras();
    app.formatter(std::make_shared<HelpLayout>());
    DeclareOptions(app, table, command);
  }
};

}  // namespace

std::string HelpText() {
  CommandLine unused;
  Parser parser(unused);
  return parser.app.help();
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine c;
  AppOptions& o = c.options;
  auto fail = [&](const std::string& text) {
    c.error = text;
    c.exitStatus = 2;
    return c;
  };
  Parser parser(c);
  try {
    parser.app.parse(argc, argv);
  } catch (const CLI::ExcludesError&) {
    return fail("give only one of --shot, --capture, --frames and --bench");
  } catch (const CLI::ParseError& error) {
    return fail(parser.table.Refusal(error));
  }
  if (!parser.app.remaining().empty())
    return fail("unknown option '" + parser.app.remaining().front() + "' (see quillon --help)");
  if ((!o.benchFramesFile.empty() || !o.benchChartFile.empty()) && !o.bench)
    return fail("--bench-frames and --bench-chart go with --bench");
  if (!o.shots.empty() && o.startSeconds > 0) return fail("--start is not for --shot: a shot names its own show time");
  if (o.untilSeconds >= 0 && o.untilSeconds <= o.startSeconds && o.startSeconds > 0)
    return fail("--until must come after --start");
  // (Each pass starts the show time again: a looped capture would never reach its end.)
  if (o.loop && (!o.captureFile.empty() || !o.framesDir.empty() || o.bench))
    return fail("--loop is for watching: --capture, --frames and --bench take one pass of the show");
  if (!o.shots.empty() || !o.captureFile.empty() || !o.framesDir.empty() || o.bench) {
    o.headless = true;
    o.noSetup = true;
    if (o.fixedStepFps == 0) o.fixedStepFps = 60;
  }
  return c;
}
