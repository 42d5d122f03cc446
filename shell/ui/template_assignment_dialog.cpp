/*
 * Maintains the list that maps each edition to its template numbers for nine display targets, and
 * lets the user edit it. Free functions add the lines that loaded modules bring along and put a
 * single line back to its module's values; their short forms take the works from the global
 * handler, the long forms from a vector passed in. The main dialog edits a private copy, so the
 * settings change only when OK copies it back. Some lines have no list item, so item positions go
 * through FZeilen to reach list lines. New editions come from a second dialog that only gathers
 * BibNr values.
 */
#include "shell/ui/template_assignment_dialog.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/ui/template_choice_dialog.h"
#include "core/configuration_io.h"
#include "core/program_state.h"
#include "core/vocabulary/work_catalogue.h"
#include "shell/ui/dialog_buttons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Targets count from 1 but this array from 0, and the list stores target n in column n + 1. Target
// 4, for example, reads entry 3 here and column 5 of the list, so reordering these texts would
// label the wrong column.
const char *const kZielTexte[kVorlagenZiele] = {
    "Anzeige nach Stellenangabe",          "Anzeige nach Stichwortangabe",
    "Anzeige nach Begriffsangabe",         "Anzeige nach Notizenauswerten",
    "Anzeige von Parallelstellen",         "Anzeige von Anmerkungen",
    "Für neue interne Textverarbeitungen", "Grundeinstellung für externen Export",
    "Beim Öffnen einer Formularvorlage"};

const TZuordnungsWerk *werkMitBibNr(const TZuordnungsWerke &Werke, int32_t BibNr)
{
    // With duplicate numbers the first match wins. The result points into Werke and is valid only
    // while that vector is neither changed nor destroyed.
    for (const TZuordnungsWerk &w : Werke)
        if (w.BibNr == BibNr)
            return &w;
    return nullptr;
}

QString moduleigeneZuordnung(const TZuordnungsWerk &w)
{
    // An empty result means the module has no assignment of its own to offer, which is what the
    // reset relies on to choose between restoring and deleting a line.
    return w.InfDatei.isEmpty() ? QString() : TVorlagenZuordnung::HoleSpecialString(w.InfDatei);
}

// The name of template number Nr of the settings.
QString vorlagenBez(const TKnfHighData &Kfg, int Nr)
{
    // The number comes from an editable list, so one outside kVorlageMin to kVorlageMax yields an
    // empty name instead of a lookup with an invalid index.
    return Nr < kVorlageMin || Nr > kVorlageMax ? QString() : Kfg.Vorlage(Nr).Bez;
}

} // namespace

TZuordnungsWerke GeladeneZuordnungsWerke()
{
    TZuordnungsWerke l;
    if (!GlobalBibHandler)
        return l;
    // Slots count from 1. The counter is an int because a uint8_t would wrap from 255 to 0 and
    // could keep the loop from ending.
    for (int u = 1; u <= int(GlobalBibHandler->AnzBib()); ++u) {
        IWerk *w = GlobalBibHandler->Get_Werk(uint8_t(u));
        // Empty slots are left out, so positions in the result do not match slot numbers; later
        // lookups go by BibNr.
        if (!w)
            continue;
        TZuordnungsWerk z;
        z.BibNr = w->GetBibNr();
        const TBibDesc *d = GlobalDescHandler->BibDescOderNull(z.BibNr);
        // The long name from the description is preferred, and the handler's own name stands in
        // when the edition has no description.
        z.Name = d ? d->Langname() : GlobalBibHandler->HoleName(uint8_t(u));
        z.Vorlagenzuordnung = GlobalBibHandler->IstTis(uint8_t(u), tis2Vorlagenzuordnung);
        // The file is looked up only for modules with the flag; for the others InfDatei stays
        // empty.
        if (z.Vorlagenzuordnung)
            z.InfDatei = w->DateiExtSuchen(QStringLiteral("inf"));
        l.push_back(z);
    }
    return l;
}

void VorlagenZuordnungErgaenzen(TVorlagenZuordnung &Liste)
{
    // Without a handler the list stays untouched and does not even get its standard line, unlike
    // the long form called with an empty vector.
    if (GlobalBibHandler)
        VorlagenZuordnungErgaenzen(Liste, GeladeneZuordnungsWerke());
}

void VorlagenZuordnungErgaenzen(TVorlagenZuordnung &Liste, const TZuordnungsWerke &Werke)
{
    if (Liste.Count() == 0)
        Liste.AddIniString(QString(), 0);
    // Editions that already have a line are skipped, so the module's values do not overwrite what
    // the user has set.
    for (const TZuordnungsWerk &w : Werke)
        if (w.Vorlagenzuordnung && Liste.SucheBibNr(w.BibNr) < 0)
            Liste.AddIniString(moduleigeneZuordnung(w), w.BibNr);
}

void VorlagenZuordnungZuruecksetzen(TVorlagenZuordnung &Liste, int Zeile)
{
    if (GlobalBibHandler)
        VorlagenZuordnungZuruecksetzen(Liste, Zeile, GeladeneZuordnungsWerke());
}

void VorlagenZuordnungZuruecksetzen(TVorlagenZuordnung &Liste, int Zeile,
                                    const TZuordnungsWerke &Werke)
{
    // A line of -1, meaning no selection, ends here as well.
    if (Zeile < 0 || Zeile >= Liste.Count())
        return;
    const int32_t bibNr = Liste.HoleBibNr(Zeile);
    // The standard line carries BibNr 0 and belongs to no module, so there is nothing to reset it
    // to.
    const TZuordnungsWerk *w = bibNr > 0 ? werkMitBibNr(Werke, bibNr) : nullptr;
    if (!w)
        return;
    const QString eigene = moduleigeneZuordnung(*w);
    // A module with its own string gets that string entered again under the same number. Without
    // one the line is removed and the edition no longer has an entry of its own.
    if (!eigene.isEmpty())
        Liste.AddIniString(eigene, bibNr);
    else
        Liste.Delete(Zeile);
}

// --- the dialog -------------------------------------------------------------

TVorlagenZuordnungDlg::TVorlagenZuordnungDlg(TKnfHighData &Kfg, TZuordnungsWerke Werke,
                                             QWidget *parent)
    : TDialogForm(parent), FKfg(Kfg), FWerke(std::move(Werke))
{
    setObjectName(QStringLiteral("VorlagenZuordnungDlg"));
    HelpContext = 12026;
    setWindowTitle(QStringLiteral("Zuordnung der Vorlagen"));
    auto *haupt = new QHBoxLayout(this);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setMinimumWidth(220);
    haupt->addWidget(ListBox);
    auto *rechts = new QVBoxLayout;
    haupt->addLayout(rechts);
    auto *raster = new QGridLayout;
    rechts->addLayout(raster);
    // Panel and BitBtnEdit are indexed by target number, so element 0 stays null and the grid row
    // is n - 1.
    for (int n = 1; n <= kVorlagenZiele; ++n) {
        raster->addWidget(new QLabel(QString::fromUtf8(kZielTexte[n - 1]), this), n - 1, 0);
        auto *p = new QLabel(this);
        p->setObjectName(QStringLiteral("Panel%1").arg(n));
        p->setFrameShape(QFrame::StyledPanel);
        p->setMinimumWidth(180);
        raster->addWidget(p, n - 1, 1);
        Panel[size_t(n)] = p;
        auto *b = new QPushButton(QStringLiteral("..."), this);
        // The click handler recovers the target from this name through IndexFromName, so the
        // trailing number must stay equal to n.
        b->setObjectName(QStringLiteral("BitBtnEdit%1").arg(n));
        b->setToolTip(QStringLiteral("Zuordnung ändern"));
        b->setFixedWidth(28);
        raster->addWidget(b, n - 1, 2);
        BitBtnEdit[size_t(n)] = b;
        connect(b, &QPushButton::clicked, this,
                [this, b] { bearbeiten(IndexFromName(b->objectName())); });
    }
    auto *knoepfe = new QHBoxLayout;
    rechts->addStretch();
    rechts->addLayout(knoepfe);
    auto knopf = [this, knoepfe](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        knoepfe->addWidget(b);
        return b;
    };
    BitBtnHinzufuegen = knopf("BitBtnHinzufuegen", QStringLiteral("Hi&nzu"));
    BitBtnLoeschen = knopf("BitBtnLoeschen", QStringLiteral("&Löschen"));
    BitBtnLoeschen->setToolTip(QStringLiteral("Die Textausgabe aus der Liste löschen.\n"
                                              "Es wird wieder die Standardeinstellung verwendet."));
    BitBtnStandard = knopf("BitBtnStandard", QStringLiteral("&Standard"));
    BitBtnStandard->setToolTip(
        QStringLiteral("Auf die Standardeinstellung dieser\nTextausgabe zurückgehen."));
    knoepfe->addStretch();
    const TDialogKnoepfe k = dialogKnoepfe(this, knoepfe, {"BitBtnOk", QStringLiteral("OK")},
                                           {"BitBtnAbbruch", QStringLiteral("Abbruch")},
                                           {"BitBtnHilfe", QStringLiteral("&Hilfe")}, HelpContext);
    BitBtnOk = k.Ok;
    BitBtnAbbruch = k.Abbruch;
    BitBtnHilfe = k.Hilfe;

    connect(ListBox, &QListWidget::currentRowChanged, this, [this] { zeilenZeigen(); });
    // Delete and Standard run the same method, which decides by the module's string what happens.
    // zeilenZeigen enables at most one of the two at a time.
    connect(BitBtnLoeschen, &QPushButton::clicked, this, [this] { zuruecksetzen(); });
    connect(BitBtnStandard, &QPushButton::clicked, this, [this] { zuruecksetzen(); });
    connect(BitBtnHinzufuegen, &QPushButton::clicked, this, [this] { hinzufuegen(); });
    // The copy back comes before accept(), so the settings are already up to date when exec()
    // returns to the caller.
    connect(BitBtnOk, &QPushButton::clicked, this, [this] {
        uebernehmen();
        accept();
    });

    // Both choosers are replaceable members, so a caller can supply its own choice after
    // construction without opening the modal dialogs.
    VorlageWaehlen = [](QWidget *Owner) {
        return VorlageAuswaehlen(Owner, nullptr, nullptr, 13000074);
    };
    TextausgabenWaehlen = [](QWidget *Owner, const TZuordnungsWerke &W,
                             std::vector<int32_t> &BibNrn) {
        TVorlagenzuordnungHinzuDlg dlg(W, Owner);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        BibNrn = dlg.TextausgabenBox->markedBibNrs();
        return true;
    };

    if (FKfg.VorlagenZuordnung)
        TmpVorlagenZuordnung.Kopieren(*FKfg.VorlagenZuordnung);
    LoadText();
    // Filling comes last because it touches the list box, panels, buttons and working copy, which
    // must all exist by then.
    listeFuellen();
}

const TZuordnungsWerk *TVorlagenZuordnungDlg::werk(int32_t BibNr) const
{
    return werkMitBibNr(FWerke, BibNr);
}

int TVorlagenZuordnungDlg::ZeileVonEintrag(int Item) const
{
    return Item >= 0 && Item < int(FZeilen.size()) ? FZeilen[size_t(Item)] : -1;
}

int TVorlagenZuordnungDlg::AusgewaehlteZeile() const
{
    return ZeileVonEintrag(ListBox->currentRow());
}

void TVorlagenZuordnungDlg::ZeileWaehlen(int Zeile)
{
    // A line without a list item leaves the selection as it was.
    for (size_t i = 0; i < FZeilen.size(); ++i)
        if (FZeilen[i] == Zeile)
            ListBox->setCurrentRow(int(i));
}

void TVorlagenZuordnungDlg::listeFuellen()
{
    // The selection follows its edition, not its position.
    const int alt = AusgewaehlteZeile();
    const int32_t altBibNr = alt >= 0 ? TmpVorlagenZuordnung.HoleBibNr(alt) : -1;
    // Clearing and refilling would otherwise fire currentRowChanged while FZeilen is only partly
    // filled. Since the signal is blocked, zeilenZeigen is called by hand at the end.
    const QSignalBlocker sperre(ListBox);
    ListBox->clear();
    FZeilen.clear();
    for (int i = 0; i < TmpVorlagenZuordnung.Count(); ++i) {
        QString name;
        if (i == 0) {
            name = QStringLiteral("<<< Standard >>>");
        } else {
            const int32_t bibNr = TmpVorlagenZuordnung.HoleBibNr(i);
            if (bibNr <= 0)
                continue;
            if (const TBibDesc *d = GlobalDescHandler->BibDescOderNull(bibNr))
                name = d->Langname();
            if (name.isEmpty())
                if (const TZuordnungsWerk *w = werk(bibNr))
                    name = w->Name;
            // A line whose edition has no known name is hidden but stays in the working copy, so
            // OK still writes it back.
            if (name.isEmpty())
                continue;
        }
        ListBox->addItem(name);
        // Must run once for each added item, in the same order, or items would point at the wrong
        // lines.
        FZeilen.push_back(i);
    }
    // Falls back to the standard line when that was selected before or when the edition has left
    // the list.
    int neu = 0;
    if (altBibNr > 0)
        neu = std::max(0, TmpVorlagenZuordnung.SucheBibNr(altBibNr));
    // Row 0 is set first because ZeileWaehlen does nothing if the wanted line is hidden.
    ListBox->setCurrentRow(0);
    ZeileWaehlen(neu);
    zeilenZeigen();
}

void TVorlagenZuordnungDlg::zeilenZeigen()
{
    const int zeile = AusgewaehlteZeile();
    for (int n = 1; n <= kVorlagenZiele; ++n)
        Panel[size_t(n)]->setText(
            zeile >= 0
                ? QStringLiteral(" ")
                      + vorlagenBez(FKfg, TmpVorlagenZuordnung.HoleVorlageNummer(zeile, n + 1))
                : QString());
    const TZuordnungsWerk *w = zeile > 0 ? werk(TmpVorlagenZuordnung.HoleBibNr(zeile)) : nullptr;
    // A line whose module brings values can be reset but not deleted, and the other edition lines
    // can be deleted but not reset. The standard line allows neither.
    const bool modul = w && w->Vorlagenzuordnung;
    BitBtnStandard->setEnabled(zeile > 0 && modul);
    BitBtnLoeschen->setEnabled(zeile > 0 && !modul);
    for (int n = 1; n <= kVorlagenZiele; ++n)
        BitBtnEdit[size_t(n)]->setEnabled(zeile >= 0);
}

void TVorlagenZuordnungDlg::bearbeiten(int Ziel)
{
    const int zeile = AusgewaehlteZeile();
    if (zeile < 0 || Ziel < 1 || Ziel > kVorlagenZiele || !VorlageWaehlen)
        return;
    const int nr = VorlageWaehlen(this);
    // Zero or below means the choice was cancelled, and the old number stays.
    if (nr > 0)
        TmpVorlagenZuordnung.Setze(zeile, Ziel + 1, nr);
    zeilenZeigen();
}

void TVorlagenZuordnungDlg::zuruecksetzen()
{
    const int zeile = AusgewaehlteZeile();
    if (zeile <= 0)
        return;
    VorlagenZuordnungZuruecksetzen(TmpVorlagenZuordnung, zeile, FWerke);
    // Deleting a line shifts the ones after it, so the item mapping has to be rebuilt.
    listeFuellen();
}

void TVorlagenZuordnungDlg::hinzufuegen()
{
    std::vector<int32_t> gewaehlt;
    if (!TextausgabenWaehlen || !TextausgabenWaehlen(this, FWerke, gewaehlt))
        return;
    int32_t letzte = 0;
    // Editions that already have a line keep it. Choosing 5, 7 and 9 while 7 is present adds 5 and
    // 9 and then selects the line of 9.
    for (int32_t b : gewaehlt)
        if (b > 0 && TmpVorlagenZuordnung.SucheBibNr(b) < 0) {
            TmpVorlagenZuordnung.AddBibNr(b);
            letzte = b;
        }
    listeFuellen();
    if (letzte > 0)
        ZeileWaehlen(TmpVorlagenZuordnung.SucheBibNr(letzte));
}

void TVorlagenZuordnungDlg::uebernehmen()
{
    // The settings may come without a list; it is created here and owned by them. An existing
    // object is filled rather than replaced, so pointers to it stay valid.
    if (!FKfg.VorlagenZuordnung)
        FKfg.VorlagenZuordnung = std::make_unique<TVorlagenZuordnung>();
    FKfg.VorlagenZuordnung->Kopieren(TmpVorlagenZuordnung);
    // Set on each OK, even when nothing was edited.
    FKfg.KfgChanged = true;
}

// --- the add dialog -----------------------------------------------------------

TVorlagenzuordnungHinzuDlg::TVorlagenzuordnungHinzuDlg(const TZuordnungsWerke &Werke,
                                                       QWidget *parent)
    : TDialogForm(parent)
{
    setObjectName(QStringLiteral("VorlagenzuordnungHinzuDlg"));
    HelpContext = 12027;
    setWindowTitle(QStringLiteral("Textausgabe auswählen"));
    TextausgabenBox = new TTextausgabenMultiBox(QStringLiteral("Textausgaben"), this);
    TextausgabenBox->setObjectName(QStringLiteral("TextausgabenBox"));
    std::vector<TEditionField> felder;
    // Editions that already have a line are offered too; hinzufuegen filters them out afterwards.
    for (const TZuordnungsWerk &w : Werke)
        felder.push_back({w.BibNr, w.Name, true});
    TextausgabenBox->setFields(std::move(felder));
    QBoxLayout *knoepfe = nullptr;
    // panelZiel receives the layout pointer by reference, and the buttons are placed through it,
    // so this call must come first.
    PanelZiel = panelZiel(this, knoepfe);
    const TDialogKnoepfe k = dialogKnoepfe(this, knoepfe,
                                           {"BitBtnAnzeigen", QStringLiteral("Hinzu")},
                                           {"BitBtnAbbruch", QStringLiteral("Abbruch")},
                                           {"BitBtnHilfe", QStringLiteral("&Hilfe")}, HelpContext);
    BitBtnAnzeigen = k.Ok;
    BitBtnAbbruch = k.Abbruch;
    BitBtnHilfe = k.Hilfe;
    connect(BitBtnAnzeigen, &QPushButton::clicked, this, &QDialog::accept);
    LoadText();
    anordnen();
    placeLeftOfScreenCentre(this);
}

void TVorlagenzuordnungHinzuDlg::anordnen()
{
    // With size hints of 300 x 200 for the box and 250 x 40 for the panel, both become 300 wide,
    // the panel starts at 8 + 200 + 10 = 218 and the dialog measures 316 x 266. With the box
    // disabled its height is 0, the panel starts at 0 and the dialog is 48 high.
    const int breite = std::max(TextausgabenBox->sizeHint().width(), PanelZiel->sizeHint().width());
    const int boxHoehe = TextausgabenBox->isEnabled() ? TextausgabenBox->sizeHint().height() : 0;
    TextausgabenBox->setGeometry(8, 8, breite, boxHoehe);
    const int top = TextausgabenBox->isEnabled() ? 8 + boxHoehe + 10 : 0;
    PanelZiel->setGeometry(8, top, breite, PanelZiel->sizeHint().height());
    resize(breite + 16, top + PanelZiel->height() + 8);
}
