#pragma once

// Linking CountingAllocator.cpp into a binary replaces its global operator
// new with one that counts, so a test or benchmark can see whether a piece of
// code allocates. It lives in a translation unit of its own so that the
// compiler never inlines the replacement into its callers.

long AllocationCount();
