// The tower flight's state, kept in the director: the ghost object, three pictures, the darkening
// and the logo and flash quads, and the part's start time.
#pragma once
#include <array>
#include <memory>

class Texture;
class FadeQuad;
class DarkenQuad;
class Mesh;

struct TowerFlightState {
  Mesh* ghost = nullptr;           // "Fantome" in the tower scene; not owned
  std::unique_ptr<Texture> logo;   // "logokestrel.jpg", or "logokestrelfix.jpg" for old cards
  std::unique_ptr<Texture> white;  // "blanc.jpg"
  std::unique_ptr<Texture> burst;  // "mask2.jpg"
  std::unique_ptr<DarkenQuad> darken;
  std::unique_ptr<FadeQuad> logoQuad;
  std::array<std::unique_ptr<FadeQuad>, 2> flashes;
  float start = 0;  // seconds of show time at init

  TowerFlightState();
  ~TowerFlightState();
};
