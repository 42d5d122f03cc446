#pragma once
// The control that shows one laid-out song in the song window: it runs the
// layout for the song's settings, paints the song scaled to its size, and
// renders it as a picture for printing, as SVG and PNG for the clipboard
// and for files. Sizes of the song are hundredths of a millimetre.
#include "songs/layout/song_draw.h"
#include "songs/view/song_settings.h"

#include <QImage>
#include <QSize>
#include <QWidget>

#include <memory>
#include <string>

class QPicture;

class TLiedEditView : public QWidget {
    Q_OBJECT
public:
    explicit TLiedEditView(QWidget *AOwner);
    ~TLiedEditView() override;

    std::unique_ptr<TLiededitDraw> LiededitDraw;
    bool SeitehhoeheMax = false;
    int32_t OffsetX = 0, OffsetY = 0;
    TLiedImFertigFormatUtil *LiedImFertigFormat = nullptr; // not owned
    std::shared_ptr<ILiedEditIni> LiedIni;
    bool CalcDone = false;
    bool DrawDone = false;
    std::string Error;
    const QImage *Hintergrundbild = nullptr; // not owned
    bool SeitehhoeheMaxGemeldet = false;

    // The control stream of the song exists.
    bool LiedDa() const;
    void Calc();
    // The viewport of the calculation: the larger side of the picture spans
    // 32767 device units.
    static QSize RechenViewport(uint32_t X, uint32_t Y);

    // The song on the clipboard as SVG and PNG; nothing without a song.
    void ClipboardCopyWmf();
    void WmfToClipboard(bool Clear);
    // Records layout and drawing into the picture, in the song's units.
    void MakeEmfSpeicher(QPicture &Emf);
    // The last calculated layout as SVG; empty without a song.
    QByteArray MakeSvgSpeicher();
    // One pixel per tenth of a millimetre; a null image without a song.
    QImage MakeBmpSpeicher();
    // Writes the song as SVG or PNG; false without a song or when the file
    // cannot be written.
    bool MakeSvgDatei(const QString &Dateiname);
    bool MakePngDatei(const QString &Dateiname);

protected:
    void paintEvent(QPaintEvent *Event) override;

private:
    TDimensions *dims() const;
    void zeichneAuf(QPainter &P, bool Rechnen);
};
