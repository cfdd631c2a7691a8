#pragma once

#include "QtControl.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QString>

#include <string>

// Anything Qt calls a button: it reports its clicks, can be clicked, and
// shows its text as the caption.
template <typename Widget>
class QtButtonControl : public QtControl<Widget> {
public:
  QtButtonControl(QWidget* parent, TNativeControlEvents& events) : QtControl<Widget>(parent, events) {
    QObject::connect(this, &QAbstractButton::clicked, [this] { this->events_.NativeClicked(); });
  }
  void SetText(const std::string& text) override { this->setText(QString::fromStdString(text)); }
  std::string Text() const override { return this->text().toStdString(); }
  // A press from the program (the form's Enter and Escape), as a
  // button's Click method is: the handler runs, and a press the user holds
  // meanwhile with the mouse or Space is left alone, to click in its turn
  // when let go, as Windows' buttons do. (Qt's click() would end it.)
  void Click() override { this->events_.NativeClicked(); }

protected:
  // The desktop's Qt theme may add Enter to the keys that press a focused
  // button, as GNOME's and KDE's do; it would tick a focused check box, and
  // press a push button with modifiers held. Enter is the form's, which
  // gives it to the button it chooses; only Space presses the focused one.
  // Escape is the form's too: Qt's buttons let it cancel a press in
  // progress, Windows' never do.
  void keyPressEvent(QKeyEvent* e) override {
    if (IsTheForms(e)) e->ignore();
    else Widget::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (IsTheForms(e)) e->ignore();
    else Widget::keyReleaseEvent(e);
  }

private:
  static bool IsTheForms(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape;
  }
};

