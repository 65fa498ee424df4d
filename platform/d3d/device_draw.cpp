// Drawing and clearing: the device's calls handed to its rasterizer.
#include "platform/d3d/d3d.h"
#include "platform/raster/rasterizer.h"

HRESULT IDirect3DDevice3::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD count, DWORD flags) {
  return rasterizer_->Draw(type, fvf, vertices, count, nullptr, 0, flags);
}

HRESULT IDirect3DDevice3::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, DWORD fvf, const void* vertices, DWORD vertexCount,
                                               const WORD* indices, DWORD indexCount, DWORD flags) {
  return rasterizer_->Draw(type, fvf, vertices, vertexCount, indices, indexCount, flags);
}

HRESULT IDirect3DDevice3::DrawPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer* buffer, DWORD start, DWORD count,
                                          DWORD flags) {
  if (buffer == nullptr || buffer->locked || start + count > buffer->desc.dwNumVertices) return DDERR_INVALIDPARAMS;
  return rasterizer_->Draw(type, buffer->desc.dwFVF, buffer->data.data() + static_cast<size_t>(start) * buffer->stride,
                           count, nullptr, 0, flags);
}

HRESULT IDirect3DDevice3::DrawIndexedPrimitiveVB(D3DPRIMITIVETYPE type, IDirect3DVertexBuffer* buffer, const WORD* indices,
                                                 DWORD indexCount, DWORD flags) {
  if (buffer == nullptr || buffer->locked) return DDERR_INVALIDPARAMS;
  return rasterizer_->Draw(type, buffer->desc.dwFVF, buffer->data.data(), buffer->desc.dwNumVertices, indices, indexCount,
                           flags);
}

HRESULT IDirect3DViewport3::Clear2(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD) {
  if (device == nullptr) return D3DERR_NOCURRENTVIEWPORT;
  return device->Rasterizer().Clear(count, rects, flags, color, z);
}
