// The address-card dialog: captions by the loaded works and the settings,
// editing with the navigator written back on close, and the selection of
// one entry with a marking for an address field.
#include "tests/support/event_waits.h"
#include "tests/wordproc/address_card_fixture.h"
#include "shell/ui/address_card_hook.h"
#include "wordproc/ui/address_card_dialog.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

using namespace adresskartei;

namespace {

// Works on three stored entries whose surname order (Adam, Bauer, Meier) and town order (Aachen,
// Mainz, Zell, so Meier, Bauer, Adam) both differ from the stored order Meier, Adam, Bauer. A
// wrong sort is therefore always visible. A test builds the dialog, sets mode and filter if
// needed, and calls Zeigen, which loads the table and the captions.
class AdresskarteiDialog : public AdresskarteiTest {
protected:
    void SetUp() override
    {
        AdresskarteiTest::SetUp();
        // Entry 1 has marking 3, entry 2 has it unset, entry 3 has it off.
        packet({zeile({"Herr", "Meier", "Hans", "", "Hauptstr. 1", "Aachen"}, {true, {}, true}),
                zeile({"Frau", "Adam", "Eva", "", "", "Zell"}, {false}),
                zeile({"", "Bauer", "", "", "", "Mainz"}, {{}, true, false, {}, false})});
    }
    // The editions are set before Zeigen, because they decide which standard captions and which
    // reset buttons the dialog offers.
    std::unique_ptr<TAdresskarteiDlg> dialog(bool Periodikum = false, bool Agende1 = false,
                                             bool Agende2 = false)
    {
        auto d = std::make_unique<TAdresskarteiDlg>(nullptr, dm.get());
        d->SetzeEditionen(Periodikum, Agende1, Agende2);
        return d;
    }
    // Takes the logical column: 0 to 9 are the fields, 10 to 19 the markings, regardless of the
    // order in which the list shows them.
    static QString titel(TAdresskarteiDlg &d, int Spalte)
    {
        return d.GridListe->model()->headerData(Spalte, Qt::Horizontal).toString();
    }
    // The surnames from column 1, in the order and selection the list shows at the moment. The
    // tests use it to check sorting, filtering and the number of entries.
    static QStringList namen(TAdresskarteiDlg &d)
    {
        QStringList n;
        for (int r = 0; r < d.GridListe->model()->rowCount(); ++r)
            n << d.GridListe->model()->index(r, 1).data().toString();
        return n;
    }
    // Reads the file again and not the dialog's table, so it sees only what was really written.
    QList<AddressCardRow> gespeichert() const
    {
        QList<AddressCardRow> z;
        EXPECT_TRUE(loadAddressPacket(xml(), z));
        return z;
    }
};

// Captions not set show the standard captions of the loaded work.
TEST_F(AdresskarteiDialog, StandardCaptionsFollowTheLoadedWorks)
{
    struct Fall {
        const char *name;
        bool p, a1, a2;
        QString feld9, markierung2, markierung4;
    };
    // The cases also fix the precedence: with both the second service book and the periodical
    // loaded, the service book's captions win. With nothing loaded, the first service book's
    // captions serve.
    const Fall faelle[] = {
        {"second service book", false, false, true, "Kirchengemeinde", "Kirchengemeinderat/rätin",
         "Liturg/in (Pfarrer/in, Lektor/in)"},
        {"periodical", true, false, false, "Pfarrei", "Gottesdienstvorsteher", "Ministrant/in"},
        {"second before periodical", true, false, true, "Kirchengemeinde",
         "Kirchengemeinderat/rätin", "Liturg/in (Pfarrer/in, Lektor/in)"},
        {"none: the first service book", false, false, false, "Kirchengemeinde",
         "Kirchengemeinde-/Gemeindekirchenräte, Kirchenvorsteher, Presbyter",
         "Pastor/in, Pfarrer/in"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // "#" stands for a caption that is not set. It is put in for every case, so that no case
        // starts from captions left by the one before.
        for (size_t i = 0; i < 10; ++i)
            kfg.Adresskartei.Eingabefelder[i] = kfg.Adresskartei.Markierungen[i] = "#";
        auto d = dialog(f.p, f.a1, f.a2);
        d->Zeigen();
        // ZuMachen would mean that no table could be opened; the captions below would then prove
        // nothing.
        ASSERT_FALSE(d->ZuMachen);
        EXPECT_EQ(d->LabelFeld[8]->text(), f.feld9);
        EXPECT_EQ(d->CheckMarkierung[1]->text(), f.markierung2);
        EXPECT_EQ(d->CheckMarkierung[3]->text(), f.markierung4);
        EXPECT_EQ(d->EditBezeichnung[8]->text(), f.feld9);
        // Asks isHidden because the dialog is not shown here: isVisible would be false for every
        // button.
        EXPECT_EQ(!d->BtnPeriodikum->isHidden(), f.p);
        EXPECT_EQ(!d->BtnAgende1->isHidden(), f.a1);
        EXPECT_EQ(!d->BtnAgende2->isHidden(), f.a2);
    }
}

// The list: fields 1 to 10, then the markings 1, 4, 2, 3, 5..10, with the
// captions without their access key and the designed widths.
TEST_F(AdresskarteiDialog, TheListShowsTheColumnsInTheirOrderAndCaptions)
{
    auto d = dialog(true);
    d->Zeigen();
    QHeaderView *kopf = d->GridListe->horizontalHeader();
    // The marking numbers in the order they are shown. Marking n lies in logical column 9 + n, so
    // the second one shown, marking 4, is column 13 at place 11.
    const int folge[] = {1, 4, 2, 3, 5, 6, 7, 8, 9, 10};
    for (int v = 0; v < 10; ++v) {
        EXPECT_EQ(kopf->logicalIndex(v), v);
        EXPECT_EQ(kopf->logicalIndex(10 + v), 9 + folge[v]) << v;
        EXPECT_EQ(kopf->sectionSize(v), v == 0 ? 50 : 100);
        // Asked through logicalIndex, since sectionSize takes the logical column and not the place
        // on the screen.
        EXPECT_EQ(kopf->sectionSize(kopf->logicalIndex(10 + v)), 64);
    }
    EXPECT_EQ(titel(*d, 1), QStringLiteral("Nachname"));
    EXPECT_EQ(titel(*d, 5), QStringLiteral("Ort"));
    // Column 18 is marking 9. The header drops the "&" that the check box with the same caption
    // keeps as its access key.
    EXPECT_EQ(titel(*d, 18), QStringLiteral("Chorleiter/in"));
    EXPECT_EQ(d->CheckMarkierung[8]->text(), QStringLiteral("&Chorleiter/in"));
    EXPECT_EQ(d->RadioSort1->text(), QStringLiteral("&1.Sort: Nachname"));
    EXPECT_EQ(d->RadioSort2->text(), QStringLiteral("&2.Sort: Ort"));
    // Markings read "Ja", "Nein" or nothing.
    ASSERT_EQ(namen(*d), (QStringList{"Adam", "Bauer", "Meier"}));
    // Column 12 is marking 3. Sorted by surname, row 2 is Meier with it on, row 1 Bauer with it
    // off and row 0 Adam, who has no value for it.
    EXPECT_EQ(d->GridListe->model()->index(2, 12).data().toString(), QStringLiteral("Ja"));
    EXPECT_EQ(d->GridListe->model()->index(1, 12).data().toString(), QStringLiteral("Nein"));
    EXPECT_EQ(d->GridListe->model()->index(0, 12).data().toString(), QString());
}

// A caption renamed on "Bezeichnungen" shows on the list and the sort
// button after the page changes, and is kept in the settings on close.
TEST_F(AdresskarteiDialog, RenamedCaptionsShowOnTheOtherPagesAndAreKept)
{
    auto d = dialog();
    d->show();
    d->Zeigen();
    d->PageControl->setCurrentWidget(d->TabBezeichnungen);
    d->EditBezeichnung[1]->setText(QStringLiteral("&Familienname"));
    d->EditMarkierung[3]->setText(QStringLiteral("Pre&diger"));
    // The new captions reach the list, the sort button and the address page through this change of
    // page, not while typing.
    d->PageControl->setCurrentWidget(d->TabListe);
    EXPECT_EQ(titel(*d, 1), QStringLiteral("Familienname"));
    EXPECT_EQ(titel(*d, 13), QStringLiteral("Prediger"));
    EXPECT_EQ(d->RadioSort1->text(), QStringLiteral("&1.Sort: Familienname"));
    EXPECT_EQ(d->LabelFeld[1]->text(), QStringLiteral("&Familienname"));
    EXPECT_EQ(d->CheckMarkierung[3]->text(), QStringLiteral("Pre&diger"));
    d->GridListe->horizontalHeader()->resizeSection(2, 140);
    d->RadioSort2->click();
    // 300 characters, to show that a caption is cut to 255 when it goes into the settings.
    d->EditBezeichnung[0]->setText(QString(300, u'a'));
    // Closing in this way still keeps captions, widths and sort order; there is no separate step
    // for saving them.
    d->reject();
    const TKfgAdresskartei &k = kfg.Adresskartei;
    EXPECT_EQ(k.Eingabefelder[1], QStringLiteral("&Familienname"));
    EXPECT_EQ(k.Markierungen[3], QStringLiteral("Pre&diger"));
    EXPECT_EQ(k.Eingabefelder[0].size(), 255);
    EXPECT_EQ(k.Eingabefelder[2], QStringLiteral("Vorname"));
    EXPECT_EQ(k.EfBreite[0], 50);
    EXPECT_EQ(k.EfBreite[2], 140);
    EXPECT_EQ(k.MfBreite[1], 64);
    // Counted from 0, so 1 is the second sort button.
    EXPECT_EQ(k.Sortierung, 1);
    // The next dialog starts from the settings, on a table opened anew.
    d.reset();
    dm = std::make_unique<TDataModuleAdresskartei>();
    auto neu = dialog();
    neu->Zeigen();
    EXPECT_EQ(neu->LabelFeld[1]->text(), QStringLiteral("&Familienname"));
    EXPECT_EQ(neu->GridListe->horizontalHeader()->sectionSize(2), 140);
    EXPECT_TRUE(neu->RadioSort2->isChecked());
    // Sorted by town from the start: Aachen, Mainz, Zell.
    EXPECT_EQ(namen(*neu), (QStringList{"Meier", "Bauer", "Adam"}));
}

// The reset buttons ask first and then set all 20 captions.
TEST_F(AdresskarteiDialog, ResetAsksAndSetsAllCaptions)
{
    auto d = dialog(true, true, true);
    d->Zeigen();
    d->EditBezeichnung[8]->setText(QStringLiteral("Eigen"));
    // The answers are used up in order: the first click is refused and must change nothing, the
    // second is accepted.
    meldungen->Antworten = {mrNo, mrYes};
    d->BtnPeriodikum->click();
    EXPECT_EQ(d->EditBezeichnung[8]->text(), QStringLiteral("Eigen"));
    d->BtnPeriodikum->click();
    ASSERT_EQ(meldungen->Aufrufe.size(), 2u);
    EXPECT_EQ(meldungen->Aufrufe[0].Msg,
              QStringLiteral("Damit werden die Bezeichnungen zurückgesetzt. Alle ggf. "
                             "durchgeführten Änderungen gehen damit verloren. Weitermachen?"));
    // The button restores the periodical's captions although both service books are loaded too:
    // here the button decides, not the precedence used for unset captions.
    EXPECT_EQ(d->EditBezeichnung[8]->text(), QStringLiteral("Pfarrei"));
    EXPECT_EQ(d->EditMarkierung[9]->text(), QStringLiteral("Organist/in"));
    EXPECT_EQ(d->EditBezeichnung[0]->text(), QStringLiteral("Anrede"));
}

// Edit mode: add, change and delete entries with the navigator; the table is
// written when the dialog closes.
TEST_F(AdresskarteiDialog, EditModeAddsChangesAndDeletesEntries)
{
    auto d = dialog();
    d->show();
    d->Zeigen();
    EXPECT_EQ(d->PageControl->currentWidget(), d->TabAdresse);
    EXPECT_TRUE(d->BtnSchliessen->isVisibleTo(d.get()));
    // isVisibleTo asks whether the button would show with its dialog, so the result does not hang
    // on the window itself.
    EXPECT_FALSE(d->BtnOk->isVisibleTo(d.get()));
    EXPECT_TRUE(d->PageControl->isTabVisible(d->PageControl->indexOf(d->TabBezeichnungen)));
    EXPECT_EQ(d->HelpContext, 12070);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Adresskartei"));
    // Sorted by surname from the start.
    EXPECT_EQ(namen(*d), (QStringList{"Adam", "Bauer", "Meier"}));
    EXPECT_EQ(d->EditFeld[1]->text(), QStringLiteral("Adam"));
    d->RadioSort2->click();
    EXPECT_EQ(namen(*d), (QStringList{"Meier", "Bauer", "Adam"}));
    // The entry stays current in its new place.
    EXPECT_EQ(d->EditFeld[1]->text(), QStringLiteral("Adam"));
    d->RadioSort1->click();

    // Renaming an entry moves it, and its other fields stay with it.
    d->GeheZu(2);
    EXPECT_EQ(d->EditFeld[1]->text(), QStringLiteral("Meier"));
    d->EditFeld[1]->setText(QStringLiteral("Zuse"));
    d->EditFeld[2]->setText(QStringLiteral("Konrad"));
    // Writes the boxes into the table. The new surname can move the row, so the position is
    // checked again afterwards.
    d->Uebernehmen();
    EXPECT_EQ(namen(*d), (QStringList{"Adam", "Bauer", "Zuse"}));
    // Zuse sorts last as Meier did. The current row has to follow the entry, or the next edit
    // would change another one.
    EXPECT_EQ(d->AktuelleZeile(), 2);
    EXPECT_EQ(d->EditFeld[2]->text(), QStringLiteral("Konrad"));

    // A new entry; cancelled it goes again.
    d->Einfuegen();
    EXPECT_EQ(d->GridListe->model()->rowCount(), 4);
    d->EditFeld[1]->setText(QStringLiteral("Verworfen"));
    // The new row was in the list as soon as it was inserted, so cancelling has to remove it and
    // not merely empty the boxes.
    d->Abbrechen();
    EXPECT_EQ(namen(*d), (QStringList{"Adam", "Bauer", "Zuse"}));

    d->Einfuegen();
    d->EditFeld[0]->setText(QStringLiteral("Herr"));
    d->EditFeld[1]->setText(QStringLiteral("Neumann"));
    d->EditFeld[6]->setText(QStringLiteral("0761 / 12 34"));
    d->CheckMarkierung[4]->setChecked(true);
    d->Naechster(); // moving on takes the entry over
    EXPECT_EQ(namen(*d), (QStringList{"Adam", "Bauer", "Neumann", "Zuse"}));

    // The new entry was sorted in between Bauer and Zuse, so a known starting point is set before
    // deleting.
    d->Erster();
    EXPECT_EQ(d->EditFeld[1]->text(), QStringLiteral("Adam"));
    // Deleting asks first.
    meldungen->Antworten = {mrNo, mrYes};
    d->Loeschen();
    // Refused: all four entries are still there.
    EXPECT_EQ(namen(*d).size(), 4);
    d->Loeschen();
    EXPECT_EQ(meldungen->Aufrufe.back().Msg, QStringLiteral("Datensatz löschen?"));
    EXPECT_EQ(namen(*d), (QStringList{"Bauer", "Neumann", "Zuse"}));
    // After the deletion the entry that followed becomes the current one.
    EXPECT_EQ(d->EditFeld[1]->text(), QStringLiteral("Bauer"));
    d->Letzter();
    EXPECT_EQ(d->EditFeld[1]->text(), QStringLiteral("Zuse"));
    d->Voriger();
    EXPECT_EQ(d->EditFeld[1]->text(), QStringLiteral("Neumann"));
    // A change still in the boxes is taken over when the dialog closes.
    d->EditFeld[5]->setText(QStringLiteral("Freiburg"));
    d->BtnSchliessen->click();
    // Editing ends with Rejected even though everything was stored. The result only tells whether
    // an entry was chosen, not whether data was saved.
    EXPECT_EQ(d->result(), int(QDialog::Rejected));

    const QList<AddressCardRow> z = gespeichert();
    ASSERT_EQ(z.size(), 3);
    // The stored order stays the entry order; the sort is only the view's.
    EXPECT_EQ(z[0].texts[1], QStringLiteral("Zuse"));
    EXPECT_EQ(z[0].texts[2], QStringLiteral("Konrad"));
    // Neither this field nor the marking below was touched while renaming; both must survive the
    // writing back.
    EXPECT_EQ(z[0].texts[4], QStringLiteral("Hauptstr. 1"));
    EXPECT_EQ(z[0].marks[2], true);
    EXPECT_EQ(z[1].texts[1], QStringLiteral("Bauer"));
    // A marking without a value and one switched off are stored differently and must not merge:
    // Bauer has the first unset and the third off.
    EXPECT_EQ(z[1].marks[0], std::nullopt);
    EXPECT_EQ(z[1].marks[2], false);
    EXPECT_EQ(z[2].texts[1], QStringLiteral("Neumann"));
    EXPECT_EQ(z[2].texts[5], QStringLiteral("Freiburg"));
    EXPECT_EQ(z[2].texts[6], QStringLiteral("0761 / 12 34"));
    EXPECT_EQ(z[2].marks[4], true);
    // Only marking 5 was ticked on the new entry. The others stay without a value and do not
    // become "off".
    EXPECT_EQ(z[2].marks[0], std::nullopt);
}

// Selection mode lists the entries with the marking and hands one back.
TEST_F(AdresskarteiDialog, SelectionModeListsEntriesWithTheMarkingAndHandsOneBack)
{
    struct Fall {
        QString markierung;
        QString titel;
        QStringList namen;
    };
    // The filter keeps only entries whose marking is on; off and unset are both left out, so "3"
    // finds Meier but not Bauer. Spaces around the number do not matter. "0", "x" and an empty
    // text name no marking, so all entries are listed and the title carries no caption.
    const Fall faelle[] = {
        {"3", "Adresskartei - Auswahl von Diakon/in", {"Meier"}},
        {" 1", "Adresskartei - Auswahl von Ort/Gemeinde", {"Meier"}},
        {"2",
         "Adresskartei - Auswahl von "
         "Kirchengemeinde-/Gemeindekirchenräte, Kirchenvorsteher, Presbyter",
         {"Bauer"}},
        {"0", "Adresskartei - Auswahl", {"Adam", "Bauer", "Meier"}},
        {"x", "Adresskartei - Auswahl", {"Adam", "Bauer", "Meier"}},
        {"", "Adresskartei - Auswahl", {"Adam", "Bauer", "Meier"}},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.markierung.toStdString());
        auto d = dialog();
        // Mode and filter must be set before Zeigen, which builds title, list and pages from them.
        d->Auswahl = true;
        d->FilterMarkierung = f.markierung;
        d->show();
        d->Zeigen();
        EXPECT_EQ(d->windowTitle(), f.titel);
        EXPECT_EQ(namen(*d), f.namen);
        EXPECT_EQ(d->HelpContext, 12071);
        EXPECT_EQ(d->PageControl->currentWidget(), d->TabListe);
        const int b = d->PageControl->indexOf(d->TabBezeichnungen);
        // Captions cannot be renamed while choosing. The page is disabled as well as hidden, so it
        // cannot be reached by other means than its tab.
        EXPECT_FALSE(d->PageControl->isTabVisible(b));
        EXPECT_FALSE(d->PageControl->isTabEnabled(b));
        EXPECT_TRUE(d->BtnOk->isVisibleTo(d.get()));
        EXPECT_FALSE(d->BtnSchliessen->isVisibleTo(d.get()));
        // The first entry is already current, so OK has something to hand back without a click in
        // the list.
        EXPECT_EQ(d->AktuelleZeile(), 0);
        d->reject();
    }
    // The edit mode shows all entries again.
    auto d = dialog();
    // The dialogs share one data module, so a filter left on it by a selection would show here as
    // missing entries.
    d->Zeigen();
    EXPECT_EQ(namen(*d).size(), 3);
}

TEST_F(AdresskarteiDialog, OkHandsBackTheFieldsAndMarkingsAsText)
{
    auto d = dialog();
    d->Auswahl = true;
    d->FilterMarkierung = QStringLiteral("1");
    d->Zeigen();
    ASSERT_EQ(namen(*d), QStringList{"Meier"});
    d->BtnOk->click();
    // 1 is the value of QDialog::Accepted; the caller reads Adresse after it.
    EXPECT_EQ(d->result(), 1);
    EXPECT_EQ(d->Adresse.Eingabefelder[0], QStringLiteral("Herr"));
    EXPECT_EQ(d->Adresse.Eingabefelder[1], QStringLiteral("Meier"));
    EXPECT_EQ(d->Adresse.Eingabefelder[3], QString());
    EXPECT_EQ(d->Adresse.Eingabefelder[5], QStringLiteral("Aachen"));
    EXPECT_EQ(d->Adresse.Markierungen[0], QStringLiteral("Ja"));
    EXPECT_EQ(d->Adresse.Markierungen[2], QStringLiteral("Ja"));
    // A marking without a value becomes empty text, not "Nein".
    EXPECT_EQ(d->Adresse.Markierungen[4], QString());

    auto alle = dialog();
    alle->Auswahl = true;
    alle->Zeigen();
    // Row 1 of the list sorted by surname, which is Bauer; in the stored order it would be Adam.
    alle->GeheZu(1);
    alle->OkClick();
    EXPECT_EQ(alle->Adresse.Eingabefelder[1], QStringLiteral("Bauer"));
    EXPECT_EQ(alle->Adresse.Markierungen[1], QStringLiteral("Ja"));
    // Bauer has marking 5 switched off and marking 1 unset. In the text handed back the two remain
    // different: "Nein" and empty.
    EXPECT_EQ(alle->Adresse.Markierungen[4], QStringLiteral("Nein"));
    EXPECT_EQ(alle->Adresse.Markierungen[0], QString());
}

// Stands in for the help system and keeps the context numbers in the order of the calls, so no
// help window opens.
class HilfeAufzeichnung : public IHelpManager {
public:
    void HilfeAufrufenData(int, int Context, const QString &) override
    {
        kontexte.push_back(Context);
    }
    std::vector<int> kontexte;
};

// "Hilfe" opens the help of the mode.
TEST_F(AdresskarteiDialog, HelpFollowsTheMode)
{
    auto hilfe = std::make_shared<HilfeAufzeichnung>();
    // Shared with the global pointer, so the recordings can still be read after the global one has
    // been reset.
    GlobalHelpManager = hilfe;
    for (bool auswahl : {false, true}) {
        auto d = dialog();
        d->Auswahl = auswahl;
        d->Zeigen();
        d->BtnHilfe->click();
    }
    // The help manager outlives the test; without this, later tests would go on calling the
    // recorder.
    GlobalHelpManager.reset();
    EXPECT_EQ(hilfe->kontexte, (std::vector<int>{12070, 12071}));
}

// Without a table and without the user's consent the dialog never shows.
TEST_F(AdresskarteiDialog, WithoutATableTheDialogDoesNotShow)
{
    QFile::remove(xml());
    // Refuses the offer to create a table, the one question asked here.
    meldungen->Antworten = {mrNo};
    auto d = dialog();
    bool gezeigt = false;
    // Should the dialog open after all, this closes it again so that exec cannot hang. With the
    // dialog as context, the call lapses if the dialog is destroyed first.
    QTimer::singleShot(0, d.get(), [&] {
        gezeigt = true;
        d->reject();
    });
    EXPECT_EQ(d->exec(), int(QDialog::Rejected));
    EXPECT_TRUE(d->ZuMachen);
    EXPECT_FALSE(gezeigt && d->isVisible());
    // The refusal is kept to: no empty table is left behind.
    EXPECT_FALSE(QFileInfo::exists(xml()));
    // Runs the timer's call, if it is still pending, while the variables it refers to are alive.
    processPendingEvents();
}

// The main window's command reaches the dialog through the hook.
TEST_F(AdresskarteiDialog, TheMainWindowsHookOpensTheDialogForEditing)
{
    RegistriereAdresskartei();
    ASSERT_TRUE(GlobalAdresskarteiZeigen);
    // The program's data module reads this test's personal folder.
    DmAdresskartei().NotActive();
    TAdresskarteiDlg *gezeigt = nullptr;
    // Has to be set up before the call below, which returns only after the dialog is closed. The
    // checks therefore run inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        // The hook does not hand out its dialog, so it is looked for among the open windows.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<TAdresskarteiDlg *>(w); d && d->isVisible()) {
                gezeigt = d;
                EXPECT_FALSE(d->Auswahl);
                EXPECT_EQ(d->GridListe->model()->rowCount(), 3);
                // Ends the dialog's event loop; without it the hook's call would not return.
                d->reject();
            }
    });
    GlobalAdresskarteiZeigen(nullptr);
    // Only tells whether the dialog was seen. It is closed by now, so the pointer must not be used
    // for anything else.
    EXPECT_NE(gezeigt, nullptr);
    // The hook is global and is taken back for the tests that follow.
    GlobalAdresskarteiZeigen = nullptr;
}

} // namespace
