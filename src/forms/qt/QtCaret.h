#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QRect>

class QPainter;
class QWidget;

// The text cursor of a box drawn by hand, as Windows draws an edit box's
// caret: a bar one pixel wide that inverts what lies under it, shown only
// while the box has the keyboard focus, blinking at the desktop's rate and
// shown at once, its blinking begun again, wherever it is put. A desktop
// that turns blinking off gets a bar that stays. It wakes the program only
// while it is shown and blinks.
//
// It does not decide where it goes, nor draw anything but itself: the box
// places it and paints it with the rest of its picture.
class QtCaret final : public QObject {
public:
  explicit QtCaret(QWidget& box);

  // Shown at place (the box's coordinates): drawn now, blinking from now.
  // Returns the area of the box whose picture changed.
  QRect Show(const QRect& place);
  // Gone until shown again; the area that changed.
  QRect Hide();
  // The area it covers while drawn, empty when it is not drawn now.
  QRect Drawn() const { return on_ ? place_ : QRect(); }
  void Paint(QPainter& painter) const;

protected:
  void timerEvent(QTimerEvent* event) override;

private:
  void Blink();

  QWidget& box_;
  QBasicTimer timer_;
  QRect place_;
  bool shown_ = false;
  bool on_ = false;
};
