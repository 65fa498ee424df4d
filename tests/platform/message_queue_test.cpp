/*
 * Drives a MessageQueue directly, from one thread and then from two, and after that a headless
 * Desktop window whose WM_CLOSE travels through the desktop's queue and DispatchMessage to
 * CountingProc. That procedure reports back through g_destroyed, which the window test zeroes
 * before posting.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/win/desktop.h"

namespace {

int g_destroyed = 0;  // counts WM_DESTROY seen by the test procedure
LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) ++g_destroyed;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

TEST(MessageQueue, QuitIsTakenOnlyAfterEveryWaitingMessage) {
  MessageQueue q;
  q.PostMessage(nullptr, WM_USER, 1, 0);
  q.PostQuitMessage(7);
  // Posted after the quit yet taken before it: GetMessage yields 1, then 2, then returns false
  // with exit code 7 in wParam.
  q.PostMessage(nullptr, WM_USER, 2, 0);
  MSG m;
  ASSERT_TRUE(q.PeekMessage(&m, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_TRUE(q.GetMessage(&m));
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_TRUE(q.GetMessage(&m));
  EXPECT_EQ(m.wParam, 2u);
  EXPECT_FALSE(q.GetMessage(&m));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_FALSE(q.PeekMessage(&m, PM_NOREMOVE));
}

TEST(MessageQueue, MessagesPostedFromAnotherThreadArriveInOrder) {
  MessageQueue q;
  std::thread poster([&] {
    for (WPARAM i = 0; i < 1000; ++i) q.PostMessage(nullptr, WM_USER, i, 0);
    q.PostQuitMessage(0);
  });
  MSG m;
  WPARAM expected = 0;
  while (q.GetMessage(&m)) EXPECT_EQ(m.wParam, expected++);
  poster.join();
  // The loop's order check cannot notice messages missing from the tail; this count does.
  EXPECT_EQ(expected, 1000u);
}

TEST(Desktop, HeadlessWindowIsClosedThroughDefaultProcessing) {
  Desktop desktop(DesktopOptions{.headless = true});
  EXPECT_FALSE(desktop.HasDisplay());
  WNDCLASS wc;
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = "Test";
  ASSERT_NE(desktop.RegisterClass(wc), 0);
  EXPECT_EQ(desktop.RegisterClass(wc), 0);
  HWND w = desktop.CreateWindowEx(0, "Test", "caption", 0, 0, 0, 320, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  EXPECT_NE(w->Presenter(), nullptr);
  EXPECT_EQ(desktop.CreateWindowEx(0, "Nope", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  g_destroyed = 0;
  PostMessage(w, WM_CLOSE, 0, 0);
  MSG m;
  ASSERT_TRUE(desktop.Queue().GetMessage(&m));
  // CountingProc hands WM_CLOSE to the default processing, which destroys the window, so
  // WM_DESTROY has been counted before this returns.
  DispatchMessage(&m);
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_TRUE(w->Destroyed());
  // A second close must not destroy again: the count stays at 1.
  EXPECT_EQ(w->Send(WM_CLOSE, 0, 0), 0);
  EXPECT_EQ(g_destroyed, 1);
}
