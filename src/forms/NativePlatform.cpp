// A program uses its backend's platform as it is. Tests link a platform of
// their own instead of this one.

#include "Native.h"

TNativePlatform& NativePlatform() { return BackendPlatform(); }
