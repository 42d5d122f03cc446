#pragma once
// The address card: browse and edit the entries and name their fields, or,
// for an address field of a document, pick one entry with a given marking.

#include "shell/ui/base_forms.h"

#include <QPersistentModelIndex>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;
class TDataModuleAdresskartei;

struct TAdresse {
    std::array<QString, 10> Eingabefelder;
    std::array<QString, 10> Markierungen; // "Ja", "Nein" or empty
};

// The three sets of standard captions.
enum TAdressBezeichnungen { abPeriodikum, abAgende1, abAgende2 };

// The standard caption of field n (1..10) or marking n of a set.
QString AdressStandardFeld(TAdressBezeichnungen Satz, int n);
QString AdressStandardMarkierung(TAdressBezeichnungen Satz, int n);

class TAdresskarteiDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TAdresskarteiDlg(QWidget *AOwner, TDataModuleAdresskartei *ADm = nullptr);

    bool Auswahl = false;
    QString FilterMarkierung;
    TAdresse Adresse;
    // The periodical (133), the first (136) and the second service book
    // (310) are loaded.
    bool IstPeriodikum = false, IstAgende1 = false, IstAgende2 = false;
    bool ZuMachen = false;

    // The caller's view of the loaded works; shows the reset buttons to match.
    void SetzeEditionen(bool Periodikum, bool Agende1, bool Agende2);
    // The set whose captions stand in for captions not set.
    TAdressBezeichnungen StandardSatz() const;

    // Gets the table ready and shows the dialog; Rejected at once when no
    // table could be opened.
    int exec() override;

    QTabWidget *PageControl;
    QWidget *TabListe, *TabAdresse, *TabBezeichnungen;
    QTableView *GridListe;
    QLabel *LabelAdressdaten, *LabelFunktionen;
    std::array<QLabel *, 10> LabelFeld{};
    std::array<QLineEdit *, 10> EditFeld{};
    std::array<QCheckBox *, 10> CheckMarkierung{};
    std::array<QLineEdit *, 10> EditBezeichnung{};
    std::array<QLineEdit *, 10> EditMarkierung{};
    QPushButton *BtnPeriodikum, *BtnAgende1, *BtnAgende2;
    // first, prior, next, last, insert, delete, edit, post, cancel
    std::array<QToolButton *, 9> Navigator{};
    QRadioButton *RadioSort1, *RadioSort2;
    QPushButton *BtnHilfe, *BtnOk, *BtnSchliessen;

    void Zeigen();
    void LadeBezeichnungen();
    void SetzeBezeichnungen();
    void SpeichereBezeichnungen();
    void ZuruecksetzenClick(TAdressBezeichnungen Satz);
    void OkClick();

    // The navigator's commands.
    void Erster();
    void Voriger();
    void Naechster();
    void Letzter();
    void Einfuegen();
    void Loeschen();
    void Bearbeiten();
    void Uebernehmen();
    void Abbrechen();
    // The entry shown on the page "&Adresse" (a row of the data set), -1 for none.
    int AktuelleZeile() const;
    void GeheZu(int Zeile);

    void done(int r) override;

private:
    void seitenwechsel();
    void sortieren(int Sortierung);
    void zeigeEintrag();
    TDataModuleAdresskartei *Dm;
    QPersistentModelIndex FAktuell; // the entry on the page "Adresse", in the table
};

// Opens the address card in edit mode for the main window's command.
void AdresskarteiBearbeiten(QWidget *Owner);
// Sets the main window's hook to the dialog.
void RegistriereAdresskartei();
