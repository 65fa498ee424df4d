// The device's drawing calls and the viewport's clear: checked here, drawn by the rasterizer.
#include "platform/d3d/d3d.h"
#include "platform/d3d/device_rasterizer.h"

// Checks the arguments of the drawing calls and passes them to one rasterizer entry, Draw, whose
// result goes back to the caller. Calls without indices pass a null list and a count of 0; the
// vertex buffer forms take format and vertices from the buffer and refuse a locked one. Clear2
// starts at a viewport and reaches the same rasterizer through its device.
HRESULT IDirect3DDevice3::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD count,
                                        DWORD flags) {
  return rasterizer_->Draw(type, fvf, vertices, count, nullptr, 0, flags);
}

HRESULT IDirect3DDevice3::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices,
                                               DWORD vertexCount, const WORD* indices, DWORD indexCount, DWORD flags) {
  // Null indices with a count of 0 pass, and then draw just as DrawPrimitive would.
  if (!indices && indexCount > 0) return DDERR_INVALIDPARAMS;
  return rasterizer_->Draw(type, fvf, vertices, vertexCount, indices, indexCount, flags);
}

HRESULT IDirect3DDevice3::DrawPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer* buffer, DWORD start,
                                          DWORD count, DWORD flags) {
  if (!buffer) return DDERR_INVALIDPARAMS;
  if (buffer->locked) return D3DERR_VERTEXBUFFERLOCKED;
  // Subtracting avoids a sum that could wrap: with 100 vertices and start 90, a count of 20 fails
  // against the 10 left.
  if (start > buffer->desc.dwNumVertices || count > buffer->desc.dwNumVertices - start) return DDERR_INVALIDPARAMS;
  const uint8_t* first = buffer->data.data() + static_cast<size_t>(start) * buffer->stride;
  return rasterizer_->Draw(type, buffer->desc.dwFVF, first, count, nullptr, 0, flags);
}

HRESULT IDirect3DDevice3::DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer* buffer,
                                                 const WORD* indices, DWORD indexCount, DWORD flags) {
  if (!buffer || (!indices && indexCount > 0)) return DDERR_INVALIDPARAMS;
  if (buffer->locked) return D3DERR_VERTEXBUFFERLOCKED;
  // The whole buffer is the vertex range, so indices count from its first vertex.
  return rasterizer_->Draw(type, buffer->desc.dwFVF, buffer->data.data(), buffer->desc.dwNumVertices, indices,
                           indexCount, flags);
}

HRESULT IDirect3DViewport3::Clear2(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD) {
  if (!device) return D3DERR_NOCURRENTVIEWPORT;
  return device->Rasterizer().Clear(value, count, rects, flags, color, z);
}
