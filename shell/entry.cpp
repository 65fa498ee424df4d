/*
 * Runs the show from construction of the application to its destruction, and turns what is thrown
 * on the way into exit status 1. RunShow publishes the object in g_application before the main
 * loop starts. A MessageText goes to ReportFailure, which prints and boxes it unless it was
 * already shown; anything else gets a box of its own.
 */
#include "shell/entry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/demo_app.h"
#include "platform/crt/message_text.h"

int ReportFailure(Desktop& desktop, const MessageText& failure) {
  if (!failure.Shown()) {
    const std::string text = failure.what();
    // Standard error: which file, then the box's text once, with one full stop.
    const bool stopped = !text.empty() && text.back() == '.';
    std::fprintf(stderr, "%sError : %s%s\n", failure.File().empty() ? "" : FileLine(failure.File()).c_str(),
                 text.c_str(), stopped ? "" : ".");
    std::fflush(stderr);
    char message[1200];
    std::snprintf(message, sizeof message, "Error : %s.\n", text.c_str());
    desktop.ShowBox(message, "Error", MB_OK | MB_ICONERROR);
  }
  // Posted even for a failure already shown.
  desktop.Queue().PostQuitMessage(0);
  return 1;
}

int RunShow(Desktop& desktop, Clock& clock, const DisplayCatalogue& catalogue, const AppOptions& options,
            FrameListener* listener) {
  std::unique_ptr<DemoApp> app;
  try {
    app = std::make_unique<DemoApp>(desktop, clock, catalogue, options);
    g_application = app.get();
    app->SetFrameListener(listener);
    app->Run();
    // The object is destroyed while g_application still points to it; the pointer is cleared only
    // afterwards, here and in both handlers.
    app.reset();
    g_application = nullptr;
    return 0;
  } catch (const MessageText& failure) {
    app.reset();  // a failure during construction left nothing published
    g_application = nullptr;
    return ReportFailure(desktop, failure);
  } catch (...) {
    // Taken before the reset, since destructors may change errno.
    const char* systemText = std::strerror(errno);
    app.reset();
    g_application = nullptr;
    char message[1200];
    std::snprintf(message, sizeof message, "Unhandled exception.\nGetLastError : %s\n%s\n\n\nUnrecoverable error.",
                  systemText, "Traceback : \n");
    desktop.MessageBox(nullptr, message, "Quillon", MB_OK | MB_ICONERROR);
    return 1;
  }
}
