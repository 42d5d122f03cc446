// The text display painted offscreen and probed at chosen pixels: the two
// bars, the selection background, the caret; the hit test of a click; the
// scroll range; and «Ps 23» of the sample work rendered to a PNG.

#include "tests/bibhandler/display_fixture.h"

#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/ui/display_history.h"
#include "core/program_helpers.h"
#include "platform/ui/qt_font_metrics.h"
#include "tests/support/sample_work.h"
#include "textengine/format/bib_stream.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>

namespace {

class TextDisplay : public TextDisplayTest {
protected:
    void TearDown() override
    {
        TextDisplayTest::TearDown();
        GlobalHauptfensterNachricht = nullptr;
    }

    void zeige(std::initializer_list<TStellenBereich> Bereiche, uint16_t Vers = 0)
    {
        TStil s;
        s.Arten = 1;
        s.Vers = Vers;
        s.Hervorhebungen = 0xFFFFFFFF;
        s.Unterstreichungen = 0xFFFFFFFF;
        d->ParInit(s, *ergebnis(Bereiche), nullptr, 0);
    }
    QImage bild() { return d->grab().toImage(); }
    static bool ist(const QImage &I, int x, int y, QColor c) { return I.pixelColor(x, y) == c; }
    // Share of the pixels of the rectangle that have the colour.
    static double anteil(const QImage &I, QRect R, QColor c)
    {
        int n = 0, t = 0;
        for (int y = R.top(); y <= R.bottom(); ++y)
            for (int x = R.left(); x <= R.right(); ++x, ++t)
                n += I.pixelColor(x, y) == c;
        return t ? double(n) / t : 0;
    }
    // The display shown with the keyboard focus; false when it did not get it.
    bool fokussiert()
    {
        d->show();
        d->activateWindow();
        d->setFocus();
        QApplication::processEvents();
        return d->hasFocus();
    }
};

const QColor kWeiss(255, 255, 255);
const QColor kBlau(0, 0, 255);
const QColor kGruen(0, 128, 0);
const QColor kGrau(192, 192, 192);
const QColor kSchwarz(0, 0, 0);

TEST_F(TextDisplay, MarginGeometryComesFromTheNormalFont)
{
    zeige({{ps(23, 1), ps(23, 6)}});
    bild();
    // Characters of 10 px: a margin of 20 px with bars of 8 px.
    EXPECT_EQ(d->LRand, 20);
    EXPECT_EQ(d->Balkenbreite, 8);
    EXPECT_EQ(d->AO->Einzug, 60);
    EXPECT_EQ(d->AO->Textbreite, 400 - 20 - 2);
    EXPECT_EQ(d->ZSize, (TPoint{10, 16}));
    EXPECT_EQ(d->BSize, (TPoint{255, 300 / 16}));
}

TEST_F(TextDisplay, TheSpacingAroundTheRunsIsClearedWithTheLine)
{
    // The configured fonts put space above and below each run; that space
    // is part of the line and must not show what lay there before.
    TDarstellung darstellung;
    for (TSchriftTA &s : darstellung.SchriftenTA) {
        s.Hoehe = 12;
        s.AbstandOben = 4;
        s.AbstandUnten = 3;
    }
    inst->fonts.SetDarstellung(&darstellung);
    inst->fonts.DeleteFonts();
    zeige({{ps(23, 1), ps(23, 6)}});
    QImage i(d->size(), QImage::Format_RGB32);
    i.fill(Qt::red);
    d->render(&i);
    const TEZInfo &z = d->AO->ZInfo[0];
    ASSERT_GT(z.Hoehe, 16);
    const QColor rot(255, 0, 0);
    EXPECT_EQ(anteil(i, QRect(d->LRand, 0, d->width() - d->LRand, 2 * z.Hoehe), rot), 0.0);
    inst->fonts.SetDarstellung(nullptr);
    inst->fonts.DeleteFonts();
}

TEST_F(TextDisplay, ResultBarIsBlueWithABlackSquareAtTheFirstLineOfARange)
{
    zeige({{ps(23, 2), ps(23, 3)}});
    const QImage i = bild();
    ASSERT_EQ(d->AO->ZInfo[0].Stelle, ps(23, 2));
    EXPECT_TRUE(ist(i, 2, 2, kSchwarz)); // the square, Balkenbreite high
    EXPECT_TRUE(ist(i, 2, 12, kBlau));   // the rest of the first line
    EXPECT_TRUE(ist(i, 10, 12, kWeiss)); // no marking yet
    EXPECT_TRUE(ist(i, 17, 12, kWeiss)); // the gap
    // A line of a following verse of the range has no square.
    int y = 0, zeile = 0;
    while (zeile < d->AO->Size.Y && d->AO->ZInfo[size_t(zeile)].Stelle != ps(23, 3))
        y += d->AO->ZInfo[size_t(zeile++)].Hoehe;
    ASSERT_LT(zeile, d->AO->Size.Y);
    EXPECT_TRUE(ist(i, 2, y + 1, kBlau));
    // Verses after the range are not in the result.
    while (zeile < d->AO->Size.Y && d->AO->ZInfo[size_t(zeile)].Stelle != ps(23, 4))
        y += d->AO->ZInfo[size_t(zeile++)].Hoehe;
    ASSERT_LT(zeile, d->AO->Size.Y);
    EXPECT_TRUE(ist(i, 2, y + 8, kWeiss));
}

TEST_F(TextDisplay, SpaceMarksThePassageInTheMarkingBar)
{
    zeige({{ps(23, 1), ps(23, 6)}});
    bild();
    taste(d.get(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_TRUE(d->AO->Mark.IstMarkiert);
    const QImage i = bild();
    EXPECT_TRUE(ist(i, 10, 12, kGruen));
}

TEST_F(TextDisplay, DraggingOverTheTextMarksItGreyAndAClickAloneLeavesNoMarking)
{
    zeige({{ps(23, 1), ps(23, 6)}});
    bild();
    // A click without moving.
    klick(QPoint(45, 8));
    EXPECT_FALSE(d->AO->Mark.IstMarkiert);
    // A drag from column 2 to column 12 of the first line.
    maus(QEvent::MouseButtonPress, QPoint(41, 8), Qt::LeftButton, Qt::LeftButton);
    maus(QEvent::MouseMove, QPoint(141, 8), Qt::NoButton, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, QPoint(141, 8), Qt::LeftButton, Qt::NoButton);
    ASSERT_TRUE(d->AO->Mark.IstMarkiert);
    EXPECT_TRUE(d->AO->Mark.SubTextMode);
    const QImage i = bild();
    // The background of the marked run, between the glyphs.
    EXPECT_GT(anteil(i, QRect(50, 0, 80, 16), kGrau), 0.4);
    EXPECT_EQ(anteil(i, QRect(50, 0, 80, 16), kWeiss), 0.0);
    // Outside the run the background stays white.
    EXPECT_GT(anteil(i, QRect(160, 0, 40, 16), kWeiss), 0.4);
    EXPECT_LT(anteil(i, QRect(160, 0, 40, 16), kGrau), 0.02); // anti-aliased glyph edges aside
}

TEST_F(TextDisplay, AClickPutsTheCursorBeforeOrAfterTheHitCharacter)
{
    zeige({{ps(23, 1), ps(23, 6)}});
    bild();
    struct Fall {
        int x;
        int spalte;
    } faelle[] = {
        {20, 0},            // the text's left edge
        {24, 0},            // left half of the first character
        {26, 1},            // right half
        {41, 2}, {395, -1}, // right of the line's end: after its last character
    };
    for (const auto &f : faelle) {
        klick(QPoint(f.x, 8));
        const int erwartet = f.spalte < 0 ? d->AO->ZInfo[0].EzLaenge : f.spalte;
        EXPECT_EQ(d->AO->Curs[ctMarke], (TPoint{erwartet, 0})) << f.x;
        EXPECT_EQ(d->Mouse.Stelle, ps(23, 1));
    }
}

TEST_F(TextDisplay, TheCaretIsOnePixelWideAtTheCursorColumn)
{
    zeige({{ps(23, 1), ps(23, 6)}});
    ASSERT_TRUE(fokussiert());
    bild();
    klick(QPoint(51, 8));
    const QRect c = d->CaretRect();
    EXPECT_EQ(c.width(), 1); // the normal font is below 20 px high
    EXPECT_EQ(c.left(), 20 + 3 * 10);
    EXPECT_EQ(c.top(), 0);
    EXPECT_EQ(c.height(), 16);
    const QImage i = bild();
    EXPECT_TRUE(ist(i, c.left(), 14, kSchwarz));
}

TEST_F(TextDisplay, AtMost140LinesAreLaidOut)
{
    zeige({{TStelle::Create(1, 19, 119, 1), TStelle::Create(1, 19, 119, 176)}});
    d->resize(200, 16 * 400);
    bild();
    EXPECT_EQ(d->AO->Size.Y, kZInfoZeilen);
}

TEST_F(TextDisplay, AClickOnEachOfTheLastLinesHitsThatLine)
{
    zeige({{TStelle::Create(1, 19, 119, 1), TStelle::Create(1, 19, 119, 176)}});
    d->resize(200, 16 * 400);
    bild();
    ASSERT_EQ(d->AO->Size.Y, kZInfoZeilen);
    for (int zeile : {0, kZInfoZeilen - 3, kZInfoZeilen - 2, kZInfoZeilen - 1}) {
        int y = 0;
        for (int j = 0; j < zeile; ++j)
            y += d->AO->ZInfo[size_t(j)].Hoehe;
        klick(QPoint(30, y + d->AO->ZInfo[size_t(zeile)].Hoehe / 2));
        EXPECT_EQ(d->AO->Curs[ctMarke].Y, zeile);
        EXPECT_EQ(d->Mouse.Stelle, d->AO->ZInfo[size_t(zeile)].Stelle) << zeile;
    }
}

TEST_F(TextDisplay, ScrollRangeIsTheListWithListedPassagesOnlyElseTheWholeWork)
{
    TUsedScrollBar bar(nullptr);
    d->MfScroll = &bar;
    EXPECT_EQ(bar.focusPolicy(), Qt::NoFocus);
    zeige({{ps(22, 1), ps(22, 1)}, {ps(23, 1), ps(23, 1)}, {ps(24, 1), ps(24, 1)}}, kVersListOnly);
    d->AO->GoNList(1);
    bild();
    EXPECT_EQ(bar.maximum(), 2);
    EXPECT_EQ(bar.value(), 1);
    zeige({{ps(23, 1), ps(23, 1)}});
    bild();
    TStelle erste = ps(1, 1), letzte = ps(1, 1);
    GlobalBibHandler->FirstStelle(erste);
    GlobalBibHandler->LastStelle(letzte);
    EXPECT_EQ(bar.maximum(), GlobalBibHandler->VersAbstand(letzte, erste));
    EXPECT_EQ(bar.value(), GlobalBibHandler->VersAbstand(ps(23, 1), erste));
    LoescheFehler();
    d->MfScroll = nullptr;
}

TEST_F(TextDisplay, NothingIsPaintedWithoutABibleHandler)
{
    zeige({{ps(23, 1), ps(23, 6)}});
    bild();
    const int lines = d->AO->Size.Y;
    TBibHandler *h = GlobalBibHandler;
    GlobalBibHandler = nullptr;
    d->AO->Size.Y = 0;
    const QImage i = bild();
    GlobalBibHandler = h;
    EXPECT_EQ(d->AO->Size.Y, 0);
    EXPECT_TRUE(ist(i, 2, 2, kWeiss));
    EXPECT_GT(lines, 0);
}

TEST_F(TextDisplay, StoredStateComesBack)
{
    zeige({{ps(23, 1), ps(23, 6)}});
    d->Syncronize = true;
    d->AO->ZOffset = 2;
    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    {
        TBibStream s(&buf, GlobalBibHandler->WerkRepository(), rwdWrite);
        static_cast<TVorTextAnzeige *>(d.get())->TVorTextAnzeige::Store(s);
    }
    buf.seek(0);
    TTextAnzeige b(nullptr);
    {
        TBibStream s(&buf, GlobalBibHandler->WerkRepository(), rwdRead);
        static_cast<TVorTextAnzeige &>(b).TVorTextAnzeige::Load(s);
    }
    EXPECT_TRUE(b.Syncronize);
    EXPECT_EQ(b.AO->ZOffset, 2);
    EXPECT_EQ(b.AO->goAkt.St, ps(23, 1));
}

// Psalm 20: an underlined word.
std::vector<FixtureVerse> besondereVerse()
{
    auto v = displayVerse57();
    for (auto &f : v) {
        if (f.B == 19 && f.K == 20)
            f.text = QStringLiteral("Ab |uunterstrichen|u cd");
        // Letters wider than the layout's ten pixels.
        if (f.B == 19 && f.K == 21)
            f.text = QStringLiteral("WWWWWWWW WWWW.");
    }
    return v;
}

// The reference index and work 57 with the verses above in slot 1.
struct SonderInstallation {
    QTemporaryDir dir;
    TBibPfade pfade;
    TReihenfolgen orders;
    ZehnPixelCanvas canvas;
    TMyFonts fonts;
    bool ok = false;

    SonderInstallation()
    {
        const auto verse = besondereVerse();
        pfade[size_t(exExe)] = dir.path() + "/programm";
        pfade[size_t(exData)] = dir.path() + "/kompdata";
        ok = DisplayInstallation::baue(pfade[size_t(exExe)], QStringLiteral("referenz"), verse)
             && DisplayInstallation::baue(pfade[size_t(exData)] + "/bibel57",
                                          QStringLiteral("Bibel57"), verse);
        for (auto &o : orders)
            o = std::make_shared<TReihenfolge>();
        orders[1]->Add(57);
        RegistriereBibelKlassen();
        registriereFixtureBibel(QStringLiteral("Bibel57"));
        fonts.SetCanvas(&canvas);
        LoescheFehler();
        if (ok)
            WerkeLaden({QStringLiteral("Bibel57=%")}, pfade, &orders, true);
        LoescheFehler();
    }
    ~SonderInstallation()
    {
        DoneBibHandler();
        resetEngineHooks();
        LoescheFehler();
    }
};

class TextDisplaySpecial : public TextDisplay {
protected:
    void SetUp() override
    {
        sonder = std::make_unique<SonderInstallation>();
        ASSERT_TRUE(sonder->ok);
        ASSERT_NE(GlobalBibHandler, nullptr);
        notizen = std::make_unique<TNotizen>(GlobalBibHandler);
        GlobalNotizen = notizen.get();
        d = neueTextAnzeige(sonder->fonts);
    }
    void TearDown() override
    {
        GlobalNotizen = nullptr;
        d.reset();
        notizen.reset();
        sonder.reset();
        TextDisplay::TearDown();
    }
    // The whole verse in highlight kind 1 (magenta).
    void hervorheben(const TStelle &St)
    {
        TNotiz n;
        n.Stelle = St;
        n.NotizMode = nmSeparat;
        n.Hervor = QStringLiteral("A");
        GlobalNotizen->NbHinzu(n);
        ASSERT_EQ(HoleFehler(), 0);
    }
    std::unique_ptr<SonderInstallation> sonder;
    std::unique_ptr<TNotizen> notizen;
};

TEST_F(TextDisplaySpecial, AHiddenHighlightKindDrawsNoBackgroundAndTheSelectionWins)
{
    hervorheben(ps(23, 1));
    ASSERT_FALSE(HasFatalFailure());
    const QColor magenta(255, 0, 255);
    zeige({{ps(23, 1), ps(23, 1)}});
    QImage i = bild();
    EXPECT_GT(anteil(i, QRect(40, 0, 100, 16), magenta), 0.4);
    // The template hides highlight kind 1.
    TStil s = d->AO->Stil();
    s.Hervorhebungen = 0xFFFFFFFE;
    d->AO->SetStil(s);
    d->SetAllTo();
    i = bild();
    EXPECT_EQ(anteil(i, QRect(40, 0, 100, 16), magenta), 0.0);
    EXPECT_GT(anteil(i, QRect(40, 0, 100, 16), kWeiss), 0.4);
    // Shown again, with a selection over it: the lower bit wins.
    s.Hervorhebungen = 0xFFFFFFFF;
    d->AO->SetStil(s);
    d->SetAllTo();
    bild();
    maus(QEvent::MouseButtonPress, QPoint(41, 8), Qt::LeftButton, Qt::LeftButton);
    maus(QEvent::MouseButtonRelease, QPoint(141, 8), Qt::LeftButton, Qt::NoButton);
    i = bild();
    EXPECT_GT(anteil(i, QRect(50, 0, 80, 16), kGrau), 0.4);
    EXPECT_GT(anteil(i, QRect(160, 0, 60, 16), magenta), 0.4);
}

TEST_F(TextDisplaySpecial, EachCharacterIsPaintedWhereTheLayoutPutsIt)
{
    hervorheben(ps(21, 1));
    ASSERT_FALSE(HasFatalFailure());
    zeige({{ps(21, 1), ps(21, 1)}});
    const QImage i = bild();
    const QColor magenta(255, 0, 255);
    const TEZInfo &z = d->AO->ZInfo[0];
    const int rand = d->LRand;
    // "WWWWWWWW WWWW." is 14 columns of 10 pixels.
    const int ende = rand + 140;
    auto tinte = [&](int x) {
        for (int y = 0; y < z.Hoehe; ++y) {
            const QColor c = i.pixelColor(x, y);
            if (c != magenta && c != kWeiss)
                return true;
        }
        return false;
    };
    const QFontMetrics fm(platform::toQFont(
        d->AO->Fonts()->GetDesc(SchriftNummer(1, 0, uint8_t(saNormal), 0))->Font));
    ASSERT_GT(fm.horizontalAdvance(QLatin1Char('W')), 10)
        << "the test needs letters wider than 10 pixels";
    // The highlight covers the whole verse, and no letter lies beyond it:
    // the final full stop is inside.
    EXPECT_GT(anteil(i, QRect(ende - 3, 0, 3, z.Hoehe), magenta), 0.5);
    for (int x = ende; x < ende + 80; ++x)
        EXPECT_FALSE(tinte(x)) << "ink right of the verse at x " << x;
    // The blank after the eighth letter stays a blank.
    const int frei = rand + 70 + fm.boundingRect(QLatin1Char('W')).right() + 1;
    ASSERT_LT(frei, rand + 90);
    for (int x = frei; x < rand + 90; ++x)
        EXPECT_FALSE(tinte(x)) << "ink in the blank at x " << x;
    // The letters after the blank and the full stop are drawn in their columns.
    EXPECT_TRUE(tinte(rand + 95));
    bool punkt = false;
    for (int x = rand + 130; x < ende; ++x)
        punkt = punkt || tinte(x);
    EXPECT_TRUE(punkt);
}

TEST_F(TextDisplaySpecial, UnderlinedRunsGetTheirLineOnePixelBelowTheBaseline)
{
    zeige({{ps(20, 1), ps(20, 1)}});
    const QImage i = bild();
    const TEZInfo &z = d->AO->ZInfo[0];
    ASSERT_EQ(z.Descent, 4);
    const int y = z.Ascent + 1;
    // "Ab " is 3 columns, "unterstrichen" 13.
    EXPECT_GT(anteil(i, QRect(20 + 30 + 1, y, 128, 1), kSchwarz), 0.9);
    EXPECT_LT(anteil(i, QRect(20 + 170, y, 20, 1), kSchwarz), 0.5);
}

TEST_F(TextDisplay, ANewTemplateFromThePresentationDialogChangesTheLayout)
{
    zeige({{ps(23, 1), ps(23, 6)}});
    bild();
    const int ohne = d->AO->ZInfo[0].EzLaenge;
    TStil s = d->AO->Stil();
    s.Vers |= kVersStelle; // the passage label on a line of its own
    ITextdarstellungsEmpfaenger &e = *d;
    e.SetzeStil(s);
    e.NeuZeichnen();
    bild();
    EXPECT_EQ(d->AO->Stil().Vers & kVersStelle, kVersStelle);
    EXPECT_NE(d->AO->ZInfo[0].EzLaenge, ohne);
}

TEST_F(TextDisplay, ANormalFontOf20PixelsOrMoreGivesATwoPixelCaret)
{
    ZehnPixelCanvas canvas(24, 18); // every character 10 px, height 24
    TMyFonts fonts;
    fonts.SetCanvas(&canvas);
    d->AO->SetFonts(&fonts);
    zeige({{ps(23, 1), ps(23, 6)}});
    ASSERT_TRUE(fokussiert());
    bild();
    klick(QPoint(51, 8));
    EXPECT_EQ(d->CaretRect().width(), 2);
    EXPECT_EQ(d->CaretRect().height(), 24);
    d.reset();
}

// «Ps 23» of the sample work, painted with the screen's fonts.
TEST_F(TextDisplay, SamplePsalm23IsRenderedToAPicture)
{
    const QString ordner = sampleWorkFolder(QStringLiteral("KJV.bax"));
    if (ordner.isEmpty())
        FAIL() << kNoSampleWork;
    d.reset();
    inst.reset();
    LoescheFehler();
    RegistriereBibelKlassen();
    registriereFixtureBibel(QStringLiteral("KJV"));
    SampleWork beispiel(ordner, true);
    TBibHandler *h = beispiel.handler;
    const uint8_t u = beispiel.slot;
    if (u == 0) {
        DoneBibHandler();
        LoescheFehler();
        FAIL() << "the sample work cannot be opened";
    }
    LoescheFehler();
    QString angabe = QStringLiteral("Ps 23");
    TStelle def = TStelle::Create(u, 19, 1, 1);
    auto e = NeuesErgebnisStd();
    auto l = std::make_unique<TOperatorenStellenListe>();
    h->StellenAngabe2ListeU(angabe, def, *l, 0);
    ASSERT_EQ(HoleFehler(), 0);
    e->SetListe(std::move(l));
    e->SetQuelle(QStringLiteral("Ps 23"));

    platform::QtFontCanvas canvas;
    TMyFonts fonts;
    fonts.SetCanvas(&canvas);
    {
        TTextAnzeige a(nullptr);
        a.AO->SetFonts(&fonts);
        a.resize(640, 480);
        TStil s;
        s.Arten = 0xFFFFFFFF;
        s.Vers = kVersStelle | kVersListOnly;
        s.Hervorhebungen = 0xFFFFFFFF;
        s.Unterstreichungen = 0xFFFFFFFF;
        a.ParInit(s, *e, nullptr, 0);
        const QImage i = a.grab().toImage();
        const QString datei = QStringLiteral(VESK_BINARY_DIR "/text_display_ps23.png");
        EXPECT_TRUE(i.save(datei));
        EXPECT_EQ(a.AO->ZInfo[0].Stelle.B, 19);
        EXPECT_EQ(a.AO->ZInfo[0].Stelle.K, 23);
        // The whole psalm is in the result bar; text is drawn beside it.
        EXPECT_TRUE(ist(i, 2, a.AO->ZInfo[0].Hoehe - 1, kBlau));
        EXPECT_LT(anteil(i, QRect(a.LRand, 0, 300, a.AO->ZInfo[0].Hoehe), kWeiss), 0.99);
    }
    DoneBibHandler();
    LoescheFehler();
}

} // namespace
