// The DirectDraw / Direct3D 6 value types the show uses: enumerations, vertex records, matrices,
// descriptions and result codes. Numeric values follow the documented API so that the 32-bit
// patterns the show passes (floats as render-state values, colours as 0xAARRGGBB) mean the same.
#pragma once
#include <cstdint>
#include <cstring>

#include "platform/types/win_types.h"

using D3DVALUE = float;
using D3DCOLOR = uint32_t;  // 0xAARRGGBB
using D3DMATERIALHANDLE = DWORD;
using D3DTEXTUREHANDLE = DWORD;

struct GUID {
  // The members sum to 4 + 2 + 2 + 8 = 16 bytes with no padding, and the defaulted comparison goes
  // through them one by one.
  uint32_t data1 = 0;
  uint16_t data2 = 0, data3 = 0;
  uint8_t data4[8] = {};
  friend bool operator==(const GUID&, const GUID&) = default;
};
using REFGUID = const GUID&;
using REFCLSID = const GUID&;

// Device identifier of the one 3D device our layer offers (listed as a hardware device).
inline constexpr GUID IID_IDirect3DHALDevice{
    0x84E63DE0, 0x46AA, 0x11CF, {0x81, 0x6F, 0x00, 0x00, 0xC0, 0x20, 0x15, 0x6E}};

// ---- result codes ----------------------------------------------------------------------------
constexpr HRESULT DD_OK = 0;
constexpr HRESULT D3D_OK = 0;
// Puts code into the low 16 bits under a fixed upper half whose top bit is set, so the result is
// negative and FAILED() holds for it. For example 120 is 0x78 and gives 0x88760078. code must stay
// below 0x10000, or it would change the upper half.
constexpr HRESULT MAKE_DDHRESULT(int code) { return static_cast<HRESULT>(0x88760000u | static_cast<uint32_t>(code)); }
// These four are the general result codes under a second name, not values of their own: a caller
// can't tell DDERR_GENERIC from E_FAIL, and a switch can't list both.
constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_INVALIDMODE = MAKE_DDHRESULT(120);
constexpr HRESULT DDERR_INVALIDOBJECT = MAKE_DDHRESULT(130);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = MAKE_DDHRESULT(145);
constexpr HRESULT DDERR_NOTFOUND = MAKE_DDHRESULT(255);
constexpr HRESULT DDERR_NOZBUFFERHW = MAKE_DDHRESULT(340);
constexpr HRESULT DDERR_SURFACEBUSY = MAKE_DDHRESULT(430);
constexpr HRESULT DDERR_SURFACELOST = MAKE_DDHRESULT(450);
constexpr HRESULT DDERR_SURFACENOTATTACHED = MAKE_DDHRESULT(460);
constexpr HRESULT DDERR_TOOBIGSIZE = MAKE_DDHRESULT(480);
constexpr HRESULT DDERR_WASSTILLDRAWING = MAKE_DDHRESULT(540);
constexpr HRESULT DDERR_NOTLOCKED = MAKE_DDHRESULT(584);
constexpr HRESULT DDERR_NODC = MAKE_DDHRESULT(586);
constexpr HRESULT D3DERR_INVALID_DEVICE = MAKE_DDHRESULT(705);
constexpr HRESULT D3DERR_INVALIDPRIMITIVETYPE = MAKE_DDHRESULT(736);
constexpr HRESULT D3DERR_INVALIDVERTEXTYPE = MAKE_DDHRESULT(737);
constexpr HRESULT D3DERR_VBUF_CREATE_FAILED = MAKE_DDHRESULT(2061);
constexpr HRESULT D3DERR_VERTEXBUFFERLOCKED = MAKE_DDHRESULT(2062);
constexpr HRESULT D3DERR_SCENE_IN_SCENE = MAKE_DDHRESULT(760);
constexpr HRESULT D3DERR_SCENE_NOT_IN_SCENE = MAKE_DDHRESULT(761);
constexpr HRESULT D3DERR_SCENE_BEGIN_FAILED = MAKE_DDHRESULT(762);
constexpr HRESULT D3DERR_SCENE_END_FAILED = MAKE_DDHRESULT(763);
constexpr HRESULT D3DERR_INBEGIN = MAKE_DDHRESULT(770);
constexpr HRESULT D3DERR_NOCURRENTVIEWPORT = MAKE_DDHRESULT(775);

// ---- vectors, matrices and vertex records ------------------------------------------------------
struct D3DVECTOR {
  float x = 0, y = 0, z = 0;
};

// Row-major 4x4 matrix; vectors are rows: p' = p * M.
struct D3DMATRIX {
  // A new matrix is all zeros, not the identity; a builder has to set the diagonal itself. As
  // points are rows, a translation sits in _41, _42 and _43.
  float _11 = 0, _12 = 0, _13 = 0, _14 = 0;
  float _21 = 0, _22 = 0, _23 = 0, _24 = 0;
  float _31 = 0, _32 = 0, _33 = 0, _34 = 0;
  float _41 = 0, _42 = 0, _43 = 0, _44 = 0;
  // Treats the named fields as one run of floats, so their order of declaration is part of the
  // contract: at(3, 0) is index 12, which is _41. Neither at() checks its range.
  float* m() { return &_11; }  // 16 floats, row by row
  const float* m() const { return &_11; }
  float& at(int row, int col) { return m()[row * 4 + col]; }  // row, col = 0..3
  float at(int row, int col) const { return m()[row * 4 + col]; }
  // Compares bits, not numbers, so 0.0 and -0.0 count as different. RotationX(0) stores -0.0 in
  // _32 and therefore does not equal IdentityMatrix(), though both transform a point alike.
  friend bool operator==(const D3DMATRIX& a, const D3DMATRIX& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};
static_assert(sizeof(D3DMATRIX) == 64);

struct D3DCOLORVALUE {
  float r = 0, g = 0, b = 0, a = 0;  // 0..1
};

// Untransformed, unlit vertex (FVF 0x112): lit through the material and lights.
struct D3DVERTEX {
  // 0x112 is XYZ 0x002, NORMAL 0x010 and one texture pair 0x100, in that order in memory: 3 + 3 +
  // 2 floats, 32 bytes. The vertex records have no default values, so a local one starts out
  // undefined.
  float x, y, z;
  float nx, ny, nz;
  float tu, tv;
};
// Untransformed, pre-lit vertex (FVF 0x1E2).
struct D3DLVERTEX {
  float x, y, z;
  // Takes the place that D3DFVF_RESERVED1 announces in the format code. Without it color would
  // move from byte 16 to byte 12 and no longer match 0x1E2.
  DWORD dwReserved;
  D3DCOLOR color;
  D3DCOLOR specular;
  float tu, tv;
};
// The 36-byte mesh vertex (FVF 0x2C2): position, diffuse, specular, two texture pairs.
struct MeshVertex {
  // Unlike D3DLVERTEX this has no reserved word, so diffuse follows the position directly at byte
  // 12: 12 + 4 + 4 + 16 = 36 bytes.
  float x, y, z;
  D3DCOLOR diffuse;
  D3DCOLOR specular;
  float tu1, tv1;
  float tu2, tv2;
};
// Vertex with a normal and two texture pairs (FVF 0x212), 40 bytes: lit through the material.
struct NormalVertex {
  float x, y, z;
  float nx, ny, nz;
  float tu1, tv1;
  float tu2, tv2;
};
// The record sizes must agree with what the format codes describe; a field added here without its
// code would shift every vertex after the first in an array.
static_assert(sizeof(D3DVERTEX) == 32 && sizeof(D3DLVERTEX) == 32);
static_assert(sizeof(MeshVertex) == 36 && sizeof(NormalVertex) == 40);

// ---- flexible vertex format codes ---------------------------------------------------------------
constexpr DWORD D3DFVF_XYZ = 0x002;
constexpr DWORD D3DFVF_NORMAL = 0x010;
constexpr DWORD D3DFVF_RESERVED1 = 0x020;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_SPECULAR = 0x080;
// The texture codes are a count held from bit 8 upwards, not separate flags: 0x100 is one pair,
// 0x200 is two. Or-ing both together would ask for three, so use just one of them.
constexpr DWORD D3DFVF_TEX1 = 0x100;
constexpr DWORD D3DFVF_TEX2 = 0x200;
constexpr DWORD D3DFVF_VERTEX = 0x112;                                                            // D3DVERTEX
constexpr DWORD D3DFVF_LVERTEX = 0x1E2;                                                           // D3DLVERTEX
constexpr DWORD D3DFVF_MESHVERTEX = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX2;  // 0x2C2
constexpr DWORD D3DFVF_NORMALVERTEX = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX2;                   // 0x212

// ---- primitives and draw flags -------------------------------------------------------------------
enum D3DPRIMITIVETYPE : uint32_t {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
};
constexpr DWORD D3DDP_WAIT = 0x01;
constexpr DWORD D3DDP_DONOTCLIP = 0x04;
constexpr DWORD D3DDP_DONOTUPDATEEXTENTS = 0x08;
constexpr DWORD D3DDP_DONOTLIGHT = 0x10;

// ---- transforms, light states, render states ------------------------------------------------------
enum D3DTRANSFORMSTATETYPE : uint32_t {
  // With row vectors the three apply from left to right: p * world * view * projection.
  D3DTRANSFORMSTATE_WORLD = 1,
  D3DTRANSFORMSTATE_VIEW = 2,
  D3DTRANSFORMSTATE_PROJECTION = 3,
};

enum D3DLIGHTSTATETYPE : uint32_t {
  D3DLIGHTSTATE_MATERIAL = 1,
  D3DLIGHTSTATE_AMBIENT = 2,
  D3DLIGHTSTATE_COLORMODEL = 3,
  D3DLIGHTSTATE_FOGMODE = 4,
  D3DLIGHTSTATE_FOGSTART = 5,    // float bits
  D3DLIGHTSTATE_FOGEND = 6,      // float bits
  D3DLIGHTSTATE_FOGDENSITY = 7,  // float bits
  // One past the highest state number. DeviceState sizes its light array with it and can be
  // indexed by the state number itself, which leaves slot 0 unused.
  D3DLIGHTSTATE_COUNT = 8,
};

enum D3DRENDERSTATETYPE : uint32_t {
  D3DRENDERSTATE_ANTIALIAS = 2,
  D3DRENDERSTATE_TEXTUREPERSPECTIVE = 4,
  D3DRENDERSTATE_ZENABLE = 7,
  D3DRENDERSTATE_FILLMODE = 8,
  D3DRENDERSTATE_SHADEMODE = 9,
  D3DRENDERSTATE_ZWRITEENABLE = 14,
  D3DRENDERSTATE_ALPHATESTENABLE = 15,
  D3DRENDERSTATE_SRCBLEND = 19,
  D3DRENDERSTATE_DESTBLEND = 20,
  D3DRENDERSTATE_CULLMODE = 22,
  D3DRENDERSTATE_ZFUNC = 23,
  D3DRENDERSTATE_DITHERENABLE = 26,
  D3DRENDERSTATE_ALPHABLENDENABLE = 27,
  D3DRENDERSTATE_FOGENABLE = 28,
  D3DRENDERSTATE_SPECULARENABLE = 29,
  D3DRENDERSTATE_SUBPIXEL = 31,
  D3DRENDERSTATE_SUBPIXELX = 32,
  D3DRENDERSTATE_FOGCOLOR = 34,
  D3DRENDERSTATE_FOGTABLEMODE = 35,
  D3DRENDERSTATE_FOGTABLESTART = 36,    // float bits
  D3DRENDERSTATE_FOGTABLEEND = 37,      // float bits
  D3DRENDERSTATE_FOGTABLEDENSITY = 38,  // float bits
  D3DRENDERSTATE_EDGEANTIALIAS = 40,
  D3DRENDERSTATE_COLORKEYENABLE = 41,
  D3DRENDERSTATE_RANGEFOGENABLE = 48,
  // An array size, not a state. The numbers above have gaps, so an array indexed by them has
  // unused slots, and an index must be checked to lie below 64.
  D3DRENDERSTATE_COUNT = 64,
};

enum D3DTEXTURESTAGESTATETYPE : uint32_t {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  // Chooses which of the vertex's texture pairs the stage reads, counted from 0: in a MeshVertex 0
  // is tu1, tv1 and 1 is tu2, tv2.
  D3DTSS_TEXCOORDINDEX = 11,
  // Stands for ADDRESSU and ADDRESSV together, so setting it affects both directions.
  D3DTSS_ADDRESS = 12,
  D3DTSS_ADDRESSU = 13,
  D3DTSS_ADDRESSV = 14,
  D3DTSS_MAGFILTER = 16,
  D3DTSS_MINFILTER = 17,
  D3DTSS_MIPFILTER = 18,
  D3DTSS_COUNT = 24,
};
constexpr DWORD D3DMAXTEXTURESTAGES = 8;  // stages that can be addressed; the show uses 0 and 1

// The operations start at 1. A zeroed DeviceState therefore holds no valid operation, and
// switching a stage off takes the explicit value D3DTOP_DISABLE.
enum D3DTEXTUREOP : DWORD {
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,
  D3DTOP_SELECTARG2 = 3,
  D3DTOP_MODULATE = 4,
  D3DTOP_MODULATE2X = 5,
  D3DTOP_MODULATE4X = 6,
  D3DTOP_ADD = 7,
};
constexpr DWORD D3DTA_DIFFUSE = 0;
constexpr DWORD D3DTA_CURRENT = 1;
constexpr DWORD D3DTA_TEXTURE = 2;
constexpr DWORD D3DTA_TFACTOR = 3;
constexpr DWORD D3DTA_SPECULAR = 4;

enum D3DTEXTUREADDRESS : DWORD {
  D3DTADDRESS_WRAP = 1,
  D3DTADDRESS_MIRROR = 2,
  D3DTADDRESS_CLAMP = 3,
  D3DTADDRESS_BORDER = 4
};
enum D3DTEXTUREMAGFILTER : DWORD { D3DTFG_POINT = 1, D3DTFG_LINEAR = 2 };
enum D3DTEXTUREMINFILTER : DWORD { D3DTFN_POINT = 1, D3DTFN_LINEAR = 2 };
// The mip filter is numbered differently from the other two because 1 means no mipmapping: the
// value 2 is linear for magnifying and minifying but point here. The constants can't be exchanged
// between the states.
enum D3DTEXTUREMIPFILTER : DWORD { D3DTFP_NONE = 1, D3DTFP_POINT = 2, D3DTFP_LINEAR = 3 };

// These are factors, numbered from 1, so zero is not D3DBLEND_ZERO. An INV factor is one minus its
// partner: with a source alpha of 0.25, SRCALPHA gives 0.25 and INVSRCALPHA 0.75.
enum D3DBLEND : DWORD {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
};
// Each value less one is a set of three bits: 1 for less, 2 for equal, 4 for greater. LESSEQUAL is
// 4, and 4 - 1 = 3 = less + equal; NOTEQUAL is 6, and 6 - 1 = 5 = less + greater.
enum D3DCMPFUNC : DWORD {
  D3DCMP_NEVER = 1,
  D3DCMP_LESS = 2,
  D3DCMP_EQUAL = 3,
  D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5,
  D3DCMP_NOTEQUAL = 6,
  D3DCMP_GREATEREQUAL = 7,
  D3DCMP_ALWAYS = 8,
};
// The value names the winding that is thrown away, not the one that is kept.
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
enum D3DSHADEMODE : DWORD { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2, D3DSHADE_PHONG = 3 };
enum D3DFILLMODE : DWORD { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
// Here zero does mean off, unlike the cull, blend and compare values, which start at 1.
enum D3DFOGMODE : DWORD { D3DFOG_NONE = 0, D3DFOG_EXP = 1, D3DFOG_EXP2 = 2, D3DFOG_LINEAR = 3 };
enum D3DANTIALIASMODE : DWORD {
  D3DANTIALIAS_NONE = 0,
  D3DANTIALIAS_SORTDEPENDENT = 1,
  D3DANTIALIAS_SORTINDEPENDENT = 2
};

// Float render-state and light-state values travel as their 32-bit patterns.
inline DWORD FloatBits(float f) {
  DWORD d;
  // Copies the bits without converting the number: 1.0f becomes 0x3F800000, where a cast would
  // give 1.
  std::memcpy(&d, &f, sizeof d);
  return d;
}
// The exact inverse of FloatBits. A cast would turn 0x3F800000 into about 1.07 billion instead of
// 1.0.
inline float BitsFloat(DWORD d) {
  float f;
  std::memcpy(&f, &d, sizeof f);
  return f;
}

// ---- materials, lights, viewports -------------------------------------------------------------
struct D3DMATERIAL {
  // As in the API, the size comes first and describes the record itself. Being the first member,
  // it is also the first value in any brace list that fills one of these records.
  DWORD dwSize = sizeof(D3DMATERIAL);
  // By default all four colours are zero, alpha included, so a material that should be opaque
  // needs its diffuse alpha set to 1.
  D3DCOLORVALUE diffuse, ambient, specular, emissive;
  float power = 0;
  D3DTEXTUREHANDLE hTexture = 0;
  DWORD dwRampSize = 0;
};

enum D3DLIGHTTYPE : DWORD {
  D3DLIGHT_POINT = 1,
  D3DLIGHT_SPOT = 2,
  D3DLIGHT_DIRECTIONAL = 3,
  D3DLIGHT_PARALLELPOINT = 4,
};
// A light flag, to be set in dwFlags. A default D3DLIGHT2 has dwFlags 0 and so is not marked
// active.
constexpr DWORD D3DLIGHT_ACTIVE = 0x1;
constexpr DWORD D3DLIGHT_NO_SPECULAR = 0x2;

struct D3DLIGHT2 {
  DWORD dwSize = sizeof(D3DLIGHT2);
  D3DLIGHTTYPE dltType = D3DLIGHT_POINT;
  D3DCOLORVALUE dcvColor;
  D3DVECTOR dvPosition;
  D3DVECTOR dvDirection;
  float dvRange = 0;
  float dvFalloff = 0;
  // All three factors start at zero; whoever sets up a light with a position has to choose them.
  float dvAttenuation0 = 0, dvAttenuation1 = 0, dvAttenuation2 = 0;
  float dvTheta = 0, dvPhi = 0;
  DWORD dwFlags = 0;
};

struct D3DVIEWPORT2 {
  DWORD dwSize = sizeof(D3DVIEWPORT2);
  DWORD dwX = 0, dwY = 0;           // pixels
  DWORD dwWidth = 0, dwHeight = 0;  // pixels
  // The height is measured downwards from dvClipY: the default volume runs from x = -1 to -1 + 2 =
  // 1 and from y = 1 down to 1 - 2 = -1. At a width of 640, clip x = 0 thus falls on pixel column
  // (0 + 1) / 2 * 640 = 320, counted from dwX.
  float dvClipX = -1, dvClipY = 1;  // clip-volume corner (x left, y top)
  float dvClipWidth = 2, dvClipHeight = 2;
  float dvMinZ = 0, dvMaxZ = 1;
};

struct D3DRECT {
  // Two corners, not a corner and a size: the width is x2 - x1.
  LONG x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
constexpr DWORD D3DCLEAR_TARGET = 0x1;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x2;

// ---- device capabilities ---------------------------------------------------------------------------
constexpr DWORD D3DPRASTERCAPS_DITHER = 0x00000001;
constexpr DWORD D3DPRASTERCAPS_FOGVERTEX = 0x00000080;
constexpr DWORD D3DPRASTERCAPS_FOGTABLE = 0x00000100;
constexpr DWORD D3DPRASTERCAPS_SUBPIXEL = 0x00000020;
constexpr DWORD D3DPRASTERCAPS_FOGRANGE = 0x00010000;
// Each capability bit is 1 shifted left by the operation's number less one: D3DTOP_MODULATE is 4
// and gives 0x08, D3DTOP_ADD is 7 and gives 0x40. Keep to this when adding an operation.
constexpr DWORD D3DTEXOPCAPS_DISABLE = 0x01;
constexpr DWORD D3DTEXOPCAPS_SELECTARG1 = 0x02;
constexpr DWORD D3DTEXOPCAPS_SELECTARG2 = 0x04;
constexpr DWORD D3DTEXOPCAPS_MODULATE = 0x08;
constexpr DWORD D3DTEXOPCAPS_ADD = 0x40;
constexpr DWORD D3DDD_COLORMODEL = 0x1;
constexpr DWORD D3DDEVCAPS_HWRASTERIZATION = 0x00080000;

struct D3DPRIMCAPS {
  DWORD dwSize = sizeof(D3DPRIMCAPS);
  DWORD dwMiscCaps = 0, dwRasterCaps = 0, dwZCmpCaps = 0, dwSrcBlendCaps = 0, dwDestBlendCaps = 0;
  DWORD dwAlphaCmpCaps = 0, dwShadeCaps = 0, dwTextureCaps = 0, dwTextureFilterCaps = 0;
  DWORD dwTextureBlendCaps = 0, dwTextureAddressCaps = 0, dwStippleWidth = 0, dwStippleHeight = 0;
};

struct D3DDEVICEDESC {
  // Not the size of this struct, which holds fewer fields and takes 140 bytes. Never use dwSize as
  // a byte count for copying or clearing one.
  DWORD dwSize = 252;  // the size the show passes
  DWORD dwFlags = 0;   // 0 for a software-only description
  DWORD dwDevCaps = 0;
  D3DPRIMCAPS dpcLineCaps;
  D3DPRIMCAPS dpcTriCaps;
  DWORD dwMaxTextureWidth = 0, dwMaxTextureHeight = 0;  // texels
  DWORD dwTextureOpCaps = 0;
  WORD wMaxTextureBlendStages = 0;
  WORD wMaxSimultaneousTextures = 0;
};

// ---- DirectDraw surfaces ---------------------------------------------------------------------------
constexpr DWORD DDPF_ALPHAPIXELS = 0x00000001;
constexpr DWORD DDPF_RGB = 0x00000040;
constexpr DWORD DDPF_ZBUFFER = 0x00000400;

struct DDPIXELFORMAT {
  DWORD dwSize = sizeof(DDPIXELFORMAT);  // 32
  DWORD dwFlags = 0;
  DWORD dwFourCC = 0;
  // Both 16-bit colour formats below have the same count here, so only the masks tell them apart.
  DWORD dwRGBBitCount = 0;  // also the z-buffer bit depth for DDPF_ZBUFFER formats
  DWORD dwRBitMask = 0;
  DWORD dwGBitMask = 0;
  DWORD dwBBitMask = 0;
  DWORD dwRGBAlphaBitMask = 0;
};
static_assert(sizeof(DDPIXELFORMAT) == 32);

// The display formats our layer offers.
inline DDPIXELFORMAT PixelFormat565() { return {32, DDPF_RGB, 0, 16, 0xF800, 0x07E0, 0x001F, 0}; }
// Five bits for each colour; bit 15 belongs to no mask. White is 0x7FFF here but 0xFFFF in 565, so
// pixels can't be copied between the two without conversion.
inline DDPIXELFORMAT PixelFormat555() { return {32, DDPF_RGB, 0, 16, 0x7C00, 0x03E0, 0x001F, 0}; }
// The depth mask goes in the green mask's place, because DirectDraw gives those two the same
// position in the record. 0xFFFF says all 16 bits are depth.
inline DDPIXELFORMAT PixelFormatZ16() { return {32, DDPF_ZBUFFER, 0, 16, 0, 0xFFFF, 0, 0}; }

// An inclusive range of raw pixel values in the surface's own format, not 0xAARRGGBB. Equal ends
// name a single colour, and the default of 0 to 0 names black.
struct DDCOLORKEY {
  DWORD dwColorSpaceLowValue = 0;
  DWORD dwColorSpaceHighValue = 0;
};
constexpr DWORD DDCKEY_SRCBLT = 0x8;

constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
constexpr DWORD DDSCAPS_FLIP = 0x00000010;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x00000020;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00000800;
constexpr DWORD DDSCAPS_TEXTURE = 0x00001000;
constexpr DWORD DDSCAPS_3DDEVICE = 0x00002000;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;
constexpr DWORD DDSCAPS_ZBUFFER = 0x00020000;
// Belongs in dwCaps2. In dwCaps the same bit, 0x10, would mean DDSCAPS_FLIP.
constexpr DWORD DDSCAPS2_TEXTUREMANAGE = 0x00000010;

struct DDSCAPS2 {
  DWORD dwCaps = 0, dwCaps2 = 0, dwCaps3 = 0, dwCaps4 = 0;
};

// The DDSD flags go in DDSURFACEDESC2::dwFlags and say which of its fields carry a value. Filling
// a field without its flag leaves it unannounced.
constexpr DWORD DDSD_CAPS = 0x00000001;
constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;
constexpr DWORD DDSD_PITCH = 0x00000008;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00000020;
constexpr DWORD DDSD_CKSRCBLT = 0x00010000;
constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;

struct DDSURFACEDESC2 {
  DWORD dwSize = sizeof(DDSURFACEDESC2);
  DWORD dwFlags = 0;
  DWORD dwHeight = 0, dwWidth = 0;  // pixels
  // Rows may be padded, so step from row to row by lPitch and not by dwWidth times the pixel size.
  LONG lPitch = 0;                  // bytes per row, filled by Lock
  DWORD dwBackBufferCount = 0;
  void* lpSurface = nullptr;  // filled by Lock
  DDCOLORKEY ddckCKSrcBlt;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS2 ddsCaps;
};

// The lock, blit and flip flags are separate sets, one for each kind of call. Waiting is 0x1 for a
// lock or a flip but 0x01000000 for a blit.
constexpr DWORD DDLOCK_WAIT = 0x1;
constexpr DWORD DDLOCK_READONLY = 0x10;
constexpr DWORD DDLOCK_WRITEONLY = 0x20;
constexpr DWORD DDBLT_ASYNC = 0x00000200;
constexpr DWORD DDBLT_WAIT = 0x01000000;
constexpr DWORD DDFLIP_WAIT = 0x1;

constexpr DWORD DDSCL_FULLSCREEN = 0x01;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x02;
constexpr DWORD DDSCL_NORMAL = 0x08;
constexpr DWORD DDSCL_EXCLUSIVE = 0x10;

constexpr DWORD DDENUM_ATTACHEDSECONDARYDEVICES = 0x1;
constexpr DWORD DDENUM_DETACHEDSECONDARYDEVICES = 0x2;
constexpr DWORD DDENUM_NONDISPLAYDEVICES = 0x4;
// What an enumeration callback returns: zero ends the enumeration and DDENUMRET_OK asks for the
// next item.
constexpr DWORD DDENUMRET_CANCEL = 0;
constexpr DWORD DDENUMRET_OK = 1;

struct D3DVERTEXBUFFERDESC {
  // Four DWORDs of 4 bytes each; a new field would have to change this number too.
  DWORD dwSize = 16;
  DWORD dwCaps = 0;
  DWORD dwFVF = 0;
  DWORD dwNumVertices = 0;
};
constexpr DWORD D3DVBCAPS_SYSTEMMEMORY = 0x00000800;
constexpr DWORD D3DVBCAPS_WRITEONLY = 0x00010000;
