#pragma once
// The word lookup of the search dialog as data: the lookup text built from
// the options, the rows of the word list and the text handed over to the
// term field.

#include "textengine/lists/word_list.h"

#include <QString>

#include <functional>
#include <vector>

// Options count only when ticked, visible and enabled; the caller decides.
QString HoleSuchtext(const QString &Eingabe, bool Namensliste, bool Thematisch, bool Weit,
                     bool Lemma);

// The case rule: a word whose second character is an upper-case letter A to
// Z or a character of code 142 or 192 to 222 is shown in the index's
// lower-case form.
bool KleinschreibungNoetig(const QString &Wort);

// What a row of the list shows.
struct TWortZeilenText {
    QString Wort;
    QString Anzahl;
    QString Marke;
    bool Grau = false;
    bool NurTrenner = false;
};
// Klein gives the index's lower-case form of a word.
TWortZeilenText WortZeilenText(const TWort &W,
                               const std::function<QString(const QString &)> &Klein);
// The hint of a row.
QString WortZeilenHinweis(const TWort &W);

struct TUebernahmeZeile {
    const TWort *Wort;
    bool Markiert;
};
struct TUebernahmeOptionen {
    bool KannLemmatisierung = false;
    bool LemmaBox = false;
    bool ThematischBox = false;
    bool Hebraeisch = false;
};
// The text "&Ersetzen" and "Erg&änzen" hand over; empty when nothing is taken.
QString UebernahmeText(const std::vector<TUebernahmeZeile> &Zeilen, const TUebernahmeOptionen &O,
                       const std::function<QString(const QString &)> &Klein);
