#include "QtSession.h"

#include <QApplication>
#include <QEvent>
#include <QSessionManager>

#include <X11/ICE/ICElib.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace {

std::function<void()> endSession;
bool looping = false;

// The session manager's Die arrives as a Quit sent to the application, on
// which Qt asks every window to close: the dialogs only hide when asked,
// so the program stayed, and the session manager waited for it. Nothing
// else of the program's sends Quit: it ends its loop with exit().
class SessionEndFilter final : public QObject {
public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != qApp || event->type() != QEvent::Quit || !endSession) return false;
    endSession();
    return true;
  }
};

std::unique_ptr<SessionEndFilter> filter;

// libICE's own handler calls exit(1) when the session manager's
// connection breaks: the session manager is gone, and the session with it.
// Once the program is ending, a broken connection (a goodbye to a session
// manager that has gone already) changes nothing.
void OnIceConnectionBroken(IceConn) {
  if (endSession) endSession();
}

void AnswerSaveRequest(QSessionManager& manager) {
  manager.setRestartHint(QSessionManager::RestartNever);
}

void OnExit(int status, void*) {
  if (!looping) return;
  std::fflush(nullptr);
  _exit(status);
}

}  // namespace

namespace QtSession {

void Install(std::function<void()> end) {
  endSession = std::move(end);
  filter = std::make_unique<SessionEndFilter>();
  qApp->installEventFilter(filter.get());
  // Neither answer asks for interaction: the session manager hears back at
  // once, with nothing saved.
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, filter.get(), &AnswerSaveRequest);
  QObject::connect(qApp, &QGuiApplication::saveStateRequest, filter.get(), &AnswerSaveRequest);
  IceSetIOErrorHandler(OnIceConnectionBroken);
  // At the program's end libICE says goodbye to a session manager that may
  // have gone already (gnome-session does not wait): the write must fail,
  // not end the program by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
}

void Uninstall() {
  filter.reset();
  endSession = nullptr;
}

void SetLooping(bool on) {
  // Registered once, when the loop first runs: exit handlers run newest
  // first, so this one comes before those of the static objects that hold
  // the application, all made by then.
  static const bool guarded = on_exit(OnExit, nullptr) == 0;
  looping = on && guarded;
}

}  // namespace QtSession
