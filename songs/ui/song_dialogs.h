#pragma once
// The dialogs of the song window: the chord set, the arrangement of the
// verses with the user's extra verses, and the editor of one extra verse.
#include "shell/ui/base_forms.h"
#include "songs/model/song_book_reader.h"
#include "songs/view/song_settings.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class IWidget;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;

class TAkkordsymboleDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TAkkordsymboleDlg(QWidget *parent);
    void Init(std::shared_ptr<ILiedEditIni> ALiedIni, TLiedDatenLeser *ALiedDaten,
              IWidget *AWidget);

    QGroupBox *GroupBoxRegion;
    std::array<QRadioButton *, 8> RadioButton{}; // 1..7
    QLabel *Label1;
    QPlainTextEdit *MemoEigene;
    QCheckBox *CheckBoxAuto;
    QPushButton *BitBtnKopieren, *BitBtnOk, *BitBtnUebernehmen, *BitBtnAbbruch, *BitBtnHilfe;

    IWidget *WidgetI = nullptr;
    TLiedDatenLeser *LiedDaten = nullptr;
    std::shared_ptr<ILiedEditIni> LiedIni;

    int GewaehlteRegion() const;
    void OKBtnClick();
    void RadioButtonClick();
    void MemoEigeneChange();
    void BitBtnKopierenClick();

private:
    bool FInit = false;
};

class TStrophe1Dlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TStrophe1Dlg(QWidget *parent);
    QPlainTextEdit *Memo;
    QPushButton *BitBtnOk, *BitBtnAbbruch, *BitBtnHilfe, *BitBtnPaste;
    void BitBtnPasteClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
};

class TStrophenDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TStrophenDlg(QWidget *parent);
    void Init(std::shared_ptr<ILiedEditIni> ALiedIni, TLiedDatenLeser *ALiedDatenStrophen);

    QGroupBox *GroupBoxStrophen;
    QScrollArea *ScrollBox;
    QWidget *Zeilen; // the scrolled lines
    QFrame *ShapeMarke;
    QPushButton *BitBtnHinzufuegen, *BitBtnBearbeiten, *BitBtnAufPfeil, *BitBtnAbPfeil,
        *BitBtnLoeschen, *BitBtnOk, *BitBtnHilfe, *BitBtnAbbruch;
    QWidget *Knoepfe;

    uint32_t StandardStrophen = 0;
    uint32_t Anzahl = 0;
    uint32_t Marke = 0;
    TLiedDatenLeser *StrophLiedDatenStrophen = nullptr;
    std::shared_ptr<ILiedEditIni> LiedIni;

    // The verse editor of the extra-verse commands; the default runs the
    // dialog modally and gives its text after OK.
    std::function<bool(QString &Text)> StropheBearbeiten;

    void LineAllCreate();
    void LineCreate(uint32_t n, const std::string &S);
    void AddLine(const std::string &S);
    void LineFree(uint32_t n);
    void LineZusatzCreate();
    void LineZusatzFree();
    void ZusatzZeilenErneuern();
    void SetzeMarke(uint32_t n);
    void Hoehe();
    void CheckBoxClick(uint32_t n);
    void HinzufuegenClick(uint32_t n);
    void BitBtnHinzufuegenClick();
    void BitBtnBearbeitenClick();
    void BitBtnLoeschenClick();
    void BitBtnAufPfeilClick();
    void BitBtnAbPfeilClick();
    void OKBtnClick();
    QCheckBox *ZeilenBox(char Art, uint32_t n) const;
    QLabel *ZeilenText(uint32_t n) const;

protected:
    // Entering a line's check box or clicking its label marks the line.
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The list index of the marked extra verse; -1 when a book verse is marked.
    int markierteZusatzstrophe() const;
};

// The verse as the verse dialog shows it: syllable marks and mark-up removed.
void SilbenRaus(std::string &S);
