#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

// A one-pixel classic bevel around r: one colour along the top and left
// edges, the other along the bottom and right, which win the two corners
// where they meet.
inline void DrawBevel(QPainter& p, QRect r, const QColor& topLeft, const QColor& bottomRight) {
  p.setPen(topLeft);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(bottomRight);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}
