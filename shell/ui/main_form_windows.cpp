// The main-window logic's windows: child windows and their buttons in the
// window bar, repainting, the changed-setting notices, cursor and title.
#include "shell/ui/main_form_logic.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/notes/topics.h"
#include "bibhandler/ui/moving_text_display.h"
#include "core/configuration_io.h"
#include "core/file_utils.h"
#include "core/font_registry.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "shell/availability.h"
#include "shell/ui/main_form_internal.h"
#include "shell/ui/main_window.h"
#include "shell/ui/map_window_hook.h"
#include "shell/ui/mdi_child.h"

#include <QAbstractButton>
#include <QDockWidget>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

using main_form::settings;
using main_form::widgetOf;

// Manages the child windows and passes changed settings on to whatever displays them. A new child
// gets a checkable button in the window bar, recorded both in M->Fensterknoepfe and in the widget
// itself, and the two records are cleared when the child goes. The change notices reach the child
// windows through the MDI area's list, filtered by kind where only one kind is concerned, and the
// docked side windows through MFD. Small methods at the end mirror action state, set the cursor
// and start programs.
IWidget *TMainForm::mdiCreate(TWidgetType Typ)
{
    // Nullptr when the kind has no widget class yet.
    TMDIChild *kind = M->MdiCreate(Typ);
    return kind ? kind->Widget() : nullptr;
}

void TMainForm::FkMdiChildCreate(IWidget *WidgetI)
{
    auto *qw = dynamic_cast<QWidget *>(WidgetI);
    if (!qw)
        return;
    // The button belongs to the parent window where there is one, since that is what carries the
    // title and can be activated; a widget without a parent stands for itself.
    QWidget *kind = qw->parentWidget() ? qw->parentWidget() : qw;
    auto *knopf = new QToolButton(M->dxBarStatusFenster);
    knopf->setCheckable(true);
    knopf->setAutoExclusive(true);
    knopf->setText(kind->windowTitle());
    knopf->setProperty("Tag", QVariant::fromValue<quintptr>(quintptr(kind)));
    // The guarded pointer turns null once the child is destroyed, so a late click activates
    // nothing. The bar is refreshed afterwards because the click has already changed the button's
    // own check.
    QObject::connect(knopf, &QToolButton::clicked, M, [this, kind = QPointer<QWidget>(kind)] {
        if (auto *s = qobject_cast<QMdiSubWindow *>(kind.data()))
            M->MdiArea->setActiveSubWindow(s);
        FensterleisteAktualisieren();
    });
    M->dxBarStatusFenster->addWidget(knopf);
    M->Fensterknoepfe.insert(kind, knopf);
    // A child that goes away takes its button along.
    QObject::connect(kind, &QObject::destroyed, knopf, [this, kind, knopf] {
        // When destroyed is emitted the child is no longer a complete widget, so its pointer
        // serves only as the map key here.
        M->Fensterknoepfe.remove(kind);
        knopf->deleteLater();
    });
    WidgetI->SetWgFensterleisteItem(knopf);
    FensterleisteAktualisieren();
}

// Undoes FkMdiChildCreate from the widget's side. The map is keyed by window but only the button
// is known, so the entry is searched for by value, and the loop ends at once because erase
// invalidates the iterator.
void TMainForm::FkMdiChildDestroy(IWidget *WidgetI)
{
    if (!WidgetI)
        return;
    if (QAbstractButton *b = WidgetI->GetWgFensterleisteItem()) {
        for (auto it = M->Fensterknoepfe.begin(); it != M->Fensterknoepfe.end(); ++it)
            if (it.value() == b) {
                M->Fensterknoepfe.erase(it);
                break;
            }
        WidgetI->SetWgFensterleisteItem(nullptr);
        // Deferred, so that a button still handling its own click is not deleted under it.
        b->deleteLater();
    }
}

void TMainForm::FkWidgetDestroying(QWidget *WidgetT)
{
    // Last holds a plain pointer, which would dangle after the widget is gone.
    if (WidgetT && WidgetT == MFD->Last.ActiveContainer)
        MFD->Last = TActControlInfo{actDestroyed, nullptr};
    // A side reference never outlives its widget.
    MFD->WidgetEntfernt(dynamic_cast<IWidget *>(WidgetT));
}

void TMainForm::FkGeaendertMdiTitel(QWidget *Control, const QString &S)
{
    (void)S;
    // The passed title is ignored; the button takes the subwindow's own windowTitle. A control
    // that is not a subwindow changes nothing.
    auto *sub = qobject_cast<QMdiSubWindow *>(Control);
    if (!sub)
        return;
    if (IWidget *w = widgetOf(sub))
        if (QAbstractButton *b = w->GetWgFensterleisteItem())
            b->setText(sub->windowTitle());
}

void TMainForm::AnFensterArtSenden(TWidgetType Art, const std::function<void(IWidget *)> &Nachricht)
{
    if (!M->MdiArea)
        return;
    // This list is a copy, so a window opened by Nachricht is not visited in the same run.
    const QList<QMdiSubWindow *> l = M->MdiArea->subWindowList();
    for (int i = l.size() - 1; i >= 0; --i)
        if (IWidget *w = widgetOf(l.at(i)); w && w->WgTyp() == Art)
            Nachricht(w);
}

// Goes further than FkGeaendertTextdarstellung: besides scheduling the paint, it has the child
// widgets update their displays, though only while a GlobalBibHandler exists. The docked map and
// text are updated only when visible.
void TMainForm::FkRepaint()
{
    M->update();
    if (M->MdiArea)
        M->MdiArea->viewport()->update();
    AnzeigenNeuZeichnen();
    if (GlobalBibHandler && M->MdiArea)
        for (QMdiSubWindow *s : M->MdiArea->subWindowList())
            if (IWidget *w = widgetOf(s))
                w->WgAnzeigeAktualisieren();
    QDockWidget *karte = M->DockPanel(QStringLiteral("dxDockPanelKarte"));
    if (karte && karte->isVisible() && MFD->NebenfensterKarte)
        MFD->NebenfensterKarte->WgAnzeigeAktualisieren();
    QDockWidget *text = M->DockPanel(QStringLiteral("dxDockPanelText"));
    if (text && text->isVisible() && MFD->NebenfensterAnzeige)
        MFD->NebenfensterAnzeige->WgAnzeigeAktualisieren();
}

void TMainForm::FkGeaendertTextdarstellung()
{
    M->update();
    if (M->MdiArea)
        M->MdiArea->viewport()->update();
    AnzeigenNeuZeichnen();
}

void TMainForm::FkGeaendertDiagramm()
{
    AnFensterArtSenden(wtDiagramm, [](IWidget *w) { w->WgAnzeigeAktualisieren(); });
}

void TMainForm::FkGeaendertKarteVorlagen()
{
    // The templates are reloaded first, so that the map displays updated below can use the new
    // ones.
    if (GlobalKarteVorlagenNeuLaden)
        GlobalKarteVorlagenNeuLaden();
    AnFensterArtSenden(wtKarte, [](IWidget *w) { w->WgAnzeigeAktualisieren(); });
    QDockWidget *karte = M->DockPanel(QStringLiteral("dxDockPanelKarte"));
    if (karte && karte->isVisible() && MFD->NebenfensterKarte)
        MFD->NebenfensterKarte->WgAnzeigeAktualisieren();
}

void TMainForm::FkGeaendertHint()
{
    QString hint = M->StatusHint->text();
    // The pair is replaced before the single characters, so one Windows line break becomes one
    // space.
    hint.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    hint.replace(QLatin1Char('\n'), QLatin1Char(' '));
    hint.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // One pass does not always suffice: four spaces become two, then one.
    while (hint.contains(QStringLiteral("  ")))
        hint.replace(QStringLiteral("  "), QStringLiteral(" "));
    M->StatusHint->setText(hint.isEmpty() ? QStringLiteral(" ") : hint);
    M->StatusThema->setVisible(GlobalVerfuegbar[vfgThemen]);
    if (GlobalVerfuegbar[vfgThemen] && GlobalThemenListe)
        M->StatusThema->setText(GlobalThemenListe->ThemaBezeichnung());
}

void TMainForm::FkGeaendertAnzeigeFonts()
{
    // The display fonts are made and measured afresh when next used.
    if (GlobalFonts)
        GlobalFonts->DeleteFonts();
}

void TMainForm::FkGeaendertSymbolleisten() { VisibleKfgToDockPanel(); }

void TMainForm::FkGeaendertTheme()
{
    // Without settings the symbol set and skin stay as they are, but the contents widget is still
    // told of the change.
    if (TKnfData *k = settings()) {
        M->DM()->SetzeSymbolSatz(k->GetInt(kiSymbolDesign));
        MFhDX->SetzeSkin(k->GetString(ksSkin).trimmed());
    }
    if (MFD->NebenfensterInhalt)
        MFD->NebenfensterInhalt->WgThemeGeaendert();
}

void TMainForm::FkGeaendertAction(TVeskAction *Ac)
{
    if (!Ac)
        return;
    // The counterpart is looked up through the parent action first, and by object name only if
    // that gives none.
    TVeskAction *twin = Ac->XParentAction() ? Ac->XParentAction()->XMainFmAction() : nullptr;
    if (!twin)
        twin = M->aclMain->Find(Ac->objectName());
    // The search by name can return Ac itself, which needs no copying.
    if (!twin || twin == Ac)
        return;
    twin->setEnabled(Ac->isEnabled());
    twin->setVisible(Ac->isVisible());
    twin->setChecked(Ac->isChecked());
    // An empty text does not overwrite the twin's caption.
    if (!Ac->text().isEmpty())
        twin->setText(Ac->text());
}

void TMainForm::activeFormChanged(QWidget *Form)
{
    // The form may be any widget; its top-level window decides, and windows of another class are
    // ignored.
    if (TVollMainForm *m = Form ? qobject_cast<TVollMainForm *>(Form->window()) : nullptr)
        m->ScreenOnActiveFormChange();
}

void TMainForm::FkNachVorneBringen(IWidget *AWidget) { MFhDX->BringDockedWidgetToFront(AWidget); }

void TMainForm::FkMainCursor(const QCursor &ACursor) { M->setCursor(ACursor); }

void TMainForm::SetzeLatGriHebrSymbole() { M->PostSetzeLatGriHebrSymbole(); }

void TMainForm::PrgExecS(const QString &Kommandozeile)
{
    // Results follow the WinExec convention: 31 or less is an error and shows message 214 with the
    // command line, 32 or more counts as started.
    if (WinExecShow(Kommandozeile) < 32)
        ZeigeFehlerNr(M, 214, Kommandozeile);
}
