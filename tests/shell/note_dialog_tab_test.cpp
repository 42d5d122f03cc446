// Closing the note dialog refreshes the commands when the store holds one
// note; the ribbon stays on the tab the user was working in.

#include "tests/shell/text_window_fixture.h"

#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/notes/notes_store.h"
#include "platform/ui/ribbon.h"
#include "tests/support/event_waits.h"

#include <QDialog>

using namespace textfenster;

namespace {

class NoteDialogTab : public TextFenster {};

// Closes the modal dialog once it runs, without waiting on the clock.
void dialogSchliessenWennOffen()
{
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                d->reject();
            else
                dialogSchliessenWennOffen();
        },
        Qt::QueuedConnection);
}

} // namespace

TEST_F(NoteDialogTab, TheRibbonKeepsTheNotesTabWhenTheDialogCloses)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    eingeben(QStringLiteral("Joh 3,16"));
    ASSERT_EQ(anzeigen(mf).size(), 1);
    TWidgetTextanzeige &t = *anzeigen(mf)[0];
    mf.activateWindow();
    t.AnzeigeFokussieren();
    processPendingEvents();
    ASSERT_NE(GlobalAnmerkungen, nullptr);
    // The store holds exactly one note: the refresh runs after the dialog.
    TNotiz n;
    n.Stelle = TStelle::Create(1, 53, 1, 1);
    n.NotizMode = nmSeparat;
    n.Hervor = QStringLiteral("A");
    GlobalAnmerkungen->NbHinzu(n);
    ASSERT_EQ(GlobalAnmerkungen->Count(), 1);

    platform::Ribbon &r = *mf.dxRibbon;
    const int notizen = r.tabIndex(QStringLiteral("Notizen"));
    // The tab follows the focus, which a loaded machine hands over late.
    ASSERT_TRUE(waitUntil([&] { return r.isTabShown(notizen); }));
    r.setCurrentTab(notizen);
    dialogSchliessenWennOffen();
    ASSERT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcNBearbeiten")));
    processPendingEvents();
    EXPECT_EQ(GlobalAnmerkungen->Count(), 1);
    EXPECT_EQ(r.currentTab(), notizen) << r.tabCaption(r.currentTab()).toStdString();
    EXPECT_TRUE(r.isTabShown(notizen));
}
