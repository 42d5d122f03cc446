#pragma once
// The set-up of the notes dialogs' tests: the German texts, recorded task
// dialogs, and the notes globals over two in-memory stores of the fake work
// manager (the annotations current) and a topic list "vesk" in the notes
// folder.

#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/notes/notes_store.h"
#include "bibhandler/notes/topics.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "tests/bibhandler/notes_fake_work_manager.h"
#include "tests/bibhandler/test_setup.h"
#include "core/vocabulary/last_error.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class NotesDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { stelleAnwendungSicher(); }
    // From SetUp, under ASSERT_NO_FATAL_FAILURE, once the folder exists.
    void notizenEinrichten(const QString &Notizordner)
    {
        ASSERT_NO_FATAL_FAILURE(ladeDeutscheSprache(lang));
        GlobalState.Init();
        GlobalState.F->SetFolder(vt5Notizen, Notizordner);
        rec = RegistriereAufzeichnendeTaskDialoge();
        liste.Verzeichnis = Notizordner;
        liste.DateiName = QStringLiteral("vesk");
        GlobalAnmerkungen = &anmerkungen;
        GlobalThemenNotizen = &themen;
        GlobalNotizen = &anmerkungen;
        GlobalThemenListe = &liste;
    }
    void TearDown() override
    {
        GlobalAnmerkungen = GlobalThemenNotizen = GlobalNotizen = nullptr;
        GlobalThemenListe = nullptr;
        GlobalState.Done();
        lang.reset();
        FehlerZuruecksetzen();
    }
    QStringList meldungen() const { return aufgezeichneteMeldungen(*rec); }

    QTemporaryDir dir;
    std::unique_ptr<TLang> lang;
    std::shared_ptr<TTskDlgAufzeichnung> rec;
    TNotizTestWerkMgr mgr;
    TNotizen anmerkungen{&mgr};
    TNotizen themen{&mgr};
    TThemenListe liste;
};
