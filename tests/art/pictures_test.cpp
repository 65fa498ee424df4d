// The generated pictures: every name the show loads is a readable JPEG in the art folder; none is
// a flat colour but the white flash and the blank glyph; overlays added onto the frame have black
// edges; split pictures join without a seam; the font's glyphs are centred, narrow and distinct;
// and the generator makes the same bytes on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/art/jpeg_pixels.h"
#include "tests/art/mdl_layout.h"
#include "tools/artgen/scenes/scene_textures.h"

namespace {

using art_test::DecodeArtJpeg;
using art_test::Pixels;

// Decodes the pictures in the build's art folder and holds their pixels to limits that leave room
// for JPEG loss. ShowPictures() and artgen::kSceneTextures supply the names, and DecodeArtJpeg
// answers a missing or unreadable file with an empty picture, which the tests report, skip or stop
// on. Scene files are read as well, to follow the texture names in their materials. The last test
// runs the generator again into a temporary folder and compares its output with the art folder
// byte by byte.
std::vector<std::string> Numbered(const std::string& prefix, int first, int last, const std::string& suffix) {
  std::vector<std::string> names;
  // Both ends are included and no zeros are added: pic, 1 to 18 gives pic1.jpg to pic18.jpg, while
  // the prefix img0 gives img01fix.jpg to img09fix.jpg.
  for (int i = first; i <= last; ++i) names.push_back(prefix + std::to_string(i) + suffix);
  return names;
}

// Every picture the show's parts, its preload and its dialog name.
std::vector<std::string> ShowPictures() {
  std::vector<std::string> names = {"isloadingscreen256.jpg",
                                    "lens2.jpg",
                                    "lens6.jpg",
                                    "Fonte1255.jpg",
                                    "logokestreldebut.jpg",
                                    "logokestrel.jpg",
                                    "logokestrelfix.jpg",
                                    "logoquillon.jpg",
                                    "logoquillonfix.jpg",
                                    "fonddebut.jpg",
                                    "fondbouledisto.jpg",
                                    "lens3.jpg",
                                    "mask1.jpg",
                                    "mask2.jpg",
                                    "MaskScrollfix.jpg",
                                    "blanc.jpg",
                                    "envmap.jpg",
                                    "envmap2.jpg",
                                    "Gargouille.jpg",
                                    "ChateauNB.jpg",
                                    "light.jpg",
                                    "bump-shifted.jpg",
                                    "bump-inverted-shifted.jpg",
                                    "eau.jpg",
                                    "matrixgfx1.jpg",
                                    "matrixgfx2.jpg",
                                    "FilleCreditsTxt.jpg",
                                    "endgfx.jpg",
                                    "setupdialog.jpg"};
  for (const auto& group :
       {Numbered("pic", 1, 18, ".jpg"), Numbered("Fonte2", 1, 64, ".jpg"), Numbered("Creature", 1, 4, "fix.jpg"),
        Numbered("Creature", 1, 4, "NBfix.jpg"), Numbered("img0", 1, 9, "fix.jpg"),
        Numbered("Chateau", 1, 3, "fix.jpg"), Numbered("matrixchr", 1, 9, ".jpg"), Numbered("Layer", 1, 4, ".jpg"),
        Numbered("FilleCreditsAll", 1, 4, "fix.jpg"), Numbered("FilleCreditsTxt", 1, 3, "fix.jpg")})
    names.insert(names.end(), group.begin(), group.end());
  return names;
}

// Spread of the picture's values: the largest channel range over all pixels, 0..255.
int Range(const Pixels& p) {
  // The limits start crossed, so the first pixel sets both. An empty picture leaves them so and
  // gives -255, which would pass as flat; callers must skip it first.
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (size_t i = 0; i < p.rgb.size(); ++i) {
    lo[i % 3] = std::min<int>(lo[i % 3], p.rgb[i]);
    hi[i % 3] = std::max<int>(hi[i % 3], p.rgb[i]);
  }
  // Channels are measured apart: pixels from (10, 10, 10) to (50, 20, 10) have ranges 40, 10 and
  // 0, and the result is 40.
  return std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
}

TEST(ArtPictures, EveryShowPictureIsAReadableJpeg) {
  for (const std::string& name : ShowPictures()) {
    Pixels p = DecodeArtJpeg(name);
    // EXPECT lets the loop go on, so one run lists every bad name.
    EXPECT_GT(p.width, 0) << name << " is missing or unreadable";
  }
  Pixels dialog = DecodeArtJpeg("setupdialog.jpg");
  EXPECT_EQ(dialog.width, 400);
  EXPECT_EQ(dialog.height, 330);
}

TEST(ArtPictures, SceneTexturesHaveTheirTableSizes) {
  for (const artgen::SceneTexture& t : artgen::kSceneTextures) {
    Pixels p = DecodeArtJpeg(t.name);
    // A missing texture has size 0 by 0 and fails here as well.
    EXPECT_EQ(p.width, t.width) << t.name;
    EXPECT_EQ(p.height, t.height) << t.name;
  }
}

TEST(ArtPictures, OnlyTheFlashAndTheBlankGlyphAreFlat) {
  std::vector<std::string> names = ShowPictures();
  for (const artgen::SceneTexture& t : artgen::kSceneTextures) names.push_back(t.name);
  for (const std::string& name : names) {
    Pixels p = DecodeArtJpeg(name);
    if (p.width == 0) continue;  // reported by the test above
    // These two must be flat within 2 levels and the others must span at least 40; the wide gap
    // keeps JPEG noise from deciding a case.
    if (name == "blanc.jpg" || name == "Fonte1255.jpg") {
      EXPECT_LE(Range(p), 2) << name;
    } else {
      EXPECT_GE(Range(p), 40) << name << " is (nearly) a flat colour";
    }
  }
  // With the range already held to 2, one value is enough to tell white from black. The checked
  // at() throws on an empty picture instead of reading past its end.
  EXPECT_GE(DecodeArtJpeg("blanc.jpg").rgb.at(0), 254);
  EXPECT_LE(DecodeArtJpeg("Fonte1255.jpg").rgb.at(0), 1);
}

// The textures the scene files' materials name (base names, found without regard to case, as
// the show's loader looks them up) are pictures of the set.
TEST(ArtPictures, EveryTextureTheScenesNameIsThere) {
  namespace fs = std::filesystem;
  auto lower = [](std::string s) {
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::map<std::string, std::string> files;  // lower case -> the file's own name
  std::vector<std::string> scenes;
  for (const auto& entry : fs::directory_iterator(std::string(QUILLON_BINARY_DIR) + "/art")) {
    std::string name = entry.path().filename().string();
    // Keyed in lower case to find a file whatever case a scene uses; the value keeps the real
    // name, needed to open it where file names are case-sensitive.
    files[lower(name)] = name;
    if (lower(entry.path().extension().string()) == ".mdl") scenes.push_back(name);
  }
  size_t named = 0;
  for (const std::string& scene : scenes) {
    std::vector<uint8_t> bytes = art_test::ReadArtFile(scene);  // the reader keeps a reference
    art_test::LayoutReader reader(bytes);
    // The loop's reference to a member of the returned scene keeps the whole temporary alive until
    // the loop ends.
    for (const mdl::MaterialRecord& m : reader.Scene().materials) {
      if (m.textureFile.empty()) continue;
      // Cuts the folders off at the last slash of either kind. Without a slash, find_last_of gives
      // npos, and adding 1 wraps to 0, so the whole name is kept.
      std::string base = m.textureFile.substr(m.textureFile.find_last_of("\\/") + 1);
      auto file = files.find(lower(base));
      // Stops the test here, since the next line goes through the iterator.
      ASSERT_NE(file, files.end()) << scene << " names " << m.textureFile << ", which is not in the set";
      EXPECT_GT(DecodeArtJpeg(file->second).width, 0) << base;
      ++named;
    }
  }
  // Without this, a folder with no scenes, or scenes that name no textures, would pass with
  // nothing checked.
  EXPECT_GT(named, 0u);
}

// Pictures added onto the frame: black is transparent, so their borders must be black (a few
// levels of JPEG ringing next to bright strokes are allowed).
TEST(ArtPictures, AddedOverlaysHaveBlackBorders) {
  std::vector<std::string> names = {"lens2.jpg",          "lens6.jpg",          "lens3.jpg",
                                    "light.jpg",          "mask1.jpg",          "logokestreldebut.jpg",
                                    "logokestrel.jpg",    "logokestrelfix.jpg", "logoquillon.jpg",
                                    "logoquillonfix.jpg", "endgfx.jpg",         "Gargouille.jpg",
                                    "fantome.jpg",        "Layer1.jpg",         "Layer4.jpg"};
  for (const auto& group :
       {Numbered("pic", 1, 18, ".jpg"), Numbered("Fonte2", 1, 64, ".jpg"), Numbered("matrixchr", 1, 9, ".jpg")})
    names.insert(names.end(), group.begin(), group.end());
  for (const std::string& name : names) {
    Pixels p = DecodeArtJpeg(name);
    if (p.width == 0) continue;
    // The brightest channel value on the four edges; a single bright pixel is enough to fail the
    // picture.
    int brightest = 0;
    for (int x = 0; x < p.width; ++x)
      for (int y : {0, p.height - 1})
        brightest = std::max({brightest, int(p.at(x, y)[0]), int(p.at(x, y)[1]), int(p.at(x, y)[2])});
    for (int y = 0; y < p.height; ++y)
      for (int x : {0, p.width - 1})
        brightest = std::max({brightest, int(p.at(x, y)[0]), int(p.at(x, y)[1]), int(p.at(x, y)[2])});
    // 20 of 255 is the room left for JPEG ringing.
    EXPECT_LE(brightest, 20) << name << " has light on its border";
  }
}

// Mean absolute difference (0..255) between the last pixels of one picture and the first of the
// next, across a vertical (side by side) or horizontal (stacked) join, against the same measure one
// pixel inside the first picture: a seam shows as a join far rougher than the picture itself.
double JoinStep(const Pixels& a, const Pixels& b, bool sideBySide, int offset) {
  double sum = 0;
  // The length of the join comes from the first picture, so the second must be at least as long
  // along that edge.
  int n = sideBySide ? a.height : a.width;
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < 3; ++c) {
      // In a picture 256 wide, offset 0 compares column 255 with column 0 of the next picture, and
      // offset 1 compares columns 254 and 255 of the same one.
      int va = sideBySide ? a.at(a.width - 1 - offset, i)[c] : a.at(i, a.height - 1 - offset)[c];
      int vb = offset == 0 ? (sideBySide ? b.at(0, i)[c] : b.at(i, 0)[c])
                           : (sideBySide ? a.at(a.width - offset, i)[c] : a.at(i, a.height - offset)[c]);
      sum += std::abs(va - vb);
    }
  // Three channels for each pixel along the join.
  return sum / (n * 3);
}

TEST(ArtPictures, SplitPicturesJoinWithoutSeams) {
  struct Join {
    const char *first, *second;
    bool sideBySide;
  };
  // The pairs give the layout: Creature 1 to 4 and FilleCreditsAll 1 to 4 are two-by-two grids
  // numbered row by row, while the Chateau pieces are stacked from top to bottom.
  const Join joins[] = {{"Creature1fix.jpg", "Creature2fix.jpg", true},
                        {"Creature3fix.jpg", "Creature4fix.jpg", true},
                        {"Creature1fix.jpg", "Creature3fix.jpg", false},
                        {"Creature2fix.jpg", "Creature4fix.jpg", false},
                        {"Chateau1fix.jpg", "Chateau2fix.jpg", false},
                        {"Chateau2fix.jpg", "Chateau3fix.jpg", false},
                        {"FilleCreditsAll1fix.jpg", "FilleCreditsAll2fix.jpg", true},
                        {"FilleCreditsAll2fix.jpg", "FilleCreditsAll4fix.jpg", false},
                        {"FilleCreditsAll3fix.jpg", "FilleCreditsAll4fix.jpg", true},
                        {"FilleCreditsTxt1fix.jpg", "FilleCreditsTxt2fix.jpg", false}};
  for (const Join& j : joins) {
    Pixels a = DecodeArtJpeg(j.first), b = DecodeArtJpeg(j.second);
    ASSERT_GT(a.width, 0) << j.first;
    ASSERT_GT(b.width, 0) << j.second;
    double across = JoinStep(a, b, j.sideBySide, 0), inside = JoinStep(a, b, j.sideBySide, 1);
    // The limit grows with the picture's own roughness: a step of 4 inside allows 9 across the
    // join. The added 3 keeps a very smooth picture, whose inner step is near 0, from failing on
    // compression noise.
    EXPECT_LE(across, inside * 1.5 + 3) << j.first << " / " << j.second;
  }
}

TEST(ArtPictures, TwinsAreGreyAndTheHeightMapsInverse) {
  for (int q = 1; q <= 4; ++q) {
    Pixels grey = DecodeArtJpeg("Creature" + std::to_string(q) + "NBfix.jpg");
    ASSERT_GT(grey.width, 0);
    int worst = 0;
    // Moves one pixel at a time and compares red with green and green with blue, so red and blue
    // can differ by 12 at most.
    for (size_t i = 0; i < grey.rgb.size(); i += 3)
      worst = std::max({worst, std::abs(grey.rgb[i] - grey.rgb[i + 1]), std::abs(grey.rgb[i + 1] - grey.rgb[i + 2])});
    EXPECT_LE(worst, 6) << "Creature" << q << "NBfix.jpg is not grey";
  }
  Pixels bump = DecodeArtJpeg("bump-shifted.jpg"), inverse = DecodeArtJpeg("bump-inverted-shifted.jpg");
  // Equal sizes make the shared index below valid for both pictures.
  ASSERT_EQ(bump.rgb.size(), inverse.rgb.size());
  double error = 0;
  // Inverse values add up to 255: 100 and 155 give no error, 100 and 150 give 5.
  for (size_t i = 0; i < bump.rgb.size(); ++i) error += std::abs(bump.rgb[i] + inverse.rgb[i] - 255);
  // A mean, so single pixels may stray further. Two missing files would give 0 divided by 0, and
  // that NaN fails the comparison.
  EXPECT_LE(error / bump.rgb.size(), 2.0);
}

// Ink extent of a glyph picture (pixels brighter than half).
struct Ink {
  // The extents start beyond any picture, so the first inked pixel sets all four; right stays -1
  // when there is no ink.
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};
// Looks at the red channel alone and returns inclusive pixel positions, so a width is right - left
// + 1.
Ink InkOf(const Pixels& p) {
  Ink ink;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y)[0] > 128) {
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

TEST(ArtFont, GlyphsAreCentredNarrowDistinctAndShareABaseline) {
  // Whole pictures as keys: inserting one that is already there reports false, which reveals two
  // identical glyphs.
  std::set<std::vector<uint8_t>> seen;
  std::vector<int> capitalBottoms;
  for (int n = 0; n < 64; ++n) {
    std::string name = "Fonte2" + std::to_string(n + 1) + ".jpg";
    Pixels p = DecodeArtJpeg(name);
    ASSERT_EQ(p.width, p.height) << name << " is not square";
    Ink ink = InkOf(p);
    // Stops before the starting extents could be used as real positions. A missing file also ends
    // here, because its 0 by 0 size passes as square.
    ASSERT_GE(ink.right, 0) << name << " has no ink";
    double centre = (ink.left + ink.right) / 2.0;
    // Pixel positions count from 0, so the middle of a 64-pixel cell is 31.5; the ink's centre may
    // be 3.84 pixels away from it.
    EXPECT_NEAR(centre, p.width / 2.0 - 0.5, p.width * 0.06) << name << " is not centred";
    // In a 64-pixel cell the ink may be at most 48 pixels wide.
    EXPECT_LE(ink.right - ink.left + 1, p.width * 3 / 4) << name << " is wider than 3/4 of its cell";
    EXPECT_TRUE(seen.insert(p.rgb).second) << name << " repeats another glyph";
    // Capitals without descenders (not J or Q) end on the baseline.
    if (n < 26 && n != 9 && n != 16) capitalBottoms.push_back(ink.bottom);
  }
  auto [lo, hi] = std::minmax_element(capitalBottoms.begin(), capitalBottoms.end());
  // The lowest inked rows of the 24 capitals kept may differ by one pixel.
  EXPECT_LE(*hi - *lo, 1);
}

TEST(ArtGenerator, MakesTheSameBytesOnEveryRun) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path again = fs::temp_directory_path() / ("quillon-art-again-" + std::to_string(::getpid()));
  std::string command = std::string(QUILLON_BINARY_DIR) + "/artgen --out " + again.string();
  // The comparison means nothing if the generator failed, so the test stops here.
  ASSERT_EQ(std::system(command.c_str()), 0);
  size_t compared = 0;
  // Goes through the fresh output, so a file that the art folder lacks is compared with empty
  // bytes and reported.
  for (const auto& entry : fs::directory_iterator(again)) {
    std::string name = entry.path().filename().string();
    std::ifstream fresh(entry.path(), std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(fresh), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, art_test::ReadArtFile(name)) << name << " differs between runs";
    ++compared;
  }
  fs::remove_all(again);
  // A run that wrote few files or none would otherwise pass, as the loop would find little to
  // compare.
  EXPECT_GT(compared, 150u);
}

}  // namespace
