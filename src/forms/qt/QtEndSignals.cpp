#include "QtEndSignals.h"

#include <csignal>
#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// What the handler reads, each written whole before it can matter.
volatile std::sig_atomic_t wake = -1;
volatile std::sig_atomic_t noWake = 0;
volatile std::sig_atomic_t requested = 0;

void OnEndSignal(int) {
  requested = 1;
  if (wake >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake, &one, sizeof one);
  } else if (noWake) {
    // Without a way to wake the loop, the request could wait forever.
    _exit(0);
  }
}

// Runs while the program is loaded, before main.
const bool installed = [] {
  struct sigaction action = {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  return true;
}();

}  // namespace

namespace QtEndSignals {

int WakeDescriptor() {
  if (installed && wake < 0 && !noWake) {
    // One descriptor, written by the handler and read by the loop.
    const int made = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (made >= 0) wake = made;
    else noWake = 1;
  }
  return wake;
}

bool Requested() { return requested != 0; }

void Take() {
  std::uint64_t count = 0;
  while (wake >= 0 && ::read(wake, &count, sizeof count) > 0) {
  }
}

}  // namespace QtEndSignals
