/*
 * Two functions build the progress text, and ProgressLine puts it on standard error, redrawing in
 * place with a carriage return and an erase-line sequence. shown_ remembers whether such a line is
 * standing, so Finish and Clear erase only what Update wrote.
 */
#include "shell/progress_line.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

std::string ShowProgress(double showTime, double start, double end, long frames,
                         std::chrono::steady_clock::time_point begin, int fps) {
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  double framesPerSecond = wall > 0 ? static_cast<double>(frames) / wall : 0;
  double done = std::clamp((showTime - start) / std::max(1e-9, end - start), 0.0, 1.0);
  // Show time left times fps gives the frames still to draw: 10 s at 60 fps is 600 frames, or 20 s
  // at 30 frames a second of wall time.
  double left = framesPerSecond > 0 ? (end - showTime) * fps / framesPerSecond : 0;
  int filled = static_cast<int>(done * 30);
  char line[160];
  // The precision cuts the 30 marks to filled and the width pads the rest: half done gives 15
  // marks and 15 spaces.
  std::snprintf(line, sizeof line, "[%.*s%*s] %5.1f / %.0f s  %5.1f fps  %3.0f s left", filled,
                "##############################", 30 - filled, "", showTime, end, framesPerSecond, left > 0 ? left : 0);
  return line;
}

std::string ReplayProgress(double start, double showTime) {
  char line[120];
  std::snprintf(line, sizeof line, "replaying the show to %.1f s: %.1f s", start, showTime);
  return line;
}

ProgressLine::ProgressLine() : terminal_(isatty(2) != 0) {}

void ProgressLine::Update(const std::string& text) {
  if (!terminal_) return;
  auto now = std::chrono::steady_clock::now();
  // The first text after a Clear or Finish is not held back, since shown_ is false then.
  if (shown_ && now - lastUpdate_ < std::chrono::milliseconds(100)) return;
  lastUpdate_ = now;
  shown_ = true;
  std::fprintf(stderr, "\r\33[K%s", text.c_str());
  std::fflush(stderr);
}

void ProgressLine::Finish(const std::string& text) {
  std::fprintf(stderr, "%s%s\n", shown_ ? "\r\33[K" : "", text.c_str());
  shown_ = false;
}

void ProgressLine::Clear() {
  if (shown_) std::fputs("\r\33[K", stderr);
  shown_ = false;
}
