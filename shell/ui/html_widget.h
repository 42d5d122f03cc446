#pragma once
// The HTML widget: pages of a text module, HTML files and pages the program
// builds (synopses, comparisons), with program links "vesk:" that show a
// passage, keyword, word or document; copied to the clipboard as HTML.
#include "core/vocabulary/link_info.h"
#include "shell/html_text.h"
#include "shell/ui/widget_framework.h"

#include <QByteArray>
#include <QString>
#include <QTextBrowser>

#include <functional>
#include <vector>

class QColor;
class QMenu;
class TActionList;
class TVeskAction;

// --- text helpers, also used by the synopsis and text-information builders

// "#rrggbb", lower-case.
QString HtmlFarbe(const QColor &Color);

// CF_HTML ("HTML Format") descriptions: version 0.9 around a fragment,
// version 1.0 of a whole document. Both are UTF-8 bytes.
QByteArray CfHtml09Umhuellen(const QByteArray &Fragment);
QByteArray CfHtml10Erzeugen(const QString &Dokument);
// The document with a UTF-8 charset declaration in its head.
QString HtmlMitZeichensatz(const QString &Html);
// The clipboard gets the HTML (UTF-8, one description) and, when not empty,
// the plain text.
void HtmlInZwischenablage(const QString &Text, const QString &Html);

// A name from page content that may be looked up beside the page: relative,
// without "..", drive letter, scheme or an absolute start.
bool SeitenNameErlaubt(const QString &Name);
// The file of a name inside Ordner; empty when the name leaves the folder.
QString DateiImOrdner(const QString &Ordner, const QString &Name);

// A "vesk:" link target read into a reference (kind character, the four
// decoded escapes, dashes of passages and keywords, a document's position).
// False when the target is no program link.
bool ProgrammLinkLesen(const QString &Ziel, TVerweisInfo &Info);

// The viewer control.
class THTMLViewer : public QTextBrowser {
public:
    explicit THTMLViewer(QWidget *Parent = nullptr);
    // After the program has handled a link the viewer does not act on it.
    void ClearHotSpotAction() { FHotSpotAction = false; }
    bool HotSpotAction() const { return FHotSpotAction; }
    QVariant loadResource(int Type, const QUrl &Name) override;
    // The link target as the page wrote it.
    QString RohesZiel(const QUrl &Url) const;

    std::function<QByteArray(const QString &Src)> OnImageRequest;
    std::function<void()> OnMouseDown;
    std::function<void()> OnMouseDouble;
    std::function<void(const QString &Src, bool &Handled)> OnHotSpotClick;

protected:
    void mousePressEvent(QMouseEvent *E) override;
    void mouseDoubleClickEvent(QMouseEvent *E) override;
    void changeEvent(QEvent *E) override;

private:
    void seitenSchrift();
    bool FHotSpotAction = false;
};

// The display logic of one HTML view.
class THtmlHelper {
public:
    THtmlHelper(THTMLViewer *Viewer, QWidget *AOwner);

    QString LastHotSpot;
    TVerweisInfo LastHotSpotInfo;
    QString LastDatei;
    QString LastHtmlCode;
    std::vector<QByteArray> ImageStreams;
    TVerweisInfo OrgInfo;
    THTMLViewer *HTMLViewer;
    QWidget *Owner;
    // The folder of a page read from disk; pictures and pages it names come from there.
    QString SeitenOrdner;

    void ZeigeAn(const TVerweisInfo &Info);
    void ZeigeAnData(const TVerweisInfo &Info, const QString &Data);
    void HTMLViewerHotSpotClick(const QString &Src, bool &Handled);
    void HTMLViewerMouseDown() { LastHotSpotInfo = TVerweisInfo(); }
    void HTMLViewerMouseDouble();
    QByteArray HTMLViewerImageRequest(const QString &Src);
    // Other links: http and https open outside, relative pages here, the rest is ignored.
    void FremderLink(const QString &Src);

    void AcBKopierenExecute();
    void AcBZurInternenTextvExecute();
    void AcBZurExternenTextvExecute();
    void AcNeuesFensterClick();
    void AcBKopieInNeuesFensterExecute() { AcNeuesFensterClick(); }
    void AcBDruckenExecute();
    void AcDSpeichernUnterExecute();
    void ActionExecuteDefault() {}
    static void HtmlWorkaround(QString &SHtml);
    // The suggested file name of the save command.
    QString SpeichernName() const;
    // Writes the page as UTF-8; false with the last error set when it fails.
    bool Speichern(const QString &Datei) const;
    QString Titel() const;

private:
    void laden(const QByteArray &Daten, const QString &Name);
};

class IWidgetHtml {
public:
    virtual ~IWidgetHtml() = default;
    virtual void FokusSetzen() = 0;
    virtual void NeuesFenster(QObject *Sender) = 0;
    virtual void ZeigeVerweis(const TVerweisInfo &Info) = 0;
    virtual void ZeigeHtml(const QString &Data, const QString &Beschreibung,
                           const QString &Zusatz1) = 0;
};

class TWidgetHtml : public TFrameWidgetBase, public IWidgetHtml {
    Q_OBJECT
public:
    explicit TWidgetHtml(QWidget *AOwner);
    ~TWidgetHtml() override;
    void AfterConstruction() override;

    THTMLViewer *HTMLViewer = nullptr;
    std::unique_ptr<THtmlHelper> HtmlHelper;
    TActionList *ActionListStandard = nullptr;
    QMenu *dxBarPopupMenu = nullptr;
    TVeskAction *Befehl(const QString &Name) const;

    void FokusSetzen() override;
    void NeuesFenster(QObject *Sender) override;
    void ZeigeVerweis(const TVerweisInfo &Info) override;
    void ZeigeHtml(const QString &Data, const QString &Beschreibung,
                   const QString &Zusatz1) override;

    TWidgetType WgTyp() const override { return wtHtml; }
    TActiveContainerTyp WgActiveContainerTyp() const override { return actHtml; }
    QString WgFormname() const override { return QStringLiteral("THtmlForm"); }
    TStelle WgAktStelle() const override { return HtmlHelper->OrgInfo.AufSt; }
    int WgIconIndex() const override { return 4; }
    QString WgHoleTitel() const override { return HtmlHelper->Titel(); }
    void WgLoad(IBibStream &S) override;
    void WgStore(IBibStream &S) override;
    void WgFormActivate(QObject *) override { FokusSetzen(); }
    void WgZeigeVerweisInfo(const TVerweisInfo &Info) override { ZeigeVerweis(Info); }

protected:
    void resizeEvent(QResizeEvent *E) override;

private:
    void titelUndVorne();
};

void RegistriereHtmlWidget();
