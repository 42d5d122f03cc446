#pragma once
// The word processor sits above the shell: HTML pages reach it as data of
// its own format through a hook that the program sets together with the
// word processor.

#include <QByteArray>
#include <QString>

#include <functional>

// The page as data of the word processor's own format. Unset while the
// program has no word processor.
extern std::function<QByteArray(const QString &Html)> GlobalHtmlZuTxTextcontrol;
