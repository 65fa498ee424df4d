// The cave flight's state, kept in the director: its two pictures, the part's start time, the
// title line carried over from the opening and the white flash.
#pragma once
#include <memory>

class Texture;
class TextLine;
class FadeQuad;

struct CaveFlightState {
  std::unique_ptr<Texture> mask;   // "mask1.jpg"
  std::unique_ptr<Texture> white;  // "blanc.jpg"
  float start = 0;                 // seconds of show time at init
  std::unique_ptr<TextLine> title;
  std::unique_ptr<FadeQuad> flash;

  CaveFlightState();
  ~CaveFlightState();
};
