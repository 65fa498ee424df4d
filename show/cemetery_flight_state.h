// The cemetery flight's state, kept in the director: its three pictures, the six columns that
// carry the environment map, the timed quads (gargoyle, darkening, flash) and the start time.
#pragma once
#include <array>
#include <memory>

class Texture;
class FadeQuad;
class DarkenQuad;
class Mesh;

struct CemeteryFlightState {
  std::unique_ptr<Texture> gargoyle;  // "Gargouille.jpg"
  std::unique_ptr<Texture> white;     // "blanc.jpg"
  std::unique_ptr<Texture> envmap;    // "envmap.jpg"
  std::array<Mesh*, 6> columns{};     // in the cemetery scene; not owned
  std::unique_ptr<FadeQuad> gargoyleQuad;
  std::unique_ptr<DarkenQuad> darken;
  std::unique_ptr<FadeQuad> flash;
  float start = 0;  // seconds of show time at init

  CemeteryFlightState();
  ~CemeteryFlightState();
};
