// The generated scene files: each is an MDL 1.5 file that the show's loader reads to its last
// byte, holds the objects, cameras and frame counts its show part relies on, and its camera (as
// the loader samples it) flies without touching a surface while looking at one within the part's
// fog or far plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <tuple>
#include <unordered_map>

#include "scene/scene.h"
#include "tests/art/mdl_layout.h"
#include "tests/support/memory_mdl_source.h"

namespace {

// A missing file and an empty one both give an empty vector, because a stream that failed to open
// reads as ended at once. The callers test for that themselves.
std::vector<uint8_t> ReadArt(const std::string& name) {
  std::ifstream in(std::string(QUILLON_BINARY_DIR) + "/art/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parses with the test's own layout reader rather than the show's loader, so a file has to satisfy
// two separate readers. Failures are thrown, which ends the calling test without an assertion at
// each call.
mdl::SceneFile ReadLayout(const std::string& name) {
  std::vector<uint8_t> bytes = ReadArt(name);
  if (bytes.empty()) throw std::runtime_error(name + " is missing from the art folder (build the art target)");
  art_test::LayoutReader reader(bytes);
  mdl::SceneFile scene = reader.Scene();
  if (reader.Remaining() != 0) throw std::runtime_error(name + ": bytes left after the last track");
  return scene;
}

// The scene as the show loads it: read, animated, linked and baked (no device: no materials of
// Direct3D's own), with the cemetery, city, tower and sphere scenes' light floor.
std::unique_ptr<Scene> LoadShowScene(const std::string& name, size_t* bytesLeft = nullptr) {
  std::vector<uint8_t> bytes = ReadArt(name);
  if (bytes.empty()) throw std::runtime_error(name + " is missing from the art folder (build the art target)");
  auto scene = std::make_unique<Scene>();
  // The floor has to be in place before Load, since the light is baked into the vertices there.
  // The two scenes named here keep the default floor.
  if (name != "Grotte.mdl" && name != "Particle.mdl") scene->lightFloor = {255, 255, 255};
  MemoryMdlSource source(bytes, name);
  scene->Load(source);
  // The count is taken after Load, so it tells how many bytes the loader left unread.
  if (bytesLeft) *bytesLeft = size_t(source.Remaining());
  return scene;
}

// Exact, case-sensitive match on the first mesh of that name. The pointer goes into s and lives no
// longer than it, so keep the SceneFile in a variable while using the result.
const mdl::MeshRecord* FindMesh(const mdl::SceneFile& s, const std::string& name) {
  for (const auto& m : s.meshes)
    if (m.name == name) return &m;
  return nullptr;
}
// Gives the first match in file order. As the result points into s.tracks, comparing two results
// by address compares their places in the file.
const mdl::TrackRecord* FindTrack(const mdl::SceneFile& s, const std::string& name) {
  for (const auto& t : s.tracks)
    if (t.name == name) return &t;
  return nullptr;
}
// A mesh counts as textured only when a material of its name exists and that material names a
// texture file. An unknown material name gives false.
bool Textured(const mdl::SceneFile& s, const mdl::MeshRecord& m) {
  for (const auto& mat : s.materials)
    if (mat.name == m.materialName && !mat.textureFile.empty()) return true;
  return false;
}

struct V {
  float x, y, z;
};
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V operator*(V a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float Dot(V a, V b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V Cross(V a, V b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float Len(V a) { return std::sqrt(Dot(a, a)); }

// The scene's still triangles (meshes without samples of their own) in a grid of unit cells.
class TriangleGrid {
 public:
  explicit TriangleGrid(const Scene& s) {
    for (const Mesh& m : s.meshes) {
      // A mesh with samples is drawn away from its stored vertices, so its triangles here would
      // stand in the wrong place. Moving things such as the cars are therefore no obstacles to
      // these checks.
      if (!m.positionSamples.empty() || !m.rotationSamples.empty()) continue;
      // Written as i + 2 < count so that one or two spare indices at the end are dropped and an
      // empty mesh does not wrap below zero.
      for (uint32_t i = 0; i + 2 < m.indexCount; i += 3) {
        std::array<V, 3> t;
        for (uint32_t k = 0; k < 3; ++k) {
          const MeshVertex& p = m.vertices[m.indices[i + k]];
          t[k] = {p.x, p.y, p.z};
        }
        size_t index = tris_.size();
        tris_.push_back(t);
        // The triangle is entered in every cell its bounding box touches, even cells the triangle
        // itself misses. A box from x 0.5 to 2.2 covers cells 0, 1 and 2. Extra entries cost time
        // but change no result, as the exact tests follow.
        auto lo = Cell(V{std::min({t[0].x, t[1].x, t[2].x}), std::min({t[0].y, t[1].y, t[2].y}),
                         std::min({t[0].z, t[1].z, t[2].z})});
        auto hi = Cell(V{std::max({t[0].x, t[1].x, t[2].x}), std::max({t[0].y, t[1].y, t[2].y}),
                         std::max({t[0].z, t[1].z, t[2].z})});
        for (int x = std::get<0>(lo); x <= std::get<0>(hi); ++x)
          for (int y = std::get<1>(lo); y <= std::get<1>(hi); ++y)
            for (int z = std::get<2>(lo); z <= std::get<2>(hi); ++z) cells_[{x, y, z}].push_back(index);
      }
    }
  }
  // Whether the segment a-b crosses a triangle (both ends near each other: under a cell apart).
  bool Crosses(V a, V b) const {
    // Near covers at least one whole cell on every side of a, so a segment shorter than 1 cannot
    // leave the searched cells. Hit answers 2 for a miss, so anything up to 1 is a crossing,
    // touching ends included.
    for (size_t i : Near(a))
      if (Hit(tris_[i], a, b - a) <= 1) return true;
    return false;
  }
  // Distance from p to the nearest triangle, up to one cell.
  float Clearance(V p) const {
    // Near is only sure to find triangles within one unit, so the answer is capped at 1. A
    // required clearance must stay below that for the check to mean anything.
    float best = 1;
    for (size_t i : Near(p)) best = std::min(best, Distance(tris_[i], p));
    return best;
  }
  // Distance along the unit direction d from p to the first triangle, up to `range`.
  float RayHit(V p, V d, float range) const {
    // Walks the ray in quarter-cell steps and looks only at triangles registered in the cells it
    // lands in. d must have length 1, or the steps and the returned distance are no longer in
    // scene units.
    for (float s = 0; s < range; s += 0.25f) {
      auto it = cells_.find(Cell(p + d * s));
      if (it == cells_.end()) continue;
      float best = range;
      // Hit is given the whole ray, so its fraction times range is a distance. A miss becomes 2 *
      // range and loses to the starting value.
      for (size_t i : it->second) best = std::min(best, Hit(tris_[i], p, d * range) * range);
      if (best < range) return best;
    }
    return range;
  }

 private:
  using Key = std::tuple<int, int, int>;
  // Floor, not a plain cast, which rounds towards zero: -0.5 must go to cell -1. With a cast, -0.5
  // and 0.5 would share cell 0 and that cell would be two units wide.
  static Key Cell(V p) { return {int(std::floor(p.x)), int(std::floor(p.y)), int(std::floor(p.z))}; }
  std::vector<size_t> Near(V p) const {
    std::vector<size_t> out;
    auto [cx, cy, cz] = Cell(p);
    for (int x = cx - 1; x <= cx + 1; ++x)
      for (int y = cy - 1; y <= cy + 1; ++y)
        for (int z = cz - 1; z <= cz + 1; ++z) {
          auto it = cells_.find({x, y, z});
          if (it != cells_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
        }
    // A triangle spanning several cells is collected once for each of them; sorting brings the
    // repeats together so unique can drop them.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
  }
  // Fraction t of the segment o + t d (0..1) where it meets the triangle, or 2 when it does not.
  static float Hit(const std::array<V, 3>& t, V o, V d) {
    // Solves o + h d = t0 + u e1 + v e2 by Cramer's rule. The point lies in the triangle when u
    // and v are not negative and add up to at most 1. d is not normalised, so h is a fraction of
    // the segment.
    V e1 = t[1] - t[0], e2 = t[2] - t[0], p = Cross(d, e2);
    float det = Dot(e1, p);
    // A determinant near zero means the segment runs parallel to the plane or the triangle has no
    // area. Its sign is ignored, so surfaces count from both sides.
    if (std::abs(det) < 1e-12f) return 2;
    V s = o - t[0];
    float u = Dot(s, p) / det;
    if (u < 0 || u > 1) return 2;
    V q = Cross(s, e1);
    float v = Dot(d, q) / det;
    if (v < 0 || u + v > 1) return 2;
    float h = Dot(e2, q) / det;
    return h >= 0 && h <= 1 ? h : 2;
  }
  static float Distance(const std::array<V, 3>& t, V p) {
    V n = Cross(t[1] - t[0], t[2] - t[0]);
    float len = Len(n);
    // A triangle without area has no normal to divide by and is measured by its edges alone.
    if (len > 0) {
      n = n * (1 / len);
      float h = Dot(p - t[0], n);
      V q = p - n * h;
      // q is p dropped onto the plane. It is inside when it lies on the inner side of all three
      // edges; n comes from the same corner order, so either winding works.
      bool inside = true;
      for (int k = 0; k < 3; ++k)
        if (Dot(Cross(t[size_t((k + 1) % 3)] - t[size_t(k)], q - t[size_t(k)]), n) < 0) inside = false;
      if (inside) return std::abs(h);
    }
    float best = 1e9f;
    for (int k = 0; k < 3; ++k) {
      V a = t[size_t(k)], ab = t[size_t((k + 1) % 3)] - a;
      // The nearest point on an edge is the projection clamped to its ends. The lower bound on the
      // divisor keeps an edge of zero length from dividing by zero.
      float s = std::clamp(Dot(p - a, ab) / std::max(Dot(ab, ab), 1e-12f), 0.f, 1.f);
      best = std::min(best, Len(p - (a + ab * s)));
    }
    return best;
  }

  std::vector<std::array<V, 3>> tris_;
  // The standard library has no hash for tuples. Negative cells wrap to large unsigned values,
  // which is well defined, and colliding hashes are harmless because the map still compares the
  // keys.
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return size_t(uint32_t(std::get<0>(k)) * 73856093u ^ uint32_t(std::get<1>(k)) * 19349663u ^
                    uint32_t(std::get<2>(k)) * 83492791u);
    }
  };
  std::unordered_map<Key, std::vector<size_t>, KeyHash> cells_;
};

// Of a 5 x 5 grid of rays over the view (the show's 90 degree field), the share that meets a
// surface within `sight`.
float SeenFraction(const TriangleGrid& grid, V eye, V forward, float sight) {
  // Takes the part of the world's up that is at right angles to forward. forward must have length
  // 1 and must not point straight up or down, where nothing would be left to normalise.
  V up = V{0, 1, 0} - forward * forward.y;
  up = up * (1 / Len(up));
  V right = Cross(up, forward);
  int hits = 0;
  for (int y = -2; y <= 2; ++y)
    for (int x = -2; x <= 2; ++x) {
      // The outer rays lean by 0.4 * 2 = 0.8, about 39 degrees, just inside the 45 degree edge of
      // the view, where the lean is 1.
      V d = forward + right * (0.4f * float(x)) + up * (0.4f * float(y));
      if (grid.RayHit(eye, d * (1 / Len(d)), sight) < sight) ++hits;
    }
  return float(hits) / 25;
}

const char* kSceneNames[] = {"ville.mdl", "Cimetierre.mdl", "Grotte.mdl", "tour.mdl", "Particle.mdl", "MetaBall.mdl"};

TEST(SceneFiles, AreVersion15ReadToTheirLastByteWithSoundMeshes) {
  for (const char* name : kSceneNames) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes = ReadArt(name);
    mdl::SceneFile scene = ReadLayout(name);
    EXPECT_EQ(scene.minorVersion, 5);
    EXPECT_EQ(scene.majorVersion, 1);
    // Writing the parsed scene back must give the same bytes, so the reader neither loses nor
    // alters anything in the file.
    EXPECT_EQ(mdl::Write(scene), bytes);
    EXPECT_GT(scene.frameCount, 0u);
    std::set<std::string> materials;
    for (const auto& m : scene.materials) materials.insert(m.name);
    for (const auto& m : scene.meshes) {
      SCOPED_TRACE(m.name);
      EXPECT_TRUE(m.materialName.empty() || materials.count(m.materialName));
      for (const auto& f : m.faces) {
        // Asserted before p below uses the indices, since a bad one would read past the positions.
        for (uint32_t i : f) ASSERT_LT(i, m.positions.size());
        auto p = [&](int k) {
          return V{m.positions[f[size_t(k)]].x, m.positions[f[size_t(k)]].y, m.positions[f[size_t(k)]].z};
        };
        // The cross product of two sides is zero when corners coincide or lie on one line.
        ASSERT_GT(Len(Cross(p(1) - p(0), p(2) - p(1))), 0.f) << "a face without area has no normal";
      }
    }
  }
}

TEST(SceneFiles, HoldWhatTheirPartsLookUp) {
  mdl::SceneFile cave = ReadLayout("Grotte.mdl");
  ASSERT_EQ(cave.cameras.size(), 1u);
  // The file's count is doubled before the comparison: 775 file frames make 1550 and pass, 774
  // make 1548 and fail.
  EXPECT_GE(cave.frameCount * 2, 1549u);
  EXPECT_GE(cave.lights.size(), 25u);
  EXPECT_EQ(cave.materials.size(), 3u);

  mdl::SceneFile cemetery = ReadLayout("Cimetierre.mdl");
  ASSERT_EQ(cemetery.cameras.size(), 1u);
  EXPECT_GE(cemetery.frameCount * 2, 3300u);
  for (const char* column :
       {"Cav_Col_Int03", "Cav_Pt_Col_Int02", "Cav_Pt_Col_Int01", "Cav_Col_Int02", "Cav_Col_Int01", "Cav_Col_Int04"}) {
    const mdl::MeshRecord* m = FindMesh(cemetery, column);
    ASSERT_TRUE(m) << column;
    EXPECT_TRUE(Textured(cemetery, *m)) << column;
  }

  mdl::SceneFile tower = ReadLayout("tour.mdl");
  ASSERT_EQ(tower.cameras.size(), 1u);
  EXPECT_GE(tower.frameCount * 2, 3600u);
  const mdl::MeshRecord* ghost = FindMesh(tower, "Fantome");
  ASSERT_TRUE(ghost);
  EXPECT_TRUE(Textured(tower, *ghost));
  // Lookups respect case, so this pins the capital spelling as the only one in the file.
  EXPECT_FALSE(FindMesh(tower, "fantome"));

  mdl::SceneFile city = ReadLayout("ville.mdl");
  ASSERT_EQ(city.cameras.size(), 4u);
  EXPECT_GE(city.frameCount * 2, 6500u);
  // The order matters as well as the names, because the show selects cameras by index:
  // SelectCamera(0) must give Cam01.
  for (int i = 0; i < 4; ++i) {
    std::string cam = "Cam0" + std::to_string(i + 1);
    EXPECT_EQ(city.cameras[size_t(i)].name, cam);
    EXPECT_TRUE(FindTrack(city, cam) && FindTrack(city, cam + ".Target")) << cam;
  }
  // Each camera's own track comes before its target track: the loader takes the first match as the eye.
  for (const auto& t : city.tracks) {
    if (t.name.find(".Target") == std::string::npos) continue;
    // Cutting the 7 characters of ".Target" leaves the camera's name. Both pointers lie in
    // city.tracks, so the smaller address is the earlier track.
    EXPECT_LT(FindTrack(city, t.name.substr(0, t.name.size() - 7)), &t) << t.name;
  }
  int driving = 0;
  for (const char* car : {"Voit01", "Taxi01", "Gargouille", "Bus01", "Decap01", "Voit02", "Police01", "Police02",
                          "Police03", "Police04"}) {
    const mdl::MeshRecord* m = FindMesh(city, car);
    ASSERT_TRUE(m) << car;
    EXPECT_TRUE(Textured(city, *m)) << car;
    const mdl::TrackRecord* t = FindTrack(city, car);
    // One key only places a car, so driving takes at least two keys of each kind. A car without a
    // track is allowed and counts as parked.
    if (t && t->positionKeys.size() > 1 && t->rotationKeys.size() > 1) ++driving;
  }
  EXPECT_GE(driving, 4);

  mdl::SceneFile balls = ReadLayout("MetaBall.mdl");
  const mdl::MeshRecord *mirror = FindMesh(balls, "Sphere01"), *lines = FindMesh(balls, "Sphere02");
  ASSERT_TRUE(mirror && lines);
  EXPECT_TRUE(Textured(balls, *mirror));
  EXPECT_EQ(mirror->positions.size(), lines->positions.size());

  mdl::SceneFile knot = ReadLayout("Particle.mdl");
  const mdl::MeshRecord* torus = FindMesh(knot, "Torus Knot01");
  ASSERT_TRUE(torus);
  EXPECT_LE(torus->positions.size(), 400u);
  // Only divisors of 400 pass: 200 vertices share the sprites evenly, while 150 would leave 100
  // over.
  EXPECT_EQ(400 % torus->positions.size(), 0u) << "each glow sprite needs a vertex of the knot";
  EXPECT_TRUE(knot.materials.empty());
  EXPECT_TRUE(knot.cameras.empty());
}

struct Flight {
  const char* file;
  const char* camera;
  uint32_t from, to;  // scene frames the part shows through this camera
  float nearPlane;
  float sight;  // fog end, or the far plane without fog
};

TEST(SceneFiles, CamerasFlyClearOfSurfacesLookingAtThem) {
  const Flight flights[] = {
      {"Grotte.mdl", "Camera01", 0, 1549, 0.3f, 28}, {"Cimetierre.mdl", "Camera01", 0, 3270, 0.01f, 7},
      {"tour.mdl", "Camera01", 0, 3565, 0.01f, 6},   {"ville.mdl", "Cam01", 0, 701, 0.03f, 5},
      {"ville.mdl", "Cam02", 701, 1641, 0.03f, 5},   {"ville.mdl", "Cam03", 1641, 2631, 0.03f, 5},
      {"ville.mdl", "Cam04", 2631, 6470, 0.03f, 5},
  };
  for (const Flight& f : flights) {
    SCOPED_TRACE(std::string(f.file) + " " + f.camera);
    std::unique_ptr<Scene> scene = LoadShowScene(f.file);
    const Camera* camera = nullptr;
    for (const Camera& c : scene->cameras)
      if (c.name == f.camera) camera = &c;
    ASSERT_TRUE(camera);
    // The loop reads frame i + 1 as well, so its last access is sample f.to; the cave flight needs
    // 1550 samples.
    ASSERT_GE(camera->positionSamples.size(), f.to + 1);
    ASSERT_GE(camera->targetSamples.size(), f.to + 1);
    auto eye = [&](uint32_t i) {
      return V{camera->positionSamples[i].x, camera->positionSamples[i].y, camera->positionSamples[i].z};
    };
    auto target = [&](uint32_t i) {
      return V{camera->targetSamples[i].x, camera->targetSamples[i].y, camera->targetSamples[i].z};
    };
    TriangleGrid grid(*scene);
    int blind = 0;
    std::string blindFrames;
    for (uint32_t i = f.from; i < f.to; ++i) {
      // Checks the path between two frames too: the eye could jump through a thin wall and still
      // have enough clearance on either side. This relies on steps shorter than one cell.
      ASSERT_FALSE(grid.Crosses(eye(i), eye(i + 1))) << "frame " << i;
      // The margin is half as much again as the near plane, 0.45 for the cave, the largest here
      // and still below Clearance's cap of 1.
      ASSERT_GE(grid.Clearance(eye(i)), f.nearPlane * 1.5f) << "frame " << i;
      V look = target(i) - eye(i);
      // Must come before the division by the same length below.
      ASSERT_GT(Len(look), 0.1f) << "frame " << i;
      // Every fourth frame is sampled. A frame is blind when fewer than 5 of its 25 rays meet a
      // surface; the count rises only then, and the first three such frames are named in the
      // message.
      if (i % 4 == 0 && SeenFraction(grid, eye(i), look * (1 / Len(look)), f.sight) < 0.2f && ++blind < 4)
        blindFrames += " " + std::to_string(i);
    }
    // For the cave 1549 / 200 gives 7, so at most 6 of its 388 sampled frames may be blind.
    EXPECT_LT(blind, int(f.to - f.from) / 200) << blind << " frames of 4 see too little, first:" << blindFrames;
  }
}

// The tower part draws its ghost opaque until scene frame 2780 and additively after: before
// that the ghost must be out of sight, deep under the ground.
TEST(SceneFiles, TowerGhostHidesUntilItTurnsAdditive) {
  std::unique_ptr<Scene> tower = LoadShowScene("tour.mdl");
  const Mesh* ghost = tower->FindMesh("Fantome");
  ASSERT_TRUE(ghost);
  // One sample for each scene frame lets the frame number serve as the index below.
  ASSERT_EQ(ghost->positionSamples.size(), tower->frameCount);
  // Each vertex gets the same offset, so once the highest one is below the limit the whole ghost
  // is.
  float top = -1e9f;
  for (const MeshVertex& v : ghost->vertices) top = std::max(top, v.y);
  // Drawn at vertex + sample (the sample holds track position minus pivot).
  for (uint32_t f = 0; f <= 2780; ++f) ASSERT_LT(top + ghost->positionSamples[f].y, -1.f) << "frame " << f;
  EXPECT_GT(top + ghost->positionSamples[3000].y, 9.6f) << "the ghost is in the top chamber once additive";
}

// The show's own loader: every file read to its last byte, the cameras the parts select, and
// the cave's bake lighting most of the cave.
TEST(SceneFiles, LoadInTheShowToTheirLastByte) {
  for (const char* name : kSceneNames) {
    SCOPED_TRACE(name);
    // Starts at 1 so that the check fails if the load never writes it.
    size_t left = 1;
    std::unique_ptr<Scene> scene = LoadShowScene(name, &left);
    EXPECT_EQ(left, 0u);
    EXPECT_GT(scene->frameCount, 0u);
  }
  std::unique_ptr<Scene> city = LoadShowScene("ville.mdl");
  ASSERT_TRUE(city->currentCamera);
  // After loading, the last camera is current, so a part that starts with another one has to
  // select it.
  EXPECT_EQ(city->currentCamera->name, "Cam04");
  city->SelectCamera(0);
  ASSERT_TRUE(city->currentCamera);
  EXPECT_EQ(city->currentCamera->name, "Cam01");
  for (const char* car : {"Voit01", "Taxi01", "Bus01"}) {
    const Mesh* m = city->FindMesh(car);
    ASSERT_TRUE(m) << car;
    EXPECT_EQ(m->positionSamples.size(), city->frameCount) << car;
    EXPECT_EQ(m->rotationSamples.size(), city->frameCount) << car;
  }

  std::unique_ptr<Scene> cave = LoadShowScene("Grotte.mdl");
  size_t vertices = 0, lit = 0;
  for (const Mesh& m : cave->meshes)
    for (const MeshVertex& v : m.vertices) {
      ++vertices;
      uint32_t c = v.diffuse;
      // Takes the brightest of red, green and blue and ignores the top byte: 0x00201000 has a red
      // of 32 and is lit, while a level of exactly 24 is not. The cave was loaded without the
      // raised light floor, which would otherwise light every vertex.
      if (std::max({(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}) > 24) ++lit;
    }
  EXPECT_GT(double(lit), 0.75 * double(vertices)) << lit << " of " << vertices << " cave vertices lit";
}

}  // namespace
