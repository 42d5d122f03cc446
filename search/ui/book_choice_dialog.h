#pragma once
// The two helpers of the search dialog: the book choice, which turns ticked
// books and book groups into a range text, and the contents dialog, which
// hands back the reference of an entry of an edition's book list.

#include "shell/ui/base_forms.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;

class TBuchAuswahlDlg : public TDialogForm {
public:
    explicit TBuchAuswahlDlg(QWidget *AOwner = nullptr);
    // Called before showing: the editions and the stored choice.
    void Vorbereiten();
    // Lays out the book boxes when the layout has changed.
    void CheckPaint();
    void ButtonOKClick();
    void SbLoeschenClick();

    std::array<QCheckBox *, 97> CFeld{};
    std::array<QCheckBox *, 16> Gruppen{}; // by group bit
    QRadioButton *RadioAktuell;
    QRadioButton *RadioVordefiniert;
    QCheckBox *CheckAlphabetisch;
    QWidget *BuchFrame;
    QLabel *LabelAT;
    QLabel *LabelApo;
    QLabel *LabelNT;
    QPushButton *ButtonOK;
    uint8_t AktUebers = 0;
    uint8_t DefUebers = 0;
    QString BuchCheck;
    QString Bereichsangabe;
    bool Geaendert = true;
    bool BlockCheckClick = false;

private:
    uint8_t ordnungsUebers() const;
    uint16_t gruppenMaske() const;
    void boxBelegen(int I, uint8_t StdNr, const QString &Caption, const QString &Hint,
                    uint16_t Maske);
    void boxenInBuchCheck();
    void layoutReihenfolge(uint8_t U, uint16_t Maske);
    void layoutAlphabetisch(uint8_t U, uint16_t Maske);
    void checkClick(QCheckBox *Box);
};

class TInhaltDlg : public TDialogForm {
public:
    explicit TInhaltDlg(QWidget *AOwner = nullptr);
    void SetAusgabe(uint8_t U);
    // The entry at the current selection.
    void Waehlen();

    uint8_t FAusgabe = 0;
    bool EBuchliste = false;
    bool SBuchliste = false;
    bool Datei = false;
    bool Outline = false;
    QStringList ZielListe;
    QString Stellenangabe;
    QTreeWidget *Tree;
    QListWidget *Liste;
    QPushButton *ButtonOK;
};

// TAngabeDlgForm.InhaltsDialogAnzeigen: the chosen reference text, empty
// when cancelled or refused. Zeigen runs the dialog (exec by default).
QString InhaltsDialogAnzeigen(QWidget *Owner, uint8_t U);
extern std::function<int(QDialog &)> GlobalSuchHilfsdialogZeigen;
