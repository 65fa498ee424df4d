// When the pacer lets a present happen: at once for the first, then one refresh after the last
// due time, and afresh after a stall rather than in a burst that catches up.
#include "platform/win/present_pacer.h"

#include <gtest/gtest.h>

TEST(PresentPacer, StepsOneRefreshApartAndNeverCatchesUpABacklog) {
  using namespace std::chrono_literals;
  const PresentPacer::Clock::time_point t0 = PresentPacer::Clock::time_point{} + 100s;
  const auto refresh = 16ms;
  struct Case {
    const char* what;
    PresentPacer::Clock::time_point lastDue, now, due;
  } cases[] = {
      {"the first present", {}, t0, t0},
      {"asked early: held to the next refresh", t0, t0 + 3ms, t0 + 16ms},
      {"asked on time", t0, t0 + 16ms, t0 + 16ms},
      {"a little late (vsync waited): at once", t0, t0 + 20ms, t0 + 20ms},
      {"after a stall: afresh, no burst", t0, t0 + 500ms, t0 + 500ms},
  };
  for (const Case& c : cases) EXPECT_EQ(PresentPacer::Due(c.lastDue, c.now, refresh), c.due) << c.what;
}
