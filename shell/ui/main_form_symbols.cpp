// The main-window logic's symbols: the command refresh, the active
// container, the standard command and the template buttons.
#include "shell/ui/main_form_logic.h"

#include "core/configuration_io.h"
#include "core/language.h"
#include "shell/availability.h"
#include "shell/ui/main_form_internal.h"
#include "shell/ui/main_window.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QToolBar>

using main_form::settings;
using main_form::widgetOf;

// Keeps the main window's commands in step with its state, largely by handing SymbolHost or the
// action lists to free functions that refresh symbols, find the active container and run the
// standard command. MFD holds the shared state, such as the Running flag and the container
// remembered in Last. Logic of its own lies in the forced refresh, the window bar's checked button
// and the labelling of the template actions.
void TMainForm::UpdateSymbole(bool MitDialog) { ::UpdateSymbole(*SymbolHost, MitDialog); }

// Running is raised and Last cleared only for this call. Running gets its earlier value back on
// the exception path too, while Last is not put back.
void TMainForm::FkUnbedingtUpdateSymbole(bool MitDialog)
{
    const bool running = MFD->Running;
    MFD->Running = true;
    MFD->Last = TActControlInfo{actUndefined, nullptr};
    try {
        UpdateSymbole(MitDialog);
    } catch (...) {
        MFD->Running = running;
        throw;
    }
    MFD->Running = running;
}

TActControlInfo TMainForm::GetActiveContainer()
{
    TActControlInfo r;
    ::GetActiveContainer(*SymbolHost, r.Act, r.ActiveContainer);
    return r;
}

TActControlInfo TMainForm::GetActiveContainerPrim(QWidget *Control)
{
    TActControlInfo r;
    ::GetActiveContainerPrim(*SymbolHost, r.Act, r.ActiveContainer, Control);
    return r;
}

IWidget *TMainForm::WidgetVonControl(QWidget *Control) { return ::WidgetVonControl(Control); }

bool TMainForm::FkActive(QWidget *Control)
{
    return GetActiveContainerPrim(Control) == GetActiveContainer();
}

void TMainForm::StandardAktion(TVeskAction *Sender) { ::StandardAktion(*SymbolHost, Sender); }

void TMainForm::AktionenSetzenAcDmMainFmAction() { ::AktionenSetzenAcDmMainFmAction(M->aclMain); }

void TMainForm::ErzeugeMenueUndSymbole()
{
    // The menus, ribbon and bars are those of the main window's design.
}

void TMainForm::StandardmethodenZuweisen()
{
    if (MFD->MainTbItemHandler)
        MFD->MainTbItemHandler->ActionsStandardmethodeZuweisen();
}

void TMainForm::SetzeCaptionVonVorlagenActions()
{
    ::SetzeCaptionVonVorlagenActions({MFD->ActionhandlerMain, M->DM()->Actionhandler});
}

void TMainForm::FensterleisteAktualisieren()
{
    // With no active child widget the buttons keep their present checks.
    IWidget *aktiv = M->MdiArea ? widgetOf(M->MdiArea->activeSubWindow()) : nullptr;
    if (!aktiv)
        return;
    QAbstractButton *eigener = aktiv->GetWgFensterleisteItem();
    for (QAbstractButton *b : M->dxBarStatusFenster->findChildren<QAbstractButton *>())
        if (b->isCheckable())
            b->setChecked(b == eigener);
}

void TMainForm::FkDoComponentsTB() { BarsAnhandActions(*M->dxRibbon); }

void TMainForm::FkSetzeVorlagenSchaltflaechen(const TStil *MyStil)
{
    if (!MyStil)
        return;
    TKnfData *k = settings();
    const bool eigene = GlobalVerfuegbar[vfgTxtDarst];
    for (int i = 1; i <= 18; ++i) {
        QString name;
        const TStil *vorlage = nullptr;
        // Without vfgTxtDarst the names come from the language strings and no template is
        // compared, so no button ends up checked.
        if (!eigene) {
            // For i = 3 this reads string 90203 and takes its third field: "a|b|c" gives "c".
            name = TLang::HoleStringW(90200 + i).section(QLatin1Char('|'), 2, 2);
        } else if (k) {
            vorlage = &k->Vorlage(i);
            name = vorlage->Bez.isEmpty() ? TLang::HoleStringW(3000012) : vorlage->Bez;
        }
        QString hint = TLang::HoleStringW(3000014) + name;
        if (eigene)
            hint = TLang::HoleStringW(3000013) + QString::number(i) + QLatin1Char('\n') + name;
        bool gleich = false;
        if (vorlage) {
            // The names are cleared on copies, so two styles that differ only in name count as
            // equal, and several templates can be checked at once.
            TStil a = *vorlage, b = *MyStil;
            a.Bez.clear();
            b.Bez.clear();
            gleich = StilGleich(a, b);
        }
        QString caption = QString::number(i) + QStringLiteral(". ")
                          + name.section(QLatin1Char('|'), 0, 0);
        // Only single digits get a mnemonic: "&9. Name", but "10. Name".
        if (i <= 9)
            caption.prepend(QLatin1Char('&'));
        // Pads to two digits: 3 gives "AcAVorlage03".
        const QString aktion = QStringLiteral("AcAVorlage%1").arg(i, 2, 10, QLatin1Char('0'));
        for (TVeskAction *a : {M->DM()->Action(aktion), M->aclMain->Find(aktion)})
            if (a) {
                a->setText(caption);
                a->setToolTip(hint);
                a->setChecked(gleich);
            }
    }
}
