#pragma once

#include "Native.h"

#include <memory>

class QWidget;

// The Qt widget for each kind of control, inside the given parent widget.
std::unique_ptr<TNativeControl> CreateQtControl(TControlKind kind, QWidget* parent,
                                                TNativeControlEvents& events);
