// Taking cache lines over before writing them, and asking for them before reading them. The
// geometry's output (recorded draws, set-up triangles) is written by one thread into memory the
// other threads read in the last frame, so its lines are often in other cores' caches; taking
// each over only at the store that writes it stalls the writer, on a processor of several core
// complexes for hundreds of cycles a line.
#pragma once
#include <algorithm>
#include <cstddef>

namespace raster {

// Asks for the line holding at to be owned by this thread.
inline void OwnLine(const char* at) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetchw %0" ::"m"(*at));  // a no-op where it is not supported
#else
  __builtin_prefetch(at, 1);
#endif
}

// Asks for the lines of [end + kAhead, end + kAhead + bytes) (at most kMostLines of them) to be
// owned by this thread: called after appending bytes to an array at end, the next appends of
// about as many write them.
inline void OwnLinesAhead(const void* end, size_t bytes) {
  constexpr size_t kAhead = 256, kLine = 64, kMostLines = 8;
  const char* p = static_cast<const char*>(end) + kAhead;
  for (size_t i = 0; i < std::min(bytes / kLine + 1, kMostLines); ++i) OwnLine(p + i * kLine);
}

// Asks for the lines of [p, p + bytes) to be owned by this thread: for an array about to be
// written out of order.
inline void OwnLines(const void* p, size_t bytes) {
  constexpr size_t kLine = 64;
  for (size_t line = 0; line < bytes; line += kLine) OwnLine(static_cast<const char*>(p) + line);
}

// Asks for the lines of [p, p + bytes) to be read soon: for records that other threads wrote,
// read in an order the processor's own prefetching does not foresee.
inline void FetchLines(const void* p, size_t bytes) {
  constexpr size_t kLine = 64;
  for (size_t line = 0; line < bytes; line += kLine) __builtin_prefetch(static_cast<const char*>(p) + line);
}

}  // namespace raster
