/*
 * Shows the loaded works as a tree of groups, editions and their books or contents entries, and
 * opens the chosen node in a target window. SetLines builds the tree from stored lines and
 * GetLines writes it back; the children of an edition are made by KinderAufbauen only when it is
 * first expanded. Commands, Enter and double clicks end in KnotenOeffnen, which hands a result to
 * GlobalFensterKomm. Changes to the structure report through geaendert, and WgActionsAktualisieren
 * brings the commands in line with the current node, the edit state and the default target. The
 * free functions at the top build the same kind of commands for a given action list.
 */
#include "shell/ui/contents_widget.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_io.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/parameter_tokenizer.h"
#include "core/vocabulary/last_error.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/base_forms.h"
#include "shell/ui/data_module.h"
#include "shell/ui/vesk_action.h"
#include "shell/ui/window_communication.h"
#include "textengine/lists/search_result.h"
#include "textengine/works/bible_work.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QSignalBlocker>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kDatenRolle = Qt::UserRole + 1;

// The tree item carries its node data.
class InhaltKnoten : public QTreeWidgetItem {
public:
    // The caption is copied into the visible text once, here. A later change to daten.Caption does
    // not show by itself; when the user edits the text, the itemChanged handler of the widget
    // carries it back into daten.
    explicit InhaltKnoten(const TInhaltNodeData &D) : daten(D) { setText(0, D.Caption); }
    TInhaltNodeData daten;
};

// Writes a group as a level 0 line of kind K, in the form SetLines reads.
QString gruppenZeile(const QString &Name, bool Offen)
{
    QString n = Name;
    // Quotes inside the name are doubled so that the quoted field stays one field. An open group
    // named A"B becomes 0,K,1,"A""B".
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    // The name is put in last, so a %1 or %2 inside it is not taken for a placeholder.
    return QStringLiteral("0,K,%1,\"%2\"").arg(Offen ? 1 : 0).arg(n);
}

// Enter and Return go to the widget's own step.
class EnterFilter : public QObject {
public:
    // The filter is a child of the control it watches and is deleted with it.
    EnterFilter(QObject *Parent, std::function<void()> A) : QObject(Parent), aktion(std::move(A)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const int k = static_cast<QKeyEvent *>(e)->key();
        // Key_Return is the main key, Key_Enter the one on the number pad. Other keys return false
        // and reach the control as usual.
        if (k != Qt::Key_Return && k != Qt::Key_Enter)
            return false;
        aktion();
        // Returning true swallows the key, even when the step itself did nothing, so the control's
        // own reaction to Enter does not run.
        return true;
    }
    std::function<void()> aktion;
};

// The tree takes drops of its own nodes only, by the widget's rules.
class InhaltBaum : public QTreeWidget {
public:
    explicit InhaltBaum(TWidgetInhalt *W) : QTreeWidget(W), w(W)
    {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDropIndicatorShown(true);
        setDragDropMode(QAbstractItemView::InternalMove);
        setSelectionMode(QAbstractItemView::SingleSelection);
        // While dragging no edition opens into its books.
        setAutoExpandDelay(-1);
    }

    // The nodes a drag is about: the selection or, when nothing is selected, the current node. The
    // list is empty when there is neither.
    QList<QTreeWidgetItem *> auswahl() const
    {
        QList<QTreeWidgetItem *> l = selectedItems();
        if (l.isEmpty() && currentItem())
            l << currentItem();
        return l;
    }

protected:
    // Translates Qt's drop indicator into the widget's own mode. Over the empty viewport Gueltig
    // becomes false, and the returned value must then be ignored.
    static TAblageModus ablageModus(DropIndicatorPosition P, bool &Gueltig)
    {
        Gueltig = P != OnViewport;
        return P == AboveItem ? TAblageModus::davor
               : P == OnItem  ? TAblageModus::alsKind
                              : TAblageModus::dahinter;
    }
    // Decides whether the drop may happen and fills in target and mode on the way. Both the drag
    // move and the drop ask here, so the cursor shows the same answer that the drop will give.
    bool erlaubt(QDropEvent *E, QTreeWidgetItem *&Ziel, TAblageModus &Modus)
    {
        if (E->source() != this)
            return false;
        Ziel = itemAt(E->position().toPoint());
        bool gueltig = false;
        Modus = ablageModus(dropIndicatorPosition(), gueltig);
        // Ziel is null over empty space; a drop there is refused rather than taken as "at the
        // end".
        if (!Ziel || !gueltig)
            return false;
        const QList<QTreeWidgetItem *> l = auswahl();
        // all_of is true for an empty list, hence the separate test for emptiness. One node that
        // may not go there refuses the whole drop.
        return !l.isEmpty() && std::all_of(l.begin(), l.end(), [&](QTreeWidgetItem *q) {
            return TWidgetInhalt::AblageErlaubt(q, Ziel, Modus);
        });
    }
    void dragMoveEvent(QDragMoveEvent *E) override
    {
        // The base class goes first because it works out the drop indicator position that erlaubt
        // reads. Its own verdict is then replaced by accept or ignore below.
        QTreeWidget::dragMoveEvent(E);
        QTreeWidgetItem *ziel = nullptr;
        TAblageModus modus{};
        if (erlaubt(E, ziel, modus))
            E->accept();
        else
            E->ignore();
    }
    void dropEvent(QDropEvent *E) override
    {
        QTreeWidgetItem *ziel = nullptr;
        TAblageModus modus{};
        // The rules are tested again at the moment of dropping, which also fills ziel and modus
        // for Ablegen.
        if (!erlaubt(E, ziel, modus)) {
            E->ignore();
            return;
        }
        // Ctrl alone copies; Alt (the link effect) and everything else move.
        const bool kopieren = E->modifiers() == Qt::ControlModifier;
        w->Ablegen(auswahl(), ziel, modus, kopieren);
        E->setDropAction(Qt::MoveAction);
        E->accept();
    }

private:
    TWidgetInhalt *w;
};

// Position of a node in tree order.
std::pair<int, int> baumPosition(QTreeWidgetItem *I)
{
    // Returns the index of the top-level node and the index of the child below it, with -1 for the
    // top-level node itself. The third top-level node is (2, -1) and its first child (2, 0), so a
    // group sorts ahead of its works. Two levels are enough, because only groups and editions are
    // moved.
    QTreeWidgetItem *p = I->parent();
    QTreeWidget *t = I->treeWidget();
    if (!p)
        return {t ? t->indexOfTopLevelItem(I) : 0, -1};
    return {t ? t->indexOfTopLevelItem(p) : 0, p->indexOfChild(I)};
}

} // namespace

// Each row holds the command that opens once in a target, the command that makes this target the
// default, and the target number. Target 6 has no default command, so readers of the table must
// test vorgabe for null.
const TZielBefehl kZielBefehle[7] = {
    {"AcZZielAktAnz", "AcZZielDefAktAnz", 1}, {"AcZZielNeuAnz", "AcZZielDefNeuAnz", 2},
    {"AcZZielAktTxt", "AcZZielDefAktTxt", 3}, {"AcZZielNeuTxt", "AcZZielDefNeuTxt", 4},
    {"AcZZielExt", "AcZZielDefExt", 5},       {"AcZZielListe", nullptr, 6},
    {"AcZZielNeben", "AcZZielDefNeben", 7},
};

bool ZielBefehlSichtbar(int Ziel, bool IntTextv, bool ExtTextv, bool AktNfTxt)
{
    // Targets 3 and 4 depend on IntTextv, 5 on ExtTextv and 7 on AktNfTxt. The remaining targets
    // 1, 2 and 6 are visible in every case.
    return Ziel == 3 || Ziel == 4 ? IntTextv : Ziel == 5 ? ExtTextv : Ziel == 7 ? AktNfTxt : true;
}

// Creates a command in the list and links it to the command of the same name in DM, if there is
// one. Without DM or a match it stays without a parent, but still runs its handler.
TVeskAction *SeitenBefehl(TActionList *Liste, const char *Name, std::function<void()> Handler)
{
    auto *a = new TVeskAction(Liste, QString::fromLatin1(Name));
    if (DM)
        if (TVeskAction *p = DM->Action(a->objectName())) {
            // The parent has to be set before the data is fetched, since the data comes from it.
            a->SetXParentAction(p);
            a->HoleDatenVonParentAction();
        }
    // The handler is assigned last, so the page's own step is the one that stands.
    a->OnExecute = [f = std::move(Handler)](TVeskAction *) { f(); };
    return a;
}

// Creates both kinds of target command for a page. The callbacks are copied into the commands, so
// they may be temporaries, but whatever they capture must live as long as the list.
void SeitenZielBefehle(TActionList *Liste, const std::function<void(int Ziel)> &Oeffnen,
                       TKfgIntegers Vorgabe, const std::function<void()> &Aktualisieren)
{
    for (const TZielBefehl &z : kZielBefehle) {
        const int ziel = z.ziel;
        SeitenBefehl(Liste, z.einmal, [Oeffnen, ziel] { Oeffnen(ziel); });
        if (z.vorgabe)
            SeitenBefehl(Liste, z.vorgabe, [Vorgabe, Aktualisieren, ziel] {
                // Without a configuration object the choice is not stored, yet the page is still
                // refreshed.
                if (GlobalKfgObjekt)
                    GlobalKfgObjekt->SetInt(Vorgabe, ziel);
                Aktualisieren();
            });
    }
}

void SeitenVerknuepfungsBefehle(TActionList *Liste,
                                const std::function<void(int Code)> &Verknuepfen)
{
    static const std::pair<const char *, int> verknuepfungen[] = {
        {"AcVereinigungsmengeOder", 12},
        {"AcSchnittmengeUnd", 13},
        {"AcKomplementrmengeUndNicht", 14}};
    // The init capture code = code is needed because structured bindings can be captured directly
    // only from C++20 on.
    for (const auto &[name, code] : verknuepfungen)
        SeitenBefehl(Liste, name, [Verknuepfen, code = code] { Verknuepfen(code); });
}

// Binds Enter and Return of a control to a step. Qt asks the filter installed last first, so a
// second binding on the same control hides the earlier one.
void EnterTasteBinden(QWidget *Control, std::function<void()> Aktion)
{
    Control->installEventFilter(new EnterFilter(Control, std::move(Aktion)));
}

// Brings the target commands of a list up to date. Enabled and the check mark go to the one-time
// commands only; visibility applies to the default commands as well. Commands missing from the
// list are skipped.
void ZielBefehleAktualisieren(TActionList *Liste, bool Enabled, int Vorgabe, bool IntTextv,
                              bool ExtTextv, bool AktNfTxt)
{
    for (const TZielBefehl &z : kZielBefehle) {
        const bool sichtbar = ZielBefehlSichtbar(z.ziel, IntTextv, ExtTextv, AktNfTxt);
        if (TVeskAction *a = Liste->Find(QString::fromLatin1(z.einmal))) {
            a->setEnabled(Enabled);
            // Only a checkable action can carry the mark, so this comes before setChecked.
            a->setCheckable(true);
            a->setChecked(Vorgabe == z.ziel);
            a->setVisible(sichtbar);
        }
        if (z.vorgabe)
            if (TVeskAction *a = Liste->Find(QString::fromLatin1(z.vorgabe)))
                a->setVisible(sichtbar);
    }
}

TWidgetInhalt::TWidgetInhalt(QWidget *AOwner) : TFrameWidgetBase(AOwner)
{
    setObjectName(QStringLiteral("WidgetInhalt"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    dxBarManagerWgInhalt = new QToolBar(this);
    dxBarManagerWgInhalt->setObjectName(QStringLiteral("WgInhalt"));
    l->addWidget(dxBarManagerWgInhalt);
    VST2 = new InhaltBaum(this);
    VST2->setObjectName(QStringLiteral("VST2"));
    VST2->setHeaderHidden(true);
    VST2->setColumnCount(1);
    QFont f = VST2->font();
    f.setPointSize(10);
    VST2->setFont(f);
    // Enter goes through the command and not straight to enter(), so a handler set on
    // AcZInhaltEnter is the one that runs. The command is looked up at each key press, which is
    // why it need not exist yet at this point.
    EnterTasteBinden(VST2, [this] {
        if (TVeskAction *a = Befehl(QStringLiteral("AcZInhaltEnter")); a && a->OnExecute)
            a->OnExecute(a);
    });
    l->addWidget(VST2, 1);
    // Children are built when a node first opens.
    connect(VST2, &QTreeWidget::itemExpanded, this,
            [this](QTreeWidgetItem *i) { KinderAufbauen(i); });
    connect(VST2, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *i) {
        // Only a node without children and without an expand arrow opens its text. For the others
        // the double click is left to the tree's own expanding.
        if (i && i->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator
            && i->childCount() == 0)
            KnotenOeffnen(i, FZielDefault);
    });
    connect(VST2, &QTreeWidget::currentItemChanged, this, [this] { WgActionsAktualisieren(); });
    VST2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(VST2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupZeigen(p); });
    // itemChanged also fires for changes other than text, such as new flags. Only a text that
    // differs from the stored caption, while a group is being edited, is taken over.
    connect(VST2, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *i) {
        // The edited caption of a group.
        TInhaltNodeData *d = Daten(i);
        if (!d || !FImEditieren || d->Caption == i->text(0))
            return;
        d->Caption = i->text(0);
        // The flag is cleared before the commands are refreshed, because deleting stays disabled
        // while it is set.
        FImEditieren = false;
        WgActionsAktualisieren();
        geaendert();
    });
    // Comes last, since it puts the commands into the toolbar created above.
    befehleAnlegen();
}

void TWidgetInhalt::AfterConstruction()
{
    TFrameWidgetBase::AfterConstruction();
    // The list of this widget is placed ahead of those the handler already has. Without a handler
    // this step is left out.
    if (TActionhandler *h = GetWgActionhandler())
        h->Actionlists.prepend(ActionListInhalt);
    InhaltMode = imInhalt;
    VST2->clear();
}

// Returns the data inside the item, or null for a null item or one of another class. Callers pass
// currentItem() unchecked and rely on this. The pointer is valid only as long as the item lives.
TInhaltNodeData *TWidgetInhalt::Daten(QTreeWidgetItem *Item)
{
    auto *k = dynamic_cast<InhaltKnoten *>(Item);
    return k ? &k->daten : nullptr;
}

TVeskAction *TWidgetInhalt::Befehl(const QString &Name) const
{
    return ActionListInhalt ? ActionListInhalt->Find(Name) : nullptr;
}

void TWidgetInhalt::befehleAnlegen()
{
    ActionListInhalt = new TActionList(this, QStringLiteral("ActionListInhalt"));
    auto befehl = [this](const char *name, std::function<void()> f) {
        SeitenBefehl(ActionListInhalt, name, std::move(f));
    };
    // Adds a group at the end of the top level and opens its caption for editing at once. The
    // change is reported now with the default name, and again when the user enters another one.
    befehl("AcZTextgruppeNeu", [this] {
        TInhaltNodeData d;
        d.ImageIndex = 4;
        d.Typ = ihKategorie;
        d.Caption = TLang::HoleStringW(130000030);
        QTreeWidgetItem *g = neuerKnoten(nullptr, d, false);
        // editItem needs the editable flag, which tree widget items lack by default.
        g->setFlags(g->flags() | Qt::ItemIsEditable);
        VST2->setCurrentItem(g);
        FImEditieren = true;
        VST2->editItem(g);
        WgActionsAktualisieren();
        geaendert();
    });
    befehl("AcZTextgruppeUmbenennen", [this] {
        QTreeWidgetItem *i = VST2->currentItem();
        TInhaltNodeData *d = Daten(i);
        if (!d || d->Typ != ihKategorie)
            return;
        i->setFlags(i->flags() | Qt::ItemIsEditable);
        // Set before the editor opens, because the itemChanged handler accepts a new caption only
        // under this flag.
        FImEditieren = true;
        VST2->editItem(i);
        WgActionsAktualisieren();
    });
    befehl("AcZInhaltLoeschen", [this] { loeschen(); });
    befehl("AcZInhaltSymbolleiste", [this] {
        // The mark is flipped first; Aktualisieren then reads it to show or hide the toolbar.
        if (TVeskAction *a = Befehl(QStringLiteral("AcZInhaltSymbolleiste")))
            a->setChecked(!a->isChecked());
        Aktualisieren();
    });
    befehl("AcZInhaltEnter", [this] { enter(); });
    befehl("AcZInhaltKontexthilfe", [this] {
        // A node that never enters the tree, made only to reach the help branch of KnotenOeffnen.
        // That branch returns before the target is used, so the second argument has no effect
        // here.
        TInhaltNodeData d;
        d.Typ = ihXHelp;
        InhaltKnoten pseudo(d);
        KnotenOeffnen(&pseudo, FZielDefault);
    });
    befehl("AcTEinbindung", [] {
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkEinbindung();
    });
    for (const TZielBefehl &z : kZielBefehle) {
        const int ziel = z.ziel;
        befehl(z.einmal, [this, ziel] {
            KnotenOeffnen(VST2->currentItem(), ziel);
            WgActionsAktualisieren();
        });
        // The default is kept in the widget through SetZielDefault; unlike in SeitenZielBefehle,
        // nothing is written to the configuration here.
        if (z.vorgabe)
            befehl(z.vorgabe, [this, ziel] { SetZielDefault(ziel); });
    }
    dxBarPopupMenuWgInhalt = new QMenu(this);
    dxBarPopupMenuWgInhalt->setObjectName(QStringLiteral("dxBarPopupMenuWgInhalt"));
    // Toolbar and popup share the same action objects, so enabling, checking or hiding a command
    // changes both at once.
    for (TVeskAction *a : ActionListInhalt->Actions) {
        dxBarManagerWgInhalt->addAction(a);
        dxBarPopupMenuWgInhalt->addAction(a);
    }
    connect(dxBarPopupMenuWgInhalt, &QMenu::aboutToShow, this, [this] { popupAktualisieren(); });
}

// Runs each time the popup is about to show. WgActionsAktualisieren comes last so that its
// visibility for the target commands overrides what the general rule for the list has set.
void TWidgetInhalt::popupAktualisieren()
{
    GlobalVerfuegbar[vfgAktInhalt] = true;
    SetzeActionlistSichtbarkeit(ActionListInhalt, actInhalt);
    WgActionsAktualisieren();
}

void TWidgetInhalt::PopupZeigen(const QPoint &Pos)
{
    // A right click picks the node under the mouse first.
    if (QTreeWidgetItem *i = VST2->itemAt(Pos))
        VST2->setCurrentItem(i);
    VST2->setFocus(Qt::MouseFocusReason);
    // The popup belongs to the tree only while integration is possible.
    if (!GlobalVerfuegbar[vfgEinbind])
        return;
    // For a scroll area such as the tree, Qt gives the menu position in viewport coordinates, so
    // the viewport has to do the mapping.
    dxBarPopupMenuWgInhalt->popup(VST2->viewport()->mapToGlobal(Pos));
}

// The rules for moving nodes. Null or foreign nodes, and a node dropped on itself, are refused.
bool TWidgetInhalt::AblageErlaubt(QTreeWidgetItem *Quelle, QTreeWidgetItem *Ziel,
                                  TAblageModus Modus)
{
    const TInhaltNodeData *q = Daten(Quelle);
    const TInhaltNodeData *z = Daten(Ziel);
    if (!q || !z || Quelle == Ziel)
        return false;
    // Groups stay at the top level: they go before or after a top-level node, never into another
    // node.
    if (q->Typ == ihKategorie)
        return Modus != TAblageModus::alsKind && Ziel->parent() == nullptr;
    if (q->Typ != ihTextausgabe)
        return false;
    // An edition dropped on a group goes into it; dropped before or after the group, it lands at
    // the top level.
    if (z->Typ == ihKategorie)
        return true;
    // Beside another edition is allowed at the top level and inside a group alike, but an edition
    // never becomes the child of an edition.
    return z->Typ == ihTextausgabe && Modus != TAblageModus::alsKind;
}

namespace {
// A copy of a group or edition node; an edition builds its children anew.
QTreeWidgetItem *knotenKopie(QTreeWidgetItem *I)
{
    // The node must carry data. Ablegen makes sure of this, because AblageErlaubt has refused
    // nodes without it.
    const TInhaltNodeData *d = TWidgetInhalt::Daten(I);
    auto *k = new InhaltKnoten(*d);
    k->setFlags(I->flags());
    k->setChildIndicatorPolicy(I->childIndicatorPolicy());
    k->setHidden(I->isHidden());
    if (d->Typ == ihKategorie)
        for (int i = 0; i < I->childCount(); ++i)
            if (const TInhaltNodeData *c = TWidgetInhalt::Daten(I->child(i));
                c && c->Typ == ihTextausgabe)
                k->addChild(knotenKopie(I->child(i)));
    // The copy of an edition starts without children, so it needs the arrow for the user to open
    // it and have KinderAufbauen run, even if the original has lost its arrow.
    if (d->Typ == ihTextausgabe && !I->isHidden())
        k->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return k;
}
} // namespace

// Places the nodes at the target and returns whether at least one was placed. Nodes the rules
// refuse are skipped and the rest still go. A copy is a new item; a move takes the item out and
// inserts the same one again.
bool TWidgetInhalt::Ablegen(QList<QTreeWidgetItem *> Knoten, QTreeWidgetItem *Ziel,
                            TAblageModus Modus, bool Kopieren)
{
    Knoten.removeAll(Ziel);
    // The nodes are put in tree order first, so that they arrive in the order in which they stood.
    std::sort(Knoten.begin(), Knoten.end(), [](QTreeWidgetItem *a, QTreeWidgetItem *b) {
        return baumPosition(a) < baumPosition(b);
    });
    QTreeWidgetItem *anker = Ziel;
    int gelegt = 0;
    for (QTreeWidgetItem *q : Knoten) {
        if (!AblageErlaubt(q, Ziel, Modus))
            continue;
        QTreeWidgetItem *k = q;
        if (Kopieren) {
            k = knotenKopie(q);
        } else if (QTreeWidgetItem *p = q->parent()) {
            // The node is taken out before the position is worked out, since its removal can shift
            // the anchor. Moving A behind C in A, B, C: once A is gone, C has index 1, so A is
            // inserted at 2 and the result is B, C, A.
            p->takeChild(p->indexOfChild(q));
        } else {
            VST2->takeTopLevelItem(VST2->indexOfTopLevelItem(q));
        }
        QTreeWidgetItem *gruppe = nullptr;
        if (Modus == TAblageModus::alsKind) {
            Ziel->addChild(k);
            gruppe = Ziel;
        } else {
            QTreeWidgetItem *p = anker->parent();
            // With davor the anchor stays the target: X and then Y inserted before Z give X, Y, Z,
            // because Z moves along each time. With dahinter the anchor has to advance, or X and Y
            // would end up reversed.
            const int pos = (p ? p->indexOfChild(anker) : VST2->indexOfTopLevelItem(anker))
                            + (Modus == TAblageModus::dahinter ? 1 : 0);
            if (p)
                p->insertChild(pos, k);
            else
                VST2->insertTopLevelItem(pos, k);
            gruppe = p;
            // Later nodes of the selection follow this one.
            if (Modus == TAblageModus::dahinter)
                anker = k;
        }
        if (gruppe) {
            // The group may have been empty and without an arrow until now; it is opened so that
            // the user sees the node that was dropped.
            gruppe->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            gruppe->setExpanded(true);
        }
        ++gelegt;
    }
    // Nothing was placed, so no change is reported.
    if (gelegt == 0)
        return false;
    WgActionsAktualisieren();
    geaendert();
    return true;
}

// Creates a node and gives it to the parent or, without one, to the end of the top level; the tree
// then owns it.
QTreeWidgetItem *TWidgetInhalt::neuerKnoten(QTreeWidgetItem *Eltern, const TInhaltNodeData &D,
                                            bool MitKindern)
{
    auto *k = new InhaltKnoten(D);
    k->setData(0, kDatenRolle, int(D.Typ));
    // Only groups and editions can be dragged.
    if (D.Typ != ihKategorie && D.Typ != ihTextausgabe)
        k->setFlags(k->flags() & ~Qt::ItemIsDragEnabled);
    // MitKindern shows the arrow although there are no children yet. Expanding the node is what
    // makes KinderAufbauen create them, so without the arrow they could not be reached.
    k->setChildIndicatorPolicy(MitKindern ? QTreeWidgetItem::ShowIndicator
                                          : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (Eltern)
        Eltern->addChild(k);
    else
        VST2->addTopLevelItem(k);
    return k;
}

// An edition is known by two numbers: U is what the handler calls take, and BibNr is what the
// stored lines hold.
QTreeWidgetItem *TWidgetInhalt::werkKnoten(QTreeWidgetItem *Eltern, uint8_t U)
{
    TInhaltNodeData d;
    d.ImageIndex = 0;
    d.Typ = ihTextausgabe;
    d.BibNr = GlobalBibHandler->BibNrAnhandUebers(U);
    d.Stelle.U = U;
    d.Caption = GlobalBibHandler->HoleName(U);
    return neuerKnoten(Eltern, d, true);
}

void TWidgetInhalt::SetLines(const QStringList &Lines)
{
    // Without a handler no work can be looked up, so the old tree and the old lines stay.
    if (!GlobalBibHandler)
        return;
    FLines = Lines;
    {
        // While the tree is rebuilt its signals are off, so neither the edit handler nor the
        // command update runs on a half-built tree.
        const QSignalBlocker block(VST2);
        VST2->clear();
        try {
            QTreeWidgetItem *gruppe = nullptr;
            bool gruppeOffen = false;
            for (const QString &zeile : Lines) {
                // The error state is cleared for each line, so that a failure in one line is not
                // charged to the next.
                LoescheFehler();
                TExtractParameter p(zeile);
                const QString ebene = p.ExtractNextParameterStringKA();
                const QString art = p.ExtractNextParameterStringKA();
                // The kind must be exactly one character; a line such as 0,K,1,"Name" opens a
                // group and 1,T,5 names the work with number 5. Other lines are passed over.
                if (art.size() != 1)
                    continue;
                if (art == QLatin1String("K")) {
                    gruppeOffen = p.ExtractNextParameterStringKA() == QLatin1String("1");
                    TInhaltNodeData d;
                    d.ImageIndex = 4;
                    d.Typ = ihKategorie;
                    d.Caption = p.ExtractNextParameterStringKA();
                    gruppe = neuerKnoten(nullptr, d, false);
                } else if (art == QLatin1String("T")) {
                    const int32_t nr = p.ExtractNextParameterIntegerKA();
                    const uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNr(nr);
                    // A work of level 1 belongs to the group read last. If no group has come yet,
                    // gruppe is null and the work goes to the top level.
                    QTreeWidgetItem *ort = ebene == QLatin1String("1") ? gruppe : nullptr;
                    // An error or a U of 0 means that the number leads to no loaded work. A number
                    // that is not positive leaves no placeholder behind.
                    if (HoleFehler() != 0 || u == 0) {
                        LoescheFehler();
                        // A work missing now keeps its place in the structure,
                        // unseen, until it is loaded again.
                        if (nr > 0)
                            beiseiteKnoten(ort, nr);
                        continue;
                    }
                    werkKnoten(ort, u);
                    if (gruppe) {
                        gruppe->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
                        gruppe->setExpanded(gruppeOffen);
                    }
                }
            }
            // Loaded works that no line names come at the end.
            for (int u = 1; u <= int(GlobalBibHandler->AnzBibeln); ++u)
                if (vorkommen(GlobalBibHandler->BibNrAnhandUebers(uint8_t(u))) == 0)
                    werkKnoten(nullptr, uint8_t(u));
        } catch (...) {
        }
    }
    // This stands outside the signal block on purpose: if the single node is an edition, expanding
    // it must reach KinderAufbauen.
    if (isVisible() && sichtbareOben().size() == 1)
        sichtbareOben().first()->setExpanded(true);
}

// Hidden placeholders do not count as nodes the user can see, so a tree with one work and several
// placeholders still counts as having one node.
QList<QTreeWidgetItem *> TWidgetInhalt::sichtbareOben() const
{
    QList<QTreeWidgetItem *> l;
    for (int i = 0; i < VST2->topLevelItemCount(); ++i)
        if (!VST2->topLevelItem(i)->isHidden())
            l << VST2->topLevelItem(i);
    return l;
}

// A placeholder that holds only the number. GetLines writes it out like any other edition, which
// keeps its position, while vorkommen does not count it.
void TWidgetInhalt::beiseiteKnoten(QTreeWidgetItem *Eltern, int32_t BibNr)
{
    TInhaltNodeData d;
    d.Typ = ihTextausgabe;
    d.BibNr = BibNr;
    QTreeWidgetItem *k = neuerKnoten(Eltern, d, false);
    // setHidden has no effect on an item outside a view, so the node must already be in the tree
    // here.
    k->setHidden(true);
    k->setFlags(k->flags() & ~(Qt::ItemIsDragEnabled | Qt::ItemIsSelectable));
}

// Rebuilds FLines from the tree and returns it. An open group with works 5 and 7 gives its K line
// and then 1,T,5 and 1,T,7; a work outside groups gives 0,T,5. Books and contents entries are not
// written, since they are built again from the work.
QStringList TWidgetInhalt::GetLines()
{
    FLines.clear();
    for (int i = 0; i < VST2->topLevelItemCount(); ++i) {
        QTreeWidgetItem *t = VST2->topLevelItem(i);
        const TInhaltNodeData *d = Daten(t);
        if (!d)
            continue;
        if (d->Typ == ihKategorie) {
            FLines << gruppenZeile(d->Caption, t->isExpanded());
            for (int j = 0; j < t->childCount(); ++j)
                if (const TInhaltNodeData *c = Daten(t->child(j)); c && c->Typ == ihTextausgabe)
                    FLines << QStringLiteral("1,T,%1").arg(c->BibNr);
        } else if (d->Typ == ihTextausgabe) {
            FLines << QStringLiteral("0,T,%1").arg(d->BibNr);
        }
    }
    return FLines;
}

// Counts the visible nodes of a work at the top level and inside groups. SetLines uses it to add
// works that are not placed yet, and loeschen uses it to recognise the last node of a work.
int TWidgetInhalt::vorkommen(int32_t BibNr) const
{
    int n = 0;
    for (int i = 0; i < VST2->topLevelItemCount(); ++i) {
        QTreeWidgetItem *t = VST2->topLevelItem(i);
        const TInhaltNodeData *d = Daten(t);
        if (d && d->Typ == ihTextausgabe && d->BibNr == BibNr && !t->isHidden())
            ++n;
        if (d && d->Typ == ihKategorie)
            for (int j = 0; j < t->childCount(); ++j)
                if (const TInhaltNodeData *c = Daten(t->child(j));
                    c && c->Typ == ihTextausgabe && c->BibNr == BibNr && !t->child(j)->isHidden())
                    ++n;
    }
    return n;
}

void TWidgetInhalt::KinderAufbauen(QTreeWidgetItem *Item)
{
    TInhaltNodeData *d = Daten(Item);
    // An edition that already has children is left alone, so closing and opening it again does not
    // double them.
    if (!GlobalBibHandler || !d || d->Typ != ihTextausgabe || Item->childCount() > 0)
        return;
    const uint8_t u = d->Stelle.U;
    IWerk *werk = GlobalBibHandler->Get_Werk(u);
    if (!werk)
        return;
    // Painting is off while the nodes are added. There must be no return between here and the
    // matching call below, or the tree would stay frozen.
    VST2->setUpdatesEnabled(false);
    const QString hilfe = werk->DateiExtSuchen(QStringLiteral("hlp"));
    // Either the flag of the work or an existing file is enough for the help node, which comes
    // before the other children.
    if (GlobalBibHandler->IstTis(u, tisHilfeStd)
        || (!hilfe.isEmpty() && QFileInfo::exists(hilfe))) {
        TInhaltNodeData h;
        h.ImageIndex = 2;
        h.Typ = ihHelp;
        h.BibNr = d->BibNr;
        h.Stelle.U = u;
        h.Caption = TLang::HoleStringW(130000020);
        h.Ziel = QStringLiteral("#Hilfe");
        neuerKnoten(Item, h, false);
    }
    const QString inh = werk->DateiExtSuchen(QStringLiteral("inh"));
    // The same pattern decides between the work's own table of contents and the plain list of
    // books.
    if (GlobalBibHandler->IstTis(u, tis2SBuchliste) || (!inh.isEmpty() && QFileInfo::exists(inh)))
        inhaltsverzeichnis(Item, u);
    else
        buchliste(Item, u);
    VST2->setUpdatesEnabled(true);
    // No child was found, so the arrow goes. The node then counts as a leaf, and Enter or a double
    // click opens it.
    if (Item->childCount() == 0)
        Item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    if (sichtbareOben().size() == 1)
        sichtbareOben().first()->setExpanded(true);
}

// Turns the indented contents lines into a tree. The depth of a line is the number of its leading
// characters with a code of 32 or less, so each space or tab counts as one level.
void TWidgetInhalt::inhaltsverzeichnis(QTreeWidgetItem *Item, uint8_t U)
{
    auto *bibel = dynamic_cast<TBibel *>(GlobalBibHandler->Get_Werk(U));
    if (!bibel)
        return;
    const QStringList &anzeige = bibel->InhaltAnzeige();
    const QStringList &ziel = bibel->InhaltZiel();
    const TInhaltNodeData *werk = Daten(Item);
    // The most recent node of each depth; deeper lines hang under the deepest level.
    QTreeWidgetItem *eltern[20] = {Item};
    for (qsizetype i = 0; i < anzeige.size(); ++i) {
        const QString &zeile = anzeige.at(i);
        int tiefe = 0;
        while (tiefe < zeile.size() && zeile.at(tiefe).unicode() <= 32)
            ++tiefe;
        TInhaltNodeData d;
        d.ImageIndex = 3;
        d.Typ = ihInhaltN;
        d.BibNr = werk->BibNr;
        d.Stelle.U = U;
        d.Caption = zeile.mid(tiefe);
        // The targets run parallel to the displayed lines; if that list is shorter, the entry gets
        // an empty target.
        d.Ziel = i < ziel.size() ? ziel.at(i) : QString();
        // Capped at 18 so that the index stufe + 1 below stays within the 20 entries.
        const int stufe = std::min(tiefe, 18);
        QTreeWidgetItem *oben = nullptr;
        // A skipped level falls back to the nearest one above that has a node. Entry 0 is the work
        // itself and is never cleared, so a parent is always found.
        for (int s = stufe; s >= 0 && !oben; --s)
            oben = eltern[s];
        QTreeWidgetItem *k = neuerKnoten(oben, d, false);
        if (TInhaltNodeData *o = Daten(oben); o && o != werk) {
            o->ImageIndex = 0;
            oben->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        eltern[stufe + 1] = k;
        // Deeper levels belong to the previous branch and are forgotten. With depths 0, 2, 1 for
        // A, B, C, B hangs under A because level 2 is empty, and C then goes under A too, while B
        // is no longer a possible parent.
        for (int s = stufe + 2; s < 20; ++s)
            eltern[s] = nullptr;
    }
}

void TWidgetInhalt::buchliste(QTreeWidgetItem *Item, uint8_t U)
{
    const TInhaltNodeData *werk = Daten(Item);
    TStelle st = kStelleUndefiniert;
    st.U = U;
    // The loop runs on the error state, so an old error left standing would end it before the
    // first book.
    LoescheFehler();
    GlobalBibHandler->FirstBuch(st);
    while (HoleFehler() == 0) {
        TInhaltNodeData d;
        d.ImageIndex = 0;
        d.Typ = ihBuch;
        d.BibNr = werk->BibNr;
        d.Stelle = st;
        d.Caption = GlobalBibHandler->HoleBuchLangname(st);
        d.Ziel = GlobalBibHandler->HoleBuchbezeichnung(st);
        neuerKnoten(Item, d, false);
        GlobalBibHandler->NextBuch(st);
    }
    // Error 14 is taken as the normal end of the list and cleared; another error stays set for the
    // caller.
    if (HoleFehler() == 14)
        LoescheFehler();
}

// Opens a node according to its type. Program help and the help of a work are passed on directly;
// contents entries, editions, books, chapters and verses become a result that goes to the history
// and then to the display. Without node data or GlobalFensterKomm nothing happens.
void TWidgetInhalt::KnotenOeffnen(QTreeWidgetItem *Item, int Ziel)
{
    TInhaltNodeData *d = Daten(Item);
    if (!d || !GlobalFensterKomm)
        return;
    if (d->Typ == ihXHelp) {
        // The program help for the widget's own help context.
        HilfeAufrufen(kHilfeKontext, HelpContext);
        return;
    }
    if (d->Typ == ihHelp) {
        if (GlobalBibHandler)
            GlobalFensterKomm->FkExterneHilfeAufrufen(GlobalBibHandler->HoleKompname(d->Stelle.U),
                                                      QString());
        return;
    }
    // Checked only here, because the program help above works without loaded works.
    if (!GlobalBibHandler)
        return;
    IErgebnisPtr erg = NeuesErgebnisStd();
    LoescheFehler();
    switch (d->Typ) {
    case ihInhalt0:
    case ihInhaltN: {
        // The target of a contents entry is text, which the handler resolves against the entry's
        // own place. Without a configuration the convention is 0.
        TStellenBereich def = TStellenBereich::Create(d->Stelle, d->Stelle);
        const int kv = GlobalKfgObjekt ? GlobalKfgObjekt->GetInt(kiKonvention) : 0;
        GlobalBibHandler->StelleOderStichwort(d->Ziel, def, kv, *erg);
        break;
    }
    case ihTextausgabe:
    case ihBuch:
    case ihKapitel:
    case ihVers: {
        // 255 marks a part of the place that is not fixed. The parts are filled from book to
        // verse, as the last chapter depends on the book and the last verse on the chapter. A book
        // node with K and V at 255 thus runs from the first verse of its first chapter to the last
        // verse of its last.
        TStelle von = d->Stelle, bis = d->Stelle;
        if (von.B == 255) {
            GlobalBibHandler->FirstBuch(von);
            GlobalBibHandler->LastBuch(bis);
        }
        if (von.K == 255) {
            GlobalBibHandler->FirstKapitel(von);
            GlobalBibHandler->LastKapitel(bis);
        }
        if (von.V == 255) {
            GlobalBibHandler->FirstVers(von);
            GlobalBibHandler->LastVers(bis);
        }
        erg->GetListe()->PutVonBisS(von, bis);
        erg->SetQuelle(QStringLiteral("#Stelle(")
                       + GlobalBibHandler->HoleBereichbezeichnung(von, bis) + QLatin1Char(')'));
        break;
    }
    default:
        break;
    }
    GlobalFensterKomm->FkAddVerlauf(erg);
    GlobalFensterKomm->FkErgebnisAnzeige(erg, Ziel, 1);
}

void TWidgetInhalt::enter()
{
    // While a caption is being edited, Enter must not open or expand a node.
    if (FImEditieren)
        return;
    QTreeWidgetItem *i = VST2->currentItem();
    if (!i)
        return;
    // Nodes with children are only opened, not toggled: a second Enter leaves them open.
    if (i->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator || i->childCount() > 0)
        i->setExpanded(true);
    else
        KnotenOeffnen(i, FZielDefault);
}

void TWidgetInhalt::loeschen()
{
    QTreeWidgetItem *i = VST2->currentItem();
    TInhaltNodeData *d = Daten(i);
    if (!d)
        return;
    LoescheFehler();
    QTreeWidgetItem *eltern = i->parent();
    const int pos = eltern ? eltern->indexOfChild(i) : VST2->indexOfTopLevelItem(i);
    // The neighbour is fetched before anything is removed, while pos is still right. Past the end
    // Qt returns null, and the current node is then not set explicitly.
    QTreeWidgetItem *naechster = eltern ? eltern->child(pos + 1) : VST2->topLevelItem(pos + 1);
    if (d->Typ == ihKategorie) {
        if (FrageJaNeinNr(this, 130000200) != mrYes)
            return;
        // Deleting an item deletes its children too, so the works are taken out first and moved to
        // the end of the top level.
        const QList<QTreeWidgetItem *> werke = i->takeChildren();
        for (QTreeWidgetItem *w : werke)
            VST2->addTopLevelItem(w);
        delete i;
    } else if (d->Typ == ihTextausgabe) {
        // A work that appears more than once loses just this node. The last one is not deleted but
        // moved to the end of the top level, so a loaded work stays reachable.
        if (vorkommen(d->BibNr) > 1) {
            delete i;
        } else {
            (eltern ? eltern->takeChild(pos) : VST2->takeTopLevelItem(pos));
            VST2->addTopLevelItem(i);
        }
    } else {
        return;
    }
    if (naechster)
        VST2->setCurrentItem(naechster);
    WgActionsAktualisieren();
    geaendert();
}

void TWidgetInhalt::geaendert()
{
    if (FOnChanged)
        FOnChanged();
}

void TWidgetInhalt::Aktualisieren()
{
    if (!GlobalFensterKomm)
        return;
    TVeskAction *a = Befehl(QStringLiteral("AcZInhaltSymbolleiste"));
    // The toolbar needs both availability flags and the check mark; the mark alone does not show
    // it.
    dxBarManagerWgInhalt->setVisible(GlobalVerfuegbar[vfgInhKat] && GlobalVerfuegbar[vfgWindowsNT]
                                     && a && a->isChecked());
}

// Asks isHidden because isVisible would also be false while a parent window is not shown.
bool TWidgetInhalt::GetSymbolleisteVisible() const { return !dxBarManagerWgInhalt->isHidden(); }

void TWidgetInhalt::SetSymbolleisteVisible(bool V)
{
    // The mark is set along with the bar, so that the next Aktualisieren, which reads the mark,
    // does not turn the choice round.
    if (TVeskAction *a = Befehl(QStringLiteral("AcZInhaltSymbolleiste")))
        a->setChecked(V);
    dxBarManagerWgInhalt->setVisible(V);
}

void TWidgetInhalt::SetVfgAktNfTxt(bool V)
{
    FVfgAktNfTxt = V;
    WgActionsAktualisieren();
}

void TWidgetInhalt::SetVfgExtTextv(bool V)
{
    FVfgExtTextv = V;
    WgActionsAktualisieren();
}

void TWidgetInhalt::SetVfgIntTextv(bool V)
{
    FVfgIntTextv = V;
    WgActionsAktualisieren();
}

// The default target serves Enter and double clicks; the refresh moves the check mark to its
// command.
void TWidgetInhalt::SetZielDefault(int Ziel)
{
    FZielDefault = Ziel;
    WgActionsAktualisieren();
}

// Sets the enabled state of the commands from the current node and from whether the tree is
// active. Call it after each change to one of the values it reads.
void TWidgetInhalt::WgActionsAktualisieren()
{
    const bool aktiv = GlobalFensterKomm && GlobalFensterKomm->FkActive(VST2);
    QTreeWidgetItem *i = VST2->currentItem();
    const TInhaltNodeData *d = Daten(i);
    // The comparison relies on the types from ihInhalt0 to ihVers standing next to each other in
    // the enum.
    const bool ziel = aktiv && d
                      && (d->Typ == ihTextausgabe || (d->Typ >= ihInhalt0 && d->Typ <= ihVers));
    bool loeschbar = false;
    if (aktiv && d && !FImEditieren) {
        if (d->Typ == ihKategorie)
            loeschbar = true;
        else if (d->Typ == ihTextausgabe)
            loeschbar = !(i->parent() == nullptr && !sichtbareOben().isEmpty()
                          && sichtbareOben().last() == i)
                        || vorkommen(d->BibNr) > 1;
    }
    auto setze = [this](const char *n, bool enabled) {
        if (TVeskAction *a = Befehl(QString::fromLatin1(n)))
            a->setEnabled(enabled);
    };
    setze("AcZTextgruppeUmbenennen", aktiv && d && d->Typ == ihKategorie);
    setze("AcZInhaltLoeschen", loeschbar);
    for (const char *n :
         {"AcZTextgruppeNeu", "AcZInhaltSymbolleiste", "AcZInhaltEnter", "AcZInhaltKontexthilfe"})
        setze(n, aktiv);
    ZielBefehleAktualisieren(ActionListInhalt, ziel, FZielDefault, FVfgIntTextv, FVfgExtTextv,
                             FVfgAktNfTxt);
}

void TWidgetInhalt::WgFocusErhalten()
{
    TFrameWidgetBase::WgFocusErhalten();
    Aktualisieren();
    WgActionsAktualisieren();
}

void TWidgetInhalt::WgFocusVerlust()
{
    // The commands depend on FkActive, so they are worked out again when the focus goes as well as
    // when it comes.
    TFrameWidgetBase::WgFocusVerlust();
    WgActionsAktualisieren();
}

void RegistriereInhaltWidget()
{
    // Must come first, because the factory pointer is used without a test in the next step.
    WidgetFactorySicherstellen();
    GlobalWidgetFactory->RegisterWidgetClass(
        wtInhalt, [](QWidget *o) -> TFrameWidgetBase * { return new TWidgetInhalt(o); });
}
