// A program started with arguments (no shell, so no argument can change the command) whose
// standard input we write; its standard error can be kept for the failure message.
#pragma once
#include <string>
#include <vector>

#include <sys/types.h>

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // closes the pipe and waits for the program
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts program (looked up in PATH) with args; its stderr goes to errorLog (a file path).
  // False with *error set when it cannot be started.
  bool Start(const std::string& program, const std::vector<std::string>& args, const std::string& errorLog,
             std::string* error);
  // Writes all bytes to its standard input; false once it has gone (broken pipe) or on error.
  bool Write(const void* data, size_t size);
  // Closes its standard input and waits; returns its exit status (-1 if killed or not started).
  int Finish();
  // Stops it at once (SIGTERM) and waits.
  void Kill();

 private:
  pid_t pid_ = -1;
  int stdinFd_ = -1;
};

// The full path of program in PATH, or empty if it is not there.
std::string FindInPath(const std::string& program);
