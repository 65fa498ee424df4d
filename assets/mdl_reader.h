// The MDL scene file reader: one forward pass over the file into its records (scene/ builds the
// scene from them). Every read is checked: a short file and counts that could not fit in the rest
// of the file are refused with a message naming the file.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "assets/mdl_records.h"

class ResourceFile;

// Where the reader's bytes come from: an open ResourceFile in the show, memory in tests.
class MdlSource {
 public:
  virtual ~MdlSource() = default;
  // Copies up to count bytes from the current position onwards; returns how many it copied.
  virtual uint32_t Read(void* destination, uint32_t count) = 0;
  // Bytes left after the current position.
  virtual uint64_t Remaining() const = 0;
  // The file's name, for messages.
  virtual std::string Name() const = 0;
};

// The reader's view of an open ResourceFile (which must outlive it).
class ResourceFileSource final : public MdlSource {
 public:
  explicit ResourceFileSource(ResourceFile& file) : file_(file) {}
  uint32_t Read(void* destination, uint32_t count) override;
  uint64_t Remaining() const override;
  std::string Name() const override;

 private:
  ResourceFile& file_;
};

// The reader's view of bytes in memory (a file read whole, or made by a test).
class MemoryMdlSource final : public MdlSource {
 public:
  explicit MemoryMdlSource(std::vector<uint8_t> bytes, std::string name = "test.mdl")
      : bytes_(std::move(bytes)), name_(std::move(name)) {}
  uint32_t Read(void* destination, uint32_t count) override;
  uint64_t Remaining() const override { return bytes_.size() - position_; }
  std::string Name() const override { return name_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t position_ = 0;
  std::string name_;
};

// Reads a whole scene file's records. Throws a MessageText: "File [%s] is not a valid MDL file.",
// "Wrong MDL Version for file [%s]\n (is %d.%d, should be %d.%d)", or a message saying the file
// is truncated or corrupt.
mdl::SceneFile ReadMdl(MdlSource& source);

// The largest frame count a file may give (file frames, about an hour of animation): the
// animation holds one record per scene frame for every animated quantity.
constexpr uint32_t kMaxMdlFrames = 1u << 17;
