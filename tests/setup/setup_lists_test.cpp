/*
 * Checks the setup choices at three levels: the lists of drivers, devices and modes, the choice
 * made from the command line without a window, and the dialog itself. The tests share the
 * Catalogue below and compare modes by pointer into it, since two of its modes read the same. The
 * dialog tests that open a window do so on an Xvfb display and are skipped without one; a callback
 * that gets the turn's number feeds input to Run, which returns whether the user started.
 */
#include "setup/setup_lists.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <vector>

#include "shell/command_line.h"
#include "app/setup_choice.h"
#include "setup/setup_dialog.h"
#include "platform/crt/message_text.h"
#include "platform/win/desktop.h"
#include "tests/support/scoped_env.h"
#include "tests/support/system_leaks.h"
#include "tests/support/xvfb.h"

namespace {

// Two drivers: the first with one device of mixed depths (two 640 x 480 modes at 16 bits), the
// second with a device without 16-bit modes and one with them; a third driver without devices.
struct Catalogue {
  // The list owns its drivers, devices and modes, so the mode pointer in a choice is good only
  // while the Catalogue lives.
  DriverList list;
  Catalogue() {
    auto mode = [](int w, int h, int bits) {
      auto m = std::make_unique<ModeInfo>();
      m->width = w;
      m->height = h;
      m->bits = bits;
      return m;
    };
    auto device = [&](const char* name, std::vector<std::array<int, 3>> modes) {
      auto d = std::make_unique<DeviceInfo>();
      d->description = name;
      for (auto [w, h, b] : modes) d->modes.push_back(mode(w, h, b));
      return d;
    };
    auto a = std::make_unique<DriverInfo>();
    a->description = "Primary";
    // Mode(2) is 800 x 600 and Mode(4) the second 640 x 480, both at 16 bits. These indices count
    // the 8-bit and 32-bit modes too, so they differ from positions in the mode list, which leaves
    // those out.
    a->devices.push_back(
        device("A3D", {{320, 200, 8}, {640, 480, 16}, {800, 600, 16}, {640, 480, 32}, {640, 480, 16}}));
    auto b = std::make_unique<DriverInfo>();
    b->description = "Second";
    b->devices.push_back(device("Deep", {{640, 480, 32}, {1024, 768, 24}}));
    b->devices.push_back(device("Shallow", {{1024, 768, 16}}));
    auto c = std::make_unique<DriverInfo>();
    // The driver without a name still gets its entry, with an empty text, so positions in the list
    // match the catalogue's driver numbers.
    c->description = "";
    list.drivers.push_back(std::move(a));
    list.drivers.push_back(std::move(b));
    list.drivers.push_back(std::move(c));
  }
};

std::vector<std::string> Texts(const auto& items) {
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.text);
  return out;
}

}  // namespace

TEST(SetupLists, FillsInInsertionOrderWithTheLast640x480ModeSelected) {
  Catalogue c;
  SetupLists lists(c.list);
  EXPECT_EQ(Texts(lists.Drivers()), (std::vector<std::string>{"Primary", "Second", ""}));
  EXPECT_EQ(Texts(lists.Devices()), (std::vector<std::string>{"A3D"}));
  EXPECT_EQ(Texts(lists.Modes()), (std::vector<std::string>{"640x480x16", "800x600x16", "640x480x16"}));
  EXPECT_EQ(lists.SelectedMode(), 2);
  // Positions 0 and 2 have the same text; the pointer shows that position 2 is Mode(4) and not
  // Mode(1).
  EXPECT_EQ(lists.Modes()[2].data, c.list.Driver(0)->Device(0)->Mode(4));
  EXPECT_EQ(lists.Missing(), "");
}

TEST(SetupLists, ChangingTheDriverRefillsBothListsFromItsFirstDevice) {
  Catalogue c;
  SetupLists lists(c.list);
  // Driver 1 starts on its device 0, whose modes are 32 and 24 bits deep. The mode list comes out
  // empty, the selection is −1 and Choose returns a null mode, so Missing has to be asked before
  // the mode is used.
  lists.SelectDriver(1);
  EXPECT_EQ(Texts(lists.Devices()), (std::vector<std::string>{"Deep", "Shallow"}));
  EXPECT_EQ(lists.SelectedDevice(), 0);
  EXPECT_TRUE(lists.Modes().empty());  // no 16-bit modes
  EXPECT_EQ(lists.SelectedMode(), -1);
  EXPECT_NE(lists.Missing(), "");
  EXPECT_EQ(lists.Choose(true, false, false).mode, nullptr);
  lists.SelectDevice(1);
  EXPECT_EQ(Texts(lists.Modes()), (std::vector<std::string>{"1024x768x16"}));
  EXPECT_EQ(lists.SelectedMode(), 0);  // no 640 x 480: the first
  lists.SelectDriver(2);
  EXPECT_TRUE(lists.Devices().empty());
  EXPECT_EQ(lists.Missing(), "This driver has no 3D device: choose another driver.");
}

TEST(SetupChoice, CommandLineChoicesAreCheckedAgainstTheCatalogue) {
  Catalogue c;
  AppOptions o;
  o.modeWidth = 800;
  o.modeHeight = 600;
  o.fullScreen = false;
  o.loop = true;
  SetupChoice choice = ChooseWithoutDialog(c.list, o);
  EXPECT_EQ(choice.mode, c.list.Driver(0)->Device(0)->Mode(2));
  EXPECT_FALSE(choice.fullScreen);
  EXPECT_TRUE(choice.loop);
  o.modeWidth = 1280;
  o.modeHeight = 1024;
  // The message names the 16-bit modes in the catalogue's order, without their depth and with
  // 640x480 twice.
  EXPECT_EQ(UnofferedChoice(c.list, o),
            "display 0 does not offer the mode 1280x1024; it offers 640x480, 800x600, 640x480");
  EXPECT_THROW(ChooseWithoutDialog(c.list, o), MessageText);
  o = AppOptions{};
  // Displays count from 0, and the driver without devices is one of the three, so 3 is the first
  // number refused.
  o.display = 3;
  EXPECT_EQ(UnofferedChoice(c.list, o), "there is no display 3: displays 0 to 2 are found");
  o.display = 1;
  o.modeWidth = 1024;
  o.modeHeight = 768;
  // The driver does have 1024 x 768 at 16 bits, but on its second device; the request is checked
  // against the first.
  EXPECT_EQ(UnofferedChoice(c.list, o), "display 1 offers no 16-bit display mode, so not 1024x768");
  // A width of 0 asks for no particular mode, whatever the height still says. UnofferedChoice then
  // has nothing to refuse, yet ChooseWithoutDialog throws, as the device has no mode to start
  // with.
  o.modeWidth = 0;
  EXPECT_EQ(UnofferedChoice(c.list, o), "");
  try {
    ChooseWithoutDialog(c.list, o);
    ADD_FAILURE() << "a device without 16-bit modes was accepted";
  } catch (const MessageText& m) {
    EXPECT_STREQ(m.what(), "This device offers no 16-bit display mode: choose another driver.");
  }
}

TEST(SetupDialog, ClickingLoopDemoAndPressingEnterStartsWithLoopingOn) {
  // Locals are destroyed in reverse order, so the dialog and the desktop are gone before the
  // display they use.
  Xvfb x;
  if (!x.Available()) GTEST_SKIP() << "Xvfb is not available";
  SystemLibraryAllocations systemLibraries;  // SDL's X11 and D-Bus keep some for the process
  Desktop desktop;
  ASSERT_TRUE(desktop.HasDisplay()) << desktop.NoDisplayReason();
  Catalogue c;
  SetupDialog dialog(c.list, {});
  SetupChoice choice;
  // The click is spread over turns: the pointer moves at 3, the button goes down at 5 and up at 7,
  // and Enter follows at 10, so that the dialog can see each state in a turn of its own.
  auto drive = [](int frame) {
    auto mouse = [](Uint32 type, int x, int y) {
      SDL_Event e{};
      e.type = type;
      if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.windowID = SDL_GetWindowID(SDL_GetMouseFocus() ? SDL_GetMouseFocus() : nullptr);
      } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
      }
      SDL_PushEvent(&e);
    };
    int x = 0, y = 0;
    SetupDialog::ControlCentre("Loop Demo", &x, &y);
    if (frame == 3) {
      // Move the X server's own pointer there: the dialog reads the pointer's position.
      for (Uint32 id = 1; id < 64; ++id) {
        // Run does not give out its window, so the ids are tried in turn and the window is known
        // by its title, which must match the one passed to Run below.
        SDL_Window* w = SDL_GetWindowFromID(id);
        if (w && std::string(SDL_GetWindowTitle(w)) == "Quillon test") {
          SDL_RaiseWindow(w);
          SDL_SetWindowInputFocus(w);
          SDL_WarpMouseInWindow(w, x, y);
        }
      }
    }
    if (frame == 5) mouse(SDL_MOUSEBUTTONDOWN, x, y);
    if (frame == 7) mouse(SDL_MOUSEBUTTONUP, x, y);
    if (frame == 10) {
      SDL_Event e{};
      e.type = SDL_KEYDOWN;
      e.key.keysym.sym = SDLK_RETURN;
      e.key.keysym.scancode = SDL_SCANCODE_RETURN;
      SDL_PushEvent(&e);
    }
    if (frame == 300) {  // never hang: give up
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    }
  };
  ASSERT_TRUE(dialog.Run("Quillon test", &choice, drive));
  EXPECT_TRUE(choice.loop);
  // The input touches Loop Demo alone, so full screen, no Voodoo fix and the last 640 x 480 mode
  // are the dialog's defaults.
  EXPECT_TRUE(choice.fullScreen);
  EXPECT_FALSE(choice.fixVoodoo);
  EXPECT_EQ(choice.mode, c.list.Driver(0)->Device(0)->Mode(4));
}

TEST(SetupDialog, AWindowThatCannotBeMadeIsAFailureThatSaysWhy) {
  // A video driver that does not exist: SDL cannot make the window, as on a display that will
  // not open one.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  // Has to be set before the dialog starts SDL's video, which reads the variable as it is
  // initialised.
  ScopedEnv driver{{"SDL_VIDEODRIVER", "no-such-driver"}};
  Catalogue c;
  SetupDialog dialog(c.list, {});
  SetupChoice choice;
  try {
    dialog.Run("Quillon test", &choice);
    ADD_FAILURE() << "no failure";
  } catch (const MessageText& m) {
    // A search from position 0 that yields 0 is a test for a prefix; the reason in the brackets is
    // left open.
    EXPECT_EQ(std::string(m.what()).rfind("Can't open the setup dialog's window (", 0), 0u) << m.what();
  }
}

namespace {

struct Press {
  SDL_Keycode key;
  Uint16 modifiers = KMOD_NONE;
};

// Presses the keys into the dialog through SDL's queue, one a turn from the third on; a dialog
// still open well after the last key is closed, so a fault never hangs the test.
std::function<void(int)> Pressing(std::vector<Press> keys) {
  // The keys are captured by value, because the returned function outlives this call's parameter.
  // With three keys, turns 2, 3 and 4 press them and turn 15 closes the dialog.
  return [keys](int frame) {
    SDL_Event e{};
    if (frame >= 2 && frame - 2 < static_cast<int>(keys.size())) {
      e.type = SDL_KEYDOWN;
      e.key.state = SDL_PRESSED;
      e.key.keysym.sym = keys[frame - 2].key;
      // The scancode is looked up from the key so that the two fields agree, as they do in a real
      // press.
      e.key.keysym.scancode = SDL_GetScancodeFromKey(keys[frame - 2].key);
      e.key.keysym.mod = keys[frame - 2].modifiers;
      SDL_PushEvent(&e);
    } else if (frame == static_cast<int>(keys.size()) + 12) {
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    }
  };
}

}  // namespace

TEST(SetupDialog, KeysMoveTheFocusTickChooseAndStartOrQuitAsAWindowsDialog) {
  Xvfb x;
  if (!x.Available()) GTEST_SKIP() << "Xvfb is not available";
  SystemLibraryAllocations systemLibraries;
  Desktop desktop;
  ASSERT_TRUE(desktop.HasDisplay()) << desktop.NoDisplayReason();
  Catalogue c;
  // The first driver's modes: 640x480 (item 0), 800x600 (1) and 640x480 (2, selected at first).
  const ModeInfo* vga = c.list.Driver(0)->Device(0)->Mode(4);
  const ModeInfo* svga = c.list.Driver(0)->Device(0)->Mode(2);
  const Uint16 shift = KMOD_LSHIFT, alt = KMOD_LALT;
  struct Case {
    const char* what;
    // In the first case the focus starts on Driver. Two Tabs reach Full Screen, which Space
    // unticks; two more reach Loop, which Space ticks; Shift+Tab goes back to Fix Voodoo, ticked
    // as well, and Alt+S starts. Shift+Tab from Driver wraps round to Quit, and a second one
    // reaches the start button, which the later button cases use.
    std::vector<Press> keys;
    bool started;
    // Compared only when started is true; the cases that quit fill these in without their being
    // read.
    bool fullScreen, fixVoodoo, loop;
    const ModeInfo* mode;
  } cases[] = {
      // Driver, Resolution (the disabled Device is skipped), Full Screen, Fix Voodoo, Loop, and back.
      {"Tab order and Space",
       {{SDLK_TAB},
        {SDLK_TAB},
        {SDLK_SPACE},
        {SDLK_TAB},
        {SDLK_TAB},
        {SDLK_SPACE},
        {SDLK_TAB, shift},
        {SDLK_SPACE},
        {SDLK_s, alt}},
       true,
       false,
       true,
       true,
       vga},
      {"Up changes the list's choice without opening it",
       {{SDLK_TAB}, {SDLK_UP}, {SDLK_RETURN}},
       true,
       true,
       false,
       false,
       svga},
      {"Escape closes an open list and keeps its choice",
       {{SDLK_TAB}, {SDLK_DOWN, alt}, {SDLK_UP}, {SDLK_ESCAPE}, {SDLK_RETURN}},
       true,
       true,
       false,
       false,
       vga},
      {"Enter chooses in an open list",
       {{SDLK_TAB}, {SDLK_SPACE}, {SDLK_UP}, {SDLK_RETURN}, {SDLK_RETURN}},
       true,
       true,
       false,
       false,
       svga},
      {"Space on a button presses it",
       {{SDLK_TAB, shift}, {SDLK_TAB, shift}, {SDLK_SPACE}},
       true,
       true,
       false,
       false,
       vga},
      {"Alt+Q quits", {{SDLK_TAB}, {SDLK_q, alt}}, false, true, false, false, nullptr},
      {"Enter on Quit quits", {{SDLK_TAB, shift}, {SDLK_RETURN}}, false, true, false, false, nullptr},
      {"Escape quits when no list is open", {{SDLK_TAB}, {SDLK_ESCAPE}}, false, true, false, false, nullptr},
  };
  for (const Case& t : cases) {
    SetupDialog dialog(c.list, {});
    SetupChoice choice;
    choice.mode = nullptr;
    EXPECT_EQ(dialog.Run("Quillon test", &choice, Pressing(t.keys)), t.started) << t.what;
    if (!t.started) continue;
    EXPECT_EQ(choice.fullScreen, t.fullScreen) << t.what;
    EXPECT_EQ(choice.fixVoodoo, t.fixVoodoo) << t.what;
    EXPECT_EQ(choice.loop, t.loop) << t.what;
    EXPECT_EQ(choice.mode, t.mode) << t.what;
  }
}

TEST(SetupDialog, StartsFromTheCommandLinesChoices) {
  Xvfb x;
  if (!x.Available()) GTEST_SKIP() << "Xvfb is not available";
  SystemLibraryAllocations systemLibraries;
  Desktop desktop;
  ASSERT_TRUE(desktop.HasDisplay()) << desktop.NoDisplayReason();
  Catalogue c;
  const char* args[] = {"quillon", "--window", "--mode=800x600", "--loop", "--fix-voodoo"};
  CommandLine command = ParseCommandLine(5, args);
  ASSERT_LT(command.exitStatus, 0) << command.error;
  SetupDialog dialog(c.list, {}, PresetOf(command.options));
  SetupChoice choice;
  // Enter is the only key pressed, so the values that come back are the preset's.
  ASSERT_TRUE(dialog.Run("Quillon test", &choice, Pressing({{SDLK_RETURN}})));
  EXPECT_FALSE(choice.fullScreen);
  EXPECT_TRUE(choice.loop);
  EXPECT_TRUE(choice.fixVoodoo);
  EXPECT_EQ(choice.mode, c.list.Driver(0)->Device(0)->Mode(2));

  AppOptions second;
  second.display = 1;
  // This dialog is never run: the preset is applied on construction, so State can be read without
  // opening a window.
  SetupDialog onTheSecond(c.list, {}, PresetOf(second));
  EXPECT_EQ(onTheSecond.State().Lists().SelectedDriver(), 1);
  EXPECT_TRUE(onTheSecond.State().fullScreen);  // the dialog's default
}
