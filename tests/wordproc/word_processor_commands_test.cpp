// The word processor's editing, view and print commands: what each does to
// the text, the enabled and checked states of the window's commands and
// their mirror in the main window, zoom, inserting files and pictures, and
// printing to a PDF file.

#include "tests/wordproc/word_processor_fixture.h"

#include "bibhandler/ui/template_choice_dialog.h"
#include "bibhandler/ui/text_presentation_dialog.h"
#include "core/message_dialogs.h"
#include "wordproc/ui/field_dialog.h"
#include "wordproc/ui/frame_dialog.h"
#include "wordproc/ui/insert_table_dialog.h"
#include "wordproc/ui/page_dialog.h"
#include "wordproc/ui/print_preview_dialog.h"
#include "wordproc/ui/text_control_dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QImage>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <functional>

using namespace textverarbeitung;

namespace {

// Counts the page objects in the raw bytes of the file. Latin-1 turns each byte into one
// character, so binary streams do no harm, and the lookahead leaves out the /Pages node: a file
// with three /Page objects under one /Pages gives 3. A file that can't be opened gives -1, which
// equals no expected count.
int pdfBlaetter(const QString &Datei)
{
    QFile f(Datei);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll())
                   .count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
}

// Answers the next modal dialog as soon as it runs; Pruefen sees it first.
void naechsterDialog(std::function<void(QDialog &)> Antwort)
{
    // The timer is queued before the command runs and fires in the event loop that the modal
    // dialog starts, so this must be called just before the command. If no dialog comes, it fires
    // in a later event loop and the assertion fails.
    QTimer::singleShot(0, [Antwort = std::move(Antwort)] {
        auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        Antwort(*d);
    });
}

// Drives a word processor window through its action list: commands are run by name, and their
// checked and enabled states are read by name as well.
class Befehle : public Textverarbeitung {
protected:
    // An ASSERT can't be used in a function that returns a value, so a null window is only
    // reported here. Each test has to check the result itself before it goes on.
    TWidgetTextverarbeitung *fenster()
    {
        ini(mitWerk());
        mf = &starten();
        TWidgetTextverarbeitung *t = oeffnen(*mf);
        EXPECT_NE(t, nullptr);
        return t;
    }
    static TVeskAction *aktion(TWidgetTextverarbeitung &t, const char *Name)
    {
        return t.ActionListStandard->Find(QString::fromLatin1(Name));
    }
    // Calls the handler directly and doesn't ask whether the action is enabled, so the body of a
    // disabled command can be run too. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    static void befehl(TWidgetTextverarbeitung &t, const char *Name)
    {
        TVeskAction *a = aktion(t, Name);
        ASSERT_NE(a, nullptr) << Name;
        ASSERT_TRUE(a->OnExecute) << Name;
        a->OnExecute(a);
    }
    // A null action counts as not checked, and below as not enabled, instead of being followed.
    static bool checked(TWidgetTextverarbeitung &t, const char *Name)
    {
        TVeskAction *a = aktion(t, Name);
        return a && a->isChecked();
    }
    static bool enabled(TWidgetTextverarbeitung &t, const char *Name)
    {
        TVeskAction *a = aktion(t, Name);
        return a && a->isEnabled();
    }
    // Of text lines enough for exactly Seiten pages.
    static void seitenFuellen(TTavTXTextControl &TX, int Seiten)
    {
        QString text;
        int zeile = 0;
        TX.SetText(text);
        // Sets the whole text again after each added line and stops at the first line that brings
        // the wanted page count. The last page is therefore barely begun and has room for a little
        // more text.
        while (TX.CurrentPages() < Seiten) {
            text += QStringLiteral("Zeile %1 des Dokuments\n").arg(++zeile);
            TX.SetText(text);
        }
        // The loop also ends when the count jumps past the goal, or was above it from the start;
        // this catches both.
        ASSERT_EQ(TX.CurrentPages(), Seiten);
    }
    // Set by fenster(); null until then. A test that needs a second window opens it from here.
    TVollMainForm *mf = nullptr;
};

} // namespace

// --- Zoom --------------------------------------------------------------------------------

TEST(WordProcessorZoom, StepsLargerAndSmallerStopAtTheirLimits)
{
    // The pairs lie where the step changes: 35 still grows by 5, 40 and 75 by 10, 80 by 20. From
    // 390 a step of 20 would give 410, so it ends at 400, and 400 stays.
    const std::pair<int, int> groesser[] = {{10, 15},  {35, 40},   {40, 50},   {75, 85},
                                            {80, 100}, {100, 120}, {390, 400}, {400, 400}};
    for (const auto &[von, nach] : groesser)
        EXPECT_EQ(TextvZoomGroesser(von), nach) << von;
    // Downwards 100 loses 20, 60 and 50 lose 10, and 45 loses 5. The lower end is 10, which stays
    // as it is.
    const std::pair<int, int> kleiner[] = {{400, 380}, {120, 100}, {100, 80}, {60, 50},
                                           {50, 40},   {45, 40},   {15, 10},  {10, 10}};
    for (const auto &[von, nach] : kleiner)
        EXPECT_EQ(TextvZoomKleiner(von), nach) << von;
}

TEST(WordProcessorInsertFormat, TheLastThreeLettersChooseTheFormat)
{
    // Upper and lower case count the same. An ending without a format of its own, such as odt, and
    // a name without an ending both fall back to plain text.
    const std::pair<const char *, int> faelle[] = {
        {"/a/x.docx", txfDocx},    {"/a/X.DOCX", txfDocx},    {"/a/x.doc", txfDoc},
        {"/a/x.rtf", txfRtf},      {"/a/x.htm", txfHtml},     {"/a/x.html", txfHtml},
        {"/a/x.txt", txfAnsiText}, {"/a/x.odt", txfAnsiText}, {"/a/x", txfAnsiText}};
    for (const auto &[datei, format] : faelle)
        EXPECT_EQ(TextvEinfuegeFormat(QString::fromLatin1(datei)), format) << datei;
}

TEST_F(Befehle, TheZoomCommandsSetTheZoomAndCheckTheirAction)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    // Two commands lead to 100, so both stand in the table.
    const std::pair<const char *, int> feste[] = {{"AcAvZ30", 30},   {"AcAvZ50", 50},
                                                  {"AcAvZ75", 75},   {"AcAvZ200", 200},
                                                  {"AcAvZ100", 100}, {"AcAOriginal", 100}};
    for (const auto &[name, zoom] : feste) {
        // Going to 50 first means that a command which does nothing is noticed for each of the
        // other zooms.
        befehl(*t, "AcAvZ50");
        befehl(*t, name);
        EXPECT_EQ(t->TX->ZoomFactor(), zoom) << name;
        EXPECT_TRUE(checked(*t, name)) << name;
        // AcAOriginal must be checked after either command for 100 and after none of the others.
        EXPECT_EQ(checked(*t, "AcAOriginal"), zoom == 100) << name;
        for (const char *anderer : {"AcAvZ30", "AcAvZ50", "AcAvZ75", "AcAvZ200"})
            if (QLatin1String(anderer) != QLatin1String(name)) {
                EXPECT_FALSE(checked(*t, anderer)) << name << " " << anderer;
            }
    }

    // 390 is less than one step below the upper limit and 15 just one step above the lower one.
    // Each command runs twice, the second time at the limit itself.
    t->SetzeZoom(390);
    befehl(*t, "AcAGross");
    EXPECT_EQ(t->TX->ZoomFactor(), 400);
    befehl(*t, "AcAGross");
    EXPECT_EQ(t->TX->ZoomFactor(), 400);
    t->SetzeZoom(15);
    befehl(*t, "AcAKlein");
    EXPECT_EQ(t->TX->ZoomFactor(), 10);
    befehl(*t, "AcAKlein");
    EXPECT_EQ(t->TX->ZoomFactor(), 10);
    // The setter keeps the limits too, not only the step commands: 5 becomes 10 and 1000 becomes
    // 400.
    t->SetzeZoom(5);
    EXPECT_EQ(t->TX->ZoomFactor(), 10);
    t->SetzeZoom(1000);
    EXPECT_EQ(t->TX->ZoomFactor(), 400);
}

TEST_F(Befehle, ZoomToPageAndToWidthFollowTheWindowAndThePage)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    // Without the margins this page leaves 12000 - 2000 = 10000 for the width of the text and
    // 16000 - 2000 = 14000 for its height, the two divisors below.
    t->TX->SetPageWidth(12000);
    t->TX->SetPageHeight(16000);
    t->TX->SetPageMarginL(1000);
    t->TX->SetPageMarginR(1000);
    t->TX->SetPageMarginT(1000);
    t->TX->SetPageMarginB(1000);
    const double breite = double(t->TX->width()) / 10000;
    const double hoehe = double(t->TX->height()) / 14000;
    befehl(*t, "AcAGanzeSeite");
    // The smaller ratio decides, so that the page fits both ways. A control of 800 by 560 gives
    // 0.08 and 0.04, and 0.04 * 1350 makes a zoom of 54.
    EXPECT_EQ(t->TX->ZoomFactor(),
              std::clamp(int(std::nearbyint(std::min(breite, hoehe) * 1350)), 10, 400));
    befehl(*t, "AcASeitenbreite");
    // Here the width of the whole window counts, not that of the control: 800 gives 0.08 * 1300 =
    // 104. The height plays no part.
    EXPECT_EQ(t->TX->ZoomFactor(),
              std::clamp(int(std::nearbyint(double(t->width()) / 10000 * 1300)), 10, 400));
    // Both stay commands: never checked, always enabled.
    t->WgActionsAktualisieren();
    for (const char *n : {"AcAGanzeSeite", "AcASeitenbreite", "AcAGross", "AcAKlein"}) {
        EXPECT_FALSE(checked(*t, n)) << n;
        EXPECT_TRUE(enabled(*t, n)) << n;
    }
    // Margins that leave no text width keep the zoom.
    t->SetzeZoom(75);
    // 6000 + 6000 uses up the page width of 12000. The text width is then 0 and can't serve as a
    // divisor, so both commands must leave 75 alone.
    t->TX->SetPageMarginL(6000);
    t->TX->SetPageMarginR(6000);
    befehl(*t, "AcASeitenbreite");
    befehl(*t, "AcAGanzeSeite");
    EXPECT_EQ(t->TX->ZoomFactor(), 75);
}

// --- Toggles and states ------------------------------------------------------------------

TEST_F(Befehle, TogglesSwitchOnAndOffAndTheirActionsFollowInTheMainWindow)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    t->TX->SetText(QStringLiteral("Ein Absatz"));
    // Selects "Ein", so that the three font commands have characters to work on.
    t->TX->SetSelStart(0);
    t->TX->SetSelLength(3);
    // Wert reads the setting itself as a number, zero meaning off, so that flags and numeric
    // properties go through the same comparisons.
    struct Fall {
        const char *Name;
        std::function<int(TWidgetTextverarbeitung &)> Wert;
    };
    const Fall faelle[] = {
        {"AcVZFett", [](TWidgetTextverarbeitung &w) { return w.TX->FontBold(); }},
        {"AcVZKursiv", [](TWidgetTextverarbeitung &w) { return w.TX->FontItalic(); }},
        {"AcVZUnterstrichen", [](TWidgetTextverarbeitung &w) { return w.TX->FontUnderline(); }},
        {"AcAvSteuerzeichen", [](TWidgetTextverarbeitung &w) { return int(w.TX->ControlChars()); }},
        {"AcAvSeitenansicht", [](TWidgetTextverarbeitung &w) { return w.TX->ViewMode(); }},
        {"AcAvLineal", [](TWidgetTextverarbeitung &w) { return int(w.TXLineal_Visible); }},
        {"AcAvStatuszeile",
         [](TWidgetTextverarbeitung &w) { return int(w.TXStatuszeile_Visible); }},
    };
    // Each command runs twice. The first run must change the setting, the second must bring back
    // the old value, and after both the window's action and its counterpart in the main window
    // must agree with the setting. No start value is assumed.
    for (const Fall &f : faelle) {
        const int vorher = f.Wert(*t);
        befehl(*t, f.Name);
        const int nachher = f.Wert(*t);
        EXPECT_NE(nachher, vorher) << f.Name;
        EXPECT_EQ(checked(*t, f.Name), nachher != 0) << f.Name;
        TVeskAction *haupt = aktion(*t, f.Name)->XMainFmAction();
        ASSERT_NE(haupt, nullptr) << f.Name;
        EXPECT_EQ(haupt->isChecked(), nachher != 0) << f.Name;
        befehl(*t, f.Name);
        EXPECT_EQ(f.Wert(*t), vorher) << f.Name;
        EXPECT_EQ(checked(*t, f.Name), vorher != 0) << f.Name;
        EXPECT_EQ(haupt->isChecked(), vorher != 0) << f.Name;
    }
    // After an even number of runs the two bars must be visible as widgets, not merely noted as
    // visible in the flags.
    EXPECT_FALSE(t->TXRuler1->isHidden());
    EXPECT_FALSE(t->TXStatusBar1->isHidden());
}

TEST_F(Befehle, AlignmentsAndTabTypesAreCheckedOneAtATime)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    t->TX->SetText(QStringLiteral("Ein Absatz"));
    const char *ausrichtungen[] = {"AcVZLinksbuendig", "AcVZRechtsbuendig", "AcVZZentriert",
                                   "AcVZBlocksatz"};
    const char *tabs[] = {"AcVZTabLinks", "AcVZTabRechts", "AcVZTabZentriert", "AcVZTabDezi"};
    // Counts down, so that index 0 is reached from another alignment and isn't simply met at the
    // start.
    for (int i = 3; i >= 0; --i) {
        befehl(*t, ausrichtungen[i]);
        EXPECT_EQ(t->TX->Alignment(), i);
        befehl(*t, tabs[i]);
        // Tab types count from 1 and alignments from 0: for i = 2 the alignment is 2 and the tab
        // type 3. The button bar has to show the same type as the window.
        EXPECT_EQ(t->AktuellerTabulator, i + 1);
        EXPECT_EQ(t->TXButtonBarDummy->TabTyp(), i + 1);
        // Alignments and tab types are two separate groups, each with exactly one checked action.
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(checked(*t, ausrichtungen[j]), i == j) << ausrichtungen[j];
            EXPECT_EQ(checked(*t, tabs[j]), i == j) << tabs[j];
        }
    }
}

TEST_F(Befehle, ListsSwitchOnWithTheirAttributesAndOffAgain)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    t->TX->SetText(QStringLiteral("Erster Punkt"));
    // Places the caret without choosing a length: the list commands work on the paragraph around
    // it.
    t->TX->SetSelStart(2);
    befehl(*t, "AcVZAufzaehlung");
    // The list types in this test are 1 for no list, 2 for bullets and 4 for numbers.
    EXPECT_EQ(t->TX->ListType(), 2);
    // The values expected for attributes 0 to 5, in this order, once bullets are on.
    const int bullets[] = {183, 9, 1, 0, -1, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(t->TX->BulletAttribute(i), bullets[i]) << i;
    EXPECT_TRUE(checked(*t, "AcVZAufzaehlung"));
    EXPECT_FALSE(checked(*t, "AcVZNummerierung"));
    befehl(*t, "AcVZAufzaehlung");
    EXPECT_EQ(t->TX->ListType(), 1);
    // The paragraph must also have left the list of the Qt document; a changed type number alone
    // would not be enough.
    EXPECT_EQ(t->TX->Editor()->textCursor().currentList(), nullptr);
    EXPECT_FALSE(checked(*t, "AcVZAufzaehlung"));

    befehl(*t, "AcVZNummerierung");
    EXPECT_EQ(t->TX->ListType(), 4);
    EXPECT_EQ(t->TX->NumberingAttribute(1), 3);
    EXPECT_EQ(t->TX->NumberingAttribute(2), 32);
    EXPECT_EQ(t->TX->NumberingAttribute(3), 1);
    EXPECT_TRUE(checked(*t, "AcVZNummerierung"));
    // From numbers straight to bullets.
    befehl(*t, "AcVZAufzaehlung");
    // One run is enough to change the kind of list; the numbering need not be switched off first.
    EXPECT_EQ(t->TX->ListType(), 2);
    // The first run goes from bullets to numbers, the second from numbers to no list.
    befehl(*t, "AcVZNummerierung");
    befehl(*t, "AcVZNummerierung");
    EXPECT_EQ(t->TX->ListType(), 1);
    EXPECT_EQ(t->TX->Editor()->textCursor().currentList(), nullptr);
}

TEST_F(Befehle, HeadersAndFootersToggleTheirBitAndEnterTheAreaSwitchedOn)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    TTavTXTextControl &TX = *t->TX;
    // Set on the control itself and not by a command, so the window has to be asked to refresh its
    // states afterwards.
    TX.SetHeaderFooter(0);
    t->StatusAbfragen();
    EXPECT_FALSE(enabled(*t, "AcVESeitennummer"));
    // Written into DocData, not through the page setter. After all four areas have been entered,
    // PageMarginT must give this value.
    TX.DocData.lTopMargin = 1234;
    const std::pair<const char *, int> bereiche[] = {{"AcVFKKopfzeile", txhfKopf},
                                                     {"AcVFKKopfzeileSeite1", txhfKopfSeite1},
                                                     {"AcVFKFusszeile", txhfFuss},
                                                     {"AcVFKFusszeileSeite1", txhfFussSeite1}};
    // The bits the control should hold. They add up from command to command, while the area being
    // edited is only the one switched on last.
    int bits = 0;
    for (const auto &[name, bit] : bereiche) {
        befehl(*t, name);
        bits |= bit;
        EXPECT_EQ(TX.HeaderFooter(), bits) << name;
        EXPECT_EQ(TX.AktivesKopfFussteil(), bit) << name;
        EXPECT_EQ(t->AktHeaderFooter, bit) << name;
        EXPECT_TRUE(checked(*t, name)) << name;
        EXPECT_TRUE(enabled(*t, "AcVESeitennummer")) << name;
    }
    EXPECT_EQ(TX.PageMarginT(), 1234);
    // A page number in the footer being edited.
    befehl(*t, "AcVFKFusszeile");
    // The footer was already on, so the run above switched it off. This one switches it on again
    // and thereby enters it; until then the first page's footer was the area being edited.
    befehl(*t, "AcVFKFusszeile");
    ASSERT_EQ(TX.AktivesKopfFussteil(), txhfFuss);
    befehl(*t, "AcVESeitennummer");
    ASSERT_NE(TX.FieldCurrent(), 0);
    // Type 3 is the page number field in the control's own count.
    EXPECT_EQ(TX.FieldType(), 3);
    for (const auto &[name, bit] : bereiche) {
        befehl(*t, name);
        // Each run takes away only its own bit. After the first one three areas are still on, yet
        // none is being edited, so the page number command has to be disabled already.
        bits &= ~bit;
        EXPECT_EQ(TX.HeaderFooter(), bits) << name;
        EXPECT_EQ(TX.AktivesKopfFussteil(), 0) << name;
        EXPECT_FALSE(checked(*t, name)) << name;
        EXPECT_FALSE(enabled(*t, "AcVESeitennummer")) << name;
    }
}

TEST_F(Befehle, TableSectionAndFontStatesFollowTheCaret)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    TTavTXTextControl &TX = *t->TX;
    TX.SetText(QStringLiteral("Vor der Tabelle"));
    TX.SetSelStart(0);
    // Three rows and two columns. The last argument is the table's id, by which the row and column
    // counts are asked for below.
    ASSERT_TRUE(TX.TableInsert(3, 2, -1, 10));
    // The window refreshes its states on this signal; the test sends it by hand after moving the
    // caret or changing the text from code.
    emit TX.OnPosChange();
    EXPECT_EQ(enabled(*t, "AcBvTabelleZeileLoeschen"), TX.TableCanDeleteLines());
    EXPECT_TRUE(enabled(*t, "AcBvTabelleZeileLoeschen"));
    EXPECT_TRUE(enabled(*t, "AcVFTabelle"));
    // Reset before each deletion, so that the mark can only come from the command that follows.
    t->Dirty = false;
    befehl(*t, "AcBvTabelleZeileLoeschen");
    EXPECT_EQ(TX.TableRows(10), 2);
    EXPECT_TRUE(t->Dirty);
    t->Dirty = false;
    befehl(*t, "AcBvTabelleSpalteLoeschen");
    EXPECT_EQ(TX.TableColumns(10), 1);
    EXPECT_TRUE(t->Dirty);

    // The table was inserted at the start of the text, so the end of the text lies outside it.
    TX.SetSelStart(int(TX.Text().size()));
    emit TX.OnPosChange();
    EXPECT_FALSE(enabled(*t, "AcBvTabelleZeileLoeschen"));
    EXPECT_FALSE(enabled(*t, "AcVFTabelle"));
    EXPECT_FALSE(enabled(*t, "AcVLAbschnittLoeschen"));
    // This command works on the whole document and stays enabled wherever the caret stands.
    EXPECT_TRUE(enabled(*t, "AcVLNichtDruckFelderLeeren"));

    // A section field enables its deletion while the caret is in it.
    const int id = suchfeld(TX, QStringLiteral("Abschnitt"), QStringLiteral("FeldAbschnitt_1_0"),
                            QString());
    TTxFeldData d;
    // Reads the field's data, changes only the type and writes it back, so that its other values
    // stay as suchfeld set them.
    TX.HoleFeldDaten(d, id);
    d.VerweisTyp = vtAbschnitt;
    TX.SetzeFeldDaten(d, id);
    TX.SetSelStart(TX.FieldStart());
    emit TX.OnPosChange();
    EXPECT_TRUE(enabled(*t, "AcVLAbschnittLoeschen"));

    TX.SetText(QStringLiteral("Schrift"));
    TX.SetSelStart(0);
    TX.SetSelLength(3);
    TX.SetFontName(QStringLiteral("Courier New"));
    TX.SetFontSize(17);
    emit TX.OnPosChange();
    // Compared with the name the control reports, not with the literal above.
    EXPECT_EQ(aktion(*t, "AcVZSchriftname")->XValueStr(), TX.FontName());
    EXPECT_EQ(aktion(*t, "AcVZSchriftgroesse")->XValueInt(), 17);
    ASSERT_NE(aktion(*t, "AcVZSchriftgroesse")->XMainFmAction(), nullptr);
    EXPECT_EQ(aktion(*t, "AcVZSchriftgroesse")->XMainFmAction()->XValueInt(), 17);
}

TEST_F(Befehle, FontNameAndSizeComeFromTheMainWindowsBoxes)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    TTavTXTextControl &TX = *t->TX;
    TX.SetText(QStringLiteral("Schrift"));
    TX.SetSelStart(0);
    TX.SetSelLength(-1);
    TVeskAction *name = aktion(*t, "AcVZSchriftname")->XMainFmAction();
    TVeskAction *groesse = aktion(*t, "AcVZSchriftgroesse")->XMainFmAction();
    ASSERT_NE(name, nullptr);
    ASSERT_NE(groesse, nullptr);
    // The value goes into the main window's action, but the command is run on the window's own:
    // its handler has to fetch the value from the counterpart.
    name->SetXValueStr(QStringLiteral("Courier New"));
    befehl(*t, "AcVZSchriftname");
    EXPECT_EQ(TX.FontName(), QStringLiteral("Courier New"));
    groesse->SetXValueInt(21);
    befehl(*t, "AcVZSchriftgroesse");
    EXPECT_EQ(TX.FontSize(), 21);
    // An empty box leaves the text as it is.
    groesse->SetXValueInt(0);
    // Zero stands for the empty box. The size must stay 21, and the window's own action must still
    // show 21 instead of taking over the zero.
    befehl(*t, "AcVZSchriftgroesse");
    EXPECT_EQ(TX.FontSize(), 21);
    EXPECT_EQ(aktion(*t, "AcVZSchriftgroesse")->XValueInt(), 21);
}

// --- Editing -------------------------------------------------------------------------------

TEST_F(Befehle, DeletingEverythingAsksFirstAndMarkingSelectsToTheEnd)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    t->TX->SetText(QStringLiteral("Der ganze Text"));
    // Lays in the answer for the next message box: first No, which must keep the text, then Yes.
    dialoge->Antworten = {mrNo};
    befehl(*t, "AcBvAllesLoeschen");
    EXPECT_EQ(meldungen().last(), QStringLiteral("Ganzen Text löschen?"));
    EXPECT_TRUE(t->TX->Text().startsWith(QStringLiteral("Der ganze Text")));
    dialoge->Antworten = {mrYes};
    befehl(*t, "AcBvAllesLoeschen");
    EXPECT_FALSE(t->TX->Text().contains(QStringLiteral("Text")));

    t->TX->SetText(QStringLiteral("Neu geschrieben"));
    // The caret starts in the middle, so marking has to go back to position 0 and not merely run
    // on to the end.
    t->TX->SetSelStart(4);
    befehl(*t, "AcBvAllesMarkieren");
    EXPECT_EQ(t->TX->SelStart(), 0);
    EXPECT_TRUE(t->TX->SelText().startsWith(QStringLiteral("Neu geschrieben")));
    // A wait cursor set during the marking must have been taken back.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Befehle, TheDialogCommandsShowTheirDialogOnTheControl)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    t->TX->SetText(QStringLiteral("Ein Absatz"));
    struct Fall {
        const char *Name;
        std::function<bool(QDialog &)> Ist;
    };
    // Each check names the class expected for its command. dynamic_cast also works for dialog
    // classes without Q_OBJECT, which qobject_cast requires. Searching and replacing share one
    // class.
    const Fall faelle[] = {
        {"AcVETabelle", [](QDialog &d) { return qobject_cast<TTxInsertTabDlg *>(&d) != nullptr; }},
        {"AcVFDokument", [](QDialog &d) { return qobject_cast<TTxSeiteDlg *>(&d) != nullptr; }},
        {"AcVFRahmen", [](QDialog &d) { return qobject_cast<TTxRahmenDlg *>(&d) != nullptr; }},
        {"AcVWFeld", [](QDialog &d) { return qobject_cast<TTxFeldDlg *>(&d) != nullptr; }},
        {"AcVFZeichen", [](QDialog &d) { return dynamic_cast<TTXFontDialog *>(&d) != nullptr; }},
        {"AcVFAbsatz",
         [](QDialog &d) { return dynamic_cast<TTXParagraphDialog *>(&d) != nullptr; }},
        {"AcVFTabulator", [](QDialog &d) { return dynamic_cast<TTXTabDialog *>(&d) != nullptr; }},
        {"AcBvSuchen",
         [](QDialog &d) { return dynamic_cast<TTXFindReplaceDialog *>(&d) != nullptr; }},
        {"AcBvErsetzen",
         [](QDialog &d) { return dynamic_cast<TTXFindReplaceDialog *>(&d) != nullptr; }},
    };
    for (const Fall &f : faelle) {
        bool gezeigt = false;
        // The callback may hold a reference to gezeigt because the dialog is modal: the command
        // returns only after it has closed. Rejecting each dialog also keeps the text unchanged
        // for the check after the loop.
        naechsterDialog([&](QDialog &d) {
            gezeigt = f.Ist(d);
            d.reject();
        });
        befehl(*t, f.Name);
        EXPECT_TRUE(gezeigt) << f.Name;
    }
    EXPECT_TRUE(t->TX->Text().startsWith(QStringLiteral("Ein Absatz")));

    // The table dialog only inside a table.
    befehl(*t, "AcVFTabelle");
    // No answer was queued for the run above, so a dialog opening there would have blocked the
    // test.
    t->TX->SetSelStart(0);
    ASSERT_TRUE(t->TX->TableInsert(2, 2, -1, 10));
    bool tabelle = false;
    naechsterDialog([&](QDialog &d) {
        tabelle = dynamic_cast<TTXTableAttrDialog *>(&d) != nullptr;
        d.reject();
    });
    befehl(*t, "AcVFTabelle");
    EXPECT_TRUE(tabelle);

    // Without a selected picture a message comes in place of the dialog.
    befehl(*t, "AcVFGrafik");
    EXPECT_EQ(meldungen().last(), QStringLiteral("Keine Grafik markiert."));
}

TEST_F(Befehle, ColoursStartFromTheCurrentOneAndAreSetAfterOk)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    TTavTXTextControl &TX = *t->TX;
    TX.SetText(QStringLiteral("Farbig"));
    TX.SetSelStart(0);
    TX.SetSelLength(6);
    // The control's colour numbers hold red in the lowest byte: 0x0000FF is red and 0xFF0000 blue.
    // Green reads the same in either order, so the red and blue below are what would show a swap.
    TX.SetForeColor(0x00FF00);
    QColor start;
    naechsterDialog([&](QDialog &d) {
        auto *c = qobject_cast<QColorDialog *>(&d);
        ASSERT_NE(c, nullptr);
        start = c->currentColor();
        c->setCurrentColor(QColor(255, 0, 0));
        c->accept();
    });
    befehl(*t, "AcVFTextFarbe");
    EXPECT_EQ(start, QColor(0, 255, 0));
    EXPECT_EQ(TX.ForeColor(), 0x0000FF);

    // Blue is picked and then cancelled, so it must not reach the text. The second run picks the
    // same blue and confirms it.
    naechsterDialog([](QDialog &d) {
        qobject_cast<QColorDialog *>(&d)->setCurrentColor(QColor(0, 0, 255));
        d.reject();
    });
    befehl(*t, "AcVFHintergrund");
    const int hintergrund = TX.TextBkColor();
    // The background at the start isn't known here, so the test only rules out blue.
    EXPECT_NE(hintergrund, 0xFF0000);
    naechsterDialog([](QDialog &d) {
        qobject_cast<QColorDialog *>(&d)->setCurrentColor(QColor(0, 0, 255));
        d.accept();
    });
    befehl(*t, "AcVFHintergrund");
    EXPECT_EQ(TX.TextBkColor(), 0xFF0000);
}

TEST_F(Befehle, TheDisplayStyleOfTheDocumentIsChosenOrEdited)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    t->Dirty = false;
    // Closing without a choice must not mark the document as changed.
    naechsterDialog([](QDialog &d) {
        auto *v = qobject_cast<TVorlageAuswahlDlg *>(&d);
        ASSERT_NE(v, nullptr);
        v->BitBtnSchliessen->click();
    });
    befehl(*t, "AcRVorlageInt");
    EXPECT_FALSE(t->Dirty);
    // Cleared, so that bit 8 can only come from the choice. It is tested with a mask because other
    // bits may be set as well.
    t->TX->Stil.Vers = 0;
    naechsterDialog([](QDialog &d) {
        auto *v = qobject_cast<TVorlageAuswahlDlg *>(&d);
        ASSERT_NE(v, nullptr);
        // A click on one of the selection buttons both chooses and closes; no other button
        // follows.
        v->BitBtnSel[3]->click();
    });
    befehl(*t, "AcRVorlageInt");
    EXPECT_TRUE(t->Dirty);
    EXPECT_TRUE(t->TX->Stil.Vers & 8);

    t->Dirty = false;
    t->TX->Stil.Vers = 0;
    naechsterDialog([](QDialog &d) {
        auto *e = qobject_cast<TTextdarstellungsDlg *>(&d);
        ASSERT_NE(e, nullptr);
        // Confirming without any edit already gives the style its name, sets the bit and marks the
        // document as changed.
        e->BitBtnOk->click();
    });
    befehl(*t, "AcRTextdarstellungInt");
    EXPECT_EQ(t->TX->Stil.Bez, QStringLiteral("Für aktuelle interne Textverarbeitung"));
    EXPECT_TRUE(t->Dirty);
    EXPECT_TRUE(t->TX->Stil.Vers & 8);
}

TEST_F(Befehle, AReadOnlyDocumentKeepsItsDisplayStyle)
{
    // The first window is needed only because fenster() also starts the main window. The read-only
    // one is opened from that.
    ASSERT_NE(fenster(), nullptr);
    TWidgetTextverarbeitung *t = oeffnen(*mf, QString(), 4, true);
    ASSERT_NE(t, nullptr);
    t->TX->Stil.Bez = QStringLiteral("Vorlage");
    t->TX->Stil.Vers = 0;
    t->Dirty = false;
    // The main window runs the bodies whatever the window's actions say.
    int dialoge = 0;
    for (const char *n : {"AcRVorlageInt", "AcRTextdarstellungInt"}) {
        // naechsterDialog would fail when no dialog appears, which is the right outcome here. This
        // timer counts a dialog if there is one and closes it, so that the test can't hang.
        QTimer::singleShot(0, [&dialoge] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++dialoge;
                d->reject();
            }
        });
        befehl(*t, n);
        // Lets the timer fire in this round even when the command opened nothing.
        processPendingEvents();
    }
    EXPECT_EQ(dialoge, 0);
    EXPECT_EQ(t->TX->Stil.Bez, QStringLiteral("Vorlage"));
    EXPECT_EQ(t->TX->Stil.Vers, 0);
    EXPECT_FALSE(t->Dirty);
    // The text's popup menu offers them disabled.
    QTextEdit *e = t->TX->Editor();
    // Stands for a right click on the text: the handler opens the popup menu and brings the states
    // of its actions up to date.
    emit e->customContextMenuRequested(QPoint(5, 5));
    for (const char *n : {"AcRVorlageInt", "AcRTextdarstellungInt"})
        EXPECT_FALSE(enabled(*t, n)) << n;
    // The menu was really opened and would otherwise stay open beyond the test.
    t->dxBarPopupMenuWgTextverarbeitung->hide();
}

// --- Inserting ---------------------------------------------------------------------------

TEST_F(Befehle, AFileIsInsertedOnceInTheFormatItsNameSays)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    TTavTXTextControl &TX = *t->TX;
    // A separate control that only serves to write the files to be inserted.
    TTXTextControl quelle;
    quelle.SetText(QStringLiteral("Aus RTF"));
    const QString rtf = personal() + QStringLiteral("/Teil.rtf");
    schreiben(rtf, quelle.SaveToMemory(txfRtf));
    const QString html = personal() + QStringLiteral("/Teil.html");
    schreiben(html, "<html><body><p>Aus <b>HTML</b></p></body></html>");
    const QString fremd = personal() + QStringLiteral("/Teil.odt");
    // Holds markup, but its ending has no format of its own, so the tags must arrive as literal
    // characters.
    schreiben(fremd, "<b>roh</b>");
    const QString fett = QStringLiteral("HTML");

    struct Fall {
        QString Datei;
        QString Erwartet;
    };
    const Fall faelle[] = {{rtf, QStringLiteral("Aus RTF")},
                           {html, QStringLiteral("Aus HTML")},
                           {fremd, QStringLiteral("<b>roh</b>")}};
    for (const Fall &f : faelle) {
        // The brackets show the place: with the caret at 1 the text must begin with "[" and go on
        // with the file's content. The count of 1 rules out a second insertion.
        TX.SetText(QStringLiteral("[]"));
        TX.SetSelStart(1);
        dateiDialog->Antworten.push_back({f.Datei, 0});
        befehl(*t, "AcVEText");
        const QString text = TX.Text();
        EXPECT_EQ(text.count(f.Erwartet), 1) << f.Datei.toStdString() << " " << text.toStdString();
        EXPECT_TRUE(text.startsWith(QStringLiteral("[") + f.Erwartet)) << text.toStdString();
    }
    // The HTML came as HTML: its bold word is bold.
    TX.SetText(QStringLiteral("[]"));
    TX.SetSelStart(1);
    dateiDialog->Antworten.push_back({html, 0});
    befehl(*t, "AcVEText");
    // Searches for the word and selects just that, since the "Aus " before it isn't bold.
    TX.SetSelStart(int(TX.Text().indexOf(fett)));
    TX.SetSelLength(int(fett.size()));
    EXPECT_EQ(TX.FontBold(), 1);
    const TDateiDialogAnfrage &a = dateiDialog->Anfragen.back();
    EXPECT_EQ(a.Titel, QStringLiteral("Text einfügen"));
    EXPECT_FALSE(a.Speichern);
    EXPECT_EQ(
        a.Filter,
        (QStringList{QStringLiteral("Text (*.txt)"), QStringLiteral("Word Format (*.doc)"),
                     QStringLiteral("Word Format (*.docx)"), QStringLiteral("RTF Format (*.rtf)"),
                     QStringLiteral("HTML Format(*.htm), (*.html) (*.htm *.html)")}));
    // Inserting a file must not give the document that file's name.
    EXPECT_EQ(t->GetDateiname(), QString());

    // Word documents go to the control once in their format, which it cannot
    // read; so does a file that is no document of its format. A cancelled
    // dialog inserts nothing.
    const QString docx = personal() + QStringLiteral("/Teil.docx");
    schreiben(docx, quelle.SaveToMemory(txfDocx));
    const QString kaputt = personal() + QStringLiteral("/Kaputt.rtf");
    // A hundred zero bytes under an RTF name, so the ending promises a format that the content
    // doesn't have.
    schreiben(kaputt, QByteArray(100, '\0'));
    for (const QString &datei : {docx, kaputt}) {
        TX.SetText(QStringLiteral("[]"));
        dateiDialog->Antworten.push_back({datei, 0});
        // Counting the messages before and after shows that each file is reported exactly once.
        const int vorher = int(meldungen().size());
        befehl(*t, "AcVEText");
        ASSERT_EQ(int(meldungen().size()), vorher + 1) << datei.toStdString();
        EXPECT_EQ(meldungen().last(), QStringLiteral("Kann Datei nicht importieren: ") + datei);
        EXPECT_TRUE(TX.Text().startsWith(QStringLiteral("[]")));
    }
    const int vorher = int(meldungen().size());
    // No answer is left in the queue, so the file dialog counts as cancelled: neither an insertion
    // nor a message follows.
    befehl(*t, "AcVEText");
    EXPECT_EQ(int(meldungen().size()), vorher);
}

TEST_F(Befehle, PicturesGoToTheCaretOrBecomeFixedObjects)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    TTavTXTextControl &TX = *t->TX;
    TX.SetText(QStringLiteral("Bild:"));
    // Behind the last character of "Bild:".
    TX.SetSelStart(5);
    const QString bild = personal() + QStringLiteral("/Bild.png");
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(bild));
    dateiDialog->Antworten.push_back({bild, 0});
    befehl(*t, "AcVEGBeiDerEinfuegemarke");
    EXPECT_EQ(dateiDialog->Anfragen.back().Titel, QStringLiteral("Bilddatei auswählen"));
    // Qt keeps a picture in the text as one object replacement character, so the count is the
    // number of pictures: 1, 2 and then 3.
    EXPECT_EQ(TX.Text().count(QChar::ObjectReplacementCharacter), 1);
    dateiDialog->Antworten.push_back({bild, 0});
    befehl(*t, "AcVEGAlsFestesObjekt");
    EXPECT_EQ(TX.Text().count(QChar::ObjectReplacementCharacter), 2);
    // The object commands ask through the same file dialog.
    dateiDialog->Antworten.push_back({bild, 0});
    befehl(*t, "AcVEOBeiDerEinfuegemarke");
    EXPECT_EQ(TX.Text().count(QChar::ObjectReplacementCharacter), 3);
    // Without a queued answer this command is cancelled, and the count stays at 3.
    befehl(*t, "AcVEOAlsFestesObjekt");
    EXPECT_EQ(TX.Text().count(QChar::ObjectReplacementCharacter), 3);

    const QString keinBild = personal() + QStringLiteral("/Bild.gif");
    // Plain words under a picture's ending: the file exists, but it can't be read as an image.
    schreiben(keinBild, "kein Bild");
    dateiDialog->Antworten.push_back({keinBild, 0});
    befehl(*t, "AcVEGBeiDerEinfuegemarke");
    EXPECT_EQ(meldungen().last(),
              QStringLiteral("Kann Grafik nicht einfügen: ") + keinBild + QStringLiteral("."));
}

// --- Printing ------------------------------------------------------------------------------

TEST_F(Befehle, PrintingGivesEveryCopyOfThePagesOfTheRange)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    seitenFuellen(*t->TX, 3);
    // An empty search field at the start shows its placeholder after printing.
    const QString leer = QStringLiteral("<leeres Feld>");
    t->TX->SetSelStart(0);
    ASSERT_NE(t->TX->FieldInsert(leer), 0);
    // The field must not have pushed the text on to a fourth page, since all the sheet counts
    // below rest on three.
    ASSERT_EQ(t->TX->CurrentPages(), 3);
    ASSERT_TRUE(t->TX->Text().startsWith(leer)) << t->TX->Text().left(40).toStdString();
    QTemporaryDir ordner;
    int dialoge = 0;
    // Replaces the question whether there is a printer, so the test runs on machines without one.
    t->DruckerPruefen = [] { return true; };
    struct Fall {
        int Kopien;
        int Von, Bis; // 0: all pages
        int Blaetter;
    };
    // Sheets are copies times pages in the range: 2 * 3 = 6, and 3 * 1 = 3 for page 2 alone. The
    // last range, 2 to 9, ends at page 3 and gives 2 sheets.
    const Fall faelle[] = {{2, 0, 0, 6}, {1, 0, 0, 3}, {1, 2, 3, 2}, {3, 2, 2, 3}, {1, 2, 9, 2}};
    int n = 0;
    for (const Fall &f : faelle) {
        const QString pdf = ordner.filePath(QStringLiteral("druck%1.pdf").arg(++n));
        // Takes the place of the print dialog. It first checks what the printer was preset with,
        // one copy and pages 1 to 3, then makes the choices a user would make and sends the output
        // to a file. It refers to locals of this round, so each round sets it anew.
        t->DruckDialog = [&](QPrinter &Drucker, int Seiten) {
            ++dialoge;
            EXPECT_EQ(Seiten, 3);
            EXPECT_EQ(Drucker.copyCount(), 1);
            EXPECT_EQ(Drucker.fromPage(), 1);
            EXPECT_EQ(Drucker.toPage(), 3);
            Drucker.setOutputFormat(QPrinter::PdfFormat);
            Drucker.setOutputFileName(pdf);
            Drucker.setCopyCount(f.Kopien);
            if (f.Von) {
                Drucker.setPrintRange(QPrinter::PageRange);
                Drucker.setFromTo(f.Von, f.Bis);
            }
            return true;
        };
        befehl(*t, "AcDDrucken");
        // Copies count as pages in the file: each one must be written out in full. The placeholder
        // must be back in the text after each print.
        EXPECT_EQ(pdfBlaetter(pdf), f.Blaetter) << n;
        EXPECT_TRUE(t->TX->Text().startsWith(leer)) << n;
    }
    EXPECT_EQ(dialoge, 5);
    // The control must have let go of the printer, which the print command used only for that run.
    EXPECT_EQ(t->TX->PrintDevice(), nullptr);

    // Cancel prints nothing; the ribbon's print command prints too.
    const QString abgebrochen = ordner.filePath(QStringLiteral("abgebrochen.pdf"));
    // Sets an output file before it cancels, so that printing in spite of the cancel would leave a
    // file behind.
    t->DruckDialog = [&](QPrinter &Drucker, int) {
        Drucker.setOutputFormat(QPrinter::PdfFormat);
        Drucker.setOutputFileName(abgebrochen);
        return false;
    };
    befehl(*t, "AcBDrucken");
    EXPECT_FALSE(QFileInfo::exists(abgebrochen));
    EXPECT_EQ(t->TX->PrintDevice(), nullptr);

    // Without a printer the dialog does not come.
    t->DruckerPruefen = [] { return false; };
    bool gefragt = false;
    // Assigns and returns true in one step; were it called, the test would notice.
    t->DruckDialog = [&](QPrinter &, int) { return gefragt = true; };
    befehl(*t, "AcDDrucken");
    EXPECT_FALSE(gefragt);
}

TEST_F(Befehle, ThePreviewShowsTheControlAndLeavesTheZoomAsItWas)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    // Two pages, so that the button for the next page has somewhere to go and must be enabled.
    seitenFuellen(*t->TX, 2);
    // A zoom with an action of its own, so that both the value and the check mark can be compared
    // after the preview.
    t->SetzeZoom(75);
    TTXTextControl *gezeigt = nullptr;
    naechsterDialog([&](QDialog &d) {
        auto *v = qobject_cast<TTxDruckvorschauDlg *>(&d);
        ASSERT_NE(v, nullptr);
        gezeigt = v->TextControl;
        EXPECT_TRUE(v->BitBtnWeiter->isEnabled());
        v->reject();
    });
    befehl(*t, "AcDDruckvorschau");
    // The preview works on the window's own control and not on a copy, which is why the zoom has
    // to be restored.
    EXPECT_EQ(gezeigt, t->TX);
    EXPECT_EQ(t->TX->ZoomFactor(), 75);
    EXPECT_TRUE(checked(*t, "AcAvZ75"));
    // The dialog object can still be reached after closing, so it must not keep a pointer to the
    // window's control.
    EXPECT_EQ(TxDruckvorschauDlg()->TextControl, nullptr);
}

// --- Menus and the commands of other parts -------------------------------------------------

TEST_F(Befehle, ThePopupMenuHoldsItsCommandsInOrder)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    QStringList namen;
    // Separators become "-", so that the comparison covers the grouping as well as the order.
    for (QAction *a : t->dxBarPopupMenuWgTextverarbeitung->actions())
        namen << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    EXPECT_EQ(namen, (QStringList{"AcRVorlageInt", "AcRTextdarstellungInt", "-", "AcBvRueckgaengig",
                                  "-", "AcBvAusschneiden", "AcBKopieren", "AcBvEinfuegen", "-",
                                  "AcVLFeldinhaltloeschen"}));
}

TEST_F(Befehle, NoCommandOfTheWindowSaysItIsNotBuilt)
{
    TWidgetTextverarbeitung *t = fenster();
    ASSERT_NE(t, nullptr);
    QStringList hinweise;
    // The hook is global and refers to a local list, so it must be taken off again before the test
    // ends.
    GlobalNochNichtVerfuegbarHook = [&hinweise](const QString &Was) { hinweise << Was; };
    t->TX->SetText(QStringLiteral("Text"));
    // The caret is in plain text outside any table, so AcVFTabelle opens no dialog that would need
    // an answer.
    for (const char *n : {"AcVEGrafik", "AcVEOleObject", "AcVFKopfUndFusszeilen", "AcVZFett",
                          "AcAvZ200", "AcAGanzeSeite", "AcVFTabelle", "AcVLFeldinhaltloeschen",
                          "AcVLNichtDruckFelderLeeren", "AcVLNichtDruckFelderFuellen"})
        befehl(*t, n);
    EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join(u',').toStdString();
    GlobalNochNichtVerfuegbarHook = nullptr;
}
