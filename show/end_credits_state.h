// The end credits' state, kept in the director: the portrait's quarters, the credits text (one
// picture on a waving grid, or three stacked pictures for old cards), the mask, the end picture
// and its quad, the grid, and the part's start time.
#pragma once
#include <array>
#include <memory>

class Texture;
class FadeQuad;
class VertexBuffer;

struct EndCreditsState {
  std::array<std::unique_ptr<Texture>, 4> portrait;  // "FilleCreditsAll1fix.jpg" ... 4
  std::array<std::unique_ptr<Texture>, 3> credits;   // "FilleCreditsTxt.jpg", or the three "...Txt1fix.jpg"...
  std::unique_ptr<Texture> mask;                     // "MaskScrollfix.jpg"
  std::unique_ptr<Texture> end;                      // "endgfx.jpg"
  std::unique_ptr<FadeQuad> endQuad;
  std::unique_ptr<VertexBuffer> grid;  // 10 x 10 cells: the waving credits
  double start = 0;                    // t_p, seconds of show time at init

  EndCreditsState();
  ~EndCreditsState();
};
