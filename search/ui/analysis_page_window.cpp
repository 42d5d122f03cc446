#include "search/ui/analysis_page_window.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/vocabulary/last_error.h"
#include "shell/startup.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/main_window.h"
#include "shell/ui/window_communication.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TAnalyseSeitenFenster::TAnalyseSeitenFenster(const QString &AHtml, const QString &Titel,
                                             QWidget *parent)
    : QWidget(parent, Qt::Window), Html(AHtml)
{
    setObjectName(QStringLiteral("AnalyseSeitenFenster"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Titel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Anzeige = new QTextBrowser(this);
    Anzeige->setOpenLinks(false);
    Anzeige->setOpenExternalLinks(false);
    Anzeige->setHtml(Html);
    layout->addWidget(Anzeige);
    connect(Anzeige, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &Url) { LinkFolgen(Url.toString(QUrl::FullyDecoded)); });
    resize(900, 700);
}

void TAnalyseSeitenFenster::LinkFolgen(const QString &Ziel)
{
    const QString kopf = QStringLiteral("vesk:}");
    TBibHandler *h = GlobalBibHandler;
    if (!Ziel.startsWith(kopf) || !h || !GlobalFensterKomm)
        return;
    LoescheFehler();
    QString text = Ziel.mid(kopf.size());
    TStelle def = kStelleUndefiniert;
    def.U = h->ErsteUebersIstTis(2, tisNVerweisBibel, false);
    IErgebnisPtr erg = NeuesErgebnisStd();
    const int kv = GlobalKfgObjekt ? GlobalKfgObjekt->GetInt(kiKonvention) : 0;
    h->StellenAngabe2ErgU(text, def, *erg, kv);
    if (HoleFehler() == 0 && erg->GetListe()->Count() > 0)
        GlobalFensterKomm->FkErgebnisAnzeige(erg, 1, 1);
    else
        LoescheFehler();
}

TAnalyseSeitenFenster *AnalyseSeiteZeigen(const QString &Html, const QString &Beschreibung,
                                          const QString &Zusatz)
{
    QWidget *owner = nullptr;
    if (auto *mf = dynamic_cast<TMainForm *>(GlobalFensterKomm.get()))
        owner = mf->M;
    const QString titel = Zusatz.isEmpty() ? Beschreibung
                                           : Beschreibung + QStringLiteral(" - ") + Zusatz;
    auto *f = new TAnalyseSeitenFenster(Html, titel, owner);
    f->show();
    return f;
}
