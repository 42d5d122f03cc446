#pragma once
// The widget that shows text-information pages (widget type wtTextInfo): one
// lives in the side window, further ones in windows of the open search. It
// owns a text-information front end, delays caret requests by 200 ms and
// turns a click on a link of the page into the display of the linked result.
#include "search/text_information_worker.h"
#include "shell/ui/analysis_hooks.h"
#include "shell/ui/widget_framework.h"

#include <memory>

class QMenu;
class QTimer;
class TActionList;
class THTMLViewer;
class THtmlHelper;

// Where the widgets' front ends send their messages; by default the main
// window's text-information message.
extern TTextinfoNachricht GlobalTextinfoNachricht;

class TWidgetTextInfo : public TFrameWidgetBase, public IWidgetTextinfo {
    Q_OBJECT
public:
    explicit TWidgetTextInfo(QWidget *AOwner);
    ~TWidgetTextInfo() override;
    void AfterConstruction() override;

    // --- IWidgetTextinfo
    void SetFocus() override;
    void AcNeuesFensterClick() override;
    void NeueTextinfoEvent(const QString &Html) override;
    void ZeigeAnStelle(const QString &Stelle) override;
    void ZeigeAnTextinfo(const TTextinfoParameter &Info) override;
    void ZeigeAnTextinfoVerzoegert(const TTextinfoParameter &Info) override;
    void ZeigeAnWort(const QString &Wort) override;

    // --- frame overrides
    TActiveContainerTyp WgActiveContainerTyp() const override { return actRecherche; }
    QString WgFormname() const override { return QStringLiteral("TTextinfoForm"); }
    TWidgetType WgTyp() const override { return wtTextInfo; }
    QString WgHoleTitel() const override;
    int WgIconIndex() const override { return 0; }

    // A link of the page was followed: its result goes to display target 7.
    void HTMLViewerHotSpotClick(const QString &Ziel);
    void HTMLViewerMouseDouble();
    // The result behind the last link followed, into display target Ziel.
    void ErgebnisAnzeigen(int Ziel);
    void HoleFont();

    THTMLViewer *HTMLViewer = nullptr;
    // Copy, print, save and the word processors, as in the HTML window.
    std::unique_ptr<THtmlHelper> HtmlHelper;
    // The commands, linked to the main data module's actions of the same names.
    TActionList *ActionListStandard = nullptr;
    QMenu *dxBarPopupMenu = nullptr;
    QTimer *TimerInfoVerzoegert = nullptr;
    std::unique_ptr<TTextinfo> Textinfo;
    TTextinfoParameter InfoVerzoegert;
    QString LastHtmlCode;
    QString LastHotSpot;

    // A copy of the page in a window of its own.
    void AcBKopieInNeuesFensterExecute();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void TimerInfoVerzoegertTimer();
};

void RegistriereTextinfoWidget();
