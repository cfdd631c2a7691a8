/*
 * Paints the check box from the back forward: face, sunken square, tick, caption, focus rectangle,
 * with every size derived from the font's line height.
 */
#include "QtCheckBox.h"

#include "QtBevel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

void QtCheckBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  const QFontMetrics metrics = fontMetrics();
  const int side = metrics.height();
  p.fillRect(rect(), pal.button());
  const int spare = height() - side;
  // At height 17 and side 13 the top is 17 - 2 - 1 - 13 = 1; with nothing to spare the same sum
  // would give -1, hence the 0.
  const QRect box(0, spare > 0 ? height() - spare / 2 - 1 - side : 0, side, side);
  DrawBevel(p, box, pal.color(QPalette::Dark), pal.color(QPalette::Light));
  DrawBevel(p, box.adjusted(1, 1, -1, -1), pal.color(QPalette::Shadow), pal.color(QPalette::Midlight));
  p.fillRect(box.adjusted(2, 2, -2, -2), isDown() ? pal.button() : pal.base());
  if (isChecked()) DrawTick(p, box, pal.color(QPalette::Text));
  // The gap grows with the font: 4 pixels at side 13, 8 at side 26.
  const QRect caption(side + qRound(CaptionGap * side / 13.0), (height() - side) / 2, metrics.horizontalAdvance(text()),
                      side);
  style()->drawItemText(&p, caption, Qt::AlignLeft | Qt::AlignTop, pal, isEnabled(), text(), QPalette::ButtonText);
  if (hasFocus()) DrawFocusRect(p, caption.adjusted(-1, -1, 1, 1), pal.color(QPalette::Button));
}

// The tick in the square's own units, thirteen to a side: each stroke one
// unit wide, three high, its top at these rows from the third column.
void QtCheckBox::DrawTick(QPainter& p, const QRect& box, const QColor& colour) {
  static constexpr int tops[] = {6, 7, 7, 6, 5, 4, 3};
  p.save();
  p.translate(box.topLeft());
  // Undone by the restore below, or the caption and focus rectangle would be moved and scaled too.
  p.scale(box.width() / 13.0, box.height() / 13.0);
  for (int i = 0; i < 7; ++i) p.fillRect(QRect(3 + i, tops[i], 1, 3), colour);
  p.restore();
}
