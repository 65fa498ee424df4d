// "tour.mdl": a tall stone tower, one unit a metre, in black fog ending 6 units from the eye. The
// camera comes out of the dark towards it, goes in at the door, climbs three turns of a spiral
// stair past glowing windows and reaches the top chamber, where the ghost "Fantome" (a textured
// quad) floats over the stairwell. The ghost waits deep under the ground until the part turns it
// additive (scene frame 2781) and only then rises into the chamber, so it is never seen opaque.
#include <algorithm>

#include "tools/artgen/scenes/animation.h"
#include "tools/artgen/scenes/noise.h"
#include "tools/artgen/scenes/scene_file.h"

namespace artgen {
namespace {

constexpr uint32_t kFileFrames = 1840;  // 3680 scene frames; the part shows about 3565
constexpr float kSecond = 33;           // file frames a second of the part
constexpr float kOuter = 3.2f, kInner = 2.7f, kNewel = 0.45f;
constexpr float kRise = 0.2f, kStepsPerTurn = 16, kTurns = 3;
constexpr float kChamber = kRise * kStepsPerTurn * kTurns;  // floor of the top chamber: 9.6
constexpr float kWallTop = kChamber + 4.2f;
constexpr float kStairStart = kPi + 0.6f;  // angle of the first step
constexpr float kEye = 1.55f;

Vec3 Around(float angle, float radius, float y) { return {radius * std::sin(angle), y, radius * std::cos(angle)}; }

// Angle of the stair at a height climbed (0 at the first step).
float StairAngle(float climbed) { return kStairStart + climbed / (kRise * kStepsPerTurn) * 2 * kPi; }

// A curved wall between angles a0 and a1 (radians) and heights y0..y1, `bands` rows high, seen from
// outside or inside; cells for which `hole(angle, y)` is true are left out.
void AddRingWall(Mesh& m, float radius, float y0, float y1, int segments, int bands, bool inside, float uTiles,
                 float vScale, const std::function<bool(float, float)>& hole) {
  for (int j = 0; j < bands; ++j)
    for (int k = 0; k < segments; ++k) {
      float a0 = 2 * kPi * float(k) / float(segments), a1 = 2 * kPi * float(k + 1) / float(segments);
      float b0 = y0 + (y1 - y0) * float(j) / float(bands), b1 = y0 + (y1 - y0) * float(j + 1) / float(bands);
      if (hole((a0 + a1) / 2, (b0 + b1) / 2)) continue;
      float u0 = uTiles * float(k) / float(segments), u1 = uTiles * float(k + 1) / float(segments);
      Vec3 p00 = Around(a0, radius, b0), p10 = Around(a1, radius, b0), p11 = Around(a1, radius, b1),
           p01 = Around(a0, radius, b1);
      Vec3 out = Around((a0 + a1) / 2, 1, 0) * (inside ? -1.f : 1.f);
      uint32_t a = m.Vertex(p01, u0, (y1 - b1) * vScale), b = m.Vertex(p11, u1, (y1 - b1) * vScale),
               c = m.Vertex(p10, u1, (y1 - b0) * vScale), d = m.Vertex(p00, u0, (y1 - b0) * vScale);
      AddFacingQuad(m, a, b, c, d, out);
    }
}

// A flat ring sector (floor or step) between radii r0..r1 and angles a0..a1 at height y, seen from
// above (up) or below.
void AddSector(Mesh& m, float r0, float r1, float a0, float a1, float y, bool up, int segments, float uvScale) {
  for (int k = 0; k < segments; ++k) {
    float b0 = a0 + (a1 - a0) * float(k) / float(segments), b1 = a0 + (a1 - a0) * float(k + 1) / float(segments);
    Vec3 p[4] = {Around(b0, r0, y), Around(b1, r0, y), Around(b1, r1, y), Around(b0, r1, y)};
    uint32_t v[4];
    for (int i = 0; i < 4; ++i) v[i] = m.Vertex(p[i], p[i].x * uvScale, p[i].z * uvScale);
    Vec3 toward{0, up ? 1.f : -1.f, 0};
    AddFacingTriangle(m, v[0], v[2], v[3], toward);  // the one left where r0 is 0
    AddFacingTriangle(m, v[0], v[1], v[2], toward);
  }
}

// A window picture just off a curved wall at `angle`, centred at height y, facing out or in.
void AddWindow(Mesh& m, float radius, float angle, float y, float w, float h, bool inside) {
  float half = w / 2 / radius;
  float r = radius + (inside ? -0.02f : 0.02f);
  // Larger angles lie to the left of a viewer outside, to the right of one inside.
  Vec3 left = Around(angle + half, r, 0), right = Around(angle - half, r, 0);
  if (inside) std::swap(left, right);
  Vec3 up{0, 1, 0};
  uint32_t tl = m.Vertex(left + up * (y + h / 2), 0, 0), bl = m.Vertex(left + up * (y - h / 2), 0, 1),
           br = m.Vertex(right + up * (y - h / 2), 1, 1), tr = m.Vertex(right + up * (y + h / 2), 1, 0);
  AddFacingQuad(m, tl, bl, br, tr, Around(angle, inside ? -1.f : 1.f, 0));
}

float Ground(float x, float z) {
  float d = std::hypot(x, z);
  return 0.25f * Noise({x * 0.3f, 0, z * 0.3f}, 5) - 0.02f * std::max(0.f, d - 4);
}

}  // namespace

mdl::SceneFile MakeTower() {
  mdl::SceneFile scene;
  scene.frameCount = kFileFrames;
  char name[40];

  Mesh ground;
  AddTerrain(ground, -14, -16, 14, 12, 28, 28, Ground, 0.5f);
  AddMesh(scene, ground, "Sol", "Terre");
  Mesh path;
  for (float z = -12; z < -3.4f; z += 0.7f) {
    Mesh slab;
    AddBox(slab, {-0.6f, -0.1f, z}, {0.6f, 0.05f, z + 0.6f}, 1.2f);
    slab.Transform([&](Vec3 p) { return p + Vec3{0.3f * std::sin(z * 0.4f), Ground(0, z), 0}; });
    path.Append(slab);
  }
  AddMesh(scene, path, "Chemin", "Marche");

  // The door faces -z (angle pi): 1.4 wide, 2.4 high.
  const float doorHalf = 0.7f / kOuter, doorTop = 2.4f;
  auto door = [&](float a, float y) { return std::abs(std::remainder(a - kPi, 2 * kPi)) < doorHalf && y < doorTop; };
  Mesh outer, inner;
  AddRingWall(outer, kOuter, -0.5f, kWallTop, 40, int((kWallTop + 0.5f) / 0.6f), false, 10, 0.25f, door);
  AddRingWall(inner, kInner, -0.1f, kWallTop, 40, int((kWallTop + 0.1f) / 0.6f), true, 8, 0.25f, door);
  AddMesh(scene, outer, "MurExterieur", "MurTour");
  AddMesh(scene, inner, "MurInterieur", "MurInt");
  // The door's reveal: both jambs and the lintel's underside, between the two walls.
  Mesh reveal;
  for (float side : {-1.f, 1.f}) {
    float a = kPi + side * doorHalf;
    Vec3 o0 = Around(a, kOuter, 0), i0 = Around(a, kInner, 0);
    uint32_t p0 = reveal.Vertex(o0, 0, 1), p1 = reveal.Vertex(i0, 0.25f, 1),
             p2 = reveal.Vertex(i0 + Vec3{0, doorTop, 0}, 0.25f, 0), p3 = reveal.Vertex(o0 + Vec3{0, doorTop, 0}, 0, 0);
    AddFacingQuad(reveal, p0, p1, p2, p3, {-side, 0, 0});
  }
  AddSector(reveal, kInner, kOuter, kPi - doorHalf, kPi + doorHalf, doorTop, false, 2, 0.5f);
  AddMesh(scene, reveal, "Embrasure", "MurTour");
  {
    Mesh leaf;  // the open door leaf, swung in against the wall
    Vec3 hinge = Around(kPi + doorHalf, kInner - 0.05f, 0);
    Vec3 along = Normalised(Around(kPi + doorHalf + 0.55f, kInner - 0.05f, 0) - hinge) * 1.35f;
    uint32_t tl = leaf.Vertex(hinge + Vec3{0, doorTop, 0}, 0, 0), bl = leaf.Vertex(hinge, 0, 1),
             br = leaf.Vertex(hinge + along, 1, 1), tr = leaf.Vertex(hinge + along + Vec3{0, doorTop, 0}, 1, 0);
    AddFacingQuad(leaf, tl, bl, br, tr, Vec3{0, 0, 0} - hinge);
    AddMesh(scene, leaf, "Porte", "Porte");
  }

  // Floors: the ground floor, and the chamber floor with the stairwell opening over the last turn.
  Mesh floors;
  AddSector(floors, kNewel, kInner, 0, 2 * kPi, 0.02f, true, 32, 0.6f);
  const float wellFrom = StairAngle(kRise * kStepsPerTurn * 2.3f), wellTo = StairAngle(kChamber);
  AddSector(floors, kNewel, kInner, wellTo, wellFrom + 2 * kPi * std::ceil((wellTo - wellFrom) / (2 * kPi)), kChamber,
            true, 16, 0.6f);
  AddSector(floors, kNewel, kInner, wellTo, wellFrom + 2 * kPi * std::ceil((wellTo - wellFrom) / (2 * kPi)),
            kChamber - 0.25f, false, 16, 0.6f);
  AddSector(floors, 0, kNewel, 0, 2 * kPi, kChamber, true, 12, 0.6f);
  AddMesh(scene, floors, "Planchers", "Marche");

  // The newel and the steps winding round it.
  Mesh newel;
  AddCylinder(newel, {0, -0.1f, 0}, kNewel, kNewel, kChamber + 0.1f, 14, 2, 0.25f, false);
  AddMesh(scene, newel, "Noyau", "MurInt");
  const float step = 2 * kPi / kStepsPerTurn;
  for (int k = 0; k < int(kStepsPerTurn * kTurns); ++k) {
    Mesh m;
    float a0 = kStairStart + step * float(k), a1 = a0 + step * 1.08f, top = kRise * float(k + 1);
    AddSector(m, kNewel, kInner - 0.02f, a0, a1, top, true, 2, 0.7f);
    AddSector(m, kNewel, kInner - 0.02f, a0, a1, top - 0.28f, false, 2, 0.7f);
    // The riser, facing down the stair (towards smaller angles).
    Vec3 i0 = Around(a0, kNewel, top - 0.28f), o0 = Around(a0, kInner - 0.02f, top - 0.28f);
    uint32_t p0 = m.Vertex(i0, 0, 0.3f), p1 = m.Vertex(o0, 1, 0.3f), p2 = m.Vertex(o0 + Vec3{0, 0.28f, 0}, 1, 0),
             p3 = m.Vertex(i0 + Vec3{0, 0.28f, 0}, 0, 0);
    AddFacingQuad(m, p0, p1, p2, p3, Around(a0 - kPi / 2, 1, 0));
    std::snprintf(name, sizeof name, "Marche%02d", k + 1);
    AddMesh(scene, m, name, "Marche");
  }

  // Windows: glowing on the outside all the way up, and inside beside the stair.
  Mesh windowsOut, windowsIn;
  for (int i = 0; i < 7; ++i) {
    float a = kPi * 0.6f + float(i) * 2.1f, y = 3.5f + float(i) * 1.5f;
    AddWindow(windowsOut, kOuter, a, y, 0.7f, 1.3f, false);
  }
  AddWindow(windowsOut, kOuter, kPi + 0.9f, 1.6f, 0.6f, 1.1f, false);
  AddWindow(windowsOut, kOuter, kPi - 0.9f, 1.6f, 0.6f, 1.1f, false);
  for (int i = 0; i < 9; ++i) {
    float climbed = 1.4f + float(i) * 1.05f;
    AddWindow(windowsIn, kInner, StairAngle(climbed) + 0.5f, climbed + 1.7f, 0.6f, 1.1f, true);
  }
  for (int i = 0; i < 3; ++i)
    AddWindow(windowsIn, kInner, wellTo + 1.2f + float(i) * 1.6f, kChamber + 2.0f, 0.8f, 1.5f, true);
  AddMesh(scene, windowsOut, "Fenetres", "Fenetre");
  AddMesh(scene, windowsIn, "Vitraux", "Fenetre");

  // The roof: a cone over the wall top with an overhang, its underside closing the chamber.
  Mesh roof, vault;
  AddLathe(roof, {0, kWallTop - 0.6f, 0}, {{kOuter + 0.5f, 0}, {kOuter + 0.45f, 0.1f}, {0, 6.5f}}, 32, 8, 0.3f);
  AddSector(roof, kOuter, kOuter + 0.5f, 0, 2 * kPi, kWallTop - 0.6f, false, 32, 0.5f);
  AddLathe(vault, {0, kWallTop - 0.05f, 0}, {{kInner + 0.05f, 0}, {0, 5.0f}}, 32, 6, 0.3f, true);
  AddMesh(scene, roof, "Toit", "Toit");
  AddMesh(scene, vault, "Voute", "MurInt");

  // The ghost: a quad facing the chamber's landing, hidden deep underground until it is additive.
  const float ghostAngle = StairAngle(kChamber) + kPi * 0.95f;
  const Vec3 landing = Around(StairAngle(kChamber) + 0.45f, 1.5f, kChamber);
  Vec3 ghostHome = Around(ghostAngle, 1.0f, kChamber + 1.3f);
  Vec3 facing = Normalised(Vec3{landing.x - ghostHome.x, 0, landing.z - ghostHome.z});
  Vec3 across{facing.z, 0, -facing.x};
  Mesh ghost;
  {
    Vec3 c = ghostHome;
    // `across` points to the left of a viewer on the landing.
    uint32_t tl = ghost.Vertex(c + across * 0.55f + Vec3{0, 1.1f, 0}, 0, 0),
             bl = ghost.Vertex(c + across * 0.55f - Vec3{0, 1.1f, 0}, 0, 1),
             br = ghost.Vertex(c - across * 0.55f - Vec3{0, 1.1f, 0}, 1, 1),
             tr = ghost.Vertex(c - across * 0.55f + Vec3{0, 1.1f, 0}, 1, 0);
    AddFacingQuad(ghost, tl, bl, br, tr, facing);
  }
  AddMesh(scene, ghost, "Fantome", "Fantome", ghostHome);

  AddMaterial(scene, "Terre", "terre.jpg");
  AddMaterial(scene, "MurTour", "murtour.jpg");
  AddMaterial(scene, "MurInt", "murint.jpg");
  AddMaterial(scene, "Marche", "marche.jpg");
  AddMaterial(scene, "Toit", "toit.jpg");
  AddMaterial(scene, "Fenetre", "fenetre.jpg");
  AddMaterial(scene, "Porte", "porte.jpg");
  AddMaterial(scene, "Fantome", "fantome.jpg");

  // The flight, by seconds of the part.
  TimedPath eye, target;
  auto at = [](float seconds) { return seconds * kSecond; };
  eye.Add(at(0), {-3.7f, 1.8f, -5.5f});
  eye.Add(at(4), {-3.0f, 1.75f, -5.5f});
  eye.Add(at(8), {-1.7f, 1.7f, -5.2f});
  eye.Add(at(11.5f), {-0.15f, 1.65f, -4.6f});
  eye.Add(at(13.5f), {0, 1.6f, -3.2f});
  eye.Add(at(15), {-0.3f, 1.6f, -2.0f});
  target.Add(at(0), {0, 3.6f, -1});
  target.Add(at(6), {0, 4.2f, -1});
  target.Add(at(10.5f), {0, 2.2f, -3.0f});
  target.Add(at(13.5f), {0, 1.5f, 0.5f});
  target.Add(at(15), Around(StairAngle(0.9f), 1.7f, 2.3f));
  // Up the stair: three turns from 16 s to 41 s, looking round the bend and a little up.
  const float climbFrom = 16, climbTo = 41;
  for (int i = 0; i <= 48; ++i) {
    float u = float(i) / 48, climbed = u * (kChamber - kRise);
    float t = climbFrom + (climbTo - climbFrom) * u;
    eye.Add(at(t), Around(StairAngle(climbed) + 0.1f, 1.55f, climbed + kRise + kEye));
    target.Add(at(t + 0.5f), Around(StairAngle(climbed + 0.9f), 1.7f, climbed + kRise + kEye + 0.45f));
  }
  // The chamber: off the stair onto the landing, then turn to the ghost as it rises.
  eye.Add(at(43), landing + Vec3{0, kEye, 0});
  eye.Add(at(49), landing + Vec3{0, kEye, 0} + (ghostHome - landing) * 0.06f);
  eye.Add(at(56), landing + Vec3{0, kEye + 0.1f, 0} - (ghostHome - landing) * 0.04f);
  target.Add(at(43.5f), Around(StairAngle(kChamber) + 1.6f, 2.0f, kChamber + 1.7f));
  target.Add(at(46), ghostHome + Vec3{0, 0.3f, 0});
  target.Add(at(56), ghostHome + Vec3{0, 0.5f, 0});
  AddCamera(scene, "Camera01", KeysOver([&](float f) { return eye.At(f); }, 0, kFileFrames, 8),
            KeysOver([&](float f) { return target.At(f); }, 0, kFileFrames, 8));

  // The ghost's track: underground, then (from scene frame 2790 or so) floating where it was
  // modelled, bobbing and drifting towards the landing. The first key sits four frames before
  // the start, as the exporter wrote it (frame 4294967292).
  mdl::TrackRecord track;
  track.name = "Fantome";
  const Vec3 hidden = ghostHome - Vec3{0, 40, 0};
  track.positionKeys.push_back({4294967292u, ToFile(hidden)});
  for (uint32_t f = 0; f <= kFileFrames; f += 6) {
    Vec3 p = hidden;
    if (f >= 1397) {
      float s = float(f - 1397) / kSecond;
      p = ghostHome + Vec3{0, 0.25f * std::sin(s * 1.7f), 0} + (landing - ghostHome) * std::min(0.25f, s * 0.03f);
      p.y = ghostHome.y + 0.25f * std::sin(s * 1.7f);
    }
    track.positionKeys.push_back({f, ToFile(p)});
  }
  scene.tracks.push_back(track);
  return scene;
}

}  // namespace artgen
