#pragma once
// The decisions of the first service book's form choice: which base form or
// special form, which parts of the base form, which theme; what the dialog
// enables and shows for that choice; the readings of the occasion or the
// theme; the list of form-part files and the planner record. The dialog
// copies its panels and lists in and shows what this object decides.

#include "wordproc/planner/service_book_calendar.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

// The tags of the choice panels. The part panels of the two base forms
// share the tags of parts B, C and D.
enum ZivPanelTag : int {
    zpGF1TeilA = 0,
    zpGrundform = 1,
    zpAbendmahl = 2,
    zpGF1Form = 3,
    zpStandardAuswahl = 4,
    zpGF2TeilA = 5,
    zpTeilB = 6,
    zpTeilC = 7,
    zpTeilD = 8,
};
inline constexpr int kZivPanelTags = 9;

// The buttons of the part panels of base form I (their numbers are their
// positions).
QStringList ZivGF1TeilA(); // "A", "A1", "A2", "A3"
QStringList ZivGF1TeilB(); // "B" .. "B5"
QStringList ZivGF1TeilD(); // "D" .. "D3"

// The special forms: index 0 "<Keine besondere Form>", then the 18 forms.
QStringList ZivBesondereFormen();
// The part number of special form Index (1..18); empty for 0 and others.
QString ZivBesondereFormTeil(int Index, bool Abendmahl);

// A comma-separated part list as the file names the generator takes:
// "300a,321" gives "F300a.txt;F321.txt"; empty for an empty list.
QString ZivTeileAlsDateien(const QString &Teile);

// What the dialog shows and enables for the current choice.
struct ZivAnzeige {
    bool GrundformAktiv = true;
    bool GrundformHervorheben = true;
    bool ZurueckAktiv = false;
    bool WeiterSichtbar = true;
    bool WeiterAktiv = false;
    bool FertigSichtbar = false;
    bool FertigAktiv = false;
    bool AbendmahlAktiv = true;
    bool TextvorschlaegeSichtbar = false;
    // Base form I, by button number.
    std::array<bool, 4> GF1A{};
    std::array<bool, 8> GF1B{};
    bool GF1C = false;
    std::array<bool, 5> GF1D{};
    // Base form II: the long and short buttons of parts A, B and D.
    bool GF2Teile = false;
    bool GF2C = false;
};

class FirstServiceBookChoice {
public:
    // Kalender is the loaded work with Bible number 136, or nullptr; Themen
    // the lines of its theme file, line 0 standing for no theme.
    FirstServiceBookChoice(ServiceBookCalendar *Kalender, QStringList Themen);

    ServiceBookCalendar *TerminTxkp = nullptr;
    QStringList SL_Gottesdienstinhalt;

    // --- The choice, as the dialog's controls hold it
    QDate Datum;
    QString Anlass; // the occasion list's text
    int Reihe = 0;  // 0..5, "I".."VI"
    int Thema = 0;  // line of the theme file, 0 none
    int Form = 0;   // special form, 0 none
    bool Synchronisieren = true;
    int Seite = 0; // 0 date and form, 1 parts of base form I, 2 of base form II
    // The panels' selections by tag (-1 none); the part tags hold those of
    // the base form whose page they belong to (see Inhalt).
    std::array<int, kZivPanelTags> Inhalte{};
    std::array<int, 4> TeileGF2{}; // A, B, C, D of base form II

    // The selection of a panel by tag; for the shared part tags that of the
    // base form chosen.
    int Inhalt(int Tag) const;
    // A panel of a page (1 or 2; 0 for the panels of page 0) was set.
    void PanelGesetzt(int PanelSeite, int Tag, int Nummer);

    // --- Labels
    int Akt_Id = -1;
    QString PostFixA, PostFixB;
    QString Predigttext, Evangelium, Epistel, AltesTestament;

    // --- Results
    ZivAnzeige Anzeige;
    QString FormulareTeile; // part numbers, comma-separated
    QString Rueckgabe;
    QDate TerminWahl;
    QString NurDatumForm;

    // The theme names (word 1 of each line).
    QStringList ThemenNamen() const;
    // The theme's line word n; empty when missing.
    QString ThemenWort(int Nr) const;

    // The date's series and, with synchronising, its occasion; then the
    // occasion's date is looked up and the labels set, and the view updated.
    void DatumGeaendert();
    // The date of the occasion in the year of the date (today's year when
    // there is none); invalid when there is none.
    QDate AnlassZuDatum();
    void LabelsSetzen();
    // The interface update: what is enabled and shown, the resets of the
    // part panels, the part list.
    void Aktualisieren();
    QString Teileliste() const;

    // The user's changes; each leaves the view and the labels up to date.
    void AnlassGeaendert();
    void ReiheGeaendert();
    void ThemaGeaendert();
    void FormGeaendert();
    // "&Weiter": the page of the base form, part C selected with communion.
    void Weiter();
    void Zurueck();

    // "&Fertigstellen" and "&OK": the part files and the record.
    void Fertigstellen();

private:
    void gf1Regeln();
};
