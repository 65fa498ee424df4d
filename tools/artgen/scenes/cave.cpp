// "Grotte.mdl": a winding cave of rock and crystals that the camera flies along for 1549 scene
// frames (about 60 units at 2.6 units a second), seen with near 0.3 and far 28 and no fog. The
// tunnel is a noisy tube around the flight path, flattened into a floor, widening into two crystal
// chambers; it pinches shut at both ends. Its look is the show's vertex-light bake: torches and
// crystal lights every few units give pools of warm and cold colour that fade out within 5 units;
// four distant lights out of everyone's reach keep the bake's "nearest light" factor small, so
// surfaces close to a light are bright rather than dark.
#include <algorithm>

#include "tools/artgen/scenes/animation.h"
#include "tools/artgen/scenes/noise.h"
#include "tools/artgen/scenes/scene_file.h"

namespace artgen {
namespace {

constexpr uint32_t kFileFrames = 1000;                    // 2000 scene frames
constexpr uint32_t kShownFileFrames = 775;                // the part shows scene frames 0..1548
constexpr float kStart = 7;                               // arc length of the camera at frame 0
constexpr float kSpeed = 60.f / float(kShownFileFrames);  // units a file frame
constexpr float kLookAhead = 3.5f;

const Path& FlightPath() {
  static const Path path({{0, 0, -7},
                          {0, 0, 0},
                          {2, 0.5f, 8},
                          {-2, 1, 16},
                          {-6, 0.5f, 23},
                          {-8, -1, 31},
                          {-5, -2, 39},
                          {1, -2, 45},
                          {6, -1, 51},
                          {7, 0, 59},
                          {3, 1, 66},
                          {-2, 1, 72},
                          {-4, 0, 79},
                          {-3, 0.5f, 86},
                          {-1, 1, 92}});
  return path;
}

float Bump(float s, float centre, float half) {
  float d = std::abs(s - centre) / half;
  return d >= 1 ? 0 : 0.5f * (1 + std::cos(kPi * d));
}

// Tunnel radius along the path (before the rock noise): narrow passages, two chambers, pinched ends.
float BaseRadius(float s, float length) {
  float r = 2.6f + 2.6f * Bump(s, 27, 8) + 2.3f * Bump(s, 54, 7) + 0.6f * Bump(s, 40, 4);
  float ends = std::min({1.f, s / 4.f + 0.1f, (length - s) / 6.f + 0.1f});
  return r * std::clamp(ends, 0.1f, 1.f);
}

// How far below the path the floor lies.
float FloorDepth(float radius) { return 1.45f + 0.45f * (radius - 2.6f); }

// A crystal: a six-sided prism with a pointed tip, standing on `base` along `axis`.
void AddCrystal(Mesh& m, Vec3 base, Vec3 axis, float radius, float length) {
  Mesh c;
  AddLathe(c, {0, 0, 0},
           {{radius * 0.7f, -0.2f}, {radius, length * 0.15f}, {radius * 0.9f, length * 0.7f}, {0, length}}, 6, 1, 0.5f);
  axis = Normalised(axis);
  Vec3 side = Normalised(Cross(axis, std::abs(axis.y) > 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0}));
  Vec3 other = Cross(side, axis);
  c.Transform([&](Vec3 p) { return base + side * p.x + axis * p.y + other * p.z; });
  m.Append(c);
}

// A cone of rock hanging from (or standing on) `base`, pointing along `axis`.
void AddSpike(Mesh& m, Vec3 base, Vec3 axis, float radius, float length) {
  Mesh c;
  AddLathe(c, {0, 0, 0}, {{radius * 1.3f, -0.3f}, {radius, 0.1f}, {radius * 0.45f, length * 0.6f}, {0, length}}, 7, 1,
           0.4f);
  Vec3 side = Normalised(Cross(axis, Vec3{1, 0, 0}));
  Vec3 other = Cross(side, axis);
  c.Transform([&](Vec3 p) { return base + side * p.x + axis * p.y + other * p.z; });
  m.Append(c);
}

}  // namespace

mdl::SceneFile MakeCave() {
  const Path& path = FlightPath();
  const float length = path.Length();
  mdl::SceneFile scene;
  scene.frameCount = kFileFrames;

  // The tunnel, in pieces of about 12 units: rock walls and ceiling, a floor below.
  std::vector<Vec3> centre = path.Points(0.45f);
  std::vector<float> along(centre.size(), 0);
  for (size_t i = 1; i < centre.size(); ++i) along[i] = along[i - 1] + Length(centre[i] - centre[i - 1]);
  auto wallRadius = [&](size_t i, float a) {
    float s = along[i];
    float base = BaseRadius(s, length);
    Vec3 q{s * 0.55f, std::cos(a) * 1.6f, std::sin(a) * 1.6f};
    float r = base * (1 + 0.2f * Noise(q, 1) + 0.1f * Noise(q * 2.7f, 2) + 0.04f * Noise(q * 6.1f, 6));
    // Flatten the lower half into a floor FloorDepth below the path.
    float down = -std::cos(a);
    if (down > 0.2f) r = std::min(r, FloorDepth(base) / down);
    return r;
  };
  const float floorFrom = 0.62f * kPi, floorTo = 1.38f * kPi;
  int piece = 0;
  for (size_t first = 0; first + 1 < centre.size(); first += 26, ++piece) {
    size_t last = std::min(first + 26, centre.size() - 1);
    std::vector<Vec3> span(centre.begin() + long(first), centre.begin() + long(last) + 1);
    std::vector<Vec3> tangents;
    for (size_t i = first; i <= last; ++i) tangents.push_back(path.Direction(along[i]));
    auto radius = [&, first](size_t i, float a) { return wallRadius(first + i, a); };
    Mesh rock, floor;
    AddTube(rock, span, 30, radius, 3, 0.22f, true, floorTo - 2 * kPi, floorFrom, tangents);
    AddTube(floor, span, 10, radius, 1, 0.22f, true, floorFrom, floorTo, tangents);
    char name[32];
    std::snprintf(name, sizeof name, "Roche%02d", piece + 1);
    AddMesh(scene, rock, name, "Roche");
    std::snprintf(name, sizeof name, "Sol%02d", piece + 1);
    AddMesh(scene, floor, name, "Sol");
  }

  // Point on the tunnel wall at arc length s and ring angle a, pulled in by `inset`.
  auto wallPoint = [&](float s, float a, float inset) {
    Vec3 t = path.Direction(s);
    Vec3 up = Normalised(Vec3{0, 1, 0} - t * t.y), side = Cross(up, t);
    size_t i = size_t(std::lower_bound(along.begin(), along.end(), s) - along.begin());
    i = std::min(i, along.size() - 1);
    Vec3 dir = side * std::sin(a) + up * std::cos(a);
    return path.At(s) + dir * (wallRadius(i, a) - inset);
  };

  // Stalactites, stalagmites and crystal clusters, longer where the cave is wide.
  Random rng(7);
  Mesh spikes;
  int spikeMesh = 0;
  for (float s = 4; s < length - 6; s += rng.Range(0.8f, 1.6f)) {
    float base = BaseRadius(s, length);
    float room = base - 1.9f;  // what the flight path leaves free
    float a = rng.Range(-0.9f, 0.9f);
    AddSpike(spikes, wallPoint(s, a, -0.2f), {0, -1, 0}, rng.Range(0.12f, 0.22f),
             std::clamp(room * rng.Range(0.4f, 0.9f), 0.25f, 1.8f));
    if (base > 3.4f && rng.Unit() < 0.7f) {
      float side = rng.Unit() < 0.5f ? -1.f : 1.f;
      AddSpike(spikes, wallPoint(s, side * rng.Range(2.1f, 2.6f), -0.2f), {0, 1, 0}, rng.Range(0.15f, 0.3f),
               std::clamp(room * rng.Range(0.3f, 0.6f), 0.3f, 1.6f));
    }
    if (spikes.VertexCount() > 3000) {
      char name[32];
      std::snprintf(name, sizeof name, "Stalactites%02d", ++spikeMesh);
      AddMesh(scene, spikes, name, "Roche");
      spikes = Mesh{};
    }
  }
  if (!spikes.faces.empty()) AddMesh(scene, spikes, "Stalactites" + std::to_string(++spikeMesh), "Roche");

  // Crystal clusters on the walls low down, in the chambers and here and there in the passages.
  const float clusters[] = {12, 19, 23, 26, 29, 32, 36, 44, 50, 53, 56, 59, 64, 70};
  int cluster = 0;
  std::vector<mdl::LightRecord> lights;
  std::vector<Vec3> glowAt;  // in front of each cluster
  for (float s : clusters) {
    Mesh c;
    float side = (cluster % 2) ? 1.f : -1.f;
    float a = side * rng.Range(1.75f, 2.05f);
    Vec3 root = wallPoint(s, a, 0.1f);
    Vec3 inward = Normalised(path.At(s) - root);
    float wide = BaseRadius(s, length) > 3.5f ? 1.6f : 1.f;
    for (int k = 0; k < 5; ++k) {
      Vec3 axis = Normalised(inward + Vec3{rng.Range(-0.5f, 0.5f), rng.Range(0.3f, 1.0f), rng.Range(-0.5f, 0.5f)});
      AddCrystal(c, root + Vec3{rng.Range(-0.3f, 0.3f), 0, rng.Range(-0.3f, 0.3f)}, axis,
                 rng.Range(0.06f, 0.14f) * wide, rng.Range(0.5f, 1.1f) * wide);
    }
    char name[32];
    std::snprintf(name, sizeof name, "Cristaux%02d", ++cluster);
    AddMesh(scene, c, name, "Cristal");
    glowAt.push_back(root + inward * 0.9f + Vec3{0, 0.5f, 0});
  }

  // Lights: a torch every 2.6 units or so, alternating sides and heights.
  const Vec3 torch{1.0f, 0.58f, 0.22f}, ember{0.95f, 0.35f, 0.12f}, ice{0.35f, 0.75f, 1.0f}, violet{0.65f, 0.35f, 1.0f},
      jade{0.3f, 0.95f, 0.6f};
  const Vec3 palette[] = {torch, ember, torch, violet, torch, ember, torch, ice, ember};
  int n = 0;
  const float spacing = (length - 14) / 28;
  std::vector<float> lightAlong;
  for (float s = 5; n < 29; s += spacing, ++n) {
    float side = (n % 2) ? 1.f : -1.f;
    Vec3 p = wallPoint(s, side * (n % 3 == 2 ? 2.05f : 1.35f), 0.55f);
    Vec3 c = palette[n % 9];
    char name[32];
    std::snprintf(name, sizeof name, "Omni%02d", n + 1);
    lights.push_back({name, ToFile(p), ToFile(c), 0.0125f});
    lightAlong.push_back(s);
  }
  // The wall light nearest each crystal cluster moves in front of it and takes a cold colour,
  // so the crystals glow.
  const Vec3 glows[] = {ice, violet, jade};
  for (size_t k = 0; k < glowAt.size(); ++k) {
    size_t nearest = 0;
    for (size_t i = 0; i < lightAlong.size(); ++i)
      if (std::abs(lightAlong[i] - clusters[k]) < std::abs(lightAlong[nearest] - clusters[k])) nearest = i;
    lights[nearest].position = ToFile(glowAt[k]);
    lights[nearest].color = ToFile(glows[k % 3]);
    lightAlong[nearest] = -1000;  // taken
  }
  // Far away, beyond anyone's reach: they add no colour but give every vertex
  // some light at a grazing distance, which is what lets the near lights show at full strength.
  // Four, at the corners of a tetrahedron: every normal faces away from at least one of them.
  const Vec3 far[] = {{900, 900, 900}, {900, -900, -900}, {-900, 900, -900}, {-900, -900, 900}};
  int f = 0;
  for (Vec3 p : far) {
    char name[32];
    std::snprintf(name, sizeof name, "Ambiance%02d", ++f);
    lights.push_back({name, ToFile(p + Vec3{0, 0, 40}), {0.2f, 0.2f, 0.3f}, 0.5f});
  }
  scene.lights = lights;

  AddMaterial(scene, "Roche", "roche.jpg");
  AddMaterial(scene, "Sol", "solgrotte.jpg");
  AddMaterial(scene, "Cristal", "cristal.jpg");

  // The camera glides along the path, a little above its centre line, looking 3.5 units ahead.
  auto eye = [&](float frame) {
    float s = kStart + kSpeed * frame;
    return path.At(s) + Vec3{0, 0.15f * std::sin(frame * 0.011f), 0};
  };
  auto target = [&](float frame) {
    float s = kStart + kSpeed * frame + kLookAhead;
    return path.At(s) + Vec3{0.3f * std::sin(frame * 0.007f), -0.2f, 0};
  };
  AddCamera(scene, "Camera01", KeysOver(eye, 0, kFileFrames, 10), KeysOver(target, 0, kFileFrames, 10));
  return scene;
}

}  // namespace artgen
