// The search input dialog on the sample King James work: term, two-word,
// prefix-mask and phrase searches checked against a scan of the verse text,
// every operator button, and the lookup with a book range placed from the
// main window.
#include "search/book_choice.h"
#include "search/ui/book_choice_dialog.h"
#include "search/ui/category_field.h"
#include "search/ui/operator_frame.h"
#include "search/ui/search_dialog.h"
#include "search/ui/word_list_frame.h"

#include "core/configuration_io.h"
#include "core/ui/file_dialog.h"
#include "core/ui/history_combo.h"
#include "core/vesk_ini.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/service_form_hook.h"
#include "tests/shell/text_window_fixture.h"
#include "tests/support/baw_test_writer.h"
#include "tests/support/recording_file_dialog.h"
#include "tests/support/sample_work.h"
#include "textengine/lists/search_result.h"
#include "textengine/works/bible_work.h"
#include "textengine/works/verse_text_services.h"
#include "textengine/works/work_factory.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>

namespace {

using Verse = std::set<uint32_t>;

// The verses of a result, every range taken apart.
Verse verseVon(TBibHandler &h, IErgebnis &erg)
{
    Verse v;
    // A result without a list counts as having no verses.
    if (!erg.GetListe())
        return v;
    // Splits ranges into single verses, so the start of each entry is enough as its key. The set
    // then makes the comparison with a scan independent of order and duplicates.
    auto einzeln = h.AlsEinzelListe(*erg.GetListe());
    for (int i = 0; i < einzeln->Count(); ++i)
        v.insert(einzeln->GetAlsBereich(i).Von.Schluessel());
    return v;
}

// Every verse of the work with the words of its indexed text.
struct Versworte {
    // Place and words of each verse, in the order of the work. Filled once per suite, since
    // reading means walking through the whole work.
    std::vector<std::pair<TStelle, std::vector<QByteArray>>> verse;

    // Walks the work from its first verse until the handler reports an error, which is how the end
    // shows itself. A pending error on entry would therefore leave the list empty.
    void lesen(TBibHandler &h, uint8_t u)
    {
        TBibel *w = h.GetBibel(u);
        // Collects the text kinds covered by the concordances of type 1 and 4, so that the scan
        // sees the text these indexes were made from.
        uint32_t arten = 0;
        for (const TKonDesc &k : w->FDesc->KonDesc)
            if (k.ATyp == 1 || k.ATyp == 4)
                arten |= k.Textarten;
        // One buffer on the heap serves all verses; Init empties it in each round, or the words of
        // earlier verses would pile up.
        auto t = std::make_unique<TTextAnsi>();
        TStelle st = TStelle::Create(u, 1, 1, 1);
        w->FirstStelle(st);
        while (HoleFehler() == 0) {
            t->Init();
            w->HoleStelleInhaltEinzelA(*t, st);
            t->FilterAttribute(arten, true);
            verse.emplace_back(st, woerterDesTextes(t->AlsAnsiString()));
            w->NextVers(st);
        }
        // Clears the error that ended the loop, which would otherwise look like a failure in the
        // next step.
        LoescheFehler();
    }
    // Returns the keys of all verses whose word list satisfies `passt`, in the same form as
    // verseVon, so that both sets can be compared directly.
    template<class Passt> Verse scan(Passt passt) const
    {
        Verse r;
        for (const auto &[st, woerter] : verse)
            if (passt(woerter))
                r.insert(st.Schluessel());
        return r;
    }
};

// Compares whole words byte by byte. The words of the scan are in upper case, so callers must pass
// "LOVE" and not "love".
bool hat(const std::vector<QByteArray> &w, const QByteArray &wort)
{
    return std::find(w.begin(), w.end(), wort) != w.end();
}

// Loads the sample work and its word scan once for all tests and gives each test fresh dialog data
// and a fresh result. The work is shared, so a test that changes its descriptor or path has to put
// the old state back.
class SampleSearch : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        programmordner::app();
        // Messages are recorded, never shown.
        dialoge = RegistriereAufzeichnendeTaskDialoge();
        // If the folder is empty, `beispiel` stays null, and SetUp fails each test before touching
        // it.
        ordner = sampleWorkFolder();
        if (ordner.isEmpty())
            return;
        RegistriereBibelKlassen();
        // Registers the class only if it is missing, since other tests in the same program may
        // have done so already.
        if (!GlobalWerkFabrik->GetClass(QStringLiteral("TKJV")))
            GlobalWerkFabrik->RegisterAct(werkKlasse<TEvtBibel>(QStringLiteral("TKJV")));
        beispiel = std::make_unique<SampleWork>(ordner);
        if (beispiel->slot != 0)
            text.lesen(*beispiel->handler, beispiel->slot);
    }
    static void TearDownTestSuite()
    {
        // Static members would otherwise live until the program exits; the work is released here
        // together with its suite.
        beispiel.reset();
        text = Versworte();
    }
    void SetUp() override
    {
        // Must come before the slot check, because `beispiel` is null when there is no sample.
        if (ordner.isEmpty())
            FAIL() << kNoSampleWork;
        ASSERT_NE(beispiel->slot, 0);
        // The error state is global, so one left by an earlier test would falsify the checks on
        // HoleFehler.
        LoescheFehler();
        data = TAngabeDlgData();
        // The mode of the dialog: 3 searches for a term, 1 takes a passage and 4 searches the
        // notes.
        data.Art = 3;
        erg = NeuesErgebnisStd();
    }
    // The dialog's "An&zeigen" with the term; its result.
    Verse suchen(const QString &begriff)
    {
        // Never shown or executed: the handler of the button is called directly, and the result
        // code tells whether the dialog would have closed.
        TAngabe2Dlg d(nullptr, false, data, erg, QString());
        d.HistoryComboBegriffsangabe->setEditText(begriff);
        d.BitBtnAnzeigenClick();
        EXPECT_EQ(d.result(), 1) << begriff.toStdString() << " error " << HoleFehler();
        // The count shown to the user must agree with the list that was handed over.
        EXPECT_EQ(d.LabelAnzahl->text().toInt(),
                  beispiel->handler->AnzStellenInListe(*erg->GetListe()));
        return verseVon(*beispiel->handler, *erg);
    }

    // Collects the message boxes of the whole suite, so tests compare its size before and after a
    // step rather than with a fixed number.
    static inline std::shared_ptr<TTskDlgAufzeichnung> dialoge;
    static inline QString ordner;
    static inline std::unique_ptr<SampleWork> beispiel;
    static inline Versworte text;
    TAngabeDlgData data;
    // Shared with the dialog, which writes what it found into this object; each new search
    // replaces the content.
    std::shared_ptr<IErgebnis> erg;
};

TEST_F(SampleSearch, OneWordFindsEveryVerseOfTheScan)
{
    const Verse erwartet = text.scan([](const auto &w) { return hat(w, "LOVE"); });
    // The lower bound keeps the comparison from passing merely because both sets are empty.
    ASSERT_GT(erwartet.size(), 100u);
    EXPECT_EQ(suchen(QStringLiteral("love")), erwartet);
}

TEST_F(SampleSearch, TwoWordsAndFindEveryVerseWithBoth)
{
    const Verse erwartet = text.scan([](const auto &w) { return hat(w, "LOVE") && hat(w, "GOD"); });
    ASSERT_GT(erwartet.size(), 10u);
    // A blank between two words means AND, just like "&".
    EXPECT_EQ(suchen(QStringLiteral("love God")), erwartet);
    EXPECT_EQ(suchen(QStringLiteral("love&God")), erwartet);
}

TEST_F(SampleSearch, PrefixMaskFindsEveryVerseWithSuchAWord)
{
    const Verse erwartet = text.scan([](const auto &w) {
        return std::any_of(w.begin(), w.end(),
                           [](const QByteArray &x) { return x.startsWith("LOV"); });
    });
    ASSERT_GT(erwartet.size(), 300u);
    EXPECT_EQ(suchen(QStringLiteral("lov*")), erwartet);
}

TEST_F(SampleSearch, PhraseFindsTheWordsInDirectSequence)
{
    const std::vector<QByteArray> phrase = {"LOVE", "ONE", "ANOTHER"};
    const Verse erwartet = text.scan([&](const auto &w) {
        // std::search wants the three words next to each other in this order; a verse that merely
        // contains them does not count.
        return std::search(w.begin(), w.end(), phrase.begin(), phrase.end()) != w.end();
    });
    ASSERT_GT(erwartet.size(), 5u);
    EXPECT_EQ(suchen(QStringLiteral("\"love one another\"")), erwartet);
}

TEST_F(SampleSearch, TypedPassageListFileIsRead)
{
    // Copied out before the second search overwrites `erg`.
    const Verse zweiWoerter = suchen(QStringLiteral("love God"));
    QTemporaryDir dir;
    const QString datei = dir.path() + QStringLiteral("/liste.stl");
    // Saves the result that the search above left in `erg`, so reading the file back must give the
    // same verses.
    beispiel->handler->StellenlisteSpeichern(*erg, datei);
    ASSERT_EQ(HoleFehler(), 0);
    EXPECT_EQ(suchen(QStringLiteral("#Datei(\"") + datei + QStringLiteral("\")")), zweiWoerter);
}

TEST_F(SampleSearch, DefaultTargetsAndTheSettingsOfTheBoxes)
{
    QTemporaryDir dir;
    // Must exist before the dialog, whose boxes and default target start from these settings.
    GlobalKfgObjekt = std::make_unique<TKnfData>(dir.path());
    GlobalKfgObjekt->SetInt(kiSsZielBegriff, 6);
    GlobalKfgObjekt->SetBool(kbStErTextartNormal, true);
    GlobalKfgObjekt->SetBool(kbStErTextartUeber, true);
    {
        // Evaluating without showing takes target 6 as 2.
        TAngabe2Dlg d(nullptr, false, data, erg, QString());
        EXPECT_TRUE(d.CheckBoxUeberschr->isChecked());
        d.HistoryComboBegriffsangabe->setEditText(QStringLiteral("love"));
        // Evaluates and closes with result 1 like the button, but without displaying the passages.
        d.BitBtnAnzeigenStill();
        EXPECT_EQ(d.result(), 1);
        EXPECT_EQ(d.ZielResult, 2);
        EXPECT_EQ(d.LabelDefault->text(), QStringLiteral("Ermitteln/Wortliste"));
        // The sample has no text kinds: its boxes are disabled.
        EXPECT_FALSE(d.CheckBoxUeberschr->isEnabled());
        d.CheckBoxUeberschr->setChecked(false);
    }
    // The boxes are written back when the dialog goes.
    EXPECT_FALSE(GlobalKfgObjekt->GetBool(kbStErTextartUeber));
    {
        // From a word-processor field the target is 3 until a default is chosen.
        TAngabe2Dlg d(nullptr, true, data, erg, QString());
        // The second constructor argument marks the call from a word-processor field, which is why
        // the stored 6 is not used here.
        EXPECT_EQ(d.HoleDefaultZiel(), 3);
        d.DoDefault(7);
        EXPECT_EQ(d.HoleDefaultZiel(), 7);
        // DoDefault stores the choice at once, not only when the dialog closes.
        EXPECT_EQ(GlobalKfgObjekt->GetInt(kiSsZielBegriff), 7);
        EXPECT_EQ(d.LabelDefault->text(), QStringLiteral("In Nebenfenster"));
    }
    // Passage mode keeps its own default.
    data.Art = 1;
    // A different key from the one for terms, so the 7 chosen above has no effect on passage mode.
    GlobalKfgObjekt->SetInt(kiSsZielStelle, 1);
    {
        TAngabe2Dlg d(nullptr, false, data, erg, QString());
        EXPECT_EQ(d.HoleDefaultZiel(), 1);
        EXPECT_EQ(d.LabelDefault->text(), QStringLiteral("Aktuelle Textanzeige"));
    }
    // Drops the settings so that later tests do not see them, and does so while their folder still
    // exists.
    GlobalKfgObjekt.reset();
}

TEST_F(SampleSearch, CancelDuringAnEvaluationOnlySetsError16)
{
    TAngabe2Dlg d(nullptr, false, data, erg, QString());
    // Set by hand to imitate a search in progress, during which cancelling must not close the
    // dialog.
    d.Auswertung = true;
    d.reject();
    // The error is what tells the running evaluation to stop; the result stays 0, so the dialog is
    // still open.
    EXPECT_EQ(HoleFehler(), 16);
    EXPECT_EQ(d.result(), 0);
    d.Auswertung = false;
    LoescheFehler();
    d.reject();
    // Cancelling gives 2 and not QDialog::Rejected, whose value 0 here means that the dialog has
    // not been closed.
    EXPECT_EQ(d.result(), 2);
    EXPECT_EQ(HoleFehler(), 0);
}

TEST_F(SampleSearch, CategoryFieldsAreAndedAndOnlyFilledOnesCount)
{
    TBibHandler &h = *beispiel->handler;
    const uint8_t u = beispiel->slot;
    const TStelle def = TStelle::Create(u, 1, 1, 1);
    // A term field, an empty field that must be skipped, and a passage field. With AND between the
    // filled ones, the result is "love" within John. The empty field asks for the word list, yet
    // must not cause one to be kept.
    std::vector<TKategorieWert> felder = {{1, false, QStringLiteral("love")},
                                          {1, true, QString()},
                                          {0, false, QStringLiteral("Joh")}};
    StellenErmittelnKategorien(h, felder, def, u, true, 0, *erg);
    ASSERT_EQ(HoleFehler(), 0);
    const Verse erwartet = text.scan([](const auto &w) { return hat(w, "LOVE"); });
    Verse inJohannes;
    // The book number occupies bits 16 to 23 of a verse key; 53 is John.
    for (uint32_t k : erwartet)
        if (((k >> 16) & 0xFF) == 53)
            inJohannes.insert(k);
    ASSERT_FALSE(inJohannes.empty());
    EXPECT_EQ(verseVon(h, *erg), inJohannes);
    // The found words stay only for fields that keep them.
    EXPECT_EQ(erg->GetWoerter()->Count(), 0);
    // Now the filled term field asks for its words, so the same search has to return some.
    felder[0].Wortliste = true;
    StellenErmittelnKategorien(h, felder, def, u, true, 0, *erg);
    EXPECT_GT(erg->GetWoerter()->Count(), 0);
    // All fields empty: nothing found.
    for (TKategorieWert &f : felder)
        f.Text.clear();
    StellenErmittelnKategorien(h, felder, def, u, true, 0, *erg);
    // Having nothing to search for is reported like finding nothing, with the edition's name as
    // the error text.
    EXPECT_EQ(HoleFehler(), 75);
    EXPECT_EQ(GlobalFehlerText.get(), h.HoleName(u));
    LoescheFehler();
}

TEST_F(SampleSearch, NothingFoundKeepsTheDialogOpenWithError75)
{
    // Two words of the index that share no verse.
    ASSERT_TRUE(
        text.scan([](const auto &w) { return hat(w, "GOLIATH") && hat(w, "LOVE"); }).empty());
    TAngabe2Dlg d(nullptr, false, data, erg, QString());
    d.HistoryComboBegriffsangabe->setEditText(QStringLiteral("Goliath love"));
    // The button's handler shows the error itself and clears it, which is why no error is left
    // although the search failed.
    d.BitBtnAnzeigenClick();
    EXPECT_EQ(d.result(), 0);
    EXPECT_EQ(HoleFehler(), 0) << "shown and cleared";
    ASSERT_FALSE(dialoge->Aufrufe.empty());
    // Called without the button, the evaluation leaves its error standing for the caller to deal
    // with.
    d.StellenErmitteln(true);
    EXPECT_EQ(HoleFehler(), 75);
    EXPECT_EQ(GlobalFehlerText.get(), beispiel->handler->HoleName(beispiel->slot));
    // A failed search counts as not evaluated: the input stays marked as changed, and no number of
    // hits is shown.
    EXPECT_TRUE(d.Changed);
    EXPECT_TRUE(d.LabelAnzahl->text().isEmpty());
    // A word the index lacks keeps the evaluator's error, with the edition's name.
    LoescheFehler();
    d.HistoryComboBegriffsangabe->setEditText(QStringLiteral("xyzzyq"));
    d.StellenErmitteln(true);
    // The number itself is left open, since it comes from the evaluator; what matters is that 75
    // or any other error is set.
    EXPECT_NE(HoleFehler(), 0);
    EXPECT_EQ(GlobalFehlerText.get(), beispiel->handler->HoleName(beispiel->slot));
    LoescheFehler();
}

TEST_F(SampleSearch, PassageModeWithAnEmptyFieldYieldsTheWholeEdition)
{
    data.Art = 1;
    TAngabe2Dlg d(nullptr, false, data, erg, QString());
    d.HistoryComboStellenangabe->setEditText(QString());
    d.StellenErmitteln(true);
    ASSERT_EQ(HoleFehler(), 0);
    // Compares the number of verses with the scan, which has visited the whole work.
    EXPECT_EQ(verseVon(*beispiel->handler, *erg).size(), text.verse.size());
}

TEST_F(SampleSearch, TheTermFieldOfAGreekEditionGetsTheCharacterBar)
{
    // The descriptor belongs to the shared work, so the flag is taken out again at the end, after
    // the dialog has gone.
    TBibDesc *desc = beispiel->handler->GetBibel(beispiel->slot)->GetDesc();
    desc->Ist.Einschliessen(tisEingabeGriechisch);
    {
        TAngabe2Dlg d(nullptr, false, data, erg, QString());
        QLineEdit *feld = d.HistoryComboBegriffsangabe->lineEdit();
        feld->clear();
        QFocusEvent hinein(QEvent::FocusIn);
        // The focus event is sent by hand, because a dialog that is not on screen does not receive
        // focus.
        QApplication::sendEvent(feld, &hinein);
        ASSERT_NE(d.EingabehilfeLeiste, nullptr);
        // isVisibleTo asks whether the bar would appear if the dialog were shown; isVisible would
        // be false in any case here.
        EXPECT_TRUE(d.EingabehilfeLeiste->isVisibleTo(&d));
        QList<QToolButton *> knoepfe;
        // Counts the letter buttons alone, recognised by their property, so other buttons on the
        // bar do not matter.
        for (QToolButton *b : d.EingabehilfeLeiste->findChildren<QToolButton *>())
            if (b->property("Kategorie").toString() == QLatin1String("Eingabehilfe"))
                knoepfe << b;
        // One button for each letter of the Greek alphabet.
        ASSERT_EQ(knoepfe.size(), 24);
        // A letter clicked goes into the term field, and its bar stays.
        knoepfe.first()->click();
        EXPECT_FALSE(d.HistoryComboBegriffsangabe->currentText().isEmpty());
        QApplication::sendEvent(feld, &hinein);
        EXPECT_TRUE(d.EingabehilfeLeiste->isVisibleTo(&d));
        QFocusEvent hinaus(QEvent::FocusOut);
        QApplication::sendEvent(feld, &hinaus);
        // Leaving the field hides the bar again.
        EXPECT_FALSE(d.EingabehilfeLeiste->isVisibleTo(&d));
    }
    desc->Ist.Ausschliessen(tisEingabeGriechisch);
}

// Fields an edition cannot use look like the buttons around them.
TEST_F(SampleSearch, UnusableFieldsTakeTheButtonColour)
{
    TBibDesc *desc = beispiel->handler->GetBibel(beispiel->slot)->GetDesc();
    struct Fall {
        int flag; // -1: none
        bool stelle, bereich;
    };
    // The three cases: no flag, so both fields are usable; a flag that rules out the passage field
    // only; and one that rules out the range field only.
    for (const Fall &f : {Fall{-1, true, true}, Fall{tis2NoStelle, false, true},
                          Fall{tis2StelleNDef, true, false}}) {
        if (f.flag >= 0)
            desc->Ist.Einschliessen(f.flag);
        // Both passage and term mode are checked, as the colours must depend on the edition and
        // not on the mode.
        for (const uint32_t art : {1u, 3u}) {
            data = TAngabeDlgData();
            data.Art = art;
            TAngabe2Dlg d(nullptr, false, data, erg, QString());
            const QPalette p = d.palette();
            // If the palette used the same colour for both roles, the comparisons below would pass
            // without proving anything.
            ASSERT_NE(p.color(QPalette::Base), p.color(QPalette::Button));
            ASSERT_NE(p.color(QPalette::WindowText), p.color(QPalette::Button));
            // The caption of an unusable group is written in the button colour, so it does not
            // stand out from its surroundings.
            EXPECT_EQ(d.GroupBoxStellenangabe->palette().color(QPalette::WindowText),
                      p.color(f.stelle ? QPalette::WindowText : QPalette::Button))
                << f.flag << " " << art;
            EXPECT_EQ(d.HistoryComboStellenangabe->palette().color(QPalette::Base),
                      p.color(f.stelle ? QPalette::Base : QPalette::Button))
                << f.flag << " " << art;
            EXPECT_EQ(d.HistoryComboBereichsangabe->palette().color(QPalette::Base),
                      p.color(f.bereich ? QPalette::Base : QPalette::Button))
                << f.flag << " " << art;
        }
        // Undone before the next case, which otherwise would run with both restrictions.
        if (f.flag >= 0)
            desc->Ist.Ausschliessen(f.flag);
    }
}

TEST_F(SampleSearch, NotesSearchTextIsLimitedTo250Characters)
{
    data.Art = 4;
    TAngabe2Dlg d(nullptr, false, data, erg, QString());
    // The text goes in through the line edit, whose maximum length cuts the 300 characters down to
    // the limit.
    d.HistoryComboZeichenfolge->lineEdit()->setText(QString(300, QLatin1Char('a')));
    EXPECT_EQ(d.HistoryComboZeichenfolge->currentText().size(), kNotizSuchtextMax);
}

// A notes search that fails is reported once, whether the range could not
// be read or nothing was found, and the dialog stays open.
TEST_F(SampleSearch, NotesSearchErrorIsShownOnce)
{
    // The first range cannot be read. The second is empty and therefore valid, so there the search
    // runs and finds nothing.
    for (const char *bereich : {"Xyzq 99,99", ""}) {
        data = TAngabeDlgData();
        data.Art = 4;
        TAngabe2Dlg d(nullptr, false, data, erg, QString());
        d.HistoryComboZeichenfolge->setEditText(QStringLiteral("zzqqxx"));
        d.HistoryComboNotizBereich->setEditText(QString::fromUtf8(bereich));
        ASSERT_TRUE(d.HistoryComboNotizBereich->isEnabled());
        // The recorder already holds messages of earlier tests, so only the increase is compared.
        const size_t vorher = dialoge->Aufrufe.size();
        d.BitBtnAnzeigenClick();
        EXPECT_EQ(d.result(), 0) << bereich;
        // Exactly one more message: an error shown both by the evaluation and by the button would
        // give two.
        EXPECT_EQ(dialoge->Aufrufe.size(), vorher + 1) << bereich;
        EXPECT_EQ(HoleFehler(), 0) << bereich;
    }
}

TEST_F(SampleSearch, EveryOperatorButtonInsertsItsForm)
{
    auto wahl = std::make_shared<TDateiDialogAufzeichnung>();
    // Takes the place of the file dialog and returns `antwort` as the chosen file.
    GlobalDateiDialogAnzeige = wahl;
    // Switches on the functions that some operators depend on; VerfuegbarZuruecksetzen restores
    // the defaults at the end.
    GlobalVerfuegbar[vfgLemmati] = GlobalVerfuegbar[vfgNamensli] = true;
    GlobalVerfuegbar[vfgGroKlein] = GlobalVerfuegbar[vfgStListe] = true;
    struct Fall {
        int Code;
        QString Erwartet;
    };
    // The same forms as in OperatorText for left-to-right input. Code 107 is missing, since its
    // value comes from the word list.
    const Fall faelle[] = {
        {100, QStringLiteral("love;")},  {101, QStringLiteral("love&")},
        {102, QStringLiteral("love^")},  {103, QStringLiteral("\"love\"")},
        {106, QStringLiteral("'love'")}, {104, QStringLiteral("(love)")},
        {108, QStringLiteral("%love")},  {109, QStringLiteral("§love")},
        {110, QStringLiteral("~love")},  {105, QStringLiteral("love#Datei(\"/tmp/liste.stl\")")},
    };
    TAngabe2Dlg d(nullptr, false, data, erg, QString());
    // Before any "..." the buttons have no field.
    d.HistoryComboBegriffsangabe->setEditText(QStringLiteral("love"));
    // Has no effect yet: the operator frame learns which field it writes to only when a "..."
    // button is pressed.
    d.FrameOperatoren->Button(100)->click();
    EXPECT_EQ(d.HistoryComboBegriffsangabe->currentText(), QStringLiteral("love"));
    d.BitBtnOperator->click();
    ASSERT_TRUE(d.OperatorErweitert);
    for (const Fall &f : faelle) {
        // Reset in each round, because the click before has changed the text.
        d.HistoryComboBegriffsangabe->setEditText(QStringLiteral("love"));
        wahl->antwort = QStringLiteral("/tmp/liste.stl");
        d.FrameOperatoren->Button(f.Code)->click();
        EXPECT_EQ(d.HistoryComboBegriffsangabe->currentText(), f.Erwartet) << f.Code;
        // The caret goes behind the inserted text, so that typing can continue there.
        EXPECT_EQ(d.HistoryComboBegriffsangabe->lineEdit()->cursorPosition(),
                  int(f.Erwartet.size()))
            << f.Code;
        // An operator button must not close the dialog.
        EXPECT_EQ(d.result(), 0) << f.Code;
    }
    // Hebrew input: operators in front, brackets mirrored, the caret at the start.
    d.EingabehilfeFont = efHebraeisch;
    for (const auto &[code, erwartet] :
         {std::pair{100, QStringLiteral(";love")}, std::pair{104, QStringLiteral(")love(")},
          std::pair{108, QStringLiteral("love%")}}) {
        d.HistoryComboBegriffsangabe->setEditText(QStringLiteral("love"));
        d.FrameOperatoren->Button(code)->click();
        EXPECT_EQ(d.HistoryComboBegriffsangabe->currentText(), erwartet) << code;
        EXPECT_EQ(d.HistoryComboBegriffsangabe->lineEdit()->cursorPosition(), 0) << code;
    }
    d.EingabehilfeFont = efLateinisch;
    // The file dialog cancelled leaves the field as it was.
    d.HistoryComboBegriffsangabe->setEditText(QStringLiteral("love"));
    // An empty answer stands for a cancelled file dialog.
    wahl->antwort.clear();
    d.FrameOperatoren->Button(105)->click();
    EXPECT_EQ(d.HistoryComboBegriffsangabe->currentText(), QStringLiteral("love"));
    // Removed so that later tests do not get this recorder's answers.
    GlobalDateiDialogAnzeige.reset();
    VerfuegbarZuruecksetzen();
}

TEST_F(SampleSearch, LookupListsTheWordsOfAMaskAndHandsThemOver)
{
    TAngabe2Dlg d(nullptr, false, data, erg, QString());
    d.HistoryComboBegriffsangabe->setEditText(QStringLiteral("lov*"));
    // Lists the index words that fit the mask, without searching for verses.
    d.BitBtnUnscharfClick();
    ASSERT_TRUE(d.FrameWortliste->isVisibleTo(&d));
    QListWidget *liste = d.FrameWortliste->ListBoxWoerter;
    ASSERT_GT(liste->count(), 3);
    EXPECT_EQ(HoleFehler(), 0);
    int love = -1, loved = -1;
    for (int i = 0; i < liste->count(); ++i) {
        // An entry is the word, a tab and further text. Including the tab keeps "love" from also
        // matching "loved".
        if (liste->item(i)->text().startsWith(QStringLiteral("love\t"), Qt::CaseInsensitive))
            love = i;
        if (liste->item(i)->text().startsWith(QStringLiteral("loved\t"), Qt::CaseInsensitive))
            loved = i;
    }
    ASSERT_GE(love, 0);
    ASSERT_GE(loved, 0);
    // Several entries can be selected at once, so an old selection would be handed over as well.
    liste->clearSelection();
    liste->item(love)->setSelected(true);
    d.FrameWortliste->BitBtnErsetzen->click();
    // The index's own form of the word.
    EXPECT_EQ(d.HistoryComboBegriffsangabe->currentText().toLower(), QStringLiteral("love"));
    liste->clearSelection();
    liste->item(loved)->setSelected(true);
    // This button adds the word to the field, whereas the one before replaced the whole content.
    d.FrameWortliste->BitBtnErgaenzen->click();
    // The handed-over text starts with a blank, which after ";" is no AND.
    EXPECT_EQ(d.HistoryComboBegriffsangabe->currentText().toLower(), QStringLiteral("love; loved"));
}

TEST_F(SampleSearch, PaulineGroupIncludesItsBooksInTheRange)
{
    TBuchAuswahlDlg b(nullptr);
    // The slot of the work whose books are offered; it is set together with BuchCheck before
    // Vorbereiten prepares the boxes.
    b.Tag = beispiel->slot;
    b.BuchCheck = BuchCheckAusEinstellung(QString());
    b.Vorbereiten();
    b.Gruppen[13]->click();
    // Standard numbers of the books that group 13 covers.
    const std::set<int> paulinen = {55, 56, 57, 58, 60, 62, 67};
    int gesehen = 0;
    for (QCheckBox *cb : b.CFeld) {
        const int s = cb->property("Tag").toInt();
        // Tag 0 marks a box that stands for no book.
        if (s == 0)
            continue;
        // Books already included through the group are disabled, so they cannot be chosen a second
        // time.
        EXPECT_EQ(cb->isEnabled(), !paulinen.count(s)) << s;
        gesehen += paulinen.count(s) ? 1 : 0;
    }
    // Makes sure that all seven books had a box; without this the loop would also pass if some
    // were missing.
    EXPECT_EQ(gesehen, 7);
    b.ButtonOKClick();
    TBibHandler &h = *beispiel->handler;
    const uint8_t u = beispiel->slot;
    // Book numbers differ between editions: BuchnrSpez turns the standard number into the work's
    // own before the name is looked up.
    auto name = [&](int s) {
        return h.HoleBuchbezeichnung(TStelle::Create(u, h.BuchnrSpez(u, uint8_t(s)), 1, 1));
    };
    // Neighbouring numbers are joined to a run, so 55, 56, 57 and 58 become one "from-to" entry,
    // while 60, 62 and 67 stand alone, separated by ";".
    EXPECT_EQ(b.Bereichsangabe,
              name(55) + u'-' + name(58) + u';' + name(60) + u';' + name(62) + u';' + name(67));
    // Every book chosen singly, 1 to 5, gives one run.
    b.SbLoeschenClick();
    for (QCheckBox *cb : b.CFeld) {
        const int s = cb->property("Tag").toInt();
        if (s >= 1 && s <= 5)
            cb->click();
    }
    b.ButtonOKClick();
    EXPECT_EQ(b.Bereichsangabe, name(1) + u'-' + name(5));
    // Clears the choice, and OK without a book then gives an empty range, meaning no restriction.
    b.SbLoeschenClick();
    b.ButtonOKClick();
    EXPECT_TRUE(b.Bereichsangabe.isEmpty());
}

TEST_F(SampleSearch, AlphabeticalOrderKeepsBookCountsTogether)
{
    TBuchAuswahlDlg b(nullptr);
    b.Tag = beispiel->slot;
    b.BuchCheck = BuchCheckAusEinstellung(QString());
    // Set before Vorbereiten, so that the function is already available when the dialog is
    // prepared.
    GlobalVerfuegbar[vfgDlgBuchE] = true;
    b.Vorbereiten();
    b.CheckAlphabetisch->click();
    // Reads the names in the order of the boxes, which is the order the user sees.
    QStringList namen;
    for (QCheckBox *cb : b.CFeld)
        if (cb->property("Tag").toInt() != 0)
            namen << cb->text();
    ASSERT_GT(namen.size(), 60);
    // Accepts "1Kor", "1 Kor" and "1. Kor", since the spelling depends on the edition.
    const int kor1 = int(namen.indexOf(QRegularExpression(QStringLiteral("^1\\.? ?Kor"))));
    const int kor2 = int(namen.indexOf(QRegularExpression(QStringLiteral("^2\\.? ?Kor"))));
    ASSERT_GE(kor1, 0) << namen.join(u',').toStdString();
    // Sorting by the plain text would group all names beginning with "1" and move 2 Corinthians
    // far away; the books must sort by name first and number second.
    EXPECT_EQ(kor2, kor1 + 1);
    VerfuegbarZuruecksetzen();
}

TEST_F(SampleSearch, CategoryFieldKindsAndPresets)
{
    // Kind 2 is a fixed list: a text it does not contain leaves the field empty instead of being
    // accepted.
    TAngabeFeld liste(nullptr);
    liste.SetArt(2);
    liste.SetListe({QString(), QStringLiteral("A"), QStringLiteral("B")});
    liste.SetText(QStringLiteral("B"));
    EXPECT_EQ(liste.GetText(), QStringLiteral("B"));
    liste.SetText(QStringLiteral("C"));
    EXPECT_TRUE(liste.GetText().isEmpty());
    TAngabeFeld verweis(nullptr);
    // Kind 3 is a list with cross references: choosing "Advent (-> A)" returns the entry it points
    // to, "A".
    verweis.SetArt(3);
    verweis.SetListe({QString(), QStringLiteral("A"), QStringLiteral("Advent (-> A)")});
    verweis.Feld()->setCurrentIndex(2);
    EXPECT_EQ(verweis.GetText(), QStringLiteral("A"));
    TAngabeFeld frei(nullptr);
    // Kind 4 is free text with a history and a button beside it.
    frei.SetArt(4);
    ASSERT_NE(frei.GetHistoryCombo(), nullptr);
    ASSERT_NE(frei.Button1u, nullptr);
    // The button takes its space from the field: 210 - 24 leaves 186, then come 2 pixels of gap
    // and 22 of button, which ends at 188 + 22 = 210.
    EXPECT_EQ(frei.Feld()->width(), 210 - 24);
    EXPECT_EQ(frei.Button1u->geometry(), QRect(188, 21, 22, 24));
    frei.SetText(QStringLiteral("Paulus"));
    EXPECT_EQ(frei.GetText(), QStringLiteral("Paulus"));
}

// A link's preset evaluates unseen only when every value fits its field;
// otherwise the dialog is shown so that the user can mend it.
TEST_F(SampleSearch, SilentCallShowsTheDialogWhenAPresetDoesNotFit)
{
    TBibHandler &h = *beispiel->handler;
    TBibel *w = h.GetBibel(beispiel->slot);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Named after the work's file, so the work finds it as its own category settings.
    QFile ini(dir.path() + QLatin1Char('/') + w->HoleDateiname() + QStringLiteral(".ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Describes one extra field, a fixed list whose only entry is "Joh 3,16"; any other preset
    // cannot fit.
    ini.write("[Kategorien]\nAnzahl=1\n[Kategorie1]\nName=ComboStelle\nBeschriftung=&Stelle\n"
              "Art=2\nKonNr=0\n[KategorieListe1]\nJoh 3,16\n");
    ini.close();
    const QString pfad = w->DateiPfad;
    // The temporary folder comes first in the search path, and the old path stays behind it so the
    // work's other files are still found.
    w->DateiPfad = dir.path() + QLatin1Char(';') + pfad;
    TTextausgabenIstSet &ist = w->GetDesc()->Ist;
    ist.Einschliessen(tis2BegriffErw);
    // Installs GlobalAngabeDlgHook, which is called below the way the program calls it.
    SuchdialogAnmelden();
    int gezeigt = 0;
    // Replaces the modal display: it counts the calls and answers 2, as if the user had cancelled.
    GlobalAngabeDlgZeigen = [&gezeigt](TAngabe2Dlg &) {
        ++gezeigt;
        return 2;
    };
    struct Fall {
        const char *vorgabe;
        bool fehler;
        int gezeigt;
        int modalResult;
    };
    // "Joh 3,16" is in the list, so the call evaluates unseen and returns 1. "Joh 3,17" is not, so
    // the error flag is set, the dialog is shown once, and its 2 is returned.
    for (const Fall &f : {Fall{"x|stelle=Joh 3,16", false, 0, 1},
                          Fall{"x|stelle=Joh 3,17", true, 1, 2}}) {
        gezeigt = 0;
        LoescheFehler();
        data = TAngabeDlgData();
        data.Art = 3;
        erg = NeuesErgebnisStd();
        TAngabeDlgAufruf aufruf;
        aufruf.AufrufVonTxFeld = true;
        // Asks for evaluation without showing the dialog; a preset that does not fit overrides it.
        aufruf.Still = true;
        aufruf.FelderErweitertInhalt = QString::fromUtf8(f.vorgabe);
        const TAngabeDlgAntwort a = GlobalAngabeDlgHook(nullptr, data, erg, aufruf);
        EXPECT_EQ(a.FelderErweitertInhaltFehler, f.fehler) << f.vorgabe;
        EXPECT_EQ(gezeigt, f.gezeigt) << f.vorgabe;
        EXPECT_EQ(a.ModalResult, f.modalResult) << f.vorgabe;
        if (!f.fehler) {
            // The term part of the preset is not evaluated as a search word here: the single hit
            // is the passage itself.
            EXPECT_EQ(h.AnzStellenInListe(*erg->GetListe()), 1) << f.vorgabe;
        }
    }
    // Restores the modal display, since the replacement refers to the local `gezeigt`.
    GlobalAngabeDlgZeigen = [](TAngabe2Dlg &d) { return d.exec(); };
    GlobalAngabeDlgHook = nullptr;
    ist.Ausschliessen(tis2BegriffErw);
    // The work is shared with the other tests, so it gets its old path and flags back.
    w->DateiPfad = pfad;
    LoescheFehler();
}

TEST_F(SampleSearch, TheCalendarButtonTakesThePartOfTheChosenEntry)
{
    QDate gefragt;
    // Stands in for the calendar dialog: notes the date it was opened with and returns an entry of
    // five parts separated by "|".
    GlobalTerminDlgAusfuehren = [&gefragt](QWidget *, TTerminDlgErgebnis &E) {
        gefragt = E.Termin;
        EXPECT_FALSE(E.IsVorlagen);
        E.Rueckgabe = QStringLiteral("24.12.2026|Heiliger Abend|x|Sonntag|Lk 2,1");
        return true;
    };
    TAngabeFeld frei(nullptr);
    frei.SetArt(4);
    // Selects the part of the entry that this field takes: part 2, counted from 1, is "Heiliger
    // Abend".
    frei.SetTermin(2);
    frei.SetText(QStringLiteral("24.12.2026"));
    EXPECT_TRUE(TerminInFeldUebernehmen(nullptr, frei));
    // The date already in the field is handed to the dialog as its starting date.
    EXPECT_EQ(gefragt, QDate(2026, 12, 24));
    EXPECT_EQ(frei.GetText(), QStringLiteral("Heiliger Abend"));
    // No date in the field: the dialog opens on today.
    EXPECT_TRUE(TerminInFeldUebernehmen(nullptr, frei));
    EXPECT_EQ(gefragt, QDate::currentDate());

    // A list field that does not hold the value says so.
    TAngabeFeld liste(nullptr);
    liste.SetArt(2);
    // The "&" marks the shortcut key and must not appear in the message, which says "Anlass".
    liste.SetBeschriftung(QStringLiteral("&Anlass"));
    liste.SetListe({QString(), QStringLiteral("Ostern")});
    liste.SetTermin(2);
    const size_t vorher = dialoge->Aufrufe.size();
    // Still true, because an entry was chosen; that the list lacks the value is reported by the
    // message alone.
    EXPECT_TRUE(TerminInFeldUebernehmen(nullptr, liste));
    EXPECT_TRUE(liste.GetText().isEmpty());
    ASSERT_EQ(dialoge->Aufrufe.size(), vorher + 1);
    EXPECT_EQ(dialoge->Aufrufe.back().Msg,
              QStringLiteral("Die Angabe \"Heiliger Abend\" kommt in der Kategorie \"Anlass\" "
                             "nicht vor"));

    // Cancel leaves the field; without the dialog the button says so.
    GlobalTerminDlgAusfuehren = [](QWidget *, TTerminDlgErgebnis &) { return false; };
    frei.SetText(QStringLiteral("bleibt"));
    EXPECT_FALSE(TerminInFeldUebernehmen(nullptr, frei));
    EXPECT_EQ(frei.GetText(), QStringLiteral("bleibt"));
    GlobalTerminDlgAusfuehren = nullptr;
    QStringList hinweise;
    GlobalNochNichtVerfuegbarHook = [&hinweise](const QString &Was) { hinweise << Was; };
    // False as after a cancel, so the caller need not tell the two cases apart.
    EXPECT_FALSE(TerminInFeldUebernehmen(nullptr, frei));
    EXPECT_EQ(hinweise, QStringList{QStringLiteral("Das Terminfenster")});
    GlobalNochNichtVerfuegbarHook = nullptr;
}

// The main window with the sample: the term command opens the dialog, which
// the test drives instead of a modal loop.
class SearchFromMainWindow : public textfenster::TextFenster {};

TEST_F(SearchFromMainWindow, TermWithWordListChoiceAndBookRangeIsPlaced)
{
    const QString ini = mitBeispiel();
    if (ini.isEmpty())
        FAIL() << kNoSampleWork;
    // The local string hides the fixture's method of the same name, hence the explicit `this->`.
    this->ini(ini);
    TVollMainForm &mf = starten();
    SuchdialogAnmelden();
    QString bereich;
    // Answers the helper dialogs opened from the search dialog. Only the book choice is operated;
    // any other is rejected.
    GlobalSuchHilfsdialogZeigen = [&](QDialog &dlg) {
        auto *b = dynamic_cast<TBuchAuswahlDlg *>(&dlg);
        if (!b)
            return int(QDialog::Rejected);
        // The Gospels as a group include their books.
        b->Gruppen[10]->click();
        // Looks for the box of book 50, the first Gospel, which must be disabled because the group
        // already includes it.
        for (int i = 0; i < 97; ++i)
            if (b->CFeld[size_t(i)]->property("Tag").toInt() == 50) {
                EXPECT_FALSE(b->CFeld[size_t(i)]->isEnabled());
            }
        b->ButtonOKClick();
        // Kept for comparison, because the book dialog is gone when the test checks the range.
        bereich = b->Bereichsangabe;
        return b->result();
    };
    // Runs in place of exec and plays the whole session: look up the mask, take over "love",
    // choose the books, show the result.
    GlobalAngabeDlgZeigen = [&](TAngabe2Dlg &d) {
        d.HistoryComboBegriffsangabe->setEditText(QStringLiteral("lov*"));
        d.BitBtnUnscharfClick();
        QListWidget *liste = d.FrameWortliste->ListBoxWoerter;
        liste->clearSelection();
        for (int i = 0; i < liste->count(); ++i)
            if (liste->item(i)->text().startsWith(QStringLiteral("love\t"), Qt::CaseInsensitive))
                liste->item(i)->setSelected(true);
        d.FrameWortliste->BitBtnErsetzen->click();
        // Opens the book choice and so ends up in the function above; the range must be in place
        // before the evaluation that follows.
        d.BitBtnBuchAuswahl->click();
        d.BitBtnAnzeigenClick();
        return d.result();
    };
    // Counted beforehand, as the main window may already have text displays open.
    const int vorher = int(anzeigen(mf).size());
    mf.MF->HoleObjekt()->AcTBegriffausTextExecute();
    // The new display is checked only after the events queued by the command have been handled.
    processPendingEvents();
    // Both replacements refer to local variables, so the modal versions are put back before the
    // checks, which may leave the test early.
    GlobalAngabeDlgZeigen = [](TAngabe2Dlg &d) { return d.exec(); };
    GlobalSuchHilfsdialogZeigen = [](QDialog &d) { return d.exec(); };
    GlobalAngabeDlgHook = nullptr;

    EXPECT_FALSE(bereich.isEmpty());
    ASSERT_EQ(int(anzeigen(mf).size()), vorher + 1);
    // The dialog's input is kept globally after the command, so the term and the range can be read
    // from there.
    EXPECT_EQ(GlobalAngabeDlgData().Begriff.Angabe.toLower(), QStringLiteral("love"));
    EXPECT_EQ(GlobalAngabeDlgData().Begriff.Bereich, bereich);
    // What the new display shows: "love" in the four Gospels.
    const uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNr(400);
    auto erwartet = NeuesErgebnisStd();
    // Repeats the search directly through the handler with the range the dialog produced, so the
    // display is compared with a result that did not pass through the window.
    GlobalBibHandler->BegriffAngabe2ListeU(QStringLiteral("love"), bereich, 0, 0x12, u, true, 0,
                                           *erwartet);
    ASSERT_EQ(HoleFehler(), 0);
    const Verse v = verseVon(*GlobalBibHandler, *erwartet);
    ASSERT_FALSE(v.empty());
    for (uint32_t k : v) {
        // The cast keeps the lowest byte after the shift, which is the book in the work's own
        // numbering; BuchnrStd converts it before it is compared with 50 to 53.
        const uint8_t b = uint8_t(k >> 16);
        EXPECT_GE(GlobalBibHandler->BuchnrStd(u, b), 50);
        EXPECT_LE(GlobalBibHandler->BuchnrStd(u, b), 53);
    }
    TWidgetTextanzeige *t = anzeigen(mf).last();
    // The set is sorted by key, so its first element is the earliest hit, and the new display must
    // stand there.
    EXPECT_EQ(t->WgAktStelle().Schluessel(), *v.begin());
}

TEST_F(SearchFromMainWindow, CommandsShowTheNoticeOnlyWithoutTheDialog)
{
    const QString ini = mitBeispiel();
    if (ini.isEmpty())
        FAIL() << kNoSampleWork;
    this->ini(ini);
    TVollMainForm &mf = starten();
    QStringList hinweise;
    GlobalNochNichtVerfuegbarHook = [&](const QString &was) { hinweise << was; };
    // With no search dialog registered, the command can only give the notice.
    GlobalAngabeDlgHook = nullptr;
    mf.MF->HoleObjekt()->AcTStellenangabeExecute();
    EXPECT_EQ(hinweise, QStringList{QStringLiteral("Der Eingabedialog für Stellen")});
    hinweise.clear();
    SuchdialogAnmelden();
    int gezeigt = 0;
    // Checks that the passage command opens the dialog in mode 1 and answers 2 for cancel, so
    // nothing is placed.
    GlobalAngabeDlgZeigen = [&](TAngabe2Dlg &d) {
        ++gezeigt;
        EXPECT_EQ(d.GetArt(), 1u);
        return 2;
    };
    mf.MF->HoleObjekt()->AcTStellenangabeExecute();
    EXPECT_EQ(gezeigt, 1);
    // Once the dialog is registered, the notice must no longer appear.
    EXPECT_TRUE(hinweise.isEmpty());
    GlobalAngabeDlgZeigen = [](TAngabe2Dlg &d) { return d.exec(); };
    GlobalAngabeDlgHook = nullptr;
    GlobalNochNichtVerfuegbarHook = nullptr;
}

TEST(WordListFrame, TheLookupInputShowsItsStoredHistory)
{
    testApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Points the program's settings at a file in the temporary folder; the history is stored and
    // read through this global object.
    GlobalVeskIni = std::make_shared<TVeskIni>(dir.filePath(QStringLiteral("vesk.ini")));
    {
        // Writes a history as an earlier session would have left it, before the frame exists.
        THistoryList h;
        h.AddString(QStringLiteral("Liebe"));
        h.AddString(QStringLiteral("Gnade"));
        h.SaveToIni(QString(), QStringLiteral("HistoryUnscharfeSuche"));
    }
    {
        TFrameWortliste f;
        ASSERT_EQ(f.HistoryComboEingabe->count(), 2);
        // The entry added last comes first.
        EXPECT_EQ(f.HistoryComboEingabe->itemText(0), QStringLiteral("Gnade"));
        f.HistoryComboEingabe->setEditText(QStringLiteral("Glaube"));
        // Enters the typed text into the history; the frame is then destroyed, so the list read
        // below can only come from the stored settings.
        f.HistoryComboEingabe->Take();
    }
    // Taking a new entry keeps the old ones.
    THistoryList g;
    g.LoadFromIni(QString(), QStringLiteral("HistoryUnscharfeSuche"));
    EXPECT_EQ(g.Strings(), QStringList({QStringLiteral("Glaube"), QStringLiteral("Gnade"),
                                        QStringLiteral("Liebe")}));
    // Released while the folder still exists, and so that later tests do not use these settings.
    GlobalVeskIni.reset();
}

} // namespace
