// The behaviour tests' main: the toolkit is released before the program's
// static objects go, as the entry block's run time does, so that no
// toolkit object outlives what it refers to.

#include "Native.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Listing the tests (ctest's discovery) starts no toolkit, so there is
  // none to release, and there may be no display to start one on.
  if (!GTEST_FLAG_GET(list_tests)) NativePlatform().Shutdown();
  return result;
}
