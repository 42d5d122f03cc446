// The favourites side widget: the passage-list folder and its files, a
// passage list opened into a target, folders entered in the view, documents
// handed to the desktop's opener and programs never started.

#include "tests/shell/text_window_fixture.h"
#include "tests/support/recording_opener.h"

#include "core/configuration_io.h"
#include "platform/desktop.h"
#include "shell/ui/favourites_widget.h"
#include "shell/ui/main_form_logic.h"

#include <QComboBox>
#include <QDockWidget>
#include <QListWidget>
#include <QToolButton>

using namespace textfenster;

namespace favoriten {

// Drives the widget held in MFD->NebenfensterFavoriten through a started main window, and checks
// FavoritenAktion by itself on files in a temporary folder. The fixture finds the widget, writes
// small files, and reads or selects rows of cxShellListView by their text. Window tests call ini
// and starten first, then act through OeffneDatei with a path or through a named command that
// works on the current selection. What happened is read back from the list, the text displays, the
// stored configuration, the recorded dialogs or the recorder for the desktop's opener.
class Favoriten : public TextFenster {
protected:
    // The cast gives null when the slot is empty or holds another kind of widget, so each test
    // asserts on the result before using it.
    TWidgetFavoriten *favoriten(TVollMainForm &mf)
    {
        return dynamic_cast<TWidgetFavoriten *>(mf.MFD->NebenfensterFavoriten);
    }
    // Replaces an existing file, and the QFile destructor writes out and closes it on return. A
    // failed ASSERT_TRUE leaves this helper but does not stop the calling test.
    static void datei(const QString &Pfad, const QByteArray &Inhalt = "x")
    {
        QFile f(Pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Inhalt);
    }
    // Keeps the row order of the view, so comparing with a list checks the sorting as well as the
    // names.
    static QStringList namen(TWidgetFavoriten &w)
    {
        QStringList l;
        for (int i = 0; i < w.cxShellListView->count(); ++i)
            l << w.cxShellListView->item(i)->text();
        return l;
    }
    // Clears the selection first, so that earlier rows do not add to the new one. A name that is
    // not in the list leaves nothing selected.
    static void waehle(TWidgetFavoriten &w, const QString &Name)
    {
        w.cxShellListView->clearSelection();
        for (int i = 0; i < w.cxShellListView->count(); ++i)
            if (w.cxShellListView->item(i)->text() == Name)
                w.cxShellListView->item(i)->setSelected(true);
    }
};

TEST(FavoritenAktionen, EachKindOfFileHasItsStep)
{
    QTemporaryDir dir;
    // The files are really created, so the expected step never rests on a missing file. The lambda
    // returns a value, which rules out the ASSERT macros, hence EXPECT_TRUE.
    const auto pfad = [&](const char *n) {
        const QString p = dir.filePath(QString::fromUtf8(n));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return p;
    };
    // Upper and lower case endings count alike: liste.sl and LISTE.SL give the same step. A name
    // without an ending, such as "ohne", gets no step.
    const std::pair<const char *, TFavoritenAktion> faelle[] = {
        {"liste.sl", TFavoritenAktion::stellenliste},
        {"LISTE.SL", TFavoritenAktion::stellenliste},
        {"karte.map", TFavoritenAktion::karte},
        {"brief.rtf", TFavoritenAktion::textdatei},
        {"seite.HTML", TFavoritenAktion::textdatei},
        {"buch.pdf", TFavoritenAktion::dokument},
        {"bild.jpg", TFavoritenAktion::dokument},
        {"start.sh", TFavoritenAktion::keine},
        {"prog.exe", TFavoritenAktion::keine},
        {"a.desktop", TFavoritenAktion::keine},
        {"ohne", TFavoritenAktion::keine},
    };
    for (const auto &[name, aktion] : faelle)
        EXPECT_EQ(FavoritenAktion(pfad(name)), aktion) << name;
    // A document marked as a program is not handed on.
    QFile pdf(pfad("getarnt.pdf"));
    // The execute permission outweighs the ending: buch.pdf above is a document, and this PDF
    // differs from it in the permission.
    pdf.setPermissions(pdf.permissions() | QFileDevice::ExeUser);
    EXPECT_EQ(FavoritenAktion(pdf.fileName()), TFavoritenAktion::keine);
    EXPECT_EQ(FavoritenAktion(dir.path()), TFavoritenAktion::ordner);
}

TEST_F(Favoriten, TheWidgetShowsThePassageListFolderWithoutHiddenKinds)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetFavoriten *w = favoriten(mf);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(mf.DockPanel(QStringLiteral("dxDockPanelFavoriten"))->widget(), w);
    EXPECT_EQ(w->WgFormname(), QStringLiteral("TFavoritenForm"));
    EXPECT_EQ(w->ButtonShowFolder->toolTip(), QStringLiteral("Verzeichnis öffnen"));
    const QString ordner = GlobalState.F->Get_V(vt5Stellenlisten);
    // Canonical paths resolve links and different spellings, so the folders are compared and not
    // their texts.
    EXPECT_EQ(QDir(w->Ordner()).canonicalPath(), QDir(ordner).canonicalPath());
    QDir().mkpath(ordner + QStringLiteral("/Unterordner"));
    datei(ordner + QStringLiteral("/a.sl"));
    datei(ordner + QStringLiteral("/b.thm"));
    datei(ordner + QStringLiteral("/c.txt"));
    // Setting the folder again lists the new entries at once. The later d.sl is added without this
    // call, to test that the widget notices it by itself.
    w->SetzeOrdner(ordner);
    // The folder comes before the files, the files follow by name, and b.thm is left out.
    EXPECT_EQ(namen(*w), QStringList({QStringLiteral("Unterordner"), QStringLiteral("a.sl"),
                                      QStringLiteral("c.txt")}));
    // A folder opens in the view.
    w->OeffneDatei(ordner + QStringLiteral("/Unterordner"));
    EXPECT_TRUE(namen(*w).isEmpty());
    // The box now holds the starting folder and the entered subfolder, in that order, so index 0
    // leads back up.
    EXPECT_EQ(w->cxShellComboBox->count(), 2);
    EXPECT_EQ(w->cxShellComboBox->currentText(), QStringLiteral("Unterordner"));
    // Qt sends activated only for a choice made by the user, not for an index set in code, so the
    // test emits it itself.
    emit w->cxShellComboBox->activated(0);
    EXPECT_EQ(namen(*w).size(), 3);
    // A new file shows without being asked for.
    datei(ordner + QStringLiteral("/d.sl"));
    // The file system's notice arrives some time after the file is written, so the check is
    // repeated until the name appears.
    EXPECT_TRUE(waitUntil([&] { return namen(*w).contains(QStringLiteral("d.sl")); }));
}

TEST_F(Favoriten, APassageListOpensIntoItsTargetAndTwoSelectedDoNothing)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetFavoriten *w = favoriten(mf);
    ASSERT_NE(w, nullptr);
    const QString ordner = GlobalState.F->Get_V(vt5Stellenlisten);
    // A passage list written by the program itself.
    IErgebnisPtr erg = NeuesErgebnisStd();
    // Book 53 is John, followed by chapter 2 and verse 3. The chapter is read back from the opened
    // display below.
    TStelle st = TStelle::Create(1, 53, 2, 3);
    erg->GetListe()->StelleDazu(st);
    GlobalBibHandler->StellenlisteSpeichern(*erg, ordner + QStringLiteral("/Johannes.sl"));
    ASSERT_EQ(HoleFehler(), 0);
    // Its content is no real passage list. The file is there to give the list a second row for the
    // double selection.
    datei(ordner + QStringLiteral("/zweite.sl"));
    w->SetzeOrdner(ordner);
    // With no display open beforehand, the single one counted later must come from the command.
    ASSERT_TRUE(anzeigen(mf).isEmpty());
    waehle(*w, QStringLiteral("Johannes.sl"));
    EXPECT_TRUE(w->Befehl(QStringLiteral("AcZZielNeuAnz"))->isEnabled());
    w->Befehl(QStringLiteral("AcZZielNeuAnz"))->OnExecute(nullptr);
    processPendingEvents();
    ASSERT_EQ(anzeigen(mf).size(), 1);
    EXPECT_EQ(gezeigteStellen(*anzeigen(mf).first()).first().K, 2);
    // The default target is stored.
    w->Befehl(QStringLiteral("AcZZielDefNeuAnz"))->OnExecute(nullptr);
    // Storing the default opens nothing. It writes 2 for a new display, and the command for that
    // target then carries the check mark.
    EXPECT_EQ(GlobalKfgObjekt->GetInt(kiSsZielFavoriten), 2);
    EXPECT_TRUE(w->Befehl(QStringLiteral("AcZZielNeuAnz"))->isChecked());
    // Two selected: no single path, so nothing opens.
    for (int i = 0; i < w->cxShellListView->count(); ++i)
        w->cxShellListView->item(i)->setSelected(true);
    // AusgewaehlterPfad gives an empty path for more than one row, and the target command then
    // does nothing, so the count of displays stays at 1.
    EXPECT_TRUE(w->AusgewaehlterPfad().isEmpty());
    w->Befehl(QStringLiteral("AcZZielNeuAnz"))->OnExecute(nullptr);
    processPendingEvents();
    EXPECT_EQ(anzeigen(mf).size(), 1);
    // Nothing selected disables the targets.
    w->cxShellListView->clearSelection();
    EXPECT_FALSE(w->Befehl(QStringLiteral("AcZZielNeuAnz"))->isEnabled());
    // The view styles.
    w->Befehl(QStringLiteral("AcZFGrosseSymbole"))->OnExecute(nullptr);
    EXPECT_EQ(w->GetAnsicht(), TWidgetFavoriten::grosseSymbole);
    EXPECT_TRUE(w->Befehl(QStringLiteral("AcZFGrosseSymbole"))->isChecked());
    EXPECT_EQ(w->cxShellListView->viewMode(), QListView::IconMode);
}

TEST_F(Favoriten, DocumentsGoToTheOpenerAndProgramsAreNeverStarted)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetFavoriten *w = favoriten(mf);
    ASSERT_NE(w, nullptr);
    // The recorder must be in place before the first OeffneDatei, so that handing over the script
    // would be noticed too.
    const TOeffnerAufzeichnung oeffner(dir.path(), TOeffnerAufzeichnung::Art::Anhaengen);
    const QString ordner = dir.filePath(QStringLiteral("fav"));
    QDir().mkpath(ordner);
    const QString gestartet = dir.filePath(QStringLiteral("gestartet.txt"));
    const QString skript = ordner + QStringLiteral("/start.sh");
    // If the script ran, it would create gestartet.txt, so the absence of that file shows that it
    // was not started. The execute permission is set so that a start could succeed.
    datei(skript, QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(gestartet).toUtf8());
    QFile(skript).setPermissions(QFile(skript).permissions() | QFileDevice::ExeUser);
    datei(ordner + QStringLiteral("/buch.pdf"));
    w->OeffneDatei(skript);
    // A refused file is not passed over in silence: the user gets a message that names it.
    ASSERT_FALSE(dialoge->Aufrufe.empty());
    EXPECT_TRUE(dialoge->Aufrufe.back().Msg.contains(QStringLiteral("start.sh")));
    w->OeffneDatei(ordner + QStringLiteral("/buch.pdf"));
    ASSERT_TRUE(waitUntil([&] { return !oeffner.Inhalt().isEmpty(); }));
    EXPECT_EQ(oeffner.Inhalt().trimmed(), (ordner + QStringLiteral("/buch.pdf")).toUtf8());
    // Checked after the wait for the PDF, which gives a script started earlier some time to leave
    // its file.
    EXPECT_FALSE(QFileInfo::exists(gestartet));
}

} // namespace favoriten
