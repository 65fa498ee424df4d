// ResourceFile over a test table of embedded files and over disk files in a scratch folder: the
// look-up order, refusals, reads at the end, and the JPEG source's end-of-image marker.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "assets/jpeg_source.h"
#include "assets/resource_file.h"
#include "tests/support/picture_files.h"

extern "C" const EmbeddedTable quillon_test_resources;

namespace {

// Handed to each ResourceFile below, so the embedded names found depend on this table and not on
// the pictures built into the program.
const ResourceTable kTestResources(quillon_test_resources);

std::vector<uint8_t> Bytes(const char* text) { return {text, text + std::strlen(text)}; }

// Reads from the current position, not from the start, until a read gives 0 bytes. The buffer is
// kept to 5 bytes so that even the short test texts need several reads, and only the n bytes
// received are appended, as the buffer has no terminator.
std::string ReadAll(ResourceFile& file) {
  std::string text;
  char buffer[5];
  while (uint32_t n = file.Read(buffer, sizeof buffer)) text.append(buffer, n);
  return text;
}

TEST(ResourceFile, OpensAnEmbeddedNameWhateverItsLetterCase) {
  for (const char* name : {"lens2.jpg", "LENS2.JPG", "Lens2.Jpg"}) {
    ResourceFile file(kTestResources);
    ASSERT_TRUE(file.Open(name)) << name;
    EXPECT_TRUE(file.fromResource);
    // The handle shows the name as the table spells it, while Name() further down returns the
    // spelling the caller asked for.
    EXPECT_STREQ(file.resourceHandle->name, "LENS2.JPG");
    EXPECT_EQ(file.resourceSize, 672u);
    EXPECT_EQ(file.Name(), name);
    file.Close();
    EXPECT_EQ(file.data, nullptr);
  }
}

TEST(ResourceFile, FindsDiskFilesUnderThePrefixesInOrder) {
  ScratchFolder scratch;
  // Each row adds one more file; the earliest prefix that has the name wins.
  struct Row {
    const char* path;
    const char* expected;
  };
  // The rows run from the last prefix searched to the first. Files of earlier rows stay on disk,
  // so each new one must win over all of them: gfx, then DATA, the current folder, MAPS and last
  // the 3dsmax folder.
  for (Row row : {Row{"c:/3dsmax2.5/maps/x.dat", "max"},
                  {"MAPS/x.dat", "maps"},
                  {"x.dat", "here"},
                  {"DATA/x.dat", "data"},
                  {"gfx/X.DAT", "gfx"}}) {
    pictures::WriteFile(row.path, Bytes(row.expected));
    ResourceFile file(kTestResources);
    ASSERT_TRUE(file.Open("x.dat")) << row.path;
    EXPECT_FALSE(file.fromResource);
    EXPECT_EQ(ReadAll(file), row.expected);
    file.Close();
  }
}

TEST(ResourceFile, BackslashesAreFoldersAndLetterCaseIsIgnoredOnDisk) {
  ScratchFolder scratch;
  pictures::WriteFile("gfx/lune.jpg", Bytes("moon"));
  pictures::WriteFile("data/maps/Stone.JPG", Bytes("stone"));
  // The first name is found through the gfx prefix, the second is already a path from the current
  // folder, and the third needs the DATA prefix in front of its own maps folder.
  for (auto [name, expected] :
       {std::pair{"Lune.jpg", "moon"}, {"GFX\\LUNE.JPG", "moon"}, {"maps\\stone.jpg", "stone"}}) {
    ResourceFile file(kTestResources);
    ASSERT_TRUE(file.Open(name)) << name;
    EXPECT_EQ(ReadAll(file), expected);
    file.Close();
  }
}

TEST(ResourceFile, RefusesAnOpenObjectAnEmptyNameAndAMissingName) {
  ScratchFolder scratch;
  std::filesystem::create_directories("gfx/folder.jpg");  // a folder is not a file
  ResourceFile file(kTestResources);
  EXPECT_FALSE(file.Open(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(file.Open(""));
  EXPECT_FALSE(file.Open("missing.jpg"));
  EXPECT_FALSE(file.Open("folder.jpg"));
  // The four refused calls above must leave the object closed and usable, since this one opens an
  // embedded file with the same object.
  ASSERT_TRUE(file.Open("notes.txt"));
  char first[6] = {};
  // Moves the position to 6 before the refused Open, so the read afterwards shows that neither the
  // file nor the place in it has changed.
  ASSERT_EQ(file.Read(first, 6), 6u);
  EXPECT_FALSE(file.Open("lens2.jpg"));
  EXPECT_EQ(file.Name(), "notes.txt");  // the open file stays in place
  EXPECT_EQ(ReadAll(file), " bytes");
  file.Close();
}

TEST(ResourceFile, AReadNearTheEndGivesTheRestThenNothing) {
  ScratchFolder scratch;
  pictures::WriteFile("disk.txt", Bytes("twelve bytes"));
  // The first name comes from the table and the second from disk. Both hold 12 bytes with the same
  // ending, so one set of checks covers both kinds of storage.
  for (const char* name : {"notes.txt", "disk.txt"}) {
    ResourceFile file(kTestResources);
    ASSERT_TRUE(file.Open(name));
    file.Seek(9);
    EXPECT_EQ(file.Remaining(), 3u) << name;
    // Zero-filled and larger than the 3 bytes left after position 9, so the text read is
    // terminated and can be compared as a string.
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 3u) << name;
    EXPECT_STREQ(buffer, "tes");
    EXPECT_EQ(file.Read(buffer, 8), 0u) << name;
    EXPECT_EQ(file.Remaining(), 0u) << name;
    file.Close();
  }
}

// A decompressor with the library's standard errors, reading through our source.
struct SourceRig {
  // The order matters: the error manager must be in place before jpeg_create_decompress, which
  // reports its own failures through it, and the source is attached afterwards because creation
  // clears the structure.
  SourceRig(ResourceFile& file) {
    info.err = jpeg_std_error(&errors);
    errors.output_message = [](j_common_ptr) {};  // count warnings, show nothing
    jpeg_create_decompress(&info);
    UseResourceFileSource(&info, file);
    info.src->init_source(&info);
  }
  ~SourceRig() { jpeg_destroy_decompress(&info); }
  // Asks for one refill and returns a copy of what it supplied. The bytes are not consumed, so
  // next_input_byte still points to the first of them.
  std::vector<uint8_t> Fill() {
    info.src->fill_input_buffer(&info);
    return {info.src->next_input_byte, info.src->next_input_byte + info.src->bytes_in_buffer};
  }
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
};

TEST(JpegSource, AfterTheLastBytesItWarnsAndSuppliesAnEndOfImageMarker) {
  ResourceFile file(kTestResources);
  ASSERT_TRUE(file.Open("LENS2.JPG"));
  // Leaves 10 of the 672 bytes, so the first refill gives real data and the second finds the end.
  file.Seek(672 - 10);
  SourceRig rig(file);
  EXPECT_EQ(rig.Fill().size(), 10u);
  EXPECT_EQ(rig.errors.num_warnings, 0);
  // FF D9 is the JPEG end-of-image marker. Supplying it lets the decoder finish with the data it
  // has, and the warning count is the sign that the file was cut.
  EXPECT_EQ(rig.Fill(), (std::vector<uint8_t>{0xFF, 0xD9}));
  EXPECT_EQ(rig.errors.num_warnings, 1);
  char text[JMSG_LENGTH_MAX];
  // The error manager keeps the last message code, so its text can still be built although
  // output_message shows nothing.
  rig.errors.format_message(reinterpret_cast<j_common_ptr>(&rig.info), text);
  EXPECT_STREQ(text, "Premature end of JPEG file");
  file.Close();
}

TEST(JpegSource, SkipsAcrossBufferRefills) {
  std::vector<uint8_t> big(3 * kJpegSourceBufferBytes);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i / 7);
  ScratchFolder scratch;
  pictures::WriteFile("big.bin", big);
  ResourceFile file(kTestResources);
  ASSERT_TRUE(file.Open("big.bin"));
  SourceRig rig(file);
  rig.Fill();
  // The first refill consumed nothing, so the skip starts at byte 0. It runs through the whole
  // first buffer and 1000 bytes into the next, which a plain pointer move inside the buffer could
  // not do.
  rig.info.src->skip_input_data(&rig.info, static_cast<long>(kJpegSourceBufferBytes + 1000));
  EXPECT_EQ(*rig.info.src->next_input_byte, big[kJpegSourceBufferBytes + 1000]);
  file.Close();
}

}  // namespace
