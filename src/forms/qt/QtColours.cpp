#include "QtColours.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Relative luminance (sRGB), 0 for black to 1 for white.
double Luminance(const QColor& c) {
  const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What a desktop asks for, unless it would be lost against the background:
// then the stand-in, or failing that black or white, whichever shows.
QColor Against(const QColor& wanted, const QColor& background, const QColor& standIn, double least) {
  if (Contrast(wanted, background) >= least) return wanted;
  if (Contrast(standIn, background) >= least) return standIn;
  return Contrast(Qt::black, background) >= Contrast(Qt::white, background) ? QColor(Qt::black) : QColor(Qt::white);
}

// Text must read; a frame need only show. (qt6ct's darker scheme puts its
// dark bevel at 1.33 against its buttons: a frame still.)
constexpr double readable = 3.0;
constexpr double visible = 1.2;

}  // namespace

namespace QtColours {

bool DesktopGivesPalette() {
  const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
  return fusion && QApplication::palette() != fusion->standardPalette();
}

QPalette Classic() {
  const QColor face(192, 192, 192), shadow(128, 128, 128), highlight(255, 255, 255);
  QPalette p(Qt::black, face, highlight, shadow, face, Qt::black, Qt::white);
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Midlight, face);
  p.setColor(QPalette::Highlight, QColor(0, 0, 128));
  p.setColor(QPalette::HighlightedText, Qt::white);
  p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
  p.setColor(QPalette::ToolTipText, Qt::black);
  p.setColor(QPalette::Disabled, QPalette::Text, shadow);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, shadow);
  return p;
}

QPalette FromDesktop(const QPalette& desktop) {
  QPalette p = desktop;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    const auto colour = [&](QPalette::ColorRole role) { return desktop.color(group, role); };
    const QColor face = colour(QPalette::Button);
    // A window is drawn in the face of its buttons, as on Windows.
    p.setColor(group, QPalette::Window, face);
    if (group == QPalette::Disabled) continue;
    p.setColor(group, QPalette::ButtonText, Against(colour(QPalette::ButtonText), face, colour(QPalette::WindowText), readable));
    p.setColor(group, QPalette::WindowText, Against(colour(QPalette::WindowText), face, colour(QPalette::ButtonText), readable));
    // The edges of the buttons, the panel and the time box, and the
    // default frame's ring.
    for (const QPalette::ColorRole edge : {QPalette::Light, QPalette::Dark, QPalette::Shadow})
      p.setColor(group, edge, Against(colour(edge), face, p.color(group, QPalette::ButtonText), visible));
    const QColor base = colour(QPalette::Base);
    p.setColor(group, QPalette::Text, Against(colour(QPalette::Text), base, colour(QPalette::WindowText), readable));
    const QColor selection = Against(colour(QPalette::Highlight), base, p.color(group, QPalette::Text), visible);
    p.setColor(group, QPalette::Highlight, selection);
    p.setColor(group, QPalette::HighlightedText, Against(colour(QPalette::HighlightedText), selection, base, readable));
  }
  return p;
}

}  // namespace QtColours
