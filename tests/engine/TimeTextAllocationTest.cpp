/*
 * Checks that formatting elapsed times allocates nothing once both strings have reached their
 * largest size, by comparing the allocation count before and after many calls.
 */
#include "CountingAllocator.h"
#include "TimeText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TimeTextAllocation, NoneOnceTheTextsHaveGrown) {
  std::string display, number;
  const TElapsedTime widest{2147483647, 23, 59, 59, {}};
  FormatElapsedTime(widest, display, number);  // grows both texts to their largest

  TElapsedTime t{};
  const long before = AllocationCount();
  for (int i = 0; i < 100000; ++i) {
    t.Tick();
    FormatElapsedTime(t, display, number);
  }
  FormatElapsedTime(widest, display, number);
  EXPECT_EQ(AllocationCount() - before, 0);
}

TEST(TimeTextAllocation, TheCounterReallyCountsAllocations) {
  const long before = AllocationCount();
  // A hundred characters exceed the in-place buffer of the common std::string implementations, so
  // this has to allocate.
  std::string grown(100, 'x');
  EXPECT_GT(AllocationCount() - before, 0);
  EXPECT_EQ(grown.size(), 100u);
}

}  // namespace
