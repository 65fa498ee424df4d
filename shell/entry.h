// The process entry of the show: builds the application object, runs its main loop, destroys it,
// and is the one place that reports a failure (a message box captioned "Error", or the
// "Unhandled exception." box). Returns the process's exit status: 0, or 1 after a failure.
#pragma once
#include "app/app_options.h"
#include "app/frame_listener.h"
#include "platform/clock/clock.h"
#include "platform/crt/message_text.h"
#include "platform/d3d/ddraw.h"
#include "platform/win/desktop.h"

// listener (may be null) sees every presented frame, from the first frame of the main loop on.
int RunShow(Desktop& desktop, Clock& clock, const DisplayCatalogue& catalogue, const AppOptions& options,
            FrameListener* listener = nullptr);

// Shows "Error : <text>.\n" captioned "Error"; on standard error the failure's file (if it names
// one) on a line of its own, then the text with a single full stop. A failure already shown by
// its loader is not shown again. Returns 1.
int ReportFailure(Desktop& desktop, const MessageText& failure);
