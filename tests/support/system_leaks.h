// SDL's X11 video loads system libraries (D-Bus, the GL driver) that keep memory to the end of
// the process. Under the leak checker a window test holds this while it talks to a real display,
// so that what those libraries keep is not reported as ours; headless tests check our own code.
#pragma once
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

class SystemLibraryAllocations {
 public:
#if defined(__SANITIZE_ADDRESS__)
  SystemLibraryAllocations() { __lsan_disable(); }
  ~SystemLibraryAllocations() { __lsan_enable(); }
#else
  SystemLibraryAllocations() {}  // not trivial, so a held one is not an "unused variable"
#endif
  SystemLibraryAllocations(const SystemLibraryAllocations&) = delete;
  SystemLibraryAllocations& operator=(const SystemLibraryAllocations&) = delete;
};
