#pragma once
// The program information: an overview of the program and of every loaded
// work, and one page of details for each work and for the interface-language
// component, all read from the components' ".inf" files.
#include "shell/ui/base_forms.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTabBar;
class THTMLViewer;
class QAction;

// What the program information reads of an ".inf" file: the tab caption
// after "Register=" and the overview text after "Übersicht=" (the last of
// each, at most 255 characters), and the page's detail lines ("I", two
// characters, "=" and a text, after the first line) as HTML lines.
struct TInfSchluessel {
    QString Register;
    QString Uebersicht;
};
TInfSchluessel InfSchluesselLesen(const QStringList &Zeilen);
QStringList InfDetailZeilen(const QStringList &Zeilen);
// A text of an ".inf" file centred, bold without its prefix "$F:".
QString InfTextZentriert(const QString &Text);
// The lines of an ".inf" file up to its end or the first read error.
QStringList InfZeilen(const QString &Datei);

struct TTabInfo {
    QString TabBezeichnung;
    QString Datei; // the ".inf" file of the tab; empty for the overview
    uint8_t U = 0; // the tab's work slot; 0 for the overview and the language component
};
using TTabInfoList = std::vector<std::unique_ptr<TTabInfo>>;

class TPrgInfoData {
public:
    int32_t AnzahlBibeln = 0;
    int32_t AnzahlUebersicht = 0;
    QStringList Uebersicht;
    int32_t AnzahlEingebunden = 0;
    QString AktTextHilfedatei;
    QString AktImageFile;
    QStringList AktInhalt;
    TTabInfoList TabInfoList;
};

class TPrgInfo : public TPrgInfoData {
public:
    // Collects the tabs from the loaded works and the language component.
    TPrgInfo();
    void SetTab(int NewTab);

    // The ".inf" file of the interface-language component; empty when none exists.
    static QString SprachkomponenteInf();

private:
    void infLesen(const QString &Datei, uint8_t U);
};

class TPrgInfoDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TPrgInfoDlg(QWidget *parent = nullptr);
    ~TPrgInfoDlg() override;

    std::unique_ptr<TPrgInfo> PrgInfo;
    QLabel *Image;
    QLabel *LabelVersionCaption;
    QLabel *LabelVersion;
    QPushButton *BitBtnOK;
    QPushButton *BitBtnHilfe;
    QPushButton *BitBtnTextHilfe;
    THTMLViewer *HTMLViewer;
    QTabBar *cxTabControl1;
    QAction *AcBKopieren;

    void ZeigeTab(int N);
    void BitBtnTextHilfeClick();
    // The program file's name, a blank and the version.
    void VersionKopieren();

protected:
    void done(int r) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
};
