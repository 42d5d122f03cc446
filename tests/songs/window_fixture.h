/*
 * Prepares the global program state for a song window, opens songs in it and takes the state down
 * again. SetUp puts the temporary folders, the settings, the work manager and the message recorder
 * in place, then reads from the sample book the two names that oeffne passes on when it opens a
 * song. TearDown closes the window first and then undoes the globals, because they point at
 * members of the fixture. The static helpers read a built song, and werkzeug runs outside programs
 * on exported files.
 */
#pragma once
// The song window over the sample song book: the program state it needs (a
// settings folder, a private temporary folder, the song settings), the
// song-book adapters, and a recorder of the messages it shows.
#include "core/di_container.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/vocabulary/last_error.h"
#include "songs/ui/song_widget.h"
#include "tests/support/event_waits.h"
#include "tests/support/sample_work.h"
#include "tests/support/test_application.h"
#include "textmodules/adapter_registry.h"
#include "textmodules/song_book_works.h"
#include "textmodules/song_books_catalogue.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace liedfenster {

// Answers at once, so no dialog can block a test. Only TDMessage keeps its text; the other two
// calls just answer false.
struct Meldungen : ITskDlg {
    std::vector<QString> texte;
    int TDMessage(QObject *, const QString &Msg, int, TMsgDlgButtons, TMsgDlgType,
                  const QString &) override
    {
        texte.push_back(Msg);
        return 1;
    }
    bool TDProgrammUpdate(QObject *, const QString &, const QString &) override { return false; }
    bool TDDidYouKnow(QObject *, const QString &, const QString &, const QString &) override
    {
        return false;
    }
};

class LiedFenster : public ::testing::Test {
protected:
    QTemporaryDir dir;
    TKnfLowData kfg;
    TLiedWerkManager mgr;
    // The manager that was in place before the test; TearDown puts it back.
    ILiedWerkMgr *vorher = nullptr;
    std::shared_ptr<Meldungen> meldungen = std::make_shared<Meldungen>();
    QString ordner;
    QString notenName, notenOrdner;
    std::unique_ptr<TWidgetLied> w;

    void SetUp() override
    {
        testApplication();
        ordner = sampleWorkFolder(QStringLiteral("WT_Lieder.inh"));
        // A failed assertion here ends SetUp, and the test body is then not run.
        ASSERT_FALSE(ordner.isEmpty()) << kNoSampleWork;
        GlobalState.Init();
        QDir(dir.path()).mkpath(QStringLiteral("ini"));
        QDir(dir.path()).mkpath(QStringLiteral("tmp"));
        // Redirected after Init, so that "lied.ini" is written to the private folder, where the
        // tests look for it.
        GlobalState.F->SetFolder(vt2Ini, dir.filePath(QStringLiteral("ini")));
        GlobalState.F->SetFolder(vt2Temp, dir.filePath(QStringLiteral("tmp")));
        kfg.KfgLied.DaDimensions.InitDimensions(false);
        kfg.KfgLied.DaDimensions.LiedSchrift[2].SollEin = true;
        kfg.KfgLied.DaDimensions.HoeheFix = false;
        kfg.SetBool(kbLiedAllgSaveStueck, true);
        GlobalState.FKfg = &kfg;
        RegistriereTextmodule();
        vorher = GlobalLiedWerkMgr;
        GlobalLiedWerkMgr = &mgr;
        auto m = meldungen;
        GlobalDiContainer.RegisterType<ITskDlg>([m] { return m; });
        // Clears an error left by earlier work, so that HoleFehler reports only what happens from
        // here on.
        LoescheFehler();
        TLiedDatenLeser leser(ordner, QString::fromUtf16(kBeispielLiederbuch));
        ASSERT_NE(leser.Liedwerk, nullptr);
        // Fills both names by reference; the reader itself is gone when SetUp ends.
        leser.Liedwerk->HoleNotenAusgabe(notenName, notenOrdner);
    }
    void TearDown() override
    {
        // The window goes first, while the settings and the manager are still in place.
        w.reset();
        GlobalDiContainer.RegisterType<ITskDlg>([] { return std::shared_ptr<ITskDlg>(); });
        GlobalLiedWerkMgr = vorher;
        GlobalState.FKfg = nullptr;
        GlobalState.Done();
        LoescheFehler();
    }
    // Opens a song in a new, shown song window.
    TWidgetLied &oeffne(const QString &nr)
    {
        // Replaces and destroys a window opened before, so a reference from an earlier call is
        // then no longer valid.
        w = std::make_unique<TWidgetLied>(nullptr);
        w->AfterConstruction();
        w->resize(700, 900);
        w->show();
        // Failure is not returned here; the caller has to look at Running and HoleFehler.
        w->LiedOeffnen(TVerweisInfo(), false, notenOrdner, notenName, nr);
        return *w;
    }
    // The chord names of the song in column order.
    static std::vector<std::string> akkorde(const TLiedImFertigFormat &L)
    {
        std::vector<std::string> r;
        // Goes through the slots one after the other, so column order holds within each chord
        // stream. Columns start at 2, and empty names are left out, so the size is the number of
        // named chords.
        for (int s = 1; s <= kLastSongSlot; ++s)
            if (TAkkordStream *a = L.AkkordStreamIn(s))
                for (int i = 2; i < a->Count(); ++i) {
                    const std::string n = a->GetItem(i)->Inhalt[0][0].vorne;
                    if (!n.empty())
                        r.push_back(n);
                }
        return r;
    }
    static int notenStreams(const TLiedImFertigFormat &L)
    {
        int n = 0;
        for (int s = 1; s <= kLastSongSlot; ++s)
            n += L.NotenStreamIn(s) != nullptr;
        return n;
    }
    static int textStreams(const TLiedImFertigFormat &L)
    {
        int n = 0;
        for (int s = 1; s <= kLastSongSlot; ++s)
            n += L.TextStreamIn(s) != nullptr;
        return n;
    }
};

// Runs a tool and gives its standard output; fails the test when it cannot.
inline QByteArray werkzeug(const QString &programm, const QStringList &argumente,
                           QByteArray *fehler = nullptr)
{
    QProcess p;
    // Waits up to five minutes for the program to end.
    p.start(programm, argumente);
    EXPECT_TRUE(p.waitForFinished(300000)) << programm.toStdString();
    if (fehler)
        *fehler = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << programm.toStdString() << " "
                               << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

} // namespace liedfenster
