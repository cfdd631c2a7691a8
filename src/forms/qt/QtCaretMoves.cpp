#include "QtCaretMoves.h"

#include <algorithm>

namespace {

// A word starts at the text's start and after every run of spaces; the
// text's end is a stop too.
bool IsStop(const QString& text, int at) {
  const int end = static_cast<int>(text.size());
  if (at <= 0 || at >= end) return true;
  return text[at - 1] == QLatin1Char(' ') && text[at] != QLatin1Char(' ');
}

int StopBefore(const QString& text, int at) {
  do --at;
  while (at > 0 && !IsStop(text, at));
  return std::max(at, 0);
}

int StopAfter(const QString& text, int at) {
  const int end = static_cast<int>(text.size());
  do ++at;
  while (at < end && !IsStop(text, at));
  return std::min(at, end);
}

}  // namespace

namespace QtCaretMoves {

TSelection After(TSelection now, TMove move, bool byWord, bool extend, const QString& text) {
  const int end = static_cast<int>(text.size());
  int to = now.caret;
  switch (move) {
    case TMove::Left: to = byWord ? StopBefore(text, now.caret) : std::max(now.caret - 1, 0); break;
    case TMove::Right: to = byWord ? StopAfter(text, now.caret) : std::min(now.caret + 1, end); break;
    case TMove::Home: to = 0; break;
    case TMove::End: to = end; break;
  }
  return {extend ? now.anchor : to, to};
}

}  // namespace QtCaretMoves
