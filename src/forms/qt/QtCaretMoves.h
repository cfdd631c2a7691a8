#pragma once

#include <QString>

// Where the keys of a Windows edit box put its caret in a line of text:
// Left and Right one character on from the caret, with Ctrl to the
// previous or next start of a word (or an end of the text), Home and End to
// the ends; without Shift a selection ends there, with Shift its other end
// stays. Words are what spaces separate, so a time text ("00:01:02:03.4")
// is one word from end to end, as Windows' edit box has it.
//
// It knows nothing of drawing, focus or the clipboard.
namespace QtCaretMoves {

enum class TMove { Left, Right, Home, End };

struct TSelection {
  int anchor = 0;
  int caret = 0;
};

TSelection After(TSelection now, TMove move, bool byWord, bool extend, const QString& text);

}  // namespace QtCaretMoves
