// Creation, index list, locking, drawing and release of the two grid vertex buffers; they differ
// only in vertex format and draw flags.
#include "render/vertex_buffer.h"

#include "platform/crt/message_text.h"
#include "render/render_device.h"

namespace {

IDirect3DVertexBuffer* CreateGridBuffer(RenderDevice* device, DWORD fvf, uint16_t n) {
  D3DVERTEXBUFFERDESC desc;
  desc.dwSize = 16;
  desc.dwCaps = 0;
  desc.dwFVF = fvf;
  // Widened before adding, so n = 104 gives 105 * 105 = 11025 vertices.
  desc.dwNumVertices = (DWORD{n} + 1) * (DWORD{n} + 1);
  // Without hardware acceleration the buffer belongs in system memory; otherwise the driver places it.
  D3DDEVICEDESC hardware, software;
  device->device->GetCaps(&hardware, &software);
  // GetCaps fills both descriptions, but only the hardware one decides placement.
  if (hardware.dwFlags == 0) desc.dwCaps |= D3DVBCAPS_SYSTEMMEMORY;
  IDirect3DVertexBuffer* buffer = nullptr;
  if (device->d3d->CreateVertexBuffer(&desc, &buffer, 0, nullptr) != D3D_OK)
    ThrowMessageText("Can't create VertexBuffer.");
  return buffer;
}

// Another holder of the buffer must not keep it alive past its owner.
void ReleaseBuffer(IDirect3DVertexBuffer* buffer) {
  if (buffer == nullptr) return;
  ULONG left = buffer->Release();
  while (left > 1) left = buffer->Release();
}

void* LockBuffer(IDirect3DVertexBuffer* buffer) {
  void* data = nullptr;
  buffer->Lock(DDLOCK_WAIT, &data, nullptr);
  return data;
}

}  // namespace

std::vector<uint16_t> GridIndices(uint16_t n) {
  std::vector<uint16_t> list;
  list.reserve(6 * size_t{n} * n);
  const uint32_t row = uint32_t{n} + 1;
  // Indices are 16-bit: the largest, (n + 1)² - 1, fits up to n = 255, where it is 65535.
  auto v = [row](uint32_t r, uint32_t c) { return static_cast<uint16_t>(r * row + c); };
  for (uint32_t c = 0; c < n; ++c) {
    for (uint32_t r = 0; r < n; ++r) {
      // With n = 2 a row holds 3 vertices, so cell (0, 0) yields (3, 1, 0) and then (3, 4, 1).
      // Both triangles share the diagonal 3-1 and wind the same way; swapping two entries would
      // flip one triangle for culling.
      list.insert(list.end(), {v(r + 1, c), v(r, c + 1), v(r, c)});
      list.insert(list.end(), {v(r + 1, c), v(r + 1, c + 1), v(r, c + 1)});
    }
  }
  return list;
}

VertexBuffer::VertexBuffer(RenderDevice* d, uint16_t n) : device(d) {
  // Creation comes first because it can throw: the destructor does not run then, and no buffer
  // exists yet to release.
  buffer = CreateGridBuffer(device, D3DFVF_MESHVERTEX, n);
  indices = GridIndices(n);
  // n = 104 gives 64896 and fits; n = 105 gives 66150, which wraps to 614.
  indexCount = static_cast<uint16_t>(indices.size());
  gridSize = n;
}

VertexBuffer::~VertexBuffer() { ReleaseBuffer(buffer); }

MeshVertex* VertexBuffer::Lock() { return static_cast<MeshVertex*>(LockBuffer(buffer)); }

void VertexBuffer::Unlock() { buffer->Unlock(); }

void VertexBuffer::DrawIndexed() {
  // The index list is passed from this object's own memory on each draw, so indices and indexCount
  // must stay in step.
  device->device->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, buffer, indices.data(), indexCount, D3DDP_WAIT);
}

// Here gridSize serves as a vertex count starting at vertex 0: a value of 10 draws 8 triangles
// from the first 10 vertices.
void VertexBuffer::DrawFan() { device->device->DrawPrimitiveVB(D3DPT_TRIANGLEFAN, buffer, 0, gridSize, D3DDP_WAIT); }

NormalVertexBuffer::NormalVertexBuffer(RenderDevice* d, uint16_t n) : device(d) {
  // Same grid layout as VertexBuffer, so the shared index list fits; only the vertex format
  // differs.
  buffer = CreateGridBuffer(device, D3DFVF_NORMALVERTEX, n);
  indices = GridIndices(n);
  indexCount = static_cast<uint16_t>(indices.size());
}

NormalVertexBuffer::~NormalVertexBuffer() { ReleaseBuffer(buffer); }

NormalVertex* NormalVertexBuffer::Lock() { return static_cast<NormalVertex*>(LockBuffer(buffer)); }

void NormalVertexBuffer::Unlock() { buffer->Unlock(); }

void NormalVertexBuffer::DrawIndexed() {
  device->device->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, buffer, indices.data(), indexCount, 0);
}
