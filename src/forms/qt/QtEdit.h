#pragma once

#include "QtCaret.h"
#include "QtCharacterCells.h"
#include "QtControl.h"

#include <QString>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

// A read-only one-line text box drawn the classic way: a sunken two-pixel
// frame, a white field and the text. The user can click into it, move its
// caret and select with the mouse or the keyboard as in a Windows edit box
// (QtCaretMoves), and copy (Ctrl+C, Ctrl+Insert, the context menu, and the
// X primary selection); nothing can change the text but the program. The
// caret and the selection show only while the box has the focus in the
// active window; the selection lasts while the window is inactive and
// shows again when it comes back.
//
// It is not a QLineEdit because the stopwatch replaces its text ten times a
// second: QLineEdit lays the whole line out again and repaints all of it,
// which costs more than everything else the program does while it counts.
// Here a new text repaints only the characters from the first one that
// differs, each copied from a picture drawn once (QtCharacterCells),
// straight to the screen in the common case (QtCellsToScreen).
//
// It does not edit, scroll or drag text.
class QtEdit final : public QtControl<QWidget> {
public:
  QtEdit(QWidget* parent, TNativeControlEvents& events);

  void SetText(const std::string& text) override;
  std::string Text() const override { return text_; }

  QString SelectedText() const;
  const QString& Shown() const { return shown_; }
  int SelectionStart() const { return std::min(anchor_, cursor_); }
  int SelectionEnd() const { return std::max(anchor_, cursor_); }
  int Cursor() const { return cursor_; }
  // For assistive technology: a character's place, and the character at a
  // place, in the box's coordinates.
  QRect CharacterRect(int index);
  int CharacterAt(QPoint point) { return IndexAt(point.x()); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

private:
  void resizeEvent(QResizeEvent* event) override;

  void Layout();
  int Boundary(int index) const { return line_.left() + offsets_[index]; }
  int IndexAt(int x);
  void Measure();
  void Select(int anchor, int cursor);
  QRect CaretPlace() const { return QRect(Boundary(cursor_), line_.top(), 1, line_.height()); }
  // The caret shown where the cursor is, while the box has the focus;
  // returns the area whose picture changed.
  QRect PlaceCaret();
  void SelectAll() { Select(0, static_cast<int>(shown_.size())); }
  bool HasSelection() const { return anchor_ != cursor_; }
  void Copy() const;
  void OfferPrimarySelection() const;

  std::string text_;
  QString shown_;
  // Measured once per font and size: the text changes ten times a second.
  bool laidOut_ = false;
  QRect line_;
  std::vector<int> offsets_{0};      // x of each character's left edge, and the end
  int anchor_ = 0;
  int cursor_ = 0;
  bool selecting_ = false;
  QtCharacterCells cells_;
  QtCaret caret_{*this};
};
