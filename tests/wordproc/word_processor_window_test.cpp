// The word-processor window's documents: new, open, save, save as and close
// with their questions and error boxes, the window title and the desktop
// record.

#include "tests/wordproc/word_processor_fixture.h"

#include "bibhandler/display/passage_text_fetcher.h"
#include "core/configuration_record.h"
#include "core/file_dialog_kinds.h"
#include "textengine/format/bib_stream.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QtEndian>
#include <QDir>
#include <QPointer>
#include <QTextEdit>

using namespace textverarbeitung;

namespace {

// satz and wiederherstellen are a pair: the first returns the stream header together with the
// record, because the second needs both. The header length is therefore reported separately
// instead of being cut off.
class Fenster : public Textverarbeitung {
protected:
    // Closes the window as the user does; true when it went.
    bool schliessen(TWidgetTextverarbeitung *t)
    {
        QPointer<QWidget> host = t->WgHost();
        // A QPointer turns null when its object is deleted, so the result can be read after
        // closing without touching a freed window.
        QPointer<TWidgetTextverarbeitung> w = t;
        host->close();
        processPendingEvents();
        // Processing pending events can leave deleteLater requests waiting. They are sent
        // explicitly here, otherwise a window that did close would still count as present.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !w;
    }
    void tippen(TWidgetTextverarbeitung &t, const QString &Text)
    {
        // The text goes in at the very front, so the single blank of a new document stays behind
        // it. That is why the tests compare with startsWith or contains instead of the whole text.
        t.TX->SetSelStart(0);
        t.TX->SetSelText(Text);
    }
    // The window's desktop record behind a stream header; Kopf its length.
    static QByteArray satz(TWidgetTextverarbeitung &t, qint64 &Kopf)
    {
        QByteArray daten;
        QBuffer puffer(&daten);
        puffer.open(QIODevice::WriteOnly);
        {
            // The stream has a block of its own so that it is destroyed before the bytes are
            // returned.
            TBibStream s(&puffer, nullptr, TReadWriteDirection::rwdWrite);
            // The constructor has already written the header by now, so the buffer position marks
            // the first byte of the record. Taking it after WgStore would give the total length
            // instead.
            Kopf = puffer.pos();
            t.WgStore(s);
        }
        return daten;
    }
    // A window restored from the record as a desktop restores it.
    static TWidgetTextverarbeitung *wiederherstellen(TVollMainForm &mf, QByteArray Daten)
    {
        // The buffer works on the by-value parameter, which outlives both the buffer and the
        // stream.
        QBuffer puffer(&Daten);
        puffer.open(QIODevice::ReadOnly);
        TBibStream s(&puffer, nullptr, TReadWriteDirection::rwdRead);
        EXPECT_TRUE(s.CheckVersionValid(GlobalState.ExeVersion));
        TMDIChild *k = mf.MdiCreateMitLoad(wtTextver, s);
        // Null stands for two cases, no child created or a child holding another kind of widget,
        // so callers assert on it before going on.
        return k ? dynamic_cast<TWidgetTextverarbeitung *>(k->Widget()) : nullptr;
    }
};

} // namespace

TEST_F(Fenster, ANewWindowIsAnUntitledBlankDocumentThatAsksForANameWhenSaved)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TX->Text(), QStringLiteral(" "));
    EXPECT_EQ(titel(*t), QStringLiteral("(Unbenannt)"));
    EXPECT_EQ(t->GetTextFormat(), 4);
    EXPECT_FALSE(t->Dirty);
    // isVisibleTo asks whether the ruler would show if the window did, so the check does not
    // depend on the main window being on screen.
    EXPECT_TRUE(t->TXRuler1->isVisibleTo(t));
    EXPECT_TRUE(t->TXStatusBar1->isVisibleTo(t));
    // Saving asks for a name; cancelling it changes nothing.
    t->Speichern();
    // No answer was queued, so DialogAntworten returns false, which counts as a cancel. The
    // request is recorded all the same, and that proves the dialog came up.
    ASSERT_EQ(dateiDialog->Anfragen.size(), 1u);
    EXPECT_TRUE(t->GetDateiname().isEmpty());
    EXPECT_EQ(titel(*t), QStringLiteral("(Unbenannt)"));
}

// Two numberings meet here. The dialog counts positions in its filter list, the document has its
// own format numbers: TXM is filter 0 but format 4, RTF is filter 4 but format 3.
TEST_F(Fenster, SaveAsOffersTheFormatsInOrderAndAsksBeforeOverwriting)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    tippen(*t, QStringLiteral("Ein Brief"));
    EXPECT_TRUE(t->Dirty);
    const QString brief = personal() + QStringLiteral("/Brief");
    dateiDialog->Antworten.push_back({brief, 0});
    t->SpeichernUnter();
    ASSERT_EQ(dateiDialog->Anfragen.size(), 1u);
    // This refers to an element of a vector that grows with each dialog, so it must not be used
    // after the next SpeichernUnter.
    const TDateiDialogAnfrage &a = dateiDialog->Anfragen.front();
    EXPECT_EQ(a.Titel, DateiDialogTitel(2));
    // The size is asserted before the loop because at(i) must stay in range in both lists.
    ASSERT_EQ(a.Filter.size(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(a.Filter.at(i).startsWith(
            QStringList({"TXM", "TXU", "MS-Word (*.docx", "MS-Word (*.doc)", "RTF", "ANSI",
                         "Unicode", "OEM", "HTML", "HED"})
                .at(i)))
            << a.Filter.at(i).toStdString();
    EXPECT_EQ(a.FilterIndex, 0); // TXM, the format of a new document
    EXPECT_TRUE(a.Speichern);
    // The filter's extension is added; the file is the own format.
    const QString datei = brief + QStringLiteral(".txm");
    EXPECT_EQ(t->GetDateiname(), datei);
    EXPECT_FALSE(t->Dirty);
    // The length 4 is given because the literal contains zero bytes. Without it the array would
    // end after the first byte and only that one would be compared.
    EXPECT_TRUE(lesen(datei).startsWith(QByteArray("\x19\0\0\0", 4)));
    EXPECT_EQ(titel(*t),
              RelativerDateiname(datei, GlobalState.F->Get_V(vt5Textv)) + QStringLiteral(" (TXM)"));

    // Saving as RTF over an existing file asks first; No leaves it alone.
    const QString rtf = personal() + QStringLiteral("/Alt.rtf");
    schreiben(rtf, "{\\rtf1 alt}");
    t->TX->SetSelStart(0);
    t->TX->SetSelText(QStringLiteral("Neu "));
    dateiDialog->Antworten.push_back({rtf, 4});
    dialoge->Antworten = {mrNo};
    t->SpeichernUnter();
    // The document still has its TXM format when the dialog opens, hence filter 0. The answer
    // picks RTF, but that counts only once the file is written.
    EXPECT_EQ(dateiDialog->Anfragen.back().FilterIndex, 0);
    EXPECT_TRUE(meldungen().contains(
        QStringLiteral("Datei '%1' existiert bereits! Überschreiben?").arg(rtf)));
    EXPECT_EQ(lesen(rtf), QByteArray("{\\rtf1 alt}"));
    EXPECT_EQ(t->GetDateiname(), datei);
    EXPECT_TRUE(t->Dirty);
    // Yes writes it, and the window now holds the RTF document.
    dateiDialog->Antworten.push_back({rtf, 4});
    dialoge->Antworten = {mrYes};
    t->SpeichernUnter();
    EXPECT_TRUE(lesen(rtf).startsWith("{\\rtf"));
    // The old content also starts with the RTF mark, so the check above would pass on an untouched
    // file. This one shows that it was really replaced.
    EXPECT_NE(lesen(rtf), QByteArray("{\\rtf1 alt}"));
    EXPECT_EQ(t->GetDateiname(), rtf);
    EXPECT_EQ(t->GetTextFormat(), 3);
    EXPECT_TRUE(titel(*t).endsWith(QStringLiteral(" (RTF)")));
    // Still 0, because the request was recorded before the save turned the document into RTF. Only
    // the following dialog can show the new preselection.
    EXPECT_EQ(dateiDialog->Anfragen.back().FilterIndex, 0);
    // The next save as preselects the document's format.
    t->SpeichernUnter();
    EXPECT_EQ(dateiDialog->Anfragen.back().FilterIndex, 4);
}

TEST_F(Fenster, WithSavingDisabledSaveAsDoesNothing)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    GlobalState.FKfg->SetBool(kbSaveDisabled, true);
    // On an untitled document both calls would otherwise reach the file dialog, so an empty
    // request list shows that each stopped before it.
    t->SpeichernUnter();
    t->Speichern();
    EXPECT_TRUE(dateiDialog->Anfragen.empty());
    GlobalState.FKfg->SetBool(kbSaveDisabled, false);
}

TEST_F(Fenster, AFailedLoadKeepsNoFileNameSoASaveNeverOverwritesTheFile)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // A document file too short for its header, and an RTF file that is none.
    const QString txm = personal() + QStringLiteral("/kaputt.txm");
    // The first four bytes are those a saved .txm begins with, so the file looks like the own
    // format and then ends after two more bytes. The explicit length keeps the zero bytes.
    const QByteArray kaputt("\x19\0\0\0\x01\x02", 6);
    schreiben(txm, kaputt);
    TWidgetTextverarbeitung *t = oeffnen(mf, txm, 4);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(meldungen().contains(QStringLiteral("Fehler beim öffnen von ") + txm));
    EXPECT_TRUE(t->GetDateiname().isEmpty());
    EXPECT_EQ(titel(*t), QStringLiteral("(Unbenannt)"));
    // The typed text makes the document worth saving. If the failed load had kept the name,
    // Speichern would write to that path without asking and destroy the file.
    tippen(*t, QStringLiteral("x"));
    t->Speichern(); // asks for a name, the user cancels
    EXPECT_EQ(dateiDialog->Anfragen.size(), 1u);
    EXPECT_EQ(lesen(txm), kaputt);

    const QString rtf = personal() + QStringLiteral("/kein.rtf");
    schreiben(rtf, "kein RTF");
    TWidgetTextverarbeitung *r = oeffnen(mf, rtf, 3);
    ASSERT_NE(r, nullptr);
    // The wording differs from the .txm case above: a failure in the own format says "öffnen", one
    // in RTF says "Laden". The test relies on both texts exactly.
    EXPECT_TRUE(meldungen().contains(QStringLiteral("Fehler beim Laden der Datei ") + rtf));
    EXPECT_TRUE(r->GetDateiname().isEmpty());
    EXPECT_EQ(lesen(rtf), QByteArray("kein RTF"));
}

TEST_F(Fenster, AFailedSaveShowsTheErrorAndKeepsTheDocumentChanged)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    tippen(*t, QStringLiteral("Text"));
    // A folder that is a file cannot take the document.
    schreiben(personal() + QStringLiteral("/Ordner"), "x");
    const QString ziel = personal() + QStringLiteral("/Ordner/Brief.rtf");
    // TxSpeichern is called directly with a path, so no dialog or overwrite question comes between
    // the call and the failing write.
    EXPECT_FALSE(t->TxSpeichern(ziel, 5));
    EXPECT_TRUE(t->Dirty);
    EXPECT_TRUE(meldungen().contains(QStringLiteral("Fehler beim speichern der Datei ") + ziel));
    // Once the message has been shown no error code may be left pending, or a later check would
    // report this failure again.
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(Fenster, TheCloseQuestionKeepsTheWindowUnlessTheChangesAreSavedOrDropped)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    tippen(*t, QStringLiteral("ungesichert"));
    const QString frage = QStringLiteral("Unbenannte Datei wurde geändert. Sichern?");
    // Help asks again; Cancel keeps the window.
    dialoge->Aufrufe.clear();
    // Answers are used up in order: 99 brings the same question back and mrCancel ends it. One
    // attempt to close therefore records the question twice.
    dialoge->Antworten = {99, mrCancel};
    EXPECT_FALSE(schliessen(t));
    EXPECT_EQ(meldungen(), QStringList({frage, frage}));
    // A box closed without a choice keeps it too.
    dialoge->Antworten = {mrNone};
    EXPECT_FALSE(schliessen(t));
    // The list was not cleared since the two questions above, so the third entry is the one just
    // asked.
    EXPECT_EQ(meldungen().size(), 3);
    // Yes on an untitled document opens the save dialog; cancelling it keeps
    // the window and its changes.
    dialoge->Antworten = {mrYes};
    EXPECT_FALSE(schliessen(t));
    EXPECT_EQ(dateiDialog->Anfragen.size(), 1u);
    EXPECT_TRUE(t->Dirty);
    // Yes with a name saves and closes.
    const QString datei = personal() + QStringLiteral("/Gesichert.txm");
    dateiDialog->Antworten.push_back({datei, 0});
    dialoge->Antworten = {mrYes};
    // The window is deleted here and t must not be used any more; the test goes on with a new
    // window on the saved file.
    EXPECT_TRUE(schliessen(t));
    EXPECT_TRUE(QFileInfo::exists(datei));

    // A named document names itself; No closes without saving.
    TWidgetTextverarbeitung *g = oeffnen(mf, datei, 4);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetDateiname(), datei);
    EXPECT_FALSE(g->Dirty);
    // The bytes are kept from before the edit, so that closing with No can be compared with the
    // whole file.
    const QByteArray vorher = lesen(datei);
    tippen(*g, QStringLiteral("verworfen "));
    dialoge->Aufrufe.clear();
    dialoge->Antworten = {mrNo};
    EXPECT_TRUE(schliessen(g));
    EXPECT_EQ(meldungen(),
              QStringList({QStringLiteral("Datei '%1' wurde geändert. Sichern?").arg(datei)}));
    EXPECT_EQ(lesen(datei), vorher);

    // A read-only window always closes.
    TWidgetTextverarbeitung *n = oeffnen(mf, QString(), 4, true);
    ASSERT_NE(n, nullptr);
    // Dirty is set by hand to show that read-only alone decides: even with changes noted, no
    // question is asked.
    n->Dirty = true;
    dialoge->Aufrufe.clear();
    EXPECT_TRUE(schliessen(n));
    EXPECT_TRUE(dialoge->Aufrufe.empty());
}

TEST_F(Fenster, AnAnsiTextWithAByteOrderMarkIsReadAsUnicodeAndOneWithoutAsAnsi)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    const QString mitBom = personal() + QStringLiteral("/bom.txt");
    // Ω has no place in the Western ANSI code page, so it survives only if the three mark bytes
    // switch the reading to UTF-8. The document's format stays ANSI nevertheless, as the title
    // shows.
    schreiben(mitBom, QByteArray("\xEF\xBB\xBF") + QStringLiteral("Grüße Ω").toUtf8());
    TWidgetTextverarbeitung *a = oeffnen(mf, mitBom, 1);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->TX->Text().startsWith(QStringLiteral("Grüße Ω")));
    EXPECT_EQ(a->GetDateiname(), mitBom);
    EXPECT_TRUE(titel(*a).endsWith(QStringLiteral("bom.txt (ANSI)")));
    EXPECT_FALSE(a->Dirty);
    const QString ohneBom = personal() + QStringLiteral("/ansi.txt");
    // FC and DF are ü and ß in the ANSI code page. The literal is split because an e right after
    // \xDF would be read as another hex digit.
    schreiben(ohneBom, QByteArray("Gr\xFC\xDF"
                                  "e"));
    TWidgetTextverarbeitung *b = oeffnen(mf, ohneBom, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->TX->Text().startsWith(QStringLiteral("Grüße")));
}

TEST_F(Fenster, TheDesktopRecordHoldsTheLayoutAndRestoresTheWholeName)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // A folder with a dot and an extension of four letters.
    const QString ordner = personal() + QStringLiteral("/Texte.2026");
    QDir().mkpath(ordner);
    const QString datei = ordner + QStringLiteral("/Notiz.html");
    schreiben(datei, "<html><body><p>Notiz</p></body></html>");
    TWidgetTextverarbeitung *t = oeffnen(mf, datei, 5, true);
    ASSERT_NE(t, nullptr);
    // A changed style name makes the record differ from a fresh window, so finding it again proves
    // that the style was stored and read back.
    t->TX->Stil.Bez = QStringLiteral("Vorlage");
    qint64 kopf = 0;
    const QByteArray daten = satz(*t, kopf);
    const QByteArray s = daten.mid(kopf);
    // Offsets count from the start of the record, without the stream header, and numbers are
    // little-endian on every platform.
    auto int32 = [&s](int o) { return qFromLittleEndian<int32_t>(s.constData() + o); };
    const TContainerPlatzierung p = t->GetWgContainer()->GetPlacement();
    EXPECT_EQ(int32(0), p.Height);
    EXPECT_EQ(int32(4), p.Top);
    EXPECT_EQ(int32(8), p.Left);
    EXPECT_EQ(int32(12), p.Width);
    EXPECT_EQ(int32(16), 5);
    // The fields lie without gaps: four placement numbers fill 0 to 15, the format 16 to 19, zeros
    // 20 to 1042, a flag byte 1043, the window state 1044 to 1047, and the style starts at 1048. A
    // shifted field would break reading the record.
    EXPECT_EQ(s.mid(20, 1023), QByteArray(1023, '\0'));
    EXPECT_EQ(s.at(1043), '\1');
    EXPECT_EQ(int32(1044), p.WindowState);
    EXPECT_EQ(s.mid(1048, kStilBytes), StilAlsBytes(t->TX->Stil));
    // Behind the style come four more bytes and then the name. Its length is counted in UTF-8
    // bytes, not in characters.
    EXPECT_EQ(s.size(), 1048 + kStilBytes + 4 + datei.toUtf8().size());
    TWidgetTextverarbeitung *r = wiederherstellen(mf, daten);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetDateiname(), datei);
    EXPECT_EQ(r->GetTextFormat(), 5);
    EXPECT_TRUE(r->TX->Text().contains(QStringLiteral("Notiz")));
    EXPECT_TRUE(r->GetNurAnzeige());
    EXPECT_EQ(r->TX->EditMode(), 1);
    EXPECT_FALSE(r->TXRuler1->isVisibleTo(r));
    EXPECT_FALSE(r->TXStatusBar1->isVisibleTo(r));
    EXPECT_EQ(r->TX->Stil.Bez, QStringLiteral("Vorlage"));
    EXPECT_TRUE(r->TX->Stil.Vers & 8);
}

TEST_F(Fenster, ADesktopDocumentOfAnUnknownExtensionReopensAsAnsiText)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    const QString datei = personal() + QStringLiteral("/liste.abc");
    schreiben(datei, "Zeile");
    TWidgetTextverarbeitung *t = oeffnen(mf, datei, 1);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->GetDateiname(), datei);
    // The stored format does not count: the extension decides.
    t->SetTextFormat(3);
    qint64 kopf = 0;
    // The record carries format 3, yet the restored window reports 1: .abc is no known extension,
    // so the file is read as ANSI text.
    TWidgetTextverarbeitung *r = wiederherstellen(mf, satz(*t, kopf));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetTextFormat(), 1);
    EXPECT_TRUE(r->TX->Text().startsWith(QStringLiteral("Zeile")));
    EXPECT_TRUE(titel(*r).endsWith(QStringLiteral(" (ANSI)")));
    EXPECT_FALSE(r->GetNurAnzeige());
    EXPECT_TRUE(r->TXRuler1->isVisibleTo(r));
}

TEST_F(Fenster, TheMainWindowOpensDocumentsAndNewWindowsInTheWordProcessor)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // Any "not available yet" notice fails the test, so both commands must really reach the word
    // processor.
    GlobalNochNichtVerfuegbarHook = [](const QString &Was) {
        ADD_FAILURE() << "notice: " << Was.toStdString();
    };
    TVeskAction *neu = mf.aclMain->Find(QStringLiteral("AcDNeu"));
    ASSERT_NE(neu, nullptr);
    neu->OnExecute(neu);
    processPendingEvents();
    ASSERT_EQ(fensterAnzahl(mf), 1);
    auto *t = dynamic_cast<TWidgetTextverarbeitung *>(mf.GetWidgetMDIChildren(0)->Widget());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->TX->Text(), QStringLiteral(" "));

    const QString datei = personal() + QStringLiteral("/Brief.txt");
    schreiben(datei, "Hallo");
    dateiDialog->Antworten.push_back({datei, 1});
    TVeskAction *oeffnenBefehl = mf.aclMain->Find(QStringLiteral("AcDOeffnen"));
    ASSERT_NE(oeffnenBefehl, nullptr);
    oeffnenBefehl->OnExecute(oeffnenBefehl);
    processPendingEvents();
    ASSERT_EQ(fensterAnzahl(mf), 2);
    IWidgetTextv *gefunden = nullptr;
    // Searching by path, not by position, also proves that the new window is known under its full
    // file name.
    mf.TextvFensterSuchen(datei, gefunden);
    ASSERT_NE(gefunden, nullptr);
    EXPECT_TRUE(gefunden->TextControl()->Text().startsWith(QStringLiteral("Hallo")));
    GlobalNochNichtVerfuegbarHook = nullptr;
}

// The ribbon's clipboard and undo commands act on the text; its other editing
// commands of the word processor say that they are not built yet.
TEST_F(Fenster, TheRibbonsEditingCommandsActOnTheTextOrSaySoBeforeTheyExist)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    QStringList hinweise;
    // The hook keeps a reference to the local list, so it has to be removed before the test
    // function ends.
    GlobalNochNichtVerfuegbarHook = [&hinweise](const QString &Was) { hinweise << Was; };
    TVeskAction *neu = mf.aclMain->Find(QStringLiteral("AcDNeu"));
    ASSERT_NE(neu, nullptr);
    neu->OnExecute(neu);
    processPendingEvents();
    ASSERT_EQ(fensterAnzahl(mf), 1);
    auto *t = dynamic_cast<TWidgetTextverarbeitung *>(mf.GetWidgetMDIChildren(0)->Widget());
    ASSERT_NE(t, nullptr);
    tippen(*t, QStringLiteral("Hallo Welt"));
    // Commands are looked up in the window's own action handler, not in the main window's list as
    // with AcDNeu above.
    auto befehl = [t](const char *Name) {
        TVeskAction *a = t->GetWgActionhandler()->Find(QString::fromLatin1(Name));
        EXPECT_NE(a, nullptr) << Name;
        if (a && a->OnExecute)
            a->OnExecute(a);
    };
    // The order matters: copy and delete act on the selection made here, and undo then has exactly
    // that deletion to take back.
    befehl("AcBvAllesMarkieren");
    befehl("AcBKopieren");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Hallo Welt")));
    befehl("AcBvLoeschen");
    EXPECT_FALSE(t->TX->Text().contains(QStringLiteral("Hallo")));
    befehl("AcBvRueckgaengig");
    EXPECT_TRUE(t->TX->Text().contains(QStringLiteral("Hallo Welt")));
    EXPECT_TRUE(hinweise.isEmpty());
    befehl("AcVZFett");
    befehl("AcAvZ200");
    EXPECT_TRUE(hinweise.isEmpty());
    EXPECT_EQ(t->TX->ZoomFactor(), 200);
    befehl("AcBvFortsetzen_Noauto_OLD");
    // Comparing the whole list shows that this command gave one notice and that none came from the
    // commands before it.
    EXPECT_EQ(hinweise,
              QStringList(1, QStringLiteral("Die Bearbeitungsbefehle der Textverarbeitung")));
    GlobalNochNichtVerfuegbarHook = nullptr;
}

TEST_F(Fenster, AFileInsertedAtTheCaretLeavesTheDocumentItsName)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    const QString datei = personal() + QStringLiteral("/Haupt.txt");
    schreiben(datei, "Anfang");
    TWidgetTextverarbeitung *t = oeffnen(mf, datei, 1);
    ASSERT_NE(t, nullptr);
    const QString teil = personal() + QStringLiteral("/Teil.txt");
    schreiben(teil, "Mitte ");
    t->TX->SetSelStart(0);
    // With true as the last argument the file is inserted at the caret instead of replacing the
    // document, so the name stays and the document counts as changed.
    EXPECT_TRUE(t->LoadFile(teil, 1, true));
    EXPECT_TRUE(t->TX->Text().startsWith(QStringLiteral("Mitte Anfang")));
    EXPECT_EQ(t->GetDateiname(), datei);
    EXPECT_TRUE(t->Dirty);
    // A document file that is none is refused with the file's name.
    const QString kaputt = personal() + QStringLiteral("/Teil.txm");
    schreiben(kaputt, "xx");
    EXPECT_FALSE(t->LoadFile(kaputt, 3, true));
    EXPECT_TRUE(meldungen().contains(QStringLiteral("Fehler beim öffnen von ") + kaputt));
    EXPECT_EQ(t->GetDateiname(), datei);
}

TEST_F(Fenster, ADesktopHedDocumentGoesToTheControlWhichCannotReadIt)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    const QString datei = personal() + QStringLiteral("/Alt.hed");
    schreiben(datei, "HED");
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    // The name is set without loading anything, so that the record points to the .hed file.
    // Restoring then goes by that extension, fails, and must drop the name again to protect the
    // file.
    t->SetDateiname(datei);
    qint64 kopf = 0;
    TWidgetTextverarbeitung *r = wiederherstellen(mf, satz(*t, kopf));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(meldungen().contains(QStringLiteral("Fehler beim Laden der Datei ") + datei));
    EXPECT_TRUE(r->GetDateiname().isEmpty());
    EXPECT_EQ(titel(*r), QStringLiteral("(Unbenannt)"));
    EXPECT_EQ(lesen(datei), QByteArray("HED"));
}
