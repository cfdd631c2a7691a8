/*
 * Answers accessibility queries for the program's windows and edit boxes. The factory picks an
 * interface by the object's dynamic type, and QtEditAccessible keeps no text or selection of its
 * own: its text queries read the QtEdit's current state through Box. Offsets count characters of
 * the shown text from 0, with an end offset one past the last.
 */
#include "QtAccessible.h"

#include "QtEdit.h"
#include "QtWindow.h"

#include <algorithm>

QtEditAccessible::QtEditAccessible(QtEdit* box) : QAccessibleWidget(box, QAccessible::EditableText) {}

QAccessibleInterface* QtAccessibleFactory(const QString&, QObject* object) {
  if (auto* box = dynamic_cast<QtEdit*>(object)) return new QtEditAccessible(box);
  if (auto* window = dynamic_cast<QtWindow*>(object))
    return new QAccessibleWidget(window, window->IsDialog() ? QAccessible::Dialog : QAccessible::Window);
  return nullptr;
}

QtEdit* QtEditAccessible::Box() const { return static_cast<QtEdit*>(widget()); }

QString QtEditAccessible::text(QAccessible::Text kind) const {
  if (kind == QAccessible::Value) return Box()->Shown();
  return QAccessibleWidget::text(kind);
}

QAccessible::State QtEditAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  state.selectableText = true;
  return state;
}

void* QtEditAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast to the base comes first because a void pointer loses the type, and the two bases lie
  // at different addresses in the object.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

void QtEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex != 0 || selectionCount() == 0) return;
  *startOffset = Box()->SelectionStart();
  *endOffset = Box()->SelectionEnd();
}

int QtEditAccessible::selectionCount() const { return Box()->SelectionStart() != Box()->SelectionEnd() ? 1 : 0; }

int QtEditAccessible::cursorPosition() const { return Box()->Cursor(); }

QString QtEditAccessible::text(int startOffset, int endOffset) const {
  const QString& shown = Box()->Shown();
  // An end equal to the length is valid: in a text of four, 1 to 4 gives the last three, while 1
  // to 5 gives an empty string.
  if (startOffset < 0 || endOffset > shown.size() || startOffset > endOffset) return {};
  return shown.mid(startOffset, endOffset - startOffset);
}

int QtEditAccessible::characterCount() const { return static_cast<int>(Box()->Shown().size()); }

QRect QtEditAccessible::characterRect(int offset) const {
  if (offset < 0 || offset >= characterCount()) return {};
  return Box()->CharacterRect(offset).translated(Box()->mapToGlobal(QPoint(0, 0)));
}

int QtEditAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = Box()->mapFromGlobal(point);
  if (!Box()->rect().contains(local)) return -1;
  // The cap keeps the result on a real character: with four characters an index of 4 becomes 3,
  // and an empty text caps it at -1.
  return std::min(Box()->CharacterAt(local), characterCount() - 1);
}

QString QtEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  // The whole text is one run of plain text, without attributes.
  if (offset < 0 || offset > characterCount()) {
    *startOffset = *endOffset = -1;
    return {};
  }
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}
