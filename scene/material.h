// A material of a scene: the picture named in the file (loaded on request by the scene) and a
// white Direct3D material. It owns both.
#pragma once
#include <string>

class IDirect3DMaterial3;
class RenderDevice;
class Texture;

struct Material {
  // Creates the white Direct3D material through renderDevice (none without a device).
  Material(RenderDevice* renderDevice, std::string materialName);
  virtual ~Material();
  Material(const Material&) = delete;
  Material& operator=(const Material&) = delete;

  // Creates `texture` from textureFile with black as key colour (replacing one loaded before).
  // Throws the picture loader's message texts.
  void LoadTexture();
  // Deletes the texture; the material then has none.
  void FreeTexture();

  std::string name;
  std::string textureFile;                    // as stored in the file; may hold drive and folders
  Texture* texture = nullptr;                 // owned; null until loaded
  IDirect3DMaterial3* d3dMaterial = nullptr;  // owned (one reference)
  RenderDevice* device;
  Material* next = nullptr;
};
