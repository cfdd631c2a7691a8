#include "QtCaret.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyleHints>
#include <QTimerEvent>
#include <QWidget>

QtCaret::QtCaret(QWidget& box) : box_(box) {
  // The desktop may change its rate, or turn blinking off, while the
  // program runs.
  connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this, [this] {
    if (!shown_) return;
    const bool wasOn = on_;
    Blink();
    if (!wasOn) box_.repaint(place_);
  });
}

QRect QtCaret::Show(const QRect& place) {
  const QRect before = Drawn();
  place_ = place;
  shown_ = true;
  Blink();
  return before == place_ ? QRect() : before | place_;
}

QRect QtCaret::Hide() {
  const QRect before = Drawn();
  shown_ = on_ = false;
  timer_.stop();
  return before;
}

// Drawn from now, for half of the desktop's period (which is on and off
// together); where the period is 0, for good.
void QtCaret::Blink() {
  on_ = true;
  const int period = QGuiApplication::styleHints()->cursorFlashTime();
  if (period > 0) timer_.start(period / 2, this);
  else timer_.stop();
}

void QtCaret::timerEvent(QTimerEvent* event) {
  if (event->timerId() != timer_.timerId()) return QObject::timerEvent(event);
  on_ = !on_;
  // At once, as the box draws a new text: no second pass of the loop.
  box_.repaint(place_);
}

void QtCaret::Paint(QPainter& painter) const {
  if (!on_) return;
  // Inverted, as Windows draws its caret: black on the white field, and
  // seen on the selection's colour too.
  painter.save();
  painter.setCompositionMode(QPainter::CompositionMode_Difference);
  painter.fillRect(place_, Qt::white);
  painter.restore();
}
