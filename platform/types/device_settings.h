// Settings of the software 3D device: what it reports as capabilities (so every path of the show
// can be run), how many rasterizer workers it uses, and whether it draws pixels at all.
#pragma once

struct DeviceSettings {
  unsigned maxTextureWidth = 2048;   // texels; textures are shrunk to fit by the loader
  unsigned maxTextureHeight = 2048;  // texels
  bool multitexture = true;          // two simultaneous texture stages with MODULATE
  bool tableFog = true;              // per-pixel fog
  bool vertexFog = true;             // per-vertex fog
  bool rangeFog = true;              // vertex fog by eye distance
  unsigned threads = 0;              // rasterizer workers; 0 = one per core
  bool skipRasterization = false;    // transform and keep state, but touch no pixel (fast replay)
  bool avx2Pixels = true;            // the AVX2 pixel loops on processors that have AVX2 (the same pixels)
  bool commonStateLoops = true;      // the pixel loops built for the show's common states (the same pixels)
  friend bool operator==(const DeviceSettings&, const DeviceSettings&) = default;

  // The profile of a late-90s card: 256 x 256 textures, one stage, vertex fog only.
  static DeviceSettings Classic() {
    DeviceSettings s;
    s.maxTextureWidth = s.maxTextureHeight = 256;
    s.multitexture = false;
    s.tableFog = false;
    s.rangeFog = false;
    return s;
  }
};
