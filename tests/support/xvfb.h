// A private X server for window tests: starts Xvfb on a free display number, points DISPLAY and
// SDL's video driver at it, and stops it when the test ends. Available() is false (and the test
// should skip) when Xvfb is not installed or does not come up. whiteRoot paints the root window
// white, so a window that was never drawn into shows as white.
#pragma once
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

class Xvfb {
 public:
  explicit Xvfb(bool whiteRoot = false) {
    for (int n = 90; n < 140 && pid_ < 0; ++n) {
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      struct stat st;
      if (stat(lock.c_str(), &st) == 0 || stat(socket.c_str(), &st) == 0) continue;
      std::string display = ":" + std::to_string(n);
      const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                            whiteRoot ? "-wr" : nullptr, nullptr};
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
      posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
      pid_t pid;
      int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
      posix_spawn_file_actions_destroy(&actions);
      if (rc != 0) return;  // not installed
      for (int i = 0; i < 100; ++i) {
        if (stat(socket.c_str(), &st) == 0) {
          pid_ = pid;
          display_ = display;
          break;
        }
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) break;  // it gave up (display taken)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
      if (pid_ < 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
    }
    if (pid_ > 0) {
      setenv("DISPLAY", display_.c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
    }
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      unsetenv("DISPLAY");
    }
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool Available() const { return pid_ > 0; }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};
