#include "shell/stop_signals.h"

#include <unistd.h>

namespace {

// A signal handler can reach nothing but a static of this kind.
volatile std::sig_atomic_t g_stopRequested = 0;

// A second signal means the run did not end on the first: it ends now, in the handler's own terms.
void OnStopSignal(int) {
  if (g_stopRequested) {
    static const char kText[] = "quillon: stopped at once\n";
    ssize_t ignored = write(2, kText, sizeof kText - 1);
    (void)ignored;
    _exit(1);
  }
  g_stopRequested = 1;
}

}  // namespace

StopSignals::StopSignals() {
  g_stopRequested = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &previousInt_);
  sigaction(SIGTERM, &action, &previousTerm_);
}

StopSignals::~StopSignals() {
  sigaction(SIGINT, &previousInt_, nullptr);
  sigaction(SIGTERM, &previousTerm_, nullptr);
}

const volatile std::sig_atomic_t* StopSignals::Flag() const { return &g_stopRequested; }
