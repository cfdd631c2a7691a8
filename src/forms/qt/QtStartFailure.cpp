#include "QtStartFailure.h"

#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdio_ext.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QtMessageHandler before = nullptr;
bool watching = false;
// Whether something Qt said during the start blamed a call that found no
// descriptor left (its plugin loader says so and carries on, to fail later
// for a reason of its own).
bool descriptorsRanOut = false;
// What the start wrote to stderr, until it is known whether it goes on.
char startOutput[1 << 16];

bool SaysDescriptorsRanOut(const QString& message) {
  for (int error : {EMFILE, ENFILE})
    if (message.contains(QString::fromLocal8Bit(std::strerror(error)))) return true;
  return false;
}

std::string DescriptorReason() {
  rlimit limit = {};
  ::getrlimit(RLIMIT_NOFILE, &limit);
  return "too few files may be open at once (ulimit -n " + std::to_string(limit.rlim_cur) + ")";
}

void OnMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (!watching) {
    if (before) before(type, context, message);
    return;
  }
  if (type == QtFatalMsg) {
    const int failedWith = errno;
    QtStartFailure::Fail(descriptorsRanOut || QtStartFailure::OutOfDescriptors(failedWith) ? DescriptorReason()
                                                                           : message.simplified().toStdString());
  }
  descriptorsRanOut = descriptorsRanOut || SaysDescriptorsRanOut(message);
  // As Qt's own handler prints it, into the waiting output.
  std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

}  // namespace

namespace QtStartFailure {

void Watch() {
  std::setvbuf(stderr, startOutput, _IOFBF, sizeof startOutput);
  watching = true;
  before = qInstallMessageHandler(OnMessage);
}

void Done() {
  if (!watching) return;
  watching = false;
  std::fflush(stderr);
  std::setvbuf(stderr, nullptr, _IONBF, 0);
}

// Whether the process could not open heldAtOnce more descriptors just
// now. A thread may have closed one since the call that failed, so the
// failed call's own error counts too.
bool OutOfDescriptors(int failedWith, int heldAtOnce) {
  if (failedWith == EMFILE || failedWith == ENFILE) return true;
  int held[2];
  int opened = 0;
  bool out = false;
  while (opened < heldAtOnce && opened < 2) {
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe < 0) {
      out = errno == EMFILE || errno == ENFILE;
      break;
    }
    held[opened++] = probe;
  }
  while (opened > 0) ::close(held[--opened]);
  return out;
}

void FailForWantOfDescriptors() { Fail(DescriptorReason()); }

void Fail(std::string_view reason) {
  // What the start said before goes unsaid: the line says why it failed.
  __fpurge(stderr);
  std::fprintf(stderr, "quentro: cannot start: %.*s\n", static_cast<int>(reason.size()), reason.data());
  std::fflush(stderr);
  // Not exit(): Qt may be half made, and its clean-up at exit would crash
  // on the half.
  _exit(1);
}

}  // namespace QtStartFailure
