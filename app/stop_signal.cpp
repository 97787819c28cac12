/*
 * The handler only records the signal's number; run loops poll it between frames and stop
 * themselves.
 */
#include "app/stop_signal.h"

#include <csignal>

namespace bistro::app {
namespace {

// A handler may interrupt anything, so it writes only this type.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
  stopSignal = signal;
  std::signal(signal, SIG_DFL);  // a second one is not ignored
}

}  // namespace

void InstallStopSignals() {
  stopSignal = 0;
  std::signal(SIGTERM, OnStopSignal);
  std::signal(SIGINT, OnStopSignal);
}

bool StopRequested() { return stopSignal != 0; }

int StopSignal() { return static_cast<int>(stopSignal); }

}  // namespace bistro::app
