// Running programs from a test: Spawned starts one (looked up in PATH, the test's environment),
// waits for it with a time limit and kills it if it is still running when the test ends;
// RunCommand runs a shell line to its end and keeps what it wrote.
#pragma once
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <cstdio>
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
  // Seconds of processor time it has used so far (all its threads); 0 once it has ended.
  double ProcessorSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string line;
    std::getline(stat, line);
    size_t end = line.rfind(')');  // the name may hold spaces; the fields follow it
    if (end == std::string::npos) return 0;
    std::istringstream fields(line.substr(end + 2));
    std::string field;
    unsigned long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14) user = std::stoul(field);
      if (i == 15) system = std::stoul(field);
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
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

// What a finished command line did: its exit status (-1 when a signal ended it or it could not
// start) and everything it wrote on its standard output.
struct CommandRun {
  int status = -1;
  std::string output;
};

// Runs line through the shell from the test's current folder and waits for its end. The line is
// the test's own; add 2>&1 to keep the errors too.
inline CommandRun RunCommand(const std::string& line) {
  CommandRun run;
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}
