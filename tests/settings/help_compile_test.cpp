// The compilation of the help into the engine's formats: the seven files,
// topic addresses, lookup by identifier, the stored status, the topic list,
// the full-text search and a failed compilation.

#include "tests/settings/help_fixture.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/message_dialogs.h"
#include "core/vocabulary/engine_hooks.h"

#include <QDateTime>
#include <QFileInfo>

using namespace help_fixture;

namespace {

// The tests compile small help sources into a temporary folder and read the result back through
// the opened TVeskHelpHtml. Tests of the content go through bauen, which always compiles, while
// those about the stored status and about failures call HilfeKompilieren, which compares the
// availability string with ksOnlineHilfeStatus first. Dialogs, splash and settings are replaced by
// objects the tests can inspect. The names listed here are the complete content expected in the
// folder after a compilation, including the assembled source VeskHelp.ewf.
const char *const kSiebenDateien[] = {"VeskHelp.ewf", "VeskHelp.evt", "VeskHelp.inh",
                                      "VeskHelp.bax", "VeskHelp.bw1", "VeskHelp.bw2",
                                      "VeskHelp.bw3"};

class HelpCompile : public ::testing::Test {
protected:
    void SetUp() override { rec = RegistriereAufzeichnendeTaskDialoge(); }
    // Compiles without going through HilfeKompilieren, so ksOnlineHilfeStatus stays as it was and
    // no splash hook is needed. Tests that want an older compilation lying in the folder call it
    // and drop the result.
    std::unique_ptr<TVeskHelpHtml> bauen(const QByteArray &FU)
    {
        return kompiliere(dir.path(), FU, beispielQuelle());
    }
    // Builds a new QFileInfo on each call because an existing one may answer from its cache and
    // hide a rewritten file.
    QDateTime zeit(const char *Datei) const
    {
        return QFileInfo(dir.filePath(QString::fromLatin1(Datei))).lastModified();
    }

    // Declared first, hence destroyed last: the global settings pointer into umfeld.kfg stays
    // valid while the other members go away.
    THilfeUmfeld umfeld;
    QTemporaryDir dir;
    std::shared_ptr<TTskDlgAufzeichnung> rec;
};

} // namespace

TEST_F(HelpCompile, SevenFilesAndEveryTopicAtItsAddress)
{
    auto w = bauen(" VeskHelp Lied ");
    ASSERT_TRUE(w);
    for (const char *d : kSiebenDateien)
        EXPECT_TRUE(QFileInfo(dir.filePath(QString::fromLatin1(d))).size() > 0) << d;
    // No pass files are left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 7)
        << QDir(dir.path()).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
    // The order must follow the topics in beispielZeilen, since the loop index n is used as the
    // topic number.
    const char *const kennungen[] = {"OVERVIEW", "typ_Lied", "dlg_Kfg_Programmstart", "Tabelle"};
    auto puffer = std::make_unique<TTextAnsi>();
    for (int n = 0; n < 4; ++n) {
        // Topic numbers count from 0 and are turned into an address; number 81, for example, lies
        // at 2, 1, 1.
        const TStelle st = HilfeThemaStelle(n);
        w->HoleStelleInhaltEinzelA(*puffer, TStelle::Create(1, st.B, st.K, st.V));
        EXPECT_EQ(HoleFehler(), 0) << n;
        // The source's "|&!" has become the byte 0x0F followed by "!", so the match hits the
        // identifier line and not a mention in the text.
        EXPECT_TRUE(puffer->Text().contains(QByteArray("\x0F!") + kennungen[n])) << n;
    }
}

TEST_F(HelpCompile, TopicsFoundByIdentifierWithoutRegardToCase)
{
    auto w = bauen(" VeskHelp Lied ");
    ASSERT_TRUE(w);
    for (const char *k :
         {"dlg_Kfg_Programmstart", "DLG_KFG_PROGRAMMSTART", "dlg_kfg_programmstart"}) {
        const QList<QByteArray> z = w->TopicZeilen(QString::fromLatin1(k));
        // Entry 1 is the identifier line and entry 2 the title, so the size must be asserted
        // before z[2] is read.
        ASSERT_GE(z.size(), 3) << k;
        EXPECT_EQ(z[2], QByteArray("\x0EProgrammstart")) << k;
    }
    EXPECT_TRUE(w->TopicZeilen(QStringLiteral("gibt_es_nicht")).isEmpty());
    // An unknown identifier is an ordinary empty answer and must not leave an error code behind.
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(w->HilfeZuHTML(QStringLiteral("gibt_es_nicht")).isEmpty());
    // Words of the running text are no identifiers.
    EXPECT_TRUE(w->TopicZeilen(QStringLiteral("Willkommen")).isEmpty());
}

TEST_F(HelpCompile, TopicListFilteredAndSorted)
{
    auto w = bauen(" VeskHelp Lied ");
    ASSERT_TRUE(w);
    ASSERT_EQ(w->TopicListeKomplett.size(), 4);
    // Changes only the filter of the opened help; the complete list keeps its four topics, and
    // typ_Lied drops out of the filtered one because of its "iftopic Lied".
    w->SetFunktionsstufe(" VeskHelp ");
    QStringList titel;
    for (const QByteArray &z : w->TopicListeGefiltert)
        titel << ansiToUnicode(TVeskHelpHtml::TopicZeileZuAuftrennen(z).Titel);
    // The source order is Übersicht, Lieder, Programmstart, Tabelle, so this sequence can only
    // come from sorting by title.
    EXPECT_EQ(titel, (QStringList{QStringLiteral("Programmstart"), QStringLiteral("Tabelle"),
                                  QStringLiteral("Übersicht")}));
    w->SetFunktionsstufe(" VeskHelp Lied ");
    EXPECT_EQ(w->TopicListeGefiltert.size(), 4);
    EXPECT_EQ(w->TopicAnhandTitel(QStringLiteral("programmstart")),
              QStringLiteral("dlg_Kfg_Programmstart"));
    EXPECT_TRUE(w->TopicAnhandTitel(QStringLiteral("Nichts")).isEmpty());
}

TEST_F(HelpCompile, FullTextSearchGivesWordsAndTopics)
{
    auto w = bauen(" VeskHelp Lied ");
    ASSERT_TRUE(w);
    QStringList woerter;
    QList<QByteArray> titel;
    w->HilfeSuchen(QStringLiteral("programm*"), woerter, titel);
    EXPECT_EQ(woerter, QStringList{QStringLiteral("PROGRAMMSTART")});
    // The overview is a hit through the text of its link to Programmstart. Hits come in topic
    // order, not by title, which puts Übersicht first.
    ASSERT_EQ(titel.size(), 2);
    // The literal is split because "b" and "e" are hex digits and would otherwise be read as part
    // of the \xDC escape.
    EXPECT_EQ(titel[0], QByteArray("\xDC"
                                   "bersicht|OVERVIEW|"));
    EXPECT_EQ(titel[1], QByteArray("Programmstart|dlg_Kfg_Programmstart|"));
    // A topic that does not exist for the availability string is not offered.
    w->HilfeSuchen(QStringLiteral("liederansicht"), woerter, titel);
    // titel still held two entries from the search before, so a size of 1 also shows that results
    // replace the old content.
    ASSERT_EQ(titel.size(), 1);
    EXPECT_EQ(titel[0], QByteArray("Lieder|typ_Lied|iftopic Lied"));
    w->SetFunktionsstufe(" VeskHelp ");
    w->HilfeSuchen(QStringLiteral("liederansicht"), woerter, titel);
    EXPECT_TRUE(titel.isEmpty());
    w->HilfeSuchen(QStringLiteral("   "), woerter, titel);
    EXPECT_TRUE(woerter.isEmpty());
    EXPECT_TRUE(titel.isEmpty());
    w->HilfeSuchen(QStringLiteral("kommtnichtvor"), woerter, titel);
    EXPECT_TRUE(woerter.isEmpty());
    EXPECT_TRUE(titel.isEmpty());
}

TEST_F(HelpCompile, CompilesOnlyWhenTheAvailabilityChanged)
{
    // HilfeKompilieren does not assemble the source itself; VeskHelp.ewf has to be in the folder
    // beforehand.
    HilfeQuelleSchreiben(dir.path(), " VeskHelp ", beispielQuelle());
    std::unique_ptr<TVeskHelpHtml> w;
    int punkte = 0, gezeigt = 0, geschlossen = 0;
    // The hooks capture local counters by reference; the destructor of THilfeUmfeld removes them
    // before the next test.
    GlobalHilfeUmgebung.SplashZeigen = [&](const QString &) { ++gezeigt; };
    GlobalHilfeUmgebung.SplashPunkt = [&] { ++punkte; };
    GlobalHilfeUmgebung.SplashSchliessen = [&] { ++geschlossen; };
    HilfeKompilieren(dir.path(), " VeskHelp ", w);
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->ReadWrite);
    EXPECT_EQ(umfeld.kfg.GetString(ksOnlineHilfeStatus), QStringLiteral(" VeskHelp "));
    EXPECT_EQ(gezeigt, 1);
    EXPECT_EQ(geschlossen, 1);
    EXPECT_EQ(punkte, 6);
    const QDateTime evt = zeit("VeskHelp.evt"), bw3 = zeit("VeskHelp.bw3");
    // A second request neither rewrites nor recompiles anything.
    TVeskHelpHtml *offen = w.get();
    HilfeKompilieren(dir.path(), " VeskHelp ", w);
    EXPECT_EQ(w.get(), offen);
    // With w still open the call above returned the same object. Now it must reopen the files,
    // again without compiling because the stored status matches.
    w.reset();
    HilfeKompilieren(dir.path(), " VeskHelp ", w);
    ASSERT_TRUE(w);
    EXPECT_EQ(zeit("VeskHelp.evt"), evt);
    EXPECT_EQ(zeit("VeskHelp.bw3"), bw3);
    EXPECT_EQ(gezeigt, 1);
    EXPECT_TRUE(rec->Aufrufe.empty());
}

TEST_F(HelpCompile, NotWritableSettingsUseTheHelpAsItIs)
{
    bauen(" VeskHelp ");
    // The new status could not be stored, so HilfeKompilieren opens the existing files although "
    // VeskHelp Lied " differs from what they were compiled for.
    GlobalVerfuegbar[vfgIniWrite] = false;
    std::unique_ptr<TVeskHelpHtml> w;
    HilfeKompilieren(dir.path(), " VeskHelp Lied ", w);
    ASSERT_TRUE(w);
    EXPECT_TRUE(umfeld.kfg.GetString(ksOnlineHilfeStatus).isEmpty());
    // The old compilation knows no songs topic.
    EXPECT_TRUE(w->TopicZeilen(QStringLiteral("typ_Lied")).isEmpty());
}

TEST_F(HelpCompile, FailureKeepsTheStatusAndShowsTheError)
{
    // A status that differs from the requested string forces a compilation attempt, and its
    // survival shows that a failure does not overwrite it.
    umfeld.kfg.SetString(ksOnlineHilfeStatus, QStringLiteral(" alt "));
    std::unique_ptr<TVeskHelpHtml> w;
    // No assembled source in the folder.
    HilfeKompilieren(dir.path(), " VeskHelp ", w);
    EXPECT_EQ(umfeld.kfg.GetString(ksOnlineHilfeStatus), QStringLiteral(" alt "));
    ASSERT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_TRUE(rec->Aufrufe[0].Msg.startsWith(QStringLiteral("Fehler beim Erstellen der Hilfe.")));
    EXPECT_TRUE(rec->Aufrufe[0].Expanded.contains(QStringLiteral("VeskHelp.ewf")));
    EXPECT_EQ(HoleFehler(), feDateiFehlt);
    // A broken source in the folder: the previous compilation is not touched.
    bauen(" VeskHelp ");
    const QDateTime evt = zeit("VeskHelp.evt");
    // Appends a topic whose title carries the raw byte 0x1A, which ends the compilation with
    // feDateiDefekt.
    schreibeDatei(dir.filePath(QStringLiteral("VeskHelp.ewf")),
                  beispielQuelle() + QByteArray("\xA4\r\n|&!x\r\n|Sx\x1A\r\n"));
    w.reset();
    HilfeKompilieren(dir.path(), " VeskHelp Lied ", w);
    EXPECT_EQ(HoleFehler(), feDateiDefekt);
    EXPECT_EQ(zeit("VeskHelp.evt"), evt);
    EXPECT_EQ(rec->Aufrufe.size(), 2u);
    // Despite the failure the caller gets an opened help, namely the previous compilation.
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->TopicZeilen(QStringLiteral("OVERVIEW")).isEmpty());
}

TEST_F(HelpCompile, TheProgramsFileClosingHookOutlivesTheHelpsHandler)
{
    bool gerufen = false;
    GlobalDateienSchliessen = [&] { gerufen = true; };
    {
        // The inner scope destroys the help before the hook is called, so the call has to reach
        // the function installed above.
        auto w = bauen(" VeskHelp ");
        ASSERT_TRUE(w);
    }
    GlobalDateienSchliessen();
    EXPECT_TRUE(gerufen);
    // The installed function refers to the local gerufen and must not stay behind once this test
    // returns.
    GlobalDateienSchliessen = [] {};
}

TEST_F(HelpCompile, TheEightySecondTopicOpensTheSecondBook)
{
    QStringList z = kopf();
    for (int n = 0; n < 100; ++n)
        z << QStringLiteral("¤") << QStringLiteral("|&!t%1").arg(n)
          << QStringLiteral("|SThema %1").arg(n) << QStringLiteral("|NText %1").arg(n);
    auto w = kompiliere(dir.path(), " VeskHelp ", ansiQuelle(z));
    ASSERT_TRUE(w);
    auto puffer = std::make_unique<TTextAnsi>();
    // Topics count from t0, so t81 is the 82nd: the first book holds t0 to t80 and the second
    // begins here. The 0x1D in the check below marks the end of the identifier line.
    w->HoleStelleInhaltEinzelA(*puffer, TStelle::Create(1, 2, 1, 1));
    EXPECT_TRUE(puffer->Text().contains("\x0F!t81\x1D")) << puffer->AlsAnsiString().toStdString();
    const QList<QByteArray> t99 = w->TopicZeilen(QStringLiteral("T99"));
    ASSERT_GE(t99.size(), 3);
    EXPECT_EQ(t99[2], QByteArray("\x0EThema 99"));
}
