/*
 * Drives the director through part switches on a test device and checks what each switch leaves
 * behind: the transform stack, the current part and its functions, and the quit message in the
 * queue. Matrices are set on the device directly, as a running part would do, and read back after
 * the switch. The clock moves only when a test reports finished frames.
 */
#include "app/show_director.h"

#include <gtest/gtest.h>

#include "platform/win/message_queue.h"
#include "render/render_device.h"
#include "tests/support/test_device.h"
#include "tests/support/test_window.h"

namespace {

// Sixteen ascending values, so a swapped or misplaced entry shows up. Bases 1, 100 and 1000 give
// ranges that do not overlap each other or the scribbles from 5000 up.
D3DMATRIX Filled(float base) {
  D3DMATRIX m;
  for (int i = 0; i < 16; ++i) m.m()[i] = base + static_cast<float>(i);
  return m;
}

// The order of the members matters: the device is built from the window and catalogue above it,
// and the director, declared last, is destroyed before the device it points to.
struct DirectorFixture : ::testing::Test {
  TestDevice test;
  TestWindow screen;
  RenderDevice device{screen.window, test.catalogue};
  FixedStepClock clock{60};
  MessageQueue queue;
  ShowDirector director{clock, queue};
  DirectorFixture() {
    device.AttachDevice(test.device);
    director.device = &device;
  }
  D3DMATRIX Get(D3DTRANSFORMSTATETYPE t) {
    D3DMATRIX m;
    test.device->GetTransform(t, &m);
    return m;
  }
};

}  // namespace

TEST_F(DirectorFixture, FirstSwitchPushesThreeMatricesAndFreesNothing) {
  EXPECT_EQ(director.free, nullptr);
  director.SwitchTo(10);
  EXPECT_EQ(device.transformStack.Size(), 3u);
  EXPECT_EQ(director.currentPart, 10);
  EXPECT_NE(director.run, nullptr);
}

TEST_F(DirectorFixture, EveryPartStartsWithTheTransformsTheFirstPartStartedWith) {
  D3DMATRIX world = Filled(1), view = Filled(100), projection = Filled(1000);
  test.device->SetTransform(D3DTRANSFORMSTATE_WORLD, &world);
  test.device->SetTransform(D3DTRANSFORMSTATE_VIEW, &view);
  test.device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &projection);
  director.SwitchTo(10);
  float scribble = 5000;
  for (int next : {8, 6, 3, 12, 5, 7, 9, 2, 11}) {
    // What a part sets during its frames is undone by the switch.
    D3DMATRIX a = Filled(scribble++), b = Filled(scribble++), c = Filled(scribble++);
    test.device->SetTransform(D3DTRANSFORMSTATE_WORLD, &a);
    test.device->SetTransform(D3DTRANSFORMSTATE_VIEW, &b);
    test.device->SetTransform(D3DTRANSFORMSTATE_PROJECTION, &c);
    director.SwitchTo(next);
    // Still three: a switch has to take the saved matrices back and save them again, or the next
    // switch would find none.
    EXPECT_EQ(device.transformStack.Size(), 3u);
    EXPECT_EQ(Get(D3DTRANSFORMSTATE_WORLD), world) << next;
    EXPECT_EQ(Get(D3DTRANSFORMSTATE_VIEW), view) << next;
    EXPECT_EQ(Get(D3DTRANSFORMSTATE_PROJECTION), projection) << next;
  }
}

TEST_F(DirectorFixture, QuitRowPostsTheQuitMessage) {
  director.SwitchTo(10);
  director.SwitchTo(1);
  MSG m;
  // GetMessage returns false for WM_QUIT yet still fills in the message, so its fields can be
  // checked.
  EXPECT_FALSE(queue.GetMessage(&m));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 0u);
}

TEST_F(DirectorFixture, AnIdOutsideTheTableRunsNothing) {
  director.SwitchTo(10);
  director.SwitchTo(99);
  EXPECT_EQ(device.transformStack.Size(), 3u);
  director.RunPart();  // the do-nothing functions
  EXPECT_EQ(director.currentPart, 99);
}

TEST_F(DirectorFixture, ClockReadsFromTheLastRestart) {
  for (int i = 0; i < 30; ++i) clock.FrameDone();
  ASSERT_TRUE(director.RestartClock());
  // The 30 frames before the restart are half a second that must not count; the 90 after it give
  // 90 / 60 = 1.5, where a clock without the restart would say 2.0.
  EXPECT_DOUBLE_EQ(director.Elapsed(), 0.0);
  for (int i = 0; i < 90; ++i) clock.FrameDone();
  EXPECT_DOUBLE_EQ(director.Elapsed(), 1.5);
}
