/*
 * Measures and draws characters on first use, then serves them from two tables until Reset empties
 * them.
 */
#include "QtCharacterCells.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>

void QtCharacterCells::Reset(const QFont& font, const QPalette& palette, int lineHeight, int ascent,
                             qreal pixelRatio) {
  font_ = font;
  pixelRatio_ = pixelRatio;
  palette_ = palette;
  lineHeight_ = lineHeight;
  ascent_ = ascent;
  // Reset must run before the first Advance: the array starts as zeros, which would pass for
  // measured widths.
  advances_.fill(-1);
  pictures_.fill(QImage());
}

int QtCharacterCells::Advance(QChar c) {
  int& advance = advances_[c.unicode() & 0xFF];
  if (advance < 0) advance = QFontMetrics(font_).horizontalAdvance(c);
  return advance;
}

const QImage& QtCharacterCells::Picture(QChar c, bool selected) {
  QImage& picture = pictures_[(selected ? 256 : 0) + (c.unicode() & 0xFF)];
  if (picture.isNull() && Advance(c) > 0) {
    // Rounded up so that a fractional width still fits: an advance of 7 at 1.25 is 8.75, so 9
    // pixels.
    picture = QImage(qCeil(Advance(c) * pixelRatio_), qCeil(lineHeight_ * pixelRatio_), QImage::Format_RGB32);
    picture.setDevicePixelRatio(pixelRatio_);
    picture.fill(palette_.color(selected ? QPalette::Highlight : QPalette::Base));
    QPainter p(&picture);
    p.setFont(font_);
    p.setPen(palette_.color(selected ? QPalette::HighlightedText : QPalette::Text));
    p.drawText(0, ascent_, QString(c));
  }
  return picture;
}
