#pragma once

// Helpers for driving the program's windows through the form layer on Qt's
// offscreen platform, the way the entry block builds them.

#include "AboutBoxUnit.h"
#include "Application.h"
#include "ConfigBoxUnit.h"
#include "MainUnit.h"
#include "StartTheProgram.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <string>
#include <vector>

inline QWidget* WidgetOf(TControl* control) { return dynamic_cast<QWidget*>(&control->Native()); }

// Whether the button is drawn with the heavy default frame: black all along
// its outer edge, where an ordinary button shows its white top-left edge.
inline bool DrawnFramed(TControl* button) {
  const QImage face = WidgetOf(button)->grab().toImage();
  const int right = face.width() - 1, bottom = face.height() - 1;
  for (const QPoint edge : {QPoint(0, 0), QPoint(right / 2, 0), QPoint(0, bottom / 2), QPoint(right, bottom)})
    if (face.pixelColor(edge) != QColor(Qt::black)) return false;
  return true;
}
inline QWidget* WindowOf(TForm* form) { return dynamic_cast<QWidget*>(&form->NativeWindow()); }

// The program started, waiting until its main window is active.
inline void StartProgram() {
  StartTheProgram();
  QTRY_VERIFY(Application->ActiveForm() == MainForm);
}

inline void EndProgram() {
  Application->Finish();
  TTimer::NoSystemTimersForTesting = false;
}

// Timer events as the platform would deliver them to the main window.
inline void DeliverTimerEvents(int events) {
  for (int i = 0; i < events; ++i) MainForm->Timer1->OnTimer(MainForm->Timer1);
}

// Waits for the forms' pending activation to settle.
inline void Settle() { QTest::qWait(50); }

// Answers every error box that appears while it lives, recording what each
// one showed, so that no test ever leaves a box waiting.
class ErrorBoxes {
public:
  struct Box {
    QString Title;
    QString Text;
    QMessageBox::Icon Icon;
    int Buttons;
    bool ApplicationModal;
  };

  ErrorBoxes() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      seen_.push_back({box->windowTitle(), box->text(), box->icon(), static_cast<int>(box->buttons().size()),
                       box->windowModality() == Qt::ApplicationModal});
      box->button(QMessageBox::Ok)->click();
    });
    timer_.start();
  }

  const std::vector<Box>& Seen() const { return seen_; }

private:
  QTimer timer_;
  std::vector<Box> seen_;
};
