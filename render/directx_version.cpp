// The version probe. On this platform there are no system libraries to load and query one by one:
// the DirectDraw and Direct3D layer is linked into the program and offers every interface of
// DirectX 6, so the answer is fixed.
#include "render/directx_version.h"

DirectXVersion ProbeDirectXVersion() { return {0x600, 2}; }
