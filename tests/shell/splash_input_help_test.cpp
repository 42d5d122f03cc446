// The splash window with its two forms and its progress marks, the
// information dialog, and the character input help that types Greek and
// Hebrew letters into the input line or a history combo box.

#include "core/language.h"
#include "core/program_state.h"
#include "core/ui/history_combo.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/splash_window.h"
#include "tests/support/test_application.h"

#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The splash form and the folder storage are global state, so both are dropped after each test.
// SchliesseSplash also runs here after tests that opened no splash or have already closed it.
class Splash : public ::testing::Test {
protected:
    void SetUp() override { testApplication("shell_tests"); }
    void TearDown() override
    {
        SchliesseSplash();
        GlobalState.F.reset();
    }
};

} // namespace

TEST_F(Splash, TheSmallFormShowsOnlyTheProgressLineTheFullOneThePictureAndText)
{
    // Without text and with false the form takes its small shape, 127 high with a bottom panel of
    // 22. The later call with a text and true gives 143 and 40.
    ZeigeSplash(QString(), false);
    TSplashForm *s = GlobalSplash();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size(), QSize(504, 127));
    EXPECT_EQ(s->PanelBottom->height(), 22);
    EXPECT_TRUE(s->LabelText->text().isEmpty());
    EXPECT_EQ(s->HelpContext, 12016);
    EXPECT_EQ(s->StartKeyState, 0);

    // The picture of the language, from its component in the program folder.
    QTemporaryDir prog;
    // The language code occurs twice in the picture's path, in the folder after XLg and as the
    // file name: OvDeu leads to KompLang/XLgOvDeu/OvDeu.bmp. The folder storage must know the
    // program folder before the splash is shown again.
    QDir().mkpath(prog.path() + QStringLiteral("/KompLang/XLgOvDeu"));
    QImage bild(50, 10, QImage::Format_RGB32);
    bild.fill(Qt::red);
    ASSERT_TRUE(bild.save(prog.path() + QStringLiteral("/KompLang/XLgOvDeu/OvDeu.bmp")));
    GlobalState.F = std::make_unique<TFolderStorage>();
    GlobalState.F->SetFolder(vt1Exe, prog.path());
    TLowLang::Sprachkuerzel = QStringLiteral("OvDeu");
    ZeigeSplash(QStringLiteral("Bitte warten"), true);
    // A second call while the splash is open reuses the form and only changes its contents, so the
    // pointer taken earlier still holds. After SchliesseSplash it must not be used any more.
    EXPECT_EQ(GlobalSplash(), s);
    EXPECT_EQ(s->size(), QSize(504, 143));
    EXPECT_EQ(s->PanelBottom->height(), 40);
    EXPECT_EQ(s->LabelText->text(), QStringLiteral("Bitte warten"));
    EXPECT_FALSE(s->Image->pixmap().isNull());
    SchliesseSplash();
    EXPECT_EQ(GlobalSplash(), nullptr);
    // A missing picture leaves the area empty.
    TLowLang::Sprachkuerzel = QStringLiteral("OvEng");
    ZeigeSplash(QStringLiteral("x"), false);
    EXPECT_TRUE(GlobalSplash()->Image->pixmap().isNull());
    // The code is a static member shared by the whole test program, so the German value is put
    // back for the tests that follow.
    TLowLang::Sprachkuerzel = QStringLiteral("OvDeu");
}

// AddPunkt appends a mark and a blank; ChangePunkt alters only the last character. A blank becomes
// A, and any other character seen here moves up by one code, A to B. On an empty text ChangePunkt
// does nothing.
TEST_F(Splash, ProgressMarksAdvanceToTheNextCharacterCode)
{
    ZeigeSplash(QString(), false);
    TSplashForm *s = GlobalSplash();
    s->ChangePunkt();
    EXPECT_TRUE(s->LabelSterne->text().isEmpty());
    s->AddPunkt();
    EXPECT_EQ(s->LabelSterne->text(), QStringLiteral("\u00A4 "));
    s->ChangePunkt();
    EXPECT_EQ(s->LabelSterne->text(), QStringLiteral("\u00A4A"));
    s->ChangePunkt();
    EXPECT_EQ(s->LabelSterne->text(), QStringLiteral("\u00A4B"));
    // Jumps straight to the end of the alphabet: Z is followed by the next code, a bracket, and
    // does not wrap round to A.
    s->LabelSterne->setText(QStringLiteral("\u00A4Z"));
    s->ChangePunkt();
    EXPECT_EQ(s->LabelSterne->text(), QStringLiteral("\u00A4["));
    s->AddPunkt();
    EXPECT_EQ(s->LabelSterne->text(), QStringLiteral("\u00A4[\u00A4 "));
}

TEST_F(Splash, TheInformationDialogIsTrueOnlyForOk)
{
    QString caption, titel, text;
    // The hook stands in for the modal run of the dialog, so no event loop waits for a user. It
    // works on the dialog while it exists, copies what it shows, and returns the result that
    // ZeigeInfoDlg turns into true or false.
    GlobalDialogAusfuehren = [&](QDialog &d) {
        auto *i = qobject_cast<TInfoDlg *>(&d);
        caption = d.windowTitle();
        titel = i->LabelBezeichnung->text();
        text = i->Memo1->toPlainText();
        EXPECT_TRUE(i->Memo1->isReadOnly());
        EXPECT_EQ(i->HelpContext, 12029);
        i->BitBtnOk->click();
        return d.result();
    };
    EXPECT_TRUE(ZeigeInfoDlg(QStringLiteral("Hinweis"), QStringLiteral("Titelzeile"),
                             QStringLiteral("Langer Text")));
    EXPECT_EQ(caption, QStringLiteral("Hinweis"));
    EXPECT_EQ(titel, QStringLiteral("Titelzeile"));
    EXPECT_EQ(text, QStringLiteral("Langer Text"));
    // Any character closes it without OK.
    GlobalDialogAusfuehren = [](QDialog &d) {
        QKeyEvent taste(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QCoreApplication::sendEvent(&d, &taste);
        return d.result();
    };
    EXPECT_FALSE(ZeigeInfoDlg(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    // Puts back a hook that really runs the dialog. The hooks set above belong to this test alone,
    // and the first one refers to its local strings.
    GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
}

namespace {

QList<QToolButton *> knoepfe(QToolBar &bar) { return bar.findChildren<QToolButton *>(); }

// Looks only at buttons with a valid Tag property, the sign of an assigned letter. The search
// through the children also finds the toolbar's own extension button, which has no Tag.
QToolButton *knopf(QToolBar &bar, const QString &caption)
{
    for (QToolButton *b : knoepfe(bar))
        if (b->text() == caption && b->property("Tag").isValid())
            return b;
    return nullptr;
}

int belegte(QToolBar &bar)
{
    int n = 0;
    for (QToolButton *b : knoepfe(bar))
        n += b->property("Tag").isValid() ? 1 : 0;
    return n;
}

} // namespace

TEST_F(Splash, TheInputHelpTypesGreekAndHebrewLetters)
{
    TEingabehilfe hilfe;
    QToolBar bar;
    QComboBox zeile;
    // Only an editable combo box has a line edit, which the help types into and the test reads the
    // cursor from.
    zeile.setEditable(true);
    hilfe.SetzeEingabehilfeDX(efHebraeisch, &zeile, &bar);
    EXPECT_TRUE(hilfe.Visible);
    EXPECT_EQ(belegte(bar), 23);
    EXPECT_EQ(bar.font().family(), QStringLiteral("SIL Ezra"));
    ASSERT_NE(knopf(bar, QStringLiteral("'")), nullptr);
    EXPECT_EQ(knopf(bar, QStringLiteral("'"))->toolTip(), QStringLiteral("' = Aleph"));
    // Hebrew runs right to left: each letter goes in front.
    knopf(bar, QStringLiteral("b"))->click();
    knopf(bar, QStringLiteral("g"))->click();
    EXPECT_EQ(zeile.currentText(), QStringLiteral("gb"));
    // The cursor stays at 0 after each Hebrew letter, so the next one lands in front again: b,
    // then g, gives gb.
    EXPECT_EQ(zeile.lineEdit()->cursorPosition(), 0);

    hilfe.SetzeEingabehilfeDX(efGalatia, &zeile, &bar);
    // Setting another script replaces the letters in the same bar. If the old buttons stayed, 23
    // and 24 would add up to 47.
    EXPECT_EQ(belegte(bar), 24);
    EXPECT_EQ(knopf(bar, QStringLiteral("c"))->toolTip(), QStringLiteral("c = Chi"));
    zeile.setEditText(QStringLiteral("log"));
    // The letter goes in at the cursor, which then moves behind it: with the cursor after l, log
    // becomes laog and the position goes from 1 to 2.
    zeile.lineEdit()->setCursorPosition(1);
    knopf(bar, QStringLiteral("a"))->click();
    EXPECT_EQ(zeile.currentText(), QStringLiteral("laog"));
    EXPECT_EQ(zeile.lineEdit()->cursorPosition(), 2);
    // With text selected the letter goes to the end and the selection stays.
    zeile.lineEdit()->setSelection(0, 2);
    knopf(bar, QStringLiteral("w"))->click();
    EXPECT_EQ(zeile.currentText(), QStringLiteral("laogw"));

    hilfe.SetzeEingabehilfeDX(efSblGreek, &zeile, &bar);
    EXPECT_EQ(belegte(bar), 24);
    ASSERT_NE(knopf(bar, QStringLiteral("\u03B1")), nullptr);
    // Here the button carries the Unicode letter itself, while the tool tip still names the Latin
    // key w. With efGalatia caption and key are the same character.
    EXPECT_EQ(knopf(bar, QStringLiteral("\u03C9"))->toolTip(), QStringLiteral("w = Omega"));

    // The input dialog's history combo: appended, or in front for Hebrew.
    THistoryCombo combo;
    combo.setEditable(true);
    // From here the same buttons write into the history combo and no longer into the input line,
    // so the letters must be looked up again in the refilled bar.
    hilfe.SetzeEingabehilfeHc(efSblGreek, &combo, &bar);
    combo.setEditText(QStringLiteral("\u03BB"));
    knopf(bar, QStringLiteral("\u03BF"))->click();
    EXPECT_EQ(combo.currentText(), QStringLiteral("\u03BB\u03BF"));
    hilfe.SetzeEingabehilfeHc(efHebraeisch, &combo, &bar);
    combo.setEditText(QStringLiteral("b"));
    knopf(bar, QStringLiteral("t"))->click();
    EXPECT_EQ(combo.currentText(), QStringLiteral("tb"));

    hilfe.EingabehilfeZuruecksetzen();
    EXPECT_FALSE(hilfe.Visible);
    EXPECT_TRUE(bar.isHidden());
}
