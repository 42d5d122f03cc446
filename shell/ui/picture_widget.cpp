/*
 * Shows a picture or a video, taken from a work's archive or from a plain file, in a scrollable
 * frame with zoom, position markers, copying, printing and saving. A request passes through
 * vorbereiten(), which notes it in the helper's `ZuLaden`, then through laden(), at once or after
 * a short delay, and ends in layout(), which sizes and places everything. `Geladen` tells what is
 * on show and decides whether a new request needs loading at all. `FBild` keeps the picture at its
 * natural size for the clipboard and the printer, while the label merely scales it. Until laden()
 * has set the natural size, layout() does nothing.
 */
#include "shell/ui/picture_widget.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/code_pages.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/ui/file_dialog.h"
#include "core/vocabulary/last_error.h"
#include "core/write_errors.h"
#include "shell/startup.h"
#include "shell/ui/document_windows.h"
#include "shell/ui/contents_widget.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/mdi_child.h"
#include "shell/ui/media_hook.h"
#include "shell/ui/print_preview_dialog.h"
#include "shell/ui/vesk_action.h"
#include "shell/ui/window_communication.h"
#include "textengine/format/bib_stream.h"
#include "textengine/works/bible_work.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include <cmath>

namespace {

// Taken off the view when a size is fitted and added to the area around the picture, so it must
// cover the offset kBildLinks on both sides.
constexpr int kRand = 11;
constexpr int kBildLinks = 5;
constexpr int kVideoBreite = 704;
constexpr int kVideoHoehe = 576;
constexpr int kVerzoegerungMs = 80;
constexpr double kZoomMax = 3200;
constexpr int32_t kFehlerLesen = 19;

// Rounds halves to the even neighbour.
int rundeGerade(double x) { return int(std::nearbyint(x)); }

// Going up and down by the root of two leaves rounding errors, such as 100.00000001. Snapping to
// exactly 100 matters because WgActionsAktualisieren() tests for equality.
double zoomEinrasten(double Zoom) { return std::abs(Zoom - 100) < 0.1 ? 100 : Zoom; }

QString tempOrdner() { return GlobalState.folder(vt2Temp); }

// Slot 0 stands for no work, so callers get null for it as well as for a missing handler.
IWerk *werk(uint8_t U) { return GlobalBibHandler && U ? GlobalBibHandler->Get_Werk(U) : nullptr; }

// The line marker: dash-dotted, black, 4 pixels, top to bottom.
class TStrich : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QPen pen(Qt::black, 4, Qt::DashDotLine);
        p.setPen(pen);
        // A pen 4 pixels wide centred on x = 2 covers the first four columns, so the marker starts
        // at the widget's left edge.
        p.drawLine(2, 0, 2, height());
    }
};

QPixmap fahne()
{
    QPixmap pm(16, 20);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 2));
    // The pole stands at the left edge and its foot is the marked point; layout() relies on this
    // when it subtracts the flag's height.
    p.drawLine(1, 0, 1, 20);
    p.fillRect(2, 1, 13, 8, Qt::red);
    return pm;
}

} // namespace

// In the three fitting modes `ZoomFaktor` is an output, computed from the fitted size; in the free
// mode it is the input. A natural size of zero or less gives an empty size and leaves the factor
// alone.
QSize GrafikAnzeigeGroesse(uint8_t ZoomMode, double &ZoomFaktor, int BW, int BH, int SX, int SY,
                           int OW, int OH)
{
    if (OW <= 0 || OH <= 0)
        return {};
    int64_t w = 0, h = 0;
    switch (ZoomMode) {
    case zmGanzeSeite:
        // Fits the height first and falls back to the width if that is too wide. A picture of 1600
        // x 800 in a view of 811 x 611 would become 1200 x 600; only 800 is free across, so it
        // becomes 800 x 400 at 50 percent.
        h = BH - kRand;
        w = h * OW / OH;
        if (BW - kRand < w) {
            h = int64_t(BW - kRand) * OH / OW;
            w = BW - kRand;
        }
        ZoomFaktor = double(w) * 100 / OW;
        break;
    case zmSeitenbreite:
        // Room for the vertical scroll bar is set aside, since a picture fitted to the width may
        // be higher than the view.
        w = BW - SX - kRand;
        h = w * OH / OW;
        ZoomFaktor = double(w) * 100 / OW;
        break;
    case zmSeitenhoehe:
        h = BH - SY - kRand;
        w = h * OW / OH;
        ZoomFaktor = double(h) * 100 / OH;
        break;
    default:
        w = rundeGerade(OW * ZoomFaktor / 100);
        h = rundeGerade(OH * ZoomFaktor / 100);
        break;
    }
    // A view smaller than the margin yields negative sides, which become 0 here. The factor may
    // stay negative, and WgHoleTitel() then leaves out the percentage.
    return QSize(int(std::max<int64_t>(w, 0)), int(std::max<int64_t>(h, 0)));
}

double ZoomGroesser(double Zoom)
{
    return zoomEinrasten(std::min(Zoom * std::sqrt(2.0), kZoomMax));
}

double ZoomKleiner(double Zoom)
{
    // Below 2 percent the zoom stays put, so it cannot creep towards zero: 2 becomes about 1.41
    // and goes no lower.
    if (Zoom >= 2)
        Zoom /= std::sqrt(2.0);
    return zoomEinrasten(Zoom);
}

// --- TGrafikHelper -------------------------------------------------------------------

TGrafikHelper::TGrafikHelper(QMediaPlayer *AMediaPlayer, QLabel *APanelVideo, QLabel *AImage,
                             QScrollArea *AScrollBoxGrafik)
    : MediaPlayer(AMediaPlayer), PanelVideo(APanelVideo), Image(AImage),
      ScrollBoxGrafik(AScrollBoxGrafik)
{}

void TGrafikHelper::LadeMediumInfo(uint8_t Slot, const QString &Datei, bool &Changed, bool Loeschen)
{
    ZuLaden.U = Slot;
    ZuLaden.Datei = Datei;
    ZuLaden.Loeschen = Loeschen;
    ZuLaden.IstVideo = TVerweisFileInfo::IstVideo(Datei);
    // Compared with what was really loaded, not with the previous request, so a file whose load
    // failed counts as changed when it is asked for again.
    Changed = ZuLaden.Datei != Geladen.Datei || ZuLaden.U != Geladen.U;
    AktControl = ZuLaden.IstVideo ? static_cast<QWidget *>(PanelVideo) : Image;
}

QImage TGrafikHelper::GenerateNewGraphic(const QByteArray &Daten, const QString &Extension)
{
    QImage bild;
    // The decoder is chosen by the file's extension. Data it cannot read gives a null image, which
    // laden() treats as a failed load.
    const QByteArray format = Extension.toLower().toLatin1();
    if (!bild.loadFromData(Daten, format.constData()))
        return QImage();
    return bild.convertToFormat(QImage::Format_RGB32);
}

// --- TWidgetGrafik -------------------------------------------------------------------

TWidgetGrafik::TWidgetGrafik(QWidget *AOwner) : TFrameWidgetBase(AOwner)
{
    setObjectName(QStringLiteral("WidgetGrafik"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    ScrollBoxGrafik = new QScrollArea(this);
    ScrollBoxGrafik->setObjectName(QStringLiteral("ScrollBoxGrafik"));
    // layout() sets the size of the area itself; a resizable widget would be stretched to the
    // view.
    ScrollBoxGrafik->setWidgetResizable(false);
    l->addWidget(ScrollBoxGrafik);
    Flaeche = new QWidget;
    Flaeche->setBackgroundRole(QPalette::Base);
    Flaeche->setAutoFillBackground(true);
    ScrollBoxGrafik->setWidget(Flaeche);
    Image = new QLabel(Flaeche);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setScaledContents(true);
    Image->installEventFilter(this);
    PaintBox = new TStrich(Flaeche);
    PaintBox->setObjectName(QStringLiteral("PaintBox"));
    // The strip is 40 pixels wide and lies above the picture, so without this it would swallow
    // clicks meant for the image.
    PaintBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    PaintBox->hide();
    ImageFahne = new QLabel(Flaeche);
    ImageFahne->setObjectName(QStringLiteral("ImageFahne"));
    ImageFahne->setPixmap(fahne());
    ImageFahne->resize(16, 20);
    ImageFahne->hide();
    PanelVideo = new QLabel(Flaeche);
    PanelVideo->setObjectName(QStringLiteral("PanelVideo"));
    PanelVideo->setScaledContents(true);
    PanelVideo->hide();
    // The player comes with the first video: the media back end is only
    // started when one is shown.
    MediaPlayer = nullptr;
    VideoSink = nullptr;
    // Has no visible size and serves as the place where mouseReleaseEvent() puts the keyboard
    // focus.
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedSize(0, 0);
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(kVerzoegerungMs);
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        // An exception must not travel through Qt's event loop, so a load that throws ends here.
        try {
            laden();
        } catch (const std::exception &) {
        }
    });
    GH = std::make_unique<TGrafikHelper>(MediaPlayer, PanelVideo, Image, ScrollBoxGrafik);

    ActionListGrafik = new TActionList(this, QStringLiteral("ActionListGrafik"));
    auto befehl = [this](const char *name, std::function<void()> f) {
        SeitenBefehl(ActionListGrafik, name, std::move(f));
    };
    befehl("AcBKopieren", [this] { kopieren(); });
    // The picture has to be on the clipboard first, because the receiving window takes it from
    // there.
    befehl("AcBZurInternenTextv", [this] {
        kopieren();
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkZwischenablageInIntTextv();
    });
    befehl("AcBZurExternenTextv", [this] {
        kopieren();
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkZwischenablageInExtTextv();
    });
    // The 100 is a placeholder in the two fitting modes; layout() replaces it with the factor that
    // results from the window.
    befehl("AcAGanzeSeite", [this] { zoomBefehl(zmGanzeSeite, 100); });
    befehl("AcASeitenbreite", [this] { zoomBefehl(zmSeitenbreite, 100); });
    befehl("AcAOriginal", [this] { zoomBefehl(zmFrei, 100); });
    // The step starts from the present factor, even one that came from fitting: a picture fitted
    // at 50 percent goes on to about 70.7.
    befehl("AcAGross", [this] { zoomBefehl(zmFrei, ZoomGroesser(GH->ZoomFaktor)); });
    befehl("AcAKlein", [this] { zoomBefehl(zmFrei, ZoomKleiner(GH->ZoomFaktor)); });
    befehl("AcBKopieInNeuesFenster", [this] {
        TVerweisInfo info = OrgInfo;
        if (info.tc == azInfo)
            info.tc = azVerweis;
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkParallel(info);
    });
    befehl("AcBDrucken", [this] { drucken(); });
    befehl("AcDSpeichernUnter", [this] { speichernUnter(); });
    // Set last, because layout() tests it before it touches `GH`, and a resize may arrive while
    // the frame is still being built.
    Created = true;
}

TWidgetGrafik::~TWidgetGrafik()
{
    // Playback stops while `PanelVideo` still exists, as the frame callback writes into it.
    if (MediaPlayer)
        MediaPlayer->stop();
    GH.reset();
}

void TWidgetGrafik::AfterConstruction()
{
    TFrameWidgetBase::AfterConstruction();
    if (TActionhandler *h = GetWgActionhandler())
        h->AddList(ActionListGrafik);
}

TVeskAction *TWidgetGrafik::Befehl(const QString &Name) const
{
    return ActionListGrafik->Find(Name);
}

void TWidgetGrafik::uebernehmen(const TVerweisInfo &Info)
{
    OrgInfo = Info;
    // The caption never carries control characters.
    QString b;
    for (QChar c : Info.Beschreibung)
        if (c.unicode() < 1 || c.unicode() > 31)
            b += c;
    OrgInfo.Beschreibung = b;
}

void TWidgetGrafik::ZeigeVerweis(const TVerweisInfo &Info)
{
    // A side window does not play videos: the request is ignored and the present content stays.
    if (GetWgIsNebenfenster() && TVerweisFileInfo::IstVideo(Info.FText))
        return;
    InResizing = false;
    uebernehmen(Info);
    vorbereiten(false);
}

void TWidgetGrafik::ZeigeVerweisNeu(const TVerweisInfo &Info)
{
    if (GetWgIsNebenfenster() && TVerweisFileInfo::IstVideo(Info.FText))
        return;
    InResizing = false;
    uebernehmen(Info);
    // Loading without delay gives the natural size that the fitting below needs.
    vorbereiten(true);
    // The hosting window takes the picture's proportions.
    IWidgetContainer *host = GetWgContainer();
    // Only a host whose WindowState is 0 is resized; in any other state it keeps its size.
    if (!host || host->GetPlacement().WindowState != 0)
        return;
    QPoint groesse;
    if (GH->ZuLaden.IstVideo) {
        ScrollBoxGrafik->resize(kVideoBreite, kVideoHoehe);
        groesse = QPoint(kVideoBreite, kVideoHoehe);
    } else {
        const QPoint c = host->GetClientSize();
        int w = c.x(), h = c.y();
        if (!GH->isStrich) {
            if (GH->OrgWidth > 0 && GH->OrgHeight > 0 && w > 0 && h > 0) {
                // Shrinks one side of the client area to the picture's shape. With 600 x 600, a
                // picture of 800 x 400 gives 600 x 300 and one of 400 x 800 gives 300 x 600.
                const double r = double(GH->OrgHeight) / GH->OrgWidth;
                if (r >= double(h) / w)
                    w = rundeGerade(h / r);
                else
                    h = rundeGerade(w * r);
            }
        } else if (GH->OrgHeight < h) {
            // With a line marker the width stays as it is and only the height follows the picture:
            // 200 pixels in a client area 600 high give 234.
            h = GH->OrgHeight + 34;
        }
        groesse = QPoint(w, h);
    }
    host->SetClientSizeOhneScrollbars(groesse, true);
}

void TWidgetGrafik::vorbereiten(bool Neu)
{
    // Two positive coordinates call for the flag, a positive PosX with PosY 0 for the vertical
    // line. With PosX 0 there is no marker.
    GH->isFahne = OrgInfo.PosX > 0 && OrgInfo.PosY > 0;
    GH->isStrich = OrgInfo.PosX > 0 && OrgInfo.PosY == 0;
    // The slot in the reference comes first, then a search by edition number. If both are missing,
    // slot 0 makes laden() read `FText` as a path on disk.
    uint8_t slot = OrgInfo.St.U;
    if (slot == 0 && OrgInfo.BibNr != 0 && GlobalBibHandler)
        slot = GlobalBibHandler->SucheUebersAnhandBibNr(OrgInfo.BibNr);
    ScrollBoxGrafik->horizontalScrollBar()->setValue(0);
    ScrollBoxGrafik->verticalScrollBar()->setValue(0);
    bool geaendert = false;
    GH->LadeMediumInfo(slot, OrgInfo.FText, geaendert, false);
    titelAktualisieren();
    Timer1->stop();
    Timer1->setInterval(kVerzoegerungMs);
    if (!geaendert) {
        // The same medium is not read again, but the reference may point to another position, so
        // markers and scrolling are set anew.
        layout(true);
        titelAktualisieren();
        return;
    }
    if (MediaPlayer)
        MediaPlayer->stop();
    PanelVideo->setVisible(GH->ZuLaden.IstVideo);
    Image->setVisible(!GH->ZuLaden.IstVideo);
    // Videos and newly opened windows load at once; ZeigeVerweisNeu() needs the picture's size as
    // soon as this returns.
    if (GH->ZuLaden.IstVideo || Neu) {
        try {
            laden();
        } catch (const std::exception &) {
        }
        return;
    }
    // Another picture in a shown window comes a moment later, so that
    // quick changes load only the last one.
    Image->hide();
    PaintBox->hide();
    ImageFahne->hide();
    Timer1->start();
}

void TWidgetGrafik::laden()
{
    LoescheFehler();
    // A copy, so that the whole run and the final entry in `Geladen` refer to one and the same
    // request.
    const TBildInfo z = GH->ZuLaden;
    bool fehlgeschlagen = false;
    if (z.IstVideo) {
        PanelVideo->move(0, 0);
        GH->OrgWidth = kVideoBreite;
        GH->OrgHeight = kVideoHoehe;
        Image->hide();
        PanelVideo->show();
        videoLaden(z.U, z.Datei);
    } else {
        QImage bild;
        if (z.U != 0) {
            IWerk *w = werk(z.U);
            if (!w)
                return;
            const bool neben = GetWgIsNebenfenster();
            if (!w->CheckUnzipper(z.Datei, neben) && w->IstTvzDateiBig(z.Datei, neben)) {
                // The medium with the big archive is asked for by the
                // installation services.
                bool da = false;
                if (GlobalDatentraegerVerlangen)
                    da = GlobalDatentraegerVerlangen(this, ansiToUnicode(w->BigTvzInfo(bmiPfad)),
                                                     ansiToUnicode(w->BigTvzInfo(bmiText)));
                else
                    NochNichtVerfuegbar(QStringLiteral("Die Anforderung des Datenträgers"),
                                        z.Datei);
                if (!da) {
                    // Giving up is no error of its own; the load fails as below.
                    LoescheFehler();
                    // Only a window of its own that has no picture yet gives up here. The others
                    // still try to read the file and fail there if it cannot be had.
                    if (!neben && FBild.isNull())
                        fehlgeschlagen = true;
                }
            }
            const QString ext = QFileInfo(z.Datei).suffix().toLower();
            // These three formats are decoded from memory; others are unpacked into the temporary
            // folder and loaded from there.
            if (!fehlgeschlagen && (ext == u"png" || ext == u"bmp" || ext == u"jpg")) {
                QByteArray daten;
                w->HoleTvzDatei2StreamNF(z.Datei, neben, daten);
                bild = daten.isEmpty() ? QImage() : TGrafikHelper::GenerateNewGraphic(daten, ext);
                fehlgeschlagen = bild.isNull();
            } else if (!fehlgeschlagen) {
                const QString pfad = w->HoleTvzDatei(tempOrdner(), z.Datei, true);
                fehlgeschlagen = pfad.isEmpty() || !bild.load(pfad);
                // Deleted after loading, and only if the path is a temporary or unpacked copy,
                // since HoleTvzDatei() may also name a file that has to stay.
                if (IstTempDatei(pfad) || IstEntpackteDatei(pfad))
                    QFile::remove(pfad);
            }
        } else {
            fehlgeschlagen = !bild.load(z.Datei);
            if (z.Loeschen)
                QFile::remove(z.Datei);
        }
        if (fehlgeschlagen) {
            ladefehler(z.Datei);
            return;
        }
        FBild = bild.convertToFormat(QImage::Format_RGB32);
        Image->setPixmap(QPixmap::fromImage(FBild));
        Image->move(kBildLinks, kBildLinks);
        GH->OrgWidth = FBild.width();
        GH->OrgHeight = FBild.height();
        Image->show();
        PanelVideo->hide();
    }
    GH->ZoomFaktor = 100;
    // A line marker needs the natural size, because layout() scrolls to it; other pictures start
    // fitted to the window.
    GH->ZoomMode = GH->isStrich ? zmFrei : zmGanzeSeite;
    titelAktualisieren();
    layout(true);
    titelAktualisieren();
    // Entered at the very end, so that a load that was broken off does not pass for the picture on
    // show.
    GH->Geladen = z;
}

void TWidgetGrafik::ladefehler(const QString &Datei)
{
    // A side window keeps an empty picture and says why; only a window of
    // its own closes.
    FBild = QImage();
    Image->clear();
    GH->OrgWidth = GH->OrgHeight = 0;
    // With an empty entry the next request for the same file counts as changed and tries again.
    // The zero size above keeps layout() and the window's resizing from working on a missing
    // picture.
    GH->Geladen = TBildInfo();
    PaintBox->hide();
    ImageFahne->hide();
    ZeigeFehlerNr(this, kFehlerLesen, Datei);
    hostSchliessen();
}

void TWidgetGrafik::hostSchliessen()
{
    // The close is queued because this is called from within the widget's own methods, which must
    // finish before their window goes. A host of another kind stays open.
    if (auto *kind = qobject_cast<TMDIChild *>(WgHost()))
        QMetaObject::invokeMethod(kind, &QWidget::close, Qt::QueuedConnection);
}

void TWidgetGrafik::videoLaden(uint8_t Slot, const QString &Datei)
{
    try {
        QString pfad = Datei;
        // The player reads from a file, so a video inside a work is first unpacked into the
        // temporary folder.
        if (Slot != 0) {
            IWerk *w = werk(Slot);
            pfad = w ? w->HoleTvzDatei(tempOrdner(), Datei, true) : QString();
        }
        if (pfad.isEmpty() || !QFileInfo::exists(pfad))
            return;
        FVideoDatei = pfad;
        if (!MediaPlayer) {
            MediaPlayer = new QMediaPlayer(this);
            VideoSink = new QVideoSink(this);
            MediaPlayer->setVideoSink(VideoSink);
            // The helper was given a null player in the constructor and has to learn of the real
            // one here.
            GH->MediaPlayer = MediaPlayer;
            connect(VideoSink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &f) {
                PanelVideo->setPixmap(QPixmap::fromImage(f.toImage()));
            });
            // The end of a video closes its window.
            connect(MediaPlayer, &QMediaPlayer::mediaStatusChanged, this,
                    [this](QMediaPlayer::MediaStatus st) {
                        if (st == QMediaPlayer::EndOfMedia)
                            hostSchliessen();
                    });
        }
        PanelVideo->setGeometry(0, 0, kVideoBreite, kVideoHoehe);
        MediaPlayer->setSource(QUrl::fromLocalFile(pfad));
        MediaPlayer->play();
    } catch (const std::exception &) {
    }
}

// `ErstesZeigen` marks a fresh picture or reference: it limits the zoom to 100 percent and scrolls
// to the line marker. Zoom commands and resizing pass false, so the user's place in the picture is
// not moved to the marker.
void TWidgetGrafik::layout(bool ErstesZeigen)
{
    if (!Created || GH->OrgHeight <= 0 || GH->OrgWidth <= 0)
        return;
    if (GH->ZuLaden.IstVideo) {
        Flaeche->resize(kVideoBreite, kVideoHoehe);
        PanelVideo->setGeometry(0, 0, kVideoBreite, kVideoHoehe);
        return;
    }
    const int bw = ScrollBoxGrafik->width(), bh = ScrollBoxGrafik->height();
    const int sx = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int sy = sx;
    QSize g = GrafikAnzeigeGroesse(GH->ZoomMode, GH->ZoomFaktor, bw, bh, sx, sy, GH->OrgWidth,
                                   GH->OrgHeight);
    // Small pictures are not enlarged when they first show.
    if (ErstesZeigen && GH->ZoomFaktor > 100) {
        // The mode must change along with the factor, or the next resize would fit the picture
        // again and enlarge it after all. A picture of 200 x 100 in a view of 811 x 611 would fit
        // at 400 percent and is shown at 100.
        GH->ZoomMode = zmFrei;
        GH->ZoomFaktor = 100;
        g = GrafikAnzeigeGroesse(GH->ZoomMode, GH->ZoomFaktor, bw, bh, sx, sy, GH->OrgWidth,
                                 GH->OrgHeight);
    }
    // A picture fitted in one direction can overflow only in the other, so just that scroll bar is
    // allowed; free zoom allows both.
    const bool h = GH->ZoomMode == zmSeitenhoehe || GH->ZoomMode == zmFrei;
    const bool v = GH->ZoomMode == zmSeitenbreite || GH->ZoomMode == zmFrei;
    ScrollBoxGrafik->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded
                                                    : Qt::ScrollBarAlwaysOff);
    ScrollBoxGrafik->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    const int w = g.width(), hh = g.height();
    Flaeche->resize(w + kRand, hh + kRand);
    Image->setGeometry(kBildLinks, kBildLinks, w, hh);
    PaintBox->setVisible(GH->isStrich);
    ImageFahne->setVisible(GH->isFahne);
    if (GH->isFahne) {
        // Both coordinates are ten-thousandths of the picture's width, the vertical one too. At a
        // width of 500, PosX 2000 gives 100 + 5 = 105 and PosY 4000 gives 200 + 5 - 20 = 185,
        // which puts the foot of the pole on the point.
        ImageFahne->move(rundeGerade(w / 10000.0 * OrgInfo.PosX) + Image->x(),
                         rundeGerade(w / 10000.0 * OrgInfo.PosY) + Image->y()
                             - ImageFahne->height());
        ImageFahne->raise();
    }
    if (GH->isStrich) {
        const int versatz = rundeGerade(w / 10000.0 * OrgInfo.PosX);
        PaintBox->setGeometry(versatz + Image->x(), Image->y(), 40, Image->height());
        PaintBox->raise();
        // Brings the line to the middle of the view: at an offset of 900 in a view 600 wide it
        // scrolls to 600. Near the left edge it stays at 0.
        if (ErstesZeigen)
            ScrollBoxGrafik->horizontalScrollBar()->setValue(std::max(0, versatz - bw / 2));
    }
}

void TWidgetGrafik::zoomBefehl(uint8_t Modus, double Zoom)
{
    GH->ZoomMode = Modus;
    GH->ZoomFaktor = Zoom;
    if (GlobalFensterKomm)
        GlobalFensterKomm->activeFormChanged(this);
    layout(false);
    // Title and symbols follow layout(), since in the fitting modes the factor is not known
    // before.
    titelAktualisieren();
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkUnbedingtUpdateSymbole(false);
}

void TWidgetGrafik::WgActionsAktualisieren()
{
    const bool bild = !GH->ZuLaden.IstVideo;
    auto setze = [this, bild](const char *name, bool checked) {
        if (TVeskAction *a = Befehl(QString::fromLatin1(name))) {
            a->setCheckable(true);
            a->setChecked(checked);
            a->setEnabled(bild);
        }
    };
    setze("AcAGanzeSeite", GH->ZoomMode == zmGanzeSeite);
    setze("AcASeitenbreite", GH->ZoomMode == zmSeitenbreite);
    setze("AcAOriginal", GH->ZoomMode == zmFrei && GH->ZoomFaktor == 100);
    // Larger and smaller are steps, not states, so they do not stay checked.
    setze("AcAGross", false);
    setze("AcAKlein", false);
}

QString TWidgetGrafik::WgHoleTitel() const
{
    if (OrgInfo.St.U == 0 || !GlobalBibHandler)
        return QString();
    QString t = GlobalBibHandler->HoleTextkuerzel(OrgInfo.St.U) + QStringLiteral(": ")
                + OrgInfo.Beschreibung;
    // Rounded for display only: 70.71 appears as 71%, while the factor itself stays exact for the
    // next step.
    const int zoom = rundeGerade(GH->ZoomFaktor);
    if (!GH->ZuLaden.IstVideo && zoom > 0)
        t += QStringLiteral(" - ") + QString::number(zoom) + QLatin1Char('%');
    return t;
}

void TWidgetGrafik::titelAktualisieren()
{
    const QString t = WgHoleTitel();
    SetWgTitel(t, true);
    setToolTip(t);
}

void TWidgetGrafik::kopieren()
{
    // Copies the picture at its natural size, without markers or zoom. With no picture the
    // clipboard keeps its content.
    if (!FBild.isNull())
        QApplication::clipboard()->setImage(FBild);
}

void BildDruckvorschau(QWidget *Owner, const QImage &Bild, const QString &Titel)
{
    if (Bild.isNull())
        return;
    DruckvorschauTexteSetzen();
    TDlgDruckvorschau d(Owner);
    d.Typ = dvBild;
    d.PrintBitmap = Bild;
    d.Titel = Titel;
    // Wider than high is printed in landscape; a square picture goes in portrait.
    d.PrintJob->setPageOrientation(Bild.width() > Bild.height() ? QPageLayout::Landscape
                                                                : QPageLayout::Portrait);
    GlobalDialogAusfuehren(d);
}

void TWidgetGrafik::drucken() { BildDruckvorschau(this, FBild, OrgInfo.Beschreibung); }

void TWidgetGrafik::speichernUnter()
{
    if (GlobalKfgObjekt && GlobalKfgObjekt->GetBool(kbSaveDisabled))
        return;
    // Saves what is on show, not a request still waiting for the timer.
    const TBildInfo g = GH->Geladen;
    if (g.Datei.isEmpty())
        return;
    QString quelle = g.Datei;
    bool extrahiert = false;
    if (g.U != 0) {
        IWerk *w = werk(g.U);
        // The file is taken out of the work unchanged rather than written from `FBild`, so format
        // and quality are kept.
        quelle = w ? w->HoleTvzDatei(tempOrdner(), g.Datei, true) : QString();
        extrahiert = IstTempDatei(quelle) || IstEntpackteDatei(quelle);
    }
    if (quelle.isEmpty())
        return;
    QString name = g.Datei;
    // Archive paths may use backslashes. "Bilder\Karte.PNG" becomes the proposal "Karte.PNG", and
    // its extension is compared as "png".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const QString ext = QFileInfo(name).suffix().toLower();
    TDateiDialogAnfrage a;
    a.Titel = QStringLiteral("Bilddatei speichern unter");
    a.Ordner = GlobalState.folder(vt5Personal);
    a.Dateiname = name;
    a.Speichern = true;
    QString endung;
    if (ext == u"png") {
        a.Filter << QStringLiteral("PNG-Bild (*.png)");
        endung = QStringLiteral(".png");
    } else if (ext == u"jpg") {
        a.Filter << QStringLiteral("JPEG-Bild (*.jpg)");
        endung = QStringLiteral(".jpg");
    } else {
        a.Filter << QStringLiteral("Bitmap (*.bmp)");
        if (ext == u"bmp")
            endung = QStringLiteral(".bmp");
    }
    QString gewaehlt;
    int filter = 0;
    const bool ok = DateiDialogAnfrageZeigen(a, gewaehlt, filter, this);
    if (ok && !gewaehlt.isEmpty()) {
        // "Karte" becomes "Karte.png", while "Karte.PNG" is left alone. For types other than the
        // three, `endung` is empty and the name stays as chosen.
        if (!endung.isEmpty() && !gewaehlt.endsWith(endung, Qt::CaseInsensitive))
            gewaehlt += endung;
        // Choosing the source itself must do nothing, as the removal below would delete it. The
        // removal is needed because QFile::copy() does not overwrite.
        if (QFileInfo(gewaehlt).absoluteFilePath() != QFileInfo(quelle).absoluteFilePath()) {
            QFile::remove(gewaehlt);
            if (!QFile::copy(quelle, gewaehlt)) {
                setWriteError(feSchreibfehler, gewaehlt);
                ZeigeUndLoescheFehler(this);
            }
        }
    }
    // Reached after a cancel or a failed copy too, so the unpacked file does not stay behind.
    if (extrahiert)
        QFile::remove(quelle);
}

// WgLoad() reads these values in exactly this order, so a change here needs the same change there.
// The edition number is stored instead of the slot, which depends on the works loaded. The marker
// position is not written here.
void TWidgetGrafik::WgStore(IBibStream &S)
{
    WgStoreContainer(S);
    S.WriteInt(GH->OrgWidth);
    S.WriteInt(GH->OrgHeight);
    S.WriteInt(GH->AktWidth);
    S.WriteInt(GH->AktHeight);
    S.WriteInt(int32_t(GH->ZoomFaktor));
    int32_t bibNr = OrgInfo.BibNr;
    if (bibNr == 0 && OrgInfo.St.U != 0 && GlobalBibHandler)
        bibNr = GlobalBibHandler->BibNrAnhandUebers(OrgInfo.St.U);
    S.WriteInt(bibNr);
    S.WriteStringAlsShort(OrgInfo.FText);
    S.WriteStringAlsShort(OrgInfo.Beschreibung);
}

void TWidgetGrafik::WgLoad(IBibStream &S)
{
    WgLoadContainer(S);
    GH->OrgWidth = S.ReadInt();
    GH->OrgHeight = S.ReadInt();
    GH->AktWidth = S.ReadInt();
    GH->AktHeight = S.ReadInt();
    // The stored zoom is replaced when the picture loads.
    S.ReadInt();
    TVerweisInfo info;
    info.BibNr = S.ReadInt();
    info.St.U = info.BibNr != 0 && GlobalBibHandler
                    ? GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(info.BibNr)
                    : 0;
    info.FText = S.ReadStringAlsShort();
    info.Beschreibung = S.ReadStringAlsShort();
    // Nothing loaded yet: the natural size comes from the picture.
    GH->OrgWidth = GH->OrgHeight = 0;
    OrgInfo = info;
    vorbereiten(true);
}

void TWidgetGrafik::WgMdiChildResize(QObject *Sender)
{
    (void)Sender;
    auto *kind = qobject_cast<TMDIChild *>(WgHost());
    // SetClientSize() below can lead back into this method; `InResizing` ends that second call at
    // once. Minimized and maximized windows keep their shape.
    if (InResizing || !kind || GH->OrgWidth <= 0 || GH->OrgHeight <= 0 || GH->ZuLaden.IstVideo
        || (kind->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        return;
    const QPoint c = kind->GetClientSize();
    GH->AktWidth = c.x();
    GH->AktHeight = c.y();
    const int iw = Image->width(), ih = Image->height();
    if (iw <= 0 || ih <= 0 || c.x() <= 0 || c.y() <= 0)
        return;
    InResizing = true;
    // The side that changed less follows the other with the picture's aspect.
    int w = c.x(), h = c.y();
    // The larger relative change wins. With the image at 400 x 200 and the client area pulled to
    // 600 x 220, the changes are 0.5 and 0.1, so the width stays and the height becomes 300.
    const double dw = std::abs(double(w - iw)) / iw, dh = std::abs(double(h - ih)) / ih;
    if (dw < dh)
        w = rundeGerade(double(h) * GH->OrgWidth / GH->OrgHeight);
    else
        h = rundeGerade(double(w) * GH->OrgHeight / GH->OrgWidth);
    Image->resize(w, h);
    if (!(kind->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        kind->SetClientSize(QPoint(w, h));
    InResizing = false;
    titelAktualisieren();
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkMdiChildResize();
}

void TWidgetGrafik::resizeEvent(QResizeEvent *e)
{
    TFrameWidgetBase::resizeEvent(e);
    // The fitting modes compute a new factor from the new size, and the title shows it, so it is
    // refreshed right after.
    layout(false);
    titelAktualisieren();
}

void TWidgetGrafik::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        Edit1->setFocus(Qt::MouseFocusReason);
    TFrameWidgetBase::mouseReleaseEvent(e);
}

bool TWidgetGrafik::eventFilter(QObject *O, QEvent *E)
{
    // The press is only observed: it gives the frame the focus and then goes on as usual.
    if (O == Image && E->type() == QEvent::MouseButtonPress)
        setFocus(Qt::MouseFocusReason);
    return TFrameWidgetBase::eventFilter(O, E);
}

void RegistriereGrafikWidget()
{
    // Must come first, as the next statement uses the factory without a test for null.
    WidgetFactorySicherstellen();
    GlobalWidgetFactory->RegisterWidgetClass(
        wtGrafik, [](QWidget *o) -> TFrameWidgetBase * { return new TWidgetGrafik(o); });
}
