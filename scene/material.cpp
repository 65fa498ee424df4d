// A material's Direct3D material and its picture.
#include "scene/material.h"

#include <cassert>

#include "assets/texture.h"
#include "platform/crt/message_text.h"
#include "platform/d3d/d3d.h"
#include "render/render_device.h"

Material::Material(RenderDevice* renderDevice, std::string materialName)
    : name(std::move(materialName)), device(renderDevice) {
  // Without a device or its 3D object d3dMaterial stays null, which the destructor checks before
  // releasing.
  if (device == nullptr || device->d3d == nullptr) return;
  if (device->d3d->CreateMaterial(&d3dMaterial, nullptr) != D3D_OK) ThrowMessageText("Can't create material.");
  D3DMATERIAL white;
  white.diffuse = white.ambient = {1, 1, 1, 1};
  white.dwRampSize = 16;
  d3dMaterial->SetMaterial(&white);
}

Material::~Material() {
  FreeTexture();
  if (d3dMaterial) d3dMaterial->Release();
}

void Material::LoadTexture() {
  assert(device != nullptr);
  // Freed before the new load, so if the Texture constructor throws, the pointer is already null
  // and the destructor cannot delete the old picture twice.
  FreeTexture();
  texture = new Texture(*device, textureFile, 0);  // black is the key colour
}

void Material::FreeTexture() {
  delete texture;
  // Nulling makes repeated calls harmless, since deleting null does nothing.
  texture = nullptr;
}
