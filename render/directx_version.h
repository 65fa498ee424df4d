// Which DirectX the machine offers, asked once when the render device is constructed; the show
// needs version 6 (0x600). The probe is a plain function so a test can hand the device its own.
#pragma once

struct DirectXVersion {
  unsigned version = 0;   // 0x000, 0x100, 0x200, 0x300, 0x500 or 0x600
  unsigned platform = 0;  // 0 none, 1 Windows 9x, 2 Windows NT
};
using DirectXProbe = DirectXVersion (*)();

// Our DirectDraw / Direct3D layer is always there and complete: DirectX 6 on an NT-like system.
DirectXVersion ProbeDirectXVersion();
