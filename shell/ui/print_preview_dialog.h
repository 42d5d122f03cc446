#pragma once
// One page with a picture or a song page as it will be printed, with the
// tools to print it.
#include <QDialog>
#include <QImage>
#include <QRect>
#include <QString>
#include <array>

class QAction;
class QLabel;
class QPainter;
class QPicture;
class QPrinter;
class QPrintPreviewWidget;
class QStatusBar;
class QToolBar;

enum TDruckvorschauTyp { dvBild, dvLied };

// The texts of the preview's tools and status, from the language table.
struct TDruckvorschauTexte {
    QString Titel;                 // 3001000
    std::array<QString, 8> Status; // 3001001 .. 3001008
    std::array<QString, 13> Knopf; // 3001100 .. 3001112
};
extern TDruckvorschauTexte GlobalDruckvorschauTexte;
void DruckvorschauTexteSetzen();

// Where content of size W x H goes on a page rectangle, aspect kept: a
// picture is centred on the short side, a song page starts at the top or is
// centred horizontally. Empty when either side of the content or the page
// is 0.
QRect DruckvorschauZiel(TDruckvorschauTyp Typ, const QRect &Seite, int W, int H);

class TDlgDruckvorschau : public QDialog {
    Q_OBJECT
public:
    explicit TDlgDruckvorschau(QWidget *parent = nullptr);
    ~TDlgDruckvorschau() override;

    // The tools in the order of their texts: print, print dialog, printer
    // set-up, first, previous, next, last page, whole page, page width, zoom
    // out, zoom in, refresh, close.
    enum Werkzeug {
        wzDrucken,
        wzDruckdialog,
        wzDruckereinstellungen,
        wzErsteSeite,
        wzVorherigeSeite,
        wzNaechsteSeite,
        wzLetzteSeite,
        wzGanzeSeite,
        wzSeitenbreite,
        wzVerkleinern,
        wzVergroessern,
        wzAktualisieren,
        wzSchliessen
    };

    void PrintJobDraw(QPainter &Painter, const QRect &R);

    QToolBar *PreviewToolbar;
    std::array<QAction *, 13> Werkzeuge{};
    QPrintPreviewWidget *Preview;
    QStatusBar *PreviewStatusBar;
    QLabel *StatusSeite;
    QLabel *StatusModus;
    QPrinter *PrintJob;
    TDruckvorschauTyp Typ = dvBild;
    QString Titel;
    QImage PrintBitmap;
    const QPicture *MetaFile = nullptr; // the caller's

protected:
    void showEvent(QShowEvent *Event) override;
    // F1 opens the dialog's help page.
    void keyPressEvent(QKeyEvent *Event) override;

private:
    void statusZeigen();
};
