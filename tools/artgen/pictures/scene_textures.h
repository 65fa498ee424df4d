// Painters of the pictures the scene files' materials name (the list, sizes and looks are the
// scene generator's table), as tables of name and colour function per scene group; all but the
// few the table marks tile. The grid-cell helper the painters share lives here too.
#pragma once
#include <cmath>
#include <cstdint>
#include <span>

#include "tools/artgen/paint/canvas.h"

namespace artgen {

// Where (u, v) falls in a grid of cols x rows cells, odd rows shifted by `shift` of a cell.
struct GridCell {
  int ix = 0, iy = 0;    // cell indices
  float fx = 0, fy = 0;  // position inside the cell, 0..1
  float edge = 0;        // distance to the nearest cell edge, in cell heights (square picture)
};
inline GridCell CellAt(float u, float v, int cols, int rows, float shift = 0) {
  GridCell g;
  float y = v * rows;
  g.iy = int(std::floor(y));
  float x = u * cols + ((g.iy & 1) ? shift : 0);
  g.ix = int(std::floor(x));
  g.fx = x - g.ix;
  g.fy = y - g.iy;
  g.ix = ((g.ix % cols) + cols) % cols;
  g.edge = std::min(std::min(g.fx, 1 - g.fx) * rows / cols, std::min(g.fy, 1 - g.fy));
  return g;
}

// A texture's colour at (u, v), both 0..1 across the picture.
using TexelPainter = paint::Rgb (*)(float u, float v);
struct NamedPainter {
  const char* name;  // file name, as in the scene generator's table
  TexelPainter paint;
};

// The painters of each scene group.
std::span<const NamedPainter> NaturePainters();  // the cave, the cemetery, the mirror sphere
std::span<const NamedPainter> TowerPainters();
std::span<const NamedPainter> CityPainters();

}  // namespace artgen
