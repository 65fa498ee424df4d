// Opening by name (resource table, then the disk prefixes), reading and seeking in either kind.
#include "assets/resource_file.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The folders a disk file is looked for in, in order ('\' is a folder separator).
constexpr const char* kDiskPrefixes[] = {"GFX\\", "DATA\\", "", "MAPS\\", "c:\\3dsmax2.5\\maps\\"};

// The stat check comes first because fopen may succeed on a folder on POSIX systems. Links are
// followed, so a link to a regular file passes.
FILE* OpenRegularFile(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  return std::fopen(path.c_str(), "rb");
}

// The entry of folder whose name equals part without regard to case ("" when none).
std::string FindIgnoringCase(const fs::path& folder, const std::string& part) {
  // The error_code forms keep a missing or unreadable folder from throwing: the loop ends and ""
  // is returned.
  std::error_code error;
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
       it.increment(error)) {
    std::string entry = it->path().filename().string();
    if (EqualIgnoringCase(entry, part)) return entry;
  }
  return "";
}

}  // namespace

FILE* OpenDiskFileIgnoringCase(const std::string& path) {
  std::string unix = path;
  std::replace(unix.begin(), unix.end(), '\\', '/');
  // An exact spelling wins and spares the folder listings below.
  if (FILE* f = OpenRegularFile(unix)) return f;
  // Walk the path, taking at each step the entry that matches without regard to case.
  fs::path resolved = unix.starts_with('/') ? fs::path("/") : fs::path();
  // With "GFX\Logo.JPG" on a disk holding "GFX/logo.jpg", GFX is kept as it exists, Logo.JPG is
  // replaced by logo.jpg, and "GFX/logo.jpg" is opened.
  for (const fs::path& part : fs::path(unix).relative_path()) {
    std::string text = part.string();
    // A folder listing does not yield "." or "..", and a trailing separator gives an empty part,
    // so these are appended without a search.
    if (text.empty() || text == "." || text == "..") {
      resolved /= part;
      continue;
    }
    std::error_code error;
    if (!fs::exists(resolved / part, error)) {
      std::string match = FindIgnoringCase(resolved, text);
      if (match.empty()) return nullptr;
      text = match;
    }
    resolved /= text;
  }
  return OpenRegularFile(resolved.string());
}

ResourceFile::~ResourceFile() { Close(); }

bool ResourceFile::Open(const char* fileName) {
  if (file != nullptr || data != nullptr || fileName == nullptr || fileName[0] == '\0') return false;
  name = fileName;
  if (const EmbeddedResource* resource = resources_.Find(name)) {
    resourceHandle = resource;
    data = resource->data;
    // Clamping keeps a size above 32 bits from wrapping to a small one.
    resourceSize = static_cast<uint32_t>(std::min<uint64_t>(resource->size, UINT32_MAX));
    fromResource = true;
    position = 0;
    return true;
  }
  // On a POSIX system the "c:" prefix has no leading '/', so it is walked as a folder named "c:"
  // under the current one.
  for (const char* prefix : kDiskPrefixes) {
    file = OpenDiskFileIgnoringCase(prefix + name);
    if (file != nullptr) {
      fromResource = false;
      return true;
    }
  }
  return false;
}

uint32_t ResourceFile::Read(void* destination, uint32_t count) {
  if (file != nullptr) return static_cast<uint32_t>(std::fread(destination, 1, count, file));
  // Seek may leave the position beyond the end, so this test keeps the subtraction from wrapping.
  // With 10 bytes, position 8 and count 4, 2 bytes are copied and the next call returns 0.
  if (data == nullptr || position >= resourceSize) return 0;
  uint32_t copied = std::min(count, resourceSize - position);
  std::memcpy(destination, data + position, copied);
  position += copied;
  return copied;
}

void ResourceFile::Seek(int32_t offset) {
  if (file != nullptr)
    std::fseek(file, offset, SEEK_SET);
  else
    position = static_cast<uint32_t>(offset);
}

void ResourceFile::Close() {
  if (file != nullptr) {
    std::fclose(file);
    file = nullptr;
  }
  // The bytes belong to the table and are not freed here. Both pointers being null is what lets
  // Open run again.
  data = nullptr;
}

uint64_t ResourceFile::Remaining() const {
  if (file != nullptr) {
    struct stat info;
    long at = std::ftell(file);
    if (at < 0 || fstat(fileno(file), &info) != 0 || info.st_size < at) return 0;
    return static_cast<uint64_t>(info.st_size - at);
  }
  if (data == nullptr || position >= resourceSize) return 0;
  return resourceSize - position;
}
