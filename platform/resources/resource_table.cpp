// Look-up and listing over a table of embedded resources.
#include "platform/resources/resource_table.h"

#include <cinttypes>
#include <algorithm>

// Only A to Z are folded, and both lengths must agree, so a name never matches a mere prefix.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

const EmbeddedResource* ResourceTable::Find(std::string_view name) const {
  // Scans from the front: of names differing only in case, the earliest entry wins. Each name must
  // be a null-terminated string.
  for (const EmbeddedResource& entry : entries_)
    if (EqualIgnoringCase(entry.name, name)) return &entry;
  return nullptr;
}

void ListResources(FILE* out, const ResourceTable& table) {
  for (const EmbeddedResource& entry : table.Entries()) std::fprintf(out, "%s %" PRIu64 "\n", entry.name, entry.size);
}
