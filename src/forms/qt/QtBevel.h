#pragma once

#include <QColor>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QtMath>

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

// The dotted rectangle around what has the keyboard focus, r's edges, as
// Windows draws it: every other pixel along the way round, from the top
// right corner to the left, down, right and up again, starting with one
// drawn; each in the face's colour inverted, as the dots Windows inverts
// show on the face. The dots are the screen's own pixels at any scale, as
// Windows' are, so a scaled ring stays a line of single dots.
inline void DrawFocusRect(QPainter& p, QRect r, const QColor& face) {
  const QColor dot(face.red() ^ 0xFF, face.green() ^ 0xFF, face.blue() ^ 0xFF);
  const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  // The screen pixels a rectangle from v on covers, as the edges filled
  // beside it cover them.
  const auto onScreen = [ratio](int v) { return qCeil(v * ratio - 0.5); };
  const int left = onScreen(r.left()), top = onScreen(r.top());
  const int right = onScreen(r.right() + 1) - 1, bottom = onScreen(r.bottom() + 1) - 1;
  const int across = right - left, down = bottom - top;
  p.save();
  p.scale(1 / ratio, 1 / ratio);
  const auto at = [&](int x, int y, int step) {
    if (step % 2 == 0) p.fillRect(QRect(x, y, 1, 1), dot);
  };
  for (int i = 0; i < across; ++i) at(right - i, top, i);
  for (int i = 0; i < down; ++i) at(left, top + i, across + i);
  for (int i = 0; i < across; ++i) at(left + i, bottom, across + down + i);
  for (int i = 0; i < down; ++i) at(right, bottom - i, 2 * across + down + i);
  p.restore();
}
