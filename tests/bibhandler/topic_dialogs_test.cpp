/*
 * Drives the topics dialog against real files in a temporary folder. Row 0 of its list stands for
 * the general notes in anmerkungen, the rows below for topics, each with its own .thm file; the
 * single store themen holds the notes of the current topic. The tests check that four things stay
 * in step when a topic is chosen, created, renamed, deleted or saved: liste.AktThema, the file
 * name in themen, the pointer GlobalNotizen and the files on disk. Name input and main window
 * messages go through global hooks that SetUp installs and TearDown removes.
 */
#include "bibhandler/ui/topic_dialogs.h"

#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/notes/notes_store.h"
#include "bibhandler/notes/topics.h"
#include "core/code_pages.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "tests/bibhandler/notes_dialog_fixture.h"
#include "tests/bibhandler/test_files.h"
#include "core/vocabulary/last_error.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <deque>

namespace {

const QString kKopf = QString::fromUtf16(kNotizDateiKopf);
// Uses the same numbers 43, 3 and 16 as the topic lines "Lö43 3,16£...", so a note read from such
// a file and one added by notiz() refer to the same place.
const TStelle kVers = TStelle::Create(1, 43, 3, 16);

// Serves two purposes: as a scripted answer in eingaben, and in gefragt as a record of the texts a
// question was opened with. In a record ok is just filled with true and says nothing.
struct Eingabe {
    bool ok;
    QString datei;
    QString beschreibung;
};

class TopicDialogs : public NotesDialogTest {
protected:
    // The folder must exist before notizenEinrichten gets its path. The error state is reset at
    // the end, so that the HoleFehler checks see only what the test itself caused.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ordner = dir.filePath(QStringLiteral("Notizen"));
        QDir().mkpath(ordner);
        ASSERT_NO_FATAL_FAILURE(notizenEinrichten(ordner));
        GlobalHauptfensterNachricht = [this](uint16_t Msg, uint16_t, intptr_t) {
            // Only this message is counted, as a redraw request; others are answered with 0 and
            // ignored.
            if (Msg == WM_USER + 4)
                ++neuZeichnen;
            return intptr_t(0);
        };
        GlobalThemenBezFrage = [this](QWidget *, QString &datei, QString &beschreibung) {
            // Recorded before datei and beschreibung are overwritten, so gefragt holds what the
            // dialog proposed and not the answer.
            gefragt.push_back({true, datei, beschreibung});
            // An empty queue acts like a cancel. The dialog asks again after a rejected name, and
            // without this end the repetition would not stop.
            if (eingaben.empty())
                return false;
            const Eingabe e = eingaben.front();
            eingaben.pop_front();
            datei = e.datei;
            beschreibung = e.beschreibung;
            return e.ok;
        };
        FehlerZuruecksetzen();
    }
    void TearDown() override
    {
        // Both hooks capture this fixture, so they go before the base class tears down the rest.
        GlobalThemenBezFrage = nullptr;
        GlobalHauptfensterNachricht = nullptr;
        NotesDialogTest::TearDown();
    }

    QString pfad(const QString &name) const { return ordner + u'/' + name; }
    // Creates a topic in the state in which the dialog expects it: a file with the header line
    // first, and a list entry whose count equals the number of note lines. The index file is not
    // written.
    void thema(const QString &datei, const QString &bez, const QStringList &zeilen = {})
    {
        schreibe(pfad(datei + QStringLiteral(".thm")), utf8Datei(QStringList{kKopf} + zeilen));
        liste.Coll->AddThema(datei, bez, int32_t(zeilen.size()));
    }
    // Puts a shared text note at kVers into the store in memory only; it reaches a file when the
    // code under test saves the store.
    void notiz(TNotizen &store, const QString &text)
    {
        TNotiz n;
        n.Stelle = kVers;
        n.NotizMode = nmGemeinsam;
        n.Typ = kNotizText;
        n.FNDaten = text;
        store.NbHinzu(n);
    }
    // Joins the three columns of a row with a bar, so a whole list can be compared at once, for
    // example "advent|Adventszeit|1".
    QStringList zeilen(const TTThemenDlg &d) const
    {
        QStringList r;
        for (int i = 0; i < d.ListBox->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = d.ListBox->topLevelItem(i);
            r << it->text(0) + u'|' + it->text(1) + u'|' + it->text(2);
        }
        return r;
    }
    // Sets both the current row and the selection, as a click would. Row 0 is the general notes,
    // so the first topic is row 1.
    void waehle(TTThemenDlg &d, int zeile)
    {
        d.ListBox->setCurrentItem(d.ListBox->topLevelItem(zeile));
        d.ListBox->topLevelItem(zeile)->setSelected(true);
    }

    QString ordner;
    std::deque<Eingabe> eingaben;
    std::vector<Eingabe> gefragt;
    int neuZeichnen = 0;
};

TEST_F(TopicDialogs, ListShowsGeneralNotesAndTopics)
{
    notiz(anmerkungen, QStringLiteral("eins"));
    thema(QStringLiteral("advent"), QStringLiteral("Adventszeit"), {QStringLiteral("Lö1 1,1£a")});
    // The count -1 means unknown and is displayed as a question mark.
    liste.Coll->AddThema(QStringLiteral("kaputt"), QStringLiteral("Unbekannt"), -1);
    TTThemenDlg d;
    EXPECT_EQ(d.objectName(), QStringLiteral("TThemenDlg"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Themen"));
    EXPECT_EQ(d.GroupBox1->title(), QStringLiteral("Aktuelles Thema:"));
    EXPECT_EQ(d.LabelDatei->text(), QStringLiteral("Dateiname"));
    EXPECT_EQ(d.LabelBeschreibung->text(), QStringLiteral("Beschreibung"));
    EXPECT_EQ(d.LabelAnzahl->text(), QStringLiteral("Anzahl Notizen"));
    EXPECT_EQ(d.BitBtnAuswaehlen->text(), QStringLiteral("Auswählen"));
    EXPECT_EQ(d.BitBtnNeu->text(), QStringLiteral("&Neu ..."));
    EXPECT_EQ(d.BitBtnUmbenennen->text(), QStringLiteral("&Umben."));
    EXPECT_EQ(d.BitBtnSpeichern->text(), QStringLiteral("&Speichern"));
    EXPECT_EQ(zeilen(d), (QStringList{QStringLiteral("--------|<<< Allgemeine Notizen >>>|1"),
                                      QStringLiteral("advent|Adventszeit|1"),
                                      QStringLiteral("kaputt|Unbekannt|?")}));
    EXPECT_EQ(d.ListBox->topLevelItem(0)->data(0, Qt::AccessibleTextRole).toString(),
              QStringLiteral("-------- <<< Allgemeine Notizen >>>    1"));
    // AktThema is empty here, so the dialog opens with the general notes as current topic and on
    // row 0.
    EXPECT_EQ(d.LabelAktThema->text(), QStringLiteral("-------- <<< Allgemeine Notizen >>>"));
    EXPECT_EQ(d.ListBox->indexOfTopLevelItem(d.ListBox->currentItem()), 0);

    // AktThema is read when a dialog is built, so a second one is needed to see the change.
    liste.AktThema = QStringLiteral("advent");
    TTThemenDlg mitThema;
    EXPECT_EQ(mitThema.LabelAktThema->text(), QStringLiteral("advent Adventszeit"));
    EXPECT_EQ(mitThema.ListBox->indexOfTopLevelItem(mitThema.ListBox->currentItem()), 1);
    // The current topic's number comes from its loaded store.
    EXPECT_EQ(zeilen(mitThema)[1], QStringLiteral("advent|Adventszeit|0"));
}

// Merely opening the dialog repairs the state: the unknown name is dropped, so the general notes
// become current, and a single message tells the user.
TEST_F(TopicDialogs, CurrentTopicMissingFromTheListGives242)
{
    liste.AktThema = QStringLiteral("verloren");
    TTThemenDlg d;
    EXPECT_TRUE(liste.AktThema.isEmpty());
    EXPECT_EQ(meldungen(), QStringList{QStringLiteral(
                               "Das angegebene aktuelle Thema wurde in der Liste nicht "
                               "gefunden. Möglicherweise ist die Themendatei beschädigt.")});
}

TEST_F(TopicDialogs, CreatingATopicMakesItsFileOnce)
{
    TTThemenDlg d;
    eingaben = {{true, QStringLiteral("Psalmen"), QStringLiteral("Die Psalmen")}};
    d.BitBtnNeu->click();
    // The name is turned into lower case for the file, and a new topic file consists of the header
    // line alone.
    EXPECT_EQ(lies(pfad(QStringLiteral("psalmen.thm"))), utf8Datei({kKopf}));
    EXPECT_EQ(zeilen(d).last(), QStringLiteral("psalmen|Die Psalmen|0"));
    EXPECT_TRUE(rec->Aufrufe.empty());
    // The index is written only by "Speichern".
    EXPECT_FALSE(QFile::exists(pfad(QStringLiteral("vesk.thn"))));

    // The same name again: 245 and the input shows again with the last input.
    eingaben = {{true, QStringLiteral("psalmen"), QStringLiteral("Doppelt")}, {false, {}, {}}};
    // Forgets the question from the first creation, so the indexes below count from the duplicate
    // attempt.
    gefragt.clear();
    d.BitBtnNeu->click();
    EXPECT_EQ(meldungen(),
              QStringList{QStringLiteral("Es ist bereits ein Thema mit dieser Datei angelegt.")});
    ASSERT_EQ(gefragt.size(), 2u);
    // The first question already proposes the existing topic's file name; the second one brings
    // back the rejected input, so the user need not type it again.
    EXPECT_EQ(gefragt[0].datei, QStringLiteral("psalmen"));
    EXPECT_EQ(gefragt[1].beschreibung, QStringLiteral("Doppelt"));
    EXPECT_EQ(liste.Count(), 1);

    // A name that is no plain file name cannot be created: 244.
    rec->Aufrufe.clear();
    eingaben = {{true, QStringLiteral("../aussen"), QStringLiteral("X")}, {false, {}, {}}};
    d.BitBtnNeu->click();
    ASSERT_FALSE(rec->Aufrufe.empty());
    // The input is quoted as typed. Only the first message is checked, and the scripted cancel
    // then ends the repeated question.
    EXPECT_EQ(rec->Aufrufe[0].Msg,
              QStringLiteral("Datei '../aussen' für Thema konnte nicht angelegt werden."));
    // Seen from the notes folder, "../aussen" would land directly in the temporary directory, so
    // that is where a stray file would appear.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("aussen.thm"))));
    // The failure has been reported to the user and must not stay behind as a pending error.
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(TopicDialogs, RenamingOntoAnotherFileGives243AndChangesNothing)
{
    thema(QStringLiteral("advent"), QStringLiteral("Advent"));
    thema(QStringLiteral("ostern"), QStringLiteral("Ostern"));
    liste.AktThema = QStringLiteral("advent");
    // Setting AktThema and this file name by hand imitates a topic that is already loaded; the
    // tests below use the same shortcut.
    themen.FNotizDateiname = pfad(QStringLiteral("advent.thm"));
    const QByteArray osternVorher = lies(pfad(QStringLiteral("ostern.thm")));
    TTThemenDlg d;
    waehle(d, 1);
    // "Ostern" becomes the file name of the second topic and so collides. The second answer
    // cancels when the dialog asks again.
    eingaben = {{true, QStringLiteral("Ostern"), QStringLiteral("Neu")}, {false, {}, {}}};
    d.BitBtnUmbenennen->click();
    EXPECT_EQ(meldungen(), QStringList{QStringLiteral(
                               "Fehler beim Umbenennen der Datei des Themas. Möglicherweise "
                               "existiert bereits eine andere Datei mit gleichem Namen.")});
    EXPECT_EQ(zeilen(d).mid(1),
              (QStringList{QStringLiteral("advent|Advent|0"), QStringLiteral("ostern|Ostern|0")}));
    EXPECT_EQ(liste.AktThema, QStringLiteral("advent"));
    // Comparing the content as well shows that the other topic's file was not overwritten by the
    // failed rename.
    EXPECT_EQ(lies(pfad(QStringLiteral("ostern.thm"))), osternVorher);
    EXPECT_TRUE(QFile::exists(pfad(QStringLiteral("advent.thm"))));
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(TopicDialogs, RenamingTheCurrentTopicMovesItsStore)
{
    thema(QStringLiteral("advent"), QStringLiteral("Advent"));
    liste.AktThema = QStringLiteral("advent");
    themen.FNotizDateiname = pfad(QStringLiteral("advent.thm"));
    TTThemenDlg d;
    waehle(d, 1);
    eingaben = {{true, QStringLiteral("Weihnachten"), QStringLiteral("Fest")}};
    d.BitBtnUmbenennen->click();
    EXPECT_TRUE(rec->Aufrufe.empty());
    EXPECT_EQ(liste.AktThema, QStringLiteral("weihnachten"));
    EXPECT_TRUE(QFile::exists(pfad(QStringLiteral("weihnachten.thm"))));
    EXPECT_FALSE(QFile::exists(pfad(QStringLiteral("advent.thm"))));
    // The store must follow the file. If it kept the old name, its next save would go to
    // advent.thm again.
    EXPECT_EQ(themen.FNotizDateiname, pfad(QStringLiteral("weihnachten.thm")));
    EXPECT_EQ(zeilen(d).mid(1), QStringList{QStringLiteral("weihnachten|Fest|0")});

    // Row 0 cannot be renamed or deleted.
    rec->Aufrufe.clear();
    waehle(d, 0);
    d.BitBtnUmbenennen->click();
    d.BitBtnLoeschen->click();
    // One message for renaming and one for deleting, both with the same text.
    EXPECT_EQ(meldungen(),
              QStringList(2, QStringLiteral("Kein Thema oder eigene Notizen ausgewählt.")));
}

TEST_F(TopicDialogs, DeletingAsksWithTheQuotedName)
{
    thema(QStringLiteral("advent"), QStringLiteral("Advent"));
    thema(QStringLiteral("ostern"), QStringLiteral("Ostern"));
    TTThemenDlg d;
    waehle(d, 2);
    // After the answer no, file and selection stay as they are, so the second click needs no new
    // call of waehle.
    rec->Antworten = {mrNo};
    d.BitBtnLoeschen->click();
    EXPECT_EQ(meldungen(),
              QStringList{QStringLiteral(
                  "Soll das Thema und die Datei \"ostern\" wirklich gelöscht werden?")});
    EXPECT_TRUE(QFile::exists(pfad(QStringLiteral("ostern.thm"))));
    rec->Antworten = {mrYes};
    d.BitBtnLoeschen->click();
    EXPECT_FALSE(QFile::exists(pfad(QStringLiteral("ostern.thm"))));
    // The general notes and advent remain.
    EXPECT_EQ(zeilen(d).size(), 2);
}

TEST_F(TopicDialogs, DeletingTheCurrentTopicMakesTheGeneralNotesCurrent)
{
    thema(QStringLiteral("advent"), QStringLiteral("Advent"));
    liste.AktThema = QStringLiteral("advent");
    themen.FNotizDateiname = pfad(QStringLiteral("advent.thm"));
    // Gives the store some content, so that Count() being 0 later proves it was emptied.
    notiz(themen, QStringLiteral("im Thema"));
    GlobalNotizen = &themen;
    TTThemenDlg d;
    waehle(d, 1);
    rec->Antworten = {mrYes};
    d.BitBtnLoeschen->click();
    EXPECT_TRUE(liste.AktThema.isEmpty());
    // The pointer has to leave themen, because that store no longer belongs to a topic once the
    // file is gone.
    EXPECT_EQ(GlobalNotizen, &anmerkungen);
    EXPECT_EQ(themen.Count(), 0);
    // With the name cleared, the store no longer refers to the deleted file.
    EXPECT_TRUE(themen.FNotizDateiname.isEmpty());
    // At least one redraw is required; the exact number is left open, unlike in the test for
    // choosing a topic.
    EXPECT_GE(neuZeichnen, 1);
    EXPECT_FALSE(QFile::exists(pfad(QStringLiteral("advent.thm"))));
}

TEST_F(TopicDialogs, ChoosingATopicLoadsItAndMakesItCurrent)
{
    thema(QStringLiteral("advent"), QStringLiteral("Advent"), {QStringLiteral("Lö43 3,16£Advent")});
    TTThemenDlg d;
    waehle(d, 1);
    d.BitBtnAuswaehlen->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(liste.AktThema, QStringLiteral("advent"));
    EXPECT_EQ(GlobalNotizen, &themen);
    EXPECT_EQ(themen.FNotizDateiname, pfad(QStringLiteral("advent.thm")));
    EXPECT_EQ(themen.Count(), 1);
    // HoleThema counts topics only, so index 0 here is row 1 in the dialog.
    EXPECT_EQ(liste.HoleThema(0)->GetAnzahl(), 1);
    EXPECT_EQ(neuZeichnen, 1);

    // The current topic is not read again: a change in memory stays.
    notiz(themen, QStringLiteral("nur im Speicher"));
    TTThemenDlg wieder;
    waehle(wieder, 1);
    wieder.BitBtnAuswaehlen->click();
    TNotiz n;
    // The file has the text "Advent" at this place. Reading it again would bring that text back in
    // place of the one added in memory.
    themen.NzHoleNotiz(nmGemeinsam, kVers, n);
    // FNDaten is optional; value_or turns a missing text into an empty string, so the comparison
    // fails normally instead of throwing.
    EXPECT_EQ(n.FNDaten.value_or(QString()), QStringLiteral("nur im Speicher"));

    // Row 0: the general notes.
    TTThemenDlg allgemein;
    waehle(allgemein, 0);
    allgemein.BitBtnAuswaehlen->click();
    EXPECT_TRUE(liste.AktThema.isEmpty());
    EXPECT_EQ(GlobalNotizen, &anmerkungen);
}

// There is one store for whichever topic is current, so the notes of advent must be written to
// their file before ostern is loaded over them.
TEST_F(TopicDialogs, SwitchingSavesThePreviousTopicFirst)
{
    thema(QStringLiteral("advent"), QStringLiteral("Advent"));
    thema(QStringLiteral("ostern"), QStringLiteral("Ostern"));
    liste.AktThema = QStringLiteral("advent");
    themen.FNotizDateiname = pfad(QStringLiteral("advent.thm"));
    notiz(themen, QStringLiteral("Advent neu"));
    GlobalNotizen = &themen;
    TTThemenDlg d;
    waehle(d, 2);
    d.BitBtnAuswaehlen->click();
    EXPECT_EQ(liste.AktThema, QStringLiteral("ostern"));
    EXPECT_TRUE(lies(pfad(QStringLiteral("advent.thm"))).contains("Advent neu"));
    // ostern has no notes, so anything counted here would be left over from advent.
    EXPECT_EQ(themen.Count(), 0);
}

// A load that fails must not cost the user the topic that was open. Its unsaved note, its file
// name and the pointer GlobalNotizen all have to be as before, the store must not be marked as
// invalid, and the dialog stays open after one message.
TEST_F(TopicDialogs, ADamagedTopicLeavesThePreviousStoreCurrent)
{
    thema(QStringLiteral("advent"), QStringLiteral("Advent"));
    liste.AktThema = QStringLiteral("advent");
    themen.FNotizDateiname = pfad(QStringLiteral("advent.thm"));
    notiz(themen, QStringLiteral("bleibt"));
    GlobalNotizen = &themen;
    // A record of a work that is not loaded: the file cannot be read.
    schreibe(pfad(QStringLiteral("kaputt.thm")),
             utf8Datei(
                 {kKopf, QStringLiteral("$FF2B0310") + QChar(kNotizHervor) + QStringLiteral("A")}));
    liste.Coll->AddThema(QStringLiteral("kaputt"), QStringLiteral("Kaputt"), 1);
    TTThemenDlg d;
    waehle(d, 2);
    d.BitBtnAuswaehlen->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_EQ(liste.AktThema, QStringLiteral("advent"));
    EXPECT_EQ(GlobalNotizen, &themen);
    EXPECT_EQ(themen.FNotizDateiname, pfad(QStringLiteral("advent.thm")));
    EXPECT_FALSE(themen.Ungueltig);
    TNotiz n;
    themen.NzHoleNotiz(nmGemeinsam, kVers, n);
    EXPECT_EQ(n.FNDaten.value_or(QString()), QStringLiteral("bleibt"));
    EXPECT_EQ(HoleFehler(), 0);
}

// A store marked Ungueltig must not be written back on a switch, and must not stop the switch
// either. Loading ostern then clears the mark.
TEST_F(TopicDialogs, AnUnreadableTopicDoesNotBlockTheChoiceOfAnother)
{
    thema(QStringLiteral("advent"), QStringLiteral("Advent"));
    thema(QStringLiteral("ostern"), QStringLiteral("Ostern"), {QStringLiteral("Lö43 3,16£Ostern")});
    const QByteArray vorher = lies(pfad(QStringLiteral("advent.thm")));
    themen.FNotizDateiname = pfad(QStringLiteral("advent.thm"));
    themen.Ungueltig = true; // as after a failed load
    TTThemenDlg d;
    waehle(d, 2);
    d.BitBtnAuswaehlen->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(rec->Aufrufe.empty());
    EXPECT_EQ(liste.AktThema, QStringLiteral("ostern"));
    EXPECT_FALSE(themen.Ungueltig);
    EXPECT_EQ(themen.Count(), 1);
    // Compared byte for byte with the state before the switch, to show that advent.thm was left
    // alone.
    EXPECT_EQ(lies(pfad(QStringLiteral("advent.thm"))), vorher);
}

TEST_F(TopicDialogs, NothingSelectedGives241)
{
    TTThemenDlg d;
    // A new dialog already has a current row, so both the selection and the current item must be
    // removed to reach this case.
    d.ListBox->clearSelection();
    d.ListBox->setCurrentItem(nullptr);
    d.BitBtnAuswaehlen->click();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(meldungen(),
              QStringList{QStringLiteral("Kein Thema oder eigene Notizen ausgewählt.")});
}

// Saving covers two files in one click, the index of topics and the store of the current topic.
// GlobalNotizen is not pointed at themen here, and the store must be written all the same.
TEST_F(TopicDialogs, SaveWritesTheIndexAndTheTopicStore)
{
    thema(QStringLiteral("advent"), QStringLiteral("Advent"));
    liste.AktThema = QStringLiteral("advent");
    themen.FNotizDateiname = pfad(QStringLiteral("advent.thm"));
    notiz(themen, QStringLiteral("gesichert"));
    TTThemenDlg d;
    d.BitBtnSpeichern->click();
    EXPECT_TRUE(rec->Aufrufe.empty());
    const QByteArray index = lies(pfad(QStringLiteral("vesk.thn")));
    EXPECT_TRUE(index.contains("advent"));
    EXPECT_TRUE(lies(pfad(QStringLiteral("advent.thm"))).contains("gesichert"));
}

TEST_F(TopicDialogs, NameDialogAndModalRun)
{
    TThemenBezDlg b;
    EXPECT_EQ(b.objectName(), QStringLiteral("ThemenBezDlg"));
    EXPECT_EQ(b.windowTitle(), QStringLiteral("Bezeichnung des Themas"));
    EXPECT_EQ(b.BitBtnOk->text(), QStringLiteral("OK"));

    // Without a replacement the real name dialog asks.
    GlobalThemenBezFrage = nullptr;
    // Queued before the modal call, so that it runs inside the dialog's event loop; afterwards
    // nothing in this function could press the button.
    QTimer::singleShot(0, [] {
        auto *w = qobject_cast<TThemenBezDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Edit1->text(), QStringLiteral("alt"));
        w->Edit1->setText(QStringLiteral("Neu"));
        w->Edit2->setText(QStringLiteral("Beschreibung"));
        w->BitBtnOk->click();
    });
    QString datei = QStringLiteral("alt"), beschreibung;
    EXPECT_TRUE(ThemenBezFragen(nullptr, datei, beschreibung));
    // The name comes back as typed. The change to lower case seen when a topic is created is not
    // done by this dialog.
    EXPECT_EQ(datei, QStringLiteral("Neu"));
    EXPECT_EQ(beschreibung, QStringLiteral("Beschreibung"));

    // The topics dialog shown modally; cancel changes nothing.
    QTimer::singleShot(0, [] {
        auto *w = qobject_cast<TTThemenDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        w->BitBtnAbbruch->click();
    });
    // A cancelled run returns false and leaves the general notes in use.
    EXPECT_FALSE(ThemenDlgZeigen(nullptr));
    EXPECT_EQ(GlobalNotizen, &anmerkungen);
}

} // namespace
