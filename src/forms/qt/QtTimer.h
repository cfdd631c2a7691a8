#pragma once

#include "Native.h"

#include <QLoggingCategory>
#include <QObject>
#include <QTimerEvent>

#include <functional>

// One debug line per expiry when QT_LOGGING_RULES="quentro.timer.debug=true":
// the one outside witness of how many events a run received, which is what
// the time shown must equal, however late they came. Off, it costs nothing.
Q_DECLARE_LOGGING_CATEGORY(QuentroTimerLog)

// A precise Qt timer: Qt schedules its expiries on absolute deadlines, so
// the periods do not drift. It belongs to no window.
class QtTimer final : public QObject, public TNativeTimer {
public:
  explicit QtTimer(std::function<void()> expired) : expired_(std::move(expired)) {}
  ~QtTimer() override { Stop(); }

  bool Start(int milliseconds) override {
    Stop();
    id_ = startTimer(milliseconds, Qt::PreciseTimer);
    return id_ != 0;
  }

  // The running period's timer id, 0 when stopped.
  int TimerId() const { return id_; }

  void Stop() override {
    if (id_ != 0) killTimer(id_);
    id_ = 0;
  }

protected:
  void timerEvent(QTimerEvent* event) override {
    // An expiry of a period that was stopped meanwhile counts for nothing.
    if (id_ == 0 || event->timerId() != id_) return;
    qCDebug(QuentroTimerLog, "timer event");
    expired_();
  }

private:
  std::function<void()> expired_;
  int id_ = 0;
};
