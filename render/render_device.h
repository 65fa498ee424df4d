// The render device: owns every DirectDraw and Direct3D object of the program (display surfaces,
// z-buffer, 3D device, viewport, light, material), the driver catalogue, the camera and the
// transform stack. Created with the main window before the setup dialog, set up for the chosen
// mode after it; then used by every part. Set-up failures are thrown as message texts.
#pragma once
#include "platform/d3d/d3d.h"
#include "render/transform_stack.h"

class RenderDevice {
 public:
  // window: the main window (null throws). catalogue: the displays and device settings; it must
  // outlive the device.
  RenderDevice(HWND window, const DisplayCatalogue& catalogue);
  virtual ~RenderDevice();

  // Full set-up for the chosen mode (width 0: take width, height and bits from it). Returns 1.
  virtual int CreateDevice(int width, int height, int bits);
  // Clears the back buffer (unless zOnly) and the z-buffer to clearColor and depth 1.
  virtual void ClearFrame(bool zOnly);
  // Shows the back buffer: Blt into the window, or Flip in full screen.
  void Present();
  // One line of text on the back buffer at (x, y) pixels in colour 0x00BBGGRR.
  void DrawText(int x, int y, DWORD color, const char* format, ...) __attribute__((format(printf, 5, 6)));
  // Rectangles for the windowed presentation (source in the back buffer, destination on screen).
  void UpdateWindowRects(const RECT& source, const RECT& destination);
  bool windowed = true;  // set from the dialog before CreateDevice

  // Attaches an existing 3D device (tests and tools that build their own surfaces). Not owned.
  void AttachDevice(IDirect3DDevice3* device3d) { device = device3d; }

  // ---- what the parts use directly ----
  IDirect3DDevice3* device = nullptr;  // the 3D device
  IDirect3D3* d3d = nullptr;           // the 3D object
  D3DCOLOR clearColor = 0;             // 0xAARRGGBB; parts write it directly
  bool canMultitexture = false;
  bool hasRangeFog = false;
  bool hasTableFog = false;
  bool hasVertexFog = false;
  bool fogActive = false;  // set and cleared by the fog sequences
  HRESULT lastResult = 0;  // result of the last per-frame device call
  TransformStack transformStack;

 protected:
  HWND window_;
  const DisplayCatalogue& catalogue_;
};
