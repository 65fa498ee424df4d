// The picture gallery's state, kept in the director: its 22 pictures, the 15 flashes over them,
// and the castle's scroll offset (kept from frame to frame and from one pass of the show to the next).
#pragma once
#include <array>
#include <memory>

class Texture;
class FadeQuad;

struct PictureGalleryState {
  // C1-C4, P1-P9, white, K1-K3, N1-N4, the whole castle in grey: in load order.
  std::array<std::unique_ptr<Texture>, 22> pictures;
  std::array<std::unique_ptr<FadeQuad>, 15> flashes;
  float scroll = 0;  // the castle's offset in the scroll phase, world units

  PictureGalleryState();
  ~PictureGalleryState();
};
