// Loads the thread_local module named by its argument and has glibc put the module's block 16
// bytes past a page start, then ends: under the sanitizer the leak check at exit is the test (a
// tracer that dies ends it with status 1). Status 3: the block landed elsewhere, proving nothing.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr uintptr_t kPage = 4096;    // bytes
constexpr size_t kBlockSize = 24;    // the module's thread_local block, bytes
constexpr size_t kMostBlocks = 1 << 16;
void* kept[kMostBlocks];             // held to the end, so none is a leak

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

int main(int argc, char** argv) {
  void* module = argc == 2 ? dlopen(argv[1], RTLD_NOW) : nullptr;
  auto variable = module ? reinterpret_cast<void* (*)()>(dlsym(module, "ThreadLocalVariable")) : nullptr;
  if (variable == nullptr) {
    std::fprintf(stderr, "page_edge_tls: can't load the module: %s\n", module ? "no variable" : dlerror());
    return 2;
  }
  // The allocator hands out blocks of one size one after the other: fill up to the one before
  // the page edge, so that glibc's request for the module's block takes the one on it.
  kept[0] = std::malloc(kBlockSize);
  kept[1] = std::malloc(kBlockSize);
  const uintptr_t stride = Address(kept[1]) - Address(kept[0]);
  size_t count = 2;
  while (count < kMostBlocks && (Address(kept[count - 1]) + stride) % kPage != 16) kept[count++] = std::malloc(kBlockSize);
  return Address(variable()) % kPage == 16 ? 0 : 3;
}
