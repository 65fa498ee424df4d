#include <gtest/gtest.h>

#include <string>

#include "tests/support/spawned.h"

TEST(LeakCheckAtExit, SurvivesAThreadLocalBlockJustPastAPageStart) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "only the sanitizer build checks for leaks at exit";
#endif
  // The program links the programs' sanitizer defaults; without them its tracer dies at exit.
  CommandRun r = RunCommand(std::string(QUILLON_BINARY_DIR) + "/page-edge-tls " + QUILLON_THREAD_LOCAL_MODULE + " 2>&1");
  ASSERT_NE(r.status, 3) << "the module's block was not put on the page edge, so nothing was shown";
  EXPECT_EQ(r.status, 0) << r.output;
}
