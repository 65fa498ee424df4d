// Copies between DirectDraw surfaces (Blt): whole rows where the sizes match, a stretch where they
// differ, and a surface onto itself (a texture's Load, or a part onto an overlapping part).
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/test_device.h"

namespace {

// Each pixel of a surface as x + 16 * y (reading and writing through Lock).
struct SurfacePixels {
  // With surfaces 8 wide and 6 high the values run from 0 to 87 and no two pixels share one, so a
  // wrong value tells which pixel it came from.
  static void Fill(IDirectDrawSurface4* s) {
    DDSURFACEDESC2 desc;
    ASSERT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DD_OK);
    for (DWORD y = 0; y < desc.dwHeight; ++y)
      for (DWORD x = 0; x < desc.dwWidth; ++x) Row(desc, y)[x] = static_cast<uint16_t>(x + 16 * y);
    s->Unlock(nullptr);
  }
  // Returns the pixels packed row after row without the pitch padding, so pixel (x, y) is at index
  // y * width + x. It uses EXPECT because ASSERT cannot be used in a function that returns a
  // value.
  static std::vector<uint16_t> Read(IDirectDrawSurface4* s) {
    DDSURFACEDESC2 desc;
    EXPECT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DD_OK);
    std::vector<uint16_t> pixels;
    for (DWORD y = 0; y < desc.dwHeight; ++y) pixels.insert(pixels.end(), Row(desc, y), Row(desc, y) + desc.dwWidth);
    s->Unlock(nullptr);
    return pixels;
  }
  // lPitch counts bytes, so the offset is added before the cast to 16-bit pixels.
  static uint16_t* Row(const DDSURFACEDESC2& desc, DWORD y) {
    return reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(desc.lpSurface) + y * static_cast<DWORD>(desc.lPitch));
  }
};

// The caller owns the returned surface and must Release it.
IDirectDrawSurface4* PlainSurface(IDirectDraw4* ddraw, int width, int height) {
  DDSURFACEDESC2 desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = static_cast<DWORD>(width);
  desc.dwHeight = static_cast<DWORD>(height);
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  IDirectDrawSurface4* s = nullptr;
  EXPECT_EQ(ddraw->CreateSurface(&desc, &s, nullptr), DD_OK);
  return s;
}

TEST(SurfaceCopy, RowsStretchesAndCopiesOntoItself) {
  TestDevice t;
  IDirectDrawSurface4* a = PlainSurface(t.ddraw, 8, 6);
  IDirectDrawSurface4* b = PlainSurface(t.ddraw, 8, 6);
  SurfacePixels::Fill(a);
  auto at = [](int x, int y) { return static_cast<uint16_t>(x + 16 * y); };

  // Right and bottom are exclusive. Target pixel (6, 4) lies 2 right and 1 down from the target's
  // corner, so it takes source pixel (3, 3), value 51.
  RECT from{1, 2, 4, 4}, to{4, 3, 7, 5};  // 3 x 2, same size
  ASSERT_EQ(b->Blt(&to, a, &from, 0, nullptr), DD_OK);
  std::vector<uint16_t> copied = SurfacePixels::Read(b);
  EXPECT_EQ(copied[3 * 8 + 4], at(1, 2));
  EXPECT_EQ(copied[4 * 8 + 6], at(3, 3));
  EXPECT_EQ(copied[3 * 8 + 3], 0) << "beside the rectangle";

  // Source coordinates round down: target (7, 5) reads x = 7 * 2 / 8 = 1 and y = 5 * 2 / 6 = 1,
  // while (3, 2) still falls on (0, 0).
  RECT small{0, 0, 2, 2}, whole{0, 0, 8, 6};  // stretched: every pixel from its scaled place
  ASSERT_EQ(b->Blt(&whole, a, &small, 0, nullptr), DD_OK);
  std::vector<uint16_t> stretched = SurfacePixels::Read(b);
  EXPECT_EQ(stretched[5 * 8 + 7], at(1, 1));
  EXPECT_EQ(stretched[2 * 8 + 3], at(0, 0));

  std::vector<uint16_t> before = SurfacePixels::Read(a);
  uint64_t version = a->ContentVersion();
  // Null rectangles stand for the whole surface; the pixels stay equal, yet the version has to
  // rise.
  ASSERT_EQ(a->Blt(nullptr, a, nullptr, 0, nullptr), DD_OK);  // as a texture's Load does
  EXPECT_GT(a->ContentVersion(), version) << "a copy counts as new content";
  EXPECT_EQ(SurfacePixels::Read(a), before);

  a->Release();
  b->Release();
}

TEST(SurfaceCopy, OverlappingPartsOfOneSurfaceCopyFromItAsItWas) {
  TestDevice t;
  IDirectDrawSurface4* a = PlainSurface(t.ddraw, 8, 6);
  auto at = [](int x, int y) { return static_cast<uint16_t>(x + 16 * y); };
  struct Case {
    const char* what;
    RECT from, to;
  };
  // The two shifts catch opposite copy orders. Going down and right, target (4, 2) needs the old
  // (2, 1), value 18, but a plain forward copy would already have overwritten that with the 0 from
  // (0, 0). Going up and left does the same to a backward copy.
  for (const Case& c :
       {Case{"down and right", {0, 0, 5, 4}, {2, 1, 7, 5}}, Case{"up and left", {2, 1, 7, 5}, {0, 0, 5, 4}},
        Case{"stretched over itself", {1, 1, 4, 3}, {0, 0, 6, 6}}}) {
    // Each case writes into the surface, so the pattern is restored before the next.
    SurfacePixels::Fill(a);
    RECT from = c.from, to = c.to;
    ASSERT_EQ(a->Blt(&to, a, &from, 0, nullptr), DD_OK) << c.what;
    std::vector<uint16_t> pixels = SurfacePixels::Read(a);
    int dw = to.right - to.left, dh = to.bottom - to.top, sw = from.right - from.left, sh = from.bottom - from.top;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) {
        bool inside = x >= to.left && x < to.right && y >= to.top && y < to.bottom;
        // Expected values come from the formula, not from the surface, whose source part may be
        // overwritten. In the stretch from 3 x 2 to 6 x 6, target (5, 4) reads x = 1 + 5 * 3 / 6 =
        // 3 and y = 1 + 4 * 2 / 6 = 2, value 35. Pixels outside the target must keep their own
        // pattern.
        uint16_t expected =
            inside ? at(from.left + (x - to.left) * sw / dw, from.top + (y - to.top) * sh / dh) : at(x, y);
        ASSERT_EQ(pixels[static_cast<size_t>(y * 8 + x)], expected) << c.what << " at " << x << ", " << y;
      }
  }
  a->Release();
}

}  // namespace
