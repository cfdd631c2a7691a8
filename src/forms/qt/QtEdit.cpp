#include "QtEdit.h"

#include "QtBevel.h"

#include <QAccessible>
#include <QApplication>
#include <QBackingStore>
#include <QWindow>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cstring>

namespace {

// Inside the two-pixel frame, a further margin of two pixels left and right
// and one above and below; the line is centred in what remains.
constexpr int FrameWidth = 2;
constexpr int HorizontalMargin = 2;
constexpr int VerticalMargin = 1;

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
  const QRect inner = rect().adjusted(FrameWidth + HorizontalMargin, FrameWidth + VerticalMargin,
                                      -FrameWidth - HorizontalMargin, -FrameWidth - VerticalMargin);
  line_ = QRect(inner.left(), inner.top() + (inner.height() - metrics.height() + 1) / 2, inner.width(),
                metrics.height());
  cells_.Reset(font(), palette(), metrics.height(), metrics.ascent(), devicePixelRatioF());
  Measure();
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

  // A new text ends any selection and puts the cursor at its end.
  const bool hadSelection = HasSelection();
  const QString old = shown_;
  text_ = text;
  shown_ = next;
  Measure();
  anchor_ = cursor_ = static_cast<int>(shown_.size());

  // Drawn at once rather than on the next pass of the event loop: the new
  // text comes from a timer event, and a deferred update would cost the
  // loop a second wake-up for every tenth.
  QRect changed = line_;
  if (!hadSelection) {
    const int from = line_.left() + offsets_[same];
    const int to = line_.left() + std::max(oldEnd, offsets_.back());
    changed = QRect(from, line_.top(), to - from, line_.height()) & line_;
  }
  if (isVisible() && !changed.isEmpty() && (hadSelection || !CopyCells(same, changed))) repaint(changed);
  if (QAccessible::isActive()) {
    QAccessibleTextUpdateEvent update(this, 0, old, shown_);
    QAccessible::updateAccessibility(&update);
  }
}

// The common case, one digit or a few changing while nothing is selected,
// bypasses Qt's painting: the cells' pictures are copied into the window's
// backing store, which is exactly what a paint would put there, and only
// they are sent to the screen. Anything unusual takes the ordinary paint.
bool QtEdit::CopyCells(int from, const QRect& changed) {
  QWidget* top = window();
  QBackingStore* store = top->backingStore();
  QWindow* handle = top->windowHandle();
  if (!store || !handle || !handle->isExposed() || top->devicePixelRatio() != 1.0) return false;
  // The cells must fill the changed stretch exactly: a shorter text leaves
  // a tail to clear, a text wider than the box would run over its frame.
  if (Boundary(static_cast<int>(shown_.size())) != changed.right() + 1) return false;
  const QRegion region(changed.translated(mapTo(top, QPoint(0, 0))));
  store->beginPaint(region);
  auto* image = dynamic_cast<QImage*>(store->paintDevice());
  // Formats where an opaque RGB32 pixel means the same.
  const bool direct = image && image->devicePixelRatio() == 1.0 && image->rect().contains(region.boundingRect()) &&
                      (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
                       image->format() == QImage::Format_ARGB32_Premultiplied);
  if (direct) {
    const QPoint origin = region.boundingRect().topLeft() - changed.topLeft();
    for (int i = from; i < shown_.size(); ++i) {
      const QImage& cell = cells_.Picture(shown_[i], false);
      const QPoint at = origin + QPoint(Boundary(i), line_.top());
      for (int row = 0; row < cell.height(); ++row)
        std::memcpy(image->scanLine(at.y() + row) + at.x() * 4, cell.constScanLine(row), cell.width() * 4);
    }
  }
  store->endPaint();
  if (direct) store->flush(region, handle);
  return direct;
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
  const int from = std::min(anchor_, cursor_), to = std::max(anchor_, cursor_);
  for (int i = 0; i < shown_.size(); ++i) {
    const int left = Boundary(i), right = Boundary(i + 1);
    if (right <= area.left() || left > area.right()) continue;
    const QImage& glyph = cells_.Picture(shown_[i], i >= from && i < to);
    if (!glyph.isNull()) p.drawImage(left, line_.top(), glyph);
  }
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
  const int end = static_cast<int>(shown_.size());
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const auto moveTo = [&](int at) {
    Select(shift ? anchor_ : at, at);
    if (shift) OfferPrimarySelection();
  };
  if (event == QKeySequence::SelectAll) {
    SelectAll();
    OfferPrimarySelection();
  } else if (event == QKeySequence::Copy || (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ControlModifier)) {
    Copy();
  } else if (event->key() == Qt::Key_Left && !(event->modifiers() & ~Qt::ShiftModifier)) {
    moveTo(!shift && HasSelection() ? std::min(anchor_, cursor_) : std::max(cursor_ - 1, 0));
  } else if (event->key() == Qt::Key_Right && !(event->modifiers() & ~Qt::ShiftModifier)) {
    moveTo(!shift && HasSelection() ? std::max(anchor_, cursor_) : std::min(cursor_ + 1, end));
  } else if (event->key() == Qt::Key_Home && !(event->modifiers() & ~Qt::ShiftModifier)) {
    moveTo(0);
  } else if (event->key() == Qt::Key_End && !(event->modifiers() & ~Qt::ShiftModifier)) {
    moveTo(end);
  } else {
    // Enter, Escape, Tab and the rest belong to the window.
    event->ignore();
  }
}

void QtEdit::focusOutEvent(QFocusEvent* event) {
  // Leaving for another control drops the selection; losing the focus with
  // the window, or to the context menu, keeps it.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    Select(cursor_, cursor_);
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
