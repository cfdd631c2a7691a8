// The controls on Qt widgets. The push buttons, the check box, the speed
// button, the panel and the image draw themselves, with the classic
// Windows metrics (QtBevel.h), since no Qt style draws them pixel for
// pixel as Windows does; the classic Windows style lays out only the
// captions. The edit box has a file of its own (QtEdit).

#include "QtControls.h"

#include "QtBevel.h"
#include "QtButtonControl.h"
#include "QtCheckBox.h"
#include "QtControl.h"
#include "QtEdit.h"
#include "QtPlatform.h"

#include <QAbstractButton>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

// Qt's own default button takes Enter itself, modifiers and all, before the
// form's keys are asked; and the classic style draws no frame for it. So Qt
// is never told which button is the default: the frame is drawn here, and
// which button Enter presses stays the form's decision. The bevels are
// drawn here too, with the same rectangles as every other bevel, so that
// they meet without gaps on a screen scaled by a fraction.
class QtButton final : public QtButtonControl<QPushButton> {
public:
  QtButton(QWidget* parent, TNativeControlEvents& events) : QtButtonControl(parent, events) {
    setAutoDefault(false);
  }
  void SetDefaultFrame(bool on) override {
    if (on == framed_) return;
    framed_ = on;
    update();
  }
  bool DefaultFrame() const override { return framed_; }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QPalette& pal = palette();
    QRect r = rect();
    p.fillRect(r, pal.button());
    if (framed_) {
      // The heavy frame: a black line around the ordinary button.
      DrawBevel(p, r, pal.color(QPalette::Shadow), pal.color(QPalette::Shadow));
      r.adjust(1, 1, -1, -1);
    }
    const bool down = isDown();
    DrawButtonFace(p, r, pal, down);
    const QRect caption = r.adjusted(2, 2, -2, -2).translated(down ? 1 : 0, down ? 1 : 0);
    style()->drawItemText(&p, caption, Qt::AlignCenter, pal, isEnabled(), text(), QPalette::ButtonText);
    // Three pixels in from the outer edge, the heavy frame or not, as
    // Windows draws it on the focused button (which wears that frame).
    if (hasFocus()) DrawFocusRect(p, rect().adjusted(3, 3, -3, -3), pal.color(QPalette::Button));
  }

private:
  bool framed_ = false;
};

class QtSpeedButton final : public QtButtonControl<QAbstractButton> {
public:
  QtSpeedButton(QWidget* parent, TNativeControlEvents& events) : QtButtonControl(parent, events) {
    setFocusPolicy(Qt::NoFocus);
  }

  void SetPicture(const TPixmap& face) override {
    glyph_ = QtBackend::ImageOf(face);
    update();
  }

  void SetHint(const std::string& hint) override {
    setToolTip(QString::fromStdString(hint));
    setToolTipDuration(QtBackend::HintHidePause());
  }

protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip && !QtBackend::HintsOn()) return true;
    return QAbstractButton::event(e);
  }

  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect r = rect();
    p.fillRect(r, pal.button());
    const bool down = isDown();
    DrawButtonFace(p, r, pal, down);
    if (!glyph_.isNull()) {
      // Placed in the screen's own pixels: on a screen scaled by a
      // fraction, a place in the button's pixels can round onto its bevel.
      const double ratio = devicePixelRatioF();
      const int glyphWidth = std::max(1, qRound(glyph_.width() * ratio));
      const int glyphHeight = std::max(1, qRound(glyph_.height() * ratio));
      const int shift = down ? qRound(ratio) : 0;
      const QRect at(int(std::floor((width() * ratio - glyphWidth) / 2)) + shift,
                     int(std::floor((height() * ratio - glyphHeight) / 2)) + shift, glyphWidth, glyphHeight);
      p.scale(1 / ratio, 1 / ratio);
      p.setRenderHint(QPainter::SmoothPixmapTransform, false);
      p.drawImage(at, glyph_);
    }
  }

private:
  QImage glyph_;
};

class QtPanel final : public QtControl<QWidget> {
public:
  using QtControl::QtControl;
  void SetText(const std::string& text) override { caption_ = QString::fromStdString(text); }
  std::string Text() const override { return caption_.toStdString(); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QPalette& pal = palette();
    const QRect r = rect();
    p.fillRect(r, pal.button());
    // Lowered outside, raised inside: the classic "group" frame.
    DrawBevel(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
    DrawBevel(p, r.adjusted(1, 1, -1, -1), pal.color(QPalette::Light), pal.color(QPalette::Dark));
    if (!caption_.isEmpty()) p.drawText(r, Qt::AlignCenter, caption_);
  }

private:
  QString caption_;
};

class QtImage final : public QtControl<QWidget> {
public:
  using QtControl::QtControl;
  void SetPicture(const TPixmap& picture) override {
    picture_ = QtBackend::ImageOf(picture);
    update();
  }
  void SetStretch(bool on) override {
    stretch_ = on;
    update();
  }

protected:
  void paintEvent(QPaintEvent*) override {
    if (picture_.isNull()) return;
    QPainter p(this);
    // Nearest-neighbour: each picture pixel becomes a solid block.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (stretch_) p.drawImage(rect(), picture_);
    else p.drawImage(QPoint(0, 0), picture_);
  }

private:
  QImage picture_;
  bool stretch_ = false;
};

class QtLabel final : public QtControl<QLabel> {
public:
  QtLabel(QWidget* parent, TNativeControlEvents& events) : QtControl(parent, events) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setTextFormat(Qt::PlainText);
  }
  void SetText(const std::string& text) override { setText(QString::fromStdString(text)); }
  std::string Text() const override { return text().toStdString(); }
  void SetWordWrap(bool on) override { setWordWrap(on); }
  TSize TextExtent(int width) const override {
    const QFontMetrics metrics(font());
    if (width <= 0) return {metrics.horizontalAdvance(text()), metrics.height()};
    const QRect r = metrics.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap | Qt::AlignLeft, text());
    return {r.width(), r.height()};
  }
};

}  // namespace

std::unique_ptr<TNativeControl> CreateQtControl(TControlKind kind, QWidget* parent,
                                                TNativeControlEvents& events) {
  switch (kind) {
    case TControlKind::Edit: return std::make_unique<QtEdit>(parent, events);
    case TControlKind::Button: return std::make_unique<QtButton>(parent, events);
    case TControlKind::SpeedButton: return std::make_unique<QtSpeedButton>(parent, events);
    case TControlKind::CheckBox: return std::make_unique<QtCheckBox>(parent, events);
    case TControlKind::Panel: return std::make_unique<QtPanel>(parent, events);
    case TControlKind::Image: return std::make_unique<QtImage>(parent, events);
    case TControlKind::Label: return std::make_unique<QtLabel>(parent, events);
  }
  return nullptr;
}
