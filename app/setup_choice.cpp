#include "app/setup_choice.h"

#include "assets/jpeg_reader.h"
#include "platform/crt/message_text.h"

const char kDialogCaption[] = "Quillon by KESTREL - December 1999 - kestrel.demoscene.invalid - shown at Nightfall '99";

SetupChoice ChooseWithoutDialog(const DriverList& drivers, const AppOptions& options) {
  SetupLists lists(drivers);
  if (options.display >= static_cast<int>(lists.Drivers().size()))
    ThrowMessageText("There is no display %d (displays 0 to %d are found)", options.display,
                     static_cast<int>(lists.Drivers().size()) - 1);
  lists.SelectDriver(options.display);
  if (options.modeWidth > 0) {
    int found = -1;
    std::string offered;
    for (size_t i = 0; i < lists.Modes().size(); ++i) {
      const ModeInfo* m = lists.Modes()[i].data;
      if (m->width == options.modeWidth && m->height == options.modeHeight) found = static_cast<int>(i);
      offered += (offered.empty() ? "" : ", ") + std::to_string(m->width) + "x" + std::to_string(m->height);
    }
    if (found < 0)
      ThrowMessageText("The display mode %dx%d is not offered (offered: %s)", options.modeWidth, options.modeHeight,
                       offered.c_str());
    lists.SelectMode(found);
  }
  std::string missing = lists.Missing();
  if (!missing.empty()) ThrowMessageText("%s", missing.c_str());
  return lists.Choose(options.fullScreen.value_or(true), options.loop, options.fixVoodoo);
}

DialogPicture LoadDialogPicture() {
  DialogPicture picture;
  try {
    JpegSize size = ReadJpegSize("setupdialog.jpg", nullptr);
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
