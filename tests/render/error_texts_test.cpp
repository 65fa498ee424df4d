// The result-code tables: the texts the set-up messages quote.
#include "render/error_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// The table has gaps inside its range (703, 756) and ends at 775; these and codes from elsewhere,
// such as E_FAIL, share one fallback name. The colon after D3DERR_LIGHT_SET_FAILED belongs to the
// text.
TEST(Direct3DErrorName, NamesGapsAndOthers) {
  struct Case {
    HRESULT code;
    const char* name;
  } cases[] = {
      {D3D_OK, "D3D_OK"},
      {MAKE_DDHRESULT(700), "D3DERR_BADMAJORVERSION"},
      {MAKE_DDHRESULT(750), "D3DERR_LIGHT_SET_FAILED:"},
      {MAKE_DDHRESULT(775), "D3DERR_NOCURRENTVIEWPORT"},
      {D3DERR_SCENE_IN_SCENE, "D3DERR_SCENE_IN_SCENE"},
      {D3DERR_INVALIDVERTEXTYPE, "D3DERR_INVALIDVERTEXTYPE"},
      {MAKE_DDHRESULT(703), "D3D : Unknown Error."},
      {MAKE_DDHRESULT(756), "D3D : Unknown Error."},
      {MAKE_DDHRESULT(776), "D3D : Unknown Error."},
      {E_FAIL, "D3D : Unknown Error."},
  };
  for (const Case& c : cases) EXPECT_STREQ(Direct3DErrorName(c.code), c.name) << std::hex << c.code;
  int named = 0;
  // Counts the named codes among the 76 from 700 to 775: 54 have a name and 22 fall into gaps, so
  // an entry lost or added anywhere in the range shows.
  for (int n = 700; n <= 775; ++n) named += std::string(Direct3DErrorName(MAKE_DDHRESULT(n))) != "D3D : Unknown Error.";
  EXPECT_EQ(named, 54);
}

TEST(DirectDrawErrorText, DocumentedCodesAndUnknown) {
  // The blank at the end is part of the text and reappears in the set-up messages that quote it.
  EXPECT_STREQ(DirectDrawErrorText(MAKE_DDHRESULT(120)), "DirectDraw does not support the requested mode. ");
  EXPECT_STREQ(DirectDrawErrorText(DD_OK), "The request completed successfully.");
  EXPECT_STREQ(DirectDrawErrorText(MAKE_DDHRESULT(121)), "Unknown error.");
  EXPECT_STREQ(DirectDrawErrorText(0x12345678), "Unknown error.");

  // Every listed key has a text of its own.
  std::set<int> keys = {5,   10,  20,  40,  55,  90,  95,  100, 110, 120, 130, 145, 150, 160, 170, 180, 205, 210,
                        212, 215, 220, 222, 225, 230, 240, 250, 255, 260, 280, 290, 310, 316, 317, 320, 330, 335,
                        340, 350, 360, 380, 382, 384, 387, 400, 410, 420, 430, 435, 440, 450, 460, 470, 480, 490,
                        510, 520, 537, 540, 600, 601, 620, 630, 640, 660, 680, 690, 691, 695, 699};
  for (int n = 560; n <= 592; ++n) keys.insert(n);
  // A set merges equal texts, so two codes sharing one would lower the count below 102 + 5 = 107.
  // A single code falling back to the unknown text would still count as distinct, which is why
  // that text is looked for separately.
  std::set<std::string> texts;
  for (int n : keys) texts.insert(DirectDrawErrorText(MAKE_DDHRESULT(n)));
  for (HRESULT code : {E_NOTIMPL, E_FAIL, CO_E_NOTINITIALIZED, E_OUTOFMEMORY, E_INVALIDARG})
    texts.insert(DirectDrawErrorText(code));
  EXPECT_EQ(keys.size(), 102u);
  EXPECT_EQ(texts.size(), 107u);
  EXPECT_EQ(texts.count("Unknown error."), 0u);
}
