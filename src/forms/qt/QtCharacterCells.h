#pragma once

#include <QFont>
#include <QImage>
#include <QPalette>

#include <array>

// The pictures of single characters in one font, each a cell as wide as the
// character's advance and as high as the line, with its background: plain
// (text on the base colour) and selected (highlighted text on the
// highlight). A text drawn from cells needs no layout and no shaping, which
// is what lets the time box redraw a digit ten times a second cheaply.
// Latin-1 only, which is all the program shows; no kerning, which bitmap
// faces do not have.
class QtCharacterCells {
public:
  // Forgets every cell: the font, the colours or the line changed. Cells
  // are drawn in the screen's own pixels, so a scaled screen shows them as
  // sharp as any other text.
  void Reset(const QFont& font, const QPalette& palette, int lineHeight, int ascent, qreal pixelRatio);
  int Advance(QChar c);
  const QImage& Picture(QChar c, bool selected);

private:
  QFont font_;
  QPalette palette_;
  int lineHeight_ = 0;
  int ascent_ = 0;
  qreal pixelRatio_ = 1.0;
  std::array<int, 256> advances_{};  // -1 until measured
  std::array<QImage, 512> pictures_;  // plain, then selected; drawn when first needed
};
