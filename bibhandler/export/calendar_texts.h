#pragma once
// The parts of a calendar entry that document fields show, the date texts
// of the calendar fields, and the defaults of the text-information settings.
// A calendar entry is one text of fields separated by "|", as the calendar
// dialog returns it.

#include <QDate>
#include <QString>
#include <cstdint>

enum TTiKompAnzeige : uint8_t { tikaKuerzel, tikaKomp, tikaLang };

struct TTextinfoKfg {
    bool AnzeigeLang = false;
    TTiKompAnzeige KompAnzeige = tikaKuerzel;
    bool Perikopentitel = false;
    bool TitelStellen = false;
    bool KapitelImmer = false;
    bool Farben = false;
    int32_t MinAnzahl = 0;
    uint32_t TiFarbeNormal = 0;
    uint32_t FarbeHintergrund = 0;
    int32_t Schriftgroesse = 0;

    // The defaults; AnzeigeLang, the colours and the font size stay as they are.
    void Init();
};

// "dd.mm.yyyy" and "yyyy-mm-dd".
QString DatumAlsText(QDate Date);
QString DatumAlsIsoText(QDate Date);
// "dd.mm.yyyy" to "yyyy-mm-dd" by character positions, without a check.
QString DatumstextZuIso(const QString &S);

// The part of an entry text before its "\" addition, without its braces.
QString TerminTextVorZusatz(const QString &S);
// The addition after the "\"; of a text in braces only what they enclose.
QString TerminTextImZusatz(const QString &S);

// The part of the calendar entry Eintrag that a document field of kind Kind
// shows; Aufruf is the caller's type (0, 1 or 2), Vor picks the text before
// the addition for kind 4.
void HoleTerminFeld(int Kind, const QString &Eintrag, bool Vor, QString &S, int Aufruf);
