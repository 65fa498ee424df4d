// Ctrl+C and SIGTERM during a headless run: while one of these is alive, the two signals only set
// a flag, which the run's listeners read between frames, so the run ends at once with its own
// message and exit status 1 (and a capture leaves no half-written file). A second signal ends the
// process at once, whatever it is waiting for.
#pragma once
#include <csignal>

class StopSignals {
 public:
  StopSignals();   // installs the handlers
  ~StopSignals();  // puts back the ones it found
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // Set once either signal arrived; what listeners are handed.
  const volatile std::sig_atomic_t* Flag() const;
  bool Raised() const { return *Flag() != 0; }

 private:
  struct sigaction previousInt_, previousTerm_;
};
