#pragma once
// The edition choice: the ribbon's edition combo, filled from the contents
// structure lines by the one program-wide manager, and the box of editions
// that dialogs embed (radio buttons for one choice, check boxes for several).
#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class IReihenfolge;
class IWerk;
class QAbstractButton;
class QCheckBox;
class QScrollArea;
class QToolButton;
class TMainForm;

// The contents structure lines (a group "0,K,<expanded>,"name"", an edition
// "<level>,T,<Bible number>").
class TTextausgabenStringList : public QStringList {
public:
    using QStringList::QStringList;
    TTextausgabenStringList() = default;
    explicit TTextausgabenStringList(const QStringList &L) : QStringList(L) {}
    bool IstKategorie(int Index) const;
    void HoleItem(int Index, int &Ebene, QString &Bezeichnung, int32_t &BibNr, QChar &Typ) const;
    // Edition lines of works not loaded are dropped, loaded works missing
    // from the lines are appended at the top level in slot order.
    void Abgleichen();
};

// The ribbon's edition combo: the manager draws its entries and follows its
// drop-down and close-up.
class TTextauswahlCombo : public QComboBox {
public:
    explicit TTextauswahlCombo(QWidget *Parent = nullptr);
    void showPopup() override;
    void hidePopup() override;
    std::function<void()> OnEnter;
    std::function<void()> OnDropDown;
    std::function<void()> OnCloseUp;

protected:
    void focusInEvent(QFocusEvent *E) override;
};

class TTaAuswahlMgrDx {
public:
    TTaAuswahlMgrDx() = default;

    TTextausgabenStringList TextausgabenStringList;
    int32_t AktItemindex = -1;
    uint8_t AktU = 0;
    QString AktText;
    bool Aufgeklappt = false;
    // Posts the forced combo text to the main form; set by the main form.
    std::function<void()> OnTextErzwingen;

    void DatenUebernehmen(QComboBox *Combo, IReihenfolge *Reihenfolge, const QStringList &Lines);
    void SetIndex(QComboBox *Combo, int Index);
    void Setzen(QComboBox *Combo);
    void DoOnSelect(QComboBox *Combo);
    void DoOnItemClick(QComboBox *Combo);
    void TextErzwingen();
    uint8_t EingabeleisteUebers() const { return AktU; }
    void dxBarComboTextauswahlDropDown() { Aufgeklappt = true; }
    void dxBarComboTextauswahlCloseUp() { Aufgeklappt = false; }
    void DoOnPopup() {}
    int DoOnAdjustImageIndex(int Index) const;
    // The text of an entry: a group's name; an edition's short name, with
    // " - " and its long name while the list is dropped down; nothing for a
    // work that is not loaded.
    QString EintragText(int Index) const;

private:
    // The first edition line from Start on, wrapping, stopping where the
    // combo stands; -1 when none. Never more steps than lines.
    int naechsteTextausgabe(int Start, int Stopp) const;
    uint8_t slotVonZeile(int Index) const;
};

// The one edition-choice manager.
extern TTaAuswahlMgrDx *GlobalTaAuswahlMgr;

// Access to the Bible handler that answers false, nothing, empty or 0 when
// there is none.
class TBibelFetcher {
public:
    bool Assigned() const;
    int Count() const;
    IWerk *Get_Bibel(uint8_t U) const;
    QString HoleName(uint8_t U) const;
    QString HoleTextkuerzel(uint8_t U) const;
    bool IstTis(uint8_t U, int Flag) const;
    uint8_t SucheUebersAnhandBibNrMitAlternative(int32_t BibNr) const;
};

// What a field of the box offers: an edition by its Bible number.
struct TEditionField {
    int32_t BibNr = 0;
    QString Name;
    bool Enabled = true;
};

// One field of the box: a radio button or a check box, swapped when the
// box's mode changes.
class TWahlfeld {
public:
    TWahlfeld(QWidget *Owner, bool MultiSelect);
    ~TWahlfeld();
    TWahlfeld(const TWahlfeld &) = delete;
    TWahlfeld &operator=(const TWahlfeld &) = delete;

    QAbstractButton *Feld = nullptr;
    bool FMultiSelect = false;
    // Swaps the control, keeping its place, state, texts and handler.
    void SetMultiSelect(bool Multi);
    std::function<void()> OnClick;

private:
    void verbinden();
    QWidget *FOwner;
};

class TTextausgabenMultiBox : public QGroupBox {
public:
    // The fields are the works loaded now, in translation-order list 1.
    explicit TTextausgabenMultiBox(const QString &Caption, QWidget *Parent = nullptr);
    ~TTextausgabenMultiBox() override;

    TBibelFetcher BibelFetcher;
    QScrollArea *ScrollBox = nullptr;
    QCheckBox *CheckBoxMulti = nullptr;
    QToolButton *BitBtnAuf = nullptr;
    QToolButton *BitBtnAb = nullptr;
    std::vector<TWahlfeld *> Wahlfeld;
    int FRadioAnzahl = 0;
    int Spalten = 1;
    int aMax = 20;
    int FAnzahlSichtbar = 0;

    int ItemIndex() const;
    void SetItemIndex(int Index);
    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Multi);
    bool CanMultiSelect() const { return FCanMultiSelect; }
    void SetCanMultiSelect(bool Can);
    int Art() const { return FArt; }
    void SetArt(int A);
    void SetOnClick(std::function<void()> F);
    std::function<void()> OnResize;

    void Loaded();
    void InitialisiereButton();
    void SetzeButtonEnabled();
    int AnzahlMarkiert() const;
    int32_t BibNrMarkiert(int Index) const;
    uint8_t GetTextausgabe() const;
    int32_t GetFeldBibNr(int Nr) const;
    bool GetFeldMarkiert(int Nr) const;
    void ScrollboxMouseWheel(int Delta);
    // "Fewer" and "more" editions shown.
    void Weniger();
    void Mehr();

    // Offers these editions in place of the loaded works (a dialog that
    // chooses among a list of its own).
    void setFields(std::vector<TEditionField> Fields);
    int fieldCount() const { return FRadioAnzahl; }
    bool multiSelect() const { return FMultiSelect; }
    void setMultiSelect(bool Multi) { SetMultiSelect(Multi); }
    QAbstractButton *field(int Index) const;
    void setChecked(int Index, bool Checked);
    void uncheckAll() { SetItemIndex(-1); }
    std::vector<int32_t> markedBibNrs() const;
    int firstEnabled() const;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *E) override;
    bool eventFilter(QObject *O, QEvent *E) override;

private:
    void felderAnlegen();
    void hoeheSetzen();
    void knoepfeSetzen();
    int anzahlEinstellung() const;
    int scrollBreite() const;

    std::vector<TEditionField> FFelder;
    QStringList FHinweise; // the long names, when fields show short ones
    bool FEigeneFelder = false;
    int FArt = 0;
    bool FMultiSelect = false;
    bool FCanMultiSelect = true;
    std::function<void()> FOnClick;
    QWidget *FInnen = nullptr;
};

// Dialogs with an edition box stand centred vertically with their right
// edge at the screen's horizontal centre, never left of the screen.
void placeLeftOfScreenCentre(QWidget *Dialog);

// The ribbon's edition combo in the quick-search group, wired to the manager.
void TextauswahlEinrichten(TMainForm &MF);
// The combo; nullptr before TextauswahlEinrichten.
TTextauswahlCombo *TextauswahlCombo();
// The step after the user changed the edition: the contents lines go to the
// manager and into section "Inhalt-Struktur", then the input-line scripts follow.
void ComboTextauswahlOnChanged(TMainForm &MF);
