/*
 * Checks DateiDialog, which turns a numbered dialog kind into a request with title, folder, file
 * name and filters, shows it, and turns the answer into a path and a document kind. The first
 * tests put a fake behind GlobalDateiDialogAnzeige that records each request and gives a scripted
 * answer, so both directions can be checked without a window. The last test removes the fake and
 * closes real Qt dialogs from a timer. Between them, the lookup functions for filters and document
 * kinds are called directly.
 */
#include "core/file_dialog_kinds.h"
#include "core/ui/file_dialog.h"

#include "core/code_pages.h"
#include "core/language.h"
#include "core/program_state.h"
#include "tests/support/test_application.h"
#include "textengine/works/engine_services.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class FakeAnzeige : public IDateiDialogAnzeige {
public:
    bool Zeigen(const TDateiDialogAnfrage &a, QString &datei, int &filterIndex) override
    {
        // Recorded before the cancel check, so a test can also inspect the request of a cancelled
        // dialog. On cancel, datei and filterIndex stay as the caller passed them.
        anfragen.push_back(a);
        if (abbrechen)
            return false;
        datei = antwort;
        filterIndex = index;
        return true;
    }
    std::vector<TDateiDialogAnfrage> anfragen;
    bool abbrechen = false;
    QString antwort;
    int index = 0;
};

class FileDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        installTextEngineServices();
        lang = std::make_unique<TLang>();
        QFile f(QStringLiteral(VESK_TEST_DATA "/../../core/data/Lang_Deu.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The language file holds ANSI bytes, so they are converted before SetText; umlauts as in
        // "Datei öffnen" depend on it.
        GlobalLangStrings->SetText(ansiToUnicode(f.readAll()));
        GlobalState.Init();
        GlobalState.F->SetFolder(vt5Personal, QStringLiteral("/home/u/Tavro"));
        fake = std::make_shared<FakeAnzeige>();
        // The global and the fixture share one fake, so a test can change its answers after it has
        // been installed.
        GlobalDateiDialogAnzeige = fake;
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, so that no fake stays installed for the next
        // test.
        GlobalDateiDialogAnzeige.reset();
        GlobalState.Done();
        lang.reset();
    }
    std::unique_ptr<TLang> lang;
    std::shared_ptr<FakeAnzeige> fake;
};

TEST_F(FileDialog, RequestCarriesTitleFiltersAndFolders)
{
    fake->abbrechen = true;
    QString r = QStringLiteral("alt");
    int art = 77;
    // No folder is given here, only a full file path. The request must start in the personal
    // folder set in SetUp and keep just "Predigt.rtf" of the path.
    DateiDialog(1, QString(), QStringLiteral("C:\\Daten\\Predigt.rtf"), r, &art);
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(art, 77); // a cancelled dialog leaves the kind alone
    ASSERT_EQ(fake->anfragen.size(), 1u);
    // This reference points into the vector. The next DateiDialog call appends to it and may move
    // the elements, so a must not be used after that.
    const TDateiDialogAnfrage &a = fake->anfragen[0];
    EXPECT_EQ(a.Titel, QStringLiteral("Datei öffnen"));
    EXPECT_EQ(a.Ordner, QStringLiteral("/home/u/Tavro"));
    EXPECT_EQ(a.Dateiname, QStringLiteral("Predigt.rtf"));
    EXPECT_FALSE(a.Speichern);
    EXPECT_EQ(a.FilterIndex, 0);
    ASSERT_EQ(a.Filter.size(), 11);
    EXPECT_EQ(a.Filter[0], QStringLiteral("TXM-Datei (*.txm)"));
    EXPECT_EQ(a.Filter[7], QStringLiteral("OEM-Text (*)"));
    EXPECT_EQ(a.Filter[8], QStringLiteral("HTML (*.htm *.html)"));
    EXPECT_EQ(a.Filter[10], QStringLiteral("Alle Dateien (*)"));

    DateiDialog(18, QStringLiteral("/media/cd"), QString(), r);
    EXPECT_EQ(fake->anfragen[1].Ordner, QStringLiteral("/media/cd"));
    EXPECT_EQ(fake->anfragen[1].Titel, QStringLiteral("Datei für Update auswählen"));
    EXPECT_EQ(fake->anfragen[1].Filter, (QStringList{QStringLiteral("Datei für Update (*.tav)"),
                                                     QStringLiteral("Alle Dateien (*)")}));
}

TEST_F(FileDialog, SaveAddsTheExtensionOfTheChosenFilter)
{
    struct Fall {
        // index is the zero-based filter the user picked, art the expected document kind; -1
        // stands for dialogs whose files have none.
        int kind, index;
        const char16_t *gewaehlt, *ergebnis;
        int art;
    };
    const Fall faelle[] = {
        {2, 2, u"/d/Predigt", u"/d/Predigt.docx", 9}, // MS-Word (*.docx)
        {2, 0, u"/d/Predigt", u"/d/Predigt.txm", 4},
        {2, 6, u"/d/a", u"/d/a.txt", 10},                // Unicode text
        {2, 9, u"/d/a", u"/d/a.", 0},                    // HED has no default extension
        {2, 2, u"/d/Predigt.rtf", u"/d/Predigt.rtf", 9}, // a typed extension stays
        {10, 5, u"/d/liste", u"/d/liste.sl", -1}, // one letter: the filter index does not matter
        {5, 0, u"/d/fenster", u"/d/fenster.f01", -1},
        {22, 0, u"/d/bild", u"/d/bild.", 8},
    };
    for (const Fall &f : faelle) {
        fake->antwort = QString::fromUtf16(f.gewaehlt);
        fake->index = f.index;
        QString r;
        // A start value that no row expects, so a kind that was never written shows up.
        int art = 99;
        DateiDialog(f.kind, QStringLiteral("/d"), QString(), r, &art);
        EXPECT_EQ(r, QString::fromUtf16(f.ergebnis)) << f.kind;
        EXPECT_EQ(art, f.art) << f.kind;
        EXPECT_TRUE(fake->anfragen.back().Speichern);
    }
}

TEST_F(FileDialog, OpenTakesTheKindFromTheExtension)
{
    fake->antwort = QStringLiteral("/d/a.rtf");
    // Index 10 is "Alle Dateien", which says nothing about the kind, so 3 must come from ".rtf".
    // Saving works the other way: there "Predigt.rtf" with the docx filter gives 9.
    fake->index = 10;
    QString r;
    int art = 0;
    DateiDialog(1, QStringLiteral("/d"), QString(), r, &art);
    EXPECT_EQ(r, QStringLiteral("/d/a.rtf"));
    EXPECT_EQ(art, 3);
    DateiDialog(1, QStringLiteral("/d"), QString(), r); // without a kind
    EXPECT_EQ(r, QStringLiteral("/d/a.rtf"));
    // The fake would still answer "/d/a.rtf"; the empty result shows that an unknown kind clears
    // the old path.
    DateiDialog(24, QStringLiteral("/d"), QString(), r, &art); // no such kind
    EXPECT_TRUE(r.isEmpty());
}

TEST(FileDialogKinds, DocumentKindOfADescription)
{
    EXPECT_EQ(DateiArtAnhandFilter(QStringLiteral("MS-Word (*.docx)")), 9);
    EXPECT_EQ(DateiArtAnhandFilter(QStringLiteral("HED-Datei (*.hed)")), 0);
    EXPECT_EQ(DateiArtAnhandFilter(QStringLiteral("Alle Dateien (*.*)")), -1);
    EXPECT_EQ(DateiArtAnhandFilter(QStringLiteral("Unbekannt (*.x)")), 0);
    EXPECT_EQ(DateiArtAnhandFilter(QString()), 0);
    EXPECT_TRUE(DateitypBeschreibung(u'E').isEmpty());
    EXPECT_EQ(DateitypDokumentArt(u'E'), -1);
    for (int k = 1; k <= kDateidialogAnzahl; ++k)
        EXPECT_FALSE(DateiDialogFilter(k).isEmpty()) << k;
}

TEST_F(FileDialog, EveryCallMakesAFreshQtDialog)
{
    // With no display installed, DateiDialog falls back on the real Qt dialog.
    GlobalDateiDialogAnzeige.reset();
    testApplication();
    std::vector<QFileDialog::AcceptMode> modi;
    std::vector<bool> bestaetigen;
    auto schliessen = [&] {
        // Must be scheduled before DateiDialog, which blocks until the dialog closes. The timer
        // fires inside the dialog's own event loop and rejects it from there.
        QTimer::singleShot(0, [&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible()) {
                    modi.push_back(d->acceptMode());
                    bestaetigen.push_back(!d->testOption(QFileDialog::DontConfirmOverwrite));
                    EXPECT_EQ(d->windowTitle(), modi.size() == 1
                                                    ? QStringLiteral("Datei speichern unter")
                                                    : QStringLiteral("Datei öffnen"));
                    d->reject();
                }
        });
    };
    QString r = QStringLiteral("x");
    schliessen();
    DateiDialog(2, QStringLiteral("/tmp"), QString(), r);
    EXPECT_TRUE(r.isEmpty());
    schliessen();
    DateiDialog(1, QStringLiteral("/tmp"), QString(), r);
    ASSERT_EQ(modi.size(), 2u);
    EXPECT_EQ(modi[0], QFileDialog::AcceptSave);
    EXPECT_EQ(modi[1], QFileDialog::AcceptOpen); // the save options did not carry over
}

} // namespace
