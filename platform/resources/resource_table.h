// Named blobs linked into the program by the build (the RAW resources of the executable): the
// table layout the build's generator writes, case-blind look-up by name, and the listing.
// Tables are read-only data of the executable image: always valid, never freed.
#pragma once
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

struct EmbeddedResource {
  const char* name;     // the file's name as it was in the embedded folder
  const uint8_t* data;  // size bytes
  uint64_t size;        // bytes
};

// What the generator (embed_folder.cmake) writes under a table's symbol: keep the two in step.
struct EmbeddedTable {
  const EmbeddedResource* entries;  // count entries, sorted by name
  uint64_t count;
};

class ResourceTable {
 public:
  constexpr explicit ResourceTable(const EmbeddedTable& table) : entries_(table.entries, table.count) {}
  std::span<const EmbeddedResource> Entries() const { return entries_; }
  // The first resource whose name equals name without regard to letter case (ASCII); null if none.
  const EmbeddedResource* Find(std::string_view name) const;

 private:
  std::span<const EmbeddedResource> entries_;
};

// Whether a and b are equal without regard to letter case (ASCII letters only; no locale).
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// The art set linked into this program (defined with it, in quillon_embedded_art).
const ResourceTable& ProgramResources();
// The program's icons, "101.png" its window's (defined in quillon_program_icons).
const ResourceTable& ProgramIcons();

// One line per resource, in table order: its name, a space and its size in bytes.
void ListResources(FILE* out, const ResourceTable& table);
