// A program started with arguments (no shell, so no argument can change the command) whose
// standard input (and further input pipes) we write; its standard error can be kept for the
// failure message.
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
  // inputs: pipes we write, the first its standard input, input n (n >= 1) its descriptor 2 + n
  // ("pipe:3" for ffmpeg). False with *error set when it cannot be started.
  bool Start(const std::string& program, const std::vector<std::string>& args, const std::string& errorLog,
             std::string* error, int inputs = 1);
  // Writes all bytes to an input; false once it has gone (broken pipe) or on error. One thread
  // at a time per input.
  bool Write(const void* data, size_t size, int input = 0);
  // Ends one input (the program sees its end of file).
  void CloseInput(int input);
  // Closes every input and waits; returns its exit status (-1 if killed or not started).
  int Finish();
  // Asks it to stop (SIGTERM) without waiting: writes to it fail from then on.
  void Stop();
  // Stops it at once and waits.
  void Kill();

 private:
  pid_t pid_ = -1;
  std::vector<int> inputFds_;  // -1 once closed
};

// The full path of program in PATH, or empty if it is not there.
std::string FindInPath(const std::string& program);
