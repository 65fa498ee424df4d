// A file name and a recipe of reads and seeks from the input: the name is looked up as the
// loaders look it up (resource first, then the disk folders, then the picture loader's base-name
// and extension rules), and the open file is read in the pieces the recipe asks for.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "assets/picture_loader.h"
#include "assets/resource_file.h"
#include "fuzz/fuzz_resources.h"
#include "platform/crt/message_text.h"

namespace {

// Reads and seeks in turn, each step two bytes of the recipe: a read count or a seek offset.
void ReadAsRecipeSays(ResourceFile& file, const uint8_t* recipe, size_t size) {
  uint8_t buffer[512];
  for (size_t i = 0; i + 1 < size; i += 2) {
    const uint32_t amount = static_cast<uint32_t>(recipe[i + 1]) << 1;
    if (recipe[i] & 1) {
      file.Seek(static_cast<int32_t>(amount) - 256);
    } else if (file.Read(buffer, amount) > amount) {
      __builtin_trap();  // more bytes than asked for
    }
    if (file.Remaining() > file.resourceSize && file.fromResource) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The name runs to the first NUL; the rest is the recipe and the resources' content.
  const void* end = std::memchr(data, 0, size);
  const size_t nameLength = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - data) : size;
  const std::string name(reinterpret_cast<const char*>(data), nameLength);
  const uint8_t* rest = data + (end ? nameLength + 1 : size);
  const size_t restSize = size - static_cast<size_t>(rest - data);
  ServeFuzzInput(rest, restSize);

  ResourceFile file;
  if (file.Open(name)) {
    ReadAsRecipeSays(file, rest, restSize);
    file.Close();
  }
  try {
    LoadPicture(name, 0xF800, nullptr);
  } catch (const MessageText&) {
    // refused with a message: what the show reports
  }
  return 0;
}
