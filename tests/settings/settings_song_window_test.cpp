// The song window's display settings open the settings dialog on the piece's
// own layout, and a cancel brings that layout back.

#include "tests/songs/window_fixture.h"

#include "core/song_dimensions.h"
#include "settings/ui/settings_dialog.h"
#include "settings/ui/settings_page_base.h"
#include "shell/availability.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/settings_dialog_hook.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>

namespace liedeinstellungen_test {

// A page that ties the note size to one box.
class TNotenSeite : public TFrameKfgBasis {
public:
    // Hooks the box to clicked and not to toggled. Qt emits clicked for a user's click or click(),
    // but not for setChecked, so filling the box in SetzeDaten does not report a change to the
    // dialog.
    TNotenSeite(QWidget *Owner) : TFrameKfgBasis(Owner)
    {
        Box = new QCheckBox(this);
        QObject::connect(Box, &QCheckBox::clicked, this, [this] { Change(Box); });
    }
    void SetzeDaten(TKfgFrameData Daten) override
    {
        TFrameKfgBasis::SetzeDaten(Daten);
        if (Daten.Dimensions)
            Box->setChecked(Daten.Dimensions->Notengroesse == 99);
    }
    void Uebernehmen(TKfgFrameData Daten) override
    {
        // The page writes 99 or 1 and keeps no copy of the earlier size, so unchecking the box
        // cannot bring an old value back. A cancel has to restore it from outside the page.
        if (Daten.Dimensions)
            Daten.Dimensions->Notengroesse = Box->isChecked() ? 99 : 1;
    }
    QCheckBox *Box;
};

class EinstellungenFuerEinStueck : public liedfenster::LiedFenster {
protected:
    void SetUp() override
    {
        liedfenster::LiedFenster::SetUp();
        // Copied before vfgLied is switched on below, so that TearDown puts back the table without
        // this fixture's change.
        alteFlags = GlobalVerfuegbar;
        GlobalVerfuegbar[vfgLied] = true;
        // The factory ignores the node type and answers with the same page, so whichever node the
        // test selects shows the note size box.
        GlobalKfgSeiteErzeugen = [](TNodeTyp, QWidget *Owner) -> TFrameKfgBasis * {
            return new TNotenSeite(Owner);
        };
        EinstellungsdialogAnmelden();
    }
    void TearDown() override
    {
        GlobalKonfigurationsDialogZeigen = nullptr;
        GlobalDialogAusfuehren = [](QDialog &d) { return d.exec(); };
        GlobalKfgSeiteErzeugen = ErzeugeKfgSeite;
        GlobalVerfuegbar = alteFlags;
        liedfenster::LiedFenster::TearDown();
    }
    TVerfuegbarTabelle alteFlags{};
};

TEST_F(EinstellungenFuerEinStueck, TheDisplayCommandEditsThePiecesLayoutAndCancelBringsItBack)
{
    TWidgetLied &l = oeffne(QStringLiteral("1"));
    ASSERT_TRUE(l.Running);
    TDimensions *stueck = l.LRV->LiedIni->PtrDaDimensions();
    const uint32_t noteVorher = stueck->Notengroesse;
    // 99 is the size the checked box stands for. If the piece already had it, the box would start
    // checked and the click would write 1 instead.
    ASSERT_NE(noteVorher, 99u);
    TKonfigurationsDlgTyp typ = kdtKfg;
    bool ohneKfg = false;
    TDimensions *dims = nullptr;
    QString titel;
    uint32_t noteImDialog = 0;
    // Takes the place of the modal exec call and drives the dialog from inside the command. The
    // captured locals outlive that call, and TearDown replaces the function afterwards.
    GlobalDialogAusfuehren = [&](QDialog &dlg) {
        auto *d = dynamic_cast<TKonfigurationDlg *>(&dlg);
        if (!d)
            return int(QDialog::Rejected);
        d->show();
        processPendingEvents();
        typ = d->DlgTyp;
        ohneKfg = d->XKfg == nullptr;
        dims = d->XLiedDimensions;
        titel = d->windowTitle();
        const QList<QTreeWidgetItem *> layout = d->cxTreeView1->findItems(
            QStringLiteral("Layout"), Qt::MatchExactly | Qt::MatchRecursive);
        // Leaving here keeps noteImDialog at 0, so a tree without the layout node shows up as a
        // failed comparison with 99 and not as a crash.
        if (layout.isEmpty())
            return int(QDialog::Rejected);
        d->cxTreeView1->setCurrentItem(layout.first());
        if (auto *s = dynamic_cast<TNotenSeite *>(d->AktFrame))
            s->Box->click(); // applied at once
        // Read through the piece's own pointer and before the cancel, which proves that the click
        // reached the live layout and that there is something to undo.
        noteImDialog = stueck->Notengroesse;
        d->BitBtnAbbruch->click();
        return d->result();
    };
    l.AcBLDarstellungExecute();
    EXPECT_EQ(typ, kdtLied);
    EXPECT_TRUE(ohneKfg);
    EXPECT_EQ(dims, stueck);
    EXPECT_TRUE(titel.startsWith(QStringLiteral("Einstellungen für das aktuelle Stück")))
        << titel.toStdString();
    EXPECT_EQ(noteImDialog, 99u);
    EXPECT_EQ(stueck->Notengroesse, noteVorher);
}

} // namespace liedeinstellungen_test
