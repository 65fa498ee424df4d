// The title-and-sphere part's state, kept in the director: its five pictures, the two spheres of
// the MetaBall scene with copies of their loaded vertices, the four flashes, the light streaks
// and the part's start time.
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/types/d3d_types.h"

class Texture;
class FadeQuad;
class Mesh;

struct TitleSphereState {
  std::unique_ptr<Texture> envmap;                 // "envmap2.jpg"
  std::unique_ptr<Texture> background;             // "fondbouledisto.jpg"
  std::unique_ptr<Texture> logo;                   // "logoquillon.jpg", or "logoquillonfix.jpg" for old cards
  std::unique_ptr<Texture> streak;                 // "light.jpg"
  std::unique_ptr<Texture> white;                  // "blanc.jpg"
  Mesh* lineSphere = nullptr;                      // "Sphere02"; not owned
  Mesh* mirrorSphere = nullptr;                    // "Sphere01"; not owned
  std::vector<MeshVertex> lineSaved, mirrorSaved;  // the loaded vertices, restored every frame
  std::array<std::unique_ptr<FadeQuad>, 4> flashes;
  struct Streak {
    float offset;  // r0: −10..−2
    float speed;   // b: 0..1, also the brightness
  };
  std::array<Streak, 101> streaks{};
  double start = 0;  // t0, seconds of show time at the end of init

  TitleSphereState();
  ~TitleSphereState();
};
