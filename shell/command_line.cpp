#include "shell/command_line.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

bool ParseInt(const char* text, int lo, int hi, int* out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

bool ParseSeconds(const char* text, double* out) {
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(v >= 0) || v > 100000) return false;
  *out = v;
  return true;
}

bool ParseSize(const char* text, int* w, int* h) {
  std::string_view s(text);
  size_t x = s.find('x');
  if (x == std::string_view::npos) return false;
  std::string a(s.substr(0, x)), b(s.substr(x + 1));
  return ParseInt(a.c_str(), 16, 3840, w) && ParseInt(b.c_str(), 16, 2160, h);
}

}  // namespace

const char* HelpText() {
  return "Usage: quillon [OPTION]...\n"
         "Plays Quillon, a real-time show by KESTREL. With no options: the setup dialog, then the show.\n"
         "\n"
         "Setup choices (with --no-setup the dialog is not shown):\n"
         "  --no-setup           start at once with the choices below or the dialog's defaults\n"
         "  --window             play in a window\n"
         "  --fullscreen         play full screen (the default)\n"
         "  --mode WxH           display mode, for example 800x600 (default 640x480)\n"
         "  --loop               loop the show\n"
         "  --fix-voodoo         the compatibility variant for old 3D cards\n"
         "  --display N          the display (driver) to use, counted from 0; full screen opens on it\n"
         "\n"
         "Viewing:\n"
         "  --no-audio           play without the soundtrack\n"
         "  --start SECONDS      begin at that show time (the show is replayed up to it, as a seek)\n"
         "  --scale MODE         fit (keep 4:3 with black bars, the default), integer (whole multiples\n"
         "                       of the picture's pixels) or stretch (fill the window or screen)\n"
         "  --vsync, --no-vsync  wait for the display's refresh always / never (default: full screen only)\n"
         "  --mode-switch        full screen switches the display's mode (default: the desktop's own)\n"
         "\n"
         "Running headless:\n"
         "  --shot SECONDS FILE  write the frame at that show time as a PNG and stop\n"
         "  --capture FILE       capture the show with its soundtrack to a video (FILE.mp4, .mkv, ...)\n"
         "  --frames DIR         capture the show as numbered PNG frames in DIR instead\n"
         "  --until SECONDS      end a capture or benchmark at that show time\n"
         "  --bench              play the whole show headless and print frame times per part\n"
         "  --fps N              steps a second of the fixed-step clock (default 60)\n"
         "  --size WxH           render size (default 640x480, up to 3840x2160)\n"
         "  --threads N          rasterizer worker threads (default: one per core)\n"
         "\n"
         "  --help               this text\n"
         "  --version            the program's version\n"
         "  --resources          list the embedded pictures and scenes: name and size in bytes\n"
         "\n"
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
         "                       ($XDG_PICTURES_DIR, else ~/Pictures); the path is printed\n";
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine c;
  AppOptions& o = c.options;
  auto fail = [&](const std::string& text) {
    c.error = text;
    c.exitStatus = 2;
    return c;
  };
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--help" || a == "-h") {
      c.help = true;
    } else if (a == "--version") {
      c.version = true;
    } else if (a == "--resources") {
      c.resources = true;
    } else if (a == "--no-setup") {
      o.noSetup = true;
    } else if (a == "--window") {
      o.fullScreen = false;
    } else if (a == "--fullscreen") {
      o.fullScreen = true;
    } else if (a == "--loop") {
      o.loop = true;
    } else if (a == "--fix-voodoo") {
      o.fixVoodoo = true;
    } else if (a == "--mode" || a == "--size") {
      const char* v = value();
      if (!v || !ParseSize(v, &o.modeWidth, &o.modeHeight))
        return fail(std::string(a) + " needs a size such as 640x480 (16x16 up to 3840x2160)");
    } else if (a == "--display") {
      const char* v = value();
      if (!v || !ParseInt(v, 0, 9, &o.display)) return fail("--display needs a display number from 0 to 9");
    } else if (a == "--fps") {
      const char* v = value();
      if (!v || !ParseInt(v, 1, 1000, &o.fixedStepFps)) return fail("--fps needs a step rate from 1 to 1000");
    } else if (a == "--threads") {
      int n = 0;
      const char* v = value();
      if (!v || !ParseInt(v, 1, 256, &n)) return fail("--threads needs a count from 1 to 256");
      o.threads = static_cast<unsigned>(n);
    } else if (a == "--shot") {
      const char* t = value();
      const char* f = value();
      if (!t || !f || !ParseSeconds(t, &o.shotSeconds)) return fail("--shot needs a show time in seconds and a PNG file name");
      o.shotFile = f;
    } else if (a == "--capture") {
      const char* f = value();
      if (!f || !*f) return fail("--capture needs a video file name, for example quillon.mp4");
      o.captureFile = f;
    } else if (a == "--frames") {
      const char* f = value();
      if (!f || !*f) return fail("--frames needs a folder for the PNG frames");
      o.framesDir = f;
    } else if (a == "--until") {
      const char* t = value();
      if (!t || !ParseSeconds(t, &o.untilSeconds)) return fail("--until needs a show time in seconds");
    } else if (a == "--no-audio") {
      o.noAudio = true;
    } else if (a == "--start") {
      const char* t = value();
      if (!t || !ParseSeconds(t, &o.startSeconds)) return fail("--start needs a show time in seconds");
    } else if (a == "--scale") {
      const char* v = value();
      std::string_view mode = v ? v : "";
      if (mode == "fit") o.scaling = FrameScaling::kFit;
      else if (mode == "integer") o.scaling = FrameScaling::kInteger;
      else if (mode == "stretch") o.scaling = FrameScaling::kStretch;
      else return fail("--scale needs fit, integer or stretch");
    } else if (a == "--vsync") {
      o.vsync = 1;
    } else if (a == "--no-vsync") {
      o.vsync = 0;
    } else if (a == "--mode-switch") {
      o.modeSwitch = true;
    } else if (a == "--bench") {
      o.bench = true;
    } else {
      return fail("unknown option '" + std::string(a) + "' (see quillon --help)");
    }
  }
  if ((o.shotSeconds >= 0 || !o.captureFile.empty() || !o.framesDir.empty() || o.bench) && o.startSeconds > 0)
    return fail("--start is for watching; --shot, --capture and --bench play from the start");
  if (o.shotSeconds >= 0 || !o.captureFile.empty() || !o.framesDir.empty() || o.bench) {
    o.headless = true;
    o.noSetup = true;
    if (o.fixedStepFps == 0) o.fixedStepFps = 60;
  }
  return c;
}
