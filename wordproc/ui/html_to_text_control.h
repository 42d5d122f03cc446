#pragma once
// Pages the program makes as HTML (a synopsis) on their way into the word
// processor: the text control loads the HTML itself, but the Greek runs
// marked for the "SIL Galatia" font, a few characters sent as numbered
// placeholders and the width of the first table need help.

#include <QByteArray>
#include <QString>

class TTXTextControl;

// The page as data of the control's own format (".txm").
QByteArray HtmlInTextControl(const QString &Html);

// The steps on a control of the caller's: the control then holds the page.
QByteArray HtmlTransform(TTXTextControl &TX, const QString &Html);
