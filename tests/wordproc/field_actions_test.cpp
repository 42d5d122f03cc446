// What the fields of a document do when clicked: links, address and date
// fields, the search lines of search and info fields with the planner's data,
// the "AcZiv" and field commands, and the right mouse button on fields.

#include "tests/wordproc/word_processor_fixture.h"

#include "core/message_dialogs.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/main_form_logic.h"
#include "wordproc/planner/planner_record.h"
#include "wordproc/ui/address_card_dialog.h"
#include "wordproc/ui/field_actions.h"
#include "wordproc/ui/service_book_first_dialog.h"
#include "wordproc/ui/service_book_second_dialog.h"
#include "wordproc/ui/service_form_documents.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

#include <gtest/gtest.h>

using namespace textverarbeitung;

namespace feldaktionen_test {

// The date content of a service form for Easter Sunday 2026.
const QString kOsterTermin = QStringLiteral(
    "5|05.04.2026|So|1|Ostersonntag|Mk16,1-8|Ostern|KJ|Thema|ZIv|f21|Form");

// One case for SuchzeileMitTermin: the search line, the date record whose values fill it, and the
// line expected.
struct ZeileFall {
    QString Zeile;
    QString Termin;
    QString Ergebnis;
};

// Opens a main form and a text window and sets the field actions up on it. Everything that would
// leave the window is redirected: opened menus, sent references and "not yet available" notices
// are collected in lists that the tests inspect. Tests insert fields with feld, trigger them by
// emitting the control's signals, and look at the field texts, the field data and those lists.
class FeldAktionen : public Textverarbeitung {
protected:
    void SetUp() override
    {
        Textverarbeitung::SetUp();
        ini(mitWerk());
        mf = &starten();
        t = oeffnen(*mf);
        ASSERT_NE(t, nullptr);
        f = FeldAktionenEinrichten(*t);
        // Records the name instead of popping the menu up, which would wait for a user.
        f->MenueOeffnen = [this](QMenu &m) { geoeffnet << m.objectName(); };
        t->AngabeSenden = [this](TVerweisInfo &i) { gesendet.push_back(i); };
        // Commands that report themselves as unavailable end up here. The tests check that the
        // list stays empty to prove that a command really ran.
        GlobalNochNichtVerfuegbarHook = [this](const QString &Was) { hinweise << Was; };
    }
    void TearDown() override
    {
        // The tests put lambdas here that refer to their own local variables. Those are gone when
        // the test ends, so the globals must be reset before the next one runs.
        GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
        GlobalSendeLiedAnGesangbuch = nullptr;
        GlobalNochNichtVerfuegbarHook = nullptr;
        Textverarbeitung::TearDown();
    }
    // Appends a field at the end of the document, so the order of calls is the order in the text.
    // The data is attached in a second step, because it is stored under the id that FieldInsert
    // hands out.
    int feld(int Art, const QString &Text, const QString &Name, const QString &Inhalt)
    {
        TTavTXTextControl &tx = *t->TX;
        tx.SetSelStart(int(tx.Text().size()));
        tx.SetSelLength(0);
        const int id = tx.FieldInsert(Text);
        EXPECT_NE(id, 0);
        TTxFeldData d;
        d.VerweisTyp = Art;
        d.VerweisName = Name;
        d.VerweisInhalt = Inhalt;
        tx.SetzeFeldDaten(d, id);
        return id;
    }
    // Makes the field the current one as a side effect. Tests that depend on the current field
    // select it again afterwards.
    QString text(int Id)
    {
        t->TX->SetFieldCurrent(Id);
        return t->TX->FieldText();
    }
    QString inhalt(int Id)
    {
        TTxFeldData d;
        t->TX->HoleFeldDaten(d, Id);
        return d.VerweisInhalt;
    }
    // Emits the control's signal directly, without a mouse event, so a test that needs the caret
    // in the field has to put it there itself.
    void doppelklick(int Id) { emit t->TX->OnFieldDblClicked(Id); }
    void klick(int Id) { emit t->TX->OnFieldClicked(Id); }
    // Finds a command in the window's standard action list by name. The callers check the result
    // for null before running it.
    TVeskAction *feldBefehl(const char *Name)
    {
        return t->ActionListStandard->Find(QString::fromLatin1(Name));
    }

    TVollMainForm *mf = nullptr;
    TWidgetTextverarbeitung *t = nullptr;
    TFeldAktionen *f = nullptr;
    QStringList geoeffnet;
    QStringList hinweise;
    std::vector<TVerweisInfo> gesendet;
};

// --- Search lines ---------------------------------------------------------------------------

TEST(FieldActionLines, ThePlannerDataFillsTheVariablesOfASearchLine)
{
    // Values are counted from 1 in the record, whose first value is the field kind: number 3 is
    // "So", number 7 "Ostern", number 12 "Form". A value that is missing becomes "#". A line that
    // names no edition gets "|%t=ZIv" appended, even with an empty record, while one with "%t=EG"
    // keeps its own. In the case with the empty third value the words are 5, the date, 1,
    // Ostersonntag and Mk16,1-8, so there is no sixth and the preaching text becomes "#".
    const ZeileFall faelle[] = {
        {QStringLiteral("$T|%b=[Variable-Anlass] [Variable-Predigttext]"), kOsterTermin,
         QStringLiteral("$T|%b=Ostern Mk16,1-8|%t=ZIv")},
        {QStringLiteral("$T|%t=EG|%b=[Variable-Lesung2]"), kOsterTermin,
         QStringLiteral("$T|%t=EG|%b=#")},
        {QStringLiteral("$T|%b=[Variable-Thema]/[Variable-Kirchenjahr]/[Variable-Predigtreihe]"),
         kOsterTermin, QStringLiteral("$T|%b=Thema/KJ/1|%t=ZIv")},
        // Only the first occurrence of each variable.
        {QStringLiteral("$T|%b=[Variable-Tag][Variable-Tag]"), kOsterTermin,
         QStringLiteral("$T|%b=Ostern[Variable-Tag]|%t=ZIv")},
        {QStringLiteral("$T|%b=[Variable-3] [Variable-12] [Variable-40]"), kOsterTermin,
         QStringLiteral("$T|%b=So Form #|%t=ZIv")},
        // An empty field shifts the words behind it.
        {QStringLiteral("$T|%b=[Variable-Predigttext]"),
         QStringLiteral("5|05.04.2026||1|Ostersonntag|Mk16,1-8"), QStringLiteral("$T|%b=#|%t=ZIv")},
        {QStringLiteral("$T|%b=[Variable-Lesung1]"), QStringLiteral(""),
         QStringLiteral("$T|%b=#|%t=ZIv")},
    };
    for (const ZeileFall &c : faelle)
        EXPECT_EQ(SuchzeileMitTermin(c.Zeile, c.Termin), c.Ergebnis) << c.Zeile.toStdString();
}

TEST(FieldActionLines, TheLinesSetUpTheActionsOfTheirFamilies)
{
    const QStringList zeilen{
        QStringLiteral("$#|%formular=F300.txt"),
        QStringLiteral("$T|%b=Lied|%h=Ein Lied|%t=EG|%z=Textverarbeitung"),
        QStringLiteral("$T|%b=Ohne Ziel|%t=EG"),
        QStringLiteral("$E|%b=Erklärung|%t=XX"),
        QStringLiteral("$A|%b=Teil|%t=EG|%f=F301.txt"),
        QStringLiteral("$D|%b=Proprium|%t=XX|%proprium=Joh3:verweis"),
        QStringLiteral("$X|%aktion=Loeschen|%b=Teil Löschen"),
        QStringLiteral("$X|%aktion=Formatieren|%b=Nichts"),
        QStringLiteral("Lied"),
    };
    // The first callback says whether an edition is loaded, here just EG. The second says whether
    // a named action exists, asked with "AcZiv" put before the value of %aktion.
    const TZivAktionen r = ZivAktionenAusZeilen(
        zeilen, [](const QString &Ed) { return Ed == u"EG"; },
        [](const QString &Name) { return Name == u"AcZivLoeschen"; });
    EXPECT_TRUE(r.HatFormulardatei);
    EXPECT_EQ(r.Formulardatei, QStringLiteral("F300.txt"));
    EXPECT_TRUE(r.Abschnitt);
    EXPECT_TRUE(r.Suche);
    EXPECT_TRUE(r.Erklaerung);
    ASSERT_EQ(r.Aktionen.size(), 6u);
    struct Erwartet {
        TZivFamilie Familie;
        int Index;
        const char16_t *Caption;
        bool Enabled;
        int Zeile;
    };
    // Index counts within a family, and "$D" lines count as searches: the proper is search 2 after
    // the two "$T" lines. "Ohne Ziel" is disabled because it has no %z, although its edition is
    // loaded. The proper is enabled although edition XX is not.
    const Erwartet erwartet[] = {
        {TZivFamilie::Suche, 0, u"Lied", true, 1},
        {TZivFamilie::Suche, 1, u"Ohne Ziel", false, 2},
        {TZivFamilie::Erklaerung, 0, u"Erklärung", false, 3}, // edition not loaded
        {TZivFamilie::Abschnitt, 0, u"Teil", true, 4},
        {TZivFamilie::Suche, 2, u"Proprium", true, 5},
        {TZivFamilie::Benannt, 0, u"Teil Löschen", true, 6},
    };
    for (size_t i = 0; i < std::size(erwartet); ++i) {
        const TZivAktion &a = r.Aktionen[i];
        EXPECT_EQ(a.Familie, erwartet[i].Familie) << i;
        EXPECT_EQ(a.Index, erwartet[i].Index) << i;
        EXPECT_EQ(a.Caption, QString::fromUtf16(erwartet[i].Caption)) << i;
        EXPECT_EQ(a.Enabled, erwartet[i].Enabled) << i;
        EXPECT_EQ(a.Zeile, erwartet[i].Zeile) << i;
    }
    EXPECT_EQ(r.Aktionen[0].Hint, QStringLiteral("Ein Lied"));
    EXPECT_EQ(r.Aktionen[5].Name, QStringLiteral("AcZivLoeschen"));
}

TEST(FieldActionLines, AFamilyHasTenActionsAndFurtherLinesGetNone)
{
    QStringList zeilen;
    for (int i = 0; i < 12; ++i)
        zeilen << QStringLiteral("$T|%b=Suche %1|%t=EG|%z=Textanzeige").arg(i);
    // No line here starts with "$X", so the callback for named actions can be null.
    const TZivAktionen r = ZivAktionenAusZeilen(
        zeilen, [](const QString &) { return true; }, nullptr);
    ASSERT_EQ(r.Aktionen.size(), 10u);
    EXPECT_EQ(r.Aktionen.back().Index, 9);
    EXPECT_EQ(r.Aktionen.back().Zeile, 9);
}

TEST(FieldActionLines, ThePassagesOfOneEditionAreJoined)
{
    // The first and third lines share the edition ZIv and are joined with a semicolon, wherever %t
    // stands in the line. The EG line is left out, and a line that is no search order is skipped.
    QString edition, refs;
    EXPECT_TRUE(ZivReferenzen(
        {QStringLiteral("$T|%t=ZIv|referenz=Joh3,16"), QStringLiteral("Kein Suchauftrag"),
         QStringLiteral("$T|referenz=Röm5|%t=ZIv"), QStringLiteral("$T|%t=EG|referenz=EG1")},
        edition, refs));
    EXPECT_EQ(edition, QStringLiteral("ZIv"));
    EXPECT_EQ(refs, QStringLiteral("Joh3,16;Röm5"));
    // Without any "referenz=" there is nothing to show, and the result is false.
    EXPECT_FALSE(ZivReferenzen({QStringLiteral("$T|%t=ZIv|%b=x")}, edition, refs));
}

TEST(FieldActionLines, OnlyDigitsAfterGLAreASongNumber)
{
    // The blank after GL is optional, but a digit must follow. "GLORIA" and "GL ; rm -rf" give an
    // empty string, so nothing but digits is passed on as a song number.
    EXPECT_EQ(GesangbuchNummer100(QStringLiteral("Lied GL 123 Strophe 2")), QStringLiteral("123"));
    EXPECT_EQ(GesangbuchNummer100(QStringLiteral("GL45")), QStringLiteral("45"));
    EXPECT_EQ(GesangbuchNummer100(QStringLiteral("GLORIA in excelsis")), QString());
    EXPECT_EQ(GesangbuchNummer100(QStringLiteral("GL ; rm -rf")), QString());
    EXPECT_EQ(GesangbuchNummer100(QString()), QString());
}

// --- Links ------------------------------------------------------------------------------------

TEST_F(FeldAktionen, AFileLinkToAMissingDocumentReportsItAtOnce)
{
    const int fehlt = feld(vtSprungExtern, QStringLiteral("Fehlt"), QString(),
                           QStringLiteral("file:///nirgends/fehlt.txm"));
    // A single click is enough to report the missing file, and no reference is sent.
    klick(fehlt);
    EXPECT_TRUE(gesendet.empty());
    ASSERT_FALSE(dialoge->Aufrufe.empty());
    EXPECT_TRUE(dialoge->Aufrufe.back().Msg.contains(QStringLiteral("/nirgends/fehlt.txm")))
        << dialoge->Aufrufe.back().Msg.toStdString();
    EXPECT_EQ(HoleFehler(), 0); // shown and cleared

    const QString datei = personal() + QStringLiteral("/da.txm");
    schreiben(datei, "x");
    const int da = feld(vtSprungExtern, QStringLiteral("Da"), QString(),
                        QStringLiteral("file://") + datei);
    // Remembered so that the check below proves that neither click on the existing file raised a
    // message.
    const size_t meldungenVorher = dialoge->Aufrufe.size();
    klick(da);
    EXPECT_TRUE(gesendet.empty());
    // For a file that exists, the single click above did nothing; the double click opens it.
    doppelklick(da);
    ASSERT_EQ(gesendet.size(), 1u);
    EXPECT_EQ(gesendet[0].tc, azVerweis);
    EXPECT_EQ(gesendet[0].VTyp, QChar(u'D'));
    EXPECT_EQ(gesendet[0].FText, datei);
    EXPECT_EQ(dialoge->Aufrufe.size(), meldungenVorher);

    // A relative name is looked for in the word-processor folder.
    const QString ordner = GlobalState.F->Get_V(vt5Textv);
    // The folder must exist before the file is written into it, or the link would be tested
    // against a missing file.
    ASSERT_TRUE(QDir().mkpath(ordner));
    schreiben(ordner + QStringLiteral("/brief.txm"), "x");
    doppelklick(
        feld(vtSprungExtern, QStringLiteral("Brief"), QString(), QStringLiteral("file:brief.txm")));
    ASSERT_EQ(gesendet.size(), 2u);
    EXPECT_EQ(gesendet[1].FText, ordner + QStringLiteral("/brief.txm"));
}

TEST_F(FeldAktionen, ATextLinkShowsThePassageOrOpensIt)
{
    const int id = feld(vtSprungExtern, QStringLiteral("Joh"), QString(),
                        QStringLiteral("text://Joh3,16"));
    // The same link twice: a link click asks for a preview (azInfo), a double click opens the
    // passage (azVerweis). Apart from that both carry the same data.
    emit t->TX->OnFieldLinkClicked(id);
    doppelklick(id);
    ASSERT_EQ(gesendet.size(), 2u);
    EXPECT_EQ(gesendet[0].tc, azInfo);
    EXPECT_EQ(gesendet[1].tc, azVerweis);
    for (const TVerweisInfo &i : gesendet) {
        EXPECT_EQ(i.VTyp, QChar(u'B'));
        EXPECT_EQ(i.AnzTyp, 5);
        EXPECT_EQ(i.FText, QStringLiteral("Joh3,16"));
    }
}

// --- Address and date fields -------------------------------------------------------------------

TEST_F(FeldAktionen, TheChosenAddressFillsEveryAddressFieldOfItsGroup)
{
    // The content is the group, the number of the address value counted from 1, and an optional
    // mark that filters the cards. " 3 " must reach the dialog without its blanks.
    const int name = feld(vtAdresse, QStringLiteral("Name"), QStringLiteral("a"),
                          QStringLiteral("G1|2| 3 "));
    const int ort = feld(vtAdresse, QStringLiteral("Ort"), QStringLiteral("b"),
                         QStringLiteral("G1|5"));
    const int fremd = feld(vtAdresse, QStringLiteral("Fremd"), QStringLiteral("c"),
                           QStringLiteral("G2|2"));
    // There are ten address values, so number 11 matches none and the field keeps its text
    // although its group fits.
    const int ausserhalb = feld(vtAdresse, QStringLiteral("Weit"), QStringLiteral("d"),
                                QStringLiteral("G1|11"));
    QString filter;
    bool auswahl = false;
    // Takes the place of running the dialog: it notes how the dialog was set up, fills in the
    // address and accepts. Number 2 of the field is Eingabefelder[1].
    GlobalDialogAusfuehren = [&](QDialog &d) {
        auto *a = dynamic_cast<TAdresskarteiDlg *>(&d);
        EXPECT_NE(a, nullptr);
        if (!a)
            return int(QDialog::Rejected);
        filter = a->FilterMarkierung;
        auswahl = a->Auswahl;
        a->Adresse.Eingabefelder[1] = QStringLiteral("Martha Muster");
        return int(QDialog::Accepted);
    };
    doppelklick(name);
    EXPECT_EQ(filter, QStringLiteral("3"));
    EXPECT_TRUE(auswahl);
    EXPECT_EQ(text(name), QStringLiteral("Martha Muster"));
    // The fifth value of the chosen address is empty, so the field gets the marker text for an
    // empty field instead of vanishing.
    EXPECT_EQ(text(ort), QStringLiteral("<leeres Feld>"));
    // The field of group G2 is untouched, because only the group of the clicked field is filled.
    EXPECT_EQ(text(fremd), QStringLiteral("Fremd"));
    EXPECT_EQ(text(ausserhalb), QStringLiteral("Weit"));

    // Cancelling the dialog leaves the clicked field as it was.
    GlobalDialogAusfuehren = [](QDialog &) { return int(QDialog::Rejected); };
    doppelklick(fremd);
    EXPECT_EQ(text(fremd), QStringLiteral("Fremd"));
}

TEST_F(FeldAktionen, ADateFieldReopensItsServiceBookInDateOnlyMode)
{
    // DatumsfeldInhalt puts the kind in front of the record. The record itself starts with the
    // date, so its positions are one lower than in kOsterTermin: 9 is the edition and 11 the form.
    const QString alt = DatumsfeldInhalt(
        5, QStringLiteral("05.04.2026|So|1|Ostern|Mk16|f7|f16|Thema|ZIv|f21|Thomasmesse"));
    const int datum = feld(vtTermin, QStringLiteral("Datum"), QStringLiteral("FeldDatum"), alt);
    // A second date field of another kind with an empty record, to show that accepting the dialog
    // updates it too.
    const int zweites = feld(vtTermin, QStringLiteral("Tag"), QString(),
                             DatumsfeldInhalt(2, QStringLiteral("-")));
    bool nurDatum = false;
    QDate start;
    QString form;
    GlobalDialogAusfuehren = [&](QDialog &d) {
        auto *z = dynamic_cast<TTerminZivDlg *>(&d);
        EXPECT_NE(z, nullptr);
        if (!z)
            return int(QDialog::Rejected);
        nurDatum = z->NurDatum;
        start = z->NurDatumTermin;
        form = z->NurDatumForm;
        // The dialog is set up and its OK button clicked instead of running a modal loop; result()
        // then returns what exec would have. isVisibleTo also works for a dialog that is not on
        // the screen.
        z->Zeigen();
        EXPECT_FALSE(z->BtnFertigstellen->isVisibleTo(z));
        z->BtnOk->click();
        return z->result();
    };
    doppelklick(datum);
    EXPECT_TRUE(nurDatum);
    EXPECT_EQ(start, QDate(2026, 4, 5));
    EXPECT_EQ(form, QStringLiteral("Thomasmesse"));
    // Both date fields now hold the new record, each with its own kind.
    const QString neu = DatumsfeldTermin(inhalt(datum));
    EXPECT_TRUE(neu.startsWith(QStringLiteral("05.04.2026|So|")));
    EXPECT_EQ(TerminFeld(neu, 9), QStringLiteral("ZIv"));
    EXPECT_EQ(TerminFeld(neu, 11), QStringLiteral("Thomasmesse"));
    EXPECT_EQ(DatumsfeldArt(inhalt(datum)), 5);
    EXPECT_EQ(DatumsfeldArt(inhalt(zweites)), 2);
    // Both fields share one record, although only the first was clicked. Their kinds, 5 and 2, are
    // kept.
    EXPECT_EQ(DatumsfeldTermin(inhalt(zweites)), neu);

    // The second service book's dialog for "RuR"; Cancel changes nothing.
    const int rur = feld(
        vtTermin, QStringLiteral("RuR"), QString(),
        DatumsfeldInhalt(1, QStringLiteral("kein Datum|So|1|-|-|-|-|-|RuR|-|-|-|")));
    const QString vorher = inhalt(rur);
    bool rurGezeigt = false;
    GlobalDialogAusfuehren = [&](QDialog &d) {
        auto *r = dynamic_cast<TTerminRurDlg *>(&d);
        rurGezeigt = r && r->NurDatum && r->NurDatumTermin == QDate::currentDate();
        return int(QDialog::Rejected);
    };
    doppelklick(rur);
    EXPECT_TRUE(rurGezeigt);
    EXPECT_EQ(inhalt(rur), vorher);
}

TEST_F(FeldAktionen, APeriodicalDateFieldDoesNothingWithoutThePeriodical)
{
    // The third value is "ABC" where the records above have a number. That marks the periodical,
    // and neither a dialog nor a notice may appear and the field content must stay.
    const QString alt = DatumsfeldInhalt(1, QStringLiteral("05.04.2026|So|ABC|Ostern|Mk16"));
    const int datum = feld(vtTermin, QStringLiteral("Datum"), QString(), alt);
    bool gezeigt = false;
    GlobalDialogAusfuehren = [&](QDialog &) {
        gezeigt = true;
        return int(QDialog::Rejected);
    };
    doppelklick(datum);
    EXPECT_FALSE(gezeigt);
    EXPECT_TRUE(hinweise.isEmpty());
    EXPECT_EQ(inhalt(datum), alt);
}

// --- Search and info fields --------------------------------------------------------------------

TEST_F(FeldAktionen, ASearchFieldOffersItsLinesAsActions)
{
    // The date field must be in the document, since its record supplies "Ostern" for the variable
    // in the search field below.
    feld(vtTermin, QStringLiteral("Datum"), QString(), kOsterTermin);
    // Four lines, separated by CR LF: the form file, a search, a section and a named action.
    const int such = feld(
        vtSuche, QStringLiteral("<leeres Feld>"), QStringLiteral("FeldSuche_1_1"),
        QStringLiteral("$#|%formular=F300.txt\r\n$T|%b=Lied zu [Variable-Anlass]|%z=Textanzeige|"
                       "referenz=Joh3,16\r\n$A|%b=Andere Form|%f=F301.txt\r\n"
                       "$X|%aktion=Loeschen|%b=Teil Löschen"));
    doppelklick(such);
    EXPECT_EQ(geoeffnet, QStringList{QStringLiteral("dxBarPopupMenuSuche")});
    EXPECT_EQ(t->AktFormulardatei, QStringLiteral("F300.txt"));
    // The stored line is the one with its variables filled in and the edition added. Its key 1 is
    // the line number, and the action finds it again through its Tag.
    EXPECT_EQ(f->Suchinhalte.value(1),
              QStringLiteral("$T|%b=Lied zu Ostern|%z=Textanzeige|referenz=Joh3,16|%t=ZIv"));
    EXPECT_TRUE(f->AcZivSuche[0]->isVisible());
    EXPECT_EQ(f->AcZivSuche[0]->text(), QStringLiteral("Lied zu Ostern"));
    EXPECT_EQ(f->AcZivSuche[0]->Tag, 1);
    // Slots without a line are hidden, so an earlier field's actions do not linger.
    EXPECT_FALSE(f->AcZivSuche[1]->isVisible());
    EXPECT_TRUE(f->AcZivAbschnitt[0]->isVisible());
    EXPECT_TRUE(f->AcZivLoeschen->isVisible());
    EXPECT_FALSE(f->AcZivErklaerung[0]->isVisible());
    QStringList menue;
    for (QAction *a : f->dxBarPopupMenuSuche->actions())
        menue << a->objectName();
    // The menu holds ten searches, ten sections and the delete action all the time. Double clicks
    // change visibility, not the entries, so the section actions start at index 10.
    EXPECT_EQ(menue.size(), 21);
    EXPECT_EQ(menue.first(), QStringLiteral("AcZivSuche0"));
    EXPECT_EQ(menue.value(10), QStringLiteral("AcZivAbschnitt0"));
    EXPECT_EQ(menue.last(), QStringLiteral("AcZivLoeschen"));

    // A single click shows the passages of the lines.
    klick(such);
    ASSERT_EQ(gesendet.size(), 1u);
    EXPECT_EQ(gesendet[0].tc, azInfo);
    EXPECT_EQ(gesendet[0].VTyp, QChar(u'S'));
    EXPECT_EQ(gesendet[0].FText, QStringLiteral("Joh3,16"));
}

TEST_F(FeldAktionen, AFieldWithoutActionsSaysSo)
{
    // A line that sets up no action: instead of an empty menu, a message is shown.
    const int such = feld(vtSuche, QStringLiteral("x"), QString(), QStringLiteral("$S"));
    doppelklick(such);
    EXPECT_TRUE(geoeffnet.isEmpty());
    ASSERT_FALSE(dialoge->Aufrufe.empty());
    EXPECT_EQ(dialoge->Aufrufe.back().Msg,
              QStringLiteral("Bei diesem Feld ist keine Aktion möglich."));
}

TEST_F(FeldAktionen, TheActionsRunTheirLines)
{
    TTavTXTextControl &tx = *t->TX;
    const int such = feld(vtSuche, QStringLiteral("x"), QString(),
                          QStringLiteral("$A|%b=Andere|%f=F301.txt|%t=EG\r\n"
                                         "$D|%b=Lesung|%proprium=Joh3:verweis|%i=frei"));
    // The double click assigns the lines of this field to the actions; it has to come before any
    // of them is run.
    doppelklick(such);
    const QString vorher = tx.Text();
    // The edition of the section is not loaded: nothing is exchanged.
    f->AcZivAbschnitt[0]->OnExecute(f->AcZivAbschnitt[0]);
    EXPECT_EQ(tx.Text(), vorher);
    // The proper fills the field at the caret.
    tx.SetFieldCurrent(such);
    // FieldStart refers to the current field, so SetFieldCurrent has to come first. Together they
    // put the caret into the search field.
    tx.SetSelStart(tx.FieldStart());
    tx.SetSelLength(0);
    f->AcZivSuche[0]->OnExecute(f->AcZivSuche[0]);
    // The part before the colon of "Joh3:verweis" becomes the field text.
    EXPECT_EQ(text(such), QStringLiteral("Joh3"));
    EXPECT_TRUE(hinweise.isEmpty());
}

TEST_F(FeldAktionen, AnExplanationShowsItsInformation)
{
    const int info = feld(vtInfo, QStringLiteral("(Info)"), QString(),
                          QStringLiteral("$E|%b=Zum Lied|%z=Info|%i=Ein Text zum Lied"));
    doppelklick(info);
    EXPECT_EQ(geoeffnet, QStringList{QStringLiteral("dxBarPopupMenuInfo")});
    // Not loaded: visible, but it cannot run.
    EXPECT_TRUE(f->AcZivErklaerung[0]->isVisible());
    EXPECT_FALSE(f->AcZivErklaerung[0]->isEnabled());
    QString titel;
    GlobalDialogAusfuehren = [&](QDialog &d) {
        titel = d.windowTitle();
        return int(QDialog::Accepted);
    };
    // Called directly, because the action is disabled and would not run by itself.
    f->AcZivErklaerungExecute(f->AcZivErklaerung[0]);
    EXPECT_EQ(titel, QStringLiteral("Information"));

    // Content without a leading "$" is no order but plain text, and the double click just shows
    // it.
    const int frei = feld(vtInfo, QStringLiteral("(Info)"), QString(),
                          QStringLiteral("Ein freier Hinweis"));
    doppelklick(frei);
    ASSERT_FALSE(dialoge->Aufrufe.empty());
    EXPECT_EQ(dialoge->Aufrufe.back().Msg, QStringLiteral("Ein freier Hinweis"));
}

// --- Commands ------------------------------------------------------------------------------------

TEST_F(FeldAktionen, DeletingASectionAsksFirst)
{
    TTavTXTextControl &tx = *t->TX;
    const int a1 = feld(vtAbschnitt, QStringLiteral("Eins"), QStringLiteral("FeldAbschnitt_1"),
                        QStringLiteral("$#|%formular=F1.txt"));
    const int a2 = feld(vtAbschnitt, QStringLiteral("Zwei"), QStringLiteral("FeldAbschnitt_2"),
                        QStringLiteral("$#|%formular=F2.txt"));
    // The click stores the field in FeldBeiMausklick. The caret is still at the end, behind the
    // second section, so the delete action must go by the clicked field.
    klick(a1);
    EXPECT_EQ(t->FeldBeiMausklick, a1);
    // The answer for the next question is set before the action runs. With No the section has to
    // stay.
    dialoge->Antworten = {mrNo};
    f->AcZivLoeschen->OnExecute(f->AcZivLoeschen);
    EXPECT_TRUE(tx.Text().contains(QStringLiteral("Eins")));
    dialoge->Antworten = {mrYes};
    f->AcZivLoeschen->OnExecute(f->AcZivLoeschen);
    EXPECT_EQ(dialoge->Aufrufe.back().Msg,
              QStringLiteral("Soll der Abschnitt wirklich gelöscht werden?"));
    EXPECT_FALSE(tx.Text().contains(QStringLiteral("Eins")));
    // A section ends where the next section field begins, so the second one survives.
    EXPECT_TRUE(tx.Text().contains(QStringLiteral("Zwei")));

    // The menu command takes the section at the caret.
    tx.SetFieldCurrent(a2);
    tx.SetSelStart(tx.FieldStart());
    tx.SetSelLength(0);
    dialoge->Antworten = {mrYes};
    // Unlike the action above, this command does not go by a clicked field, so the caret was moved
    // into the second section first.
    TVeskAction *loeschen = feldBefehl("AcVLAbschnittLoeschen");
    ASSERT_NE(loeschen, nullptr);
    loeschen->OnExecute(loeschen);
    EXPECT_FALSE(tx.Text().contains(QStringLiteral("Zwei")));
    EXPECT_TRUE(hinweise.isEmpty());
}

TEST_F(FeldAktionen, TheFieldCommandsWorkOnTheFields)
{
    const int adr = feld(vtAdresse, QStringLiteral("Name"), QString(), QStringLiteral("G1|1"));
    const int such = feld(vtSuche, QStringLiteral("Gefüllt"), QString(), QStringLiteral("$T"));
    const int info = feld(vtInfo, QStringLiteral("(Info)"), QString(), QStringLiteral("Hinweis"));
    // A failed ASSERT leaves just this lambda, not the test, so the checks after it still run.
    auto befehl = [this](const char *Name) {
        TVeskAction *a = feldBefehl(Name);
        ASSERT_NE(a, nullptr) << Name;
        a->OnExecute(a);
    };
    // Resetting asks first. After No the fields must be unchanged; after Yes the address and
    // search fields hold the marker for an empty field, while the info field keeps its text.
    dialoge->Antworten = {mrNo};
    befehl("AcVLAlleFelderZurueck");
    EXPECT_EQ(text(adr), QStringLiteral("Name"));
    dialoge->Antworten = {mrYes};
    befehl("AcVLAlleFelderZurueck");
    EXPECT_EQ(text(adr), QStringLiteral("<leeres Feld>"));
    EXPECT_EQ(text(such), QStringLiteral("<leeres Feld>"));
    EXPECT_EQ(text(info), QStringLiteral("(Info)"));
    EXPECT_TRUE(t->Dirty);

    befehl("AcVLNichtDruckFelderLeeren");
    // The text becomes a single blank rather than an empty string, and the field stays, so the
    // next command can bring "(Info)" back.
    EXPECT_EQ(text(info), QStringLiteral(" "));
    befehl("AcVLNichtDruckFelderFuellen");
    EXPECT_EQ(text(info), QStringLiteral("(Info)"));
    EXPECT_TRUE(hinweise.isEmpty());

    // A document without a back link to a main form says so.
    befehl("AcVLFelderausHauptformularUebernehmen");
    EXPECT_TRUE(meldungen().contains(QStringLiteral("Dokument enthält kein Feld für ein "
                                                    "Hauptformular.")))
        << meldungen().join(u'/').toStdString();
}

TEST_F(FeldAktionen, AutomaticFillingRunsTheFirstLineOfEverySearchField)
{
    // Only a field whose first line carries "%auto=1" is filled. Its first line gives "Ps23", the
    // part before the colon, and the second line is not run. The other field has a usable line
    // without the switch and keeps its text.
    const int mitAuto = feld(vtSuche, QStringLiteral("a"), QString(),
                             QStringLiteral("$D|%auto=1|%proprium=Ps23:verweis\r\n$T|%b=x"));
    const int ohne = feld(vtSuche, QStringLiteral("b"), QString(),
                          QStringLiteral("$D|%proprium=Ps1:verweis"));
    ASSERT_TRUE(t->FeldSucheAusfuehren);
    TVeskAction *a = feldBefehl("AcVLAlleFelderAusfuellen");
    ASSERT_NE(a, nullptr);
    a->OnExecute(a);
    EXPECT_EQ(text(mitAuto), QStringLiteral("Ps23"));
    EXPECT_EQ(text(ohne), QStringLiteral("b"));
    // The filled field counts as a change to the document.
    EXPECT_TRUE(t->Dirty);
    EXPECT_TRUE(hinweise.isEmpty());
}

// --- Mouse and keys --------------------------------------------------------------------------------

TEST_F(FeldAktionen, TheRightButtonSendsASongNumberOrThePreachingText)
{
    TTavTXTextControl &tx = *t->TX;
    QStringList lieder;
    GlobalSendeLiedAnGesangbuch = [&](const QString &N) { lieder << N; };
    // The caret is at the start, before the number, and must be back at 0 afterwards. The search
    // stays clear of "GLORIA", which begins with the same two letters.
    tx.SetText(QStringLiteral("Eingangslied GL 144, dann GLORIA"));
    tx.SetSelStart(0);
    // True means that the click was used up. False, as at "GLORIA" below, means that there was
    // nothing to send.
    EXPECT_TRUE(f->RechteMaustaste());
    EXPECT_EQ(lieder, QStringList{QStringLiteral("144")});
    EXPECT_EQ(tx.SelStart(), 0);
    tx.SetSelStart(int(tx.Text().indexOf(u"GLORIA")));
    EXPECT_FALSE(f->RechteMaustaste());
    EXPECT_EQ(lieder.size(), 1);

    // SetText replaces the whole content, so no song number is left and the click must find the
    // date field.
    tx.SetText(QStringLiteral("Predigt "));
    const int datum = feld(vtTermin, QStringLiteral("Datum"), QString(), kOsterTermin);
    tx.SetFieldCurrent(datum);
    tx.SetSelStart(tx.FieldStart());
    tx.SetSelLength(0);
    EXPECT_TRUE(f->RechteMaustaste());
    ASSERT_FALSE(gesendet.empty());
    // The sixth value of the date record, the preaching text, is what gets sent.
    EXPECT_TRUE(gesendet.back().FText.contains(QStringLiteral("Mk16,1-8")))
        << gesendet.back().FText.toStdString();
}

TEST_F(FeldAktionen, InsertSwitchesTheInsertionMode)
{
    QTextEdit *e = t->TX->Editor();
    ASSERT_NE(e, nullptr);
    const bool vorher = t->TX->InsertionMode();
    // Sent straight to the editor widget, so the test does not depend on the window having the
    // keyboard focus.
    QKeyEvent taste(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QCoreApplication::sendEvent(e, &taste);
    EXPECT_EQ(t->TX->InsertionMode(), !vorher);
    // Setting up a second time returns the existing object, so handlers are not connected twice.
    EXPECT_EQ(FeldAktionenEinrichten(*t), f);
}

TEST_F(FeldAktionen, TheContextMenuKeyOpensTheTextMenuAtTheMouse)
{
    QTextEdit *e = t->TX->Editor();
    ASSERT_NE(e, nullptr);
    QMenu *menue = t->dxBarPopupMenuWgTextverarbeitung;
    ASSERT_NE(menue, nullptr);
    // Deliberately different from the position carried by the event, (1,1) in the editor, so that
    // the check shows which of the two was used.
    const QPoint maus(120, 140);
    QCursor::setPos(maus);
    QContextMenuEvent taste(QContextMenuEvent::Keyboard, QPoint(1, 1), e->mapToGlobal(QPoint(1, 1)),
                            Qt::NoModifier);
    QCoreApplication::sendEvent(e, &taste);
    EXPECT_TRUE(menue->isVisible());
    EXPECT_EQ(QCursor::pos(), maus);
    EXPECT_EQ(menue->pos(), maus);
    // Closed before TearDown, so that no popup is left open when the window goes away.
    menue->hide();
}

} // namespace feldaktionen_test
