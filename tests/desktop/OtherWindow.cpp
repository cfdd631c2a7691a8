// Another program's window for the desktop tests: a plain Qt window titled
// "Other program" at the place given on the command line (left top width
// height), which takes the focus like any ordinary program.

#include <QApplication>
#include <QWidget>

#include <cstdlib>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 5) return 2;
  QWidget window;
  window.setWindowTitle("Other program");
  window.setGeometry(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
  window.show();
  return QApplication::exec();
}
