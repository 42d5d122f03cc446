#pragma once
// One field of the category search: a label and, by kind, a history combo
// (1, and 4 with an operator button) or a choice list (2, and 3 whose
// entries with "->" choose the entry they name).

#include "search/category_file.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class THistoryCombo;

class TAngabeFeld : public QWidget {
public:
    explicit TAngabeFeld(QWidget *AOwner = nullptr);

    uint32_t GetArt() const { return FArt; }
    // Frees the previous control and builds the one of the kind.
    void SetArt(uint32_t Art);
    QString GetText() const;
    // Kinds 2 and 3 choose the entry with that text, none when absent.
    void SetText(const QString &S);
    QString GetBeschriftung() const;
    void SetBeschriftung(const QString &S);
    void SetDropDownCount(int N);
    THistoryCombo *GetHistoryCombo() const;
    QComboBox *Feld() const { return FFeld; }
    // The entries of kinds 2 and 3.
    QStringList Liste() const;
    void SetListe(const QStringList &L);
    // Kinds 2 and 3: the list from a section of the file text; kinds 1 and
    // 4: the history under the field's name.
    void ReadListeIni(const QString &DateiText, const QString &Section);
    void SetTermin(uint32_t T);

    uint32_t FKonNr = 1;
    bool FWortliste = false;
    bool FListeAusIndex = false;
    uint32_t FMaster = 0;
    uint32_t FTermin = 0;
    uint32_t Nr = 0;
    std::function<void(TAngabeFeld *)> FOnChange;
    std::function<void(TAngabeFeld *)> FOnButtonClick;
    std::function<void(TAngabeFeld *)> FOnButtonTerminClick;
    QPushButton *Button1u = nullptr;
    QPushButton *ButtonTermin = nullptr;

private:
    uint32_t FArt = 0;
    QLabel *KBeschriftung;
    QComboBox *FFeld = nullptr;
};

// The calendar button of a field: the periodical's date dialog opens on the
// field's date ("dd.mm.yyyy", else today); on OK the part of the chosen
// entry that the field's calendar kind names becomes its text, and a text
// the field cannot hold is reported. False when nothing was chosen.
bool TerminInFeldUebernehmen(QWidget *Owner, TAngabeFeld &Feld);
