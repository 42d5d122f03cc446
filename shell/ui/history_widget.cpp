/*
 * Records copies of the results it is handed and lists their labels, so that a row number in the
 * list box is also the index into the two parallel lists of labels and results. A new result comes
 * in through WgSetzeErgebnis or Hinzufuegen, passes through TVerlaufsListe::Add and becomes the
 * last row. Commands go the other way: they fetch the selected row's result with auswahl and hand
 * it to the window communication or the library handler. Rows are only appended here, not sorted
 * or removed, which keeps the numbers matching.
 */
#include "shell/ui/history_widget.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/ui/file_dialog.h"
#include "core/vocabulary/last_error.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/contents_widget.h"
#include "shell/ui/vesk_action.h"
#include "shell/ui/window_communication.h"
#include "textengine/lists/search_result.h"

#include <QListWidget>
#include <QMenu>
#include <QVBoxLayout>

// An exception while the label is built or the result is copied drops the entry without a message;
// the two lists are extended only after these steps.
void TVerlaufsListe::Add(const IErgebnis &Erg)
{
    try {
        QString text;
        TOperatorenStellenListe *liste = Erg.GetListe();
        if (liste && liste->Count() > 0 && GlobalBibHandler) {
            TStelle von, bis;
            // The first entry, index 0, gives the short name put before the source with a slash.
            // An empty list or no handler leaves the source alone as the label.
            liste->GetVonBis(von, bis, 0);
            text = GlobalBibHandler->HoleTextkuerzel(von.U) + QLatin1Char('/');
        }
        text += Erg.GetQuelle();
        // The history needs an object of its own, since Erg is only a reference that the caller
        // may change or release later.
        IErgebnisPtr kopie = NeuesErgebnisStd();
        kopie->Copy(Erg);
        ListStr << text;
        ListErg.push_back(kopie);
    } catch (const std::exception &) {
    }
}

TWidgetVerlauf::TWidgetVerlauf(QWidget *AOwner) : TFrameWidgetBase(AOwner)
{
    setObjectName(QStringLiteral("WidgetVerlauf"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    l->addWidget(ListBox);
    connect(ListBox, &QListWidget::itemDoubleClicked, this,
            [this] { anzeigen(GlobalKfgObjekt ? GlobalKfgObjekt->GetInt(kiSsZielVerlauf) : 1); });
    connect(ListBox, &QListWidget::currentRowChanged, this, [this] { WgActionsAktualisieren(); });

    ActionListVerlauf = new TActionList(this, QStringLiteral("ActionListVerlauf"));
    auto befehl = [this](const char *name, std::function<void()> f) {
        SeitenBefehl(ActionListVerlauf, name, std::move(f));
    };
    SeitenZielBefehle(ActionListVerlauf, [this](int Ziel) { anzeigen(Ziel); }, kiSsZielVerlauf,
                      [this] { WgActionsAktualisieren(); });
    SeitenVerknuepfungsBefehle(ActionListVerlauf, [this](int Code) {
        IErgebnisPtr e = auswahl();
        if (!e || !GlobalFensterKomm)
            return;
        GlobalFensterKomm->FkStellenlisteAnzeigeOperationErg(e, Code, false);
        ZeigeUndLoescheFehler(this);
    });
    befehl("AcSUrsprungslisteSpeichern", [this] {
        IErgebnisPtr e = auswahl();
        if (!e || !GlobalBibHandler)
            return;
        QString datei;
        const QString ordner = GlobalState.folder(vt5Stellenlisten);
        DateiDialog(10, ordner, StellenlistenDateiname(e->GetQuelle()), datei, nullptr, this);
        // An empty name means that no file was chosen, so nothing is written.
        if (!datei.isEmpty())
            GlobalBibHandler->StellenlisteSpeichern(*e, datei);
        ZeigeUndLoescheFehler(this);
    });

    dxBarPopupMenuWgVerlauf = ActionlistPopup(ActionListVerlauf, actVerlauf,
                                              QStringLiteral("dxBarPopupMenuWgVerlauf"));
    ListBox->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopupZeigen(p); });
    WgActionsAktualisieren();
}

void TWidgetVerlauf::PopupZeigen(const QPoint &Pos)
{
    // A click below the last entry hits no item and leaves the selection as it was.
    if (QListWidgetItem *i = ListBox->itemAt(Pos))
        ListBox->setCurrentItem(i);
    // itemAt takes viewport coordinates, so the viewport has to map the same point to the screen.
    dxBarPopupMenuWgVerlauf->popup(ListBox->viewport()->mapToGlobal(Pos));
}

void TWidgetVerlauf::AfterConstruction()
{
    TFrameWidgetBase::AfterConstruction();
    if (TActionhandler *h = GetWgActionhandler())
        h->Actionlists.prepend(ActionListVerlauf);
}

TVeskAction *TWidgetVerlauf::Befehl(const QString &Name) const
{
    return ActionListVerlauf->Find(Name);
}

void TWidgetVerlauf::Hinzufuegen(const IErgebnis &Erg)
{
    // Add may drop a result, so only rows that really came in after this count are shown.
    const qsizetype vorher = VerlaufsListe.ListStr.size();
    VerlaufsListe.Add(Erg);
    for (qsizetype i = vorher; i < VerlaufsListe.ListStr.size(); ++i)
        ListBox->addItem(VerlaufsListe.ListStr.at(i));
    WgActionsAktualisieren();
}

void TWidgetVerlauf::WgSetzeErgebnis(IErgebnis *E)
{
    if (E)
        Hinzufuegen(*E);
}

IErgebnisPtr TWidgetVerlauf::auswahl() const
{
    // The row is -1 when nothing is selected; the result is then null, which the commands have to
    // test.
    const int i = ListBox->currentRow();
    return i >= 0 && size_t(i) < VerlaufsListe.ListErg.size() ? VerlaufsListe.ListErg[size_t(i)]
                                                              : nullptr;
}

void TWidgetVerlauf::anzeigen(int Ziel)
{
    IErgebnisPtr e = auswahl();
    if (e && GlobalFensterKomm)
        GlobalFensterKomm->FkErgebnisAnzeige(e, Ziel, 5);
}

void TWidgetVerlauf::WgActionsAktualisieren()
{
    // The commands depend on there being entries, not on a selected row.
    const bool voll = !VerlaufsListe.ListErg.empty();
    const int vorgabe = GlobalKfgObjekt ? GlobalKfgObjekt->GetInt(kiSsZielVerlauf) : 1;
    ZielBefehleAktualisieren(ActionListVerlauf, voll, vorgabe, GlobalVerfuegbar[vfgIntTextv],
                             GlobalVerfuegbar[vfgExtTextv], GlobalVerfuegbar[vfgAktNfTxt]);
    if (TVeskAction *a = Befehl(QStringLiteral("AcSUrsprungslisteSpeichern"))) {
        a->setEnabled(voll);
        a->setVisible(true);
    }
}

void RegistriereVerlaufWidget()
{
    WidgetFactorySicherstellen();
    GlobalWidgetFactory->RegisterWidgetClass(
        wtVerlauf, [](QWidget *o) -> TFrameWidgetBase * { return new TWidgetVerlauf(o); });
}
