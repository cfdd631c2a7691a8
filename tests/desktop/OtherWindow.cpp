// Another program's window for the desktop tests: a plain Qt window titled
// "Other program" at the place given on the command line (left top width
// height), which takes the focus like any ordinary program.
//
// With "--palette" instead it shows nothing and prints the colours Qt gives
// a plain program there, one "Role #rrggbb" line per role of the active
// group: what the desktop's platform theme hands every program.

#include <QApplication>
#include <QMetaEnum>
#include <QPalette>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int PrintPalette() {
  const QPalette palette = QApplication::palette();
  const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
  for (int role = 0; role < QPalette::NColorRoles; ++role) {
    const char* name = roles.valueToKey(role);
    if (!name) continue;
    const QColor colour = palette.color(QPalette::Active, static_cast<QPalette::ColorRole>(role));
    std::printf("%s %s\n", name, qPrintable(colour.name()));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc == 2 && std::strcmp(argv[1], "--palette") == 0) return PrintPalette();
  if (argc != 5) return 2;
  QWidget window;
  window.setWindowTitle("Other program");
  window.setGeometry(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
  window.show();
  return QApplication::exec();
}
