// Placeholder body until the pipeline lands: accepts every call and draws nothing.
#include "platform/raster/rasterizer.h"

namespace raster {

Rasterizer::Rasterizer(IDirect3DDevice3& device, const DeviceSettings& settings) : device_(device), settings_(settings) {}
Rasterizer::~Rasterizer() = default;

HRESULT Rasterizer::Draw(D3DPRIMITIVETYPE, DWORD, const void*, DWORD, const WORD*, DWORD, DWORD) { return D3D_OK; }
HRESULT Rasterizer::Clear(DWORD, const D3DRECT*, DWORD, D3DCOLOR, float) { return D3D_OK; }
void Rasterizer::Finish() {}

}  // namespace raster
