#pragma once
// The program's command line, handled in three phases of the start-up: the
// settings folder before anything else, the test switches while the main
// form is created, and the requests to open passages, songs or a file of
// passages once the main window runs (also for the arguments a second
// instance hands over). Beside it the help-id table that gives every command
// a help context and a help topic name.

#include "core/vocabulary/link_info.h"
#include "core/vocabulary/work_descriptor.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class QObject;

enum PrgParTime : uint8_t { pptStart, pptFormCreate, pptRun };

// What the command line needs of the shell and the Bible handler; installed
// by the shell at start-up. Without them the availability switches do
// nothing and the run phase opens nothing.
struct TProgParDienste {
    // Clears the availability flag vfgWindowsNT ("/win9x").
    std::function<void()> WindowsNTLoeschen;
    // True while the availability flag vfgGrund is set.
    std::function<bool()> GrundVerfuegbar;
    // The slot of the first work of a translation order whose feature flag
    // tisNr is as State (0 for none).
    std::function<uint8_t(uint8_t Reihenfolge, TTextausgabenIst tisNr, bool State)>
        ErsteUebersIstTis;
    // Hands a reference to the main window, which shows it.
    std::function<void(TVerweisInfo &Info)> FkSendAppInfo;
};
extern TProgParDienste GlobalProgParDienste;

class TProgPar {
public:
    // Every argument of the program's command line (without the program
    // itself), in order.
    static void ProgrammParameters(PrgParTime Phase);
    static void ProgrammParameters(const QStringList &Args, PrgParTime Phase);
    // The command line the start was given (the program first); until it is
    // set, the process's own.
    static void KommandozeileSetzen(const QStringList &Args);
    static void ProgrammParameter(const QString &Par, PrgParTime Phase);
};

// The passages of a "/kd:" file: of every line (cut to 255 characters) that
// contains "Bibel", the text after its first "="; empty for a file that
// cannot be read.
QStringList KdDateiStellen(const QString &Dateiname);
QStringList KdTextStellen(const QByteArray &Inhalt);

class THilfeIdHandler {
public:
    // Gives every action of the list, in order, the next help context
    // (property "HelpContext"), starting at -1000 and counting down.
    void Vorbereiten(const QList<QObject *> &AcList);
    // "cm_" + the action name without its first two characters for a help
    // context given out here; empty for any other.
    QString HoleName(int32_t hc) const;

    int32_t AktHc = -1000;

private:
    QStringList FNamen;
};
extern THilfeIdHandler GlobalHilfeIdHandler;
