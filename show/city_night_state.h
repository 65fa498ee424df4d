// The city part's state, kept in the director: its pictures, the ten mirrored vehicles and
// statue, the messages, the cut-out and flash quads, and the camera-cut state.
#pragma once
#include <array>
#include <memory>

class Texture;
class TextLine;
class FadeQuad;
class ZoomQuad;
class ApproachQuad;

struct CityNightState {
  std::array<std::unique_ptr<Texture>, 4> layers;  // "Layer1.jpg" ... "Layer4.jpg"
  std::unique_ptr<Texture> envmap;                 // "envmap.jpg"
  std::unique_ptr<Texture> white;                  // "blanc.jpg"
  std::array<std::unique_ptr<TextLine>, 20> messages;
  std::unique_ptr<FadeQuad> pictureA;      // "Layer1.jpg"
  std::unique_ptr<ZoomQuad> pictureB;      // "Layer2.jpg"
  std::unique_ptr<ApproachQuad> pictureC;  // "Layer4.jpg"
  std::unique_ptr<FadeQuad> flash;         // "blanc.jpg"
  int camera = 0;                          // c: the city camera in use, 0..3
  int frameBase = 0;                       // b: the animation frame the camera's segment starts at
  float segmentStart = 0;                  // t_s: show time the segment began, seconds
  float start = 0;                         // t_p: show time at init, seconds

  CityNightState();
  ~CityNightState();
};

// The twenty messages, in the order they appear.
extern const char* const kCityMessages[20];
