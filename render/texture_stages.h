// The two texture-stage set-ups the scene drawing and the parts share, written to the 3D device
// given. Each touches only the states it lists; callable whenever the device exists, between
// frames or inside one.
#pragma once
#include "platform/d3d/d3d.h"

// Stage 0 modulates its texture (coordinates 0) by the diffuse colour and takes the texture's
// alpha; stage 1 off, colour and alpha.
void SetTexturedStages(IDirect3DDevice3* d3d);

// Stage 1 off and without a texture, both stages wrapping, each on its own texture coordinates;
// stage 0 modulates its texture by the diffuse colour with no alpha operation; blend factors
// ONE / ONE (ALPHABLENDENABLE stays as it is).
void SetPlainAdditiveStages(IDirect3DDevice3* d3d);
