// The test program plays sound through SDL's dummy driver (it consumes samples in real time and
// needs no device) unless SDL_AUDIODRIVER names another one. CTest's per-test environment
// cannot carry this: a second variable in gtest_discover_tests' ENVIRONMENT is lost on the way.
#include <cstdlib>

namespace {

const bool kDummyAudioByDefault = [] { return setenv("SDL_AUDIODRIVER", "dummy", 0) == 0; }();

}  // namespace
