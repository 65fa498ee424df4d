// One table, rewritten for each input: the entries point into the fuzzer's own buffer.
#include "fuzz/fuzz_resources.h"

#include "platform/resources/resource_table.h"

namespace {

EmbeddedResource entries[] = {{"fuzz.jpg", nullptr, 0}, {"fuzz.mdl", nullptr, 0}, {"fuzz.tga", nullptr, 0}};
const EmbeddedTable table{entries, sizeof entries / sizeof entries[0]};

}  // namespace

void ServeFuzzInput(const uint8_t* data, size_t size) {
  for (EmbeddedResource& entry : entries) {
    entry.data = data;
    entry.size = size;
  }
}

const ResourceTable& ProgramResources() {
  static const ResourceTable resources(table);
  return resources;
}
