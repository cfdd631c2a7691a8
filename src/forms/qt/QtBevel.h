#pragma once

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRect>

// A one-pixel classic bevel around r: one colour along the top and left
// edges, the other along the bottom and right, which win the two corners
// where they meet. Each edge is filled as a rectangle one pixel wide rather
// than drawn as a line: on a screen scaled by 1.25 or 1.5, lines one pixel
// apart round onto the same screen pixel and one vanishes, while
// rectangles that touch share their rounded edge.
inline void DrawBevel(QPainter& p, QRect r, const QColor& topLeft, const QColor& bottomRight) {
  p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
  p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
  p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
  p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

// The classic push-button face in r: raised, or pressed in.
inline void DrawButtonFace(QPainter& p, QRect r, const QPalette& pal, bool down) {
  if (down) {
    DrawBevel(p, r, pal.color(QPalette::Shadow), pal.color(QPalette::Light));
    DrawBevel(p, r.adjusted(1, 1, -1, -1), pal.color(QPalette::Dark), pal.color(QPalette::Button));
  } else {
    DrawBevel(p, r, pal.color(QPalette::Light), pal.color(QPalette::Shadow));
    DrawBevel(p, r.adjusted(1, 1, -1, -1), pal.color(QPalette::Button), pal.color(QPalette::Dark));
  }
}
