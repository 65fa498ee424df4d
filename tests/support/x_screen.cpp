// The looks of a window test on an X server, over Xlib.
#include "tests/support/x_screen.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace {

Display* X(void* display) { return static_cast<Display*>(display); }

// Windows come and go while a test looks (a window found may be gone a moment later); Xlib's own
// handler would end the test process, so a failed request just fails its call.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XScreen::XScreen(const std::string& display) {
  // Xlib keeps one error handler per process, not per display, so this one stays in force after
  // the XScreen is gone.
  XSetErrorHandler(&IgnoreErrors);
  // 100 tries with 50 ms between them make the 5 s; if all fail, display_ stays null.
  for (int tries = 0; tries < 100 && display_ == nullptr; ++tries) {  // the server may still be starting
    display_ = XOpenDisplay(display.c_str());
    if (display_ == nullptr) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

XScreen::~XScreen() {
  if (display_) XCloseDisplay(X(display_));
}

// Looks only at the root's direct children, and the first match in the server's order (bottom of
// the stack first) wins.
unsigned long XScreen::FindWindow(const std::string& prefix) const {
  Display* d = X(display_);
  ::Window root = DefaultRootWindow(d), parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &count)) return 0;
  ::Window found = 0;
  for (unsigned i = 0; i < count && found == 0; ++i) {
    char* title = nullptr;
    XWindowAttributes attributes;
    // rfind from position 0 can match only at the start of the title. The map state is read last,
    // once the attributes call has succeeded.
    if (XFetchName(d, children[i], &title) && title && std::string(title).rfind(prefix, 0) == 0 &&
        XGetWindowAttributes(d, children[i], &attributes) && attributes.map_state == IsViewable)
      found = children[i];
    if (title) XFree(title);
  }
  if (children) XFree(children);
  return found;
}

std::vector<uint32_t> XScreen::Icon(unsigned long window, int* width, int* height) const {
  Display* d = X(display_);
  Atom property = XInternAtom(d, "_NET_WM_ICON", False), type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<uint32_t> pixels;
  *width = *height = 0;
  // The length limit counts 32-bit units, so 1 << 22 allows up to 16 MB of icon data.
  if (XGetWindowProperty(d, window, property, 0, 1 << 22, False, XA_CARDINAL, &type, &format, &count, &after, &data) !=
          Success ||
      data == nullptr)
    return pixels;
  // 32-bit properties come as longs: width, height, then the pixels.
  const unsigned long* values = reinterpret_cast<const unsigned long*>(data);
  // Testing count >= 2 first keeps the unsigned count - 2 from wrapping. A 16x16 icon needs 256 +
  // 2 values; any beyond those belong to further pictures and are ignored.
  if (format == 32 && count >= 2 && values[0] * values[1] <= count - 2) {
    *width = static_cast<int>(values[0]);
    *height = static_cast<int>(values[1]);
    // A long may be 64 bits wide; the pixel is in its low 32.
    for (unsigned long i = 0; i < values[0] * values[1]; ++i) pixels.push_back(static_cast<uint32_t>(values[2 + i]));
  }
  XFree(data);
  return pixels;
}

bool XScreen::Placement(unsigned long window, int* x, int* y, int* width, int* height) const {
  Display* d = X(display_);
  XWindowAttributes attributes;
  ::Window child;
  if (!XGetWindowAttributes(d, window, &attributes)) return false;
  // The attributes give a position relative to the parent window, so the window's own corner (0,
  // 0) is translated to root coordinates instead.
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, x, y, &child);
  *width = attributes.width;
  *height = attributes.height;
  return true;
}

std::vector<uint32_t> XScreen::Grab(int x, int y, int width, int height) const {
  Display* d = X(display_);
  std::vector<uint32_t> pixels;
  XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                            AllPlanes, ZPixmap);
  // A rectangle reaching outside the screen makes the request fail, and the caller gets an empty
  // vector. Otherwise the pixel at (col, row) is at row * width + col.
  if (image == nullptr) return pixels;
  for (int row = 0; row < height; ++row)
    for (int col = 0; col < width; ++col)
      pixels.push_back(static_cast<uint32_t>(XGetPixel(image, col, row)) & 0xFFFFFF);
  XDestroyImage(image);
  return pixels;
}

void XScreen::PressEscape(unsigned long window) const {
  Display* d = X(display_);
  XKeyEvent e{};
  e.display = d;
  e.window = window;
  e.root = DefaultRootWindow(d);
  e.same_screen = True;
  // Key events carry the server's keycode, not the symbol, so Escape is looked up in the current
  // keyboard mapping.
  e.keycode = XKeysymToKeycode(d, XK_Escape);
  for (int type : {KeyPress, KeyRelease}) {
    e.type = type;
    XSendEvent(d, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
  }
  // XSendEvent only queues the request and no reply is awaited here, so without the flush both
  // events could stay in Xlib's buffer.
  XFlush(d);
}
