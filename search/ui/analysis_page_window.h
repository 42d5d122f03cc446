#pragma once
// A page of the text analysis (a synopsis, a comparison of translations, a
// copy of a text-information page) shown in the program's HTML window, where
// its passage links open in a text display.
#include <QString>

// Beschreibung and Zusatz make the window's title. Without a main window
// there is nowhere to show it.
void AnalyseSeiteZeigen(const QString &Html, const QString &Beschreibung, const QString &Zusatz);
