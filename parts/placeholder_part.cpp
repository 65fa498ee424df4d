// Empty parts that still keep the show's timeline: each hands over to the next part on the first
// frame past its end, so the whole sequence can run before every part draws.
#include "app/show_director.h"
#include "app/soundtrack_requests.h"
#include "parts/parts.h"

namespace {

struct Timeline {
  int id, next;
  double end;  // seconds of show time
};
constexpr Timeline kTimeline[] = {
    {10, 8, 34.0}, {8, 6, 57.5},   {6, 3, 107.0}, {3, 12, 156.0}, {12, 5, 210.0},
    {5, 7, 240.4}, {7, 9, 287.0},  {9, 2, 297.0}, {2, 11, 395.0}, {11, 1, 437.0},
};

}  // namespace

void PlaceholderInit(ShowDirector& director) {
  if (director.currentPart == 10) {
    director.RestartClock();
    director.showStart = director.Elapsed();
  }
}

void PlaceholderRun(ShowDirector& director) {
  director.partTime = director.Elapsed() - director.showStart;
  for (const Timeline& t : kTimeline) {
    if (t.id != director.currentPart || director.partTime <= t.end) continue;
    if (t.next == 1 && director.loopShow) {
      SendLoopRestartRequests(director);
      director.SwitchTo(10);
    } else {
      director.SwitchTo(t.next);
    }
    return;
  }
}
