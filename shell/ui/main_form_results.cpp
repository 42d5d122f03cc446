// The main-window logic's references and results: a reference handed over
// goes to the request it names, a result to the window it is meant for.
#include "shell/ui/main_form_logic.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/message_dialogs.h"
#include "core/step_log.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/main_window.h"
#include "shell/ui/text_display_widget.h"
#include "core/vocabulary/last_error.h"

#include <QMdiArea>
#include <QMdiSubWindow>

bool TMainForm::FkSendAppInfo(TVerweisInfo &Info)
{
    switch (Info.tc) {
    case azStelle:
        User_StelleDlg(Info);
        return true;
    case azStichwort:
        User_StichwortDlg(Info);
        return true;
    case azBegriff:
        User_BegriffDlg(Info);
        return true;
    case azVerweis:
        if (Info.VTyp == u'D' || Info.VTyp == u'd') {
            DateiVerweisOeffnen(Info);
            return true;
        }
        if (Info.VTyp == u'L' || Info.VTyp == u'W')
            return BegriffVerweisSuchen(Info, 2, 2);
        if (Info.VTyp == u'Z')
            return BegriffVerweisSuchen(Info, 3, 1);
        User_Par2Anzeige(Info);
        return true;
    case azInfo:
    case azMaushand:
        return VerweisInfoAnzeigen(Info);
    case azHtml:
        FkZeigeHtml(Info.FText, Info.Beschreibung, Info.Zusatz1);
        return true;
    default:
        return true;
    }
}

bool TMainForm::FkParallel(TVerweisInfo Info)
{
    if (Info.FText.isEmpty() && Info.tc == azVerweis)
        return false;
    const QChar v = Info.VTyp;
    if (v == u'B') {
        const uint8_t aufU = Info.AufSt.U;
        Info.St = kStelleUndefiniert;
        if (Info.BibNr != 0) {
            Info.St.U = GlobalBibHandler
                            ? GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(Info.BibNr)
                            : 0;
        } else {
            Info.St.U = GlobalBibHandler
                            ? GlobalBibHandler->ErsteUebersIstTis(2, tisNVerweisBibel, true)
                            : 0;
            if (Info.St.U == 0) {
                SetzeFehler(84);
                return false;
            }
            // The undefined book stays undefined in the other numbering.
            if (Info.St.B != 255)
                Info.St.B = GlobalBibHandler->BuchnrSpez2Spez(aufU, Info.St.U, Info.St.B);
        }
    } else if (v == u'S') {
        const uint8_t u = Info.AufSt.U;
        Info.St = kStelleUndefiniert;
        Info.St.U = u;
    } else if (v == u'L' || v == u'T' || v == u'W' || v == u'Z') {
        Info.AnzTyp = 1;
    } else if (!Info.FText.isEmpty() && Info.FText.at(0) == QChar(24)) {
        Info.FText.remove(0, 1);
        for (qsizetype i = 0; i < Info.FText.size(); ++i) {
            const ushort c = Info.FText.at(i).unicode();
            QChar n = Info.FText.at(i);
            if (c >= 131 && c <= 144)
                n = u'i';
            else if (c >= 152 && c <= 159)
                n = u'e';
            else if (c >= 161 && c <= 182)
                n = u'a';
            else if (c == 183 || c == 184)
                n = u'r';
            else if (c >= 185 && c <= 207)
                n = u'h';
            else if (c >= 208 && c <= 215)
                n = u'o';
            else if (c >= 216 && c <= 229)
                n = u'u';
            else if (c >= 230 && c <= 251)
                n = u'w';
            Info.FText[i] = n;
        }
    }
    return GlobalFensterKomm ? GlobalFensterKomm->FkSendAppInfo(Info) : false;
}

void TMainForm::User_Par2Anzeige(TVerweisInfo &Info)
{
    StartSchritt(QStringLiteral("User_Par2Anzeige: ") + Info.FText);
    if (!GlobalBibHandler || GlobalBibHandler->AnzBib() == 0) {
        ZeigeFehlerNrMitFehlertext(M, 1);
        return;
    }
    // The passage is read as a reference of its work; the result goes to a
    // new text display.
    IErgebnisPtr erg = NeuesErgebnisStd();
    QString text = Info.FText;
    TStelle vorgabe = Info.St;
    if (!GlobalBibHandler->UebersDa(vorgabe.U))
        vorgabe.U = GlobalBibHandler->ErsteUebersIstTis(2, tisNVerweisBibel, false);
    if (!GlobalBibHandler->UebersDa(vorgabe.U))
        vorgabe.U = 1;
    LoescheFehler();
    GlobalBibHandler->StellenAngabe2ListeU(text, vorgabe, *erg->GetListe(), 0);
    if (HoleFehler() != 0) {
        ZeigeUndLoescheFehler(M);
        return;
    }
    erg->SetQuelle(Info.FText);
    PutErgebnis(5, 2, false, 0, erg, Info.FText);
}

void TMainForm::PutErgebnis(int typ, int id, bool Quiet, uint8_t AU, IErgebnisPtr &AErg,
                            const QString &SI)
{
    const int anzahl = AErg && AErg->GetListe() ? AErg->GetListe()->Count() : 0;
    LogText(QStringLiteral("#PutErgebnis: Ziel %1, %2 Stellen, %3").arg(id).arg(anzahl).arg(SI));
    StartSchritt(QStringLiteral("PutErgebnis: %1 Stellen").arg(anzahl));
    TWidgetFactory::TWidgetClass c;
    if (GlobalWidgetFactory && GlobalWidgetFactory->GetWidgetClass(wtTextanz, c) && c) {
        ErgebnisPlatzieren(*this, typ, id, Quiet, AU, AErg, SI);
        return;
    }
    if (!Quiet)
        Hinweis(
            QStringLiteral("%1: %2 Stelle(n) gefunden; die Textfenster zur Anzeige sind in dieser "
                           "Programmversion noch nicht verfügbar.")
                .arg(SI.isEmpty() && AErg ? AErg->GetQuelle() : SI)
                .arg(anzahl));
}

void TMainForm::FkErgebnisAnzeige(IErgebnisPtr &Erg, int Ziel, int typ)
{
    PutErgebnis(typ, Ziel, false, 0, Erg, QString());
    ZeigeUndLoescheFehler(M);
}

void TMainForm::FkBibWinFormCreateErg(const TStil &AStil, IErgebnisPtr &AErg, uint8_t AltU,
                                      QWidget *ATextAnzeige)
{
    if (IWidget *w = mdiCreate(wtTextanz)) {
        if (auto *t = dynamic_cast<IWidgetTextanzeige *>(w)) {
            t->CreateMdi();
            t->TakeErg(&AStil, AErg, ATextAnzeige, AltU);
        } else {
            w->WgSetzeErgebnis(AErg.get());
        }
    } else
        Hinweis(
            QStringLiteral("Die Textfenster sind in dieser Programmversion noch nicht verfügbar."));
}

void TMainForm::FkAddVerlauf(const IErgebnisPtr &Erg)
{
    if (MFD->NebenfensterVerlauf && GlobalVerfuegbar[vfgFavVlauf] && Erg) {
        auto kopie = NeuesErgebnisStd();
        kopie->Copy(*Erg);
        MFD->NebenfensterVerlauf->WgSetzeErgebnis(kopie.get());
    }
}

void TMainForm::FkVerweisSynopse(QObject *Container, const TStelle &AktSt,
                                 TOperatorenStellenListe *SL1, TOperatorenStellenListe *SL2,
                                 TOperatorenStellenListe *SL3, TOperatorenStellenListe *SL4,
                                 TOperatorenStellenListe *SL5)
{
    (void)Container;
    if (!M->MdiArea)
        return;
    QMdiSubWindow *aktiv = M->MdiArea->activeSubWindow();
    const QList<QMdiSubWindow *> l = M->MdiArea->subWindowList();
    for (int i = l.size() - 1; i >= 0; --i)
        if (l.at(i) != aktiv)
            l.at(i)->showMinimized();
    for (TOperatorenStellenListe *sl : {SL1, SL2, SL3, SL4, SL5}) {
        if (!sl || sl->Count() == 0)
            continue;
        TStelle von, bis;
        sl->GetVonBis(von, bis, 0);
        if (von.B == AktSt.B)
            continue;
        IErgebnisPtr erg = NeuesErgebnisStd();
        erg->GetListe()->Copy(*sl);
        FkBibWinFormCreateErg(TStil(), erg, AktSt.U, nullptr);
    }
    if (aktiv)
        M->MdiArea->setActiveSubWindow(aktiv);
    M->MdiArea->tileSubWindows();
}

bool TMainForm::FkTextinfo(TTextinfoParameter &Info)
{
    if (MFD->AktWidgetTextInfo) {
        TVerweisInfo v;
        v.St = Info.Stelle;
        v.FText = Info.Wort;
        MFD->AktWidgetTextInfo->WgZeigeVerweisInfo(v);
    }
    return true;
}
