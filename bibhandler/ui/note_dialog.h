#pragma once
// The note dialog: edits the note of one verse in the current notes store,
// either a text kept in the store (an integrated note) or a link to a file
// (a reference note), turns one into the other, deletes the note and
// switches the topic. The view model holds the note data without controls.

#include "bibhandler/notes/notes_store.h"
#include "bibhandler/ui/dialog_helpers.h"
#include "core/vocabulary/verse_address.h"

#include <QString>
#include <functional>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;

// The note buffer in 16-bit characters, the terminating zero included.
inline constexpr int kNotizPufferGroesse = 8192;
inline constexpr int kNotizTextMax = kNotizPufferGroesse - 1;
// The longest file "Aus Datei &holen" takes, in bytes.
inline constexpr qint64 kNotizDateiMax = 8192;

// Modal results of the dialog besides cancel: stored (or deleted), and
// stored with the caller opening the referenced file.
inline constexpr int kNotizDlgOk = 1;
inline constexpr int kNotizDlgDateiOeffnen = 4;

class TNotizDlgVm {
public:
    // Makes AAnmerkungen the current store.
    TNotizDlgVm(TNotizen *AAnmerkungen, std::function<void()> AIstVerweisChanged,
                const TStelle &AStelle);

    // Reads the verse's note (under the common key) into the buffer, ready
    // for display.
    void LHoleDaten();
    // Stores the buffer (a reference note) or the memo text (an integrated
    // note) into the current store.
    void DatenUebernehmen(const QString &MemoInhalt);
    void DatenReinKopieren(const QString &S);
    bool DatenDa() const { return !NotizRohdaten.isEmpty(); }
    void ElimSteuerzeichen();
    // The buffer names the file, relative to the personal folder when it
    // lies inside it; the note becomes a reference note.
    void VerweisHinzu(const QString &VerweisDateiname);
    QString VerweisDateiname() const { return NotizRohdaten; }
    QString VerweisText() const { return NotizRohdaten; }

    bool IstVerweis() const { return FIstVerweis; }
    void SetIstVerweis(bool Wert);

    // Text for the store: CR becomes code 29, LF is dropped, every other
    // character below 32 a blank.
    static QString FuerSpeicher(const QString &Text, int Grenze = kNotizTextMax);
    // Text for display: code 29 becomes CR LF, every other character below
    // 32 a blank.
    static QString FuerAnzeige(const QString &Text);

    QString NotizRohdaten;
    // The memo's limit: the buffer size, or the length of a longer note read
    // from the store, so that editing it never cuts what is already stored.
    int TextGrenze = kNotizTextMax;
    TNotiz Notiz;
    TStelle Stelle;

private:
    bool FIstVerweis = false;
    std::function<void()> FIstVerweisChanged;
};

// Whether the internal word processor is available (shows "Datei ö&ffnen");
// installed by the shell, none by default.
extern std::function<bool()> GlobalIntTextvVerfuegbar;
// Shows the topics dialog; the note dialog's "&Themen..." calls it. Set to
// ThemenDlgZeigen by default (tests put their own).
extern std::function<bool(QWidget *Owner)> GlobalNotizThemenDlg;

class TNotizDlg : public THandlerDialog {
    Q_OBJECT
public:
    TNotizDlg(QWidget *AOwner, const TStelle &AStelle, TNotizen *AAnmerkungen);

    // The referenced file name, for the caller to open after result 4.
    QString VerweisDateiname() const { return Vm.VerweisDateiname(); }
    // Shows the mode of the note: file information or memo, help and
    // caption, the menu entries' states.
    void ModusAnzeigen();

    void OkClick();
    void VerknuepfenClick();
    void DateiOeffnenClick();
    void InDateiWandelnClick();
    void AusDateiHolenClick();
    void ThemenClick();
    void LoeschenClick();

    TNotizDlgVm Vm;

    QMenuBar *MainMenu;
    QMenu *MenuDatei;
    QAction *AcVerknuepfen;
    QAction *AcDateiOeffnen;
    QAction *AcInDateiWandeln;
    QAction *AcAusDateiHolen;
    QAction *AcSchliessen;
    QAction *AcRueckgaengig;
    QAction *AcAusschneiden;
    QAction *AcKopieren;
    QAction *AcEinfuegen;
    QAction *AcThemen;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *LabelThema1;
    QLabel *LabelThema2;
    QLabel *LabelStelle1;
    QLabel *LabelStelle2;
    QGroupBox *GroupBoxFile;
    QLabel *LabelDateiname;
    QLabel *LabelPfad;
    QLabel *LabelDatum;
    QLabel *LabelGroesse;
    QCheckBox *CheckBoxSchreibgeschuetzt;
    QCheckBox *CheckBoxVersteckt;
    QCheckBox *CheckBoxArchiv;
    QCheckBox *CheckBoxSystem;
    QPushButton *BitBtnOk;
    QPushButton *BitBtnAbbruch;
    QPushButton *BitBtnHilfe;
    QPushButton *BitBtnLoeschen;

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void laden();
    void dateiInfoZeigen();
    void themaZeigen();
    QString memoText() const;
    void memoSetzen(const QString &Text);
    void memoBegrenzen();
    int memoGrenze() const;
};

// The file of a reference note: the name itself when absolute, else inside
// the personal folder; empty when not found.
QString NotizDateiSuchen(const QString &Name);
