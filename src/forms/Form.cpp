#include "Form.h"

#include "Application.h"
#include "Button.h"
#include "Control.h"
#include "Exceptions.h"
#include "Scaling.h"

#include <algorithm>

TForm::TForm(TComponent* Owner) : TComponent(Owner), native_(NativePlatform().CreateFormWindow(*this)) {}

TForm::~TForm() {
  // The native controls live inside the native window: free them first.
  DestroyComponents();
  controls_.clear();
}

bool TForm::Visible() const { return native_->Visible(); }

void TForm::Show() {
  if (!native_->Visible()) {
    if (!shownBefore_) {
      // The first placing is on the primary monitor, wherever that lies on
      // the screen; later the window is where the user left it.
      const TRect primary = NativePlatform().PrimaryScreen();
      const TPoint place = position_ == poScreenCenter ? CentredPosition(primary, native_->OuterSize())
                                                       : OnPrimaryScreen(primary, {Left, Top});
      Left = place.X;
      Top = place.Y;
      PlaceInWorkArea(true);
    }
    shownBefore_ = true;
    Application->FormShowing(this);
    native_->ShowNormal();
  }
  native_->BringToFrontAndActivate();
}

void TForm::PlaceInWorkArea(bool evenWhereItFits) {
  // Only the first placing is ours: later the window is where the user left it.
  const TPoint place = FitIntoWorkArea({Left, Top}, native_->OuterSize(), NativePlatform().WorkArea());
  if (!evenWhereItFits && place.X == Left && place.Y == Top) return;
  Left = place.X;
  Top = place.Y;
  native_->MoveTo(Left, Top);
}

void TForm::NativeFrameKnown() {
  // The frame is known only once the window manager has put one around the
  // window; an estimate that was too small may have left the frame outside.
  // Only then is the window moved again: a window manager may still be
  // framing it (mutter 48 has its frames drawn by a client of its own), and
  // a move meanwhile can place the window by the wrong frame.
  Application->Guard([this] {
    if (native_->Visible() && !frameKnown_) PlaceInWorkArea(false);
    frameKnown_ = true;
  });
}

void TForm::Hide() {
  if (!native_->Visible()) return;
  // The activation is handed on while this window still holds it: a window
  // manager that sees the active window go first passes the activation on
  // by rules of its own, and may do so after the program has asked.
  Application->FormHiding(this);
  native_->Hide();
}

void TForm::SetFormStyle(TFormStyle style) {
  // The desktop may have changed the stacking on its own (a window menu's
  // "Always on top"), so the window is told every time and ends stacked as
  // the style says; only a change of style brings it to the front.
  native_->SetStayOnTop(style == fsStayOnTop);
  if (style == formStyle_) return;
  formStyle_ = style;
  if (!native_->Visible()) return;
  native_->BringToFrontAndActivate();
  // The window is the program's active one from here on, as a window made
  // again by the system would be at once, even where the windowing system
  // says so only later: a dialog hidden next must not hand the activation
  // to another window meanwhile.
  Application->Guard([this] { Application->FormActivated(this); });
}

TControl* TForm::ActiveControl() const {
  for (TControl* c : controls_)
    if (c->Focused()) return c;
  return nullptr;
}

TControl* TForm::ButtonForEnter() const {
  TControl* focused = ActiveControl();
  if (dynamic_cast<TButton*>(focused)) return focused;
  for (TControl* c : controls_)
    if (auto* button = dynamic_cast<TButton*>(c); button && button->Default) return button;
  return nullptr;
}

std::vector<TControl*> TForm::TabStops() const {
  // Tab order runs within each parent; a parent's place in its own parent's
  // order decides where its children come. A key of tab orders from the top
  // gives exactly that order.
  auto key = [](const TControl* c) {
    std::vector<int> path;
    for (; c; c = c->Parent()) path.insert(path.begin(), c->TabOrder);
    return path;
  };
  std::vector<TControl*> stops;
  for (TControl* c : controls_)
    if (c->TabStop && c->CanFocus()) stops.push_back(c);
  std::stable_sort(stops.begin(), stops.end(),
                   [&](const TControl* a, const TControl* b) { return key(a) < key(b); });
  return stops;
}

void TForm::SelectNext(bool forward) {
  const std::vector<TControl*> stops = TabStops();
  if (stops.empty()) return;
  const auto current = std::find(stops.begin(), stops.end(), ActiveControl());
  std::size_t next = 0;
  if (current == stops.end()) {
    next = forward ? 0 : stops.size() - 1;
  } else {
    const auto index = static_cast<std::size_t>(current - stops.begin());
    next = forward ? (index + 1) % stops.size() : (index + stops.size() - 1) % stops.size();
  }
  stops[next]->SetFocus();
}

void TForm::UpdateDefaultFrames() {
  const TControl* enter = ButtonForEnter();
  for (TControl* c : controls_)
    if (dynamic_cast<TButton*>(c)) c->Native().SetDefaultFrame(c == enter);
}

bool TForm::NativeKey(TNativeKey key, TShiftState shift) {
  bool used = false;
  Application->Guard([&] { used = DialogKey(key, shift); });
  return used;
}

bool TForm::DialogKey(TNativeKey key, TShiftState shift) {
  switch (key) {
    case TNativeKey::Tab:
      if (shift.Ctrl || shift.Alt) return false;
      SelectNext(!shift.Shift);
      return true;
    case TNativeKey::Right:
    case TNativeKey::Down:
      SelectNext(true);
      return true;
    case TNativeKey::Left:
    case TNativeKey::Up:
      SelectNext(false);
      return true;
    case TNativeKey::Enter:
      if (shift.Any()) return false;
      if (TControl* button = ButtonForEnter()) button->Click();
      return true;
    case TNativeKey::Escape:
      if (shift.Any()) return false;
      for (TControl* c : controls_) {
        if (auto* button = dynamic_cast<TButton*>(c); button && button->Cancel) {
          button->Click();
          return true;
        }
      }
      return false;
  }
  return false;
}

void TForm::NativeActivated() {
  Application->Guard([this] { Application->FormActivated(this); });
}

void TForm::Activate() {
  if (OnActivate) OnActivate(this);
}

void TForm::NativeCloseRequested() {
  Application->Guard([this] {
    if (Application->MainForm() == this) Application->Terminate();
    else Hide();
  });
}

void TForm::NativeShowingChanged(TWindowShowing showing) {
  Application->Guard([&] { Application->FormShowingChanged(this, showing); });
}

void TForm::NativeWorkspaceChanged() {
  Application->Guard([this] { Application->FormWorkspaceChanged(this); });
}

void TForm::NativeShownOnScreen() {
  Application->Guard([this] { Application->FormShownOnScreen(this); });
}

void TForm::NativeFocusChanged() {
  Application->Guard([this] { UpdateDefaultFrames(); });
}

// With nothing focused, the first tab stop is the next one.
void TForm::NativeFocusWanted() {
  Application->Guard([this] { SelectNext(true); });
}

void TForm::ApplyFont() {
  int height = fontHeight_;
  const int screenPixelsPerInch = NativePlatform().PixelsPerInch();
  if (screenPixelsPerInch != designedPixelsPerInch_)
    height = MulDiv(height, screenPixelsPerInch, designedPixelsPerInch_);
  native_->SetFont(fontName_, height < 0 ? -height : height);
}

void TForm::ScaleToScreen() {
  const int textHeight = native_->TextHeight();
  if (textHeight == designedTextHeight_) return;
  // The places too, so that windows designed side by side stay so.
  Left = MulDiv(Left, textHeight, designedTextHeight_);
  Top = MulDiv(Top, textHeight, designedTextHeight_);
  ClientWidth = MulDiv(ClientWidth, textHeight, designedTextHeight_);
  ClientHeight = MulDiv(ClientHeight, textHeight, designedTextHeight_);
  for (TControl* c : controls_) c->ScaleBy(textHeight, designedTextHeight_);
}

void TForm::SetProperty(const std::string& name, const TPropertyValue& value,
                        const TLoadContext& context) {
  if (name == "Caption") {
    caption_ = AsString(value, name);
    native_->SetCaption(caption_);
  } else if (name == "Left") {
    Left = AsInt(value, name);
  } else if (name == "Top") {
    Top = AsInt(value, name);
  } else if (name == "ClientWidth") {
    ClientWidth = AsInt(value, name);
  } else if (name == "ClientHeight") {
    ClientHeight = AsInt(value, name);
  } else if (name == "BorderStyle") {
    const std::string& style = AsString(value, name);
    if (style == "bsSingle") native_->SetFrame(TWindowFrame::Single);
    else if (style == "bsDialog") native_->SetFrame(TWindowFrame::Dialog);
    else throw EFormDescriptionError("unknown " + name + " \"" + style + "\"");
  } else if (name == "BorderIcons") {
    // Only a system menu (the close box) is ever asked for.
    const auto& icons = AsNames(value, name);
    if (icons != std::vector<std::string>{"biSystemMenu"})
      throw EFormDescriptionError("property " + name + " supports only [\"biSystemMenu\"]");
  } else if (name == "Position") {
    const std::string& position = AsString(value, name);
    if (position == "poDesigned") position_ = poDesigned;
    else if (position == "poScreenCenter") position_ = poScreenCenter;
    else throw EFormDescriptionError("unknown " + name + " \"" + position + "\"");
  } else if (name == "FormStyle") {
    RequireValue(name, AsString(value, name), "fsNormal");
  } else if (name == "Color") {
    RequireValue(name, AsString(value, name), "clBtnFace");
  } else if (name == "PixelsPerInch") {
    designedPixelsPerInch_ = AsInt(value, name);
  } else if (name == "TextHeight") {
    designedTextHeight_ = AsInt(value, name);
  } else if (name == "OnActivate") {
    OnActivate = context.Handler(AsString(value, name));
  } else if (name == "Font.Name") {
    fontName_ = AsString(value, name);
  } else if (name == "Font.Height") {
    fontHeight_ = AsInt(value, name);
  } else if (name == "Font.Charset") {
    RequireValue(name, AsString(value, name), "DEFAULT_CHARSET");
  } else if (name == "Font.Color") {
    RequireValue(name, AsString(value, name), "clWindowText");
  } else if (name == "Font.Style") {
    if (!AsNames(value, name).empty()) throw EFormDescriptionError("property " + name + " supports only []");
  } else {
    TComponent::SetProperty(name, value, context);
  }
}
