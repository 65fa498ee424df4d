// "Cimetierre.mdl": a cemetery at night, one unit a metre, seen in black fog ending 7 units from
// the eye. The camera walks in at the gate, down the central path between rows of tombstones and
// crosses, past dead trees and a moon low over the wall, and into a crypt whose six columns
// ("Cav_Col_Int01" ... "Cav_Col_Int04" and the two small "Cav_Pt_Col_Int01", "Cav_Pt_Col_Int02")
// the part environment-maps. Graves keep clear of the walk, so the camera never touches them.
#include <algorithm>

#include "tools/artgen/scenes/animation.h"
#include "tools/artgen/scenes/noise.h"
#include "tools/artgen/scenes/scene_file.h"

namespace artgen {
namespace {

constexpr uint32_t kFileFrames = 1700;      // 3400 scene frames
constexpr uint32_t kWalkFileFrames = 1640;  // the part shows about 3270 scene frames
constexpr float kEyeHeight = 1.55f;
constexpr Vec3 kMoonCentre{8.6f, 3.5f, 21.1f};

const Path& Walk() {
  static const Path path({{0, 0, -3},
                          {0, 0, 2},
                          {0.3f, 0, 7},
                          {1.2f, 0, 12},
                          {3.5f, 0, 16},
                          {4.5f, 0, 20},
                          {2.5f, 0, 24},
                          {0.3f, 0, 28},
                          {0, 0, 31.5f},
                          {0, 0, 35},
                          {0, 0, 38.5f}});
  return path;
}

float Ground(float x, float z) {
  return 0.12f * Noise({x * 0.25f, 0, z * 0.25f}, 3) + 0.05f * Noise({x * 0.9f, 1, z * 0.9f}, 4);
}

// Distance in the ground plane from (x, z) to the walk.
float FromWalk(float x, float z) {
  const Path& walk = Walk();
  float best = 1e9f;
  for (float s = 0; s <= walk.Length(); s += 0.25f) {
    Vec3 p = walk.At(s);
    best = std::min(best, std::hypot(p.x - x, p.z - z));
  }
  return best;
}

// Places a mesh made around the origin at (x, ground, z), turned by `yaw` and leaning a little.
void Place(Mesh& m, float x, float z, float yaw, float lean, float sink = 0.05f) {
  float y = Ground(x, z) - sink;
  m.Transform([&](Vec3 p) {
    Vec3 q{p.x, p.y * std::cos(lean) - p.z * std::sin(lean), p.y * std::sin(lean) + p.z * std::cos(lean)};
    return TurnY(q, yaw) + Vec3{x, y, z};
  });
}

// A tombstone facing -z: the face carries the tombstone picture, edges and back are plain stone.
void AddTombstone(Mesh& face, Mesh& stone, float w, float h, float t) {
  std::vector<std::array<float, 2>> outline{{-w / 2, 0}, {w / 2, 0}, {w / 2, h - w / 2}};
  for (int k = 1; k < 8; ++k) {
    float a = kPi * float(k) / 8;
    outline.push_back({w / 2 * std::cos(a), h - w / 2 + w / 2 * std::sin(a)});
  }
  outline.push_back({-w / 2, h - w / 2});
  auto fan = [&](Mesh& m, float z, Vec3 towardViewer, bool picture) {
    uint32_t c = m.Vertex({0, h * 0.5f, z}, 0.5f, 0.5f);
    std::vector<uint32_t> ring;
    for (auto p : outline)
      ring.push_back(m.Vertex({p[0], p[1], z}, picture ? p[0] / w + 0.5f : p[0], picture ? 1 - p[1] / h : p[1]));
    for (size_t i = 0; i < ring.size(); ++i)
      AddFacingTriangle(m, c, ring[i], ring[(i + 1) % ring.size()], towardViewer);
  };
  fan(face, -t / 2, {0, 0, -1}, true);
  fan(stone, t / 2, {0, 0, 1}, false);
  for (size_t i = 0; i < outline.size(); ++i) {
    auto p = outline[i], q = outline[(i + 1) % outline.size()];
    Vec3 out = Normalised(Vec3{q[1] - p[1], -(q[0] - p[0]), 0});
    if (Dot(out, Vec3{(p[0] + q[0]) / 2, (p[1] + q[1]) / 2 - h * 0.5f, 0}) < 0) out = out * -1;
    uint32_t a = stone.Vertex({p[0], p[1], -t / 2}, 0, p[1]), b = stone.Vertex({q[0], q[1], -t / 2}, 0.3f, q[1]);
    uint32_t c = stone.Vertex({q[0], q[1], t / 2}, 0.3f, q[1] + 0.1f),
             d = stone.Vertex({p[0], p[1], t / 2}, 0, p[1] + 0.1f);
    AddFacingQuad(stone, a, b, c, d, out);
  }
}

void AddCross(Mesh& m, float h, float s) {
  AddBox(m, {-s, 0, -s}, {s, h, s}, 1.5f);
  AddBox(m, {-h * 0.3f, h * 0.62f, -s * 0.9f}, {h * 0.3f, h * 0.62f + 2 * s, s * 0.9f}, 1.5f);
}

// A dead tree: a leaning trunk and crooked branches, tubes with bark.
Mesh DeadTree(Random& rng, float height) {
  Mesh m;
  std::vector<Vec3> trunk;
  Vec3 p{0, -0.2f, 0}, lean{rng.Range(-0.15f, 0.15f), 1, rng.Range(-0.15f, 0.15f)};
  for (int i = 0; i < 7; ++i) {
    trunk.push_back(p);
    p = p + Normalised(lean + Vec3{rng.Range(-0.25f, 0.25f), 0, rng.Range(-0.25f, 0.25f)}) * (height / 6);
  }
  AddTube(
      m, trunk, 7, [&](size_t i, float) { return 0.22f * (1 - float(i) / 7.5f) + 0.03f; }, 2, 0.7f, false);
  for (int b = 0; b < 6; ++b) {
    size_t from = 2 + size_t(rng.Next() % 4);
    Vec3 q = trunk[from], dir = Normalised(Vec3{rng.Range(-1, 1), rng.Range(0.4f, 1.0f), rng.Range(-1, 1)});
    std::vector<Vec3> branch;
    float len = height * rng.Range(0.25f, 0.45f);
    for (int i = 0; i < 5; ++i) {
      branch.push_back(q);
      dir = Normalised(dir + Vec3{rng.Range(-0.5f, 0.5f), rng.Range(-0.2f, 0.3f), rng.Range(-0.5f, 0.5f)});
      q = q + dir * (len / 4);
    }
    float r0 = 0.09f * (1 - float(from) / 8);
    AddTube(
        m, branch, 5, [&](size_t i, float) { return r0 * (1 - float(i) / 5) + 0.008f; }, 1, 0.7f, false);
  }
  return m;
}

}  // namespace

mdl::SceneFile MakeCemetery() {
  mdl::SceneFile scene;
  scene.frameCount = kFileFrames;
  Random rng(11);
  char name[40];

  // Ground and the flagstone walk.
  Mesh ground;
  AddTerrain(ground, -9, -6, 9, 46, 18, 52, Ground, 0.5f);
  AddMesh(scene, ground, "Sol", "Terre");
  Mesh slabs;
  for (float s = 0.5f; s < Walk().Length() - 8; s += 0.75f) {
    Vec3 p = Walk().At(s), d = Walk().Direction(s);
    Mesh slab;
    AddBox(slab, {-0.55f, -0.1f, -0.3f}, {0.55f, 0.04f, 0.3f}, 1.2f);
    float yaw = std::atan2(d.x, d.z) + rng.Range(-0.06f, 0.06f);
    Place(slab, p.x, p.z, yaw, 0, 0);
    slabs.Append(slab);
  }
  AddMesh(scene, slabs, "Allee", "Pierre");

  // Rows of graves on both sides, clear of the walk.
  int graves = 0;
  for (float z = 1.5f; z < 30; z += 2.4f)
    for (float x = -7; x <= 7; x += 1.9f) {
      float gx = x + rng.Range(-0.35f, 0.35f), gz = z + rng.Range(-0.3f, 0.3f);
      float kind = rng.Unit();
      if (FromWalk(gx, gz) < 1.3f || rng.Unit() < 0.1f) continue;
      float yaw = rng.Range(-0.12f, 0.12f), lean = rng.Range(-0.08f, 0.08f);
      std::snprintf(name, sizeof name, "Tombe%02d", ++graves);
      if (kind < 0.55f) {
        Mesh face, stone;
        float w = rng.Range(0.55f, 0.8f), h = rng.Range(0.8f, 1.3f);
        AddTombstone(face, stone, w, h, 0.14f);
        AddBox(stone, {-w / 2 - 0.08f, -0.1f, -0.2f}, {w / 2 + 0.08f, 0.08f, 0.2f}, 1.5f);
        Place(face, gx, gz, yaw, lean), Place(stone, gx, gz, yaw, lean);
        AddMesh(scene, face, name, "Tombe");
        std::snprintf(name, sizeof name, "Socle%02d", graves);
        AddMesh(scene, stone, name, "Pierre");
      } else if (kind < 0.78f) {
        Mesh cross;
        AddCross(cross, rng.Range(1.0f, 1.5f), 0.06f);
        Place(cross, gx, gz, yaw, lean);
        AddMesh(scene, cross, name, rng.Unit() < 0.5f ? "Bois" : "Pierre");
      } else if (kind < 0.88f) {  // an obelisk on a plinth
        Mesh obelisk;
        AddBox(obelisk, {-0.4f, -0.1f, -0.4f}, {0.4f, 0.45f, 0.4f}, 1.0f);
        AddLathe(obelisk, {0, 0.45f, 0}, {{0.26f, 0}, {0.15f, 1.9f}, {0, 2.2f}}, 4, 2, 0.8f);
        Place(obelisk, gx, gz, yaw + 0.785f, 0);
        AddMesh(scene, obelisk, name, "Pierre");
      } else {  // a ledger slab with a small headstone
        Mesh slab;
        AddBox(slab, {-0.45f, -0.1f, -0.2f}, {0.45f, 0.22f, 1.8f}, 1.0f);
        AddBox(slab, {-0.35f, 0.2f, -0.2f}, {0.35f, 0.75f, -0.05f}, 1.0f);
        Place(slab, gx, gz, yaw, 0);
        AddMesh(scene, slab, name, "Pierre");
      }
    }

  // Dead trees where the walk bends, and one by the crypt.
  const float trees[][2] = {{-3.5f, 9}, {6.5f, 13}, {1.0f, 19.5f}, {6.6f, 25}, {-5, 25}, {-4.6f, 33}, {5.2f, 30}};
  int tree = 0;
  for (const auto& t : trees) {
    if (FromWalk(t[0], t[1]) < 1.8f) continue;
    Mesh m = DeadTree(rng, rng.Range(4.5f, 6.5f));
    Place(m, t[0], t[1], rng.Range(0, 6.28f), 0, 0);
    std::snprintf(name, sizeof name, "Arbre%02d", ++tree);
    AddMesh(scene, m, name, "Ecorce");
  }

  // The wall and its iron railing, round three sides; the gate opening behind the start.
  Mesh wall, railing;
  auto wallRun = [&](Vec3 a, Vec3 b) {
    Vec3 d = b - a;
    float len = Length(d);
    int n = int(len / 3);
    for (int i = 0; i < n; ++i) {
      Vec3 p = a + d * ((float(i) + 0.5f) / float(n));
      float yaw = std::atan2(d.x, d.z);
      Mesh piece;
      AddBox(piece, {-0.25f, -0.2f, -len / float(n) / 2}, {0.25f, 0.9f, len / float(n) / 2}, 0.8f);
      Place(piece, p.x, p.z, yaw, 0, 0);
      wall.Append(piece);
      for (int k = 0; k < 12; ++k) {
        Mesh bar;
        float along = -len / float(n) / 2 + (float(k) + 0.5f) * len / float(n) / 12;
        AddBox(bar, {-0.02f, 0.85f, along - 0.02f}, {0.02f, 1.9f, along + 0.02f}, 2);
        AddBox(bar, {-0.035f, 1.9f, along - 0.035f}, {0.035f, 2.0f, along + 0.035f}, 2);
        Place(bar, p.x, p.z, yaw, 0, 0);
        railing.Append(bar);
      }
      Mesh rail;
      AddBox(rail, {-0.03f, 1.7f, -len / float(n) / 2}, {0.03f, 1.76f, len / float(n) / 2}, 2);
      Place(rail, p.x, p.z, yaw, 0, 0);
      railing.Append(rail);
    }
  };
  wallRun({-8, 0, -1}, {-8, 0, 44});
  wallRun({8, 0, -1}, {8, 0, 44});
  wallRun({-8, 0, -1}, {-1.6f, 0, -1});
  wallRun({1.6f, 0, -1}, {8, 0, -1});
  AddMesh(scene, wall, "Mur", "Pierre");
  AddMesh(scene, railing, "Grille", "Fer");

  // The crypt: front wall with a door at z = 31.5, 6 wide, 9 deep, a gabled roof; seen from
  // inside as well, where the six columns stand in two rows either side of the walk.
  const float front = 31.5f, back = 40.5f, half = 3.2f, height = 3.6f, doorHalf = 0.85f, doorTop = 2.5f;
  Mesh crypt;
  AddBox(crypt, {-half, -0.3f, front - 0.3f}, {-doorHalf, height, front}, 0.8f);
  AddBox(crypt, {doorHalf, -0.3f, front - 0.3f}, {half, height, front}, 0.8f);
  AddBox(crypt, {-doorHalf, doorTop, front - 0.3f}, {doorHalf, height, front}, 0.8f);
  AddBox(crypt, {-half, -0.3f, front}, {-half + 0.3f, height, back}, 0.8f);
  AddBox(crypt, {half - 0.3f, -0.3f, front}, {half, height, back}, 0.8f);
  AddBox(crypt, {-half, -0.3f, back}, {half, height, back + 0.3f}, 0.8f);
  AddBox(crypt, {-half - 0.3f, height, front - 0.5f}, {half + 0.3f, height + 0.3f, back + 0.5f}, 0.8f, false, true);
  // Steps up to the door, and a pediment over the front.
  AddBox(crypt, {-1.6f, -0.3f, front - 1.5f}, {1.6f, 0.12f, front - 0.3f}, 0.8f);
  {
    uint32_t a = crypt.Vertex({-half - 0.3f, height + 0.3f, front - 0.5f}, 0, 1),
             b = crypt.Vertex({half + 0.3f, height + 0.3f, front - 0.5f}, 2.6f, 1),
             c = crypt.Vertex({0, height + 1.6f, front - 0.5f}, 1.3f, 0);
    AddFacingTriangle(crypt, a, b, c, {0, 0, -1});
  }
  AddBox(crypt, {-half + 0.3f, -0.3f, front}, {half - 0.3f, 0.18f, back}, 0.8f);
  AddMesh(scene, crypt, "Crypte", "Pierre");
  Mesh roof;
  for (float side : {-1.f, 1.f}) {
    Vec3 eave{side * (half + 0.4f), height + 0.3f, 0}, ridge{0, height + 1.6f, 0};
    Vec3 p0 = eave + Vec3{0, 0, front - 0.6f}, p1 = ridge + Vec3{0, 0, front - 0.6f},
         p2 = ridge + Vec3{0, 0, back + 0.6f}, p3 = eave + Vec3{0, 0, back + 0.6f};
    uint32_t a = roof.Vertex(p0, 0, 2), b = roof.Vertex(p1, 0, 0), c = roof.Vertex(p2, 4, 0), d = roof.Vertex(p3, 4, 2);
    AddFacingQuad(roof, a, b, c, d, {side, 1, 0});
  }
  AddMesh(scene, roof, "Toit", "Ardoise");
  Mesh altar;
  AddBox(altar, {-0.9f, 0, back - 1.2f}, {0.9f, 1.0f, back - 0.5f}, 1.0f);
  AddBox(altar, {-0.5f, 1.0f, back - 0.9f}, {0.5f, 1.15f, back - 0.6f}, 1.0f);
  AddMesh(scene, altar, "Autel", "Pierre");
  {
    Mesh cross;
    AddCross(cross, 1.2f, 0.06f);
    cross.Transform([&](Vec3 p) { return p + Vec3{0, 1.15f, back - 0.75f}; });
    AddMesh(scene, cross, "CroixAutel", "Fer");
  }
  auto column = [&](const char* id, float x, float z, float r, float h) {
    Mesh c;
    AddCylinder(c, {x, 0, z}, r * 1.5f, r * 1.5f, 0.25f, 16, 1, 1, true);
    AddLathe(c, {x, 0.25f, z},
             {{r * 1.1f, 0}, {r, 0.2f}, {r * 0.88f, h - 0.7f}, {r * 1.15f, h - 0.45f}, {r * 1.5f, h - 0.3f}}, 16, 4,
             0.5f);
    AddBox(c, {x - r * 1.6f, h - 0.05f, z - r * 1.6f}, {x + r * 1.6f, h + 0.2f, z + r * 1.6f}, 1, false, true);
    AddMesh(scene, c, id, "Colonne");
  };
  column("Cav_Col_Int01", -1.75f, front + 1.6f, 0.2f, height);
  column("Cav_Col_Int02", 1.75f, front + 1.6f, 0.2f, height);
  column("Cav_Col_Int03", -1.75f, front + 4.0f, 0.2f, height);
  column("Cav_Col_Int04", 1.75f, front + 4.0f, 0.2f, height);
  column("Cav_Pt_Col_Int01", -1.3f, back - 1.6f, 0.13f, 1.9f);
  column("Cav_Pt_Col_Int02", 1.3f, back - 1.6f, 0.13f, 1.9f);

  // Two bats circling over the graves, well above the walker's head: position and heading tracks.
  // (This scene has no turn of its own, so the bats are written as they fly.)
  struct Circle {
    Vec3 centre;
    float radius, start, speed;  // radians at frame 0, radians a file frame
  };
  const Circle circles[] = {{{-2.5f, 3.0f, 10}, 2.6f, 0, 0.045f}, {{3.5f, 3.3f, 22}, 3.0f, 2.0f, -0.038f}};
  int bat = 0;
  for (const Circle& c : circles) {
    auto at = [&](float f) {
      float a = c.start + c.speed * f;
      return c.centre + Vec3{c.radius * std::sin(a), 0.35f * std::sin(f * 0.09f), c.radius * std::cos(a)};
    };
    Mesh m;
    AddLathe(m, {0, -0.04f, 0}, {{0.01f, 0}, {0.035f, 0.02f}, {0.03f, 0.06f}, {0.005f, 0.09f}}, 6, 1, 1);
    m.Transform([](Vec3 p) { return Vec3{p.x, p.z, p.y}; });  // the body lies along z, head forward
    for (float side : {-1.f, 1.f})
      for (Vec3 toward : {Vec3{0, 1, 0}, Vec3{0, -1, 0}}) {
        uint32_t root = m.Vertex({0, 0, 0.02f}, 0.5f, 0), tip = m.Vertex({side * 0.2f, 0.05f, -0.02f}, 0, 0.2f),
                 back = m.Vertex({side * 0.04f, 0, -0.06f}, 0.4f, 1),
                 mid = m.Vertex({side * 0.12f, 0.02f, -0.07f}, 0.2f, 0.8f);
        AddFacingTriangle(m, root, tip, mid, toward);
        AddFacingTriangle(m, root, mid, back, toward);
      }
    Vec3 pivot = at(0);
    m.Transform([&](Vec3 p) { return p + pivot; });
    std::snprintf(name, sizeof name, "ChauveSouris%02d", ++bat);
    AddMesh(scene, m, name, "Ecorce", pivot);
    mdl::TrackRecord track;
    track.name = name;
    track.positionKeys = KeysOver(at, 0, kFileFrames, 6);
    track.rotationKeys = HeadingKeysOver(
        [&](float f) {
          Vec3 d = at(f + 1) - at(f - 1);
          return std::atan2(d.x, d.z);
        },
        0, kFileFrames, 6);
    scene.tracks.push_back(track);
  }

  // The moon, low over the right-hand wall where the walk bends towards it.
  // Seen from the walk (smaller x), where +z is the viewer's left.
  Mesh moon;
  const Vec3 c = kMoonCentre;
  uint32_t tl = moon.Vertex(c + Vec3{0, 1.3f, 1.3f}, 0, 0), bl = moon.Vertex(c + Vec3{0, -1.3f, 1.3f}, 0, 1),
           br = moon.Vertex(c + Vec3{0, -1.3f, -1.3f}, 1, 1), tr = moon.Vertex(c + Vec3{0, 1.3f, -1.3f}, 1, 0);
  AddFacingQuad(moon, tl, bl, br, tr, {-1, 0, 0});
  AddMesh(scene, moon, "Lune", "Lune");

  AddMaterial(scene, "Terre", "terre.jpg");
  AddMaterial(scene, "Pierre", "pierre.jpg");
  AddMaterial(scene, "Tombe", "tombe.jpg");
  AddMaterial(scene, "Bois", "bois.jpg");
  AddMaterial(scene, "Ecorce", "ecorce.jpg");
  AddMaterial(scene, "Fer", "fer.jpg");
  AddMaterial(scene, "Colonne", "colonne.jpg");
  AddMaterial(scene, "Ardoise", "toit.jpg");
  AddMaterial(scene, "Lune", "lune.jpg");

  // The walk: slow at the gate, steady between the graves, slowing to a stop before the altar.
  const Path& walk = Walk();
  const float s0 = 3, s1 = walk.Length() - 2.4f;
  auto along = [&](float frame) {
    float u = std::clamp(frame / float(kWalkFileFrames), 0.f, 1.f);
    float eased = u * u * (3 - 2 * u) * 0.35f + u * 0.65f;
    return s0 + (s1 - s0) * eased;
  };
  auto eye = [&](float frame) {
    float s = along(frame);
    return walk.At(s) + Vec3{0, kEyeHeight + 0.05f * std::sin(frame * 0.05f) + Ground(walk.At(s).x, walk.At(s).z), 0};
  };
  auto target = [&](float frame) {
    float s = along(frame);
    Vec3 ahead = walk.At(s + 3.2f);
    // Glance at the graves to either side on the way, up at the moon at the bend.
    float glance = 1.1f * std::sin(frame * 0.0085f) * std::clamp((28 - walk.At(s).z) / 6, 0.f, 1.f);
    Vec3 d = walk.Direction(s), sideways{d.z, 0, -d.x};
    Vec3 looking = ahead + sideways * glance + Vec3{0, 1.15f, 0};
    float moon = std::exp(-std::pow((walk.At(s).z - 18.5f) / 3.0f, 2.f));
    return Lerp(looking, kMoonCentre, 0.7f * moon);
  };
  AddCamera(scene, "Camera01", KeysOver(eye, 0, kFileFrames, 10), KeysOver(target, 0, kFileFrames, 10));
  return scene;
}

}  // namespace artgen
