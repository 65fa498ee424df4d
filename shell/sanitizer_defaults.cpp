// The address sanitizer's defaults for the programs that can open a display. Each program links
// this file itself: the runtime looks for __asan_default_options in the program, and an archive
// member that nothing calls would never be linked.
#if defined(__SANITIZE_ADDRESS__)

// The leak check at exit keeps no record of dynamic TLS blocks. GCC 12's runtime records the block
// a thread's first __tls_get_addr of a library returns, but cannot size one that glibc (2.25 and
// later) took from malloc: it records size 0, which adds nothing to the scan, unless the block
// starts 16 bytes past a page start. That it takes for an older glibc's block, whose header stands
// before it; what stands there is the allocator's own chunk header, read as a wild range, and the
// leak check's tracer dies of SIGSEGV scanning it after every test passed. SDL's renderer on an X
// display loads Mesa's software GL, whose LLVM gives the main thread such a block wherever the
// heap has room in that run, and the record lasts until the thread ends: no order of teardown
// avoids it. Without the record every run scans as the runs where the guess does not fire.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }

#endif
