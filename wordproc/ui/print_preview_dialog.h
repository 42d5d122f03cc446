#pragma once
// The print preview of a document ("Druckvorschau"), page by page at the
// zoom that fits the page into the picture. One instance serves the program;
// the caller sets its control before showing it.

#include "shell/ui/base_forms.h"

class QLabel;
class QPushButton;
class TTXTextControl;

class TTxDruckvorschauDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TTxDruckvorschauDlg(QWidget *AOwner = nullptr);

    TTXTextControl *TextControl = nullptr;
    QLabel *LabelSeite;
    QLabel *ImageVorschau; // the preview picture
    QPushButton *BitBtnZurueck, *BitBtnWeiter;
    int nOldPrintZoom = 100;
    int nCurPage = 1;

    // The zoom that fits a page of the given size (twips) into the picture.
    static int VorschauZoom(int BildBreite, int BildHoehe, int PageWidth, int PageHeight,
                            int PixelJeZoll);
    void FormShow();
    void ShowPage(int Seite);
    void reject() override; // "Abbruch": the print zoom as it was

protected:
    void showEvent(QShowEvent *e) override;
};

// The one print preview of the program, made on first use (owned by Owner
// then, so that it goes with it).
TTxDruckvorschauDlg *TxDruckvorschauDlg(QWidget *Owner = nullptr);
