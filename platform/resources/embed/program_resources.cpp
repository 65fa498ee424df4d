// The program's own table: the art set the build linked in beside this file (symbol quillon_art).
#include "platform/resources/resource_table.h"

static_assert(sizeof(void*) == 8 && sizeof(EmbeddedResource) == 24,
              "the generated table is written for 64-bit targets");

extern "C" const EmbeddedTable quillon_art;

const ResourceTable& ProgramResources() {
  static const ResourceTable table(quillon_art);
  return table;
}
