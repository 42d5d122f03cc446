/*
 * Builds nine settings pages, each a TFrameKfgBasis, and the factory that picks one of them by
 * node type. A page's constructor creates its controls and wires user input to Change. SetzeDaten
 * copies values from the TKnfData in the frame data into the controls, and Uebernehmen copies them
 * back on the pages that define it here. EnabledUndVisible, where a page has one, shows or greys
 * controls according to the availability table and to other controls. The order page and the
 * button for default fonts work differently: they change the settings directly through
 * XKfgFrameData. Loading must not look like user input, so the pages listen to signals that only
 * user action raises, or hold FLaden while they load.
 */
#include "settings/ui/settings_pages_general_frames.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_io.h"
#include "core/form_localisation.h"
#include "core/ui/form_localisation_ui.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/work_catalogue.h"
#include "platform/ui/skins.h"
#include "settings/ui/settings_pages_general_controls.h"
#include "shell/availability.h"
#include "shell/ui/window_communication.h"
#include "wordproc/ui/tav_radio_panel.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QToolButton>

using namespace kfgseiten;

namespace {

// Reads the global table at each call and caches nothing, so a page follows the table as it stands
// when its EnabledUndVisible runs.
bool vfg(TVerfuegbar V) { return GlobalVerfuegbar[V]; }

// Gives the page its object name and installs the outer layout. Passing Seite to the QVBoxLayout
// constructor makes the layout the page's own, so this is called once per page, before any control
// is placed.
QVBoxLayout *seitenLayout(TFrameKfgBasis *Seite, const char *Name)
{
    Seite->setObjectName(QString::fromLatin1(Name));
    auto *l = new QVBoxLayout(Seite);
    l->setContentsMargins(4, 4, 4, 4);
    return l;
}

// A panel whose own layout holds the controls placed into it.
QWidget *unterPanel(QWidget *Eltern, QBoxLayout *Layout, const char *Name, QVBoxLayout **Innen)
{
    auto *p = new QWidget(Eltern);
    p->setObjectName(QString::fromLatin1(Name));
    // Created with p as parent, so it becomes the panel's layout. Controls put into it turn into
    // children of the panel and are hidden and shown together with it.
    auto *l = new QVBoxLayout(p);
    // Without margins of its own the panel leaves its controls in line with those that sit
    // directly in the page.
    l->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(p);
    *Innen = l;
    return p;
}

// Adds one row of label and number field to Layout and returns the field. Min and Max bind values
// set by code as well as typed ones: with 2 and 99, a setValue(120) ends up as 99 and a
// setValue(1) as 2.
QSpinBox *zahlenfeld(QWidget *Eltern, QBoxLayout *Layout, const char *Name,
                     const QString &Beschriftung, int Min, int Max)
{
    auto *zeile = new QHBoxLayout;
    auto *l = new QLabel(Beschriftung, Eltern);
    auto *s = new QSpinBox(Eltern);
    s->setObjectName(QString::fromLatin1(Name));
    s->setRange(Min, Max);
    l->setBuddy(s);
    zeile->addWidget(l);
    zeile->addWidget(s);
    // The stretch takes up the spare width, which keeps the field next to its label.
    zeile->addStretch();
    Layout->addLayout(zeile);
    return s;
}

// Rows of the order page: the first character is the mark, which is not
// drawn; rows of works outside the order are grey unless selected.
class ReihenfolgeZeilenZeichner : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Draws a row in two passes: the style paints background, selection and focus for an item
    // without text, then the text follows without its mark. A row "-Abc" appears as "Abc" in the
    // disabled text colour, "+Abc" as "Abc" in the normal one; when selected, both use the
    // highlighted text colour.
    void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
               const QModelIndex &Index) const override
    {
        QStyleOptionViewItem o = Option;
        initStyleOption(&o, Index);
        // Read from the index, not from o.text, which is emptied below before the style draws.
        const QString zeile = Index.data(Qt::DisplayRole).toString();
        const bool aussen = zeile.startsWith(u'-');
        const bool gewaehlt = (o.state & QStyle::State_Selected) != 0;
        // Must be empty before drawControl, otherwise the style would draw the row text, mark
        // included, underneath the text drawn here.
        o.text.clear();
        // The option may carry no widget; the application style then stands in for the widget's
        // style.
        const QWidget *w = o.widget;
        QStyle *stil = w ? w->style() : QApplication::style();
        stil->drawControl(QStyle::CE_ItemViewItem, &o, Painter, w);
        const QPalette &p = o.palette;
        QColor farbe = gewaehlt ? p.color(QPalette::HighlightedText)
                                : (aussen ? p.color(QPalette::Disabled, QPalette::Text)
                                          : p.color(QPalette::Text));
        // The view uses the same painter for the rows that follow, so the pen colour set here has
        // to be undone.
        Painter->save();
        Painter->setPen(farbe);
        // Inset by 4 pixels on the left and 2 on the right, so the text does not touch the edge of
        // the selection.
        Painter->drawText(o.rect.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          zeile.mid(1));
        Painter->restore();
    }
};

} // namespace

// --- Nach Programmstart --------------------------------------------------------------

TFrameKfgProgrammstart::TFrameKfgProgrammstart(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    // The controls get the page or a panel inside it as parent, so Qt deletes them along with the
    // page and no destructor has to do it.
    QVBoxLayout *l = seitenLayout(this, "FrameKfgProgrammstart");
    Erklaerung(this, l, 120010210,
               QStringLiteral("Legen Sie fest, wie sich das Programm beim Start verhält."));
    CheckBoxVollbild = KontrollKaestchen(this, l, "CheckBoxVollbild",
                                         QStringLiteral("Hauptfenster als &Vollbild öffnen"));
    CheckBoxPrgInfo = KontrollKaestchen(this, l, "CheckBoxPrgInfo",
                                        QStringLiteral("Programm&information anzeigen"));
    CheckBoxStartAnzeige = KontrollKaestchen(this, l, "CheckBoxStartAnzeige",
                                             QStringLiteral("Textan&zeige öffnen"));
    CheckBoxPruefen = KontrollKaestchen(this, l, "CheckBoxPruefen",
                                        QStringLiteral("Textausgaben pr&üfen"));
    CheckBoxKB2603229 = KontrollKaestchen(this, l, "CheckBoxKB2603229",
                                          QStringLiteral("Fehler wegen Windows-Update umgehen"));
    CheckBoxAgendeDialog = KontrollKaestchen(
        this, l, "CheckBoxAgendeDialog",
        QStringLiteral("Dialogfenster \"Stellen bestimmen\" aufrufen"));
    // The box for the window position lives in a panel of its own, so that EnabledUndVisible can
    // take it off the page by hiding PanelLage.
    QVBoxLayout *innen = nullptr;
    PanelLage = unterPanel(this, l, "PanelLage", &innen);
    CheckBoxLageSpeichern = KontrollKaestchen(
        PanelLage, innen, "CheckBoxLageSpeichern",
        QStringLiteral("Lage des Hauptfensters wiederherstellen"));
    l->addStretch();

    // The two window options exclude each other.
    connect(CheckBoxVollbild, &QCheckBox::clicked, this, [this](bool An) {
        // Only switching on clears the other box; switching off leaves the other alone, so both
        // may be off. setChecked does not emit clicked, so the two handlers do not trigger each
        // other.
        if (An)
            CheckBoxLageSpeichern->setChecked(false);
    });
    connect(CheckBoxLageSpeichern, &QCheckBox::clicked, this, [this](bool An) {
        if (An)
            CheckBoxVollbild->setChecked(false);
    });
    // These connections have to come after the two above, as Qt runs slots in the order of
    // connection. Suppose full screen is on and the position box gets clicked: the first slot
    // clears full screen, then EnabledUndVisible finds it off and leaves the new tick in place.
    // The other way round, EnabledUndVisible would still see full screen on and remove the tick
    // just set.
    for (QCheckBox *c : {CheckBoxVollbild, CheckBoxPrgInfo, CheckBoxStartAnzeige, CheckBoxPruefen,
                         CheckBoxKB2603229, CheckBoxAgendeDialog, CheckBoxLageSpeichern}) {
        connect(c, &QCheckBox::clicked, this, [this, c] {
            EnabledUndVisible();
            Change(c);
        });
    }
    // Comes last in each page constructor here, when the controls already exist; a new control
    // belongs above it.
    KontextmenuesUnterdruecken();
}

// Shows the position panel if it is available and settles the conflict of the two window options
// in favour of full screen. If the settings hold both as true, this clears the position box, and
// the next Uebernehmen stores false for it.
void TFrameKfgProgrammstart::EnabledUndVisible()
{
    PanelLage->setVisible(vfg(vfgKfgLage));
    if (CheckBoxVollbild->isChecked())
        CheckBoxLageSpeichern->setChecked(false);
}

// Loads the boxes. The base class gets the data before the null test, so it is told about a
// missing Kfg too; the boxes then keep their former state. setChecked emits no clicked, so loading
// is not reported as a change.
void TFrameKfgProgrammstart::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (!Daten.Kfg)
        return;
    const TKnfData &k = *Daten.Kfg;
    CheckBoxVollbild->setChecked(k.GetBool(kbVollbild));
    CheckBoxPrgInfo->setChecked(k.GetBool(kbPrgInfo));
    CheckBoxStartAnzeige->setChecked(k.GetBool(kbStartAnzeige));
    CheckBoxPruefen->setChecked(k.GetBool(kbPruefen));
    CheckBoxKB2603229->setChecked(k.GetBool(kbKB2603229));
    CheckBoxAgendeDialog->setChecked(k.GetBool(kbAgendeDialog));
    CheckBoxLageSpeichern->setChecked(k.GetBool(kbLageSpeichern));
}

// Writes to the settings passed in, not to those remembered from SetzeDaten, so the caller decides
// which object receives the values. The position box is written even while its panel is hidden.
void TFrameKfgProgrammstart::Uebernehmen(TKfgFrameData Daten)
{
    if (!Daten.Kfg)
        return;
    TKnfData &k = *Daten.Kfg;
    k.SetBool(kbVollbild, CheckBoxVollbild->isChecked());
    k.SetBool(kbPrgInfo, CheckBoxPrgInfo->isChecked());
    k.SetBool(kbStartAnzeige, CheckBoxStartAnzeige->isChecked());
    k.SetBool(kbPruefen, CheckBoxPruefen->isChecked());
    k.SetBool(kbKB2603229, CheckBoxKB2603229->isChecked());
    k.SetBool(kbAgendeDialog, CheckBoxAgendeDialog->isChecked());
    k.SetBool(kbLageSpeichern, CheckBoxLageSpeichern->isChecked());
}

// --- Stellenangabe -----------------------------------------------------------------------

TFrameKfgStellen::TFrameKfgStellen(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    QVBoxLayout *l = seitenLayout(this, "FrameKfgStellen");
    Erklaerung(this, l, 120010410,
               QStringLiteral("Legen Sie fest, wie Stellenangaben gelesen und Stellenlisten "
                              "sortiert werden."));
    // The numbers 0 to 2 are what kiKonvention stores, so renumbering the buttons would change the
    // meaning of settings already saved.
    PanelKonvention = RadioGruppe(this, l, "GroupBoxKonvention",
                                  QStringLiteral("&Angabe der Stellenangabe"), "PanelKonvention",
                                  {{0, QStringLiteral("&Je nach Textausgabe")},
                                   {1, QStringLiteral("Deuts&ch / Englisch (z.B. Joh 3,16)")},
                                   {2, QStringLiteral("&Französisch / Englisch (z.B. Joh 3.16)")}});
    // This outer group box is the parent of the three sort groups, so hiding it hides them all.
    PanelSortierung = new QGroupBox(QStringLiteral("&Sortierung von Stellenlisten"), this);
    PanelSortierung->setObjectName(QStringLiteral("PanelSortierung"));
    auto *sl = new QVBoxLayout(PanelSortierung);
    // One row of the table below: the object names of group and panel, the title, and the caption
    // of the second button, which differs from group to group.
    struct Zeile {
        const char *gruppe;
        const char *panel;
        QString titel;
        QString zweite;
    };
    // Runs in step with zeilen: entry i receives the panel built from row i, so row 1, the
    // reference group, fills PanelSortVerweis. Both arrays need the same order and length, since
    // the loop takes its bound from zeilen alone. Addresses of the members are stored because the
    // panels do not exist yet.
    TTavRadioPanel **ziele[] = {&PanelSortEingabe, &PanelSortVerweis, &PanelSortDatei};
    const Zeile zeilen[] = {
        {"GroupBoxSortEingabe", "PanelSortEingabe", QStringLiteral("Nach Eingabe"),
         QStringLiteral("wie in Eingabe")},
        {"GroupBoxSortVerweis", "PanelSortVerweis", QStringLiteral("Nach Verweis"),
         QStringLiteral("wie im Verweis")},
        {"GroupBoxSortDatei", "PanelSortDatei", QStringLiteral("Aus Datei"),
         QStringLiteral("wie in Datei")},
    };
    // In each group the button numbered 1 stands first and 0 second. The numbers match what
    // SetzeDaten sets, 1 for a true flag and 0 for a false one, so they must stay with their
    // captions if the buttons are rearranged. The nullptr declines the group box, which is not
    // needed because the three are hidden together through PanelSortierung.
    for (size_t i = 0; i < std::size(zeilen); ++i) {
        *ziele[i] = RadioGruppe(
            PanelSortierung, sl, zeilen[i].gruppe, zeilen[i].titel, zeilen[i].panel,
            {{1, QStringLiteral("wie in Textausgabe")}, {0, zeilen[i].zweite}}, nullptr, true);
    }
    l->addWidget(PanelSortierung);
    l->addStretch();
    // The radio panels report through a callback instead of a Qt signal. One handler serves all
    // four, because the panel passes itself as Sender.
    for (TTavRadioPanel *p : {PanelKonvention, PanelSortEingabe, PanelSortVerweis, PanelSortDatei})
        p->OnClick = [this](TTavRadioPanel *Sender) { Change(Sender); };
    KontextmenuesUnterdruecken();
}

// Hides the three sort groups together by way of their common parent; the convention group has no
// availability flag and stays.
void TFrameKfgStellen::EnabledUndVisible() { PanelSortierung->setVisible(vfg(vfgStLstSrt)); }

// Maps the stored convention straight to a button number, and each sort flag to 1 for true or 0
// for false. Uebernehmen reverses the same mapping.
void TFrameKfgStellen::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (!Daten.Kfg)
        return;
    const TKnfData &k = *Daten.Kfg;
    PanelKonvention->SetItemIndex(k.GetInt(kiKonvention));
    PanelSortEingabe->SetItemIndex(k.GetBool(kbSortStLstEingabe) ? 1 : 0);
    PanelSortVerweis->SetItemIndex(k.GetBool(kbSortStLstVerweis) ? 1 : 0);
    PanelSortDatei->SetItemIndex(k.GetBool(kbSortStLstDatei) ? 1 : 0);
}

void TFrameKfgStellen::Uebernehmen(TKfgFrameData Daten)
{
    if (!Daten.Kfg)
        return;
    TKnfData &k = *Daten.Kfg;
    // A stored convention no button stands for stays as it is.
    if (const int n = PanelKonvention->ItemIndex(); n >= 0)
        k.SetInt(kiKonvention, n);
    // Button 1 gives true. Button 0 and a negative index, which stands for no choice, both give
    // false, so a flag is written in any case, unlike the convention above.
    k.SetBool(kbSortStLstEingabe, PanelSortEingabe->ItemIndex() > 0);
    k.SetBool(kbSortStLstVerweis, PanelSortVerweis->ItemIndex() > 0);
    k.SetBool(kbSortStLstDatei, PanelSortDatei->ItemIndex() > 0);
}

// --- Verweisauswertung-Optionen ---------------------------------------------------------------

TFrameKfgVerweise::TFrameKfgVerweise(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    QVBoxLayout *l = seitenLayout(this, "FrameKfgVerweise");
    Erklaerung(this, l, 120010910,
               QStringLiteral("Legen Sie fest, wie Verweise im Text ausgewertet werden."));
    CheckBoxMaushand = KontrollKaestchen(this, l, "CheckBoxMaushand",
                                         QStringLiteral("Maushand bei Verweisen"));
    CheckBoxNebenfBeiMaushand = KontrollKaestchen(
        this, l, "CheckBoxNebenfBeiMaushand",
        QStringLiteral("Verweis in Nebenfenster auch ohne Kli&ck"));
    // The automatic update box sits in its own panel so that it can be hidden on its own.
    QVBoxLayout *innen = nullptr;
    PanelAutoverweise = unterPanel(this, l, "PanelAutoverweise", &innen);
    CheckBoxAutoverweise = KontrollKaestchen(
        PanelAutoverweise, innen, "CheckBoxAutoverweise",
        QStringLiteral("Nebenfenster automatisch aktualisieren"));
    // The last argument fetches the surrounding group box as well. EnabledUndVisible hides that
    // box, which removes the title together with the buttons.
    PanelStrgDoppelklick = RadioGruppe(
        this, l, "GroupBoxDoppelklick", QStringLiteral("Verhalten bei Doppelklick"),
        "PanelStrgDoppelklick",
        {{0, QStringLiteral("Doppelklick in aktuelles, +Strg in neues Fenster")},
         {1, QStringLiteral("Doppelklick in neues, +Strg in aktuelles Fenster")}},
        &GroupBoxDoppelklick);
    l->addStretch();
    // Only this box reacts at once; the others reach the settings on Apply
    // or when the page loses the focus.
    connect(CheckBoxMaushand, &QCheckBox::clicked, this, [this] {
        // The box for showing references without a click is enabled according to this one, so it
        // has to be brought up to date on each click.
        EnabledUndVisible();
        Change(CheckBoxMaushand);
    });
    KontextmenuesUnterdruecken();
}

// Two separate conditions govern the box for references without a click: it is visible if both the
// hand cursor and the text side window are available, and enabled while the hand cursor box is
// ticked. Greying does not clear its tick.
void TFrameKfgVerweise::EnabledUndVisible()
{
    CheckBoxMaushand->setVisible(vfg(vfgEMausHnd));
    CheckBoxNebenfBeiMaushand->setVisible(vfg(vfgEMausHnd) && vfg(vfgNfText));
    CheckBoxNebenfBeiMaushand->setEnabled(CheckBoxMaushand->isChecked());
    PanelAutoverweise->setVisible(vfg(vfgAutoVerw));
    GroupBoxDoppelklick->setVisible(vfg(vfgZiel));
}

// Loads the controls and turns the double click flag into a button number, false into 0 and true
// into 1. The enabled state is not touched here but in EnabledUndVisible.
void TFrameKfgVerweise::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (!Daten.Kfg)
        return;
    const TKnfData &k = *Daten.Kfg;
    CheckBoxMaushand->setChecked(k.GetBool(kbMaushand));
    CheckBoxNebenfBeiMaushand->setChecked(k.GetBool(kbNebenfBeiMaushand));
    CheckBoxAutoverweise->setChecked(k.GetBool(kbAutoverweise));
    PanelStrgDoppelklick->SetItemIndex(k.GetBool(kbStrgDoppelklick) ? 1 : 0);
}

// The greyed box is stored with its tick as well: with the hand cursor off and the dependent box
// ticked, kbNebenfBeiMaushand is written as true and the choice survives until the hand cursor is
// switched on again.
void TFrameKfgVerweise::Uebernehmen(TKfgFrameData Daten)
{
    if (!Daten.Kfg)
        return;
    TKnfData &k = *Daten.Kfg;
    k.SetBool(kbMaushand, CheckBoxMaushand->isChecked());
    k.SetBool(kbNebenfBeiMaushand, CheckBoxNebenfBeiMaushand->isChecked());
    k.SetBool(kbAutoverweise, CheckBoxAutoverweise->isChecked());
    k.SetBool(kbStrgDoppelklick, PanelStrgDoppelklick->ItemIndex() == 1);
}

// --- Verweisauswertung-Texte ----------------------------------------------------------------

TFrameKfgReihenfolgenEinzel::TFrameKfgReihenfolgenEinzel(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    QVBoxLayout *l = seitenLayout(this, "FrameKfgReihenfolgenEinzel");
    auto *zeile = new QHBoxLayout;
    // The list has no text for works that cannot be resolved, so its row numbers differ from
    // positions in the order; FPositionen translates between them.
    ListBoxReihenfolge = new QListWidget(this);
    ListBoxReihenfolge->setObjectName(QStringLiteral("ListBoxReihenfolge"));
    // setItemDelegate does not take ownership, so the list is given as parent to have the delegate
    // deleted with it.
    ListBoxReihenfolge->setItemDelegate(new ReihenfolgeZeilenZeichner(ListBoxReihenfolge));
    ListBoxReihenfolge->setSelectionMode(QAbstractItemView::SingleSelection);
    zeile->addWidget(ListBoxReihenfolge, 1);
    auto *knoepfe = new QVBoxLayout;
    BtnAufwaerts = Knopf(this, knoepfe, "BtnAufwaerts", QStringLiteral("Au&fwärts"));
    BtnAbwaerts = Knopf(this, knoepfe, "BtnAbwaerts", QStringLiteral("Ab&wärts"));
    knoepfe->addStretch();
    zeile->addLayout(knoepfe);
    l->addLayout(zeile, 1);
    // currentRowChanged also fires when code moves the row, so the buttons follow the reselection
    // in verschieben and in a refill, not just the mouse and keyboard.
    connect(ListBoxReihenfolge, &QListWidget::currentRowChanged, this,
            [this] { KnoepfeAktualisieren(); });
    connect(BtnAufwaerts, &QPushButton::clicked, this, [this] { Aufwaerts(); });
    connect(BtnAbwaerts, &QPushButton::clicked, this, [this] { Abwaerts(); });
    // The list is still empty, so this starts the page with both buttons disabled.
    KnoepfeAktualisieren();
    KontextmenuesUnterdruecken();
}

// The order number has to be stored before the fill, which reads it. There is no null test here
// because KfgToControlsReihenfolge checks the settings itself and leaves the list empty without
// them.
void TFrameKfgReihenfolgenEinzel::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    AktReihenfolgeNr = Daten.Reihenfolge;
    KfgToControlsReihenfolge();
}

// Rebuilds the rows and FPositionen from the order chosen by AktReihenfolgeNr. It works on
// XKfgFrameData, so verschieben can call it again without any data passed in. An order number
// outside the stored orders, or missing settings, gives an empty list.
void TFrameKfgReihenfolgenEinzel::KfgToControlsReihenfolge()
{
    // Noted before clear, which drops the current row.
    const int gewaehlt = ListBoxReihenfolge->currentRow();
    ListBoxReihenfolge->clear();
    FPositionen.clear();
    TKnfData *k = XKfgFrameData.Kfg;
    if (k && AktReihenfolgeNr >= 0 && AktReihenfolgeNr < int(k->KfgData.Reihenfolgen.size())) {
        IReihenfolge *r = k->KfgData.Reihenfolgen[size_t(AktReihenfolgeNr)].get();
        // A null order ends the loop before its first pass, since r is tested ahead of Count.
        for (int i = 0; r && i < r->Count(); ++i) {
            const int32_t nr = r->GetItems(i);
            const TBibDesc *d = GlobalDescHandler->BibDescOderNull(nr);
            // Entries without a description are left out of the list but remain in the order.
            // Without a GlobalBibHandler no entry is listed at all.
            if (!d || !GlobalBibHandler)
                continue;
            const uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(nr);
            // Zero means no edition was found for this number; the entry keeps its place in the
            // order but gets no row.
            if (u == 0)
                continue;
            bool dabei = false;
            // Decides between the marks. Order 1 marks all its rows with '+', order 2 those
            // without tisNVerweisBibel, order 3 those with tis2Stichwort. With another number the
            // rows get '-' and are drawn grey.
            switch (AktReihenfolgeNr) {
            case 1:
                dabei = true;
                break;
            case 2:
                dabei = !GlobalBibHandler->IstTis(u, tisNVerweisBibel);
                break;
            case 3:
                dabei = GlobalBibHandler->IstTis(u, tis2Stichwort);
                break;
            default:
                break;
            }
            // The mark becomes the first character of the row text, where
            // ReihenfolgeZeilenZeichner looks for it and cuts it off.
            ListBoxReihenfolge->addItem(QString(dabei ? u'+' : u'-') + d->LName);
            // Has to go with each addItem, so that FPositionen[row] is the entry's position in the
            // order. With four entries of which number 1 is skipped, it becomes 0, 2, 3, and row 1
            // stands for entry 2.
            FPositionen.push_back(i);
        }
        LoescheFehler();
    }
    // The former row number is selected again as long as the new list is that long; otherwise no
    // row is restored.
    if (gewaehlt >= 0 && gewaehlt < ListBoxReihenfolge->count())
        ListBoxReihenfolge->setCurrentRow(gewaehlt);
    // Also covers the case where no row was restored, so no signal from a reselection can be
    // relied on.
    KnoepfeAktualisieren();
}

// Without a current row, which counts as -1, both buttons are off. With three rows, row 0 allows
// only down, row 2 only up, and row 1 both; a single row allows neither.
void TFrameKfgReihenfolgenEinzel::KnoepfeAktualisieren()
{
    const int z = ListBoxReihenfolge->currentRow();
    BtnAufwaerts->setEnabled(z > 0);
    BtnAbwaerts->setEnabled(z >= 0 && z < ListBoxReihenfolge->count() - 1);
}

void TFrameKfgReihenfolgenEinzel::Aufwaerts() { verschieben(-1); }

void TFrameKfgReihenfolgenEinzel::Abwaerts() { verschieben(1); }

// Moves the current row by Richtung, -1 for up and 1 for down, by swapping two entries in the
// order itself. The change is therefore already in the settings when Change reports it, and no
// step that copies from the controls is needed.
void TFrameKfgReihenfolgenEinzel::verschieben(int Richtung)
{
    const int z = ListBoxReihenfolge->currentRow();
    const int ziel = z + Richtung;
    TKnfData *k = XKfgFrameData.Kfg;
    // z needs its own test: without a current row z is -1, and moving down would give the valid
    // looking target 0. The tests against FPositionen also cover AktReihenfolgeNr, since positions
    // are recorded only if that number was within the stored orders at the last fill.
    if (!k || z < 0 || ziel < 0 || ziel >= int(FPositionen.size()) || z >= int(FPositionen.size()))
        return;
    IReihenfolge *r = k->KfgData.Reihenfolgen[size_t(AktReihenfolgeNr)].get();
    if (!r)
        return;
    // Swapped with the neighbouring listed row, so that what the user sees
    // moves by one row whatever unlisted entries lie between.
    const int a = FPositionen[size_t(z)];
    // With positions 0, 2, 3, moving row 1 up swaps entries 2 and 0; the unlisted entry 1 stays
    // where it is.
    const int b = FPositionen[size_t(ziel)];
    // Kept aside because the next line overwrites position a.
    const int32_t na = r->GetItems(a);
    r->SetItems(a, r->GetItems(b));
    r->SetItems(b, na);
    // Must precede the refill, which remembers the current row and selects it again. That way the
    // selection travels with the moved work, and repeated clicks keep moving the same one.
    ListBoxReihenfolge->setCurrentRow(ziel);
    KfgToControlsReihenfolge();
    Change(Richtung < 0 ? BtnAufwaerts : BtnAbwaerts);
}

// --- Benutzeroberfläche ------------------------------------------------------------------------

TFrameKfgOberflaeche::TFrameKfgOberflaeche(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    QVBoxLayout *l = seitenLayout(this, "FrameKfgOberflaeche");
    Erklaerung(this, l, 120010510,
               QStringLiteral("Legen Sie fest, wie die Programmoberfläche aussieht."));
    CheckBoxTxAusKurz = KontrollKaestchen(this, l, "CheckBoxTxAusKurz",
                                          QStringLiteral("Kur&zbezeichnungen für Textausgaben"));
    CheckBoxChildVollbild = KontrollKaestchen(
        this, l, "CheckBoxChildVollbild", QStringLiteral("A&rbeitsfenster als Vollbild öffnen"));
    CheckBoxKfgAssistent = KontrollKaestchen(
        this, l, "CheckBoxKfgAssistent", QStringLiteral("&Assistent für Programmeinstellungen"));
    // Both combo boxes share PanelThemes, so one availability flag covers them.
    QVBoxLayout *innen = nullptr;
    PanelThemes = unterPanel(this, l, "PanelThemes", &innen);
    ComboBoxSkin = new QComboBox(PanelThemes);
    ComboBoxSkin->setObjectName(QStringLiteral("ComboBoxSkin"));
    ComboBoxSkin->addItems(platform::skinNames());
    // An explicit hide outlasts the showing of the parent, so this box stays invisible even when
    // EnabledUndVisible shows PanelThemes. It still carries the stored skin from SetzeDaten to
    // Uebernehmen.
    ComboBoxSkin->setVisible(false);
    innen->addWidget(ComboBoxSkin);
    ComboBoxSymbolDesign = new QComboBox(PanelThemes);
    ComboBoxSymbolDesign->setObjectName(QStringLiteral("ComboBoxSymbolDesign"));
    // The position in this list is the value stored as kiSymbolDesign, so entries may be added at
    // the end but not reordered.
    ComboBoxSymbolDesign->addItems({QStringLiteral("Klassisch"),
                                    QStringLiteral("Orvada - kleine Symbole"),
                                    QStringLiteral("Orvada - große Symbole")});
    // Hidden in the same way as the skin box, while still holding its value between load and
    // apply.
    ComboBoxSymbolDesign->setVisible(false);
    innen->addWidget(ComboBoxSymbolDesign);
    l->addStretch();
    // No call of EnabledUndVisible is needed here, because nothing on this page depends on a tick.
    for (QCheckBox *c : {CheckBoxTxAusKurz, CheckBoxChildVollbild, CheckBoxKfgAssistent})
        connect(c, &QCheckBox::clicked, this, [this, c] { Change(c); });
    KontextmenuesUnterdruecken();
}

// The two boxes for short names and full screen windows have no flag and are left alone.
void TFrameKfgOberflaeche::EnabledUndVisible()
{
    CheckBoxKfgAssistent->setVisible(vfg(vfgKfgAssi));
    PanelThemes->setVisible(vfg(vfgThemes));
}

// Loads the boxes and selects the stored skin by its name and the symbol design by its number.
void TFrameKfgOberflaeche::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (!Daten.Kfg)
        return;
    const TKnfData &k = *Daten.Kfg;
    CheckBoxTxAusKurz->setChecked(k.GetBool(kbTxAusKurz));
    CheckBoxChildVollbild->setChecked(k.GetBool(kbChildVollbild));
    CheckBoxKfgAssistent->setChecked(k.GetBool(kbKfgAssistent));
    // A skin this platform does not know still goes back as it was.
    const QString skin = k.GetString(ksSkin);
    int i = ComboBoxSkin->findText(skin);
    // The unknown name is appended and selected: with three known skins it gets index 3. Loading
    // the same name again finds that entry, so it is not added twice.
    if (i < 0) {
        ComboBoxSkin->addItem(skin);
        i = ComboBoxSkin->count() - 1;
    }
    ComboBoxSkin->setCurrentIndex(i);
    // A number outside the list leaves the box without a current entry, index -1, and Uebernehmen
    // then does not touch the stored number.
    ComboBoxSymbolDesign->setCurrentIndex(k.GetInt(kiSymbolDesign));
}

// Writes the ticks in any case, but skin and symbol design only if an entry is current, so that
// the absence of a choice does not overwrite a stored value.
void TFrameKfgOberflaeche::Uebernehmen(TKfgFrameData Daten)
{
    if (!Daten.Kfg)
        return;
    TKnfData &k = *Daten.Kfg;
    k.SetBool(kbTxAusKurz, CheckBoxTxAusKurz->isChecked());
    k.SetBool(kbChildVollbild, CheckBoxChildVollbild->isChecked());
    k.SetBool(kbKfgAssistent, CheckBoxKfgAssistent->isChecked());
    if (ComboBoxSkin->currentIndex() >= 0)
        k.SetString(ksSkin, ComboBoxSkin->currentText());
    if (ComboBoxSymbolDesign->currentIndex() >= 0)
        k.SetInt(kiSymbolDesign, ComboBoxSymbolDesign->currentIndex());
}

// --- Nebenfenster -----------------------------------------------------------------------------

TFrameKfgSymbolleisten::TFrameKfgSymbolleisten(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    QVBoxLayout *l = seitenLayout(this, "FrameKfgSymbolleisten");
    Erklaerung(this, l, 120070010,
               QStringLiteral("Wählen Sie, welche Nebenfenster angezeigt werden."));
    CheckBoxInhalt = KontrollKaestchen(this, l, "CheckBoxInhalt", QStringLiteral("&Inhalt"));
    CheckBoxFavoriten = KontrollKaestchen(this, l, "CheckBoxFavoriten",
                                          QStringLiteral("&Favoriten"));
    CheckBoxVerlauf = KontrollKaestchen(this, l, "CheckBoxVerlauf", QStringLiteral("&Verlauf"));
    CheckBoxText = KontrollKaestchen(this, l, "CheckBoxText", QStringLiteral("&Text"));
    CheckBoxGrafik = KontrollKaestchen(this, l, "CheckBoxGrafik",
                                       QStringLiteral("&Grafik/Tabelle"));
    CheckBoxKarte = KontrollKaestchen(this, l, "CheckBoxKarte", QStringLiteral("&Karte"));
    CheckBoxRecherche = KontrollKaestchen(this, l, "CheckBoxRecherche",
                                          QStringLiteral("Auto-&Recherche"));
    l->addStretch();
    // The boxes are independent of each other, so a click is just reported. c is captured by
    // value, since the loop variable is gone by the time of a click.
    for (QCheckBox *c : {CheckBoxInhalt, CheckBoxFavoriten, CheckBoxVerlauf, CheckBoxText,
                         CheckBoxGrafik, CheckBoxKarte, CheckBoxRecherche})
        connect(c, &QCheckBox::clicked, this, [this, c] { Change(c); });
    KontextmenuesUnterdruecken();
}

// Favourites and history share one flag and appear or vanish together. The contents box has no
// flag and is not touched.
void TFrameKfgSymbolleisten::EnabledUndVisible()
{
    CheckBoxFavoriten->setVisible(vfg(vfgFavVlauf));
    CheckBoxVerlauf->setVisible(vfg(vfgFavVlauf));
    CheckBoxText->setVisible(vfg(vfgNfText));
    CheckBoxGrafik->setVisible(vfg(vfgNfGrafik));
    CheckBoxKarte->setVisible(vfg(vfgKarte));
    CheckBoxRecherche->setVisible(vfg(vfgRecherche));
}

// Loads all boxes, including those EnabledUndVisible hides, so that each holds its stored value
// when Uebernehmen reads it.
void TFrameKfgSymbolleisten::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (!Daten.Kfg)
        return;
    const TKnfData &k = *Daten.Kfg;
    CheckBoxInhalt->setChecked(k.GetBool(kbWlNebenfInhalt));
    CheckBoxFavoriten->setChecked(k.GetBool(kbWlNebenfFavoriten));
    CheckBoxVerlauf->setChecked(k.GetBool(kbWlNebenfVerlauf));
    CheckBoxText->setChecked(k.GetBool(kbWlNebenfText));
    CheckBoxGrafik->setChecked(k.GetBool(kbWlNebenfGrafik));
    CheckBoxKarte->setChecked(k.GetBool(kbWlNebenfKarte));
    CheckBoxRecherche->setChecked(k.GetBool(kbWlNebenfRecherche));
}

// A hidden box still holds the value loaded by SetzeDaten, so a side window that is not available
// keeps its stored setting through an Apply.
void TFrameKfgSymbolleisten::Uebernehmen(TKfgFrameData Daten)
{
    if (!Daten.Kfg)
        return;
    TKnfData &k = *Daten.Kfg;
    k.SetBool(kbWlNebenfInhalt, CheckBoxInhalt->isChecked());
    k.SetBool(kbWlNebenfFavoriten, CheckBoxFavoriten->isChecked());
    k.SetBool(kbWlNebenfVerlauf, CheckBoxVerlauf->isChecked());
    k.SetBool(kbWlNebenfText, CheckBoxText->isChecked());
    k.SetBool(kbWlNebenfGrafik, CheckBoxGrafik->isChecked());
    k.SetBool(kbWlNebenfKarte, CheckBoxKarte->isChecked());
    k.SetBool(kbWlNebenfRecherche, CheckBoxRecherche->isChecked());
}

// --- Hebräisch ---------------------------------------------------------------------------------

TFrameKfgHebraeisch::TFrameKfgHebraeisch(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    QVBoxLayout *l = seitenLayout(this, "FrameKfgHebraeisch");
    Erklaerung(this, l, 120010610,
               QStringLiteral("Die Breite hebräischer Zeilen, wenn Text aus dem Programm "
                              "übertragen wird."));
    // The range 2 to 99 also applies on loading: a stored width of 120 shows as 99, and that is
    // the number Uebernehmen then writes.
    SpinEditBreite = zahlenfeld(this, l, "SpinEditBreite", QStringLiteral("Breite"), 2, 99);
    l->addStretch();
    // Unlike clicked on a check box, valueChanged fires for setValue too, so FLaden keeps loading
    // from being reported as user input.
    connect(SpinEditBreite, &QSpinBox::valueChanged, this, [this] {
        if (!FLaden)
            Change(SpinEditBreite);
    });
    KontextmenuesUnterdruecken();
}

void TFrameKfgHebraeisch::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (!Daten.Kfg)
        return;
    // Held just around setValue. The early return above comes before it, so the flag cannot stay
    // set and silence later input.
    FLaden = true;
    SpinEditBreite->setValue(Daten.Kfg->GetInt(kiHebraeischBreite));
    FLaden = false;
}

// Needs no reading of FLaden: it takes whatever number the field shows, which its range keeps
// between 2 and 99.
void TFrameKfgHebraeisch::Uebernehmen(TKfgFrameData Daten)
{
    if (Daten.Kfg)
        Daten.Kfg->SetInt(kiHebraeischBreite, SpinEditBreite->value());
}

// --- Synopse/Vergleichsfenster ------------------------------------------------------------------

TFrameKfgSynopseFarbe::TFrameKfgSynopseFarbe(const QString &Beschriftung, QWidget *Parent)
    : QWidget(Parent)
{
    // One colour row: caption, a swatch showing the colour and a button for choosing another. The
    // caption takes the spare width, so in rows below one another swatches and buttons line up on
    // the right.
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    LabelFarbe = new QLabel(Beschriftung, this);
    LabelFarbe->setObjectName(QStringLiteral("LabelFarbe"));
    ShapeFarbe = new QLabel(this);
    ShapeFarbe->setObjectName(QStringLiteral("ShapeFarbe"));
    ShapeFarbe->setFixedSize(40, 18);
    ShapeFarbe->setFrameShape(QFrame::Box);
    ButtonFarbe = new QToolButton(this);
    ButtonFarbe->setObjectName(QStringLiteral("ButtonFarbe"));
    ButtonFarbe->setText(QStringLiteral("..."));
    l->addWidget(LabelFarbe, 1);
    l->addWidget(ShapeFarbe);
    l->addWidget(ButtonFarbe);
    connect(ButtonFarbe, &QToolButton::clicked, this, [this] { FarbeAuswaehlen(); });
    // Gives FFarbe and the swatch a common start, black; it needs ShapeFarbe and so comes after
    // the controls are created.
    SetFarbe(0);
}

// Keeps the lower 24 bits, so 0xFF123456 becomes 0x123456, and repaints the swatch so that both
// agree. OnChange is not called, which lets a page load colours without reporting a change.
void TFrameKfgSynopseFarbe::SetFarbe(uint32_t Wert)
{
    FFarbe = Wert & 0xFFFFFF;
    HintergrundSetzen(ShapeFarbe, FFarbe);
}

void TFrameKfgSynopseFarbe::FarbeAuswaehlen()
{
    // The dialog works on a copy, so a cancelled choice leaves the colour and the swatch as they
    // were.
    uint32_t f = FFarbe;
    if (!FarbeWaehlen(this, f))
        return;
    SetFarbe(f);
    // Called after SetFarbe, so a listener that reads the colour gets the new one. The callback is
    // optional and may be unset.
    if (OnChange)
        OnChange();
}

TFrameKfgSynopse::TFrameKfgSynopse(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    QVBoxLayout *l = seitenLayout(this, "FrameKfgSynopse");
    Erklaerung(this, l, 120106010,
               QStringLiteral("Legen Sie fest, wie Synopse und Vergleichsfenster dargestellt "
                              "werden."));
    auto *zeile = new QHBoxLayout;
    LabelBibel = new QLabel(QStringLiteral("B&ibel für Synopse"), this);
    LabelBibel->setObjectName(QStringLiteral("LabelBibel"));
    ComboBoxBibel = new QComboBox(this);
    ComboBoxBibel->setObjectName(QStringLiteral("ComboBoxBibel"));
    // Long edition names must not widen the page beyond its panel.
    ComboBoxBibel->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Sixteen characters are the basis for the width, whatever the entries are; the stretch in the
    // row below lets the box grow with the page.
    ComboBoxBibel->setMinimumContentsLength(16);
    // Makes the shortcut letter in the label move the focus to the combo box.
    LabelBibel->setBuddy(ComboBoxBibel);
    zeile->addWidget(LabelBibel);
    zeile->addWidget(ComboBoxBibel, 1);
    l->addLayout(zeile);
    CheckBoxTitelStellen = KontrollKaestchen(this, l, "CheckBoxTitelStellen",
                                             QStringLiteral("&Spaltentitel mit Stellen"));
    CheckBoxPerikopenTitel = KontrollKaestchen(this, l, "CheckBoxPerikopenTitel",
                                               QStringLiteral("&Titel zusätzlich"));
    CheckBoxFarben = KontrollKaestchen(this, l, "CheckBoxFarben",
                                       QStringLiteral("W&örter farbig markieren"));
    SpinEditMinAnzahl = zahlenfeld(this, l, "SpinEditMinAnzahl",
                                   QStringLiteral("Mindestanzahl gleicher Wörter"), 0, 99);
    // One colour row to be created: the member that receives it, its object name and its caption.
    struct Feld {
        TFrameKfgSynopseFarbe **ziel;
        const char *name;
        QString text;
    };
    // Holds addresses of the members, because the loop below is what creates the widgets and fills
    // them in.
    const Feld felder[] = {
        {&FarbeHintergrund, "FrameFarbeHintergrund", QStringLiteral("Hintergrund")},
        {&FarbeNormal, "FrameFarbeNormal", QStringLiteral("Text")},
        {&FarbeMtMkLk, "FrameFarbeMtMkLk", QStringLiteral("Texte 1=2=3")},
        {&FarbeMtMk, "FrameFarbeMtMk", QStringLiteral("Texte 1=2")},
        {&FarbeMtLk, "FrameFarbeMtLk", QStringLiteral("Texte 1=3")},
        {&FarbeMkLk, "FrameFarbeMkLk", QStringLiteral("Texte 2=3")},
        {&FarbeVers, "FrameFarbeVers", QStringLiteral("Versnummern")},
    };
    for (const Feld &f : felder) {
        auto *w = new TFrameKfgSynopseFarbe(f.text, this);
        w->setObjectName(QString::fromLatin1(f.name));
        // Captures the widget itself and not f, which refers to a local array that no longer
        // exists when the callback runs.
        w->OnChange = [this, w] { Change(w); };
        l->addWidget(w);
        *f.ziel = w;
    }
    l->addStretch();
    for (QCheckBox *c : {CheckBoxTitelStellen, CheckBoxPerikopenTitel, CheckBoxFarben})
        connect(c, &QCheckBox::clicked, this, [this, c] { Change(c); });
    // activated is emitted for a choice by the user only, so clearing and refilling the list in
    // SetzeDaten raises no change report.
    connect(ComboBoxBibel, &QComboBox::activated, this, [this] { Change(ComboBoxBibel); });
    // valueChanged does fire when code sets the number, hence the test of FLaden.
    connect(SpinEditMinAnzahl, &QSpinBox::valueChanged, this, [this] {
        if (!FLaden)
            Change(SpinEditMinAnzahl);
    });
    KontextmenuesUnterdruecken();
}

// Hides the label along with the box, so no caption is left without its control.
void TFrameKfgSynopse::EnabledUndVisible()
{
    LabelBibel->setVisible(vfg(vfgSynopse));
    ComboBoxBibel->setVisible(vfg(vfgSynopse));
}

// Refills the list of editions on each load and then sets the remaining controls. FLaden is held
// throughout, though the number field is the one control whose signal needs it; the colour rows
// and check boxes stay silent when set by code.
void TFrameKfgSynopse::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (!Daten.Kfg)
        return;
    const TKnfData &k = *Daten.Kfg;
    FLaden = true;
    QStringList namen;
    // Without the handler the list of names stays empty and the combo box ends up with no current
    // entry.
    if (GlobalBibHandler)
        GlobalBibHandler->HoleNtBibelbezeichnungen(1, namen);
    // Emptied first, otherwise a second load would list the editions twice.
    ComboBoxBibel->clear();
    ComboBoxBibel->addItems(namen);
    const int nr = k.GetInt(kiSynopseBibel);
    // A stored number beyond the list falls back to the first edition: with three names, 5 becomes
    // 0, and Uebernehmen then stores 0. On an empty list, index 0 has no entry and the current
    // index is -1.
    ComboBoxBibel->setCurrentIndex(nr >= 0 && nr < ComboBoxBibel->count() ? nr : 0);
    CheckBoxTitelStellen->setChecked(k.GetBool(kbSynopseTitelStellen));
    CheckBoxPerikopenTitel->setChecked(k.GetBool(kbSynopsePerikopenTitel));
    CheckBoxFarben->setChecked(k.GetBool(kbSynopseFarben));
    SpinEditMinAnzahl->setValue(k.GetInt(kiSynopseMinAnzahl));
    FarbeHintergrund->SetFarbe(TextZuFarbe(k.GetString(ksSynopseFarbeHintergrund)));
    FarbeNormal->SetFarbe(TextZuFarbe(k.GetString(ksSynopseFarbeNormal)));
    FarbeMtMkLk->SetFarbe(TextZuFarbe(k.GetString(ksSynopseFarbeMtMkLk)));
    FarbeMtMk->SetFarbe(TextZuFarbe(k.GetString(ksSynopseFarbeMtMk)));
    FarbeMtLk->SetFarbe(TextZuFarbe(k.GetString(ksSynopseFarbeMtLk)));
    FarbeMkLk->SetFarbe(TextZuFarbe(k.GetString(ksSynopseFarbeMkLk)));
    FarbeVers->SetFarbe(TextZuFarbe(k.GetString(ksSynopseFarbeVers)));
    FLaden = false;
}

// Writes the controls back, with two exceptions that leave stored values alone: no current
// edition, and a colour that is still the same.
void TFrameKfgSynopse::Uebernehmen(TKfgFrameData Daten)
{
    if (!Daten.Kfg)
        return;
    TKnfData &k = *Daten.Kfg;
    // Without a New Testament edition there is nothing to choose.
    if (ComboBoxBibel->currentIndex() >= 0)
        k.SetInt(kiSynopseBibel, ComboBoxBibel->currentIndex());
    k.SetBool(kbSynopseTitelStellen, CheckBoxTitelStellen->isChecked());
    k.SetBool(kbSynopsePerikopenTitel, CheckBoxPerikopenTitel->isChecked());
    k.SetBool(kbSynopseFarben, CheckBoxFarben->isChecked());
    k.SetInt(kiSynopseMinAnzahl, SpinEditMinAnzahl->value());
    // An unchanged colour keeps its text, so that a mere Apply does not
    // count as a change of the settings.
    const auto farbe = [&k](TKfgStrings Key, const TFrameKfgSynopseFarbe *F) {
        // Compares colours and not texts, so a stored text written differently from what
        // FarbeZuText would give counts as unchanged as long as it means the same colour.
        if (TextZuFarbe(k.GetString(Key)) != F->Farbe())
            k.SetString(Key, FarbeZuText(F->Farbe()));
    };
    farbe(ksSynopseFarbeHintergrund, FarbeHintergrund);
    farbe(ksSynopseFarbeNormal, FarbeNormal);
    farbe(ksSynopseFarbeMtMkLk, FarbeMtMkLk);
    farbe(ksSynopseFarbeMtMk, FarbeMtMk);
    farbe(ksSynopseFarbeMtLk, FarbeMtLk);
    farbe(ksSynopseFarbeMkLk, FarbeMkLk);
    farbe(ksSynopseFarbeVers, FarbeVers);
}

// --- Auto-Recherche --------------------------------------------------------------------------------

TFrameKfgTextinfo::TFrameKfgTextinfo(QWidget *Owner) : TFrameKfgBasis(Owner)
{
    QVBoxLayout *l = seitenLayout(this, "FrameKfgTextinfo");
    Erklaerung(this, l, 120013510,
               QStringLiteral("Die Auto-Recherche zeigt zu einem angeklickten Wort Informationen "
                              "aus den Textausgaben."));
    CheckBoxTextinfo = KontrollKaestchen(this, l, "CheckBoxTextinfo",
                                         QStringLiteral("Auto-Recherche bei Mausklick"));
    CheckBoxTextinfoStrg = KontrollKaestchen(this, l, "CheckBoxTextinfoStrg",
                                             QStringLiteral("Nur mit gehaltener Strg-Taste"));
    CheckBoxTextinfoLang = KontrollKaestchen(this, l, "CheckBoxTextinfoLang",
                                             QStringLiteral("Ausführliche Anzeige"));
    PanelAnzeigeKomp = RadioGruppe(this, l, "GroupBoxAnzeigeKomp",
                                   QStringLiteral("Bezeichnung der Textausgabe"),
                                   "PanelAnzeigeKomp",
                                   {{0, QStringLiteral("K&ürzel")},
                                    {1, QStringLiteral("&Kurzname")},
                                    {2, QStringLiteral("&Langname")}});
    // Never shown, but it takes kiRechercheGroesse from SetzeDaten to Uebernehmen. Its range
    // applies all the same, so a stored 12 comes back as 9.
    SpinEditGroesse = new QSpinBox(this);
    SpinEditGroesse->setObjectName(QStringLiteral("SpinEditGroesse"));
    SpinEditGroesse->setRange(-9, 9);
    // Explicitly hidden, so it stays invisible when the page is shown.
    SpinEditGroesse->setVisible(false);
    l->addWidget(SpinEditGroesse);
    ButtonStandardwerte = Knopf(this, l, "ButtonStandardwerte",
                                QStringLiteral("Standard&werte für alle Schriften und Farben"));
    l->addStretch();
    for (QCheckBox *c : {CheckBoxTextinfo, CheckBoxTextinfoStrg, CheckBoxTextinfoLang}) {
        // EnabledUndVisible runs first, so the Ctrl box already matches the main box when Change
        // reports the click.
        connect(c, &QCheckBox::clicked, this, [this, c] {
            EnabledUndVisible();
            Change(c);
        });
    }
    PanelAnzeigeKomp->OnClick = [this](TTavRadioPanel *Sender) { Change(Sender); };
    connect(ButtonStandardwerte, &QPushButton::clicked, this, [this] { StandardwerteClick(); });
    KontextmenuesUnterdruecken();
}

// The Ctrl box qualifies the search on a mouse click and is greyed without it. Its tick is kept
// and still stored by Uebernehmen.
void TFrameKfgTextinfo::EnabledUndVisible()
{
    CheckBoxTextinfoStrg->setEnabled(CheckBoxTextinfo->isChecked());
}

// No FLaden is needed here: the check boxes do not emit clicked when set by code, and the number
// field has no handler connected.
void TFrameKfgTextinfo::SetzeDaten(TKfgFrameData Daten)
{
    TFrameKfgBasis::SetzeDaten(Daten);
    if (!Daten.Kfg)
        return;
    const TKnfData &k = *Daten.Kfg;
    CheckBoxTextinfo->setChecked(k.GetBool(kbTextinfo));
    CheckBoxTextinfoStrg->setChecked(k.GetBool(kbTextinfoStrg));
    CheckBoxTextinfoLang->setChecked(k.GetBool(kbTextinfoLang));
    PanelAnzeigeKomp->SetItemIndex(k.GetInt(kiRechercheAnzeigeKomp));
    SpinEditGroesse->setValue(k.GetInt(kiRechercheGroesse));
}

// Stores the ticks and the size in any case. The name style is written only if a button is chosen;
// a negative index leaves the stored number as it is.
void TFrameKfgTextinfo::Uebernehmen(TKfgFrameData Daten)
{
    if (!Daten.Kfg)
        return;
    TKnfData &k = *Daten.Kfg;
    k.SetBool(kbTextinfo, CheckBoxTextinfo->isChecked());
    k.SetBool(kbTextinfoStrg, CheckBoxTextinfoStrg->isChecked());
    k.SetBool(kbTextinfoLang, CheckBoxTextinfoLang->isChecked());
    if (const int n = PanelAnzeigeKomp->ItemIndex(); n >= 0)
        k.SetInt(kiRechercheAnzeigeKomp, n);
    k.SetInt(kiRechercheGroesse, SpinEditGroesse->value());
}

// Takes effect at once on the settings in XKfgFrameData, without waiting for Uebernehmen, because
// the fonts and colours it resets have no controls on this page.
void TFrameKfgTextinfo::StandardwerteClick()
{
    if (TKnfData *k = XKfgFrameData.Kfg)
        k->SchriftenZuruecksetzen(54, 54);
    // Announced after the reset, so windows that read the fonts in response find the new values.
    // The notifier may be absent, and Change is called either way.
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkGeaendertAnzeigeFonts();
    Change(ButtonStandardwerte);
}

// --- The factory of this group -------------------------------------------------------------------

TFrameKfgBasis *ErzeugeKfgSeiteAllgemein(TNodeTyp Typ, QWidget *Owner)
{
    // Maps a node type to its page. The page gets Owner as its Qt parent and is deleted with it;
    // with a null Owner the caller has to delete it. The new page has no settings yet, so
    // SetzeDaten must follow before its controls mean anything.
    switch (Typ) {
    case ntProgrammstart:
        return new TFrameKfgProgrammstart(Owner);
    case ntStellenangabe:
        return new TFrameKfgStellen(Owner);
    case ntVerweisauswertungOpt:
        return new TFrameKfgVerweise(Owner);
    case ntVerweisauswertungTxt:
        return new TFrameKfgReihenfolgenEinzel(Owner);
    case ntBenutzeroberflaeche:
        return new TFrameKfgOberflaeche(Owner);
    case ntSymbolleisten:
        return new TFrameKfgSymbolleisten(Owner);
    case ntHebraeisch:
        return new TFrameKfgHebraeisch(Owner);
    case ntSynopse:
        return new TFrameKfgSynopse(Owner);
    case ntInfoVerweise:
        return new TFrameKfgTextinfo(Owner);
    default:
        // Other node types do not belong to this group. The null result tells the caller so and
        // has to be tested before use.
        return nullptr;
    }
}
