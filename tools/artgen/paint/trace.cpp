/*
 * Samples a distance function on a grid, finds where its sign changes along grid edges, joins
 * those crossings into loops and thins each loop. Two maps carry the state: edge id to crossing
 * point, and edge id to its neighbours on the outline. The whole grid is linked before the walk
 * starts, because a crossing gets its second neighbour from the adjoining cell. A distance of
 * exactly zero counts as outside.
 */
#include "tools/artgen/paint/trace.h"

#include <array>
#include <cmath>
#include <unordered_map>

namespace paint {

namespace {

// Distance of p from the line through a and b.
float LineDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float length = Length(ab);
  // A closed loop arrives with equal ends, which define no line; the distance from that point
  // still finds a farthest point to split at.
  if (length < 1e-12f) return Length(p - a);
  return std::fabs(ab.x * (p.y - a.y) - ab.y * (p.x - a.x)) / length;
}

// Douglas-Peucker on the open run points[from..to], keeping both ends.
void Simplify(const std::vector<Vec2>& points, size_t from, size_t to, float tolerance, std::vector<Vec2>& out) {
  float worst = 0;
  size_t at = from;
  for (size_t i = from + 1; i < to; ++i) {
    float d = LineDistance(points[i], points[from], points[to]);
    if (d > worst) worst = d, at = i;
  }
  if (worst > tolerance) {
    Simplify(points, from, at, tolerance, out);
    Simplify(points, at, to, tolerance, out);
  } else {
    // Only the far end is written, so the caller must put points[from] in first, and a split point
    // shared by two halves appears once.
    out.push_back(points[to]);
  }
}

}  // namespace

std::vector<std::vector<Vec2>> TraceOutline(int width, int height, const std::function<float(float, float)>& sdf,
                                            float tolerance) {
  const int columns = width + 1;
  std::vector<float> d(size_t(columns) * (height + 1));
  for (int j = 0; j <= height; ++j)
    for (int i = 0; i <= width; ++i) d[size_t(j) * columns + i] = sdf(float(i) / width, float(j) / height);
  auto at = [&](int i, int j) { return d[size_t(j) * columns + i]; };

  // Crossing points keyed by edge: 2k is the edge right of grid point k, 2k + 1 the one below it.
  std::unordered_map<long, Vec2> crossing;
  std::unordered_map<long, std::array<long, 2>> links;
  auto point = [&](int i0, int j0, int i1, int j1) {
    float a = at(i0, j0), b = at(i1, j1);
    // The signs differ, so a - b is not zero: a = -1, b = 3 gives t = 0.25.
    float t = a / (a - b);
    return Vec2{(i0 + t * (i1 - i0)) / width, (j0 + t * (j1 - j0)) / height};
  };
  // Cells that share an edge get the same id: with 5 columns, side 1 of cell (1, 2) and side 3 of
  // cell (2, 2) are both 25.
  auto edge = [&](int i, int j, int side) -> long {
    // side 0 top, 1 right, 2 bottom, 3 left of cell (i, j)
    switch (side) {
      case 0: return 2L * (long(j) * columns + i);
      case 1: return 2L * (long(j) * columns + i + 1) + 1;
      case 2: return 2L * (long(j + 1) * columns + i);
      default: return 2L * (long(j) * columns + i) + 1;
    }
  };
  auto link = [&](long a, long b) {
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
      auto [it, fresh] = links.try_emplace(from, std::array<long, 2>{-1, -1});
      (it->second[0] < 0 ? it->second[0] : it->second[1]) = to;
    }
  };
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) {
      bool in[4] = {at(i, j) < 0, at(i + 1, j) < 0, at(i + 1, j + 1) < 0, at(i, j + 1) < 0};  // corners clockwise
      int sides[4], count = 0;
      for (int s = 0; s < 4; ++s)
        if (in[s] != in[(s + 1) % 4]) sides[count++] = s;  // side s joins corner s and s + 1
      if (count == 0) continue;
      for (int k = 0; k < count; ++k) {
        int s = sides[k];
        long id = edge(i, j, s);
        if (!crossing.count(id)) {
          static constexpr int kCorner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
          int c0 = s, c1 = (s + 1) % 4;
          crossing[id] = point(i + kCorner[c0][0], j + kCorner[c0][1], i + kCorner[c1][0], j + kCorner[c1][1]);
        }
      }
      if (count == 2) {
        link(edge(i, j, sides[0]), edge(i, j, sides[1]));
      } else {
        // A saddle: the centre decides which corners the inside joins.
        float centre = sdf((i + 0.5f) / width, (j + 0.5f) / height);
        // When the centre matches corner 0, corners 0 and 2 connect through it and the links cut
        // off corners 1 and 3; otherwise they cut off 0 and 2.
        bool joined = (centre < 0) == in[0];
        if (joined) {
          link(edge(i, j, 0), edge(i, j, 1));
          link(edge(i, j, 2), edge(i, j, 3));
        } else {
          link(edge(i, j, 3), edge(i, j, 0));
          link(edge(i, j, 1), edge(i, j, 2));
        }
      }
    }

  std::vector<std::vector<Vec2>> loops;
  std::unordered_map<long, bool> visited;
  for (const auto& [start, unused] : links) {
    if (visited[start]) continue;
    std::vector<Vec2> loop;
    long previous = -1, current = start;
    while (current >= 0 && !visited[current]) {
      visited[current] = true;
      loop.push_back(crossing[current]);
      const std::array<long, 2>& next = links.at(current);
      // Takes the neighbour the walk did not come from, so it keeps its direction.
      long step = next[0] != previous ? next[0] : next[1];
      previous = current;
      current = step;
    }
    if (loop.size() < 3) continue;
    std::vector<Vec2> kept{loop[0]};
    loop.push_back(loop[0]);
    Simplify(loop, 0, loop.size() - 1, tolerance, kept);
    kept.pop_back();  // the closing copy of the first point
    // A loop that stays within tolerance of its first point shrinks to that point and is dropped.
    if (kept.size() >= 3) loops.push_back(std::move(kept));
  }
  return loops;
}

}  // namespace paint
