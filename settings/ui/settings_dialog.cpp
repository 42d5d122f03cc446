/*
 * Runs the settings dialog: a tree of settings pages, the selected page and, if wanted, the
 * assistant's column. FormShow takes a snapshot for Cancel, builds the tree and selects a start
 * node; each selection ends in cxTreeView1Change, which creates the page on first use and fills it
 * from the node's data. Changes are written back by BitBtnUebernehmenClick, through a button or
 * automatically when a page reports a change, and the main window is then told what to refresh.
 * FormClose restores the snapshot on Cancel and remembers the last page. The caller must set
 * DlgTyp and the data pointers before the dialog is shown.
 */
#include "settings/ui/settings_dialog.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_io.h"
#include "core/program_state.h"
#include "core/ui/form_localisation_ui.h"
#include "core/vocabulary/program_texts.h"
#include "modules/online_login.h"
#include "modules/ui/media_windows.h"
#include "settings/ui/input_line_dialog.h"
#include "settings/ui/language_text.h"
#include "settings/ui/settings_assistant.h"
#include "settings/ui/settings_pages_misc_frames.h"
#include "shell/availability.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/settings_dialog_hook.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// Both functions can be replaced from outside, or emptied: the dialog tests them before each call.
std::function<TFrameKfgBasis *(TNodeTyp, QWidget *)> GlobalKfgSeiteErzeugen = ErzeugeKfgSeite;
std::function<bool()> GlobalKfgBetaTastenGedrueckt = [] {
    // Asks for the keys held at this moment, not those of the last event handled. baumAufbauen
    // evaluates this once per build of the tree.
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    return (m & Qt::ControlModifier) && (m & Qt::ShiftModifier);
};

namespace {

constexpr int kDlgBaumBreite = 226;
constexpr int kDlgSeiteBreite = 320;
constexpr int kDlgSeiteHoehe = 410;
// The column itself is 392 pixels wide; the other 8 are the layout spacing before it.
constexpr int kDlgAssistentBreite = 400; // the column with its spacing
// The sum of the parts without the column: 8 margin, 226 tree, 8 spacing, 320 page and 8 margin
// make 570. A change of one of them must be carried over here.
constexpr int kDlgBreiteOhne = 570;
constexpr int kDlgBreiteMit = kDlgBreiteOhne + kDlgAssistentBreite;

// The node types by name, without their prefix "nt".
const char *const kDlgTypNamen[kAnzahlNodeTypen] = {
    "Programmstart",     "Stellenangabe",     "VerweisauswertungOpt",
    "VerweisauswertungTxt", "Benutzeroberflaeche", "Symbolleisten",
    "Schaltflaechen",    "Neu",               "Hebraeisch",
    "Synopse",           "Textanzeige",       "DarstellBereich1",
    "DarstellBereich2",  "DarstellBereich3",  "Diagramm",
    "DarstellEinzel",    "Hervorhebung",      "Transfer",
    "InfoVerweise",      "KarteVorlagen",     "KarteSonstiges",
    "Druckeinstellungen", "LiedGesamt",       "LiedAllgemein",
    "LiedVorlagen",      "LiedLayout",        "LiedStimmen",
    "LiedAbstaende",     "LiedUmbruch",       "LiedSchriften",
    "LiedSchrift1",      "LiedSchrift2",      "LiedSchrift3",
    "LiedSchrift4",      "LiedSchrift5",      "LiedSchrift6",
    "LiedSchrift7",      "LiedAkkordRegion",  "LiedAkkordForm",
    "Verzeichnisse",     "VerzeichnisseText", "Sonstiges",
    "Online",            "ReihenfolgenGesamt", "LiedGroessen",
    "Nix",
};

// The endings of the text kinds 1 to 20 in the names of their font pages.
const char *const kDlgTextartEndungen[20] = {
    "NormalerText",      "Ueberschrift1", "Verweiskuerzel", "Verweisangabe", "Anmerkungskuerzel",
    "Anmerkungstext",    "Buchangabe",    "Kapitelangabe",  "Versangabe",    "Wortnummer",
    "Grammatik",         "Stellenangabe", "Notizen",        "Stichwoerter1", "Steuerinformationen",
    "Auslegung",         "Ueberschrift2", "Ueberschrift3",  "Ueberschrift4", "Stichwoerter2",
};

// The text kinds 1 to 20 as the language table names them.
const char *const kDlgTextartNamen[20] = {
    "Normaler Text",       "Überschrift 1",         "Verweiskürzel",     "Verweisangabe",
    "Anmerkungskürzel",    "Text der Anmerkung",    "Buchangabe",        "Kapitelangabe",
    "Versangabe",          "Wort-Verweisnummer",    "Grammatik-Kürzel",  "Extra Stellenangabe",
    "Notizen",             "Stichwörter 1",         "Steuerinformationen", "Erklärung/Auslegung",
    "Überschrift 2",       "Überschrift 3",         "Überschrift 4",     "Stichwörter 2",
};

// The order of the text kinds in the tree.
constexpr int kDlgTextartFolge[] = {7, 8, 9, 2, 17, 18, 19, 14, 20, 1, 16, 3, 4, 5, 6, 10, 11, 12, 13, 15};

QString baumText(int32_t Nr, const char *Vorgabe)
{
    return SprachtextOderVorgabe(Nr, QString::fromUtf8(Vorgabe));
}

bool dlgVfg(TVerfuegbar V) { return GlobalVerfuegbar[V]; }

// Without a handler no work is loaded, so the answer is false.
bool werkeHaben(int Flag) { return GlobalBibHandler && GlobalBibHandler->IstTisAny(Flag); }

// Every node in tree order, expanded or not.
std::vector<TKfgNode *> alleNodes(QTreeWidget *Baum)
{
    // The pointers belong to the tree and become invalid when it is cleared, so the list is made
    // afresh for each search.
    std::vector<TKfgNode *> r;
    for (QTreeWidgetItemIterator it(Baum); *it; ++it)
        if (auto *n = dynamic_cast<TKfgNode *>(*it))
            r.push_back(n);
    return r;
}

// Opens the node and everything below it; a null node, as for a page that is not in the tree, is
// ignored.
void ganzAufklappen(QTreeWidgetItem *Node)
{
    if (!Node)
        return;
    Node->setExpanded(true);
    for (int i = 0; i < Node->childCount(); ++i)
        ganzAufklappen(Node->child(i));
}

// Opens the ancestors but not the node itself, so that the node can be seen without showing its
// children.
void elternAufklappen(QTreeWidgetItem *Node)
{
    for (QTreeWidgetItem *p = Node ? Node->parent() : nullptr; p; p = p->parent())
        p->setExpanded(true);
}

} // namespace

// --- node data ---------------------------------------------------------------------------

TKfgNodeData TKfgNodeData::CreateTyp(TNodeTyp Typ, const QString &Bez)
{
    TKfgNodeData d;
    d.Typ = Typ;
    d.Bez = Bez;
    return d;
}

TKfgNodeData TKfgNodeData::CreateTypFarbe(TNodeTyp Typ, int32_t FarbIndex, const QString &Bez)
{
    TKfgNodeData d = CreateTyp(Typ, Bez);
    d.FarbIndex = FarbIndex;
    return d;
}

TKfgNode::TKfgNode(const TKfgNodeData &Daten) : Data(Daten) { setText(0, Data.Bez); }

// Gives the name under which the assistant knows a page. For most types the type alone decides;
// ntDarstellEinzel is shared by many nodes, and there the colour index picks the name. The name
// table is indexed by the type, so it must follow the order of the enumeration.
QString NodeTypAsString(TNodeTyp Typ, int32_t FarbIndex)
{
    if (int(Typ) >= kAnzahlNodeTypen)
        return QString();
    if (Typ != ntDarstellEinzel)
        return QString::fromLatin1(kDlgTypNamen[Typ]);
    static const char *const hintergrund[] = {"DarstellHintergrundNormal", "DarstellHintergrundWort",
                                              "DarstellHintergrundMarkiert",
                                              "DarstellLinkerBalken", "DarstellRechterBalken"};
    static const char *const diagramm[] = {"DiagrammBalkenAT",       "DiagrammBalkenNT",
                                           "DiagrammSpaetschriften", "DiagrammSonstiges",
                                           "DiagrammBeschriftung",   "DiagrammHintergrund"};
    // The ranges must match the indexes given out in baumAufbauen and textartNodes. Index 7 gives
    // "DarstellBuchangabe" and 34, the same text kind shifted by 27, gives "TransferBuchangabe".
    // Unused numbers such as 21 and 27 give an empty string.
    if (FarbIndex == 0)
        return QStringLiteral("DarstellEinzel");
    if (FarbIndex >= 1 && FarbIndex <= 20)
        return QStringLiteral("Darstell") + QLatin1String(kDlgTextartEndungen[FarbIndex - 1]);
    if (FarbIndex >= 22 && FarbIndex <= 26)
        return QString::fromLatin1(hintergrund[FarbIndex - 22]);
    if (FarbIndex >= 28 && FarbIndex <= 47)
        return QStringLiteral("Transfer") + QLatin1String(kDlgTextartEndungen[FarbIndex - 28]);
    if (FarbIndex >= 48 && FarbIndex <= 53)
        return QString::fromLatin1(diagramm[FarbIndex - 48]);
    if (FarbIndex == 54)
        return QStringLiteral("InfoVerweiseSchrift");
    return QString();
}

// --- the dialog ------------------------------------------------------------------------------

TKonfigurationDlg::TKonfigurationDlg(QWidget *Owner) : TDialogForm(Owner)
{
    setObjectName(QStringLiteral("KonfigurationDlg"));
    HelpContext = 12400;
    setWindowTitle(QStringLiteral("Programmeinstellungen"));
    setModal(true);

    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(8, 8, 8, 8);
    haupt->setSpacing(8);
    auto *oben = new QHBoxLayout;
    oben->setSpacing(8);
    haupt->addLayout(oben, 1);

    cxTreeView1 = new QTreeWidget(this);
    cxTreeView1->setObjectName(QStringLiteral("cxTreeView1"));
    cxTreeView1->setHeaderHidden(true);
    cxTreeView1->setColumnCount(1);
    cxTreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxTreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxTreeView1->setFixedWidth(kDlgBaumBreite);
    oben->addWidget(cxTreeView1);

    PanelSeite = new QWidget(this);
    PanelSeite->setObjectName(QStringLiteral("PanelSeite"));
    // The page area keeps one size for all pages, so switching between them does not change the
    // dialog.
    PanelSeite->setFixedSize(kDlgSeiteBreite, kDlgSeiteHoehe);
    auto *seite = new QVBoxLayout(PanelSeite);
    seite->setContentsMargins(0, 0, 0, 0);
    oben->addWidget(PanelSeite, 0, Qt::AlignTop);

    PanelAssistent = new QWidget(this);
    PanelAssistent->setObjectName(QStringLiteral("PanelAssistent"));
    PanelAssistent->setFixedWidth(kDlgAssistentBreite - 8);
    auto *assi = new QVBoxLayout(PanelAssistent);
    assi->setContentsMargins(0, 0, 0, 0);
    FrameKfgAssistent = new TFrameKfgAssistent(PanelAssistent);
    assi->addWidget(FrameKfgAssistent);
    // Starts hidden; AssistentLayout decides later whether the column is shown and widens the
    // dialog for it.
    PanelAssistent->hide();
    oben->addWidget(PanelAssistent);

    auto *mitte = new QHBoxLayout;
    haupt->addLayout(mitte);
    CheckBoxAutomatisch = new QCheckBox(QStringLiteral("&Automatisch aktualisieren"), this);
    CheckBoxAutomatisch->setObjectName(QStringLiteral("CheckBoxAutomatisch"));
    CheckBoxAutomatisch->setProperty(kTagEigenschaft, 120060050);
    CheckBoxAutomatisch->setChecked(true);
    mitte->addWidget(CheckBoxAutomatisch);
    mitte->addStretch();
    BtnAssistent = new QPushButton(QStringLiteral("Assistent"), this);
    BtnAssistent->setObjectName(QStringLiteral("BtnAssistent"));
    BtnAssistent->setAutoDefault(false);
    mitte->addWidget(BtnAssistent);

    auto *unten = new QHBoxLayout;
    haupt->addLayout(unten);
    unten->addStretch();
    // Creates one button of the bottom row. The buttons appear from left to right in the order of
    // the calls below.
    auto knopf = [this, unten](const char *Name, const char *Text, int32_t Nr) {
        auto *b = new QPushButton(QString::fromUtf8(Text), this);
        b->setObjectName(QString::fromLatin1(Name));
        b->setProperty(kTagEigenschaft, Nr);
        // Without this the button with the focus would become the default one and take the Enter
        // key from OK.
        b->setAutoDefault(false);
        unten->addWidget(b);
        return b;
    };
    BitBtnOk = knopf("BitBtnOk", "OK", 100010010);
    BitBtnAbbruch = knopf("BitBtnAbbruch", "Abbruch", 100010020);
    BitBtnHilfe = knopf("BitBtnHilfe", "&Hilfe", 100010030);
    BitBtnUebernehmen = knopf("BitBtnUebernehmen", "Ü&bernehmen", 120060040);
    BitBtnOk->setDefault(true);

    // Applies first and closes afterwards. The OK button is passed as sender because applying
    // refreshes more of the main window in that case.
    connect(BitBtnOk, &QPushButton::clicked, this, [this] {
        OKBtnClick(BitBtnOk);
        accept();
    });
    // Rejecting leads through done to FormClose, which puts the snapshot back.
    connect(BitBtnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { AcDlgHilfeExecute(); });
    connect(BitBtnUebernehmen, &QPushButton::clicked, this,
            [this] { BitBtnUebernehmenClick(BitBtnUebernehmen); });
    // The clicked signal comes from the user only, so the setChecked above does not apply
    // anything. Ticking the box applies pending changes at once; clearing it does nothing, since
    // Aktualisieren tests the box.
    connect(CheckBoxAutomatisch, &QCheckBox::clicked, this,
            [this] { Aktualisieren(CheckBoxAutomatisch); });
    connect(BtnAssistent, &QPushButton::clicked, this, [this] { BtnAssistentClick(); });
    // Connected while the tree is still empty; cxTreeView1ChangeEnabled decides whether a change
    // of the selection has an effect.
    connect(cxTreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *Neu, QTreeWidgetItem *) { cxTreeView1Change(Neu); });

    LoadText();
    resize(kDlgBreiteOhne, sizeHint().height());
}

TKonfigurationDlg::~TKonfigurationDlg()
{
    // The pages go with the page panel; none may report to a dialog being torn down.
    for (TFrameKfgBasis *f : Frames)
        if (f)
            f->OnKfgChanged = nullptr;
    // The column is a child widget and is deleted only after this body and after the dialog's
    // members, so its callback must not point here any longer.
    FrameKfgAssistent->OnKfgAssistentChanged = nullptr;
}

// The settings that hold the dialog's own state, such as the last page and the assistant's flags.
// A call for a song without XKfg falls back to the program's settings. The result can be null, and
// the callers test for it.
TKnfLowData *TKonfigurationDlg::programmKfg() const
{
    return XKfgL ? XKfgL : GlobalState.FKfg;
}

// The preparation runs only the first time. Hiding the dialog and showing it again neither
// rebuilds the tree nor takes a new snapshot.
void TKonfigurationDlg::setVisible(bool visible)
{
    // Prepared before the window appears, so that the column's move is its first position.
    if (visible && !FGezeigt) {
        FGezeigt = true;
        FormShow();
    }
    TDialogForm::setVisible(visible);
}

void TKonfigurationDlg::FormShow()
{
    // The snapshot must be taken before any page can write. Only one of the two is saved: with
    // XKfg set, the song dimensions are not, and FormClose restores by the same rule.
    XKfgL = XKfg;
    if (XKfg)
        XKfg->SaveData();
    else if (XLiedDimensions)
        SaveDimensions = *XLiedDimensions;
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkSetFunktionenVoll();
    // Has to come before the choice of the start node, because it fills LastNode and the other
    // node pointers used there.
    baumAufbauen();

    BtnAssistent->setVisible(dlgVfg(vfgKfgAssi));
    // Switched on only now, with the tree complete, but before the start node is selected, since
    // that selection is meant to load the first page.
    cxTreeView1ChangeEnabled = true;
    AktualisierenEnabled = true;

    if (DlgTyp == kdtLied)
        setWindowTitle(baumText(120010001, "Einstellungen für das aktuelle Stück") + QLatin1Char(' ')
                       + DlgTitelZusatz);
    else
        setWindowTitle(baumText(120010000, "Programmeinstellungen"));
    // Stays null when the wanted node is not in the tree, for example because its feature is not
    // available.
    TKfgNode *start = nullptr;
    switch (DlgTyp) {
    case kdtKfg:
        // The node of the last session, as neuerNode recognised it while the tree was built.
        start = LastNode;
        if (start)
            start->setExpanded(true);
        break;
    case kdtDarst:
        cxTreeView1->expandAll();
        start = NodeDarstellung;
        break;
    case kdtLied:
        cxTreeView1->expandAll();
        start = NodeLied;
        break;
    case kdtReihen:
        start = NodeReihen;
        ganzAufklappen(start);
        break;
    case kdtKarte:
        start = NodeKarte;
        ganzAufklappen(start);
        break;
    case kdtTransfer:
        start = NodeTransfer;
        ganzAufklappen(start);
        break;
    case kdtHervor:
        start = NodeHervor;
        break;
    case kdtOnline:
        start = NodeOnline;
        break;
    case kdtVerzText:
        start = NodeVerzText;
        break;
    // Has no start node, so no page is opened and OK gets the focus.
    case kdtSymbole:
        break;
    }
    if (start) {
        elternAufklappen(start);
        // Calls cxTreeView1Change through the signal and so creates and shows the page.
        cxTreeView1->setCurrentItem(start);
        cxTreeView1->setFocus();
    } else {
        // A tree without a selection stays so until the user picks a node.
        BitBtnOk->setFocus();
    }

    // Runs before the window appears, so a column that is switched on is already part of the first
    // layout.
    AssistentLayout();
    FrameKfgAssistent->Kfg = programmKfg();
    const TKnfLowData *k = programmKfg();
    // Until the introduction is marked as finished, each opening of the dialog begins it again at
    // the first page.
    if (!k || !k->GetBool(kbKfgAssistentFertig))
        FrameKfgAssistent->LadeSeite(QStringLiteral("Start1"), false);
    // Set after the first page was loaded, so that this page does not move the selection made
    // above.
    FrameKfgAssistent->OnKfgAssistentChanged = [this](const QString &KfgSeite, bool Rueckwaerts) {
        KfgAssistentChange(KfgSeite, Rueckwaerts);
    };
}

// Adds a node at the end of its parent, or returns null when the type is hidden. A null parent
// means the top level, so a child of a hidden parent would end up there. Callers therefore test
// the parent or put parent and child under the same condition.
TKfgNode *TKonfigurationDlg::neuerNode(TKfgNode *Parent, const TKfgNodeData &Daten)
{
    if (!Visible[Daten.Typ])
        return nullptr;
    auto *n = new TKfgNode(Daten);
    if (Parent)
        Parent->addChild(n);
    else
        cxTreeView1->addTopLevelItem(n);
    // Type and colour index must both match, because many nodes share ntDarstellEinzel. The first
    // match stays.
    if (!LastNode && int(Daten.Typ) == FLetzteSeite && Daten.FarbIndex == FLetzteFarbe)
        LastNode = n;
    return n;
}

// Adds one node for each text kind in use. Versatz moves the colour index: 0 gives the range 1 to
// 20 for the display, 27 gives 28 to 47 for the export.
void TKonfigurationDlg::textartNodes(TKfgNode *Parent, int32_t Versatz)
{
    const uint32_t arten = GlobalBibHandler ? GlobalBibHandler->HoleTextarten() : 0;
    for (int art : kDlgTextartFolge) {
        // Text kind n uses bit n - 1, so kind 7 is tested with the value 64. Kind 12 is always
        // offered, and kind 13 when vfgNotizen is available, whatever the works contain.
        const bool da = (arten & (uint32_t(1) << (art - 1))) != 0 || art == 12
                        || (art == 13 && dlgVfg(vfgNotizen));
        // The language numbers run parallel to the text kinds: kind 1 has 120060200 and kind 7 has
        // 120060206.
        const QString bez = baumText(120060199 + art, kDlgTextartNamen[art - 1]);
        if (da && !bez.isEmpty())
            neuerNode(Parent, TKfgNodeData::CreateTypFarbe(ntDarstellEinzel, art + Versatz, bez));
    }
}

void TKonfigurationDlg::baumAufbauen()
{
    // Read at the start of the build, so the keys must be held while the dialog opens. The result
    // decides about the page ntNeu.
    const bool beta = GlobalKfgBetaTastenGedrueckt && GlobalKfgBetaTastenGedrueckt();
    const TKnfLowData *k = programmKfg();
    int32_t letzte = k ? k->GetInt(kiKfgLastOpen) : 0;
    // A stored number outside the node types falls back to the first type, since it is compared
    // with types further down.
    if (letzte < 0 || letzte >= kAnzahlNodeTypen)
        letzte = 0;
    // The seven font pages are replaced by the node above them, so the dialog reopens at the
    // group. Two of them are not in the tree for every set of works.
    if (letzte >= ntLiedSchrift1 && letzte <= ntLiedSchrift7)
        letzte = ntLiedSchriften;
    // This page exists only with the keys held; without them the dialog opens at the first page.
    if (letzte == ntNeu && !beta)
        letzte = ntProgrammstart;
    // These three fields must be set before the first neuerNode call, which compares every new
    // node with them.
    FLetzteSeite = letzte;
    FLetzteFarbe = k ? k->GetInt(kiKfgLastOpen2) : 0;
    LastNode = nullptr;

    // Clearing the tree can change the current item. The switch keeps that from loading a page,
    // and the old value comes back afterwards because FormShow turns it on only later.
    const bool alt = cxTreeView1ChangeEnabled;
    cxTreeView1ChangeEnabled = false;
    cxTreeView1->clear();
    cxTreeView1ChangeEnabled = alt;
    // The old nodes were deleted with the tree. A pointer whose node is not created again must be
    // null for FormShow.
    NodeKonfiguration = NodeDarstellung = NodeReihen = NodeSymbole = NodeLied = NodeHervor =
        NodeKarte = NodeTransfer = NodeOnline = NodeVerzText = nullptr;

    // Everything is visible unless a line below says otherwise, so a new node type appears without
    // an entry here. neuerNode reads this table.
    Visible.fill(true);
    Visible[ntVerweisauswertungOpt] = dlgVfg(vfgDeutsch) && dlgVfg(vfgKfgVerw);
    Visible[ntVerweisauswertungTxt] = dlgVfg(vfgDeutsch) && dlgVfg(vfgRhnfolge);
    Visible[ntBenutzeroberflaeche] = Visible[ntSonstiges] = Visible[ntOnline] = dlgVfg(vfgDeutsch);
    Visible[ntSymbolleisten] = dlgVfg(vfgKfgSymL);
    Visible[ntSchaltflaechen] = dlgVfg(vfgKfgSymb);
    Visible[ntNeu] = beta;
    Visible[ntHebraeisch] = dlgVfg(vfgKfgHebr);
    Visible[ntSynopse] = dlgVfg(vfgSynopse) || dlgVfg(vfgAnyBib);
    Visible[ntDarstellBereich1] = Visible[ntDarstellBereich2] = Visible[ntDarstellBereich3] =
        dlgVfg(vfgKfgDErw);
    Visible[ntDiagramm] = dlgVfg(vfgKfgDiag);
    Visible[ntHervorhebung] = dlgVfg(vfgHervor);
    Visible[ntTransfer] = dlgVfg(vfgTransfer);
    Visible[ntInfoVerweise] = dlgVfg(vfgDeutsch) && dlgVfg(vfgRecherche);
    Visible[ntKarteVorlagen] = Visible[ntKarteSonstiges] = dlgVfg(vfgKarte);
    Visible[ntDruckeinstellungen] = dlgVfg(vfgKfgLay);
    // These pages share one condition. Templates and voices are set apart below with their own.
    for (TNodeTyp t : {ntLiedGesamt, ntLiedAllgemein, ntLiedLayout, ntLiedAbstaende, ntLiedUmbruch,
                       ntLiedSchriften, ntLiedSchrift1, ntLiedSchrift2, ntLiedSchrift3,
                       ntLiedSchrift4, ntLiedSchrift5, ntLiedSchrift6, ntLiedSchrift7,
                       ntLiedAkkordRegion, ntLiedAkkordForm})
        Visible[t] = dlgVfg(vfgLied);
    Visible[ntLiedVorlagen] = dlgVfg(vfgDe3);
    Visible[ntLiedStimmen] = dlgVfg(vfg9Lied);
    Visible[ntVerzeichnisse] = Visible[ntVerzeichnisseText] = dlgVfg(vfgKfgVerz);

    // The song and the online dialogs show only their own branch; the other kinds get the complete
    // tree and differ in the start node.
    const bool programm = DlgTyp != kdtLied && DlgTyp != kdtOnline;
    using D = TKfgNodeData;
    if (programm) {
        NodeKonfiguration =
            neuerNode(nullptr, D::CreateTyp(ntProgrammstart, baumText(120010200, "Nach Programmstart")));
        neuerNode(nullptr, D::CreateTyp(ntBenutzeroberflaeche, baumText(120010800, "Benutzeroberfläche")));
        neuerNode(nullptr, D::CreateTyp(ntSymbolleisten, baumText(120070000, "Nebenfenster")));
        neuerNode(nullptr, D::CreateTyp(ntStellenangabe,
                                        dlgVfg(vfgStLstSrt) ? baumText(120010400, "Stellenangabe/-liste")
                                                         : baumText(120010402, "Stellenangabe")));
        neuerNode(nullptr, D::CreateTyp(ntVerweisauswertungOpt,
                                        baumText(120010300, "Verweisauswertung-Optionen")));
        D reihen = D::CreateTyp(ntVerweisauswertungTxt, baumText(120010900, "Verweisauswertung-Texte"));
        // Travels with the node and reaches the page through SetzeDaten.
        reihen.Reihenfolge = 2;
        NodeReihen = neuerNode(nullptr, reihen);

        TKfgNode *anzeige = neuerNode(nullptr, D::CreateTyp(ntTextanzeige, baumText(120060000, "Textanzeige")));
        D arten = D::CreateTyp(ntDarstellBereich1, baumText(120060160, "Textarten"));
        arten.ZusatzTextNr = 120060011;
        TKfgNode *artenNode = neuerNode(anzeige, arten);
        // When the group node is hidden, the text kinds hang directly below the text display,
        // which is always visible.
        if (!artenNode)
            artenNode = anzeige;
        textartNodes(artenNode, 0);
        NodeDarstellung = artenNode;
        // The same condition as for the visibility of this node, so s is not null when its
        // children are added.
        if (dlgVfg(vfgKfgDErw)) {
            D sonst = D::CreateTyp(ntDarstellBereich2, QStringLiteral("Sonstiges"));
            sonst.ZusatzTextNr = 120060012;
            TKfgNode *s = neuerNode(anzeige, sonst);
            const char *const farben[] = {"Hintergrund normal", "Hintergrund Wort",
                                          "Hintergrund markiert", "linker Balken", "rechter Balken"};
            // Gives the colour indexes 22 to 26 in the order of the names above, the range
            // NodeTypAsString uses for backgrounds and bars.
            for (int i = 0; i < 5; ++i)
                neuerNode(s, D::CreateTypFarbe(ntDarstellEinzel, 22 + i, QString::fromUtf8(farben[i])));
        }
        NodeHervor = neuerNode(anzeige, D::CreateTyp(ntHervorhebung, baumText(120012000, "Hervorhebung")));
        if (TKfgNode *exp = neuerNode(nullptr, D::CreateTyp(ntTransfer, baumText(120105000, "Export")))) {
            NodeTransfer = exp;
            // The offset keeps the export fonts apart from the display fonts of the same text
            // kinds: kind 1 becomes index 28.
            textartNodes(exp, 27);
        }
        if (TKfgNode *rech =
                neuerNode(nullptr, D::CreateTyp(ntInfoVerweise, baumText(120013500, "Auto-Recherche"))))
            neuerNode(rech, D::CreateTypFarbe(ntDarstellEinzel, 54, QStringLiteral("Schrift")));
        if (dlgVfg(vfgKfgDiag)) {
            D diag = D::CreateTyp(ntDiagramm, QStringLiteral("Diagramm"));
            diag.ZusatzTextNr = 120060014;
            TKfgNode *d = neuerNode(nullptr, diag);
            // The order shown is not the order of the indexes, so each name carries its own number
            // from 48 to 53.
            const std::pair<int32_t, const char *> teile[] = {
                {52, "Beschriftung"},  {48, "Balken AT"}, {49, "Balken NT"},
                {50, "Spätschriften"}, {51, "Sonstiges"}, {53, "Hintergrund"}};
            for (const auto &[nr, bez] : teile)
                neuerNode(d, D::CreateTypFarbe(ntDarstellEinzel, nr, QString::fromUtf8(bez)));
        }
    }

    // Part of the full tree and of the song dialog, but not of the online dialog.
    if (dlgVfg(vfgLied) && DlgTyp != kdtOnline) {
        TKfgNode *lied = neuerNode(nullptr, D::CreateTyp(ntLiedGesamt, baumText(120100000, "Liedbearbeitung")));
        // The start node of the song dialog: the root of the branch, or the templates page below
        // when that one exists.
        NodeLied = lied;
        if (DlgTyp != kdtLied)
            neuerNode(lied, D::CreateTyp(ntLiedAllgemein, baumText(120100100, "Allgemein")));
        if (dlgVfg(vfgDe3))
            if (TKfgNode *v = neuerNode(lied, D::CreateTyp(ntLiedVorlagen, baumText(120101800, "Vorlagen"))))
                NodeLied = v;
        neuerNode(lied, D::CreateTyp(ntLiedLayout, baumText(120100200, "Layout")));
        neuerNode(lied, D::CreateTyp(ntLiedStimmen, baumText(120100300, "Stimmen")));
        neuerNode(lied, D::CreateTyp(ntLiedAbstaende, baumText(120100400, "Abstände")));
        neuerNode(lied, D::CreateTyp(ntLiedUmbruch, baumText(120100800, "Umbruch")));
        TKfgNode *schriften =
            neuerNode(lied, D::CreateTyp(ntLiedSchriften, baumText(120102000, "Textdarstellung/Schrift")));
        const char *const schriftNamen[] = {"Text - Strophen", "Akkordsymbole", "Zusatztexte", "Titel",
                                            "Nummer",          "Autoren",       "Copyright"};
        const bool erweitert = werkeHaben(tisEinstLiedErweitert);
        // Type and caption are both counted from i: page 1 is ntLiedSchrift1 with text 120102020,
        // page 7 is ntLiedSchrift7 with text 120102080.
        for (int i = 1; i <= 7; ++i)
            if ((i != 5 && i != 7) || erweitert)
                neuerNode(schriften, D::CreateTyp(TNodeTyp(ntLiedSchrift1 + i - 1),
                                                  baumText(120102010 + 10 * i, schriftNamen[i - 1])));
        // The chord pages need a loaded work with chords, in addition to the condition of the
        // whole branch.
        if (werkeHaben(tisHatLiederAkkorde)) {
            if (dlgVfg(vfgTxEg))
                neuerNode(lied, D::CreateTyp(ntLiedAkkordRegion, baumText(120103000, "Akkorde-Region")));
            neuerNode(lied, D::CreateTyp(ntLiedAkkordForm, baumText(120103100, "Akkorde-Form")));
        }
    }

    if (programm) {
        if (dlgVfg(vfgKarte)) {
            NodeKarte = neuerNode(nullptr, D::CreateTyp(ntKarteVorlagen, baumText(120013400, "Kartenvorlagen")));
            neuerNode(nullptr, D::CreateTyp(ntKarteSonstiges, baumText(120013200, "Karteneinstellungen")));
        }
        neuerNode(nullptr, D::CreateTyp(ntSynopse, baumText(120106000, "Synopse/Vergleichsfenster")));
    }
    // In the online dialog this is the only node of the tree.
    if (DlgTyp != kdtLied)
        NodeOnline = neuerNode(nullptr, D::CreateTyp(ntOnline, baumText(120107000, "Online")));
    if (programm) {
        neuerNode(nullptr, D::CreateTyp(ntHebraeisch, baumText(120010600, "Hebräisch")));
        if (dlgVfg(vfgKfgLay))
            neuerNode(nullptr,
                      D::CreateTyp(ntDruckeinstellungen, baumText(120011000, "Druckeinstellungen")));
        TKfgNode *verz = neuerNode(nullptr, D::CreateTyp(ntVerzeichnisse, baumText(120104000, "Verzeichnisse")));
        NodeVerzText =
            neuerNode(verz, D::CreateTyp(ntVerzeichnisseText, baumText(120108000, "Textausgaben")));
        if (dlgVfg(vfgDeutsch))
            neuerNode(nullptr, D::CreateTyp(ntSonstiges, baumText(120010500, "Sonstiges")));
        neuerNode(nullptr, D::CreateTyp(ntNeu, baumText(120010700, "Test")));
    }
}

// Switches to the page of the node. Pages are kept per type, not per node, so all nodes of type
// ntDarstellEinzel share one page, which is filled again with the node's own data each time.
void TKonfigurationDlg::cxTreeView1Change(QTreeWidgetItem *Node)
{
    auto *node = dynamic_cast<TKfgNode *>(Node);
    // Ignored while the tree is being rebuilt and when no item is current; the old page then stays
    // as it is.
    if (!cxTreeView1ChangeEnabled || !node)
        return;
    if (AktFrame)
        AktFrame->hide();
    // Stays null if no page can be created for this type, and the page area is empty then. The
    // type and the node are recorded all the same.
    AktFrame = nullptr;
    const TKfgNodeData &d = node->Data;
    AktTyp = d.Typ;
    AktFarbIndex = d.FarbIndex;
    // ntLiedSchrift1 stands at 30 in the name table, so the seven types give 1 to 7. Every other
    // type uses 1.
    AktLiedSchriftNr = AktTyp >= ntLiedSchrift1 && AktTyp <= ntLiedSchrift7 ? AktTyp - 29 : 1;
    // A reference into the cache, so that the assignment below stores the new page for the next
    // visit.
    TFrameKfgBasis *&seite = Frames[AktTyp];
    if (!seite && GlobalKfgSeiteErzeugen) {
        seite = GlobalKfgSeiteErzeugen(AktTyp, PanelSeite);
        if (seite) {
            // One page per type; the number keeps pages of several types apart.
            seite->setObjectName(seite->objectName() + QLatin1Char('_') + QString::number(AktTyp));
            PanelSeite->layout()->addWidget(seite);
        }
    }
    if (seite) {
        seite->LiedSchriftANr = AktLiedSchriftNr;
        LokalisiereKomponenten(seite, 0);
        PanelSeite->setFixedSize(kDlgSeiteBreite, kDlgSeiteHoehe);
        // Where the page reads and writes. The pointers are those of the caller, so the page works
        // on the caller's data directly and not on a copy in the dialog.
        TKfgFrameData daten;
        daten.Kfg = XKfg;
        daten.Dimensions = XLiedDimensions;
        daten.Nr = AktLiedSchriftNr;
        daten.ZusatzTextNr = d.ZusatzTextNr;
        daten.Reihenfolge = d.Reihenfolge;
        daten.FarbIndex = d.FarbIndex;
        seite->SetzeDaten(daten);
        seite->EnabledUndVisible();
        // Connected after SetzeDaten, so that filling a new page for the first time cannot start
        // an automatic apply.
        seite->OnKfgChanged = [this](TFrameKfgBasis *Sender) { Aktualisieren(Sender); };
        if (seite->parentWidget() != PanelSeite)
            seite->setParent(PanelSeite);
        seite->show();
        AktFrame = seite;
    }
    // Points into the tree; the data pointer below is valid only as long as this node exists.
    AktNode = node;
    AktNodeData = &node->Data;
    const TKnfLowData *k = programmKfg();
    // During the introduction the column keeps its own page. Afterwards it explains whatever node
    // is selected.
    if (k && k->GetBool(kbKfgAssistentFertig))
        FrameKfgAssistent->LadeSeite(NodeTypAsString(AktTyp, AktFarbIndex), false);
}

// Writes the current page into the data and tells the main window what to refresh. The sender
// matters only for OK, which refreshes the toolbars and the theme whatever page is open. Other
// pages are not written here.
void TKonfigurationDlg::BitBtnUebernehmenClick(QObject *Sender)
{
    // A page that reports a change while it writes would come back here through Aktualisieren;
    // that second call is dropped.
    if (BlockUebernehmen)
        return;
    BlockUebernehmen = true;
    // Releases the block on every way out of the method, also when an exception passes through.
    struct Freigabe {
        bool &b;
        ~Freigabe() { b = false; }
    } freigabe{BlockUebernehmen};

    if (AktFrame) {
        // The page's own data, so that it writes where it read.
        TKfgFrameData daten = AktFrame->XKfgFrameData;
        daten.Kfg = XKfg;
        daten.Dimensions = XLiedDimensions;
        daten.Nr = AktFrame->LiedSchriftANr;
        AktFrame->Uebernehmen(daten);
    }
    if (XKfg) {
        // The record equals its snapshot exactly when nothing changed.
        XKfg->KfgChanged = !XKfg->CheckData();
        // This value is also kept in a global variable, which has to follow the settings.
        GlobalNotizZeichen = XKfg->GetString(ksNotizZeichen);
    }
    // Tells FormClose that the main window may already show the new settings, so that Cancel has
    // to refresh it once more.
    FAngewendet = true;
    if (IFensterKomm *fk = GlobalFensterKomm.get()) {
        // The type of the open page decides which refresh is needed; AktFrame is tested because a
        // type can be selected without a page.
        if (AktFrame && AktTyp == ntDarstellEinzel)
            fk->FkGeaendertAnzeigeFonts();
        if (AktFrame && AktTyp == ntDiagramm)
            fk->FkGeaendertDiagramm();
        fk->FkSetVfgInAbhaengigVonBibelUndErweitert();
        const bool ok = Sender == BitBtnOk;
        if (ok || (AktFrame && AktTyp == ntSymbolleisten))
            fk->FkGeaendertSymbolleisten();
        if (ok || (AktFrame && AktTyp == ntBenutzeroberflaeche))
            fk->FkGeaendertTheme();
        // Asks whether the templates page was ever opened, not whether it is the current one.
        if (Frames[ntKarteVorlagen])
            fk->FkGeaendertKarteVorlagen();
        QWidget *haupt = parentWidget() ? parentWidget()->window() : nullptr;
        if (haupt)
            haupt->update();
        fk->FkUnbedingtUpdateSymbole(true);
        fk->FkRepaint();
    }
    // The page just written may have switched the assistant's column on or off.
    AssistentLayout();
    if (OnChanged)
        OnChanged(this);
}

void TKonfigurationDlg::OKBtnClick(QObject *Sender) { BitBtnUebernehmenClick(Sender); }

// The way for automatic changes. AktualisierenEnabled is true only between FormShow and FormClose,
// so a page reporting outside that time changes nothing.
void TKonfigurationDlg::Aktualisieren(QObject *Sender)
{
    if (AktualisierenEnabled && CheckBoxAutomatisch->isChecked())
        BitBtnUebernehmenClick(Sender);
}

void TKonfigurationDlg::done(int r)
{
    // Goes before the base class, so the data is restored and the last page stored before the
    // dialog reports its result.
    FormClose(r);
    TDialogForm::done(r);
}

void TKonfigurationDlg::FormClose(int ModalResult)
{
    // A page that still holds the focus writes its controls back now, not
    // after the settings have been restored.
    if (AktFrame && AktFrame->isAncestorOf(QApplication::focusWidget()))
        cxTreeView1->setFocus();
    // Follows the change of focus, so that the last write-back can still be applied, but comes
    // before the restore, after which nothing may be applied.
    AktualisierenEnabled = false;
    // Cancel puts back what FormShow saved: the settings if XKfg is set, otherwise the song
    // dimensions.
    if (ModalResult == QDialog::Rejected) {
        if (XKfg) {
            // The mark for the finished introduction survives Cancel. Restoring it with the rest
            // would start the introduction again at the next opening.
            const bool fertig = XKfg->GetBool(kbKfgAssistentFertig);
            XKfg->RestoreData();
            XKfg->SetBool(kbKfgAssistentFertig, fertig);
            // What an automatic apply pushed into the main window goes back, too.
            IFensterKomm *fk = GlobalFensterKomm.get();
            // Nothing has to be refreshed if no change was applied. The page open at the time of
            // each apply is not recorded, so the refreshes for all of them are repeated.
            if (FAngewendet && fk) {
                fk->FkGeaendertAnzeigeFonts();
                fk->FkGeaendertDiagramm();
                fk->FkSetVfgInAbhaengigVonBibelUndErweitert();
                fk->FkGeaendertSymbolleisten();
                fk->FkGeaendertTheme();
                if (Frames[ntKarteVorlagen])
                    fk->FkGeaendertKarteVorlagen();
                fk->FkRepaint();
            }
        } else if (XLiedDimensions) {
            *XLiedDimensions = SaveDimensions;
        }
    }
    // Stored after the restore, which would otherwise undo it, so the last page is remembered
    // after Cancel, too. baumAufbauen reads both numbers at the next opening.
    if (TKnfLowData *k = programmKfg()) {
        k->SetInt(kiKfgLastOpen, AktTyp);
        k->SetInt(kiKfgLastOpen2, AktFarbIndex);
    }
}

void TKonfigurationDlg::AcDlgHilfeExecute()
{
    // Each node type has its own help number: type 10 gives 12411. Without a selected node the
    // dialog's number 12400 is used.
    HilfeAufrufen(kHilfeKontext, AktNode ? 12401 + int(AktTyp) : HelpContext);
}

// --- the settings assistant ------------------------------------------------------------------

void TKonfigurationDlg::AssistentLayout()
{
    const TKnfLowData *k = programmKfg();
    // The column needs both the user's setting and the feature; without any settings it stays
    // hidden.
    const bool zeigen = k && k->GetBool(kbKfgAssistent) && dlgVfg(vfgKfgAssi);
    const int breite = zeigen ? kDlgBreiteMit : kDlgBreiteOhne;
    const bool verschieben = width() != breite;
    // Nothing to do when width and column already fit. isVisibleTo also gives the right answer
    // before the dialog itself is on the screen, where isVisible would be false.
    if (!verschieben && PanelAssistent->isVisibleTo(this) == zeigen)
        return;
    // Holds back painting until column, width and position fit together, so the steps between are
    // not seen.
    setUpdatesEnabled(false);
    PanelAssistent->setVisible(zeigen);
    // The narrower width must not be held back by the column just hidden.
    layout()->activate();
    resize(breite, height());
    // Keeps the right edge in place: at x 500 with width 570 it lies at 1070, and after opening at
    // x 100 with width 970 it still does.
    if (verschieben)
        move(x() + (zeigen ? -kDlgAssistentBreite : kDlgAssistentBreite), y());
    setUpdatesEnabled(true);
}

void TKonfigurationDlg::BtnAssistentClick()
{
    TKnfLowData *k = programmKfg();
    if (!k)
        return;
    // The setting is changed first, because AssistentLayout reads it and does not take a
    // parameter.
    k->SetBool(kbKfgAssistent, !k->GetBool(kbKfgAssistent));
    AssistentLayout();
    // The user-interface page has a check box for this setting.
    if (AktFrame && AktTyp == ntBenutzeroberflaeche)
        AktFrame->SetzeDaten(AktFrame->XKfgFrameData);
}

// Follows the assistant in the tree. Selecting the node then opens the settings page that the
// explanation belongs to.
void TKonfigurationDlg::KfgAssistentChange(const QString &KfgSeite, bool Rueckwaerts)
{
    if (KfgSeite == QLatin1String("<ende>")) {
        // Applies the settings but leaves the dialog open. The sender is not the OK button, so the
        // extra refreshes for OK are left out.
        OKBtnClick(this);
        return;
    }
    // The page a selection shows may name another page in turn; only the
    // first one moves the tree.
    if (FAssistentWechsel)
        return;
    FAssistentWechsel = true;
    // Ends the block on every way out, as in BitBtnUebernehmenClick.
    struct Freigabe {
        bool &b;
        ~Freigabe() { b = false; }
    } freigabe{FAssistentWechsel};
    AssistentLayout();
    int32_t farbIndex = 0;
    const QString seite = KfgSeitePruefen(KfgSeite, Rueckwaerts, farbIndex);
    // Without a match the selection stays where it is.
    if (TKfgNode *n = SucheNodeS(seite, farbIndex)) {
        elternAufklappen(n);
        cxTreeView1->setCurrentItem(n);
    }
}

// Turns the name from a page header into a name and colour index that SucheNodeS can find. If the
// page is not in the tree, the neighbour of the selected node takes its place.
QString TKonfigurationDlg::KfgSeitePruefen(const QString &KfgSeite, bool Rueckwaerts,
                                           int32_t &FarbIndex)
{
    QString name = KfgSeite;
    bool typName = false;
    for (int t = 0; t < kAnzahlNodeTypen && !typName; ++t)
        typName = name == QLatin1String(kDlgTypNamen[t]);
    // Enough for a plain type name, because the nodes of type ntDarstellEinzel have indexes from 1
    // and none of them matches 0.
    FarbIndex = 0;
    if (!typName) {
        // Lies outside the range tried below, so a name that fits no index matches no colour node
        // either. "DarstellBuchangabe", for instance, is found at 7.
        FarbIndex = 91;
        for (int i = 0; i <= 90; ++i)
            if (NodeTypAsString(ntDarstellEinzel, i) == name) {
                FarbIndex = i;
                break;
            }
    }
    // Not in the tree: one node on from the selected one, in the direction paged.
    for (int schritt = 0; schritt < 2; ++schritt) {
        // The first round tests the wanted page, the second the neighbour chosen below.
        if (SucheNodeS(name, FarbIndex))
            return name;
        auto *sel = dynamic_cast<TKfgNode *>(cxTreeView1->currentItem());
        // Without a selection there is no neighbour; the name goes back as it is and the caller
        // finds nothing.
        if (!sel)
            break;
        const std::vector<TKfgNode *> alle = alleNodes(cxTreeView1);
        const auto it = std::find(alle.begin(), alle.end(), sel);
        // Counts in tree order across all levels, so the neighbour can be a child or belong to
        // another branch.
        const ptrdiff_t i = (it - alle.begin()) + (Rueckwaerts ? -1 : 1);
        // At either end of the tree there is no further node, and the search stops.
        if (i < 0 || i >= ptrdiff_t(alle.size()))
            break;
        TKfgNode *n = alle[size_t(i)];
        FarbIndex = n->Data.FarbIndex;
        name = NodeTypAsString(n->Data.Typ, n->Data.FarbIndex);
    }
    return name;
}

// Returns the first node in tree order that matches either by type name or, for ntDarstellEinzel,
// by colour index. The second test ignores the name, so the caller must pass an index that fits
// the name.
TKfgNode *TKonfigurationDlg::SucheNodeS(const QString &KfgSeite, int32_t FarbIndex) const
{
    for (TKfgNode *n : alleNodes(cxTreeView1))
        if (QLatin1String(kDlgTypNamen[n->Data.Typ]) == KfgSeite
            || (n->Data.Typ == ntDarstellEinzel && n->Data.FarbIndex == FarbIndex))
            return n;
    return nullptr;
}

TKfgNode *TKonfigurationDlg::SucheNode(TNodeTyp Typ) const
{
    for (TKfgNode *n : alleNodes(cxTreeView1))
        if (n->Data.Typ == Typ)
            return n;
    return nullptr;
}

// --- registration ----------------------------------------------------------------------------

void EinstellungsdialogAnmelden()
{
    // Fills the global hooks through which other parts open the dialog and the pages reach
    // services. It has to run before one of these hooks is used.
    GlobalKonfigurationsDialogZeigen = [](const TKonfigurationsDlgAufruf &Aufruf) {
        TKonfigurationDlg dlg(Aufruf.Owner);
        // All fields are set before the dialog runs, since FormShow reads them when the window is
        // first shown.
        dlg.DlgTyp = Aufruf.DlgTyp;
        dlg.XKfg = Aufruf.XKfg;
        dlg.XLiedDimensions = Aufruf.XLiedDimensions;
        dlg.DlgTitelZusatz = Aufruf.DlgTitelZusatz;
        // The caller's function takes no argument, so it is wrapped, and the wrapper holds its own
        // copy.
        if (Aufruf.OnChanged)
            dlg.OnChanged = [f = Aufruf.OnChanged](TKonfigurationDlg *) { f(); };
        // The dialog lives on the stack and is destroyed when this function returns.
        GlobalDialogAusfuehren(dlg);
    };
    GlobalEingabeAbfrage = EingabeAbfrage;
    // The online page stores the shop login through the online services'
    // protection and chooses folders with the program's folder window.
    GlobalLoginVerschluesseln = LoginVerschluesseln;
    // The hook hands over name and password as separate references, so the combined result is
    // taken apart here.
    GlobalLoginEntschluesseln = [](const QString &Text, QString &Name, QString &Password) {
        const TLogin l = LoginEntschluesseln(Text);
        Name = l.Name;
        Password = l.Password;
    };
    // The parent widget offered by the hook is not used; only the start folder is passed on.
    GlobalVerzeichnisAuswaehlen = [](QWidget *, const QString &StartOrdner) {
        return VerzeichnisAuswaehlen(true, StartOrdner);
    };
}
