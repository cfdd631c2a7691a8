#pragma once

// What the program settles from its environment before Qt starts: which Qt
// platform to ask for, the cheapest way for it to redraw, a session bus it
// must not start, and a display it cannot do without. A start that lacks
// the display ends the process here, with one line saying why, and exit
// code 1; so does one that fails inside Qt before the program runs, for
// want of descriptors or anything else (QtStartFailure).
void PrepareQtEnvironment();
