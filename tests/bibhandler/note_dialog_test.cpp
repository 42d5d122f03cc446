/*
 * Drives the note dialog without a user and then checks the store, the files on disk and the
 * messages shown. Replies to questions are queued in rec->Antworten and the chosen file is set in
 * dateiDialog->antwort, so both must be in place before an action is triggered. The dialog works
 * on its own copy of the note: linking and converting change that copy, and the store follows with
 * OK. The current store is the global GlobalNotizen, which a change of topic can swap while the
 * dialog is open.
 */
#include "bibhandler/ui/note_dialog.h"

#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/notes/notes_store.h"
#include "bibhandler/notes/topics.h"
#include "core/code_pages.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/ui/file_dialog.h"
#include "tests/bibhandler/notes_dialog_fixture.h"
#include "tests/bibhandler/test_files.h"
#include "tests/support/recording_file_dialog.h"
#include "core/vocabulary/last_error.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The passage most tests write to. Where a test needs a dialog without a stored note, it either
// uses another passage or leaves this one empty.
const TStelle kVers = TStelle::Create(1, 43, 3, 16);

class NoteDialog : public NotesDialogTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // A subfolder of the temporary directory, so that tests can put files both inside and
        // outside the personal folder. Linked names are stored differently in the two cases.
        persoenlich = dir.filePath(QStringLiteral("Tavro"));
        QDir().mkpath(persoenlich + QStringLiteral("/Notizen"));
        ASSERT_NO_FATAL_FAILURE(notizenEinrichten(persoenlich + QStringLiteral("/Notizen")));
        GlobalState.F->SetFolder(vt5Personal, persoenlich);
        dateiDialog = std::make_shared<TDateiDialogAufzeichnung>();
        // The test keeps its own reference to the recorder, both to set the answer and to read
        // which requests came in.
        GlobalDateiDialogAnzeige = dateiDialog;
        // Takes the place of the topics dialog: it counts the call and runs the change a test has
        // prepared, if there is one. This happens while the note dialog is still open.
        GlobalNotizThemenDlg = [this](QWidget *) {
            ++themenDlg;
            if (themenWechsel)
                themenWechsel();
            return false;
        };
        // Errors left by the preparation are removed, because several tests expect code 0 at the
        // end.
        FehlerZuruecksetzen();
    }
    void TearDown() override
    {
        GlobalDateiDialogAnzeige.reset();
        GlobalIntTextvVerfuegbar = nullptr;
        NotesDialogTest::TearDown();
    }

    // Writes to the store directly, past the dialog. typ decides how the text is understood:
    // kNotizText makes it the note itself, kNotizDatei the name of a linked file.
    void notiz(TNotizen &store, char16_t typ, const QString &text)
    {
        TNotiz n;
        n.Stelle = kVers;
        n.NotizMode = nmGemeinsam;
        n.Typ = typ;
        n.FNDaten = text;
        store.NbHinzu(n);
        ASSERT_EQ(HoleFehler(), 0);
    }
    // Reads with the same mode and passage that notiz writes with, so tests see what was really
    // stored and not what the dialog shows.
    TNotiz gespeichert(TNotizen &store)
    {
        TNotiz n;
        store.NzHoleNotiz(nmGemeinsam, kVers, n);
        return n;
    }

    QString persoenlich;
    std::shared_ptr<TDateiDialogAufzeichnung> dateiDialog;
    int themenDlg = 0;
    // Empty unless a test sets it; the topics callback checks for that before calling it.
    std::function<void()> themenWechsel;
};

TEST_F(NoteDialog, OpensAnEmptyIntegratedNoteWithItsTexts)
{
    TNotizDlg d(nullptr, kVers, &anmerkungen);
    EXPECT_EQ(d.objectName(), QStringLiteral("NotizDlg"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Text-Notiz - ist integriert"));
    EXPECT_EQ(d.HelpContext(), 12064);
    // isHidden() is used because the dialog is never shown: isVisible() would be false for its
    // child widgets in any case. Actions such as AcDateiOeffnen have a visibility of their own, so
    // isVisible() works for them.
    EXPECT_FALSE(d.Memo1->isHidden());
    EXPECT_TRUE(d.GroupBoxFile->isHidden());
    EXPECT_TRUE(d.Memo1->toPlainText().isEmpty());
    EXPECT_EQ(d.LabelThema1->text(), QStringLiteral("Aktuelles Thema:"));
    EXPECT_EQ(d.LabelThema2->text(), QStringLiteral("<allgemein>"));
    EXPECT_EQ(d.LabelStelle1->text(), QStringLiteral("Aktuelle Stelle:"));
    EXPECT_EQ(d.GroupBoxFile->title(), QStringLiteral("Datei-Informationen"));
    EXPECT_EQ(d.MenuDatei->title(), QStringLiteral("&Datei"));
    EXPECT_EQ(d.AcVerknuepfen->text(), QStringLiteral("Datei &verknüpfen ..."));
    EXPECT_EQ(d.AcThemen->text(), QStringLiteral("&Themen..."));
    EXPECT_EQ(d.BitBtnLoeschen->text(), QStringLiteral("&Löschen"));
    // Without a linked file just the way into a file is open; opening the file and fetching its
    // text need a link.
    EXPECT_TRUE(d.AcInDateiWandeln->isEnabled());
    EXPECT_FALSE(d.AcDateiOeffnen->isEnabled());
    EXPECT_FALSE(d.AcAusDateiHolen->isEnabled());
    EXPECT_EQ(&*GlobalNotizen, &anmerkungen);

    // "Datei öffnen" only while the internal word processor is there,
    // checked each time the menu opens.
    EXPECT_FALSE(d.AcDateiOeffnen->isVisible());
    GlobalIntTextvVerfuegbar = [] { return true; };
    // Sends the signal by hand, which runs the check without opening a menu.
    emit d.MenuDatei->aboutToShow();
    EXPECT_TRUE(d.AcDateiOeffnen->isVisible());
}

// In the store a line break is the single character 0x1D and a tab becomes a blank. The way back
// restores the breaks but not the tab.
TEST_F(NoteDialog, ThreeLinesAreOneRecordAndShowAgainAsThreeLines)
{
    {
        TNotizDlg d(nullptr, kVers, &anmerkungen);
        d.Memo1->setPlainText(QStringLiteral("Erste\nZweite\tmit Tab\nDritte"));
        d.BitBtnOk->click();
        EXPECT_EQ(d.result(), kNotizDlgOk);
    }
    const TNotiz n = gespeichert(anmerkungen);
    EXPECT_EQ(n.Typ, kNotizText);
    ASSERT_TRUE(n.FNDaten.has_value());
    // The literal is split before "Dritte" because D is a hexadecimal digit and would otherwise be
    // read as part of the escape.
    EXPECT_EQ(*n.FNDaten, QStringLiteral("Erste\x1DZweite mit Tab\x1D"
                                         "Dritte"));
    TNotizDlg wieder(nullptr, kVers, &anmerkungen);
    EXPECT_EQ(wieder.Memo1->toPlainText(), QStringLiteral("Erste\nZweite mit Tab\nDritte"));
    // Loading must not count as a change, or a switch of topic would ask to save a note nobody has
    // edited.
    EXPECT_FALSE(wieder.Memo1->document()->isModified());
}

// An empty note is something other than no note: the record exists and its text is present but has
// length zero.
TEST_F(NoteDialog, EmptyMemoStoresAnEmptyNote)
{
    TNotizDlg d(nullptr, kVers, &anmerkungen);
    d.OkClick();
    EXPECT_TRUE(anmerkungen.EineDa(kVers));
    const TNotiz n = gespeichert(anmerkungen);
    ASSERT_TRUE(n.FNDaten.has_value());
    EXPECT_TRUE(n.FNDaten->isEmpty());
}

TEST_F(NoteDialog, CancelStoresNothing)
{
    TNotizDlg d(nullptr, kVers, &anmerkungen);
    d.Memo1->setPlainText(QStringLiteral("verworfen"));
    d.BitBtnAbbruch->click();
    EXPECT_FALSE(anmerkungen.EineDa(kVers));
}

TEST_F(NoteDialog, TextAndMemoAreLimited)
{
    // The conversion for the store cuts 9000 characters to kNotizTextMax. CR and LF together
    // become one 0x1D, and other control characters become blanks in both directions.
    EXPECT_EQ(TNotizDlgVm::FuerSpeicher(QString(9000, u'x')).size(), kNotizTextMax);
    EXPECT_EQ(TNotizDlgVm::FuerSpeicher(QStringLiteral("a\r\nb\x01")), QStringLiteral("a\x1D"
                                                                                      "b "));
    EXPECT_EQ(TNotizDlgVm::FuerAnzeige(QStringLiteral("a\x1D"
                                                      "b\x07")),
              QStringLiteral("a\r\nb "));
    TNotizDlg d(nullptr, kVers, &anmerkungen);
    d.Memo1->setPlainText(QString(9000, u'y'));
    // The memo has its own limit, kNotizPufferGroesse, which takes effect as soon as the text is
    // set.
    EXPECT_EQ(d.Memo1->toPlainText().size(), kNotizPufferGroesse);
}

TEST_F(NoteDialog, ALongerStoredNoteIsShownAndSavedWhole)
{
    // Notes longer than the dialog's buffer can come from the notes file;
    // opening and confirming the dialog must not cut them.
    const QString lang = QString(10000, u'z') + QChar(0x1D) + QStringLiteral("Ende");
    // 10000 letters, one separator and "Ende" make 10005 characters. The memo shows just as many,
    // since 0x1D turns into a single line break.
    notiz(anmerkungen, kNotizText, lang);
    {
        TNotizDlg d(nullptr, kVers, &anmerkungen);
        EXPECT_EQ(d.Memo1->toPlainText().size(), lang.size());
        // Flagged as changed while the text stays the same, so what OK writes can be compared with
        // the original.
        d.Memo1->document()->setModified(true);
        d.BitBtnOk->click();
    }
    const TNotiz n = gespeichert(anmerkungen);
    ASSERT_TRUE(n.FNDaten.has_value());
    EXPECT_EQ(*n.FNDaten, lang);
}

// Goes through three links in a row: refused, accepted for a file inside the personal folder, and
// replaced by one outside it. The inner file is kept as "Predigt.txt", the outer one with its full
// path.
TEST_F(NoteDialog, LinkingInsideThePersonalFolderStoresARelativeName)
{
    const QString innen = persoenlich + QStringLiteral("/Predigt.txt");
    const QString aussen = dir.filePath(QStringLiteral("Brief.txt"));
    schreibe(innen, "Text");
    schreibe(aussen, "Text");
    notiz(anmerkungen, kNotizText, QStringLiteral("alt"));

    GlobalIntTextvVerfuegbar = [] { return true; };
    TNotizDlg d(nullptr, kVers, &anmerkungen);
    // An integrated note with text: the question first; No keeps it.
    rec->Antworten = {mrNo};
    // The file is ready although the answer is No. That the request list stays empty shows that
    // the file dialog was never opened.
    dateiDialog->antwort = innen;
    d.AcVerknuepfen->trigger();
    ASSERT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_EQ(rec->Aufrufe[0].Msg,
              QStringLiteral("Bestehende Notiz wird durch Verknüpfung gelöscht!\r\n"
                             "Trotzdem mit Verknüpfung fortfahren?"));
    EXPECT_TRUE(dateiDialog->anfragen.empty());
    EXPECT_FALSE(d.Vm.IstVerweis());

    rec->Antworten = {mrYes};
    d.AcVerknuepfen->trigger();
    ASSERT_EQ(dateiDialog->anfragen.size(), 1u);
    EXPECT_FALSE(dateiDialog->anfragen[0].Speichern);
    EXPECT_TRUE(d.Vm.IstVerweis());
    EXPECT_EQ(d.VerweisDateiname(), QStringLiteral("Predigt.txt"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Text-Notiz - ist in Datei gespeichert"));
    EXPECT_EQ(d.HelpContext(), 12065);
    EXPECT_TRUE(d.Memo1->isHidden());
    EXPECT_FALSE(d.GroupBoxFile->isHidden());
    EXPECT_EQ(d.LabelDateiname->text(), QStringLiteral("Predigt.txt"));
    EXPECT_EQ(d.LabelPfad->text(), persoenlich);
    // The size in bytes: the file contains the four letters of "Text".
    EXPECT_EQ(d.LabelGroesse->text(), QStringLiteral("4"));
    EXPECT_TRUE(d.LabelDatum->text().contains(
        QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d  \\d\\d:\\d\\d:\\d\\d$"))));
    EXPECT_TRUE(d.AcDateiOeffnen->isEnabled());
    EXPECT_FALSE(d.AcInDateiWandeln->isEnabled());

    // A second link replaces the first after the other question.
    rec->Antworten = {mrYes};
    dateiDialog->antwort = aussen;
    d.AcVerknuepfen->trigger();
    EXPECT_EQ(rec->Aufrufe.back().Msg,
              QStringLiteral("Bestehende Verknüpfung wird durch andere Verknüpfung "
                             "gelöscht!\r\nMit Verknüpfung fortfahren?"));
    EXPECT_EQ(d.VerweisDateiname(), aussen);

    // Only OK changes the store.
    EXPECT_EQ(gespeichert(anmerkungen).Typ, kNotizText);
    d.OkClick();
    const TNotiz n = gespeichert(anmerkungen);
    EXPECT_EQ(n.Typ, kNotizDatei);
    EXPECT_EQ(n.FNDaten.value_or(QString()), aussen);
}

TEST_F(NoteDialog, LinkingAMissingFileGivesError251)
{
    TNotizDlg d(nullptr, kVers, &anmerkungen);
    // This name is never created on disk. As there is no note yet, no question comes first, and
    // the error is the one message recorded.
    dateiDialog->antwort = dir.filePath(QStringLiteral("fehlt.txt"));
    d.AcVerknuepfen->trigger(); // no note yet: no question
    ASSERT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_EQ(rec->Aufrufe[0].Msg,
              QStringLiteral("Datei nicht gefunden - Verknüpfung nicht möglich"));
    EXPECT_EQ(rec->Aufrufe[0].Expanded, dateiDialog->antwort);
    EXPECT_FALSE(d.Vm.IstVerweis());
}

TEST_F(NoteDialog, ReferenceToAMissingFileShowsNotFound)
{
    notiz(anmerkungen, kNotizDatei, QStringLiteral("Weg.txt"));
    TNotizDlg d(nullptr, kVers, &anmerkungen);
    // A link whose file is gone stays a link; the dialog does not fall back to an integrated note.
    // The path and size labels are simply left empty.
    EXPECT_TRUE(d.Vm.IstVerweis());
    EXPECT_EQ(d.LabelDateiname->text(), QStringLiteral("Nicht gefunden"));
    EXPECT_TRUE(d.LabelPfad->text().isEmpty());
    EXPECT_TRUE(d.LabelGroesse->text().isEmpty());
}

TEST_F(NoteDialog, FetchingFromAFileUpTo8192Bytes)
{
    struct Fall {
        qint64 groesse;
        bool geht;
    };
    // Both sides of the limit: 8192 bytes are still taken in and 8193 are refused.
    for (const Fall f : {Fall{8192, true}, Fall{8193, false}}) {
        const QString name = QStringLiteral("Text%1.txt").arg(f.groesse);
        QByteArray inhalt(f.groesse, 'a');
        inhalt[10] = '\r';
        inhalt[11] = '\n';
        schreibe(persoenlich + u'/' + name, inhalt);
        // The dialog of the first round is not confirmed, so the passage still links Text8192.txt
        // when the second link is written.
        notiz(anmerkungen, kNotizDatei, name);
        TNotizDlg d(nullptr, kVers, &anmerkungen);
        rec->Aufrufe.clear();
        d.AcAusDateiHolen->trigger();
        if (f.geht) {
            EXPECT_TRUE(rec->Aufrufe.empty());
            EXPECT_FALSE(d.Vm.IstVerweis());
            EXPECT_FALSE(d.Memo1->isHidden());
            // The fetched text is not in the store yet, so it has to count as an unsaved change.
            EXPECT_TRUE(d.Memo1->document()->isModified());
            const QString text = d.Memo1->toPlainText();
            EXPECT_EQ(text.size(), kNotizTextMax);
            // CR and LF were put at positions 10 and 11, and each turns into a blank of its own
            // instead of one shared line break.
            EXPECT_EQ(text.mid(10, 2), QStringLiteral("  ")); // line ends become blanks
        } else {
            ASSERT_EQ(rec->Aufrufe.size(), 1u);
            EXPECT_EQ(rec->Aufrufe[0].Msg, QStringLiteral("Datei ist für Umwandlung zu groß"));
            // After the refusal the link is unchanged, so the file is not lost to the note.
            EXPECT_TRUE(d.Vm.IstVerweis());
        }
    }
}

TEST_F(NoteDialog, ConvertingToAFileWritesUtf8AndLinksIt)
{
    notiz(anmerkungen, kNotizText, QStringLiteral("Zeile 1\x1DZeile ä"));
    const QString ziel = persoenlich + QStringLiteral("/Notiz.txt");
    TNotizDlg d(nullptr, kVers, &anmerkungen);
    dateiDialog->antwort = ziel;
    rec->Antworten = {mrYes};
    d.AcInDateiWandeln->trigger();
    EXPECT_EQ(
        rec->Aufrufe[0].Msg,
        QStringLiteral("Notiz wird in Datei geschrieben und dann gelöscht!\r\n\r\nFortfahren?"));
    ASSERT_EQ(dateiDialog->anfragen.size(), 1u);
    EXPECT_TRUE(dateiDialog->anfragen[0].Speichern);
    // The file begins with the UTF-8 byte order mark EF BB BF. The separator 0x1D is written as CR
    // LF, ä as C3 A4, and a closing CR LF is added after the last line.
    EXPECT_EQ(lies(ziel), QByteArray("\xEF\xBB\xBFZeile 1\r\nZeile \xC3\xA4\r\n"));
    EXPECT_TRUE(d.Vm.IstVerweis());
    EXPECT_EQ(d.VerweisDateiname(), QStringLiteral("Notiz.txt"));
    EXPECT_EQ(gespeichert(anmerkungen).Typ, kNotizText); // the store changes only with OK

    // An existing file is overwritten only after the question.
    TNotizDlg zweiter(nullptr, TStelle::Create(1, 1, 1, 1), &anmerkungen);
    // dateiDialog still answers with ziel, which the first conversion has just created, so this
    // conversion meets an existing file.
    zweiter.Memo1->setPlainText(QStringLiteral("neu"));
    rec->Aufrufe.clear();
    // Yes to the conversion, then No to overwriting. The file must keep its old bytes, and the
    // note stays integrated.
    rec->Antworten = {mrYes, mrNo};
    zweiter.AcInDateiWandeln->trigger();
    ASSERT_EQ(rec->Aufrufe.size(), 2u);
    EXPECT_EQ(rec->Aufrufe[1].Msg, QStringLiteral("Datei bereits vorhanden. Überschreiben?"));
    EXPECT_EQ(lies(ziel), QByteArray("\xEF\xBB\xBFZeile 1\r\nZeile \xC3\xA4\r\n"));
    EXPECT_FALSE(zweiter.Vm.IstVerweis());

    // An empty memo asks the other question.
    TNotizDlg leer(nullptr, TStelle::Create(1, 2, 2, 2), &anmerkungen);
    rec->Aufrufe.clear();
    rec->Antworten = {mrNo};
    leer.AcInDateiWandeln->trigger();
    EXPECT_EQ(rec->Aufrufe[0].Msg,
              QStringLiteral("Es ist keine Notiz vorhanden!\r\n\r\nTrotzdem Datei anlegen?"));
}

TEST_F(NoteDialog, AFileThatCannotBeWrittenSaysWhy)
{
    notiz(anmerkungen, kNotizText, QStringLiteral("Zeile 1"));
    // The folder "fehlt" does not exist and is not created on the way, so opening the file for
    // writing fails.
    const QString ziel = persoenlich + QStringLiteral("/fehlt/Notiz.txt");
    TNotizDlg d(nullptr, kVers, &anmerkungen);
    dateiDialog->antwort = ziel;
    // The second reply is for the error message itself, which goes through the same recorded
    // dialog as the question.
    rec->Antworten = {mrYes, mrOk};
    d.AcInDateiWandeln->trigger();
    ASSERT_EQ(rec->Aufrufe.size(), 2u);
    const QString meldung = rec->Aufrufe[1].Msg;
    EXPECT_TRUE(meldung.contains(ziel)) << meldung.toStdString();
    EXPECT_TRUE(meldung.endsWith(QStringLiteral("\r\nDatei oder Ordner nicht vorhanden")))
        << meldung.toStdString();
    // Shown once, then cleared; the note stays in the store.
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_FALSE(d.Vm.IstVerweis());
    EXPECT_FALSE(QFile::exists(ziel));
}

TEST_F(NoteDialog, OpenFileStoresAndAnswersRetry)
{
    schreibe(persoenlich + QStringLiteral("/Lesen.txt"), "x");
    notiz(anmerkungen, kNotizDatei, QStringLiteral("Lesen.txt"));
    TNotizDlg d(nullptr, kVers, &anmerkungen);
    d.AcDateiOeffnen->trigger();
    // The dialog does not open the file itself. It stores the link and closes with a result of its
    // own, from which the caller can tell that the file named by VerweisDateiname() is wanted.
    EXPECT_EQ(d.result(), kNotizDlgDateiOeffnen);
    EXPECT_EQ(d.VerweisDateiname(), QStringLiteral("Lesen.txt"));
    EXPECT_EQ(gespeichert(anmerkungen).Typ, kNotizDatei);
}

TEST_F(NoteDialog, TopicsAskToSaveAndReloadFromTheNewStore)
{
    notiz(themen, kNotizText, QStringLiteral("Im Thema"));
    // Does what choosing another topic would do: it changes the name of the current topic and
    // points GlobalNotizen at the other store.
    themenWechsel = [this] {
        liste.AktThema = QStringLiteral("psalmen");
        GlobalNotizen = &themen;
    };
    TNotizDlg d(nullptr, kVers, &anmerkungen);
    // insertPlainText() sets the modified flag, whereas setPlainText() would clear it and the
    // question about saving would not come.
    d.Memo1->insertPlainText(QStringLiteral("Geändert")); // as typed: the memo is modified
    rec->Antworten = {mrYes};
    d.AcThemen->trigger();
    EXPECT_EQ(themenDlg, 1);
    ASSERT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_EQ(rec->Aufrufe[0].Msg, QStringLiteral("Notiz wurde geändert! Speichern?"));
    // The changed text has to land in the old store, so it is saved before the topic changes. Only
    // then are the label and memo filled from the new one.
    EXPECT_EQ(gespeichert(anmerkungen).FNDaten.value_or(QString()), QStringLiteral("Geändert"));
    EXPECT_EQ(d.LabelThema2->text(), QStringLiteral("psalmen"));
    EXPECT_EQ(d.Memo1->toPlainText(), QStringLiteral("Im Thema"));
    // Later stores go to the new current store.
    d.Memo1->setPlainText(QStringLiteral("Thema neu"));
    d.OkClick();
    EXPECT_EQ(gespeichert(themen).FNDaten.value_or(QString()), QStringLiteral("Thema neu"));
}

// Unlike linking, deleting takes effect in the store at once after the Yes and closes the dialog
// with the OK result.
TEST_F(NoteDialog, DeleteAsksAndClosesWithOk)
{
    notiz(anmerkungen, kNotizText, QStringLiteral("weg damit"));
    TNotizDlg d(nullptr, kVers, &anmerkungen);
    rec->Antworten = {mrYes};
    d.BitBtnLoeschen->click();
    EXPECT_EQ(d.result(), kNotizDlgOk);
    EXPECT_FALSE(anmerkungen.EineDa(kVers));

    // Nothing to delete: the dialog stays.
    TNotizDlg leer(nullptr, kVers, &anmerkungen);
    // The first half has already removed the note of kVers, so this dialog starts empty. No reply
    // is queued, because a notice is expected and not a question.
    rec->Aufrufe.clear();
    leer.BitBtnLoeschen->click();
    EXPECT_NE(leer.result(), kNotizDlgOk);
    EXPECT_EQ(meldungen(), QStringList{QStringLiteral("Keine Notiz zum Löschen vorhanden!")});
}

} // namespace
