// Files written beside their name and renamed onto it: two writers of one name at once, a writer
// that gives up, a folder that is not there, and the mode the placed file gets.
#include "platform/files/partial_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "tests/support/scratch_folder.h"

namespace {

// Opens the path afresh on each call, so it sees whichever file holds the name at that moment; one
// that cannot be opened reads as empty.
std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(PartialFile, TwoWritersOfOneNameAtOnceEachPutAWholeFileInPlace) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const std::string target = (scratch / "shot.png").string();
  PartialFile first(target), second(target);
  ASSERT_TRUE(first.Made() && second.Made()) << first.Why() << second.Why();
  // Each writer needs a partial file of its own, or the interleaved writes below would mix in one
  // file.
  EXPECT_NE(first.Path(), second.Path());
  std::fputs("the first ", first.Stream());
  std::fputs("the second, longer than the first", second.Stream());
  std::fputs("writer", first.Stream());

  ASSERT_TRUE(second.PutInPlace()) << second.Why();
  EXPECT_EQ(Contents(target), "the second, longer than the first");
  // The last rename wins and replaces the file whole: 16 characters, with no tail left from the 33
  // before. The stream is still open here, so its buffered text must be written out as part of
  // placing.
  ASSERT_TRUE(first.PutInPlace()) << first.Why();
  EXPECT_EQ(Contents(target), "the first writer");
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"shot.png"});
}

TEST(PartialFile, AWriterThatGivesUpLeavesTheFolderAsItWas) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  const std::string target = (scratch / "frames.csv").string();
  // The unnamed stream closes at the end of this statement, so the old text is on disk before the
  // writer starts.
  std::ofstream(target) << "the old figures";
  {
    PartialFile file(target);
    ASSERT_TRUE(file.Made()) << file.Why();
    std::fputs("half of the new", file.Stream());
    EXPECT_EQ(Contents(target), "the old figures");
    // The target and the partial file beside it.
    EXPECT_EQ(scratch.Names().size(), 2u);
  }
  // Leaving the block without PutInPlace ran the destructor, which must remove the partial file.
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"frames.csv"});
  EXPECT_EQ(Contents(target), "the old figures");
}

TEST(PartialFile, ATargetItCannotBecomeIsSaidAndNothingIsMade) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  std::filesystem::create_directory(scratch / "chart.png");
  struct Case {
    std::string target, why;
  } cases[] = {
      {"/nonexistent-folder/chart.png", "No such file or directory"},
      {(scratch / "chart.png").string(), "Is a directory"},  // a folder stands in its place
      {scratch.Path().string() + "/", "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    PartialFile file(c.target);
    EXPECT_FALSE(file.Made());
    EXPECT_EQ(file.Why(), c.why);
    EXPECT_EQ(file.Stream(), nullptr);
    // Placing a file that was never made must report failure, not use its null stream.
    EXPECT_FALSE(file.PutInPlace());
  }
  EXPECT_EQ(scratch.Names(), std::vector<std::string>{"chart.png"});
}

TEST(PartialFile, ThePlacedFileHasTheModeANewFileGets) {
  ScratchFolder scratch(ScratchFolder::Current::kStay);
  // The mask is process-wide, so the test fixes it and then puts the old one back: 0666 less 022
  // gives the 0644 expected below, whatever mask the tests were started with.
  mode_t mask = umask(022);
  PartialFile file((scratch / "clip.mp4").string());
  ASSERT_TRUE(file.PutInPlace()) << file.Why();
  umask(mask);
  struct stat placed {};
  ASSERT_EQ(stat((scratch / "clip.mp4").c_str(), &placed), 0);
  EXPECT_EQ(placed.st_mode & 0777, 0644u);  // not the 0600 of a temporary file
}
