// A program the test starts (looked up in PATH, the test's environment), waited for with a time
// limit, and killed if it is still running when the test ends.
#pragma once
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

class Spawned {
 public:
  Spawned(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::vector<std::string> all{path};
    all.insert(all.end(), args.begin(), args.end());
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
  }
  ~Spawned() {
    if (pid_ > 0 && Wait(std::chrono::milliseconds(0)) == kRunning) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Spawned(const Spawned&) = delete;
  Spawned& operator=(const Spawned&) = delete;

  static constexpr int kRunning = -2;
  bool Started() const { return pid_ > 0; }
  // The exit status (-1 if killed by a signal), or kRunning if it has not ended within limit.
  int Wait(std::chrono::milliseconds limit) {
    if (done_) return status_;
    auto end = std::chrono::steady_clock::now() + limit;
    do {
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_) {
        done_ = true;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return status_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < end);
    return kRunning;
  }
  void Terminate() { Signal(SIGTERM); }
  void Signal(int signal) {
    if (pid_ > 0 && !done_) kill(pid_, signal);
  }

 private:
  pid_t pid_ = -1;
  bool done_ = false;
  int status_ = 0;
};

