#pragma once

#include "QtCharacterCells.h"

#include <QRect>
#include <QString>

#include <vector>

class QWidget;

// The time box's cheap redraw, for the common case of a digit or a few
// changing while nothing is selected: the characters' cells copied
// straight into the window's backing store, which is exactly what a paint
// would put there, and only that stretch sent to the screen, bypassing
// Qt's painting. It decides nothing about what changed and draws nothing
// but the cells.
namespace QtCellsToScreen {

// The cells of text from index from on, character i at left + offsets[i]
// and top in box's coordinates, filling changed exactly. False where the
// window cannot take them so (not on the screen, scaled, a backing store of
// another kind) or they would not fill changed: the box paints as usual.
bool Copy(QWidget& box, QtCharacterCells& cells, const QString& text, int from, int left,
          const std::vector<int>& offsets, int top, const QRect& changed);

}  // namespace QtCellsToScreen
