#pragma once

#include <QAccessibleWidget>

class QtEdit;

// What Qt asks for every widget: the program's windows are frames and
// dialogs as their frames say, and its edit boxes are read-only texts;
// anything else is left to Qt.
QAccessibleInterface* QtAccessibleFactory(const QString& className, QObject* object);

// What a screen reader learns of the time box: a read-only text with its
// accessible name, whose value and text are what the box shows, with the
// user's selection and each character's place.
class QtEditAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
  explicit QtEditAccessible(QtEdit* box);

  QString text(QAccessible::Text kind) const override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override;
  void setCursorPosition(int) override {}
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
  QtEdit* Box() const;
};
