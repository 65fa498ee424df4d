#include "platform/win/desktop.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// SDL key → the virtual key code the show's window procedure sees; 0 for keys it has no use for.
WPARAM VirtualKey(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<WPARAM>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<WPARAM>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<WPARAM>(key - SDLK_F1);
  switch (key) {
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    default: return 0;
  }
}

// An environment variable that is set and not empty, else null.
const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// Which display the environment names and could not be opened, in words.
std::string UnreachableDisplay() {
  const char* x = Environment("DISPLAY");
  const char* wayland = Environment("WAYLAND_DISPLAY");
  if (x && wayland)
    return std::string("neither the Wayland display ") + wayland + " nor the X display " + x + " can be opened";
  if (wayland) return std::string("the Wayland display ") + wayland + " cannot be opened";
  if (x) return std::string("the X display ") + x + " cannot be opened";
  return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

}  // namespace

Desktop::Desktop(DesktopOptions options) : options_(options) {
  queue_.SetEventSource([this](bool wait, int timeoutMs) { PumpEvents(wait, timeoutMs); });
  if (options_.headless) {
    noDisplayReason_ = "running headless";
    return;
  }
  // SDL would turn SIGINT and SIGTERM into a quit event that no window asked for; let them end
  // the process as they end any other.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Without a runtime folder no Wayland compositor can be reached, and libwayland would say so on
  // standard error before SDL moves on to X11: go to X11 at once (SDL_VIDEODRIVER still wins).
  const bool driverAsked = Environment("SDL_VIDEODRIVER") != nullptr;
  if (!driverAsked && !Environment("XDG_RUNTIME_DIR") && !Environment("WAYLAND_DISPLAY"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    noDisplayReason_ = driverAsked ? SDL_GetError() : UnreachableDisplay();
    return;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  std::string name = driver ? driver : "";
  // SDL falls back to drivers that show nothing; for us that is no display.
  if (name.empty() || name == "offscreen" || name == "dummy" || SDL_GetNumVideoDisplays() < 1) {
    noDisplayReason_ = driverAsked
                           ? (name.empty() ? "no video driver" : "no display, only SDL's " + name + " video driver")
                           : UnreachableDisplay();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return;
  }
  hasDisplay_ = true;
}

Desktop::~Desktop() {
  windows_.clear();
  if (hasDisplay_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int Desktop::RegisterClass(const WNDCLASS& windowClass) {
  if (windowClass.lpfnWndProc == nullptr || windowClass.lpszClassName.empty()) return 0;
  if (!classes_.emplace(windowClass.lpszClassName, windowClass).second) return 0;
  return static_cast<int>(classes_.size());
}

HWND Desktop::CreateWindowEx(DWORD, const std::string& className, const std::string& title, DWORD style, int, int,
                             int width, int height, HWND parent, void*, HINSTANCE, void*) {
  auto found = classes_.find(className);
  if (found == classes_.end()) return nullptr;
  // Win32 gives outer sizes; our frame metrics are 0, so outer and client size agree.
  if (width <= 0 || width == CW_USEDEFAULT) width = 640;
  if (height <= 0 || height == CW_USEDEFAULT) height = 480;
  bool onScreen = parent != HWND_MESSAGE && HasDisplay();
  windows_.push_back(std::make_unique<Window>(*this, Queue(), className, title, style, width, height,
                                              found->second.lpfnWndProc, onScreen));
  if (found->second.hIcon) windows_.back()->SetIcon(found->second.hIcon);
  return windows_.back().get();
}

BOOL Desktop::DestroyWindow(HWND window) {
  if (window == nullptr || window->Destroyed()) return FALSE;
  window->Destroy();
  return TRUE;
}

int Desktop::MessageBox(HWND, const std::string& text, const std::string& caption, UINT type) {
  std::fprintf(stderr, "%s: %s%s", caption.c_str(), text.c_str(), (!text.empty() && text.back() == '\n') ? "" : "\n");
  std::fflush(stderr);
  ShowBox(text, caption, type);
  return 1;
}

void Desktop::ShowBox(const std::string& text, const std::string& caption, UINT type) {
  if (hasDisplay_ && options_.messageBoxes) {
    Uint32 flags = (type & MB_ICONERROR) == MB_ICONERROR       ? SDL_MESSAGEBOX_ERROR
                   : (type & MB_ICONWARNING) == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                                               : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr);
  }
}

void Desktop::SetCursor(HCURSOR cursor) {
  if (hasDisplay_) SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
}

int Desktop::GetSystemMetrics(int) const { return 0; }

Window* Desktop::FindSdlWindow(uint32_t id) {
  for (auto& w : windows_)
    if (w->SdlId() == id && !w->Destroyed()) return w.get();
  return nullptr;
}

void Desktop::PumpEvents(bool wait, int timeoutMs) {
  if (!hasDisplay_) return;
  SDL_Event e;
  bool have = wait ? SDL_WaitEventTimeout(&e, timeoutMs) != 0 : SDL_PollEvent(&e) != 0;
  while (have) {
    switch (e.type) {
      case SDL_KEYDOWN:
        if (Window* w = FindSdlWindow(e.key.windowID)) {
          if (WPARAM vk = VirtualKey(e.key.keysym.sym))
            queue_.PostMessage(w, (e.key.keysym.mod & KMOD_ALT) ? WM_SYSKEYDOWN : WM_KEYDOWN, vk,
                               static_cast<LPARAM>(e.key.keysym.mod));
        }
        break;
      case SDL_MOUSEMOTION:
        if (Window* w = FindSdlWindow(e.motion.windowID)) queue_.PostMessage(w, WM_SETCURSOR, 0, 0);
        break;
      case SDL_WINDOWEVENT:
        if (Window* w = FindSdlWindow(e.window.windowID)) {
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
            queue_.PostMessage(w, WM_CLOSE, 0, 0);
          } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
            w->NoteMoved(e.window.data1, e.window.data2);
            queue_.PostMessage(w, WM_MOVE, 0, static_cast<LPARAM>((e.window.data2 << 16) | (e.window.data1 & 0xFFFF)));
          } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            w->NoteResized(e.window.data1, e.window.data2);
            queue_.PostMessage(w, WM_SIZE, 0, static_cast<LPARAM>((e.window.data2 << 16) | (e.window.data1 & 0xFFFF)));
          }
        }
        break;
      case SDL_QUIT:
        // Ctrl+C or SIGTERM (SDL turns them into this), or the last window closed (whose own close
        // came first): every window still open is closed as the window manager would close it.
        for (auto& w : windows_)
          if (!w->Destroyed() && w->Sdl()) queue_.PostMessage(w.get(), WM_CLOSE, 0, 0);
        break;
      default: break;
    }
    have = SDL_PollEvent(&e) != 0;
  }
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
  if (hwnd == nullptr) return 0;
  if (message == WM_CLOSE || (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE))
    hwnd->Owner().DestroyWindow(hwnd);
  return 0;
}
