// What a headless run says about itself on standard error: on a terminal one line that it
// rewrites as it goes (at most ten times a second), and in every case one summary line at the end.
#pragma once
#include <chrono>
#include <string>

// A run through the show from start to end, for Update: a bar of how far it has come, the show
// time reached, the frames a second made (frames since begin) and the seconds left at that rate
// (fps: frames a second of show time).
std::string ShowProgress(double showTime, double start, double end, long frames,
                         std::chrono::steady_clock::time_point begin, int fps);
// The replay up to a run's start, for Update.
std::string ReplayProgress(double start, double showTime);

class ProgressLine {
 public:
  ProgressLine();  // looks whether standard error is a terminal
  bool OnTerminal() const { return terminal_; }
  // Rewrites the line on a terminal, unless it was written less than 0.1 s ago; else nothing.
  void Update(const std::string& text);
  // The summary: replaces the progress line on a terminal; always printed, with a newline.
  void Finish(const std::string& text);
  // Ends the progress line (on a terminal) so that a message can follow on a line of its own.
  void Clear();

 private:
  bool terminal_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point lastUpdate_{};
};
