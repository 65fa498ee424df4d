// A JPEG picture from the input, loaded as a texture's picture is: the size limits, the decoding
// and the conversion to the 16-bit layouts the display may have.
#include <cstddef>
#include <cstdint>

#include "assets/picture_loader.h"
#include "fuzz/fuzz_resources.h"
#include "platform/crt/message_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ServeFuzzInput(data, size);
  for (DWORD redMask : {0xF800u, 0x7C00u}) {
    try {
      LoadPicture("maps\\fuzz.jpg", redMask, nullptr);
    } catch (const MessageText&) {
      return 0;  // refused with a message: what the show reports
    }
  }
  return 0;
}
