// A library that ends the process from inside the event loop, as libICE's
// and Xlib's default handlers do. Loaded into the program with LD_PRELOAD,
// it stands between the loop and poll(): after the process gets SIGUSR1,
// the next poll() of the main thread calls exit(3) instead of waiting.

#include <dlfcn.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t asked = 0;

const bool installed = [] {
  std::signal(SIGUSR1, [](int) { asked = 1; });
  return true;
}();

}  // namespace

extern "C" int poll(struct pollfd* fds, nfds_t count, int timeout) {
  using Poll = int (*)(struct pollfd*, nfds_t, int);
  static const auto next = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
  if (asked && gettid() == getpid()) std::exit(3);
  return next(fds, count, timeout);
}
