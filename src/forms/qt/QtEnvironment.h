#pragma once

// What the program settles from its environment before Qt starts: which Qt
// platform to ask for, the cheapest way for it to redraw, a session bus it
// must not start, and a display it cannot do without. A display that
// cannot be opened ends the process here, with one line saying which, and
// exit code 1.
void PrepareQtEnvironment();
