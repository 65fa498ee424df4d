// Where the screenshot key saves: the user's pictures folder ($XDG_PICTURES_DIR, else the one
// named in the XDG user-dirs file, else ~/Pictures), and a file name made of the show time.
#pragma once
#include <string>

// The folder; empty when there is no home to put it in.
std::string PicturesFolder();
// A path in folder that is not taken yet: "quillon-MMmSS.mmms.png" for the show time (seconds),
// with "-2", "-3"... before the extension when a picture of that time is already there.
std::string ScreenshotPath(const std::string& folder, double showSeconds);
