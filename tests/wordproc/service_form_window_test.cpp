// Service forms in the word-processor window: the parts of a service made
// into one document, its sections exchanged, a sub-form made from the main
// form, and the contents that are not printed hidden for printing.

#include "tests/wordproc/word_processor_fixture.h"

#include "shell/ui/splash_window.h"
#include "wordproc/ui/text_fields.h"

#include <QPrinter>

namespace service_form_window_test {

using textverarbeitung::Textverarbeitung;

// Helpers for service forms: they write part files into the personal folder, put fields at the end
// of a document and read a field's text, content or name back by its id. They move the caret or
// the current field of the control as they work, so a test that depends on either sets it right
// before the call it checks.
class Gottesdienstformular : public Textverarbeitung {
protected:
    // The number is looked up by component name at each call, so no test relies on a fixed
    // position among the Bibles; the callers ask for it after starten().
    uint8_t slot() const
    {
        return GlobalBibHandler->SucheUebersAnhandKompname(QStringLiteral("Bibel57"));
    }
    QString kuerzel() const { return GlobalBibHandler->HoleTextkuerzel(slot()); }
    // A part file in the personal folder: one section with one element.
    void teil(const QString &Name, const QString &Abschnitt, const QString &Element)
    {
        // The file starts with the UTF-8 byte order mark, put before the encoded bytes, and
        // carries umlauts in names such as "Eröffnung". The target in <suche0> comes back as
        // "%z=Textverarbeitung" in the content of the search field made from it.
        schreiben(personal() + u'/' + Name,
                  (QStringLiteral("<abschnitt>\n<name>") + Abschnitt
                   + QStringLiteral("</name>\n<element>\n<name>") + Element
                   + QStringLiteral("</name>\n<wortlaut1>Am [Variable-Tagesname]</wortlaut1>\n"
                                    "<suche0>\n<ziel>Textverarbeitung</ziel>\n</element>\n"
                                    "</abschnitt>\n"))
                      .toUtf8()
                      .prepend("\xEF\xBB\xBF"));
    }
    // Returns the id of the new field, by which the tests find it again after further fields were
    // added. The data can be set only once FieldInsert has given that id.
    static int feld(TTavTXTextControl &TX, const QString &Text, int Art, const QString &Name,
                    const QString &Inhalt)
    {
        // characterCount() includes the closing paragraph mark, so the last caret position is one
        // less: an empty document counts 1 and gives 0. The line break inserted there puts the
        // field on a line of its own.
        TX.SetSelStart(std::max(0, TX.AktivesDokument()->characterCount() - 1));
        TX.SetSelText(QStringLiteral("\n"));
        const int id = TX.FieldInsert(Text);
        TTxFeldData d;
        d.VerweisTyp = Art;
        d.VerweisName = Name;
        d.VerweisInhalt = Inhalt;
        TX.SetzeFeldDaten(d, id);
        return id;
    }
    static int feldNamens(TTavTXTextControl &TX, const QString &Name)
    {
        return TX.SucheFeldAnhandName(Name);
    }
    // FieldText() reads the current field, so the one asked for is made current first and stays so
    // afterwards.
    static QString text(TTavTXTextControl &TX, int Id)
    {
        TX.SetFieldCurrent(Id);
        return TX.FieldText();
    }
    static QString inhalt(TTavTXTextControl &TX, int Id)
    {
        TTxFeldData d;
        TX.HoleFeldDaten(d, Id);
        return d.VerweisInhalt;
    }
    static QStringList namen(TTavTXTextControl &TX)
    {
        QStringList r;
        TTxFeldData d;
        // 0 starts the walk and also ends it, so a document without fields gives an empty list.
        for (int id = TX.FieldNext(0, 0); id != 0; id = TX.FieldNext(id, 0)) {
            TX.HoleFeldDaten(d, id);
            r << d.VerweisName;
        }
        return r;
    }
    // Eleven values joined by "|", the last one a blank. The first test expects the fourth, "4.
    // Advent", from HoleTermin(5), and the tenth, "x", as the text of a date field whose content
    // is "12|" followed by this string.
    const QString termin = QStringLiteral(
        "20.12.2026|So|3|4. Advent|Lk 1,26-38|Advent|violett|-|ZIv|x| ");
};

TEST_F(Gottesdienstformular, PartsBecomeOneNumberedDocumentWithTheDates)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    // The link to the sub-form stands in the document before the parts come. Filling the form
    // appends the code and the list of part files to its content, from which the sub-form can
    // later be made.
    const int link = feld(*t->TX, QStringLiteral("Kinder"), vtUnterformular,
                          QStringLiteral("FeldUF"), QStringLiteral("1|Kinder|GD<Datum>K"));
    teil(QStringLiteral("F300.txt"), QStringLiteral("Eröffnung"), QStringLiteral("Lied"));
    teil(QStringLiteral("F340.txt"), QStringLiteral("Sendung"), QStringLiteral("Segen"));
    std::vector<int> gefuellt;
    // The hook takes the place of the real search and records the fields it is called for. Two
    // parts with one element each give two calls.
    t->FeldSucheAusfuehren = [&](TTxFeldData &F, bool Auto, bool Unsichtbar, bool Doppel) {
        EXPECT_TRUE(Auto && Unsichtbar && Doppel);
        EXPECT_EQ(F.VerweisTyp, vtSuche);
        gefuellt.push_back(F.FieldId);
    };
    t->ZivOderRuRExecute(slot(), true, 1, QStringLiteral("ZIv"), QString(), termin,
                         QStringLiteral("F300.txt;F340.txt"), QDate(2026, 12, 20));
    // The suffix is the place in the part list, then the element within the part: "_2_1" is the
    // first element of F340.txt. The heading, info, date and search fields of one element share
    // it.
    EXPECT_EQ(
        namen(*t->TX),
        (QStringList{"FeldUF", "FeldAbschnitt_1", "FeldInfo_1", "FeldAbschnitt_1_1", "FeldInfo_1_1",
                     "FeldDatum_1_1", "FeldSuche_1_1", "FeldAbschnitt_2", "FeldInfo_2",
                     "FeldAbschnitt_2_1", "FeldInfo_2_1", "FeldDatum_2_1", "FeldSuche_2_1"}));
    const int datum = feldNamens(*t->TX, QStringLiteral("FeldDatum_2_1"));
    EXPECT_EQ(inhalt(*t->TX, datum), QStringLiteral("12|") + termin);
    EXPECT_EQ(text(*t->TX, datum), QStringLiteral("x"));
    EXPECT_EQ(t->HoleTermin(5), QStringLiteral("4. Advent"));
    EXPECT_EQ(inhalt(*t->TX, feldNamens(*t->TX, QStringLiteral("FeldSuche_1_1"))),
              QStringLiteral("$T|%auto=1|%t=") + kuerzel()
                  + QStringLiteral("|%z=Textverarbeitung\r\n"));
    EXPECT_EQ(inhalt(*t->TX, link), QStringLiteral("1|Kinder|GD<Datum>K|ZIv|F300.txt;F340.txt"));
    EXPECT_EQ(gefuellt.size(), 2u);
    EXPECT_EQ(t->TX->SelStart(), 0);
    EXPECT_EQ(GlobalSplash(), nullptr);
}

TEST_F(Gottesdienstformular, ASectionIsExchangedInItsPlaceOnlyForAnotherFormFile)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    const int link = feld(*t->TX, QStringLiteral("Kinder"), vtUnterformular,
                          QStringLiteral("FeldUF"), QStringLiteral("1|Kinder|K"));
    teil(QStringLiteral("F300.txt"), QStringLiteral("Eröffnung"), QStringLiteral("Lied"));
    teil(QStringLiteral("F340.txt"), QStringLiteral("Sendung"), QStringLiteral("Segen"));
    teil(QStringLiteral("F301.txt"), QStringLiteral("Kurze Eröffnung"), QStringLiteral("Ruf"));
    t->ZivOderRuRExecute(slot(), false, 1, QStringLiteral("ZIv"), QString(), termin,
                         QStringLiteral("F300.txt;F340.txt"), QDate(2026, 12, 20));
    const QStringList vorher = namen(*t->TX);
    // FeldBeiMausklick tells which section to exchange and AktFormulardatei which file it came
    // from. Both are set by hand, since no click takes place here.
    t->FeldBeiMausklick = feldNamens(*t->TX, QStringLiteral("FeldAbschnitt_1"));
    t->AktFormulardatei = QStringLiteral("F300.txt");
    t->AbschnittAustauschen(kuerzel(), QStringLiteral("F300.txt"));
    EXPECT_EQ(text(*t->TX, feldNamens(*t->TX, QStringLiteral("FeldAbschnitt_1"))),
              QStringLiteral("Eröffnung"));

    t->AbschnittAustauschen(kuerzel(), QStringLiteral("F301.txt"));
    // The new section takes over the numbers of the old one, so the names stay the same and
    // FeldAbschnitt_2 is not renumbered.
    EXPECT_EQ(namen(*t->TX), vorher);
    EXPECT_EQ(text(*t->TX, feldNamens(*t->TX, QStringLiteral("FeldAbschnitt_1"))),
              QStringLiteral("Kurze Eröffnung"));
    EXPECT_EQ(text(*t->TX, feldNamens(*t->TX, QStringLiteral("FeldAbschnitt_1_1"))),
              QStringLiteral("Ruf"));
    EXPECT_EQ(text(*t->TX, feldNamens(*t->TX, QStringLiteral("FeldAbschnitt_2"))),
              QStringLiteral("Sendung"));
    EXPECT_FALSE(t->TX->Text().contains(QStringLiteral("Lied")));
    // Only the entry of the exchanged section changes in the link's list: F300.txt becomes
    // F301.txt, and F340.txt keeps its place.
    EXPECT_EQ(inhalt(*t->TX, link), QStringLiteral("1|Kinder|K|ZIv|F301.txt;F340.txt"));
}

TEST_F(Gottesdienstformular, ASubFormIsMadeFromTheMainFormAndTakesItsFields)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // The sub-form's template: a link back and an address field.
    TWidgetTextverarbeitung *v = oeffnen(mf);
    ASSERT_NE(v, nullptr);
    // The leading 0 marks a link back to the main form, where the main form's own link has 1. The
    // third part is left empty and receives the main form's file name when the sub-form is made.
    feld(*v->TX, QStringLiteral("Hauptformular"), vtUnterformular, QStringLiteral("FeldZurueck"),
         QStringLiteral("0|Kinder|"));
    feld(*v->TX, QStringLiteral("<leeres Feld>"), vtAdresse, QStringLiteral("Leiter"),
         QStringLiteral("G|2"));
    ASSERT_TRUE(v->TxSpeichern(personal() + QStringLiteral("/Kinder.txm"), 3));
    v->Dirty = false;
    // From here on the template exists only as a file; its window is gone before the main form is
    // opened.
    delete mf.MdiArea->subWindowList().front();
    processPendingEvents();

    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    // The name of the main form must be set before the sub-form is made, because the link back
    // takes it over. The sub-form's own name comes from the pattern: "GD<Datum>K" with the date
    // 2026-12-20 gives "GD2026-12-20K.txm".
    t->SetDateiname(personal() + QStringLiteral("/GD2026-12-20.txm"));
    const int link = feld(*t->TX, QStringLiteral("Kinder"), vtUnterformular,
                          QStringLiteral("FeldUF"), QStringLiteral("1|Kinder|GD<Datum>K"));
    feld(*t->TX, QStringLiteral("Frau Muster"), vtAdresse, QStringLiteral("Leiter"),
         QStringLiteral("G|2"));
    teil(QStringLiteral("F300.txt"), QStringLiteral("Eröffnung"), QStringLiteral("Lied"));
    t->ZivOderRuRExecute(slot(), false, 1, kuerzel(), QString(), termin, QStringLiteral("F300.txt"),
                         QDate(2026, 12, 20));

    t->UnterformularOeffnen(link);
    IWidgetTextv *w = nullptr;
    mf.TextvFensterSuchen(QStringLiteral("GD2026-12-20K.txm"), w);
    // A dynamic_cast of a null pointer gives null, so the one assertion covers both a window not
    // found and a window of another class.
    auto *neu = dynamic_cast<TWidgetTextverarbeitung *>(w);
    ASSERT_NE(neu, nullptr);
    // The template's two fields come first, then the section built from the part list. The link
    // FeldUF belongs to the main form and is not taken over.
    EXPECT_EQ(namen(*neu->TX),
              (QStringList{"FeldZurueck", "Leiter", "FeldAbschnitt_1", "FeldAbschnitt_1_1",
                           "FeldDatum_1_1", "FeldSuche_1_1"}));
    EXPECT_EQ(inhalt(*neu->TX, feldNamens(*neu->TX, QStringLiteral("FeldZurueck"))),
              QStringLiteral("0|Kinder|GD2026-12-20.txm"));
    // Fields are matched by name: "Leiter" was an empty field in the template and now shows the
    // text it has in the main form.
    EXPECT_EQ(text(*neu->TX, feldNamens(*neu->TX, QStringLiteral("Leiter"))),
              QStringLiteral("Frau Muster"));
    const int datum = feldNamens(*neu->TX, QStringLiteral("FeldDatum_1_1"));
    EXPECT_EQ(inhalt(*neu->TX, datum), QStringLiteral("12|") + termin);
    EXPECT_EQ(text(*neu->TX, datum), QStringLiteral("x"));
    EXPECT_EQ(t->ZuAktivierendesFenster.data(), static_cast<QWidget *>(neu));
    EXPECT_EQ(GlobalSplash(), nullptr);

    // Opened again it is only brought forward.
    const int fenster = fensterAnzahl(mf);
    t->UnterformularOeffnen(link);
    EXPECT_EQ(fensterAnzahl(mf), fenster);
    EXPECT_TRUE(meldungen().back().contains(QStringLiteral("bereits geöffnet")));
}

TEST_F(Gottesdienstformular, MainFormMissingOrUnnamedIsReported)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    t->UebernehmeFelderHauptformular();
    EXPECT_EQ(meldungen().back(),
              QStringLiteral("Dokument enthält kein Feld für ein Hauptformular."));
    const int link = feld(*t->TX, QStringLiteral("Haupt"), vtUnterformular,
                          QStringLiteral("FeldZurueck"), QStringLiteral("0|Kinder"));
    // The content "0|Kinder" has no third part, so the field is found but names no file.
    t->UebernehmeFelderHauptformular();
    EXPECT_EQ(meldungen().back(),
              QStringLiteral("Feld für ein Hauptformular enthält keinen Dateinamen."));
    t->UebernehmeDateinameHauptformular(QStringLiteral("fehlt.txm"));
    EXPECT_EQ(inhalt(*t->TX, link), QStringLiteral("0|Kinder|fehlt.txm"));
    const int fenster = fensterAnzahl(mf);
    t->UebernehmeFelderHauptformular();
    EXPECT_EQ(meldungen().back(),
              QStringLiteral("Hauptformular in Datei \"fehlt.txm\" nicht gefunden."));
    EXPECT_EQ(fensterAnzahl(mf), fenster);
    EXPECT_EQ(GlobalSplash(), nullptr);

    // A document name that leaves the personal folder opens nothing.
    const int boese = feld(*t->TX, QStringLiteral("Kinder"), vtUnterformular,
                           QStringLiteral("FeldUF"),
                           QStringLiteral("1|Kinder|../../aussen|x|F1.txt"));
    t->UnterformularOeffnen(boese);
    EXPECT_EQ(fensterAnzahl(mf), fenster);
}

// The contents are hidden in two ways: by Drucken() for the time of printing, and by the user
// until NichtDruckFelderFuellen(). The flag NichtDruckFelderGeleert tells them apart, so that
// printing does not bring back what the user has hidden.
TEST_F(Gottesdienstformular, PrintingHidesTheNonPrintingContentsOnlyMeanwhile)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    const int info = feld(*t->TX, QStringLiteral("(Info)"), vtInfo, QStringLiteral("FeldInfo_1"),
                          QStringLiteral("$E|%b=x\r\n"));
    t->DruckerPruefen = [] { return true; };
    QString gedruckt;
    // The hook runs while the contents are hidden and is therefore the place to read what would be
    // printed. It returns false, and the contents must come back in that case too.
    t->DruckDialog = [&](QPrinter &, int) {
        gedruckt = text(*t->TX, info);
        return false;
    };
    t->Drucken();
    EXPECT_EQ(gedruckt, QStringLiteral(" "));
    EXPECT_EQ(text(*t->TX, info), QStringLiteral("(Info)"));
    EXPECT_FALSE(t->NichtDruckFelderGeleert);

    // Hidden by the user, they stay hidden after printing.
    t->NichtDruckFelderLeeren();
    EXPECT_TRUE(t->NichtDruckFelderGeleert);
    t->Drucken();
    EXPECT_EQ(text(*t->TX, info), QStringLiteral(" "));
    // The hidden text is kept in the field's own content: "$Inhalt=(Info)" is appended after a
    // line break, and filling takes the text from there.
    EXPECT_EQ(inhalt(*t->TX, info), QStringLiteral("$E|%b=x\r\n\r\n$Inhalt=(Info)"));
    t->NichtDruckFelderFuellen();
    EXPECT_EQ(text(*t->TX, info), QStringLiteral("(Info)"));
    EXPECT_TRUE(t->Dirty);
}

TEST_F(Gottesdienstformular, AProperFillsTheFieldAtTheCaretWithItsReference)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextverarbeitung *t = oeffnen(mf);
    ASSERT_NE(t, nullptr);
    const int id = feld(*t->TX, QStringLiteral("<leeres Feld>"), vtSuche,
                        QStringLiteral("FeldSuche_1_1"),
                        QStringLiteral("$D|%proprium=Joh 1,1:verweis"));
    t->TX->SetFieldCurrent(id);
    // The exchange works on the field at the caret, so the caret is put to the field's start
    // before each call.
    t->TX->SetSelStart(t->TX->FieldStart());
    // The part after the colon is the mode: "Joh 1,1:verweis" shows the reference "Joh 1,1"
    // itself.
    t->DatumAustauschenKomplex(kuerzel(), QStringLiteral("Joh 1,1:verweis"), QString());
    EXPECT_EQ(text(*t->TX, id), QStringLiteral("Joh 1,1"));
    // Without a mode the proper shows nothing.
    t->TX->SetSelStart(t->TX->FieldStart());
    t->DatumAustauschenKomplex(kuerzel(), QStringLiteral("Joh 1,1"), QString());
    // A field that shows nothing may still hold zero-width spaces (U+200B), so these are taken out
    // before the check.
    EXPECT_TRUE(text(*t->TX, id).remove(QChar(0x200B)).isEmpty());
}

} // namespace service_form_window_test
