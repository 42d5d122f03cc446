// The notes life cycle over a notes folder: loading the annotations, the
// index and the current topic, saving them (never over a file that was not
// read whole), freeing them, and deleting a note after a question.

#include "bibhandler/notes/notes_life_cycle.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/bible_number_list.h"
#include "bibhandler/notes/notes_store.h"
#include "bibhandler/notes/topics.h"
#include "core/code_pages.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/text_codec.h"
#include "core/vesk_ini.h"
#include "tests/bibhandler/test_files.h"
#include "tests/bibhandler/test_setup.h"
#include "tests/support/fixture_work.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kKopf = QString::fromUtf16(kNotizDateiKopf);
const QString kIndexKopf = QString::fromUtf16(kThemenDateiKopf);
// A separate record of a work that is not loaded: the store cannot be read.
const QString kFremdesWerk = QStringLiteral("$FF2B0310") + QChar(kNotizHervor)
                             + QStringLiteral("A");

// Runs the life cycle functions on the real globals over a temporary notes folder, with dialogs
// recorded in rec instead of shown. Tests write their files first, then call NotizenLaden, and
// judge the outcome by the globals, the recorded calls and the bytes on disk.
class NotesLifeCycle : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ordner = dir.filePath(QStringLiteral("Notizen"));
        QDir().mkpath(ordner);
        // A failed assertion in a helper merely leaves the helper; this wrapper ends SetUp too.
        // The texts are needed because tests compare German messages.
        ASSERT_NO_FATAL_FAILURE(ladeDeutscheSprache(lang));
        GlobalState.Init();
        // NotizenLaden and NotizenSpeichern take no path; this entry leads them to the test's
        // folder.
        GlobalState.F->SetFolder(vt5Notizen, ordner);
        rec = RegistriereAufzeichnendeTaskDialoge();
        InitBibHandler(false, false, nullptr);
        // Tests check the error state for 0, so nothing from the set-up may remain in it.
        FehlerZuruecksetzen();
    }
    void TearDown() override
    {
        // The notes go before the handler and the program state are torn down. The result is
        // ignored: a test may already have freed them, and then it is false.
        NotizenFreigeben(nullptr);
        DoneBibHandler();
        GlobalState.Done();
        lang.reset();
        resetEngineHooks();
        FehlerZuruecksetzen();
    }
    // Names a file inside the notes folder. Files meant to lie outside it are built from dir, its
    // parent.
    QString pfad(const QString &name) const { return ordner + u'/' + name; }
    QStringList meldungen() const { return aufgezeichneteMeldungen(*rec); }

    QTemporaryDir dir;
    QString ordner;
    std::unique_ptr<TLang> lang;
    std::shared_ptr<TTskDlgAufzeichnung> rec;
};

TEST_F(NotesLifeCycle, FreshFolderLoadsAndSavesQuietly)
{
    // A settings file that may not be written does not keep the notes from
    // being saved: they live in the notes folder.
    GlobalVeskIni = std::make_shared<TVeskIni>(dir.filePath(QStringLiteral("vesk.ini")));
    GlobalVeskIni->SetWriteDisabled(true);
    NotizenLaden(nullptr);
    // Fatal on failure, because the next lines dereference these pointers.
    ASSERT_TRUE(GlobalAnmerkungen && GlobalThemenNotizen && GlobalThemenListe);
    // GlobalNotizen is no third store but points to whichever of the two is current; with no topic
    // named, that is the annotations.
    EXPECT_EQ(GlobalNotizen, GlobalAnmerkungen);
    EXPECT_EQ(GlobalThemenListe->Count(), 0);
    EXPECT_TRUE(rec->Aufrufe.empty());

    EXPECT_TRUE(NotizenSpeichern(nullptr));
    EXPECT_TRUE(rec->Aufrufe.empty());
    EXPECT_EQ(lies(pfad(QStringLiteral("vesk.anm"))), utf8Datei({kKopf}));
    // The second line of the index names the current topic. It is written even when empty, so that
    // the topic entries keep starting on line three.
    EXPECT_EQ(lies(pfad(QStringLiteral("vesk.thn"))), utf8Datei({kIndexKopf, QString()}));

    EXPECT_TRUE(NotizenFreigeben(nullptr));
    EXPECT_EQ(GlobalNotizen, nullptr);
    // The result tells whether there was anything to free, hence false on the second call.
    EXPECT_FALSE(NotizenFreigeben(nullptr));
    // Without the objects saving has nothing to do.
    EXPECT_TRUE(NotizenSpeichern(nullptr));
    // The settings object is global and its path lies in this test's temporary folder, so it must
    // not live on into the next test.
    GlobalVeskIni.reset();
}

TEST_F(NotesLifeCycle, CurrentTopicBecomesTheCurrentStore)
{
    // The entry carries the count -1. Loading the empty topic file replaces it with 0, which the
    // save then writes to the index.
    schreibe(pfad(QStringLiteral("vesk.thn")), utf8Datei({kIndexKopf, QStringLiteral("psalmen"),
                                                          QStringLiteral("psalmen\tPsalmen\t-1")}));
    schreibe(pfad(QStringLiteral("psalmen.thm")), utf8Datei({kKopf}));
    NotizenLaden(nullptr);
    EXPECT_TRUE(rec->Aufrufe.empty());
    // Naming a topic on line two is enough to make the topic store the current one.
    EXPECT_EQ(GlobalNotizen, GlobalThemenNotizen);
    EXPECT_EQ(GlobalThemenListe->HoleThema(0)->GetAnzahl(), 0);
    EXPECT_TRUE(NotizenSpeichern(nullptr));
    EXPECT_EQ(
        lies(pfad(QStringLiteral("vesk.thn"))),
        utf8Datei({kIndexKopf, QStringLiteral("psalmen"), QStringLiteral("psalmen\tPsalmen\t0")}));
    // The backup holds the index as it was before the save, still with -1.
    EXPECT_EQ(
        lies(pfad(QStringLiteral("vesk.~th"))),
        utf8Datei({kIndexKopf, QStringLiteral("psalmen"), QStringLiteral("psalmen\tPsalmen\t-1")}));
}

TEST_F(NotesLifeCycle, InvalidAnnotationsAreNeverWrittenOver)
{
    // The key starts with FF, work number 255, for which no work is loaded, so the annotations
    // cannot be read whole.
    const QByteArray anm = utf8Datei({kKopf, kFremdesWerk});
    schreibe(pfad(QStringLiteral("vesk.anm")), anm);
    schreibe(pfad(QStringLiteral("vesk.thn")),
             utf8Datei({kIndexKopf, QString(), QStringLiteral("psalmen\tPsalmen\t3")}));
    NotizenLaden(nullptr);
    ASSERT_EQ(rec->Aufrufe.size(), 1u); // the load error is shown
    EXPECT_TRUE(GlobalAnmerkungen->Ungueltig);
    EXPECT_EQ(GlobalNotizen, GlobalAnmerkungen);
    rec->Aufrufe.clear();

    // Saving writes the index, skips the invalid store without a message.
    EXPECT_TRUE(NotizenSpeichern(nullptr));
    EXPECT_TRUE(rec->Aufrufe.empty()) << meldungen().join(u'|').toStdString();
    EXPECT_EQ(lies(pfad(QStringLiteral("vesk.anm"))), anm);
    // A skipped store must not leave a backup either, as that could replace a good older one.
    EXPECT_FALSE(QFileInfo::exists(pfad(QStringLiteral("vesk.~an"))));
    // No topic was current, so the count 3 comes back unchanged rather than being recounted.
    EXPECT_EQ(lies(pfad(QStringLiteral("vesk.thn"))),
              utf8Datei({kIndexKopf, QString(), QStringLiteral("psalmen\tPsalmen\t3")}));
}

TEST_F(NotesLifeCycle, TopicThatFailsToLoadLeavesTheAnnotationsCurrent)
{
    const QByteArray thm = utf8Datei({kKopf, kFremdesWerk});
    // The index names the topic on line two but has no entry for it; the topic file is tried all
    // the same.
    schreibe(pfad(QStringLiteral("vesk.thn")), utf8Datei({kIndexKopf, QStringLiteral("psalmen")}));
    schreibe(pfad(QStringLiteral("psalmen.thm")), thm);
    NotizenLaden(nullptr);
    ASSERT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_TRUE(rec->Aufrufe[0].Msg.startsWith(
        QStringLiteral("Beim Laden der Notizen trat jetzt ein Fehler auf:")))
        << rec->Aufrufe[0].Msg.toStdString();
    // The message carries the key that could not be resolved, so the user can find the line.
    EXPECT_TRUE(rec->Aufrufe[0].Msg.contains(QStringLiteral("$FF2B0310")));
    // The failed topic store still exists but is marked invalid, and the current store falls back
    // to the annotations.
    EXPECT_EQ(GlobalNotizen, GlobalAnmerkungen);
    EXPECT_TRUE(GlobalThemenNotizen->Ungueltig);
    // Showing the message uses up the error. Left set, it would look like a failure of the next
    // operation.
    EXPECT_EQ(HoleFehler(), 0);
    rec->Aufrufe.clear();

    EXPECT_TRUE(NotizenSpeichern(nullptr));
    EXPECT_TRUE(rec->Aufrufe.empty());
    EXPECT_EQ(lies(pfad(QStringLiteral("psalmen.thm"))), thm);
}

TEST_F(NotesLifeCycle, CurrentTopicOutsideTheFolderIsNotRead)
{
    // The file outside the folder exists and is valid. Following the name would therefore load it
    // quietly, and the message proves that the name itself is refused.
    schreibe(dir.filePath(QStringLiteral("fremd.thm")), utf8Datei({kKopf}));
    schreibe(pfad(QStringLiteral("vesk.thn")), utf8Datei({kIndexKopf, QStringLiteral("../fremd")}));
    NotizenLaden(nullptr);
    ASSERT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_TRUE(rec->Aufrufe[0].Msg.contains(QStringLiteral("../fremd")));
    EXPECT_EQ(GlobalNotizen, GlobalAnmerkungen);
    // An empty file name shows that the topic store was not tied to any file, so the save below
    // has no target for it.
    EXPECT_TRUE(GlobalThemenNotizen->FNotizDateiname.isEmpty());
    rec->Aufrufe.clear();
    EXPECT_TRUE(NotizenSpeichern(nullptr));
    EXPECT_TRUE(rec->Aufrufe.empty());
}

TEST_F(NotesLifeCycle, MissingWorksStopTheLoadWithTheirOwnMessage)
{
    // Taking the handler away leaves no work to resolve "Joh 3,16" with. The topic file is valid,
    // so its not being loaded comes from the stop and not from its content.
    DoneBibHandler();
    schreibe(pfad(QStringLiteral("vesk.thn")), utf8Datei({kIndexKopf, QStringLiteral("psalmen")}));
    schreibe(pfad(QStringLiteral("psalmen.thm")), utf8Datei({kKopf}));
    schreibe(pfad(QStringLiteral("vesk.anm")),
             utf8Datei({kKopf, QStringLiteral("Joh 3,16") + QChar(kNotizText) + u'x'}));
    NotizenLaden(nullptr);
    ASSERT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_TRUE(rec->Aufrufe[0].Msg.startsWith(
        QStringLiteral("Mindest eine Textausgabe ist nicht verfügbar")));
    EXPECT_EQ(rec->Aufrufe[0].DlgType, mtError);
    EXPECT_EQ(GlobalNotizen, GlobalAnmerkungen);
    EXPECT_TRUE(GlobalAnmerkungen->Ungueltig);
    EXPECT_TRUE(GlobalThemenNotizen->FNotizDateiname.isEmpty()); // topic not loaded
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(NotesLifeCycle, UnreachableNotesFolder)
{
    // Two levels are missing here, "weg" and "Notizen". If just the notes folder itself is
    // missing, the store counts that as no notes yet and not as an error.
    GlobalState.F->SetFolder(vt5Notizen, dir.filePath(QStringLiteral("weg/Notizen")));
    NotizenLaden(nullptr);
    EXPECT_EQ(rec->Aufrufe.size(), 2u); // the index and the annotations
    EXPECT_TRUE(GlobalAnmerkungen->Ungueltig);
    EXPECT_TRUE(GlobalThemenListe->Ungueltig);
    rec->Aufrufe.clear();
    EXPECT_TRUE(NotizenSpeichern(nullptr));
    EXPECT_TRUE(rec->Aufrufe.empty());
    // Saving must not create the missing folders, or an empty notes folder would appear in the
    // wrong place.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("weg"))));
}

TEST_F(NotesLifeCycle, DeleteAfterAQuestion)
{
    NotizenLaden(nullptr);
    // Slot 0 is the reference numbering, so the test needs no loaded work.
    const TStelle st = TStelle::Create(0, 43, 3, 16);
    // Answers are scripted in advance. With no note at the passage the dialog is a mere notice,
    // and the result is false because nothing was deleted.
    rec->Antworten = {mrOk};
    EXPECT_FALSE(NotizLoeschenMitRueckfrage(nullptr, st));
    ASSERT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_EQ(rec->Aufrufe[0].Msg, QStringLiteral("Keine Notiz zum Löschen vorhanden!"));

    TNotiz n;
    n.Stelle = st;
    n.NotizMode = nmGemeinsam;
    // A note of this kind is a link to a file, which is why the question below speaks of a
    // "Verweis".
    n.Typ = kNotizDatei;
    n.FNDaten = QStringLiteral("datei.txt");
    GlobalNotizen->NbHinzu(n);
    FehlerZuruecksetzen();
    ASSERT_TRUE(GlobalNotizen->EineDa(st));
    rec->Aufrufe.clear();
    // The first call gets No and must leave the note; the second gets Yes and deletes it.
    rec->Antworten = {mrNo, mrYes};
    EXPECT_FALSE(NotizLoeschenMitRueckfrage(nullptr, st));
    EXPECT_TRUE(GlobalNotizen->EineDa(st));
    EXPECT_TRUE(NotizLoeschenMitRueckfrage(nullptr, st));
    EXPECT_FALSE(GlobalNotizen->EineDa(st));
    EXPECT_EQ(meldungen(), (QStringList{QStringLiteral("Verweis wirklich entfernen?"),
                                        QStringLiteral("Verweis wirklich entfernen?")}));
}

} // namespace

// --- with loaded works ---------------------------------------------------------------

namespace {

void baueWerk(const QString &ordner, const QString &kompname)
{
    // Builds books 50 to 53 with 3 chapters of 20 verses, 240 in all, enough to hold the passage
    // 53 3,16 used below.
    std::vector<FixtureVerse> v;
    for (int b = 50; b <= 53; ++b)
        for (int k = 1; k <= 3; ++k)
            for (int vers = 1; vers <= 20; ++vers)
                v.push_back({uint8_t(b), uint8_t(k), uint8_t(vers),
                             QStringLiteral("Vers %1 %2,%3").arg(b).arg(k).arg(vers)});
    QDir().mkpath(ordner);
    FixtureWork w;
    QString fehler;
    ASSERT_TRUE(buildFixtureWork(ordner, kompname, QStringLiteral("Testausgabe"), v, w, &fehler))
        << fehler.toStdString();
}

TEST_F(NotesLifeCycle, NotesOfLoadedWorksSurviveSaveAndReload)
{
    // The handler from SetUp is given up first, since WerkeLaden sets up one with real works.
    DoneBibHandler();
    TBibPfade pfade;
    TReihenfolgen orders;
    // Each array element is a null pointer until it gets its own object.
    for (auto &o : orders)
        o = std::make_shared<TReihenfolge>();
    pfade[size_t(exExe)] = dir.filePath(QStringLiteral("Programm"));
    pfade[size_t(exData)] = dir.filePath(QStringLiteral("KompData"));
    // The reference work lies directly in the program folder, the other one in a folder of its own
    // below the data folder.
    baueWerk(pfade[size_t(exExe)], QStringLiteral("referenz"));
    baueWerk(pfade[size_t(exData)] + QStringLiteral("/Bibel57"), QStringLiteral("Bibel57"));
    RegistriereBibelKlassen();
    RegistriereBibelKlasseFuer(QStringLiteral("Bibel57"));
    TBibHandler *h = WerkeLaden({QStringLiteral("Bibel57=%")}, pfade, &orders, false);
    ASSERT_TRUE(h);
    // Loading decides the slot, so it is looked up by the work's number 57; 0 would mean not
    // found.
    const uint8_t u = h->SucheUebersAnhandBibNr(57);
    ASSERT_GT(u, 0);
    FehlerZuruecksetzen();

    NotizenLaden(nullptr);
    ASSERT_TRUE(rec->Aufrufe.empty()) << meldungen().join(u'|').toStdString();
    const TStelle st = TStelle::Create(u, 53, 3, 16);
    TNotiz n;
    n.Stelle = st;
    n.NotizMode = nmGemeinsam;
    n.FNDaten = QStringLiteral("gemeinsame Notiz");
    GlobalNotizen->NbHinzu(n);
    // The same passage again, now as the work's separate record. The text is reset to none instead
    // of empty, because an empty text would be a text of its own.
    n.NotizMode = nmSeparat;
    n.FNDaten.reset();
    n.Hervor = QStringLiteral("A5-9");
    GlobalNotizen->NbHinzu(n);
    ASSERT_EQ(HoleFehler(), 0) << GlobalFehlerText.get().toStdString();
    // One shared record for the text and one separate record for the highlight.
    ASSERT_EQ(GlobalNotizen->Count(), 2);
    EXPECT_TRUE(NotizenSpeichern(nullptr)) << meldungen().join(u'|').toStdString();
    const QStringList zeilen = splitLines(decodeText(lies(pfad(QStringLiteral("vesk.anm")))));
    ASSERT_EQ(zeilen.size(), 3);
    // Hex 39, 35, 03, 10 are work 57, book 53, chapter 3, verse 16. The file stores the work's
    // number and not its slot, which may differ at the next start.
    EXPECT_EQ(zeilen[2],
              QStringLiteral("$39350310") + QChar(kNotizHervor) + QStringLiteral("A5-9"));
    EXPECT_TRUE(zeilen[1].endsWith(QChar(kNotizText) + QStringLiteral("gemeinsame Notiz")));

    // Freeing first makes sure that the values below come from the file and not from memory.
    NotizenFreigeben(nullptr);
    NotizenLaden(nullptr);
    EXPECT_TRUE(rec->Aufrufe.empty()) << meldungen().join(u'|').toStdString();
    EXPECT_FALSE(GlobalNotizen->Ungueltig);
    EXPECT_EQ(GlobalNotizen->NzHoleString(n, st), QStringLiteral("gemeinsame Notiz"));
    EXPECT_EQ(GlobalNotizen->NzHoleHervor(n, st), QStringLiteral("A5-9"));
}

} // namespace
