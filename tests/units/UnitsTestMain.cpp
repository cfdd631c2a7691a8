// Runs one group of window tests, named by the first argument, on Qt's
// offscreen platform: units_tests Startup|TimeDisplay|Model [QtTest args].

#include <QApplication>

#include <cstdio>
#include <cstring>

int RunStartupTests(int argc, char** argv);
int RunTimeDisplayTests(int argc, char** argv);
int RunModelTests(int argc, char** argv);

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s Startup|TimeDisplay|Model [QtTest arguments]\n", argv[0]);
    return 2;
  }
  const char* group = argv[1];
  argv[1] = argv[0];
  if (std::strcmp(group, "Startup") == 0) return RunStartupTests(argc - 1, argv + 1);
  if (std::strcmp(group, "TimeDisplay") == 0) return RunTimeDisplayTests(argc - 1, argv + 1);
  if (std::strcmp(group, "Model") == 0) return RunModelTests(argc - 1, argv + 1);
  std::fprintf(stderr, "unknown group %s\n", group);
  return 2;
}
