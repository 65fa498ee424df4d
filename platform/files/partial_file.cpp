// The partial file's name: the target's, hidden, with a random part tried until no file has it.
#include "platform/files/partial_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace {

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

PartialFile::PartialFile(const std::string& target) : target_(target) {
  // (A folder in the target's place would be found only by the rename, once all is written.)
  struct stat standing {};
  if (NameOf(target).empty() || (::stat(target.c_str(), &standing) == 0 && S_ISDIR(standing.st_mode))) {
    why_ = std::strerror(EISDIR);
    return;
  }
  std::random_device seed;
  std::mt19937 pick(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    char tag[16];
    std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(pick()));
    std::string path = FolderOf(target) + "." + NameOf(target) + "." + tag + ".part";
    // (Created here or not at all: another file of that name is never opened.)
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      path_ = path;
      return;
    }
    if (errno != EEXIST) break;
  }
  why_ = std::strerror(errno);
}

PartialFile::~PartialFile() {
  if (stream_ != nullptr)
    std::fclose(stream_);
  else if (fd_ >= 0)
    ::close(fd_);
  if (Made() && !placed_) std::remove(path_.c_str());
}

std::FILE* PartialFile::Stream() {
  if (stream_ == nullptr && fd_ >= 0) {
    stream_ = ::fdopen(fd_, "wb");
    if (stream_ == nullptr) why_ = std::strerror(errno);
  }
  return stream_;
}

bool PartialFile::PutInPlace() {
  if (!Made()) return false;
  int closed = stream_ != nullptr ? std::fclose(stream_) : ::close(fd_);
  int error = closed != 0 ? errno : 0;
  stream_ = nullptr;
  fd_ = -1;
  if (error == 0 && std::rename(path_.c_str(), target_.c_str()) != 0) error = errno;
  if (error == 0) {
    placed_ = true;
    return true;
  }
  std::remove(path_.c_str());
  path_.clear();
  why_ = std::strerror(error);
  return false;
}
