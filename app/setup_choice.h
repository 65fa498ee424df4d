// Choosing without the dialog: the dialog's defaults, or what the command line asked for, checked
// against the catalogue. Throws a message text naming what is not offered.
#pragma once
#include "app/app_options.h"
#include "setup/setup_dialog.h"
#include "setup/setup_lists.h"

SetupChoice ChooseWithoutDialog(const DriverList& drivers, const AppOptions& options);

// The dialog's title picture from the art set (empty if it cannot be read).
DialogPicture LoadDialogPicture();

// The dialog's caption: the production, the group, the release, the web address and the party.
extern const char kDialogCaption[];
