#pragma once
// The program information report (its folders, the settings file, the
// availability flags and a file list of the program folder), the
// demonstration programs of the program folder, the three web links and the
// routines for null-terminated 8-bit strings of the shell.
//
// The report is built for the user to read: it is shown, never sent by
// itself, and the values of the shop-login section of the settings file are
// replaced by "***".

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The availability table of the shell, reached by member name; installed by
// the shell at start-up. Without it the report lists no flags and the
// demonstration flags go nowhere.
struct TVerfuegbarkeitsDienst {
    std::function<int()> Anzahl;
    std::function<QString(int Index)> Name;
    std::function<bool(int Index)> Ist;
    std::function<void(const QString &Name, bool Wert)> SetzeNachName;
};
extern TVerfuegbarkeitsDienst GlobalVerfuegbarkeitsDienst;

struct TBerichtAbschnitt {
    QString Name; // "Variablen", "vesk.ini", "Verfügbar", "Dateien"
    QString Text; // lines ended by CR LF
};

QString BerichtVariablen();
// The settings file in use (at most 1 MiB) with the shop login hidden,
// followed by CR LF.
QString BerichtVeskIni();
QString BerichtVerfuegbar();
// The file list of a folder and all its subfolders.
QString BerichtDateien(const QString &Ordner);
// Hides the values of the shop-login section of a settings-file text.
QString BerichtOhneGeheimnisse(const QString &IniText);

std::vector<TBerichtAbschnitt> BerichtAbschnitte();
// The four sections, each under a line "[name]", for showing to the user.
QString ProgrammBericht();
// Called by the help command that produces a report; keeps nothing.
void BerichtNotieren(const QString &Text);

// --- Demonstrations

inline constexpr char kVorfuehrungenOrdner[] = "Vorführungen";
inline constexpr char kVorfuehrungPraefix[] = "Vorfuehrung_";

struct TVorfuehrung {
    const char *Programm; // file name without ".exe"
    const char *Flag;     // the availability member it sets
};
// The twelve known demonstration programs and their availability flags.
const std::vector<TVorfuehrung> &BekannteVorfuehrungen();

// The program's demonstration folder.
QString VorfuehrungsOrdner();
// Copies the demonstration programs of a medium (a drive letter or the
// medium's folder) into the program's demonstration folder, unless the copy
// there is at least as new; true when any was copied or up to date, then the
// availability flags are set anew. Errors are swallowed.
bool VorfuehrungenKopieren(const QString &Medium);
// Sets vfgVorfuehr, vfgVorfAny and the flags of the known programs from the
// demonstration folder.
void VorfuehrungenErmitteln();
// Starts a demonstration program of the folder on the user's request, with
// an explicit (empty) argument list; false when it is not there or does not
// start.
bool VorfuehrungStarten(const QString &Programm);

// --- Web links

struct TWebAdressen {
    QString WebShop = QStringLiteral("https://www.bibelshop.example/digitale-bibelausgaben");
    QString Forum = QStringLiteral("https://forum.tavro.example/");
    QString Homepage = QStringLiteral("https://www.tavro.example/");
};
extern TWebAdressen GlobalWebAdressen;

bool OeffneWebShop();
bool OeffneForum();
bool OeffneHomepage();
// Lets the tip dialog's forum link open the forum page.
void WebLinksInstallieren();

// --- Null-terminated 8-bit strings (in place or into the caller's buffer,
// which must hold the text and its terminator)

char *StrTrimLeftP(char *s);
char *StrTrimRightP(char *s);
char *StrTrimP(char *s);
char *StrCopyTrimP(char *buffer, const char *text);
char *StrCopyFilterP(char *buffer, const char *text, const char *set);
bool StrCharInSetP(const char *set, char c);
