#pragma once
// The hand-over of a song number to the outside hymnal program sits above
// the shell: song references and the word processor's "GL" fields reach it
// through a hook that the program sets at start-up.

#include <functional>

class QString;

// Hands a song number to the outside hymnal program. Unset, the caller says
// that the hand-over is not available.
inline std::function<void(const QString &Nummer)> GlobalSendeLiedAnGesangbuch;
