/*
 * Turns parsed command-line options into the setup's starting state or, with the dialog skipped,
 * straight into a SetupChoice. UnofferedChoice checks the display and mode against the driver list
 * and answers with a sentence, which ChooseWithoutDialog throws before it builds any setup state.
 * The picture loader stands apart and answers a failed read with an empty picture.
 */
#include "app/setup_choice.h"

#include "assets/jpeg_reader.h"
#include "platform/crt/message_text.h"

const char kDialogCaption[] = "Quillon by KESTREL - December 1999 - kestrel.demoscene.invalid - shown at Nightfall '99";

DialogPreset PresetOf(const AppOptions& options) {
  DialogPreset preset;
  preset.fullScreen = options.fullScreen.value_or(true);
  preset.loop = options.loop;
  preset.fixVoodoo = options.fixVoodoo;
  preset.driver = options.display;
  preset.modeWidth = options.modeWidth;
  preset.modeHeight = options.modeHeight;
  return preset;
}

std::string UnofferedChoice(const DriverList& drivers, const AppOptions& options) {
  const int count = drivers.Count();
  // Displays count from 0, so with two of them 2 is the first number refused.
  if (options.display >= count) {
    std::string found =
        count == 1 ? "only display 0 is found" : "displays 0 to " + std::to_string(count - 1) + " are found";
    return "there is no display " + std::to_string(options.display) + ": " + found;
  }
  // Without a requested mode, only the display needs checking.
  if (options.modeWidth <= 0) return "";
  SetupLists lists(drivers);
  lists.SelectDriver(options.display);
  std::string offered;
  for (const auto& item : lists.Modes()) {
    const ModeInfo* m = item.data;
    if (m->width == options.modeWidth && m->height == options.modeHeight) return "";
    // A match returns early, so past the loop this holds the display's full list, such as
    // "640x480, 800x600".
    offered += (offered.empty() ? "" : ", ") + std::to_string(m->width) + "x" + std::to_string(m->height);
  }
  std::string mode = std::to_string(options.modeWidth) + "x" + std::to_string(options.modeHeight);
  std::string display = std::to_string(options.display);
  if (offered.empty()) return "display " + display + " offers no 16-bit display mode, so not " + mode;
  return "display " + display + " does not offer the mode " + mode + "; it offers " + offered;
}

SetupChoice ChooseWithoutDialog(const DriverList& drivers, const AppOptions& options) {
  std::string unoffered = UnofferedChoice(drivers, options);
  // Passed as an argument, so a percent sign in the text is not read as a format.
  if (!unoffered.empty()) ThrowMessageText("%s", unoffered.c_str());
  SetupDialogState state(drivers, PresetOf(options));
  std::string missing = state.Lists().Missing();
  if (!missing.empty()) ThrowMessageText("%s", missing.c_str());
  return state.Lists().Choose(state.fullScreen, state.loop, state.fixVoodoo);
}

DialogPicture LoadDialogPicture() {
  DialogPicture picture;
  try {
    JpegSize size = ReadJpegSize("setupdialog.jpg", nullptr);
    // Checked before allocating: the largest picture accepted takes 2048 x 2048 x 3 = 12,582,912
    // bytes.
    if (size.width == 0 || size.height == 0 || size.width > 2048 || size.height > 2048) return {};
    picture.width = static_cast<int>(size.width);
    picture.height = static_cast<int>(size.height);
    picture.rgb.assign(static_cast<size_t>(picture.width) * picture.height * 3, 0);
    ReadJpegRGB("setupdialog.jpg", picture.rgb, nullptr);
  } catch (const MessageText&) {
    return {};  // the dialog works without its picture
  }
  return picture;
}
