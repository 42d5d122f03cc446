/*
 * Lets the user choose Bible editions for parallel display, on one page for separate windows and
 * on the other for a comparison of four. ParallelanzeigeDialog() runs the whole course: it
 * collects the loaded works, builds the form, sets the start page and the combo contents, and
 * reads the choice back after acceptance. Edition numbers travel from ParallelanzeigeFelder()
 * through the check box group into `Einzel`, while the comparison page hands back combo positions.
 * Callers reach all this through the function object below.
 */
#include "shell/ui/parallel_display_dialog.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_io.h"
#include "shell/startup.h"
#include "core/vocabulary/work_catalogue.h"
#include "shell/ui/dialog_buttons.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <stdexcept>

std::function<void(QWidget *, int, const TParallelanzeigeAuswahl &, TParallelanzeigeDialogResult &)>
    GlobalParallelanzeigeDialog = ParallelanzeigeDialog;

std::vector<TEditionField> ParallelanzeigeFelder()
{
    std::vector<TEditionField> l;
    if (!GlobalBibHandler)
        return l;
    // Slots count from 1. The counter is an int because a uint8_t would wrap at 255 works and the
    // loop would not end.
    for (int u = 1; u <= int(GlobalBibHandler->AnzBib()); ++u) {
        IWerk *w = GlobalBibHandler->Get_Werk(uint8_t(u));
        if (!w)
            continue;
        const auto s = uint8_t(u);
        // A work with tis2StelleNDef stays in the list but is disabled, unless tisUebersetzungsDlg
        // is set as well.
        const bool keineStellen = GlobalBibHandler->IstTis(s, tis2StelleNDef)
                                  && !GlobalBibHandler->IstTis(s, tisUebersetzungsDlg);
        // The edition number goes into the field, not the slot, so the numbers read back in
        // ErgebnisFuellen() do not depend on the loading order.
        l.push_back({w->GetBibNr(), GlobalBibHandler->HoleName(s), !keineStellen});
    }
    return l;
}

TParallelanzeigeDlg::TParallelanzeigeDlg(std::vector<TEditionField> Felder, QWidget *parent)
    : TDialogForm(parent)
{
    setObjectName(QStringLiteral("ParallelanzeigeDlg"));
    HelpContext = 12023;
    setWindowTitle(QStringLiteral("Übersetzungen für Parallelanzeige auswählen"));
    auto *haupt = new QVBoxLayout(this);
    // The height follows the rule below, not the layout.
    haupt->setSizeConstraint(QLayout::SetNoConstraint);
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    haupt->addWidget(cxPageControl1);

    auto *einzel = new QWidget(cxPageControl1);
    auto *einzelLayout = new QVBoxLayout(einzel);
    auto *einzelText = new QLabel(
        QStringLiteral("Wählen Sie hier Bibelübersetzungen aus. Jede wird in einem neuen Fenster "
                       "geöffnet mit den gleichen Stellen der Ursprungsanzeige."),
        einzel);
    einzelText->setWordWrap(true);
    einzelLayout->addWidget(einzelText);
    TextausgabenBox = new TTextausgabenMultiBox(QString(), einzel);
    TextausgabenBox->setObjectName(QStringLiteral("TextausgabenBox"));
    TextausgabenBox->setFields(std::move(Felder));
    einzelLayout->addWidget(TextausgabenBox);
    cxPageControl1->addTab(einzel, QStringLiteral("Einzelfenster"));

    auto *vergleich = new QWidget(cxPageControl1);
    auto *vergleichLayout = new QVBoxLayout(vergleich);
    auto *vergleichText = new QLabel(QStringLiteral("Wählen Sie hier Bibelübersetzungen aus. Alle "
                                                    "werden zusammen in einem Vergleichsfenster "
                                                    "angezeigt."),
                                     vergleich);
    vergleichText->setWordWrap(true);
    vergleichLayout->addWidget(vergleichText);
    auto *form = new QFormLayout;
    vergleichLayout->addLayout(form);
    for (int i = 0; i < 4; ++i) {
        auto *c = new QComboBox(vergleich);
        c->setObjectName(QStringLiteral("ComboBoxBibel%1").arg(i + 1));
        c->setToolTip(QStringLiteral("In der Tabelle verwendete Bibelausgabe"));
        auto *label = new QLabel(QStringLiteral("Bibel &%1:").arg(i + 1), vergleich);
        label->setBuddy(c);
        form->addRow(label, c);
        ComboBoxBibel[size_t(i)] = c;
    }
    vergleichLayout->addStretch();
    cxPageControl1->addTab(vergleich, QStringLiteral("Vergleichsfenster"));

    QBoxLayout *knoepfe = nullptr;
    PanelZiel = panelZiel(this, knoepfe);
    const TDialogKnoepfe k = dialogKnoepfe(this, knoepfe,
                                           {"ButtonAnzeigen", QStringLiteral("Anzeigen")},
                                           {"ButtonAbbruch", QStringLiteral("Abbruch")},
                                           {"ButtonHilfe", QStringLiteral("&Hilfe")}, HelpContext);
    ButtonAnzeigen = k.Ok;
    ButtonAnzeigen->setToolTip(
        QStringLiteral("Angaben auswerten und in einer neuen Textanzeige darstellen"));
    ButtonAbbruch = k.Abbruch;
    ButtonHilfe = k.Hilfe;
    haupt->addWidget(PanelZiel);
    connect(ButtonAnzeigen, &QPushButton::clicked, this, [this] {
        // The page is remembered on acceptance alone; cancelling leaves the stored choice as it
        // was.
        if (GlobalKfgObjekt)
            GlobalKfgObjekt->SetInt(kiVergleichWahl, cxPageControl1->currentIndex());
        accept();
    });
    // The height comes last because it is computed from the size hint of the box, which must
    // already hold its fields.
    LoadText();
    hoeheAnpassen();
}

void TParallelanzeigeDlg::hoeheAnpassen()
{
    // A size hint of 100 is raised to 136, giving the pages at least 261 and the form 326 pixels;
    // a hint of 300 gives 425 and 490. The width grows to 480 if it is smaller and is otherwise
    // kept.
    const int box = std::max(136, TextausgabenBox->sizeHint().height());
    cxPageControl1->setMinimumHeight(box + 125);
    resize(std::max(width(), 480), box + 190);
}

void TParallelanzeigeDlg::StartTab(int Tab)
{
    if (Tab == 0 || Tab == 1)
        cxPageControl1->setCurrentIndex(Tab);
}

void TParallelanzeigeDlg::Auswahl(const TParallelanzeigeAuswahl &Auswahl)
{
    for (size_t i = 0; i < 4; ++i) {
        // Clearing first lets the method be called again without doubling the items. The index is
        // set after filling, since Qt selects the first item by itself when items enter an empty
        // combo; -1 then removes that selection.
        ComboBoxBibel[i]->clear();
        ComboBoxBibel[i]->addItems(Auswahl[i].Captions);
        ComboBoxBibel[i]->setCurrentIndex(Auswahl[i].Index);
    }
}

TParallelanzeigeDialogResultType TParallelanzeigeDlg::Typ() const
{
    switch (cxPageControl1->currentIndex()) {
    case 0:
        return einzelfenster;
    case 1:
        return vergleichsfenster;
    default:
        throw std::logic_error("TParallelanzeigeDlg.Typ()");
    }
}

// Both pages are read whichever is in front, so the caller has to go by `Typ`. `VergleichErg`
// holds positions in the captions given to Auswahl(), with -1 for a combo without selection.
// `BibList` is not touched.
void TParallelanzeigeDlg::ErgebnisFuellen(TParallelanzeigeDialogResult &Result) const
{
    Result.ok = true;
    Result.Typ = Typ();
    Result.Einzel.clear();
    for (int32_t b : TextausgabenBox->markedBibNrs())
        Result.Einzel.append(b);
    for (size_t i = 0; i < 4; ++i)
        Result.VergleichErg[i] = ComboBoxBibel[i]->currentIndex();
}

void TParallelanzeigeDlg::showEvent(QShowEvent *Event)
{
    TDialogForm::showEvent(Event);
    // Several editions, always: the user cannot switch that off here.
    TextausgabenBox->setMultiSelect(true);
    TextausgabenBox->SetCanMultiSelect(false);
    placeLeftOfScreenCentre(this);
    // Marks from an earlier showing are dropped, so every showing starts with no edition chosen.
    TextausgabenBox->uncheckAll();
    if (TextausgabenBox->fieldCount() > 1) {
        const int first = TextausgabenBox->firstEnabled();
        if (QAbstractButton *b = TextausgabenBox->field(first)) {
            // A button on a hidden page cannot take the focus at once, so the first page comes
            // forward briefly and the page chosen by StartTab() is then restored.
            const int seite = cxPageControl1->currentIndex();
            cxPageControl1->setCurrentIndex(0);
            b->setFocus();
            cxPageControl1->setCurrentIndex(seite);
        }
    }
}

void ParallelanzeigeDialog(QWidget *Owner, int StartTab, const TParallelanzeigeAuswahl &Auswahl,
                           TParallelanzeigeDialogResult &Result)
{
    // Reset before the dialog runs, so that after a cancel the caller finds `ok` false and no
    // editions from an earlier call. `VergleichErg` and `BibList` keep what they held.
    Result.ok = false;
    Result.Typ = einzelfenster;
    Result.Einzel.clear();
    TParallelanzeigeDlg dlg(ParallelanzeigeFelder(), Owner);
    dlg.StartTab(StartTab);
    dlg.Auswahl(Auswahl);
    if (dlg.exec() == QDialog::Accepted)
        dlg.ErgebnisFuellen(Result);
}
