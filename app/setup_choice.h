// The command line's part in the setup: the dialog's initial state from it, its choices checked
// against the catalogue, and choosing without the dialog. Also the dialog's picture and caption.
#pragma once
#include <string>

#include "app/app_options.h"
#include "setup/setup_dialog.h"
#include "setup/setup_lists.h"

// The dialog's initial state: the command line's choices, the dialog's defaults for the rest.
DialogPreset PresetOf(const AppOptions& options);

// Why the command line's --display or --mode cannot be had, as one sentence listing what the
// catalogue offers instead; "" when both can (or were not given).
std::string UnofferedChoice(const DriverList& drivers, const AppOptions& options);

// The preset's choices unasked. Throws a message text for a choice that cannot be had.
SetupChoice ChooseWithoutDialog(const DriverList& drivers, const AppOptions& options);

// The dialog's title picture from the art set (empty if it cannot be read).
DialogPicture LoadDialogPicture();

// The dialog's caption: the production, the group, the release, the web address and the party.
extern const char kDialogCaption[];
