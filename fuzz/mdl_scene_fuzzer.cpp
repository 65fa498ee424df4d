// An MDL file from the input, read by the scene reader and set up as the show does after a
// load: the animation precompute, the material links and the lighting bake.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_resources.h"
#include "platform/crt/message_text.h"
#include "scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ServeFuzzInput(data, size);
  Scene scene;
  scene.lightFloor = {40, 40, 40};
  try {
    scene.Load("fuzz.mdl");
  } catch (const MessageText&) {
    // refused with a message: what the show reports
  }
  return 0;
}
