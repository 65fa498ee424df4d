// The fogs that close to black: once a part's fog end falls to its start or below, the fogged
// scene is the fog's black, in the tower's last second and on the city's last frame alike; only
// what is drawn without fog (the additive ghost) still shows.
#include <gtest/gtest.h>

#include <vector>

#include "tests/parts/part_rig.h"

namespace {

// Pixels of the last presented frame that are not black, in columns [from, to) of its width (0..1).
size_t LitPixelsIn(const PartRig& rig, double from, double to) {
  const std::vector<uint8_t>& rgb = rig.screen.Screen().Rgb();
  size_t lit = 0;
  for (int y = 0; y < PartRig::kHeight; ++y)
    for (int x = static_cast<int>(from * PartRig::kWidth); x < static_cast<int>(to * PartRig::kWidth); ++x) {
      const uint8_t* p = &rgb[3 * (static_cast<size_t>(y) * PartRig::kWidth + static_cast<size_t>(x))];
      lit += (p[0] | p[1] | p[2]) > 8;
    }
  return lit;
}

}  // namespace

TEST(ClosingFog, PastItsEndTheTowerIsBlackAndOnlyTheGhostShows) {
  PartRig rig(PartRig::Drawing());
  rig.Enter(12, 156.0);
  rig.FrameAt(207.0);
  const size_t open = LitPixelsIn(rig, 0, 1);
  // The fog's end passes 0 at about 209.03 s; the ghost floats in the middle of the view. (A
  // frame draws with the fog its previous frame set: each is drawn after one 1/60 s before it.)
  for (double t : {209.1, 209.5, 209.9}) {
    SCOPED_TRACE(t);
    rig.FrameAt(t - 1 / 60.0);
    rig.FrameAt(t);
    EXPECT_EQ(LitPixelsIn(rig, 0, 0.3) + LitPixelsIn(rig, 0.7, 1), 0u);
    EXPECT_GT(LitPixelsIn(rig, 0.3, 0.7), 0u);  // the ghost
    EXPECT_LT(LitPixelsIn(rig, 0, 1) * 3, open);
  }
}

TEST(ClosingFog, TheCitysLastFrameIsBlack) {
  PartRig rig(PartRig::Drawing());
  rig.Enter(2, 297.0);
  rig.FrameAt(394.0);  // fog end 1: the street in front still shows
  EXPECT_GT(rig.LitPixels(), 0u);
  rig.FrameAt(395.02);  // fog end -0.02, the frame that hands over to the credits
  EXPECT_EQ(rig.director->currentPart, 11);
  EXPECT_EQ(rig.LitPixels(), 0u);
}
