#pragma once

// The first five steps of the entry block: the platform's application
// object started, its title set, the three windows created in their fixed
// order, none of them shown. The program runs them before its loop; tests
// that build the program's windows in their own process run the same.

extern const char ApplicationTitle[];

void CreateTheWindows();
