#include "shell/progress_line.h"

#include <cstdio>
#include <unistd.h>

ProgressLine::ProgressLine() : terminal_(isatty(2) != 0) {}

void ProgressLine::Update(const std::string& text) {
  if (!terminal_) return;
  auto now = std::chrono::steady_clock::now();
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
