/*
 * Fills a widget with computed HTML pages and opens the results their links point to. A request
 * for a passage, a word or both goes to the front end in Textinfo, whose messages leave through
 * GlobalTextinfoNachricht; the page itself arrives as HTML in NeueTextinfoEvent. Link clicks and
 * double-clicks meet in ErgebnisAnzeigen, which fetches the result by the number in LastHotSpot.
 * AfterConstruction has to run before any of this, since it creates the viewer, the helper, the
 * timer and the front end.
 */
#include "search/ui/text_information_widget.h"

#include "core/message_dialogs.h"
#include "core/vocabulary/last_error.h"
#include "search/ui/analysis_page_window.h"
#include "shell/startup.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/contents_widget.h"
#include "shell/ui/html_widget.h"
#include "shell/ui/main_window.h"
#include "shell/ui/vesk_action.h"
#include "shell/ui/window_communication.h"
#include "textengine/lists/search_result.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

// The main window is looked up anew for each message. If it is absent, of another type or has no
// M, the message is dropped.
TTextinfoNachricht GlobalTextinfoNachricht = [](int WParam, const QString &Seite) {
    if (auto *mf = dynamic_cast<TMainForm *>(GlobalFensterKomm.get()); mf && mf->M)
        mf->M->WMUser_Textinfo(WParam, Seite);
};

TWidgetTextInfo::TWidgetTextInfo(QWidget *AOwner) : TFrameWidgetBase(AOwner)
{
    HelpContext = 14001;
}

// Resetting here, in the body, ends the front end while the other members still exist; those
// declared after it would otherwise be destroyed first.
TWidgetTextInfo::~TWidgetTextInfo()
{
    // Ends the worker; a computation under way runs to its end first.
    Textinfo.reset();
}

void TWidgetTextInfo::AfterConstruction()
{
    TFrameWidgetBase::AfterConstruction();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    HTMLViewer = new THTMLViewer(this);
    HTMLViewer->setObjectName(QStringLiteral("HTMLViewer"));
    HTMLViewer->setFrameShape(QFrame::NoFrame);
    // Without this QTextBrowser would try to load the link target itself; anchorClicked is still
    // emitted.
    HTMLViewer->setOpenLinks(false);
    HTMLViewer->setOpenExternalLinks(false);
    HTMLViewer->document()->setDefaultFont(QFont(QStringLiteral("Times New Roman")));
    HTMLViewer->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Mouse and context menu events of a scroll area arrive at its viewport, so the filter sits
    // there and not on the viewer.
    HTMLViewer->viewport()->installEventFilter(this);
    layout->addWidget(HTMLViewer);
    connect(HTMLViewer, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &Url) { HTMLViewerHotSpotClick(Url.toString()); });
    HtmlHelper = std::make_unique<THtmlHelper>(HTMLViewer, this);
    // The commands below capture this raw pointer, so HtmlHelper must not be replaced while they
    // exist.
    THtmlHelper *h = HtmlHelper.get();
    ActionListStandard = new TActionList(this, QStringLiteral("ActionListStandard"));
    auto befehl = [this](const char *name, std::function<void()> f) {
        return SeitenBefehl(ActionListStandard, name, std::move(f));
    };
    befehl("AcBKopieren", [h] { h->AcBKopierenExecute(); });
    befehl("AcBZurInternenTextv", [h] { h->AcBZurInternenTextvExecute(); });
    befehl("AcBZurExternenTextv", [h] { h->AcBZurExternenTextvExecute(); });
    befehl("AcBDrucken", [h] { h->AcBDruckenExecute(); });
    befehl("AcBKopieInNeuesFenster", [this] { AcBKopieInNeuesFensterExecute(); });
    befehl("AcDSpeichernUnter", [h] { h->AcDSpeichernUnterExecute(); });
    dxBarPopupMenu = new QMenu(this);
    dxBarPopupMenu->setObjectName(QStringLiteral("dxBarPopupMenu"));
    for (TVeskAction *a : ActionListStandard->Actions) {
        if (a->objectName() == QLatin1String("AcDSpeichernUnter"))
            dxBarPopupMenu->addSeparator();
        dxBarPopupMenu->addAction(a);
    }
    if (TActionhandler *a = GetWgActionhandler())
        a->Actionlists.prepend(ActionListStandard);

    TimerInfoVerzoegert = new QTimer(this);
    TimerInfoVerzoegert->setObjectName(QStringLiteral("TimerInfoVerzoegert"));
    TimerInfoVerzoegert->setSingleShot(true);
    TimerInfoVerzoegert->setInterval(200);
    connect(TimerInfoVerzoegert, &QTimer::timeout, this, [this] { TimerInfoVerzoegertTimer(); });

    // The global is read at each message, so a handler exchanged later also serves existing
    // widgets, and an empty one is skipped instead of throwing.
    Textinfo = std::make_unique<TTextinfo>([](int WParam, const QString &Seite) {
        if (GlobalTextinfoNachricht)
            GlobalTextinfoNachricht(WParam, Seite);
    });
    HoleFont();
}

void TWidgetTextInfo::SetFocus() { setFocus(); }

void TWidgetTextInfo::AcNeuesFensterClick() { AcBKopieInNeuesFensterExecute(); }

void TWidgetTextInfo::NeueTextinfoEvent(const QString &Html)
{
    // Kept twice: this copy feeds the new window, the helper's copy its own commands.
    LastHtmlCode = Html;
    HtmlHelper->LastHtmlCode = Html;
    HTMLViewer->setHtml(Html);
}

void TWidgetTextInfo::ZeigeAnStelle(const QString &Stelle)
{
    HoleFont();
    Textinfo->DoInfo(Stelle, QString());
    SetWgTitel(QStringLiteral("Auto-Recherche ") + Stelle, false);
}

void TWidgetTextInfo::ZeigeAnWort(const QString &Wort)
{
    HoleFont();
    Textinfo->DoInfo(QString(), Wort);
    SetWgTitel(QStringLiteral("Auto-Recherche ") + Wort, false);
}

void TWidgetTextInfo::ZeigeAnTextinfo(const TTextinfoParameter &Info)
{
    HoleFont();
    Textinfo->DoInfo(Info);
}

// Each call replaces the waiting request and restarts the delay: calls at 0 and 150 ms lead to one
// request, the second, at about 350 ms. A call with neither word nor passage only cancels what was
// waiting.
void TWidgetTextInfo::ZeigeAnTextinfoVerzoegert(const TTextinfoParameter &Info)
{
    TimerInfoVerzoegert->stop();
    InfoVerzoegert = Info;
    if (!(Info.Wort.isEmpty() && Info.Stelle.IstUndefiniert()))
        TimerInfoVerzoegert->start();
}

void TWidgetTextInfo::TimerInfoVerzoegertTimer()
{
    TimerInfoVerzoegert->stop();
    HoleFont();
    Textinfo->DoInfo(InfoVerzoegert);
}

void TWidgetTextInfo::HoleFont()
{
    TKnfData *k = GlobalKfgObjekt.get();
    if (!k || !HTMLViewer)
        return;
    const TSchriftTA &s = k->KfgData.Darstellung.SchriftenTA[54];
    QFont f = HTMLViewer->document()->defaultFont();
    // An empty name or a size of 0 keeps the viewer's present value.
    if (!s.Name.isEmpty())
        f.setFamily(s.Name);
    if (s.Hoehe > 0)
        f.setPointSize(s.Hoehe);
    HTMLViewer->document()->setDefaultFont(f);
    QPalette p = HTMLViewer->palette();
    // Red is in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
    p.setColor(QPalette::Text, QColor(int(s.Farbe & 0xFF), int((s.Farbe >> 8) & 0xFF),
                                      int((s.Farbe >> 16) & 0xFF)));
    HTMLViewer->setPalette(p);
}

QString TWidgetTextInfo::WgHoleTitel() const
{
    QString t = OrgInfo.Beschreibung;
    // One leading character 23 is not part of the visible title. If nothing remains, the title is
    // empty rather than a bare prefix.
    if (!t.isEmpty() && t.front() == QChar(23))
        t.remove(0, 1);
    return t.isEmpty() ? QString() : QStringLiteral("Tabelle - ") + t;
}

void TWidgetTextInfo::HTMLViewerHotSpotClick(const QString &Ziel)
{
    // Must be set before the call, which reads it; a later double-click uses it again.
    LastHotSpot = Ziel;
    ErgebnisAnzeigen(7);
}

void TWidgetTextInfo::HTMLViewerMouseDouble()
{
    if (LastHotSpot.isEmpty())
        return;
    TKnfData *k = GlobalKfgObjekt.get();
    // Target 2 also applies when there is no configuration.
    ErgebnisAnzeigen(!k || k->GetBool(kbStrgDoppelklick) ? 2 : 1);
}

void TWidgetTextInfo::ErgebnisAnzeigen(int Ziel)
{
    LoescheFehler();
    // The number after the first @ selects the result: "x@12" gives 12. Without an @ nothing
    // happens; "x@abc" becomes -1 and displays nothing.
    const qsizetype at = LastHotSpot.indexOf(QLatin1Char('@'));
    if (at < 0)
        return;
    bool ok = false;
    int pos = LastHotSpot.mid(at + 1).toInt(&ok);
    if (!ok)
        pos = -1;
    IErgebnisPtr erg = NeuesErgebnisStd();
    if (pos >= 0) {
        Textinfo->HoleErgebnis(pos, *erg);
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkErgebnisAnzeige(erg, Ziel, 5);
    }
    erg->Done();
}

bool TWidgetTextInfo::eventFilter(QObject *Watched, QEvent *Event)
{
    if (HTMLViewer && Watched == HTMLViewer->viewport()) {
        if (Event->type() == QEvent::MouseButtonDblClick) {
            HTMLViewerMouseDouble();
        } else if (Event->type() == QEvent::MouseButtonPress && !GetWgIsNebenfenster()) {
            // The hosting window takes the focus.
            if (QWidget *host = WgHost(); host && !host->isActiveWindow())
                host->activateWindow();
        } else if (Event->type() == QEvent::ContextMenu) {
            // Returning true keeps the viewer's own context menu from opening as well; the mouse
            // events above go on to normal handling.
            dxBarPopupMenu->popup(static_cast<QContextMenuEvent *>(Event)->globalPos());
            return true;
        }
    }
    return TFrameWidgetBase::eventFilter(Watched, Event);
}

void TWidgetTextInfo::AcBKopieInNeuesFensterExecute()
{
    AnalyseSeiteZeigen(LastHtmlCode, QStringLiteral("Auto-Recherche"), QString());
}

void RegistriereTextinfoWidget()
{
    // The factory has to exist before the class can be registered with it.
    WidgetFactorySicherstellen();
    GlobalWidgetFactory->RegisterWidgetClass(
        wtTextInfo, [](QWidget *o) -> TFrameWidgetBase * { return new TWidgetTextInfo(o); });
}
