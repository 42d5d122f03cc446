#pragma once
// The form generator: reads one form part, a template in a small line-based
// tag language, and writes the matching part of a service-order document at
// the caret of a text control: for every section a heading field with an
// info field, for every element a heading field with an info field, its
// wording and a search field. The fields carry the control strings that the
// field actions evaluate later. The same generator makes a sub-form, which
// takes over only the elements of the main form that belong to it.

#include "wordproc/planner/form_control_strings.h"
#include "wordproc/ui/tav_text_control.h"

#include <QString>
#include <QStringList>

class TFormulargenerierer {
public:
    explicit TFormulargenerierer(TTavTXTextControl *ATX);

    // Writes the part: Datei is the part file's name, Abschnitt the number
    // of its first section, UName the sub-form's name (empty: the main form).
    void Formulargenerierung(const QString &AKuerzel, const QString &Datei, int Abschnitt,
                             const QStringList &SL, const QString &UName);

    TTavTXTextControl *TX = nullptr;
    // The main form when a sub-form is generated; its fields decide which
    // elements the sub-form gets.
    TTavTXTextControl *TXH = nullptr;
    QString Kuerzel;
    TSuchangabenFeld Suche;
    int SucheNr = 0;
    QString S;
    TTxFeldData FDInfo;
    TTxFeldData FDSuch;
    TTxFeldData FDAbsch;
    int AbschnittNummer1 = 0;
    int AbschnittNummer2 = 0;
    bool isAbschnitt = false;
    bool InUnterformularDrin = true;
    QString UnterformularParameter;
    bool UnterformularName = true;
    bool UnterformularInhalt = true;
    bool UnterformularAnfang = false;
    bool Hauptformular = true;
    bool DiesesElementNicht = false;

private:
    void zeileVerarbeiten();
    void elementZuruecksetzen();
    // An element, or with Abschnitt the section whose first element starts.
    void elementSchreiben(bool Abschnitt);
    void wortlautSchreiben(const QString &Text);
    // A field at the caret; 0 when the main form has no place for it (with
    // Pruefen) or the control refused it.
    int feldSchreiben(const QString &Text, int Art, const QString &Name, const QString &Inhalt,
                      bool Pruefen, TTxFeldData &FD);
    void schreibe(const QString &Text);
    void stil(int Groesse, int Farbe, const QString &Schrift, int Rahmen);
    QString namensZusatz() const;

    QString FDatei;
    QString FUName;
    QString FName;
    QString FWinfahne;
    QString FWortlaut1;
    QString FWortlaut2;
};

// A generator on TX with the main form TXH runs Formulargenerierung once.
void FormularErzeugenAusListe(const QString &Kuerzel, const QString &Datei, const QString &UName,
                              int Abschnitt, TTavTXTextControl *TXH, TTavTXTextControl *TX,
                              const QStringList &SL);
// The part file at Pfad, when it exists, as lines into FormularErzeugenAusListe;
// a missing file writes nothing.
void FormularErzeugenAusDatei(const QString &Kuerzel, const QString &Pfad, const QString &Datei,
                              int Abschnitt, TTavTXTextControl *TXH, TTavTXTextControl *TX,
                              const QString &UName);
