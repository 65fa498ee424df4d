// Where the soundtrack is found: the working folder's sfx/ first, then the data folder of an
// installation seen from the program's own file, wherever that installation was put.
#include "app/soundtrack_file.h"

#include <gtest/gtest.h>

#include "tests/support/picture_files.h"

namespace fs = std::filesystem;

TEST(SoundtrackFile, TheWorkingFolderComesFirstThenTheInstallationBesideTheProgram) {
  ScratchFolder folder;  // the working folder
  const fs::path prefix = folder.Path() / "somewhere" / "opt";
  const fs::path program = prefix / "bin" / "quillon";
  const fs::path installed = prefix / "share" / "quillon" / "sfx" / "wb-quillon.mp3";

  EXPECT_EQ(FindSoundtrack(program), "") << "found nowhere";
  pictures::WriteFile(installed, {1});
  EXPECT_EQ(fs::path(FindSoundtrack(program)), installed);
  EXPECT_EQ(FindSoundtrack(fs::path()), "")
      << "a program that does not know its own file looks in the working folder only";
  pictures::WriteFile(folder.Path() / "sfx" / "wb-quillon.mp3", {1});
  EXPECT_EQ(FindSoundtrack(program), "sfx/wb-quillon.mp3");

  const std::string help = SoundtrackHelp(program);
  EXPECT_NE(help.find("sfx/wb-quillon.mp3"), std::string::npos) << help;
  EXPECT_NE(help.find(installed.string()), std::string::npos) << help;
}
