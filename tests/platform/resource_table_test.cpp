// The build's embedding: a fixture folder and the program's art folder against their tables,
// the case-blind look-up and the listing that `quillon --resources` prints.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/resources/resource_table.h"

// Two embedded tables are checked against the folders they were built from: the fixture table,
// declared here by its C symbol name, and the program's own, reached through ProgramResources().
// Both go through one helper, which looks up each file on disk and then compares totals; the
// remaining tests use only the fixture table, for look-up and for the printed listing.
extern "C" const EmbeddedTable quillon_test_resources;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty vector, not an error.
std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every file of folder is in table under its own name with the same bytes, and nothing else is.
void ExpectTableHoldsFolder(const ResourceTable& table, const fs::path& folder) {
  size_t files = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    std::string name = entry.path().filename().string();
    const EmbeddedResource* resource = table.Find(name);
    // ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_NE(resource, nullptr) << name;
    EXPECT_STREQ(resource->name, name.c_str());
    std::vector<uint8_t> bytes = FileBytes(entry.path());
    // Sizes must match first, because std::equal below reads bytes.size() bytes from
    // resource->data.
    ASSERT_EQ(resource->size, bytes.size()) << name;
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), resource->data)) << name;
  }
  // Every file was found by name above, so equal totals rule out extra entries.
  EXPECT_EQ(table.Entries().size(), files);
}

TEST(ResourceTable, HoldsEveryFileOfTheFixtureFolderInNameOrder) {
  ResourceTable table(quillon_test_resources);
  ExpectTableHoldsFolder(table, fs::path(QUILLON_SOURCE_DIR) / "tests/platform/resource_fixtures");
  ASSERT_EQ(table.Entries().size(), 2u);
  EXPECT_STREQ(table.Entries()[0].name, "LENS2.JPG");
  EXPECT_STREQ(table.Entries()[1].name, "Notes.txt");
}

TEST(ResourceTable, FindsANameWhateverItsLetterCase) {
  ResourceTable table(quillon_test_resources);
  // Results are compared by address, so Find has to return the very element that Entries()
  // exposes.
  const EmbeddedResource* lens = &table.Entries()[0];
  struct Case {
    const char* name;
    const EmbeddedResource* found;
  };
  for (Case c : {Case{"lens2.jpg", lens},
                 {"LENS2.JPG", lens},
                 {"Lens2.Jpg", lens},
                 {"NOTES.TXT", &table.Entries()[1]},
                 {"lens2.jpeg", nullptr},
                 {"lens2", nullptr},
                 {"", nullptr},
                 {"gfx\\lens2.jpg", nullptr}})
    EXPECT_EQ(table.Find(c.name), c.found) << c.name;
}

TEST(ResourceTable, ProgramTableHoldsTheEmbeddedArtFolder) {
  ExpectTableHoldsFolder(ProgramResources(), QUILLON_EMBEDDED_ART_DIR);
}

TEST(ResourceTable, ListingGivesNameAndSizeALine) {
  char* text = nullptr;
  size_t length = 0;
  // open_memstream sets text and length reliably only after a flush or close, hence fclose before
  // the comparison; the buffer is malloc'd and must be freed here.
  FILE* out = open_memstream(&text, &length);
  ListResources(out, ResourceTable(quillon_test_resources));
  std::fclose(out);
  EXPECT_EQ(std::string(text, length), "LENS2.JPG 672\nNotes.txt 12\n");
  std::free(text);
}

}  // namespace
