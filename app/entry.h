// The process entry of the show: builds the application object, runs its main loop, destroys it,
// and is the one place that reports a failure (a message box captioned "Error", or the
// "Unhandled exception." box). Returns the process's exit status: 0, or 1 after a failure.
#pragma once
#include "app/app_options.h"
#include "platform/clock/clock.h"
#include "platform/d3d/ddraw.h"
#include "platform/win/desktop.h"

int RunShow(Desktop& desktop, Clock& clock, const DisplayCatalogue& catalogue, const AppOptions& options);

// Shows "Error : <text>.\n" captioned "Error" (and on standard error). Returns 1.
int ReportFailure(Desktop& desktop, const char* text);
