// The water-and-greetings part's state, kept in the director: its five pictures, the embossed
// water, the greetings, the flashes, the closing darkening, the two glow-particle sets and the
// part's start time.
#pragma once
#include <array>
#include <memory>

class Texture;
class TextLine;
class FadeQuad;
class DarkenQuad;
class EmbossedWater;

struct WaterGreetingsState {
  std::unique_ptr<Texture> heightMap;   // "bump-shifted.jpg"
  std::unique_ptr<Texture> water;       // "eau.jpg"
  std::unique_ptr<Texture> inverseMap;  // "bump-inverted-shifted.jpg"
  std::unique_ptr<Texture> glow;        // "lens2.jpg"
  std::unique_ptr<Texture> white;       // "blanc.jpg"
  std::unique_ptr<EmbossedWater> grid;
  std::array<std::unique_ptr<TextLine>, 21> greetings;
  std::array<std::unique_ptr<FadeQuad>, 8> flashes;
  std::unique_ptr<DarkenQuad> darken;
  struct Particle {
    float x, y, z;  // world units
    float r, g, b;  // 0..1
  };
  std::array<Particle, 400> cloudA{}, cloudB{};
  double start = 0;  // t0: the part time the previous part left, seconds

  WaterGreetingsState();
  ~WaterGreetingsState();
};

// The 21 greetings, in the order they appear.
extern const char* const kGreetings[21];
