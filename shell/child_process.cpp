/*
 * Runs a program fed through pipes. Start makes the pipes and spawns it, Write and CloseInput work
 * on inputFds_ by input number, and Finish closes what is left and collects the exit status. pid_
 * is above 0 only between a successful Start and Finish, which is how the destructor, Stop and
 * Finish know whether there is a process to deal with. Start does not use FindInPath: posix_spawnp
 * does its own search.
 */
#include "shell/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

std::string FindInPath(const std::string& program) {
  if (program.find('/') != std::string::npos) return access(program.c_str(), X_OK) == 0 ? program : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + program;
    struct stat st;
    // Empty PATH entries are skipped (end equals start), and the file type is tested because
    // directories can carry the execute bit too.
    if (end > start && stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return "";
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0) Finish();
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args, const std::string& errorLog,
                         std::string* error, int inputs) {
  std::vector<int> readEnds;
  inputFds_.clear();
  auto closeAll = [&] {
    for (int fd : readEnds) close(fd);
    for (int fd : inputFds_) close(fd);
    readEnds.clear();
    inputFds_.clear();
  };
  for (int i = 0; i < inputs; ++i) {
    int fds[2];
    // Close-on-exec keeps the write ends out of the child: holding one itself, it would never see
    // end of file on its input. The dup2 copies made below do not inherit the flag.
    if (pipe2(fds, O_CLOEXEC) != 0) {
      *error = std::strerror(errno);
      closeAll();
      return false;
    }
    readEnds.push_back(fds[0]);
    inputFds_.push_back(fds[1]);
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int i = 0; i < inputs; ++i) posix_spawn_file_actions_adddup2(&actions, readEnds[i], i == 0 ? 0 : 2 + i);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errorLog.empty() ? "/dev/null" : errorLog.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int rc = posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With a read end still open here, writing to a program that has exited would fill the pipe and
  // block instead of failing.
  for (int fd : readEnds) close(fd);
  readEnds.clear();
  if (rc != 0) {
    closeAll();
    pid_ = -1;
    *error = std::strerror(rc);
    return false;
  }
  return true;
}

bool ChildProcess::Write(const void* data, size_t size, int input) {
  if (input < 0 || input >= static_cast<int>(inputFds_.size())) return false;
  const int fd = inputFds_[input];
  const char* p = static_cast<const char*>(data);
  while (size > 0 && fd >= 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return fd >= 0;
}

void ChildProcess::CloseInput(int input) {
  if (input < 0 || input >= static_cast<int>(inputFds_.size()) || inputFds_[input] < 0) return;
  close(inputFds_[input]);
  inputFds_[input] = -1;
}

int ChildProcess::Finish() {
  // Closed before the wait: a program that reads to end of file would otherwise never exit.
  for (int i = 0; i < static_cast<int>(inputFds_.size()); ++i) CloseInput(i);
  inputFds_.clear();
  if (pid_ <= 0) return -1;
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ChildProcess::Stop() {
  if (pid_ > 0) kill(pid_, SIGTERM);
}

void ChildProcess::Kill() {
  Stop();
  Finish();
}
