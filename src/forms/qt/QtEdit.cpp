#include "QtEdit.h"

#include "QtBevel.h"
#include "QtCaretMoves.h"
#include "QtCellsToScreen.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {

// Inside the two-pixel frame, a margin of one pixel left and above, where
// Windows' edit box puts its line: at the top of the field, not centred.
constexpr int FrameWidth = 2;
constexpr int Margin = 1;

}  // namespace

QtEdit::QtEdit(QWidget* parent, TNativeControlEvents& events) : QtControl(parent, events) {
  setFocusPolicy(Qt::ClickFocus);
  setCursor(Qt::IBeamCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Measured when first needed, so that nothing is measured in a font the box
// is not going to use; characters are measured as they first appear.
void QtEdit::Layout() {
  if (laidOut_) return;
  laidOut_ = true;
  const QFontMetrics metrics = fontMetrics();
  const QRect inner = rect().adjusted(FrameWidth + Margin, FrameWidth + Margin, -FrameWidth - Margin, -FrameWidth);
  line_ = QRect(inner.left(), inner.top(), inner.width(), std::min(metrics.height(), inner.height()));
  cells_.Reset(font(), palette(), metrics.height(), metrics.ascent(), devicePixelRatioF());
  Measure();
  // A new font or size moves the line, and the caret with it.
  if (hasFocus()) caret_.Show(CaretPlace());
}

void QtEdit::Measure() {
  offsets_.assign(1, 0);
  for (QChar c : shown_) offsets_.push_back(offsets_.back() + cells_.Advance(c));
}

void QtEdit::resizeEvent(QResizeEvent* event) {
  laidOut_ = false;
  QWidget::resizeEvent(event);
}

void QtEdit::SetText(const std::string& text) {
  if (text == text_) return;
  Layout();
  const QString next = QString::fromStdString(text);
  const int oldEnd = offsets_.back();
  int same = 0;
  while (same < shown_.size() && same < next.size() && shown_[same] == next[same]) ++same;

  // A new text ends any selection and puts the caret at its start, as
  // Windows' edit box does.
  const bool hadSelection = HasSelection();
  const QString old = shown_;
  text_ = text;
  shown_ = next;
  Measure();
  anchor_ = cursor_ = 0;
  // Where the caret was or goes is drawn anew with the rest; while the
  // count runs it stays at the start, which a new last digit leaves alone.
  const QRect caret = PlaceCaret();

  // Drawn at once rather than on the next pass of the event loop: the new
  // text comes from a timer event, and a deferred update would cost the
  // loop a second wake-up for every tenth.
  QRect changed = line_;
  if (!hadSelection) {
    const int from = line_.left() + offsets_[same];
    const int to = line_.left() + std::max(oldEnd, offsets_.back());
    changed = QRect(from, line_.top(), to - from, line_.height()) & line_;
  }
  const bool plain = !hadSelection && caret.isEmpty() && !caret_.Drawn().intersects(changed);
  if (!plain) changed |= caret;
  if (isVisible() && !changed.isEmpty() &&
      (!plain || !QtCellsToScreen::Copy(*this, cells_, shown_, same, line_.left(), offsets_, line_.top(), changed)))
    repaint(changed);
  if (QAccessible::isActive()) {
    QAccessibleTextUpdateEvent update(this, 0, old, shown_);
    QAccessible::updateAccessibility(&update);
  }
}

QRect QtEdit::CharacterRect(int index) {
  Layout();
  return QRect(Boundary(index), line_.top(), Boundary(index + 1) - Boundary(index), line_.height());
}

QString QtEdit::SelectedText() const {
  const int from = std::min(anchor_, cursor_), to = std::max(anchor_, cursor_);
  return shown_.mid(from, to - from);
}

void QtEdit::paintEvent(QPaintEvent* event) {
  Layout();
  QPainter p(this);
  const QPalette& pal = palette();
  const QRect area = event->rect();
  const QRect field = rect().adjusted(FrameWidth, FrameWidth, -FrameWidth, -FrameWidth);
  if (!field.contains(area)) {
    DrawBevel(p, rect(), pal.color(QPalette::Dark), pal.color(QPalette::Light));
    DrawBevel(p, rect().adjusted(1, 1, -1, -1), pal.color(QPalette::Shadow), pal.color(QPalette::Button));
  }
  // The usual paint, for a new last digit, lies wholly on character cells,
  // which draw their own background.
  const QRect cells(Boundary(0), line_.top(), offsets_.back(), line_.height());
  if (!cells.contains(area)) p.fillRect(area & field, pal.base());

  p.setClipRect(line_ & area);
  // The selection shows only while the box has the focus in the active
  // window, as the caret does.
  const bool showSelection = hasFocus();
  const int from = std::min(anchor_, cursor_), to = std::max(anchor_, cursor_);
  for (int i = 0; i < shown_.size(); ++i) {
    const int left = Boundary(i), right = Boundary(i + 1);
    if (right <= area.left() || left > area.right()) continue;
    const QImage& glyph = cells_.Picture(shown_[i], showSelection && i >= from && i < to);
    if (!glyph.isNull()) p.drawImage(left, line_.top(), glyph);
  }
  caret_.Paint(p);
}

QRect QtEdit::PlaceCaret() {
  if (!hasFocus()) return caret_.Hide();
  Layout();
  return caret_.Show(CaretPlace());
}

void QtEdit::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
    laidOut_ = false;
    update();
  }
  QWidget::changeEvent(event);
}

int QtEdit::IndexAt(int x) {
  Layout();
  // The nearest character edge.
  int best = 0;
  for (int i = 1; i < static_cast<int>(offsets_.size()); ++i)
    if (std::abs(Boundary(i) - x) < std::abs(Boundary(best) - x)) best = i;
  return best;
}

void QtEdit::Select(int anchor, int cursor) {
  if (anchor == anchor_ && cursor == cursor_) return;
  Layout();
  anchor_ = anchor;
  cursor_ = cursor;
  PlaceCaret();
  update(line_);
  if (QAccessible::isActive()) {
    QAccessibleTextSelectionEvent selected(this, SelectionStart(), SelectionEnd());
    selected.setCursorPosition(cursor_);
    QAccessible::updateAccessibility(&selected);
  }
}

void QtEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const int at = IndexAt(event->position().toPoint().x());
  Select(event->modifiers() & Qt::ShiftModifier ? anchor_ : at, at);
  selecting_ = true;
}

void QtEdit::mouseMoveEvent(QMouseEvent* event) {
  if (selecting_) Select(anchor_, IndexAt(event->position().toPoint().x()));
}

void QtEdit::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  selecting_ = false;
  OfferPrimarySelection();
}

// The box holds one word of digits and separators: a double click takes it
// all, as a click-and-copy user wants.
void QtEdit::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  SelectAll();
  OfferPrimarySelection();
}

void QtEdit::keyPressEvent(QKeyEvent* event) {
  using QtCaretMoves::TMove;
  // The keypad's arrows and Home and End are the same keys; Alt and the
  // rest make them another's.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  const bool shift = modifiers & Qt::ShiftModifier;
  const bool ctrl = modifiers & Qt::ControlModifier;
  const bool moves = !(modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier));
  TMove move;
  // In a box of one line Up and Down are Left and Right.
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up: move = TMove::Left; break;
    case Qt::Key_Right:
    case Qt::Key_Down: move = TMove::Right; break;
    case Qt::Key_Home: move = TMove::Home; break;
    case Qt::Key_End: move = TMove::End; break;
    default:
      if (event == QKeySequence::SelectAll) {
        SelectAll();
        OfferPrimarySelection();
      } else if (event == QKeySequence::Copy ||
                 (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier)) {
        Copy();
      } else {
        // Enter, Escape, Tab and the rest belong to the window.
        event->ignore();
      }
      return;
  }
  if (!moves) return event->ignore();
  const QtCaretMoves::TSelection next = QtCaretMoves::After({anchor_, cursor_}, move, ctrl, shift, shown_);
  Select(next.anchor, next.caret);
  if (shift) OfferPrimarySelection();
}

void QtEdit::focusInEvent(QFocusEvent* event) {
  // The caret comes back, and a selection the window kept while inactive.
  PlaceCaret();
  update(line_);
  QWidget::focusInEvent(event);
}

void QtEdit::focusOutEvent(QFocusEvent* event) {
  // Leaving for another control drops the selection; losing the focus with
  // the window, or to the context menu, keeps it.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    Select(cursor_, cursor_);
  caret_.Hide();
  update(line_);
  QWidget::focusOutEvent(event);
}

void QtEdit::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copy = menu.addAction(tr("&Copy") + '\t' + QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText));
  copy->setEnabled(HasSelection());
  menu.addSeparator();
  QAction* all = menu.addAction(tr("Select All") + '\t' + QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText));
  all->setEnabled(!shown_.isEmpty() && SelectedText() != shown_);
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen == copy) Copy();
  else if (chosen == all) {
    SelectAll();
    OfferPrimarySelection();
  }
}

void QtEdit::Copy() const {
  if (HasSelection()) QGuiApplication::clipboard()->setText(SelectedText(), QClipboard::Clipboard);
}

void QtEdit::OfferPrimarySelection() const {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (HasSelection() && clipboard->supportsSelection()) clipboard->setText(SelectedText(), QClipboard::Selection);
}
