/*
 * Lays out one song, paints it and exports it. Calc measures with a PainterSurface that has no
 * painter and leaves the page size in the TDimensions of LiedIni; paintEvent runs it when CalcDone
 * is false and then scales the page to the widget. The exports draw through zeichneAuf, which lays
 * the song out anew for the print picture but reuses the last layout for SVG and bitmap, so these
 * two need an earlier Calc. A layout error ends up in Error and is painted in place of the song.
 */
#include "songs/ui/song_view_control.h"

#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/vocabulary/engine_hooks.h"
#include "songs/ui/notation_font.h"
#include "songs/ui/painter_surface.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPicture>
#include <QSaveFile>
#include <QSvgGenerator>

namespace {

// The greatest page height that is painted, in hundredths of a millimetre (327.67 mm). Calc sets
// SeitehhoeheMax from this height on, and paintEvent cuts the page to it.
constexpr int32_t kMaxHoehe = 32767;

QString hoeheMeldung()
{
    return holeTextOder(200000001,
                        QStringLiteral("Die Liedgrafik ist zu hoch, um vollständig angezeigt zu "
                                       "werden.\nÄndern Sie bitte Größen oder Abstände (die "
                                       "Schaltfläche mit der roten Note)."));
}

} // namespace

TLiedEditView::TLiedEditView(QWidget *AOwner)
    : QWidget(AOwner), LiededitDraw(std::make_unique<TLiededitDraw>())
{
    registerNotationFont();
}

TLiedEditView::~TLiedEditView() = default;

// Calc and the exports test this before they use dims(), which is null without settings.
bool TLiedEditView::LiedDa() const
{
    return LiedImFertigFormat && LiedImFertigFormat->SteuerStream() && LiedIni;
}

TDimensions *TLiedEditView::dims() const { return LiedIni ? LiedIni->PtrDaDimensions() : nullptr; }

QSize TLiedEditView::RechenViewport(uint32_t X, uint32_t Y)
{
    // A picture of no size counts as 100 on both sides.
    if (X == 0 && Y == 0)
        X = Y = 100;
    // The product is formed in 64 bits because it can exceed 32. A picture of 200 by 100 gives
    // 32767 by 16383; equal sides take the last return.
    if (Y > X)
        return {int(uint64_t(32767) * X / Y), 32767};
    return {32767, int(uint64_t(32767) * Y / X)};
}

void TLiedEditView::Calc()
{
    if (!LiedDa())
        return;
    Error.clear();
    TDimensions *d = dims();
    try {
        if (LiedImFertigFormat->AnzahlStimmen > 0) {
            PainterSurface messen(nullptr);
            LiededitDraw->Dims = d;
            LiededitDraw->Calc(&messen, d, LiedImFertigFormat);
        }
        if (d->YSize < 100)
            d->YSize = 100;
    } catch (const ELiededitException &e) {
        Error = std::string(e.what()).substr(0, 255);
    }
    // Also reached after an ELiededitException, so a layout that failed this way is not repeated
    // at each paint. Other exceptions leave the method with CalcDone still false.
    SeitehhoeheMax = d->YSize >= kMaxHoehe;
    CalcDone = true;
}

void TLiedEditView::paintEvent(QPaintEvent *)
{
    if (!LiedImFertigFormat)
        return;
    if (!CalcDone) {
        // No exception may leave a Qt event handler, so it is only noted as a bit in LiedDiagnose.
        try {
            Calc();
        } catch (...) {
            LiedDiagnose |= 0x20;
        }
    }
    QPainter p(this);
    try {
        p.fillRect(rect(), Qt::white);
        if (Hintergrundbild && !Hintergrundbild->isNull() && GlobalState.FKfg
            && GlobalState.FKfg->GetBool(kbLiedAllgHintergrund))
            for (int y = 0; y < height(); y += Hintergrundbild->height())
                for (int x = 0; x < width(); x += Hintergrundbild->width())
                    p.drawImage(x, y, *Hintergrundbild);
        // With an error the song is not drawn at all; this return also skips DrawDone and the
        // message about the height.
        if (!Error.empty()) {
            p.setPen(Qt::black);
            // The text is an exception's message, which is UTF-8.
            p.drawText(QPoint(10, 10 + p.fontMetrics().ascent()), QString::fromUtf8(Error));
            return;
        }
        if (LiedDa()) {
            TDimensions *d = dims();
            // The clamped height is written back to the shared settings, so a later export sees it
            // too.
            d->YSize = std::clamp(d->YSize, int32_t(100), kMaxHoehe);
            const int32_t X = std::max(d->XSize, int32_t(1)), Y = d->YSize;
            // Translating before scaling keeps the offsets in widget pixels rather than in units
            // of the song.
            p.translate(OffsetX, OffsetY);
            p.scale(double(width()) / X, double(height()) / Y);
            p.setRenderHint(QPainter::Antialiasing);
            if (LiedImFertigFormat->AnzahlStimmen > 0) {
                PainterSurface flaeche(&p);
                LiededitDraw->Draw(&flaeche, d, LiedImFertigFormat);
            }
        }
    } catch (...) {
        LiedDiagnose |= 0x40;
    }
    p.end();
    DrawDone = true;
    if (SeitehhoeheMax && !SeitehhoeheMaxGemeldet) {
        // Set before the message is shown, so a repaint while it is open does not raise a second
        // one. For the same reason the painter has already been ended.
        SeitehhoeheMaxGemeldet = true;
        MeldungInfoHilfe(this, 19901, hoeheMeldung());
    }
}

void TLiedEditView::zeichneAuf(QPainter &P, bool Rechnen)
{
    TDimensions *d = dims();
    if (Rechnen) {
        PainterSurface messen(nullptr);
        LiededitDraw->Dims = d;
        LiededitDraw->Calc(&messen, d, LiedImFertigFormat);
    }
    if (LiedImFertigFormat->AnzahlStimmen > 0) {
        PainterSurface flaeche(&P);
        LiededitDraw->Draw(&flaeche, d, LiedImFertigFormat);
    }
}

void TLiedEditView::MakeEmfSpeicher(QPicture &Emf)
{
    if (!LiedDa())
        return;
    TDimensions *d = dims();
    QPainter p(&Emf);
    // The picture's bounds are the page of the song, whatever is drawn.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::NoBrush);
    zeichneAuf(p, true);
    p.end();
    // Set after the recording, since the layout just run determines XSize and YSize.
    Emf.setBoundingRect(QRect(0, 0, d->XSize, d->YSize));
}

QByteArray TLiedEditView::MakeSvgSpeicher()
{
    if (!LiedDa())
        return {};
    const TDimensions *d = dims();
    QBuffer puffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&puffer);
    // One unit is a hundredth of a millimetre.
    svg.setSize(QSize(d->XSize, d->YSize));
    svg.setViewBox(QRect(0, 0, d->XSize, d->YSize));
    // An inch is 25.4 mm, so 2540 units per inch make one unit 0.01 mm.
    svg.setResolution(2540);
    svg.setTitle(QString::fromLatin1(LiedImFertigFormat->Titel.c_str()));
    {
        // The inner block ends the painter before the buffer is read, because QSvgGenerator writes
        // out its document when painting ends.
        QPainter p(&svg);
        p.fillRect(QRect(0, 0, d->XSize, d->YSize), Qt::white);
        zeichneAuf(p, false);
    }
    return puffer.data();
}

QImage TLiedEditView::MakeBmpSpeicher()
{
    if (!LiedDa())
        return {};
    const TDimensions *d = dims();
    // A page 21000 units wide becomes 2100 pixels. The minimum of 1 keeps a tiny page from giving
    // a null image.
    QImage bild(std::max(1, d->XSize / 10), std::max(1, d->YSize / 10), QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(double(bild.width()) / std::max(d->XSize, int32_t(1)),
            double(bild.height()) / std::max(d->YSize, int32_t(1)));
    zeichneAuf(p, false);
    return bild;
}

void TLiedEditView::ClipboardCopyWmf() { WmfToClipboard(true); }

void TLiedEditView::WmfToClipboard(bool)
{
    // Without a song the user's clipboard stays as it is.
    if (!LiedDa())
        return;
    auto *daten = new QMimeData;
    daten->setData(QStringLiteral("image/svg+xml"), MakeSvgSpeicher());
    daten->setImageData(MakeBmpSpeicher());
    // The clipboard takes ownership of the data object.
    QGuiApplication::clipboard()->setMimeData(daten);
}

bool TLiedEditView::MakeSvgDatei(const QString &Dateiname)
{
    if (!LiedDa())
        return false;
    QSaveFile f(Dateiname);
    // QSaveFile replaces the target only in commit. If a step before it fails, an existing file
    // keeps its content.
    return f.open(QIODevice::WriteOnly) && f.write(MakeSvgSpeicher()) >= 0 && f.commit();
}

bool TLiedEditView::MakePngDatei(const QString &Dateiname)
{
    if (!LiedDa())
        return false;
    QSaveFile f(Dateiname);
    return f.open(QIODevice::WriteOnly) && MakeBmpSpeicher().save(&f, "PNG") && f.commit();
}
