// The two result-code tables: DirectDraw descriptions (one sentence saying what went wrong, as the
// set-up messages print it) and Direct3D constant names. Texts of DirectDraw's own codes end in a
// blank, so that a message that goes on after the "%s" stays readable.
#include "render/error_texts.h"

#include <algorithm>
#include <iterator>

namespace {

// Turns a result code into constant text by searching one of two fixed tables, one of DirectDraw
// sentences and one of Direct3D constant names. Both public functions pass their table and their
// own fallback text to the shared Lookup, which returns the text of the matching entry or else the
// fallback, so a caller gets printable text for whatever code it passes. The functions never
// consult each other's table, so the caller must pick the one that fits the call that failed. The
// tables are compile-time constants and nothing here changes state, so there is no set-up to do
// and no order of calls to keep.
struct CodeText {
  // The full 32-bit HRESULT, with severity and facility, not just the number written in the
  // tables. MAKE_DDHRESULT supplies those upper bits, so passing a bare 450 finds nothing, while
  // MAKE_DDHRESULT(450) finds the sentence about lost surface memory.
  HRESULT code;
  // Points to a string literal, so an entry owns nothing and the pointer can be handed to callers
  // without a copy. Callers must not free or modify it. Each entry needs a real text here, because
  // Lookup returns the pointer unchecked and callers print it with "%s".
  const char* text;
};

// Success and the general COM codes come first, because DirectDraw reuses those values for some of
// its own errors and they cannot be built with MAKE_DDHRESULT. DirectDraw's own codes follow in
// ascending order, from 5 to 699, just below the range of the Direct3D table. The ascending order
// helps a reader find an entry and the search does not rely on it. The texts are passed on as
// printf arguments, and RenderDevice::Fail keeps at most 299 characters of the finished message,
// so a very long sentence here could lose its end.
constexpr CodeText kDirectDrawTexts[] = {
    {DD_OK, "The request completed successfully."},
    {E_NOTIMPL, "The operation is not supported."},
    {E_FAIL, "There is an undefined error condition."},
    {CO_E_NOTINITIALIZED, "The object has not been initialized."},
    {E_OUTOFMEMORY, "DirectDraw does not have enough memory to perform the operation."},
    {E_INVALIDARG, "One or more of the parameters passed to the method are incorrect."},
    {MAKE_DDHRESULT(5), "The object has already been initialized. "},
    {MAKE_DDHRESULT(10), "A surface cannot be attached to another requested surface. "},
    {MAKE_DDHRESULT(20), "A surface cannot be detached from another requested surface. "},
    {MAKE_DDHRESULT(40), "No support is currently available. "},
    {MAKE_DDHRESULT(55), "An exception was encountered while performing the requested operation. "},
    {MAKE_DDHRESULT(90), "The height of the provided rectangle is not a multiple of the required alignment. "},
    {MAKE_DDHRESULT(95), "The primary surface creation request does not match with the existing primary surface. "},
    {MAKE_DDHRESULT(100), "One or more of the capability bits passed to the callback function are incorrect. "},
    {MAKE_DDHRESULT(110), "DirectDraw does not support the provided clip list. "},
    {MAKE_DDHRESULT(120), "DirectDraw does not support the requested mode. "},
    {MAKE_DDHRESULT(130), "DirectDraw received a pointer that was an invalid DirectDraw object. "},
    {MAKE_DDHRESULT(145), "The pixel format was invalid as specified. "},
    {MAKE_DDHRESULT(150), "The provided rectangle was invalid. "},
    {MAKE_DDHRESULT(160), "One or more surfaces are locked, preventing the operation. "},
    {MAKE_DDHRESULT(170), "No 3D hardware or emulation is present. "},
    {MAKE_DDHRESULT(180), "No alpha acceleration hardware is present or available. "},
    {MAKE_DDHRESULT(205), "No clip list is available. "},
    {MAKE_DDHRESULT(210),
     "The operation cannot be carried out because no color-conversion hardware is present or available. "},
    {MAKE_DDHRESULT(212), "A create function is called without the cooperative level being set. "},
    {MAKE_DDHRESULT(215), "The surface does not currently have a color key. "},
    {MAKE_DDHRESULT(220),
     "The operation cannot be carried out because there is no hardware support for the destination color key. "},
    {MAKE_DDHRESULT(222), "DirectDraw support is not possible with the current display driver. "},
    {MAKE_DDHRESULT(225), "The operation requires the application to have exclusive mode, but it does not. "},
    {MAKE_DDHRESULT(230), "Flipping visible surfaces is not supported. "},
    {MAKE_DDHRESULT(240), "No GDI is present. "},
    {MAKE_DDHRESULT(250),
     "The operation cannot be carried out because no mirroring hardware is present or available. "},
    {MAKE_DDHRESULT(255), "The requested item was not found. "},
    {MAKE_DDHRESULT(260), "The operation cannot be carried out because no overlay hardware is present or available. "},
    {MAKE_DDHRESULT(280),
     "The operation cannot be carried out because no appropriate raster operation hardware is present or available. "},
    {MAKE_DDHRESULT(290), "The operation cannot be carried out because no rotation hardware is present or available. "},
    {MAKE_DDHRESULT(310), "The operation cannot be carried out because there is no hardware support for stretching. "},
    {MAKE_DDHRESULT(316),
     "The DirectDrawSurface is not using a 4-bit color palette and the requested operation requires a 4-bit color "
     "palette. "},
    {MAKE_DDHRESULT(317),
     "The DirectDrawSurface is not using a 4-bit color index palette and the requested operation requires a 4-bit "
     "color index palette. "},
    {MAKE_DDHRESULT(320),
     "The DirectDrawSurface is not using an 8-bit color palette and the requested operation requires an 8-bit color "
     "palette. "},
    {MAKE_DDHRESULT(330),
     "The operation cannot be carried out because no texture-mapping hardware is present or available. "},
    {MAKE_DDHRESULT(335),
     "The operation cannot be carried out because there is no hardware support for vertical blank synchronized "
     "operations. "},
    {MAKE_DDHRESULT(340),
     "The operation to create a z-buffer in display memory or to perform a blit using a z-buffer cannot be carried out "
     "because there is no hardware support for z-buffers. "},
    {MAKE_DDHRESULT(350),
     "The overlay surfaces cannot be z-layered based on the z-order because the hardware does not support z-ordering "
     "of overlays. "},
    {MAKE_DDHRESULT(360), "The hardware needed for the requested operation has already been allocated. "},
    {MAKE_DDHRESULT(380), "DirectDraw does not have enough display memory to perform the operation. "},
    {MAKE_DDHRESULT(382), "The hardware does not support clipped overlays. "},
    {MAKE_DDHRESULT(384), "An attempt was made to have more than one color key active on an overlay. "},
    {MAKE_DDHRESULT(387), "Access to this palette is refused because the palette is locked by another thread. "},
    {MAKE_DDHRESULT(400), "No source color key is specified for this operation. "},
    {MAKE_DDHRESULT(410),
     "An attempt was made to attach a surface to another surface to which it is already attached. "},
    {MAKE_DDHRESULT(420),
     "An attempt was made to make a surface a dependency of another surface to which it is already dependent. "},
    {MAKE_DDHRESULT(430), "Access to the surface is refused because the surface is locked by another thread. "},
    {MAKE_DDHRESULT(435),
     "Access to this surface is refused because an attempt was made to lock the primary surface without DCI support. "},
    {MAKE_DDHRESULT(440), "Access to the surface is refused because the surface is obscured. "},
    {MAKE_DDHRESULT(450),
     "Access to the surface is refused because the surface memory is gone. The surface must be restored. "},
    {MAKE_DDHRESULT(460), "The requested surface is not attached. "},
    {MAKE_DDHRESULT(470), "The height requested by DirectDraw is too large. "},
    {MAKE_DDHRESULT(480),
     "The size requested by DirectDraw is too large. However, the individual height and width are valid sizes. "},
    {MAKE_DDHRESULT(490), "The width requested by DirectDraw is too large. "},
    {MAKE_DDHRESULT(510), "The pixel format requested is not supported by DirectDraw. "},
    {MAKE_DDHRESULT(520), "The bitmask in the pixel format requested is not supported by DirectDraw. "},
    {MAKE_DDHRESULT(537), "A vertical blank is in progress. "},
    {MAKE_DDHRESULT(540),
     "The previous blit operation that is transferring information to or from this surface is incomplete. "},
    {MAKE_DDHRESULT(560), "The provided rectangle was not horizontally aligned on a required boundary. "},
    {MAKE_DDHRESULT(561),
     "The globally unique identifier (GUID) passed to the DirectDrawCreate function is not a valid DirectDraw driver "
     "identifier. "},
    {MAKE_DDHRESULT(562), "A DirectDraw object representing this driver has already been created for this process. "},
    {MAKE_DDHRESULT(563),
     "Hardware-only DirectDraw object creation is not possible; the driver does not support any hardware. "},
    {MAKE_DDHRESULT(564), "This process has already created a primary surface. "},
    {MAKE_DDHRESULT(565), "Software emulation is not available. "},
    {MAKE_DDHRESULT(566), "The region passed to the clipper is too small. "},
    {MAKE_DDHRESULT(567),
     "An attempt was made to set a clip list for a clipper object that is already monitoring a window handle. "},
    {MAKE_DDHRESULT(568), "No clipper object is attached to the surface object. "},
    {MAKE_DDHRESULT(569),
     "Clipper notification requires a window handle, or no window handle has been previously set as the cooperative "
     "level window handle. "},
    {MAKE_DDHRESULT(570),
     "DirectDraw is prevented from restoring state because the DirectDraw cooperative level window handle has been "
     "subclassed. "},
    {MAKE_DDHRESULT(571),
     "The DirectDraw cooperative level window handle has already been set. It cannot be reset while the process has "
     "surfaces or palettes created. "},
    {MAKE_DDHRESULT(572), "No palette object is attached to this surface. "},
    {MAKE_DDHRESULT(573), "There is no hardware support for 16- or 256-color palettes. "},
    {MAKE_DDHRESULT(574),
     "A clipper object is attached to a source surface that has passed into a call to the BltFast method. "},
    {MAKE_DDHRESULT(575), "No blitter hardware is present. "},
    {MAKE_DDHRESULT(576), "No DirectDraw raster operation (ROP) hardware is available. "},
    {MAKE_DDHRESULT(577), "The GetOverlayPosition method is called on a hidden overlay. "},
    {MAKE_DDHRESULT(578),
     "The GetOverlayPosition method is called on an overlay that the UpdateOverlay method has not been called on to "
     "establish a destination. "},
    {MAKE_DDHRESULT(579), "The position of the overlay on the destination is no longer legal. "},
    {MAKE_DDHRESULT(580), "An overlay component is called for a non-overlay surface. "},
    {MAKE_DDHRESULT(581), "An attempt was made to set the cooperative level when it was already set to exclusive. "},
    {MAKE_DDHRESULT(582), "An attempt has been made to flip a surface that cannot be flipped. "},
    {MAKE_DDHRESULT(583), "Primary and 3D surfaces, or surfaces that are implicitly created, cannot be duplicated. "},
    {MAKE_DDHRESULT(584), "An attempt was made to unlock a surface that was not locked. "},
    {MAKE_DDHRESULT(585), "A device context could not be created for the surface. "},
    {MAKE_DDHRESULT(586), "No device context exists for this surface. "},
    {MAKE_DDHRESULT(587), "This surface cannot be restored because it was created in a different mode. "},
    {MAKE_DDHRESULT(588), "The surface cannot be restored because it is an implicitly created surface. "},
    {MAKE_DDHRESULT(589), "The surface is not attached to a palette. "},
    {MAKE_DDHRESULT(590), "The display is currently in an unsupported mode. "},
    {MAKE_DDHRESULT(591),
     "The operation cannot be carried out because no mipmap texture-mapping hardware is present or available. "},
    {MAKE_DDHRESULT(592),
     "The surface was not created as a texture, or its type does not permit the requested operation. "},
    {MAKE_DDHRESULT(600), "The device does not support optimized surfaces. "},
    {MAKE_DDHRESULT(601), "The surface is an optimized surface, but it has not yet been allocated any memory. "},
    {MAKE_DDHRESULT(620),
     "A device context has already been returned for this surface. Only one device context can be retrieved for each "
     "surface. "},
    {MAKE_DDHRESULT(630),
     "An attempt was made to allocate non-local video memory from a device that does not support non-local video "
     "memory. "},
    {MAKE_DDHRESULT(640), "An attempt to page lock a surface failed. "},
    {MAKE_DDHRESULT(660), "An attempt to page unlock a surface failed. "},
    {MAKE_DDHRESULT(680), "An attempt was made to page unlock a surface with no outstanding page locks. "},
    {MAKE_DDHRESULT(690), "There is more data available than the specified buffer size can hold. "},
    {MAKE_DDHRESULT(691), "The data has expired and is therefore no longer valid. "},
    {MAKE_DDHRESULT(695), "The video port is not active. "},
    {MAKE_DDHRESULT(699),
     "Surfaces created by one DirectDraw device cannot be used directly by another DirectDraw device. "},
};
// Guards against an entry lost or added by accident: 6 general codes plus 102 MAKE_DDHRESULT codes
// make 108. A deliberate change to the table must change this number too, or the build stops. Only
// the count is checked, so a mistyped code, a wrong sentence or a code entered twice still
// compiles. The Direct3D table has no such check.
static_assert(std::size(kDirectDrawTexts) == 108);

// Direct3D constants by code; codes between them (702-704, 708, 709, ...) have no constant.
constexpr CodeText kDirect3DNames[] = {
    {MAKE_DDHRESULT(700), "D3DERR_BADMAJORVERSION"},
    {MAKE_DDHRESULT(701), "D3DERR_BADMINORVERSION"},
    {MAKE_DDHRESULT(705), "D3DERR_INVALID_DEVICE"},
    {MAKE_DDHRESULT(706), "D3DERR_INITFAILED"},
    {MAKE_DDHRESULT(707), "D3DERR_DEVICEAGGREGATED"},
    {MAKE_DDHRESULT(710), "D3DERR_EXECUTE_CREATE_FAILED"},
    {MAKE_DDHRESULT(711), "D3DERR_EXECUTE_DESTROY_FAILED"},
    {MAKE_DDHRESULT(712), "D3DERR_EXECUTE_LOCK_FAILED"},
    {MAKE_DDHRESULT(713), "D3DERR_EXECUTE_UNLOCK_FAILED"},
    {MAKE_DDHRESULT(714), "D3DERR_EXECUTE_LOCKED"},
    {MAKE_DDHRESULT(715), "D3DERR_EXECUTE_NOT_LOCKED"},
    {MAKE_DDHRESULT(716), "D3DERR_EXECUTE_FAILED"},
    {MAKE_DDHRESULT(717), "D3DERR_EXECUTE_CLIPPED_FAILED"},
    {MAKE_DDHRESULT(720), "D3DERR_TEXTURE_NO_SUPPORT"},
    {MAKE_DDHRESULT(721), "D3DERR_TEXTURE_CREATE_FAILED"},
    {MAKE_DDHRESULT(722), "D3DERR_TEXTURE_DESTROY_FAILED"},
    {MAKE_DDHRESULT(723), "D3DERR_TEXTURE_LOCK_FAILED"},
    {MAKE_DDHRESULT(724), "D3DERR_TEXTURE_UNLOCK_FAILED"},
    {MAKE_DDHRESULT(725), "D3DERR_TEXTURE_LOAD_FAILED"},
    {MAKE_DDHRESULT(726), "D3DERR_TEXTURE_SWAP_FAILED"},
    {MAKE_DDHRESULT(727), "D3DERR_TEXTURE_LOCKED"},
    {MAKE_DDHRESULT(728), "D3DERR_TEXTURE_NOT_LOCKED"},
    {MAKE_DDHRESULT(729), "D3DERR_TEXTURE_GETSURF_FAILED"},
    {MAKE_DDHRESULT(730), "D3DERR_MATRIX_CREATE_FAILED"},
    {MAKE_DDHRESULT(731), "D3DERR_MATRIX_DESTROY_FAILED"},
    {MAKE_DDHRESULT(732), "D3DERR_MATRIX_SETDATA_FAILED"},
    {MAKE_DDHRESULT(733), "D3DERR_MATRIX_GETDATA_FAILED"},
    {MAKE_DDHRESULT(734), "D3DERR_SETVIEWPORTDATA_FAILED"},
    {MAKE_DDHRESULT(735), "D3DERR_INVALIDCURRENTVIEWPORT"},
    {MAKE_DDHRESULT(736), "D3DERR_INVALIDPRIMITIVETYPE"},
    {MAKE_DDHRESULT(737), "D3DERR_INVALIDVERTEXTYPE"},
    {MAKE_DDHRESULT(738), "D3DERR_TEXTURE_BADSIZE"},
    {MAKE_DDHRESULT(739), "D3DERR_INVALIDRAMPTEXTURE"},
    {MAKE_DDHRESULT(740), "D3DERR_MATERIAL_CREATE_FAILED"},
    {MAKE_DDHRESULT(741), "D3DERR_MATERIAL_DESTROY_FAILED"},
    {MAKE_DDHRESULT(742), "D3DERR_MATERIAL_SETDATA_FAILED"},
    {MAKE_DDHRESULT(743), "D3DERR_MATERIAL_GETDATA_FAILED"},
    {MAKE_DDHRESULT(744), "D3DERR_INVALIDPALETTE"},
    {MAKE_DDHRESULT(745), "D3DERR_ZBUFF_NEEDS_SYSTEMMEMORY"},
    {MAKE_DDHRESULT(746), "D3DERR_ZBUFF_NEEDS_VIDEOMEMORY"},
    {MAKE_DDHRESULT(747), "D3DERR_SURFACENOTINVIDMEM"},
    {MAKE_DDHRESULT(750), "D3DERR_LIGHT_SET_FAILED:"},  // spelled with the colon, as the show has always shown it
    {MAKE_DDHRESULT(751), "D3DERR_LIGHTHASVIEWPORT"},
    {MAKE_DDHRESULT(752), "D3DERR_LIGHTNOTINTHISVIEWPORT"},
    {MAKE_DDHRESULT(760), "D3DERR_SCENE_IN_SCENE"},
    {MAKE_DDHRESULT(761), "D3DERR_SCENE_NOT_IN_SCENE"},
    {MAKE_DDHRESULT(762), "D3DERR_SCENE_BEGIN_FAILED"},
    {MAKE_DDHRESULT(763), "D3DERR_SCENE_END_FAILED"},
    {MAKE_DDHRESULT(770), "D3DERR_INBEGIN"},
    {MAKE_DDHRESULT(771), "D3DERR_NOTINBEGIN"},
    {MAKE_DDHRESULT(772), "D3DERR_NOVIEWPORTS"},
    {MAKE_DDHRESULT(773), "D3DERR_VIEWPORTDATANOTSET"},
    {MAKE_DDHRESULT(774), "D3DERR_VIEWPORTHASNODEVICE"},
    {MAKE_DDHRESULT(775), "D3DERR_NOCURRENTVIEWPORT"},
};

// Takes the table by reference to an array, so the compiler deduces N and the search bounds always
// match the table, however many entries it has. Passed as a plain pointer, the table would lose
// its length and std::begin and std::end would not compile. The otherwise text is returned as
// given, which lets each public function keep its own wording for unknown codes.
template <size_t N>
const char* Lookup(const CodeText (&table)[N], HRESULT code, const char* otherwise) {
  // A linear search from the front that compares for exact equality. It needs no sorted table, so
  // new entries may go anywhere, but if a code appeared twice only the first entry would ever be
  // returned. With about a hundred entries at most, and use in failure messages, the cost of
  // walking the table does not matter. The lambda copies the code, so it depends on nothing
  // outside the call.
  auto found = std::find_if(std::begin(table), std::end(table), [code](const CodeText& e) { return e.code == code; });
  // When nothing matches, find_if returns the end position, which is not an entry and must not be
  // dereferenced, so this test has to come before text is read. For example, MAKE_DDHRESULT(702)
  // in the Direct3D table runs past 701 and 705 to the end and yields the otherwise text.
  return found != std::end(table) ? found->text : otherwise;
}

}  // namespace

// Success needs no special case here, since DD_OK is an entry of the table. Direct3D's own codes
// are not looked up: MAKE_DDHRESULT(705) gives "Unknown error." although the other table has a
// name for it. Other success values such as S_FALSE also end in the fallback, because only an
// exact DD_OK matches the success sentence.
const char* DirectDrawErrorText(HRESULT code) { return Lookup(kDirectDrawTexts, code, "Unknown error."); }

// Knows only D3D_OK and the entries of the Direct3D table, and does not fall back to the
// DirectDraw sentences. A general code such as E_FAIL, which CreateViewport returns when the light
// fails, therefore comes out as "D3D : Unknown Error.". A DirectDraw code such as
// MAKE_DDHRESULT(380), not enough display memory, does the same, and DirectDrawErrorText is the
// function that describes it.
const char* Direct3DErrorName(HRESULT code) {
  // Success is handled before the search because the table holds error codes only; without this
  // line a successful result would be reported as "D3D : Unknown Error.". D3D_OK has the same
  // value as DD_OK, zero, so a successful DirectDraw result passed here also reads "D3D_OK".
  if (code == D3D_OK) return "D3D_OK";
  // The name comes back exactly as the table spells it, so MAKE_DDHRESULT(750) includes its colon
  // and code that compares names must expect that. The fallback differs from the DirectDraw one in
  // wording and capitals, which shows in a printed message which of the two functions did not know
  // the code.
  return Lookup(kDirect3DNames, code, "D3D : Unknown Error.");
}
