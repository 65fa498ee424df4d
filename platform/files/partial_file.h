// A file written under a name of its own beside the file it is to become, and renamed onto that
// name once it is whole: a failure, a crash or a second program writing the same name at once
// never leaves a half-written file under the target's name, and no file that happened to bear
// the temporary name is overwritten or removed.
#pragma once
#include <cstdio>
#include <string>

class PartialFile {
 public:
  // Makes a new, empty file in target's folder: hidden, named after target, a name no file had.
  // A target that names a folder is refused ("Is a directory").
  explicit PartialFile(const std::string& target);
  ~PartialFile();  // removes the file, unless it was put in place
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  // Whether the file was made (else Why says why it could not be).
  bool Made() const { return fd_ >= 0 || placed_; }
  // Why the file could not be made or put in place, for the user ("No such file or directory").
  const std::string& Why() const { return why_; }
  // Its name, for a writer that opens it by name itself.
  const std::string& Path() const { return path_; }
  // A stream that writes it; null when it was not made.
  std::FILE* Stream();
  // Closes the file and renames it onto the target; false, the file removed and Why set, when
  // writing it or renaming it failed.
  bool PutInPlace();

 private:
  std::string target_, path_, why_;
  int fd_ = -1;
  std::FILE* stream_ = nullptr;  // over fd_, once asked for
  bool placed_ = false;
};
