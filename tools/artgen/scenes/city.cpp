// "ville.mdl": a city at night, one unit about eight metres, seen in black fog ending 5 units from
// the eye. A five by five grid of blocks (streets 1.6 wide every 5 units) of lit office, brick
// and glass buildings over shop fronts, street lamps, and a square in the middle where the
// gargoyle "Gargouille" crouches on its plinth between two parked police cars. Seven vehicles
// drive round the blocks with position and rotation tracks. Four cameras, cut between by the
// part at scene frames 700, 1640 and 2630: a descent onto the square, a chase behind the taxi, a
// rise along an avenue, and a long flight through the streets.
// The part's scene transform (a half turn about y) acts on rotation-animated meshes before their
// own rotation, so the moving vehicles are written turned half round about their pivots.
#include <algorithm>

#include "tools/artgen/scenes/animation.h"
#include "tools/artgen/scenes/noise.h"
#include "tools/artgen/scenes/scene_file.h"

namespace artgen {
namespace {

constexpr uint32_t kFileFrames = 3330;  // 6660 scene frames
constexpr float kSecond = 33;           // file frames a second
constexpr float kBlock = 5, kHalfBlock = 1.7f, kLane = 0.4f;
constexpr int kBlocks = 2;  // blocks from -2 to 2 each way

// Street centre line coordinates: 2.5 + 5k.
float Street(int k) { return kBlock * float(k) + kBlock / 2; }

// A vehicle model, facing +z and centred on the origin at road level: a side profile (along,
// height) extruded across its width, u along the body (front at 1), v from the roof down.
Mesh Vehicle(float length, float width, float height, const std::vector<std::array<float, 2>>& profile) {
  Mesh m;
  auto at = [&](std::array<float, 2> p, float side) {
    return Vec3{side * width / 2, 0.05f + p[1] * height, (p[0] - 0.5f) * length};
  };
  auto uv = [&](std::array<float, 2> p) { return std::array<float, 2>{p[0], 1 - p[1] * 0.9f}; };
  for (float side : {-1.f, 1.f}) {
    std::array<float, 2> c{0, 0};
    for (auto p : profile) c = {c[0] + p[0] / float(profile.size()), c[1] + p[1] / float(profile.size())};
    uint32_t centre = m.Vertex(at(c, side), uv(c)[0], uv(c)[1]);
    std::vector<uint32_t> ring;
    for (auto p : profile) ring.push_back(m.Vertex(at(p, side), uv(p)[0], uv(p)[1]));
    for (size_t i = 0; i < ring.size(); ++i)
      AddFacingTriangle(m, centre, ring[i], ring[(i + 1) % ring.size()], {side, 0, 0});
  }
  for (size_t i = 0; i < profile.size(); ++i) {
    auto p = profile[i], q = profile[(i + 1) % profile.size()];
    uint32_t a = m.Vertex(at(p, -1), uv(p)[0], uv(p)[1]), b = m.Vertex(at(q, -1), uv(q)[0], uv(q)[1]);
    uint32_t c = m.Vertex(at(q, 1), uv(q)[0], uv(q)[1] + 0.02f), d = m.Vertex(at(p, 1), uv(p)[0], uv(p)[1] + 0.02f);
    // The profile runs counter-clockwise in (along, height): outward is the edge turned clockwise.
    AddFacingQuad(m, a, b, c, d, {0, -(q[0] - p[0]) * length, (q[1] - p[1]) * height});
  }
  // Wheels: short dark drums under the body, mapped onto the picture's bottom strip.
  for (float along : {0.2f, 0.8f})
    for (float side : {-1.f, 1.f}) {
      Mesh w;
      AddCylinder(w, {0, 0, 0}, 0.075f, 0.075f, 0.06f, 8, 0.1f, 0.05f);
      for (auto& t : w.uvs) t = {along, 0.97f};
      w.Transform([&](Vec3 p) {
        return Vec3{side * (width / 2 - 0.02f) + side * p.y, 0.075f + p.x, (along - 0.5f) * length + p.z};
      });
      m.Append(w);
    }
  return m;
}

const std::vector<std::array<float, 2>> kSaloon{{0, 0.1f},      {1, 0.1f},    {1, 0.45f},     {0.82f, 0.5f},
                                                {0.68f, 0.88f}, {0.3f, 0.9f}, {0.16f, 0.55f}, {0, 0.5f}};
const std::vector<std::array<float, 2>> kOpenTop{{0, 0.1f},      {1, 0.1f},      {1, 0.5f}, {0.75f, 0.55f},
                                                 {0.62f, 0.78f}, {0.58f, 0.56f}, {0, 0.56f}};
const std::vector<std::array<float, 2>> kBox{{0, 0.05f}, {1, 0.05f}, {1, 0.92f}, {0.97f, 1}, {0.03f, 1}, {0, 0.92f}};

// A loop round the blocks from street kx0 to kx1 and kz0 to kz1, in the lane `lane` units inside
// the loop (negative: outside), clockwise seen from above when `clockwise`.
Path Loop(int kx0, int kx1, int kz0, int kz1, float lane, bool clockwise) {
  float x0 = Street(kx0) + lane, x1 = Street(kx1) - lane, z0 = Street(kz0) + lane, z1 = Street(kz1) - lane;
  std::vector<Vec3> corners{{x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}};
  if (!clockwise) std::reverse(corners.begin(), corners.end());
  std::vector<Vec3> points = RoundedPolyline(corners, true, 0.6f, 0.3f);
  return Path(points, true, 4);
}

struct Driver {
  const char* name;
  const char* material;
  Path loop;
  float start, speed;  // arc length at frame 0; units a file frame
  Mesh model;
};

}  // namespace

mdl::SceneFile MakeCity() {
  mdl::SceneFile scene;
  scene.frameCount = kFileFrames;
  Random rng(23);
  char name[40];

  // Roads: a strip per street between blocks (the centre line's dashes run along it) and a plain
  // square at every crossing.
  Mesh roads, crossings;
  const float road = kBlock - 2 * kHalfBlock;  // 1.6
  for (int i = -kBlocks - 1; i <= kBlocks; ++i)
    for (int j = -kBlocks; j <= kBlocks; ++j) {
      float c = Street(i), from = kBlock * float(j) - kHalfBlock, to = kBlock * float(j) + kHalfBlock;
      uint32_t a = roads.Vertex({c - road / 2, 0, from}, 0, 0), b = roads.Vertex({c + road / 2, 0, from}, 1, 0),
               d = roads.Vertex({c + road / 2, 0, to}, 1, (to - from) / 1.6f),
               e = roads.Vertex({c - road / 2, 0, to}, 0, (to - from) / 1.6f);
      AddFacingQuad(roads, a, b, d, e, {0, 1, 0});
      a = roads.Vertex({from, 0, c - road / 2}, 0, 0), b = roads.Vertex({from, 0, c + road / 2}, 1, 0);
      d = roads.Vertex({to, 0, c + road / 2}, 1, (to - from) / 1.6f),
      e = roads.Vertex({to, 0, c - road / 2}, 0, (to - from) / 1.6f);
      AddFacingQuad(roads, a, b, d, e, {0, 1, 0});
    }
  for (int i = -kBlocks - 1; i <= kBlocks; ++i)
    for (int j = -kBlocks - 1; j <= kBlocks; ++j) {
      float x = Street(i), z = Street(j);
      uint32_t a = crossings.Vertex({x - road / 2, 0, z - road / 2}, 0.08f, 0),
               b = crossings.Vertex({x + road / 2, 0, z - road / 2}, 0.25f, 0),
               c = crossings.Vertex({x + road / 2, 0, z + road / 2}, 0.25f, 1),
               d = crossings.Vertex({x - road / 2, 0, z + road / 2}, 0.08f, 1);
      AddFacingQuad(crossings, a, b, c, d, {0, 1, 0});
    }
  AddMesh(scene, roads, "Rues", "Route");
  AddMesh(scene, crossings, "Carrefours", "Route");

  // Blocks: a pavement slab, buildings on one to four lots, lamps along the kerb.
  const char* facades[] = {"Facade1", "Facade2", "Facade3"};
  int building = 0;
  Mesh lamps, posts;
  for (int bx = -kBlocks; bx <= kBlocks; ++bx)
    for (int bz = -kBlocks; bz <= kBlocks; ++bz) {
      float cx = kBlock * float(bx), cz = kBlock * float(bz);
      Mesh pavement;
      AddBox(pavement, {cx - kHalfBlock, -0.1f, cz - kHalfBlock}, {cx + kHalfBlock, 0.03f, cz + kHalfBlock}, 0.8f);
      std::snprintf(name, sizeof name, "Trottoir%d%d", bx + 2, bz + 2);
      AddMesh(scene, pavement, name, "Trottoir");
      for (int k = 0; k < 8; ++k) {  // two lamps a side
        float along = (k % 2 ? 0.8f : -0.8f);
        int side = k / 2;
        Vec3 p{cx, 0.03f, cz};
        float edge = kHalfBlock - 0.1f;
        p = p + (side == 0   ? Vec3{along, 0, -edge}
                 : side == 1 ? Vec3{edge, 0, along}
                 : side == 2 ? Vec3{-along, 0, edge}
                             : Vec3{-edge, 0, -along});
        Vec3 out = side == 0 ? Vec3{0, 0, -1} : side == 1 ? Vec3{1, 0, 0} : side == 2 ? Vec3{0, 0, 1} : Vec3{-1, 0, 0};
        AddBox(posts, p + Vec3{-0.015f, 0, -0.015f}, p + Vec3{0.015f, 0.62f, 0.015f}, 4);
        AddBox(posts, p + Vec3{-0.012f, 0.6f, -0.012f} + out * 0.01f, p + Vec3{0.012f, 0.625f, 0.012f} + out * 0.14f,
               4);
        Vec3 head = p + out * 0.14f + Vec3{0, 0.6f, 0};
        AddBox(lamps, head + Vec3{-0.045f, -0.035f, -0.045f}, head + Vec3{0.045f, 0.0f, 0.045f}, 10, false, true);
      }
      if (bx == 0 && bz == 0) continue;  // the square
      // Lots: split the block at random into one, two or four buildings.
      int split = int(rng.Next() % 3);
      std::vector<std::array<float, 4>> lots;  // x0, z0, x1, z1
      float e = kHalfBlock - 0.25f;
      if (split == 0)
        lots.push_back({cx - e, cz - e, cx + e, cz + e});
      else if (split == 1)
        lots = {{cx - e, cz - e, cx - 0.05f, cz + e}, {cx + 0.05f, cz - e, cx + e, cz + e}};
      else
        lots = {{cx - e, cz - e, cx - 0.05f, cz - 0.05f},
                {cx + 0.05f, cz - e, cx + e, cz - 0.05f},
                {cx - e, cz + 0.05f, cx - 0.05f, cz + e},
                {cx + 0.05f, cz + 0.05f, cx + e, cz + e}};
      for (const auto& lot : lots) {
        float floors = float(4 + int(rng.Next() % 12));
        float h = 0.4f + floors * 0.4f;
        int style = int(rng.Next() % 3);
        ++building;
        Mesh shops, walls, roof;
        AddWalls(shops, {lot[0], 0.03f, lot[1]}, {lot[2], 0.43f, lot[3]}, 0.625f, 2.5f);
        AddWalls(walls, {lot[0] + 0.02f, 0.43f, lot[1] + 0.02f}, {lot[2] - 0.02f, h, lot[3] - 0.02f}, 0.625f, 0.625f);
        AddBox(roof, {lot[0], h, lot[1]}, {lot[2], h + 0.06f, lot[3]}, 0.6f);
        std::snprintf(name, sizeof name, "Boutiques%03d", building);
        AddMesh(scene, shops, name, "Vitrine");
        std::snprintf(name, sizeof name, "Immeuble%03d", building);
        AddMesh(scene, walls, name, facades[style]);
        std::snprintf(name, sizeof name, "Toit%03d", building);
        AddMesh(scene, roof, name, "ToitVille");
      }
    }
  AddMesh(scene, posts, "Lampadaires", "metal");
  AddMesh(scene, lamps, "Lampes", "Lampe");

  // The square: the gargoyle on a plinth, with benches.
  {
    Mesh plinth;
    AddBox(plinth, {-0.35f, 0.03f, -0.35f}, {0.35f, 0.12f, 0.35f}, 2);
    AddBox(plinth, {-0.25f, 0.12f, -0.25f}, {0.25f, 0.62f, 0.25f}, 2);
    AddBox(plinth, {-0.3f, 0.62f, -0.3f}, {0.3f, 0.68f, 0.3f}, 2);
    for (float side : {-1.f, 1.f})
      AddBox(plinth, {side * 1.1f - 0.35f, 0.03f, -0.08f}, {side * 1.1f + 0.35f, 0.12f, 0.08f}, 2);
    AddMesh(scene, plinth, "Socle", "Statue");
    Mesh g;  // crouching, facing -z (the way the first camera comes in)
    AddLathe(g, {0, 0.68f, 0.02f},
             {{0.02f, 0}, {0.13f, 0.05f}, {0.16f, 0.16f}, {0.12f, 0.3f}, {0.07f, 0.36f}, {0.01f, 0.38f}}, 10, 2, 1);
    AddLathe(g, {0, 1.02f, -0.08f}, {{0.01f, 0}, {0.07f, 0.03f}, {0.08f, 0.09f}, {0.05f, 0.15f}, {0.01f, 0.16f}}, 8, 1,
             1);
    for (float side : {-1.f, 1.f}) {
      // Wings: flat, spread up and back, each seen from both faces.
      Vec3 root{side * 0.08f, 0.98f, 0.08f}, tip{side * 0.45f, 1.32f, 0.22f}, low{side * 0.38f, 0.86f, 0.2f},
          mid{side * 0.3f, 1.1f, 0.26f};
      for (Vec3 toward : {Vec3{0, 0, -1}, Vec3{0, 0, 1}}) {
        uint32_t a = g.Vertex(root, 0, 0), b = g.Vertex(tip, 1, 0), c = g.Vertex(mid, 0.7f, 0.5f),
                 d = g.Vertex(low, 0.6f, 1);
        AddFacingTriangle(g, a, b, c, toward);
        AddFacingTriangle(g, a, c, d, toward);
      }
      Mesh horn, leg;
      AddCylinder(horn, {side * 0.04f, 1.15f, -0.07f}, 0.018f, 0.002f, 0.09f, 5, 1, 1, false);
      AddCylinder(leg, {side * 0.09f, 0.68f, -0.12f}, 0.04f, 0.03f, 0.14f, 6, 1, 1, true);
      g.Append(horn);
      g.Append(leg);
    }
    AddMesh(scene, g, "Gargouille", "Statue");
  }

  // Vehicles: seven drive, two police cars wait at the square.
  std::vector<Driver> drivers;
  const float speed = 1.25f / kSecond;
  drivers.push_back(
      {"Voit01", "Voiture", Loop(-2, 0, -2, 0, kLane, true), 0, speed, Vehicle(0.55f, 0.25f, 0.3f, kSaloon)});
  drivers.push_back(
      {"Taxi01", "Taxi", Loop(-1, 1, -1, 1, kLane, false), 2, speed, Vehicle(0.55f, 0.25f, 0.3f, kSaloon)});
  drivers.push_back(
      {"Bus01", "Bus", Loop(-2, 1, -2, 1, -kLane, true), 5, speed * 0.8f, Vehicle(1.2f, 0.3f, 0.45f, kBox)});
  drivers.push_back({"Decap01", "Voiture", Loop(-3, -1, 0, 2, kLane, false), 3, speed * 1.2f,
                     Vehicle(0.55f, 0.25f, 0.26f, kOpenTop)});
  drivers.push_back(
      {"Voit02", "Voiture", Loop(0, 2, -3, -1, kLane, true), 7, speed * 1.1f, Vehicle(0.55f, 0.25f, 0.3f, kSaloon)});
  drivers.push_back({"Police01", "Police", Loop(-3, -1, 0, 2, kLane, false), 1.8f, speed * 1.2f,
                     Vehicle(0.55f, 0.25f, 0.3f, kSaloon)});
  drivers.push_back({"Police02", "Police", Loop(0, 2, -3, -1, kLane, true), 5.8f, speed * 1.1f,
                     Vehicle(0.55f, 0.25f, 0.3f, kSaloon)});
  for (Driver& d : drivers) {
    Vec3 pivot = d.loop.At(d.start);
    // Written half turned about the pivot, which the part's transform undoes.
    Mesh m = d.model;
    m.Transform([&](Vec3 p) { return Vec3{-p.x, p.y, -p.z} + pivot; });
    AddMesh(scene, m, d.name, d.material, pivot);
    mdl::TrackRecord track;
    track.name = d.name;
    auto along = [&](float f) { return d.start + d.speed * f; };
    track.positionKeys = KeysOver([&](float f) { return d.loop.At(along(f)); }, 0, kFileFrames, 10);
    track.rotationKeys = HeadingKeysOver(
        [&](float f) {
          Vec3 dir = d.loop.Direction(along(f));
          return std::atan2(dir.x, dir.z);
        },
        0, kFileFrames, 10);
    scene.tracks.push_back(track);
  }
  for (float side : {-1.f, 1.f}) {  // parked by the square, facing along the street
    Mesh m = Vehicle(0.55f, 0.25f, 0.3f, kSaloon);
    m.Transform([&](Vec3 p) { return TurnY(p, side * kPi / 2) + Vec3{side * 0.9f, 0.03f, -kHalfBlock + 0.35f}; });
    AddMesh(scene, m, side < 0 ? "Police03" : "Police04", "Police");
  }

  AddMaterial(scene, "Route", "route.jpg");
  AddMaterial(scene, "Trottoir", "trottoir.jpg");
  AddMaterial(scene, "Facade1", "facade1.jpg");
  AddMaterial(scene, "Facade2", "facade2.jpg");
  AddMaterial(scene, "Facade3", "facade3.jpg");
  AddMaterial(scene, "Vitrine", "vitrine.jpg");
  AddMaterial(scene, "ToitVille", "toitville.jpg");
  AddMaterial(scene, "metal", "metal.jpg");
  AddMaterial(scene, "Lampe", "lampe.jpg");
  AddMaterial(scene, "Statue", "statue.jpg");
  AddMaterial(scene, "Voiture", "voiture.jpg");
  AddMaterial(scene, "Taxi", "taxi.jpg");
  AddMaterial(scene, "Bus", "bus.jpg");
  AddMaterial(scene, "Police", "police.jpg");

  // Cameras. Frame arguments are file frames; each camera is framed for its part of the flight.
  auto keys = [&](const std::function<Vec3(float)>& at) { return KeysOver(at, 0, kFileFrames, 8); };
  const float cut1 = 350, cut2 = 820, cut3 = 1315;  // file frames of the part's cuts
  // Cam01: down from over the roofs onto the square and its gargoyle.
  auto cam1 = [&](float f) {
    float u = std::clamp(f / cut1, 0.f, 1.f), e = u * u * (3 - 2 * u);
    return Lerp(Vec3{0.3f, 3.4f, -1.4f}, Vec3{-0.4f, 1.05f, -2.4f}, e);
  };
  auto cam1Target = [&](float f) {
    float u = std::clamp(f / cut1, 0.f, 1.f), e = u * u * (3 - 2 * u);
    return Lerp(Vec3{0, 0.4f, 0.3f}, Vec3{0, 0.95f, 0}, e);
  };
  // Cam02: behind the taxi, just above its roof.
  const Driver& taxi = drivers[1];
  auto cam2 = [&](float f) {
    float s = taxi.start + taxi.speed * f;
    return taxi.loop.At(s - 1.0f) + Vec3{0, 0.5f, 0};
  };
  auto cam2Target = [&](float f) {
    float s = taxi.start + taxi.speed * f;
    return taxi.loop.At(s + 1.2f) + Vec3{0, 0.2f, 0};
  };
  // Cam03: up the avenue x = 2.5, rising from the street to the fourth floor.
  auto cam3 = [&](float f) {
    float u = std::clamp((f - cut2) / (cut3 - cut2), 0.f, 1.f);
    return Vec3{Street(0), 0.6f + 1.9f * u * u, -11.5f + 12.5f * u};
  };
  auto cam3Target = [&](float f) {
    float u = std::clamp((f - cut2) / (cut3 - cut2), 0.f, 1.f);
    return Vec3{Street(0) - 0.6f * std::sin(u * 5), 0.5f + 0.8f * u, -11.5f + 12.5f * u + 3.0f};
  };
  // Cam04: a long flight round the streets at the height of the first floors.
  std::vector<Vec3> route{{Street(-1), 0, -12},       {Street(-1), 0, Street(0)}, {Street(1), 0, Street(0)},
                          {Street(1), 0, Street(1)},  {Street(-2), 0, Street(1)}, {Street(-2), 0, Street(-2)},
                          {Street(0), 0, Street(-2)}, {Street(0), 0, Street(-1)}};
  Path flight(RoundedPolyline(route, false, 0.7f, 0.35f), false, 4);
  const float flightFrames = float(kFileFrames) - cut3;
  auto cam4At = [&](float f) { return std::clamp((f - cut3) / flightFrames, 0.f, 1.f) * (flight.Length() - 3); };
  auto cam4 = [&](float f) {
    float s = cam4At(f);
    return flight.At(s) + Vec3{0, 1.05f + 0.4f * std::sin(s * 0.35f), 0};
  };
  auto cam4Target = [&](float f) {
    float s = cam4At(f);
    Vec3 d = flight.Direction(s + 2.4f), side{d.z, 0, -d.x};
    return flight.At(s + 2.4f) + side * (0.35f * std::sin(s * 0.5f)) + Vec3{0, 0.55f + 0.3f * std::sin(s * 0.35f), 0};
  };
  AddCamera(scene, "Cam01", keys(cam1), keys(cam1Target));
  AddCamera(scene, "Cam02", keys(cam2), keys(cam2Target));
  AddCamera(scene, "Cam03", keys(cam3), keys(cam3Target));
  AddCamera(scene, "Cam04", keys(cam4), keys(cam4Target));
  // The file lists the cameras first and every track after: eye then target per camera, then
  // the vehicles'. Move the vehicle tracks behind the camera ones.
  std::stable_partition(scene.tracks.begin(), scene.tracks.end(),
                        [](const mdl::TrackRecord& t) { return t.name.rfind("Cam", 0) == 0; });
  return scene;
}

}  // namespace artgen
