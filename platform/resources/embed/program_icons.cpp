// The program's icon resources, linked in beside this file (symbol quillon_icons).
#include "platform/resources/resource_table.h"

extern "C" const EmbeddedTable quillon_icons;

const ResourceTable& ProgramIcons() {
  static const ResourceTable table(quillon_icons);
  return table;
}
