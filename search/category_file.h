#pragma once
// The categories file of an edition whose term search works with one field
// per category: the field definitions, their choice lists, and the preset a
// link hands to the search dialog.

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

struct TKategorieDef {
    int Nr = 0; // 1-based
    QString Name;
    QString Beschriftung;
    uint32_t Art = 1;   // 1..4
    uint32_t KonNr = 1; // 0 passage field, else word index 1..20
    bool Wortliste = false;
    bool ListeAusIndex = false;
    uint32_t Master = 0; // 1 master, 2 dependent
    uint32_t Termin = 0;
    uint32_t Listenhoehe = 10;
    QString Hint;
};

class IIni;

// Section "Kategorien" and "Kategorie" + n of the file; a missing file gives
// no categories.
std::vector<TKategorieDef> KategorienLesen(const QString &Datei);
std::vector<TKategorieDef> KategorienAusIni(IIni &Ini);
inline constexpr int kKategorienMax = 200;

// The lines of a list section read from the file's text: after the line
// "[" + section + "]" up to the next line starting with "["; empty lines and
// ";" lines skipped, the first "\n" of a line a line break, trailing empty
// entries dropped, and an empty entry in front for no choice.
QStringList KategorieListeLesen(const QString &DateiText, const QString &Abschnitt);
// The text of the categories file as lines (UTF-8 as the settings files).
QString KategorieDateiText(const QString &Datei);
// The entries of a list taken from a word index: sorted, an empty one first.
QStringList KategorieListeAusWoertern(QStringList Woerter);

// Kind 3: the entry an entry with "->" points to (from the third character
// after "->" to the end, without a closing ")"); empty when it has none.
QString KategorieVerweisZiel(const QString &Eintrag);

// Place of field n (1-based) of Anzahl fields in the scroll box.
std::pair<int, int> KategorieFeldPosition(int n, int Anzahl);

// The preset of a link: parts after the first "|", each label "=" value.
// False with fewer than two parts.
bool KategorieVorgabeZerlegen(const QString &Vorgabe,
                              std::vector<std::pair<QString, QString>> &Teile);
// A field's label matches a preset label: lower-cased, without "&".
bool KategorieBeschriftungPasst(const QString &Beschriftung, const QString &Label);

// The calendar button reads a field as "dd.mm.yyyy" by character positions;
// an invalid date gives Heute.
QDate KategorieDatum(const QString &Text, const QDate &Heute);
