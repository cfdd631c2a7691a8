#pragma once

#include "Native.h"

#include <QString>
#include <QWidget>

#include <string>

// What every control on a Qt widget does the same way: its place, its focus,
// its accessible name and the size it takes. What a kind of control does not
// have (a caption, a default frame, a tick, a picture, a hint) it ignores;
// the kinds override what they have.
template <typename Widget>
class QtControl : public Widget, public TNativeControl {
public:
  QtControl(QWidget* parent, TNativeControlEvents& events) : Widget(parent), events_(events) {}

  void SetBounds(int left, int top, int width, int height) override { this->setGeometry(left, top, width, height); }
  void SetText(const std::string&) override {}
  std::string Text() const override { return {}; }
  void SetFocus() override { this->setFocus(Qt::OtherFocusReason); }
  bool HasFocus() const override { return this->window()->focusWidget() == this; }
  bool CanFocus() const override {
    return this->focusPolicy() != Qt::NoFocus && this->isEnabled() && !this->isHidden();
  }
  void SetAccessibleName(const std::string& name) override { this->setAccessibleName(QString::fromLatin1(name)); }
  TSize TextExtent(int) const override { return {this->width(), this->height()}; }
  void Click() override {}

protected:
  TNativeControlEvents& events_;
};
