// Passages arriving in a document (as RTF or plain text, at the caret or into
// a field that survives), the clipboard pasted into a field, and the
// evaluation of typed or selected text.

#include "tests/wordproc/word_processor_fixture.h"

#include "core/configuration_record.h"
#include "shell/ui/window_communication.h"
#include "wordproc/passage_transfer.h"
#include "wordproc/ui/text_fields.h"

#include <QClipboard>
#include <QGuiApplication>

using namespace textverarbeitung;

TEST(Stellenuebergabe, TheEmptyParagraphsAtTheEndOfRtfForAFieldGo)
{
    const QString kopf = QStringLiteral("{\\rtf1 Text");
    // The X stands for the last character before the tail and is lost with it: 1 + 78 - 75 leaves
    // the 4 characters checked below, which still close the RTF group.
    QString rtf = kopf + QLatin1Char('X') + kRtfLeereAbsaetzeEnde;
    ASSERT_EQ(kRtfLeereAbsaetzeEnde.size(), 78);
    EXPECT_TRUE(RtfOhneLeereEndabsaetze(rtf));
    // From the character before the tail 75 characters go: LF "}" CR LF stay.
    EXPECT_EQ(rtf, kopf + QStringLiteral("\n}\r\n"));
    QString anders = QStringLiteral("{\\rtf1 Text\\par}\r\n");
    EXPECT_FALSE(RtfOhneLeereEndabsaetze(anders));
    EXPECT_EQ(anders, QStringLiteral("{\\rtf1 Text\\par}\r\n"));
}

TEST(Stellenuebergabe, TextsForEvaluationAreJoinedBySemicolonsWithoutBlanks)
{
    struct Fall {
        const char16_t *ein;
        const char16_t *aus;
    };
    // Line breaks of either kind become one semicolon, blanks vanish inside and at the ends, and a
    // run of semicolons shrinks to one.
    for (const Fall &f :
         {Fall{u"Röm 3,1\r\nRöm 5", u"Röm3,1;Röm5"}, Fall{u"Joh 3,16\n\nMt 5", u"Joh3,16;Mt5"},
          Fall{u"a;;;;b", u"a;b"}, Fall{u" Gnade ", u"Gnade"}})
        EXPECT_EQ(AngabeAufbereiten(QString::fromUtf16(f.ein)), QString::fromUtf16(f.aus));
    // Here just the first blank goes: "1. Mose 1,1" keeps the one before the chapter.
    EXPECT_EQ(DokumentnameNachStelle(QStringLiteral("Joh 3,16")), QStringLiteral("Joh3,16.txm"));
    EXPECT_EQ(DokumentnameNachStelle(QStringLiteral("1. Mose 1,1")),
              QStringLiteral("1.Mose 1,1.txm"));
    // A word number is G or H followed by digits and maps to the work 349 or 348; a bare letter, a
    // word or another letter gives 0, meaning no word-list work.
    EXPECT_EQ(WortlistenBibNr(QStringLiteral("G1234")), 349);
    EXPECT_EQ(WortlistenBibNr(QStringLiteral("H7")), 348);
    EXPECT_EQ(WortlistenBibNr(QStringLiteral("Gnade")), 0);
    EXPECT_EQ(WortlistenBibNr(QStringLiteral("X1")), 0);
    EXPECT_EQ(WortlistenBibNr(QStringLiteral("G")), 0);
}

namespace {

// Adds builders for results, passages and a search field to the word processor fixture, whose ini,
// starten and oeffnen prepare the program, main window and document in that order.
class Uebergabe : public Textverarbeitung {
protected:
    static IErgebnisPtr ergebnis(std::initializer_list<TStelle> Stellen)
    {
        // Passages are appended in the order given, which matters where a document takes its name
        // from the first one.
        IErgebnisPtr e = NeuesErgebnisStd();
        for (const TStelle &s : Stellen)
            e->GetListe()->PutLastEinzel(s);
        return e;
    }
    // The first two arguments are fixed so that the inserted text reads "Johannes K,V Wort"; K and
    // V must fit in a byte, since the casts would wrap larger values.
    static TStelle joh(int K, int V) { return TStelle::Create(1, 53, uint8_t(K), uint8_t(V)); }
    static int suchfeld(TTavTXTextControl &TX)
    {
        // The qualified name reaches the base helper that this method hides. The id it returns is
        // nonzero on success and is how the tests find the field again.
        return Textverarbeitung::suchfeld(TX, QStringLiteral("(Lesung)"),
                                          QStringLiteral("FeldSuche_1_1"),
                                          QStringLiteral("$T|%b=Lesung"));
    }
};

} // namespace

TEST_F(Uebergabe, ASearchResultArrivesAsPlainTextOrAsRtf)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    t->TX->SetText(QString());
    IErgebnisPtr e = ergebnis({joh(3, 16)});
    // The first argument chooses RTF or plain text; control words in the plain result would mean
    // that RTF source was inserted as text.
    t->HoleErgebnis(false, 0, *e, QString());
    EXPECT_TRUE(t->TX->Text().contains(QStringLiteral("Johannes 3,16 Wort")))
        << t->TX->Text().toStdString();
    EXPECT_FALSE(t->TX->Text().contains(QStringLiteral("\\par")));
    EXPECT_TRUE(t->Dirty);
    // As RTF the verse arrives formatted, not as RTF source.
    t->TX->SetText(QString());
    IErgebnisPtr f = ergebnis({joh(2, 5)});
    t->HoleErgebnis(true, 0, *f, QString());
    EXPECT_TRUE(t->TX->Text().contains(QStringLiteral("Johannes 2,5 Wort")))
        << t->TX->Text().toStdString();
    EXPECT_FALSE(t->TX->Text().contains(QStringLiteral("\\rtf")));
    // An empty result with the caret in no field leaves the text alone.
    const QString vorher = t->TX->Text();
    IErgebnisPtr leer = NeuesErgebnisStd();
    t->HoleErgebnis(true, 0, *leer, QString());
    EXPECT_EQ(t->TX->Text(), vorher);
}

TEST_F(Uebergabe, ASourceWithExportLinksAlwaysInsertsPlainText)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    t->TX->SetText(QString());
    IErgebnisPtr e = ergebnis({joh(1, 1)});
    // RTF is requested here, but the nonempty last argument marks a source with export links, so
    // the passage must still arrive readable and without RTF source.
    t->HoleErgebnis(true, 0, *e, QStringLiteral("BS:Joh1,1"));
    const QString text = t->TX->Text();
    EXPECT_FALSE(text.trimmed().isEmpty());
    EXPECT_FALSE(text.contains(QStringLiteral("\\rtf")));
    EXPECT_FALSE(text.contains(QStringLiteral("\\par")));
}

TEST_F(Uebergabe, APassageIntoAFieldReplacesItsTextAndTheFieldSurvives)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    t->TX->SetText(QStringLiteral("Lesung: "));
    const int id = suchfeld(*t->TX);
    ASSERT_NE(id, 0);
    // The second round replaces the passage left by the first, so the field has to come through
    // the plain-text transfer intact before RTF is tried on it.
    for (bool rtf : {false, true}) {
        t->TX->SetFieldCurrent(id);
        // The caret decides the target: placed at the start of the field, it sends the passage
        // into the field instead of the running text.
        t->TX->SetSelStart(t->TX->FieldStart());
        IErgebnisPtr e = ergebnis({joh(3, 16)});
        t->HoleErgebnis(rtf, 0, *e, QString());
        t->TX->SetFieldCurrent(id);
        const QString feldtext = t->TX->FieldText();
        EXPECT_TRUE(feldtext.contains(QStringLiteral("Johannes 3,16 Wort")))
            << feldtext.toStdString();
        EXPECT_FALSE(feldtext.contains(QStringLiteral("(Lesung)")));
        EXPECT_FALSE(feldtext.startsWith(QLatin1Char('[')));
        EXPECT_FALSE(feldtext.endsWith(QLatin1Char(']')));
        EXPECT_TRUE(t->TX->Text().startsWith(QStringLiteral("Lesung: ")));
        suchfeldPruefen(*t->TX, id, QStringLiteral("FeldSuche_1_1"),
                        QStringLiteral("$T|%b=Lesung"));
    }
    // An empty result leaves the field with its stand-in text.
    t->TX->SetFieldCurrent(id);
    t->TX->SetSelStart(t->TX->FieldStart());
    IErgebnisPtr leer = NeuesErgebnisStd();
    // Outside a field an empty result changes nothing; inside one it removes the old passage and
    // leaves the text "<leeres Feld>" there.
    t->HoleErgebnis(true, 0, *leer, QString());
    t->TX->SetFieldCurrent(id);
    EXPECT_EQ(t->TX->FieldText(), QStringLiteral("<leeres Feld>"));
    suchfeldPruefen(*t->TX, id, QStringLiteral("FeldSuche_1_1"), QStringLiteral("$T|%b=Lesung"));
}

// A page of the program (a synopsis) goes into the first word processor,
// or into a new one when there is none; a window's clipboard goes to the
// external word processor with the request to paste.
TEST_F(Uebergabe, PagesAndTheClipboardReachTheWordProcessors)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // The list is gathered afresh on every call, and the cast skips subwindows that hold something
    // other than a word processor.
    auto textfenster = [&] {
        std::vector<TWidgetTextverarbeitung *> r;
        for (QMdiSubWindow *s : mf.MdiArea->subWindowList())
            if (auto *t = dynamic_cast<TWidgetTextverarbeitung *>(s->widget()))
                r.push_back(t);
        return r;
    };
    ASSERT_TRUE(textfenster().empty());
    // Tags and the HTML comment must disappear, while [[142]] comes out as U+017D, the character
    // at position 142 in Windows-1252.
    GlobalFensterKomm->FkHtmlInIntTextv(
        QStringLiteral("<p>Mt 3,1 <font face=\"SIL Galatia\">logos</font><!--G--> [[142]]</p>"));
    processPendingEvents();
    ASSERT_EQ(textfenster().size(), 1u);
    TWidgetTextverarbeitung *t = textfenster().front();
    EXPECT_TRUE(t->TX->Text().contains(QStringLiteral("Mt 3,1 logos \u017d"))) << t->TX->Text().toStdString();
    GlobalFensterKomm->FkHtmlInIntTextv(QStringLiteral("<p>Mk 1,2</p>"));
    processPendingEvents();
    ASSERT_EQ(textfenster().size(), 1u);
    EXPECT_TRUE(t->TX->Text().contains(QStringLiteral("Mk 1,2")));

    const qsizetype vorher = meldungen().size();
    GlobalFensterKomm->FkZwischenablageInExtTextv();
    ASSERT_EQ(meldungen().size(), vorher + 1);
    EXPECT_TRUE(meldungen().back().contains(QStringLiteral("Zwischenablage")))
        << meldungen().back().toStdString();
}

TEST_F(Uebergabe, PastingAnEmptyClipboardIntoAFieldLeavesItsStandInText)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    t->TX->SetText(QStringLiteral("Name: "));
    const int id = suchfeld(*t->TX);
    // The clipboard belongs to the whole process, so its content is set explicitly instead of
    // relying on what another test left.
    QGuiApplication::clipboard()->clear();
    // No caret is placed first: the paste relies on it still standing in the field just created.
    // The second half sets it explicitly.
    t->Paste();
    t->TX->SetFieldCurrent(id);
    EXPECT_EQ(t->TX->FieldText(), QStringLiteral("<leeres Feld>"));
    // A text on the clipboard becomes the field's text.
    QGuiApplication::clipboard()->setText(QStringLiteral("Maria"));
    t->TX->SetSelStart(t->TX->FieldStart());
    t->ZwischenablageInIntTextv();
    t->TX->SetFieldCurrent(id);
    EXPECT_EQ(t->TX->FieldText(), QStringLiteral("Maria"));
    suchfeldPruefen(*t->TX, id, QStringLiteral("FeldSuche_1_1"), QStringLiteral("$T|%b=Lesung"));
}

TEST_F(Uebergabe, WithTheWordListsAnUntitledDocumentIsNamedAfterItsFirstPassage)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    // The naming depends on this global switch, so it is reset at the end for the tests that
    // follow.
    GlobalVerfuegbar[vfgGrWList] = true;
    IErgebnisPtr e = ergebnis({joh(3, 16), joh(3, 17)});
    t->HoleErgebnis(false, 0, *e, QString());
    const QString bezeichnung = GlobalBibHandler->HoleStelleBezeichnung(joh(3, 16));
    // Without a blank in the designation, the later check that the file name has none would prove
    // nothing.
    ASSERT_TRUE(bezeichnung.contains(QLatin1Char(' ')));
    // Of the two passages the first, 3,16, gives the name, made absolute in the personal folder.
    EXPECT_EQ(t->GetDateiname(), AbsolutZuPersoenlich(DokumentnameNachStelle(bezeichnung)));
    EXPECT_TRUE(t->GetDateiname().startsWith(personal() + QLatin1Char('/')));
    EXPECT_FALSE(QFileInfo(t->GetDateiname()).fileName().contains(QLatin1Char(' ')));
    EXPECT_TRUE(titel(*t).contains(QFileInfo(t->GetDateiname()).fileName()));
    // A document with a name keeps it.
    const QString name = t->GetDateiname();
    IErgebnisPtr f = ergebnis({joh(1, 1)});
    t->HoleErgebnis(false, 0, *f, QString());
    EXPECT_EQ(t->GetDateiname(), name);
    GlobalVerfuegbar[vfgGrWList] = false;
}

TEST_F(Uebergabe, TheEvaluationOfASelectionSendsPassageKeywordTermOrReference)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    std::vector<TVerweisInfo> gesendet;
    // The hook collects what would be sent and keeps a copy of each record, since it receives a
    // reference the caller may reuse.
    t->AngabeSenden = [&gesendet](TVerweisInfo &I) { gesendet.push_back(I); };
    t->TX->SetText(QStringLiteral("Röm 3,1\nRöm 5"));
    t->TX->SetSelStart(0);
    // A length of -1 selects from the start to the end of the text, so both lines reach the
    // evaluation.
    t->TX->SetSelLength(-1);
    t->AcTStellenangabeExecute();
    ASSERT_EQ(gesendet.size(), 1u);
    EXPECT_EQ(gesendet[0].tc, azStelle);
    EXPECT_EQ(gesendet[0].VTyp, QLatin1Char('S'));
    EXPECT_EQ(gesendet[0].AnzTyp, 5);
    EXPECT_EQ(gesendet[0].TextArt, 12);
    EXPECT_EQ(gesendet[0].FText, QStringLiteral("Röm3,1;Röm5"));
    EXPECT_EQ(gesendet[0].St.B, 255);
    EXPECT_EQ(gesendet[0].St.K, 255);
    EXPECT_EQ(gesendet[0].St.V, 255);
    EXPECT_EQ(gesendet[0].St.U, GlobalBibHandler->ErsteUebersIstTis(2, tisNVerweisBibel, true));
    struct Fall {
        const char *befehl;
        TypSC tc;
    };
    for (const Fall &f : {Fall{"AcTStichwort", azStichwort}, Fall{"AcTBegriff", azBegriff},
                          Fall{"AcBVerweiseAuswerten", azVerweis}}) {
        // The actions are found by name and run through their own handler. The selection is still
        // in place, so the text stays the same while the kind changes, and VTyp is now null
        // instead of 'S'.
        TVeskAction *a = t->ActionListStandard->Find(QString::fromLatin1(f.befehl));
        ASSERT_NE(a, nullptr) << f.befehl;
        a->OnExecute(a);
        EXPECT_EQ(gesendet.back().tc, f.tc) << f.befehl;
        EXPECT_TRUE(gesendet.back().VTyp.isNull()) << f.befehl;
        EXPECT_EQ(gesendet.back().FText, QStringLiteral("Röm3,1;Röm5"));
    }
    // With the word lists a Greek word number names the word-list work and
    // loses its document extension.
    GlobalVerfuegbar[vfgGrWList] = true;
    // The number leads to work 349 as in WortlistenBibNr. "Gnade.txm" holds no word number and
    // keeps its extension, and so does G1234 once the switch is off.
    t->DoAngabe(4, QStringLiteral("G1234.txm"));
    EXPECT_EQ(gesendet.back().FText, QStringLiteral("G1234"));
    EXPECT_EQ(gesendet.back().St.U, GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(349));
    t->DoAngabe(4, QStringLiteral("Gnade.txm"));
    EXPECT_EQ(gesendet.back().FText, QStringLiteral("Gnade.txm"));
    GlobalVerfuegbar[vfgGrWList] = false;
    t->DoAngabe(4, QStringLiteral("G1234.txm"));
    EXPECT_EQ(gesendet.back().FText, QStringLiteral("G1234.txm"));
}

TEST_F(Uebergabe, TheMainWindowsPlacementGoesToTheCurrentOrANewDocument)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // The last argument opens the window read-only, so it must be passed over as a target.
    TWidgetTextverarbeitung *nurAnzeige = oeffnen(mf, QString(), 4, true);
    ASSERT_NE(nurAnzeige, nullptr);
    // Target 3: no document may be edited, so a new one takes it.
    IErgebnisPtr e = ergebnis({joh(1, 2)});
    mf.MF->PutErgebnis(1, 3, false, 0, e, QString());
    processPendingEvents();
    ASSERT_EQ(fensterAnzahl(mf), 2);
    // Asking for an editable window must find the new one, though the read-only window was opened
    // earlier.
    auto *aktuell = dynamic_cast<TWidgetTextverarbeitung *>(mf.ErstesTextvFenster(true));
    ASSERT_NE(aktuell, nullptr);
    EXPECT_NE(aktuell, nurAnzeige);
    EXPECT_TRUE(aktuell->TX->Text().contains(QStringLiteral("Johannes 1,2 Wort")));
    EXPECT_FALSE(nurAnzeige->TX->Text().contains(QStringLiteral("Johannes")));
    // Target 3 again: the same document takes the next one.
    IErgebnisPtr f = ergebnis({joh(1, 3)});
    mf.MF->PutErgebnis(1, 3, false, 0, f, QString());
    processPendingEvents();
    EXPECT_EQ(fensterAnzahl(mf), 2);
    EXPECT_TRUE(aktuell->TX->Text().contains(QStringLiteral("Johannes 1,3 Wort")));
    // Target 4 always opens a new document.
    IErgebnisPtr g = ergebnis({joh(1, 4)});
    mf.MF->PutErgebnis(1, 4, false, 0, g, QString());
    processPendingEvents();
    EXPECT_EQ(fensterAnzahl(mf), 3);
    EXPECT_FALSE(aktuell->TX->Text().contains(QStringLiteral("Johannes 1,4 Wort")));
}

TEST_F(Uebergabe, OnlyTheMostRecentWindowTakesAResultSentToTheWordProcessors)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *alt = oeffnen(mf);
    TWidgetTextverarbeitung *neu = oeffnen(mf);
    ASSERT_NE(alt, nullptr);
    ASSERT_NE(neu, nullptr);
    EXPECT_EQ(TWidgetTextverarbeitung::LetztesFenster(), neu);
    IErgebnisPtr e = ergebnis({joh(2, 1)});
    // The older window is asked first: 0 means it declined, and its text stays untouched. The most
    // recent one answers 1 and takes the result.
    EXPECT_EQ(alt->WMUser_List2IntTextv(e.get()), 0);
    EXPECT_FALSE(alt->TX->Text().contains(QStringLiteral("Johannes")));
    EXPECT_EQ(neu->WMUser_List2IntTextv(e.get()), 1);
    EXPECT_TRUE(neu->TX->Text().contains(QStringLiteral("Johannes 2,1 Wort")));
    // When the newest window goes, no window is the most recent one.
    neu->Dirty = false;
    // Deleting the host takes the document widget with it, so neu may not be used from here on.
    delete neu->WgHost();
    processPendingEvents();
    // The role does not fall back to the older window, which therefore keeps declining.
    EXPECT_EQ(TWidgetTextverarbeitung::LetztesFenster(), nullptr);
    EXPECT_EQ(alt->WMUser_List2IntTextv(e.get()), 0);
}

TEST_F(Uebergabe, RtfInTheGreekEditionsFontAsksWhetherTheHintShouldComeAgain)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    t->TX->SetText(QString());
    const QString rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl") + kRtfSblGreekSchrift
                        + QStringLiteral("}\\f1 logos\\par}");
    GlobalState.FKfg->SetBool(kbHintIntTextvGriechisch, true);
    // Recorded calls are cleared so the count starts at zero, and one queued answer serves the one
    // expected question.
    dialoge->Aufrufe.clear();
    dialoge->Antworten = {mrYes};
    t->InsertS(true, rtf);
    ASSERT_EQ(dialoge->Aufrufe.size(), 1u);
    EXPECT_TRUE(dialoge->Aufrufe[0].Msg.contains(QStringLiteral("Programm-Update")));
    EXPECT_TRUE(GlobalState.FKfg->GetBool(kbHintIntTextvGriechisch));
    EXPECT_TRUE(t->TX->Text().contains(QStringLiteral("logos")));
    // No: the hint stays away, and the text is inserted all the same.
    dialoge->Antworten = {mrNo};
    // No clears the setting, which silences the third insertion; the text still goes in, hence two
    // occurrences of "logos" by now.
    t->InsertS(true, rtf);
    EXPECT_EQ(dialoge->Aufrufe.size(), 2u);
    EXPECT_FALSE(GlobalState.FKfg->GetBool(kbHintIntTextvGriechisch));
    EXPECT_EQ(t->TX->Text().count(QStringLiteral("logos")), 2);
    t->InsertS(true, rtf);
    EXPECT_EQ(dialoge->Aufrufe.size(), 2u);
    // RTF of other fonts never asks.
    GlobalState.FKfg->SetBool(kbHintIntTextvGriechisch, true);
    t->InsertS(true, QStringLiteral("{\\rtf1 anders\\par}"));
    EXPECT_EQ(dialoge->Aufrufe.size(), 2u);
    // An empty text inserts nothing.
    const QString vorher = t->TX->Text();
    t->InsertS(false, QString());
    EXPECT_EQ(t->TX->Text(), vorher);
}
