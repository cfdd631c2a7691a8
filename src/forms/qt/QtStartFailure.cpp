#include "QtStartFailure.h"

#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QtMessageHandler before = nullptr;
bool watching = false;

// Whether the process could open no more descriptors just now. A thread
// may have closed one since the call that failed, so the failed call's own
// error counts too.
bool OutOfDescriptors(int failedWith) {
  if (failedWith == EMFILE || failedWith == ENFILE) return true;
  const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (probe < 0) return errno == EMFILE || errno == ENFILE;
  ::close(probe);
  return false;
}

std::string DescriptorReason() {
  rlimit limit = {};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  return "too few files may be open at once (ulimit -n " + std::to_string(limit.rlim_cur) + ")";
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (watching && type == QtFatalMsg) {
    const int failedWith = errno;
    QtStartFailure::Fail(OutOfDescriptors(failedWith) ? DescriptorReason()
                                                      : message.simplified().toStdString());
  }
  if (before) before(type, context, message);
}

}  // namespace

namespace QtStartFailure {

void RequireDescriptors() {
  int held[NeededDescriptors];
  int opened = 0;
  while (opened < NeededDescriptors && (held[opened] = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0) ++opened;
  const int failedWith = errno;
  for (int i = 0; i < opened; ++i) ::close(held[i]);
  if (opened < NeededDescriptors && OutOfDescriptors(failedWith)) Fail(DescriptorReason());
}

void Watch() {
  watching = true;
  before = qInstallMessageHandler(OnMessage);
}

void Done() { watching = false; }

void Fail(std::string_view reason) {
  std::fprintf(stderr, "quentro: cannot start: %.*s\n", static_cast<int>(reason.size()), reason.data());
  // Not exit(): Qt may be half made, and its clean-up at exit would crash
  // on the half.
  _exit(1);
}

}  // namespace QtStartFailure
