#pragma once
// The program's help as a text work of its own: each topic is one verse of
// the work "VeskHelp". The help is assembled on the user's machine from the
// help sources (".ewf") of the program and of the loaded works, filtered by
// the features this installation offers (the availability string), and
// compiled in the help folder through the engine's own import and index
// generation. This header holds the availability string and its condition
// language, the assembly, the topic index, the compilation and the work
// class TVeskHelp; help_html.h turns topics into pages.

#include "core/vocabulary/base_object.h"
#include "core/vocabulary/verse_address.h"
#include "core/vocabulary/work_descriptor.h"
#include "textengine/wordindex/index_passes.h"
#include "textengine/works/extended_works.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TVeskHelpHtml;

// --- Names -------------------------------------------------------------------

inline constexpr char kHilfeKompname[] = "VeskHelp";
inline constexpr int32_t kHilfeBibNr = 255;
// The two-letter code of the regional songbook family, as its component
// names begin ("Eg_All").
inline constexpr char kGesangbuchFamilie[] = "Eg";
// The standard help source of the German interface.
inline constexpr char kHilfeStandardQuelle[] = "Tavro_HilfeStd";
// The marker byte that starts a topic in a help source ("¤", Windows-1252).
inline constexpr char kHilfeThemaAnfang = '\xA4';

// A help source that cannot be assembled or compiled: the error number of
// the last-error channel and the file or step it concerns.
class EHilfeFehler : public ETavroException {
public:
    EHilfeFehler(int32_t ANr, const QString &AText);
    int32_t Nr;
};

// --- Availability string -------------------------------------------------------

// What the availability string is made of; the default reads the program's
// availability table, the included components and the loaded works.
struct THilfeVerfuegbarkeit {
    // The names of the set flags from vfgHilfeAnfang to vfgHilfeEnde, in
    // enumeration order, with their prefix ("vfgTypNeben").
    QStringList Flags;
    // The component names of the included-components list, in its order.
    QStringList Komponenten;
};

// The included components; the module services install their list, unset
// there are none.
extern std::function<QStringList()> GlobalHilfeKomponenten;

THilfeVerfuegbarkeit HilfeVerfuegbarkeitLesen();
// " VeskHelp", a blank and each flag name less its first three characters,
// " Y" and each component, a blank, then the family word.
QByteArray VerfuegbarkeitSammeln(const THilfeVerfuegbarkeit &Quellen);
// The same from the program's state; logs the result to the step log.
QByteArray VerfuegbarkeitSammeln();
// The "Y" words of the included components, each followed by a blank.
QByteArray KomponentenSammeln();

// The integer before the first blank (0 when none or no number).
int HilfeFunktionsumfang(const QByteArray &Verfuegbarkeit);
// The condition test: every blank-separated word of the condition holds.
bool HilfeBedingungErfuellt(const QByteArray &Verfuegbarkeit, const QByteArray &Bedingung);

// --- Assembly --------------------------------------------------------------------

// The lines of a source text, split at LF with a CR before it dropped; a
// final line end adds no empty line.
QList<QByteArray> HilfeQuelleZeilen(const QByteArray &Text);

// The source filter: removes the lines of topics whose "giftopic" condition
// fails and the conditional lines ("|g" condition "|N" text) whose
// condition fails.
void HilfeQuelleFiltern(const QByteArray &Verfuegbarkeit, QList<QByteArray> &Zeilen);

// The assembled source, the compiled text and its indexes in the help folder.
inline constexpr char kHilfeQuelle[] = "VeskHelp.ewf";
inline constexpr const char *kHilfeErzeugteDateien[] = {
    "VeskHelp.evt", "VeskHelp.inh", "VeskHelp.bax", "VeskHelp.bw1", "VeskHelp.bw2", "VeskHelp.bw3"};

// Where the assembly and compilation reach the rest of the program; the help
// manager and the help window install the user-interface parts.
struct THilfeUmgebung {
    // The help folder (vt7Hilfe); empty: the folder table's.
    QString Hilfeordner;
    // The Alt key is held down at this moment.
    std::function<bool()> AltGedrueckt;
    // The help window closes its help work before the files change.
    std::function<void()> HilfeGeaendert;
    // The splash window: whether one is shown, show it with a text, add a
    // progress mark, close it.
    std::function<bool()> SplashSichtbar;
    std::function<void(const QString &Text)> SplashZeigen;
    std::function<void()> SplashPunkt;
    std::function<void()> SplashSchliessen;
};
extern THilfeUmgebung GlobalHilfeUmgebung;

// The name of the standard source for the interface language.
QString HilfeStandardQuelleName();
// The assembled source text (the standard source followed by the topics of
// every loaded work with its own help source), before filtering.
QByteArray HilfeQuelleZusammenstellen();
// Assembles "VeskHelp.ewf" in the help folder when the availability string
// differs from the one of the last compilation and deletes the compiled
// files. A failure shows the error box and leaves the previous source.
void HilfeErzeugen(const QByteArray &Verfuegbarkeit);
// The assembly into a folder without the checks of the settings; raises
// ETavroException when the source cannot be written.
void HilfeQuelleSchreiben(const QString &Ordner, const QByteArray &Verfuegbarkeit,
                          const QByteArray &Quelle);

// --- Topic index ---------------------------------------------------------------------

// The index lines (title "|" identifier "|" condition) of a source text.
QList<QByteArray> ThemenIndexZeilen(const QByteArray &Quelle);
// Writes the topic index beside the source, with the extension ".inh".
void ThemenIndexErzeugen(const QString &Quelldatei);

// --- Compilation -----------------------------------------------------------------------

// The descriptor of the help work; not one of the descriptor table.
PBibDesc HilfeDesc();
// The address of topic n (from 0): book n / 81 + 1, chapter (n / 9) mod 9 + 1,
// verse n mod 9 + 1.
TStelle HilfeThemaStelle(int n);

// Compiles the help in the folder when the availability string differs from
// the stored one and the settings file is writable; afterwards Hilfedaten
// holds an open help work (read-only when it was not open).
void HilfeKompilieren(const QString &Ordner, const QByteArray &Verfuegbarkeit,
                      std::unique_ptr<TVeskHelpHtml> &Hilfedaten);
// The compilation itself into a folder that holds "VeskHelp.ewf"; raises
// ETavroException or leaves the last error set when a step fails.
void HilfeUebersetzen(const QString &Ordner, const QByteArray &Verfuegbarkeit);
// Opens the help work of a folder; nullptr when it cannot be opened.
std::unique_ptr<TVeskHelpHtml> HilfeOeffnen(const QString &Ordner, bool RW,
                                            const QByteArray &Verfuegbarkeit);

// The help work class.
class TVeskHelp : public TExtBibel {
public:
    // Pass 1 of the verse index numbers the topics from 0.
    void BaxP1() override;
    // The next topic address while the verse index is built.
    void BAXp1Stelle(TPassDatei &F, TStelle &St, TGenBaxData &Daten) override;
    // Word index 3 holds the topic identifiers, upper-cased.
    void BawHoleNextWortA(const TTextAnsi &Daten, int &Pos, int MaxLen, QByteArray &Wort) override;
    // A topic's text with the source's line breaks as code 29.
    void Get_vers_buf(TTextAnsi &Daten) override;

protected:
    int FThemaNr = 0;
};

// Registers TVeskHelp in the work factory (idempotent).
void RegistriereHilfeKlassen();
