/*
 * Drives the part switcher with a table of stub parts and checks what a switch does to the
 * device's transforms, the outgoing part and the message queue. The stub callbacks are plain
 * functions, so they reach the current test's record through one global pointer, which the fixture
 * sets and clears. Each init records the transforms it finds and each run overwrites them, so a
 * transform that a switch fails to restore shows up in the next part's record. The last test
 * covers only the clock.
 */
#include "show/show_director.h"

#include <gtest/gtest.h>

#include <vector>

#include "parts/parts.h"
#include "platform/win/message_queue.h"
#include "render/render_device.h"
#include "tests/support/test_device.h"
#include "tests/support/test_window.h"

namespace {

// Sixteen consecutive values, so a misplaced element shows: base 100 gives 100 to 115.
D3DMATRIX Filled(float base) {
  D3DMATRIX m;
  for (int i = 0; i < 16; ++i) m.m()[i] = base + static_cast<float>(i);
  return m;
}

// What the probe parts saw: the transforms in force when each init ran, and the frees.
struct Probe {
  std::vector<std::array<D3DMATRIX, 3>> atInit;
  int frees = 0;
  // Goes up by one per matrix set, so a run writes 5000, 5001 and 5002 as bases, well clear of the
  // values the tests expect back.
  float scribble = 5000;
};
Probe* g_probe = nullptr;

D3DMATRIX Get(ShowDirector& d, D3DTRANSFORMSTATETYPE t) {
  D3DMATRIX m;
  d.device->device->GetTransform(t, &m);
  return m;
}

void ProbeInit(ShowDirector& d) {
  g_probe->atInit.push_back(
      {Get(d, D3DTRANSFORMSTATE_WORLD), Get(d, D3DTRANSFORMSTATE_VIEW), Get(d, D3DTRANSFORMSTATE_PROJECTION)});
}
// A frame sets transforms of its own; the switch must undo them.
void ProbeRun(ShowDirector& d) {
  for (D3DTRANSFORMSTATETYPE t : {D3DTRANSFORMSTATE_WORLD, D3DTRANSFORMSTATE_VIEW, D3DTRANSFORMSTATE_PROJECTION}) {
    D3DMATRIX m = Filled(g_probe->scribble++);
    d.device->device->SetTransform(t, &m);
  }
}
void ProbeFree(ShowDirector&) {
  if (g_probe) ++g_probe->frees;  // the director frees its current part when it goes
}

// Row 1 has QuitInit in place of the probe's init, so switching to it adds nothing to atInit. Id 4
// has no row.
constexpr PartEntry kProbeTable[] = {
    {1, ProbeRun, QuitInit, ProbeFree},   {2, ProbeRun, ProbeInit, ProbeFree},  {3, ProbeRun, ProbeInit, ProbeFree},
    {5, ProbeRun, ProbeInit, ProbeFree},  {6, ProbeRun, ProbeInit, ProbeFree},  {7, ProbeRun, ProbeInit, ProbeFree},
    {8, ProbeRun, ProbeInit, ProbeFree},  {9, ProbeRun, ProbeInit, ProbeFree},  {10, ProbeRun, ProbeInit, ProbeFree},
    {11, ProbeRun, ProbeInit, ProbeFree}, {12, ProbeRun, ProbeInit, ProbeFree},
};

struct DirectorFixture : ::testing::Test {
  TestWindow window;
  TestDevice test;
  RenderDevice device{window.window, test.catalogue};
  FixedStepClock clock{60};
  MessageQueue queue;
  ShowDirector director{clock, queue, kProbeTable};
  Probe probe;
  DirectorFixture() {
    device.AttachDevice(test.device);
    director.device = &device;
    g_probe = &probe;
  }
  // Runs before the members are destroyed: probe goes before director, whose last free would
  // otherwise write to a dead record.
  ~DirectorFixture() override { g_probe = nullptr; }
};

}  // namespace

TEST_F(DirectorFixture, FirstSwitchPushesThreeMatricesAndFreesNothing) {
  EXPECT_EQ(director.free, nullptr);
  director.SwitchTo(10);
  EXPECT_EQ(device.transformStack.Size(), 3u);
  EXPECT_EQ(director.currentPart, 10);
  EXPECT_EQ(probe.frees, 0);
  EXPECT_EQ(probe.atInit.size(), 1u);
}

TEST_F(DirectorFixture, EveryPartStartsWithTheTransformsTheFirstPartStartedWith) {
  D3DMATRIX world = Filled(1), view = Filled(100), projection = Filled(1000);
  test.device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
  test.device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
  test.device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
  director.SwitchTo(10);
  for (int next : {8, 6, 3, 12, 5, 7, 9, 2, 11}) {
    // Dirties all three transforms first; without this the checks below would pass even if the
    // switch restored nothing.
    director.RunPart();
    director.SwitchTo(next);
    EXPECT_EQ(device.transformStack.Size(), 3u);
  }
  ASSERT_EQ(probe.atInit.size(), 10u);
  for (const auto& seen : probe.atInit) {
    EXPECT_EQ(seen[0], world);
    EXPECT_EQ(seen[1], view);
    EXPECT_EQ(seen[2], projection);
  }
  // Ten parts were started, and the last is still current, so only nine were freed.
  EXPECT_EQ(probe.frees, 9);
}

TEST_F(DirectorFixture, QuitRowFreesThePartAndPostsTheQuitMessage) {
  director.SwitchTo(10);
  director.SwitchTo(1);
  EXPECT_EQ(probe.frees, 1);
  MSG m;
  // GetMessage returns false exactly because the message it took is WM_QUIT.
  EXPECT_FALSE(queue.GetMessage(&m));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 0u);
}

TEST_F(DirectorFixture, AnIdOutsideTheTableRunsNothingAndStillRestoresTheTransforms) {
  director.SwitchTo(10);
  director.SwitchTo(99);
  director.RunPart();
  EXPECT_EQ(director.currentPart, 99);
  director.SwitchTo(8);
  EXPECT_EQ(device.transformStack.Size(), 3u);
}

TEST_F(DirectorFixture, ClockReadsFromTheLastRestart) {
  for (int i = 0; i < 30; ++i) clock.FrameDone();
  ASSERT_TRUE(director.RestartClock());
  EXPECT_DOUBLE_EQ(director.Elapsed(), 0.0);
  // The 30 frames before the restart don't count: 90 frames at 60 a second make 1.5 s.
  for (int i = 0; i < 90; ++i) clock.FrameDone();
  EXPECT_DOUBLE_EQ(director.Elapsed(), 1.5);
}
