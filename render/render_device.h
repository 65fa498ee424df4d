// The render device: owns every DirectDraw and Direct3D object of the program (display surfaces,
// z-buffer, 3D device, viewport, light, material, text font), the driver catalogue, the camera and
// the transform stack. Created with the main window before the setup dialog, set up for the chosen
// mode after it; then used by every part. Set-up failures are thrown as message texts (Fail).
// Main thread only.
#pragma once
#include "platform/d3d/d3d.h"
#include "platform/win/gdi.h"
#include "render/directx_version.h"
#include "render/driver_list.h"
#include "render/transform_stack.h"

class RenderDevice {
 public:
  // window: the main window (null throws "DDraw : Invalid Window handle (0x%X)"). catalogue: the
  // displays and device settings; it must outlive the device. probe: asked for the DirectX version
  // (below 0x600 throws "Found DirectX %d, DirectX 6 or higher required."). Enumerates the drivers
  // (none throws "Could not find any suitable D3D driver.") and chooses the first driver, device and
  // 16-bit mode (640 x 480 if there is one) until the dialog chooses.
  RenderDevice(HWND window, const DisplayCatalogue& catalogue, DirectXProbe probe = ProbeDirectXVersion);
  virtual ~RenderDevice();
  RenderDevice(const RenderDevice&) = delete;
  RenderDevice& operator=(const RenderDevice&) = delete;

  // ---- set-up (render_setup.cpp, display_setup.cpp) ----
  // Full set-up for the chosen driver, device and mode (width 0: width, height and bits from the
  // chosen mode): display, z-buffer, 3D device, viewport, camera, material, default states,
  // capability flags. Returns 1; every failure throws its message text.
  virtual int CreateDevice(int width, int height, int bits);
  // The DirectDraw half: surfaces (window + back buffer, or a flipping chain in full screen),
  // clippers, channel masks, font. Throws "DirectDraw Init Failed -> ..." texts, or the colour
  // depth text when a windowed desktop is not of that many bits.
  void CreateDisplay(int width, int height, int bits);
  // A 16-bit z-buffer attached to the back surface; throws "Can't initialise ZBuffer. [%s]" or
  // "Can't attach ZBuffer to Backbuffer. [%s]".
  void CreateZBuffer();
  // Viewport over the whole back buffer, made current, with the light added. Returns the first
  // failing result (the light's failure as E_FAIL), else D3D_OK.
  HRESULT CreateViewport();
  // The white material set as the MATERIAL light state, AMBIENT 0x00FFFFFF; throws
  // "Can't create material.".
  void CreateMaterial();

  // ---- frames (presentation.cpp) ----
  // Clears the clear rectangle of the z-buffer to depth 1 and, unless zOnly, the back buffer to
  // clearColor. The result goes to lastResult.
  virtual void ClearFrame(bool zOnly);
  // Shows the back buffer: Blt into the window (both surfaces restored first if lost), or Flip in
  // full screen. The result goes to lastDDResult; a refused frame is simply not shown.
  void Present();
  // One line of text on the back buffer, top-left at (x, y) pixels, colour 0x00BBGGRR, formatted
  // printf-style (at most 299 characters). Does nothing when the back buffer gives no context.
  void DrawText(int x, int y, DWORD color, const char* format, ...) __attribute__((format(printf, 5, 6)));
  // Rectangles for the windowed presentation (source in the back buffer, destination on screen);
  // also recomputes halfWidth and halfHeight from width and height.
  void UpdateWindowRects(const RECT& source, const RECT& destination);
  // Pixels drawn (the default) or not: without, every draw is still transformed and its state kept,
  // but no pixel is touched (a seek's replay). Needs the 3D device.
  void SetDrawPixels(bool draw);
  // Formats the text (printf-style) and throws it as the message text. Never returns.
  [[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // ---- camera, states, drawing (camera.cpp) ----
  // The setters only store; nothing reaches the device until ApplyCamera.
  void SetCameraEye(float x, float y, float z);
  void SetCameraTarget(float x, float y, float z);
  // up = (sin angle, cos angle, sin angle * cos angle); angle in radians.
  void SetCameraRoll(float angle);
  void SetFieldOfView(float angle);  // radians, vertical and horizontal
  void SetClipPlanes(float nearPlane, float farPlane);
  // Sets VIEW and PROJECTION from the camera. Eye = target, or no usable up vector: nothing is set;
  // a field of view with |sin(fov / 2)| < 0.01: only VIEW is set.
  void ApplyCamera();
  // SRCBLEND ONE, DESTBLEND ONE, ALPHABLENDENABLE = enable.
  void SetAdditiveBlend(bool enable);
  // ZENABLE TRUE or FALSE.
  void SetDepthTest(bool enable);
  // A TRIANGLESTRIP of count D3DVERTEX records, lit; the result goes to lastResult.
  void DrawStrip(D3DVERTEX* vertices, DWORD count);

  // ---- fog (fog.cpp) ----
  // Fog on, black, linear from start to end (world units; density for the vertex fog mode): table
  // fog if the device has it, else vertex fog, else nothing at all. Sets fogActive when it fogs.
  void FogOn(float start, float end, float density);
  // Fog off and fogActive cleared, whatever the device supports.
  void FogOff();
  // FogOn's colour and range alone: FOGENABLE, RANGEFOGENABLE and fogActive stay as they are.
  // Returns false, having set nothing, when the device has neither table nor vertex fog.
  bool SetFogRange(float start, float end, float density);

  // The main window: owner of the message boxes of the show's loaders.
  HWND Window() const { return window_; }

  // Attaches an existing 3D device (tests and tools that build their own surfaces); the render
  // device takes a reference of its own and releases it when destroyed.
  void AttachDevice(IDirect3DDevice3* device3d);

  // ---- what the parts use directly ----
  IDirect3DDevice3* device = nullptr;  // the 3D device
  IDirect3D3* d3d = nullptr;           // the 3D object
  D3DCOLOR clearColor = 0;             // 0xAARRGGBB; parts write it directly
  bool canMultitexture = false;        // two simultaneous textures with MODULATE
  bool hasRangeFog = false;            // from the device's triangle raster caps
  bool hasTableFog = false;
  bool hasVertexFog = false;
  bool fogActive = false;  // set and cleared by the fog sequences; read by the scene drawing
  HRESULT lastResult = 0;  // result of the last per-frame device call
  TransformStack transformStack;
  IDirect3DMaterial3* material = nullptr;  // the device material; parts set their own values on it
  IDirect3DLight* light = nullptr;         // the one light in the viewport; parts configure it

  // ---- display ----
  bool windowed = true;                            // set from the dialog before CreateDevice
  HRESULT lastDDResult = 0;                        // result of the last DirectDraw call of Present
  int width = 0, height = 0;                       // back buffer, pixels
  int halfWidth = 0, halfHeight = 0;               // width / 2, height / 2 (integer)
  int frameSize = 0;                               // bytes: width * height * bits / 8
  DWORD redMask = 0, greenMask = 0, blueMask = 0;  // channel masks of the display format
  RECT sourceRect, destRect;                       // windowed presentation (back buffer; screen)

  // ---- the catalogue and the choice ----
  DriverList drivers;
  DriverInfo* chosenDriver = nullptr;  // into drivers; set by the dialog
  DeviceInfo* chosenDevice = nullptr;
  ModeInfo* chosenMode = nullptr;

  // ---- camera (single precision) ----
  D3DVECTOR eye{0, 0, 0};
  D3DVECTOR target{0, 0, 0};
  D3DVECTOR up{0, 1, 0};
  float fieldOfView = 1.57079637f;  // radians; pi / 2 (0x3FC90FDB)
  float nearPlane = 3.0f;
  float farPlane = 55000.0f;

  // ---- the DirectDraw and Direct3D objects (owned) ----
  IDirectDraw* ddraw = nullptr;
  IDirectDraw4* ddraw4 = nullptr;
  IDirectDrawSurface4* frontSurface = nullptr;
  IDirectDrawSurface4* backSurface = nullptr;
  IDirectDrawClipper* windowClipper = nullptr;
  IDirectDrawClipper* backClipper = nullptr;
  IDirectDrawSurface4* zBuffer = nullptr;
  DDPIXELFORMAT zBufferFormat;
  bool hasZBuffer = false;
  IDirect3DViewport3* viewport = nullptr;
  D3DRECT clearRect;  // (0, 0, width, height)
  HFONT font = nullptr;

 private:
  void SetDefaultStates();
  void ReadCapabilities();
  void ChooseFirst();

  HWND window_;
  const DisplayCatalogue& catalogue_;
};
