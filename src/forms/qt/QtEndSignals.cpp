#include "QtEndSignals.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int wake[2] = {-1, -1};
volatile std::sig_atomic_t requested = 0;

void OnEndSignal(int) {
  requested = 1;
  // Without a way to wake the loop, the request could wait forever.
  if (wake[1] < 0) _exit(0);
  const char byte = 1;
  [[maybe_unused]] const auto written = ::write(wake[1], &byte, 1);
}

// Runs while the program is loaded, before main.
const bool installed = [] {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wake) != 0) wake[0] = wake[1] = -1;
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

int WakeDescriptor() { return installed ? wake[0] : -1; }

bool Requested() { return requested != 0; }

void Take() {
  char bytes[16];
  while (wake[0] >= 0 && ::read(wake[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace QtEndSignals
