// Readable texts for DirectDraw and Direct3D result codes, as the set-up failures show them after
// "Description : " or between brackets. Both return constant texts that live for the whole program.
#pragma once
#include "platform/types/d3d_types.h"

// The description of a DirectDraw result (DD_OK, the COM codes DirectDraw returns and its own
// DDERR_ codes); "Unknown error." for any other code.
const char* DirectDrawErrorText(HRESULT code);

// The constant name of a Direct3D result ("D3D_OK", "D3DERR_..." for codes 700..775);
// "D3D : Unknown Error." for the codes in that range without a constant and for any other code.
const char* Direct3DErrorName(HRESULT code);
