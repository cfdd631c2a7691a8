#pragma once

#include "QtButtonControl.h"

#include <QCheckBox>

class QColor;
class QPainter;

// A check box drawn as Windows draws one, from its classic metrics: a
// sunken square as high as a line of text, low in the control's middle,
// its white turning to the face while pressed, the tick of seven strokes
// three pixels long; the caption a little right of the square, centred on
// the control's height, and the focus rectangle a pixel around the
// caption. The whole control takes the click. It has no third state.
class QtCheckBox final : public QtButtonControl<QCheckBox> {
public:
  using QtButtonControl::QtButtonControl;
  void SetChecked(bool on) override { setChecked(on); }
  bool Checked() const override { return isChecked(); }
  void Click() override {
    // As a mouse click would: the tick turns over, then the handler runs.
    setChecked(!isChecked());
    QtButtonControl::Click();
  }

protected:
  bool hitButton(const QPoint& at) const override { return rect().contains(at); }
  void paintEvent(QPaintEvent* event) override;

private:
  // Between the square and the caption at the designed size: Windows
  // leaves half the width of a digit of its system font.
  static constexpr int CaptionGap = 4;

  static void DrawTick(QPainter& p, const QRect& box, const QColor& colour);
};
