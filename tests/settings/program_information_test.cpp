// The program information: tabs and pages from the components' ".inf"
// files, the picture of each tab, the edition's help button and the command
// of the main window that opens it.

#include "tests/shell/text_window_fixture.h"

#include "core/code_pages.h"
#include "settings/ui/help_registration.h"
#include "settings/ui/program_information.h"
#include "shell/ui/help_hooks.h"
#include "shell/ui/html_widget.h"
#include "shell/ui/main_form_logic.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>

using namespace textfenster;

namespace prginfo_test {

// Writes an ".inf" file in the ANSI code page, as components bring them.
void infSchreiben(const QString &Datei, const QStringList &Zeilen)
{
    // QFile creates the file on opening but not its folders.
    QDir().mkpath(QFileInfo(Datei).path());
    QFile f(Datei);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(unicodeToAnsi(Zeilen.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

// Starts the program on the fixture work with a known ".inf" file and takes back the global
// changes of single tests. TPrgInfo makes its tabs when it is built, so a test writes its files
// before it creates the object or the dialog.
class Programminformation : public TextFenster {
protected:
    void TearDown() override
    {
        // The flag lives in the description of the loaded work, not in the test. It must be
        // removed while the handler still exists, so before the base TearDown; in a test that
        // never starts the program the handler is null.
        if (hilfeStdGesetzt && GlobalBibHandler && GlobalBibHandler->AnzBib() >= 1)
            GlobalBibHandler->Get_Werk(1)->GetDesc()->Ist.Ausschliessen(tisHilfeStd);
        // HilfeAnmelden and the last test set this hook, and it would otherwise stay for the tests
        // that follow.
        GlobalPrgInfoDlgZeigen = nullptr;
        TextFenster::TearDown();
    }
    QString werkOrdner() const { return dir.path() + QStringLiteral("/KompData/Bibel57"); }
    QString sprachInf() const
    {
        // Folder and file carry the same name: an abbreviation "ab" would give
        // KompData/XLgab/XLgab.inf.
        const QString n = QStringLiteral("XLg") + TLowLang::Sprachkuerzel;
        return dir.path() + QStringLiteral("/KompData/") + n + QLatin1Char('/') + n
               + QStringLiteral(".inf");
    }
    // The program on the fixture work, without the program information at start.
    TVollMainForm &mitAlphaStarten()
    {
        // One line for each case of the details page: an empty value, a "$F:" value, a key that
        // does not begin with "I" and a plain value. Several tests rely on exactly these texts.
        infSchreiben(werkOrdner() + QStringLiteral("/Bibel57.inf"),
                     {QStringLiteral("[Info]"), QStringLiteral("Register=Alpha"),
                      QStringLiteral("Übersicht=$F:Alpha 1.0"), QStringLiteral("I01="),
                      QStringLiteral("I02=$F:Text"), QStringLiteral("X01=no"),
                      QStringLiteral("I03=Gewöhnlich")});
        // PrgInfo=0 keeps the start from opening the dialog, so the tests build it themselves.
        ini(mitWerk(QStringLiteral("[Verschiedenes]\nPrgInfo=0\n")));
        return starten();
    }
    bool hilfeStdGesetzt = false;
};

TEST_F(Programminformation, AWorkWithCaptionAndOverviewGetsItsTabAndBoldCentredLine)
{
    mitAlphaStarten();
    ASSERT_NE(GlobalBibHandler, nullptr);
    TPrgInfo info;
    // An ASSERT, since the lines below index into the list.
    ASSERT_EQ(info.TabInfoList.size(), 2u);
    EXPECT_EQ(info.TabInfoList[0]->TabBezeichnung, QStringLiteral("Übersicht"));
    EXPECT_TRUE(info.TabInfoList[0]->Datei.isEmpty());
    EXPECT_EQ(info.TabInfoList[0]->U, 0);
    EXPECT_EQ(info.TabInfoList[1]->TabBezeichnung, QStringLiteral("Alpha"));
    // U is the number of the work, counted from 1 as in Get_Werk; the overview has 0.
    EXPECT_EQ(info.TabInfoList[1]->U, 1);
    EXPECT_EQ(info.AnzahlBibeln, 1);
    EXPECT_EQ(info.AnzahlUebersicht, 1);
    EXPECT_EQ(info.AnzahlEingebunden, 1);
    EXPECT_EQ(info.Uebersicht,
              QStringList({QStringLiteral("<center><b>Alpha 1.0</b></center>"),
                           QStringLiteral("<hr width=\"100%\">"), QStringLiteral("<br>")}));

    // The overview page: every line but the last, a break, the last.
    info.SetTab(0);
    // Traced: an empty line comes first, then the centred line and the rule, then the added break,
    // and last the overview's own final line, which is a break too. That is why "<br>" stands
    // there twice.
    EXPECT_EQ(info.AktInhalt,
              QStringList({QString(), QStringLiteral("<center><b>Alpha 1.0</b></center>"),
                           QStringLiteral("<hr width=\"100%\">"), QStringLiteral("<br>"),
                           QStringLiteral("<br>")}));
    // The details: "I" lines only, an empty rest as a blank, "$F:" bold.
    info.SetTab(1);
    // Traced: "I01=" gives the blank, "I02=$F:Text" the bold line, "X01=no" nothing and
    // "I03=Gewöhnlich" the plain centred line.
    EXPECT_EQ(info.AktInhalt, QStringList({QString(), QStringLiteral("&nbsp;"),
                                           QStringLiteral("<center><b>Text</b></center>"),
                                           QStringLiteral("<center>Gewöhnlich</center>")}));
    EXPECT_TRUE(info.AktTextHilfedatei.isEmpty());
    // An index without a tab must clear picture and text instead of leaving those of the tab
    // before.
    info.SetTab(-1);
    EXPECT_TRUE(info.AktImageFile.isEmpty());
    EXPECT_TRUE(info.AktInhalt.isEmpty());
}

TEST_F(Programminformation, WithoutHandlerOnlyTheEmptyOverview)
{
    // The program is not started in this test, so TPrgInfo has to cope with a null handler.
    ASSERT_EQ(GlobalBibHandler, nullptr);
    TPrgInfo info;
    ASSERT_EQ(info.TabInfoList.size(), 1u);
    EXPECT_EQ(info.AnzahlBibeln, 0);
    EXPECT_TRUE(info.Uebersicht.isEmpty());
    info.SetTab(0);
    EXPECT_EQ(info.AktInhalt, QStringList({QString()}));
}

// Files without both keys give no tab; the last occurrence of a key counts
// and only its first 255 characters; a file without detail lines says so.
TEST_F(Programminformation, KeysRules)
{
    mitAlphaStarten();
    // Longer than the limit of 255, so the cut shows in the tab's caption.
    const QString lang(300, QLatin1Char('x'));
    // Replaces the file of mitAlphaStarten. It has no section line, so the keys must be found
    // without one.
    infSchreiben(werkOrdner() + QStringLiteral("/Bibel57.inf"),
                 {QStringLiteral("Register=Erst"), QStringLiteral("Übersicht=Alt"),
                  QStringLiteral("Register=") + lang, QStringLiteral("Übersicht=Neu")});
    // Without "Übersicht" this file gives no tab, which keeps the list at two entries.
    infSchreiben(sprachInf(), {QStringLiteral("[Sprache]"), QStringLiteral("Register=Deutsch")});
    {
        // The block ends this object before the files change; the new tabs need a new TPrgInfo.
        TPrgInfo info;
        ASSERT_EQ(info.TabInfoList.size(), 2u);
        EXPECT_EQ(info.TabInfoList[1]->TabBezeichnung, lang.left(255));
        EXPECT_EQ(info.Uebersicht.first(), QStringLiteral("<center>Neu</center>"));
        info.SetTab(1);
        EXPECT_EQ(
            info.AktInhalt,
            QStringList(
                {QString(), QStringLiteral("<br><center>Keine Informationen verfügbar</center>")}));
    }
    // The language component's tab follows the works, with slot 0.
    infSchreiben(sprachInf(),
                 {QStringLiteral("[Sprache]"), QStringLiteral("Register=Deutsch"),
                  QStringLiteral("Übersicht=Sprachkomponente"), QStringLiteral("I01=Oberfläche")});
    TPrgInfo info;
    ASSERT_EQ(info.TabInfoList.size(), 3u);
    EXPECT_EQ(info.TabInfoList[2]->TabBezeichnung, QStringLiteral("Deutsch"));
    EXPECT_EQ(info.TabInfoList[2]->U, 0);
    // The work's line is at index 0 and this one at 2, so a single line separates the two.
    EXPECT_EQ(info.Uebersicht.at(2), QStringLiteral("<center>Sprachkomponente</center>"));
    info.SetTab(2);
    EXPECT_EQ(info.AktInhalt.last(), QStringLiteral("<center>Oberfläche</center>"));
    // A file removed after the tabs were made shows that there is nothing.
    QFile::remove(werkOrdner() + QStringLiteral("/Bibel57.inf"));
    // The tab stays in the list, but SetTab reads the file anew, so its loss shows at once.
    info.SetTab(1);
    EXPECT_EQ(info.AktInhalt.last(),
              QStringLiteral("<br><center>Keine Informationen verfügbar</center>"));
}

TEST_F(Programminformation, PictureOfTheTabElseOfTheLanguageComponent)
{
    mitAlphaStarten();
    // The picture lies beside the ".inf" file under the same base name.
    const QString bild = werkOrdner() + QStringLiteral("/Bibel57.bmp");
    QImage rot(8, 8, QImage::Format_RGB32);
    rot.fill(Qt::red);
    ASSERT_TRUE(rot.save(bild, "BMP"));
    TPrgInfo info;
    info.SetTab(1);
    // Canonical paths are compared because the same file may be spelled in different ways.
    EXPECT_EQ(QFileInfo(info.AktImageFile).canonicalFilePath(),
              QFileInfo(bild).canonicalFilePath());
    // The overview belongs to no work, so the name falls back to the language component's picture.
    info.SetTab(0);
    EXPECT_EQ(QFileInfo(info.AktImageFile).fileName(), TLowLang::Sprachkuerzel + ".bmp");

    TPrgInfoDlg dlg;
    ASSERT_EQ(dlg.cxTabControl1->count(), 2);
    EXPECT_EQ(dlg.cxTabControl1->tabText(1), QStringLiteral("Alpha"));
    EXPECT_EQ(dlg.cxTabControl1->currentIndex(), 0);
    EXPECT_TRUE(dlg.Image->pixmap().isNull());
    EXPECT_TRUE(dlg.HTMLViewer->toPlainText().contains(QStringLiteral("Alpha 1.0")));
    dlg.cxTabControl1->setCurrentIndex(1);
    EXPECT_FALSE(dlg.Image->pixmap().isNull());
    EXPECT_TRUE(dlg.HTMLViewer->toPlainText().contains(QStringLiteral("Gewöhnlich")));
    // This searches for a substring, so a detail text such as "normal" in mitAlphaStarten would
    // fail it as well.
    EXPECT_FALSE(dlg.HTMLViewer->toPlainText().contains(QStringLiteral("no")));
    EXPECT_TRUE(dlg.BitBtnTextHilfe->isHidden());
}

// A work whose help is a topic of the program help shows the button, which
// asks the help for that edition.
TEST_F(Programminformation, TextHelpButtonOpensTheEditionsHelp)
{
    mitAlphaStarten();
    GlobalBibHandler->Get_Werk(1)->GetDesc()->Ist.Einschliessen(tisHilfeStd);
    // Set right after the flag, so TearDown removes it even if the test ends early.
    hilfeStdGesetzt = true;
    QStringList gefragt;
    GlobalHilfeAufrufenTextausgabe = [&gefragt](const QString &K) {
        gefragt << K;
        return true;
    };
    TPrgInfoDlg dlg;
    // The dialog opens on the overview, which has no edition to give help for.
    EXPECT_TRUE(dlg.BitBtnTextHilfe->isHidden());
    dlg.cxTabControl1->setCurrentIndex(1);
    EXPECT_EQ(dlg.PrgInfo->AktTextHilfedatei, QStringLiteral("Bibel57"));
    EXPECT_FALSE(dlg.BitBtnTextHilfe->isHidden());
    dlg.BitBtnTextHilfe->click();
    // The handler refers to the local list, so it must not stay in the global hook after the test.
    GlobalHilfeAufrufenTextausgabe = nullptr;
    EXPECT_EQ(gefragt, QStringList({QStringLiteral("Bibel57")}));
}

TEST_F(Programminformation, DoubleClickOnTheVersionCopiesProgramAndVersion)
{
    mitAlphaStarten();
    TPrgInfoDlg dlg;
    EXPECT_EQ(dlg.LabelVersion->text(), GlobalState.ExeVersion.left(8));
    // Emptied first, so text left from before cannot pass for the copied one.
    QGuiApplication::clipboard()->clear();
    QMouseEvent doppel(QEvent::MouseButtonDblClick, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    // Goes to the caption beside the number, not to LabelVersion, and is handled before sendEvent
    // returns.
    QCoreApplication::sendEvent(dlg.LabelVersionCaption, &doppel);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QFileInfo(GlobalState.ExeDatei).fileName()
                                                        + QLatin1Char(' ')
                                                        + GlobalState.ExeVersion.left(8));
}

// The main window's command and the start with "PrgInfo" set open the dialog.
TEST_F(Programminformation, OpenedByTheCommandAndAtStart)
{
    int geoeffnet = 0;
    // Installs the real opener, so it has to run before the hook is saved in echt.
    HilfeAnmelden();
    auto echt = GlobalPrgInfoDlgZeigen;
    ASSERT_TRUE(bool(echt));
    // Put in place before the start, so that the opening at start is counted and no modal dialog
    // blocks the test.
    GlobalPrgInfoDlgZeigen = [&geoeffnet](QWidget *) { ++geoeffnet; };
    // No PrgInfo=0 here, unlike in mitAlphaStarten, so the start opens the program information.
    ini(mitWerk());
    TVollMainForm &mf = starten();
    EXPECT_TRUE(waitUntil([&] { return geoeffnet == 1; }));
    mf.MF->AcHProgramminformationenExecute();
    EXPECT_EQ(geoeffnet, 2);

    // The real dialog, closed as soon as it shows.
    GlobalPrgInfoDlgZeigen = echt;
    int gezeigt = 0;
    // Has to be queued before the command, which does not return while the modal dialog is open.
    // The timer fires in the dialog's own event loop or before it shows, hence the wait inside.
    QTimer::singleShot(0, [&gezeigt] {
        waitUntil([] { return qobject_cast<TPrgInfoDlg *>(QApplication::activeModalWidget()); });
        // Asked again, because the wait may also end without a dialog.
        if (auto *d = qobject_cast<TPrgInfoDlg *>(QApplication::activeModalWidget())) {
            ++gezeigt;
            d->BitBtnOK->click();
        }
    });
    mf.MF->AcHProgramminformationenExecute();
    EXPECT_EQ(gezeigt, 1);
}

} // namespace prginfo_test
