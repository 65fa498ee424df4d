// Square grid vertex buffers: a Direct3D vertex buffer of (n + 1) x (n + 1) vertices and the 16-bit
// index list that cuts the grid into 2n² triangles. The parts fill and animate the vertices
// through Lock / Unlock; these classes build the index list and draw. Vertex v(r, c) (row r,
// column c, both 0..n) is number r * (n + 1) + c. Main thread only; draw between BeginScene and EndScene.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/d3d/d3d.h"

class RenderDevice;

// The grid's triangle list, column by column and, inside a column, row by row: per cell
// (v(r+1, c), v(r, c+1), v(r, c)) and (v(r+1, c), v(r+1, c+1), v(r, c+1)). 6n² entries.
std::vector<uint16_t> GridIndices(uint16_t n);

// Pre-lit coloured vertices (MeshVertex, FVF 0x2C2, 36 bytes).
class VertexBuffer {
 public:
  // device: its 3D object and 3D device must be set up; it must outlive the buffer. n: grid size;
  // 6n² must stay below 65536 for DrawIndexed (n <= 104), a larger n is only drawn as a fan.
  // Throws "Can't create VertexBuffer." when the 3D object refuses the buffer.
  VertexBuffer(RenderDevice* device, uint16_t n);
  ~VertexBuffer();
  VertexBuffer(const VertexBuffer&) = delete;
  VertexBuffer& operator=(const VertexBuffer&) = delete;

  // The first of the (n + 1)² vertices, contents undefined until written. Unlock before drawing.
  MeshVertex* Lock();
  void Unlock();
  // TRIANGLELIST over the whole index list (indexCount entries), D3DDP_WAIT.
  void DrawIndexed();
  // TRIANGLEFAN of the first gridSize vertices (gridSize − 2 triangles), D3DDP_WAIT.
  void DrawFan();

  std::vector<uint16_t> indices;            // 6n² entries, owned
  uint16_t indexCount;                      // 6n², modulo 65536
  uint16_t gridSize;                        // n
  RenderDevice* device;                     // not owned
  IDirect3DVertexBuffer* buffer = nullptr;  // owned
};

// Vertices with normals for lit drawing (NormalVertex, FVF 0x212, 40 bytes). No fan draw.
class NormalVertexBuffer {
 public:
  // As VertexBuffer's: n <= 104; throws "Can't create VertexBuffer.".
  NormalVertexBuffer(RenderDevice* device, uint16_t n);
  ~NormalVertexBuffer();
  NormalVertexBuffer(const NormalVertexBuffer&) = delete;
  NormalVertexBuffer& operator=(const NormalVertexBuffer&) = delete;

  // The first of the (n + 1)² vertices, contents undefined until written. Unlock before drawing.
  NormalVertex* Lock();
  void Unlock();
  // TRIANGLELIST over the whole index list, flags 0.
  void DrawIndexed();

  RenderDevice* device;                     // not owned
  IDirect3DVertexBuffer* buffer = nullptr;  // owned
  std::vector<uint16_t> indices;            // 6n² entries, owned
  uint16_t indexCount;                      // 6n², modulo 65536
};
