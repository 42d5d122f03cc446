#pragma once
// A program folder of its own for each test of the main program: the
// language table of the build beside the program, home and runtime folders
// inside the temporary folder, the start steps traced and messages recorded.

#include "bibhandler/handler/bib_handler.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/main_window.h"
#include "shell/ui/program_start.h"
#include "core/vocabulary/last_error.h"
#include "tests/shell/tips_clock.h"
#include "tests/support/event_waits.h"
#include "tests/support/fixture_work.h"
#include "textengine/works/bible_work.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace programmordner {

// The application object, named after the main program.
inline QCoreApplication &app() { return testApplication("veskmain"); }

// Two fixture works, "Bibel57" and "Einheit", of these verses in <Dir>/KompData,
// and the settings lines naming them.
inline QString zweiFixtureWerke(const QString &Dir, const std::vector<FixtureVerse> &Verse,
                                const QString &Weitere = QString())
{
    const QString daten = Dir + QStringLiteral("/KompData");
    for (const char *k : {"Bibel57", "Einheit"}) {
        const QString name = QString::fromLatin1(k);
        QDir().mkpath(daten + QLatin1Char('/') + name);
        FixtureWork w;
        QString fehler;
        EXPECT_TRUE(buildFixtureWork(daten + QLatin1Char('/') + name, name,
                                     QStringLiteral("Testausgabe"), Verse, w, &fehler))
            << fehler.toStdString();
        RegistriereBibelKlasseFuer(name);
    }
    RegistriereBibelKlassen();
    return QStringLiteral("[Pfade]\nDataVerz=") + daten
           + QStringLiteral("\n[Komponenten32]\nBibel57=%\nEinheit=%\n") + Weitere;
}

class ProgrammOrdner : public ::testing::Test {
protected:
    void SetUp() override
    {
        app();
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/home")).toLocal8Bit());
        qputenv("HOME", (dir.path() + QStringLiteral("/home")).toLocal8Bit());
        // A channel of our own, so that no other program's instance answers.
        const QString laufzeit = dir.path() + QStringLiteral("/run");
        QDir().mkpath(laufzeit);
        QFile::setPermissions(laufzeit, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", laufzeit.toLocal8Bit());
        prog = dir.path() + QStringLiteral("/prog");
        QDir().mkpath(prog);
        programm = prog + QStringLiteral("/veskmain");
        QFile::copy(QStringLiteral(VESK_BINARY_DIR "/apps/veskmain/Tavro.tvz"),
                    prog + QStringLiteral("/Tavro.tvz"));
        GlobalStartTrace = [this](const QString &s) { trace << s; };
        // Messages are recorded, never shown: a modal box would stop the test.
        dialoge = RegistriereAufzeichnendeTaskDialoge();
        TippsUm(NachtsOhneTipp());
    }
    void TearDown() override
    {
        GlobalStartTrace = nullptr;
        GlobalState.F.reset();
        GlobalState.AppNachPrgEnde.clear();
    }
    // Writes vesk.ini beside the program.
    void ini(const QString &text)
    {
        QFile f(prog + QStringLiteral("/vesk.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }

    QTemporaryDir dir;
    QString prog;
    QString programm;
    QStringList trace;
    std::shared_ptr<TTskDlgAufzeichnung> dialoge;
};

// A program that the test starts into `lauf`; the end of the test closes it,
// answering its questions with yes, and frees the handler and the
// availability state.
class LaufendesProgramm : public ProgrammOrdner {
protected:
    void SetUp() override
    {
        ProgrammOrdner::SetUp();
        if (HasFatalFailure())
            return;
        LoescheFehler();
    }
    // Ends the program as the user does (questions answered with yes) and
    // frees the handler and the availability state.
    void programmBeenden()
    {
        dialoge->Antworten = {mrYes, mrYes, mrYes};
        lauf->MainForm->close();
        lauf->Ende();
        lauf.reset();
        DoneBibHandler();
        VerfuegbarZuruecksetzen();
        LoescheFehler();
    }
    void TearDown() override
    {
        if (lauf) {
            if (lauf->MainForm && lauf->MainForm->isVisible()) {
                dialoge->Antworten = {mrYes, mrYes, mrYes};
                lauf->MainForm->close();
            }
            lauf->Ende();
            lauf.reset();
        }
        ProgrammOrdner::TearDown();
        DoneBibHandler();
        VerfuegbarZuruecksetzen();
        LoescheFehler();
    }

    std::unique_ptr<TProgrammLauf> lauf;
};

} // namespace programmordner
