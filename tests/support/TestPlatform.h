#pragma once

#include "Native.h"

// The platform the tests run the windows on: the backend's own, except that
// a test can make the system run out of timers (TestDriver.h). The
// backends' test drivers reach the real timer behind a test one here.
namespace TestPlatform {

TNativeTimer& RealTimer(TNativeTimer& timer);

}  // namespace TestPlatform
