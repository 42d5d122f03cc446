#pragma once
// The map, print, folder, online, miscellaneous and test pages of the
// settings dialog, and the shop login frame that the shop's login dialog
// embeds as well.

#include "settings/ui/settings_page_base.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;
class QWidget;
class TKnfLowData;
class TFrameLayout;
class TMapAttributesList;

// The protected text form of the shop login, from the online services
// (LoginVerschluesseln, LoginEntschluesseln); empty while the program has
// none, and then the login is never stored. Encoding may throw when the
// protection fails; the stored login then stays as it was.
extern std::function<QString(const QString &Name, const QString &Password)>
    GlobalLoginVerschluesseln;
extern std::function<void(const QString &Text, QString &Name, QString &Password)>
    GlobalLoginEntschluesseln;

// The folder choice "Verzeichnis auswählen" from a start folder; an empty
// result when cancelled. Tests put their own answer in place.
extern std::function<QString(QWidget *Owner, const QString &StartOrdner)>
    GlobalVerzeichnisAuswaehlen;

// The number that unlocks the options of the test page: [Neu] "Zugangscode"
// of the settings file, 718065 unless set.
int32_t BetaZugangscode(const TKnfLowData *Kfg);

class TFrameKfgKarteVorlagen : public TFrameKfgBasis {
public:
    explicit TFrameKfgKarteVorlagen(QWidget *Owner = nullptr);
    ~TFrameKfgKarteVorlagen() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    void ListeAufbauen();
    void KnoepfeAnpassen();
    void HinzufuegenClick();
    void BearbeitenClick();
    void LoeschenClick();
    void StandardClick();

    std::unique_ptr<TMapAttributesList> AttributesTemplates;
    std::unique_ptr<TMapAttributesList> AttributesTemplatesDefault;
    QListWidget *ListBoxVorlagen;
    QPushButton *ButtonHinzufuegen, *ButtonBearbeiten, *ButtonLoeschen, *ButtonStandard;
};

class TFrameKfgKarteSonstiges : public TFrameKfgBasis {
public:
    explicit TFrameKfgKarteSonstiges(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    QCheckBox *CheckBoxRaster, *CheckBoxRasterBeschriftung;
    QLineEdit *EditExportBreite;
};

class TFrameKfgDruckeinstellungen : public TFrameKfgBasis {
public:
    explicit TFrameKfgDruckeinstellungen(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    void GroessePruefen();
    void DruckerClick();

    TFrameLayout *FrameLayout;
    QWidget *GroupBoxPapier;
    QLabel *LabelLiedHinweis, *LabelDrucker;
    QPushButton *ButtonDrucker;

private:
    bool FBlock = false;
};

class TFrameKfgVerzeichnisse : public TFrameKfgBasis {
public:
    explicit TFrameKfgVerzeichnisse(QWidget *Owner = nullptr);
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    struct TZeile {
        QLineEdit *Edit;
        QToolButton *Auswahl;
        QToolButton *Oeffnen;
    };
    // Other data, word-processor documents, passage lists, notes.
    std::vector<TZeile> Zeilen;
    QLineEdit *EditProgramm;

    void AuswahlClick(QLineEdit *Edit);
    // Creates the folder when it is missing and shows it in the file manager.
    void OeffnenClick(QLineEdit *Edit);
};

// The folders of the text editions: rows for the path entries 1 to 10.
class TFrameKfgVerzText : public TFrameKfgBasis {
public:
    explicit TFrameKfgVerzText(QWidget *Owner = nullptr);
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    struct TZeile {
        int Eintrag;
        QLabel *Bez;
        QLineEdit *Edit;
        QToolButton *Knopf;
    };
    std::vector<TZeile> Zeilen;
    QScrollArea *ScrollBox;

    void KnopfClick(const TZeile &Zeile);
    // The label of a path entry; empty for an entry without a row.
    static QString Bezeichnung(int Eintrag);
};

// Name, password and the two save flags of the shop login.
class TFrameKfgOnlineLogin : public QFrame {
public:
    explicit TFrameKfgOnlineLogin(QWidget *Owner = nullptr);
    void EnabledUndVisible(bool Aktiv);
    void SetzeDaten(TKfgFrameData Daten);
    void Uebernehmen(TKfgFrameData Daten);

    QLineEdit *EditName, *EditPasswort;
    QCheckBox *CheckBoxPasswortAnzeigen, *CheckBoxNameSpeichern, *CheckBoxPasswortSpeichern;
    // Heard on every change of a field or box.
    std::function<void()> OnChange;

private:
    QString FName, FPasswort; // as loaded
};

class TFrameKfgOnline : public TFrameKfgBasis {
public:
    explicit TFrameKfgOnline(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    QCheckBox *CheckBoxUseShop;
    TFrameKfgOnlineLogin *FrameOnlineKpvLogin;
    QPushButton *ButtonWebShop;
};

class TFrameKfgSonstiges : public TFrameKfgBasis {
public:
    explicit TFrameKfgSonstiges(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    void TextvNameClick();

    QWidget *PanelNotiz, *PanelTextv;
    QLineEdit *EditNotizZeichen, *EditTextvName;
    QSpinBox *SpinEditMausrad;
    QToolButton *ButtonTextvName;
};

// "Test": the options for testing, shown only for the access code.
class TFrameKfgNeu : public TFrameKfgBasis {
public:
    explicit TFrameKfgNeu(QWidget *Owner = nullptr);
    void EnabledUndVisible() override;
    void SetzeDaten(TKfgFrameData Daten) override;
    void Uebernehmen(TKfgFrameData Daten) override;

    void HilfeNeuClick();
    void AufrufenClick();
    // The code as a number, -1 when it is none.
    int32_t Code() const;

    QLineEdit *EditCode;
    QCheckBox *CheckBoxTestserver, *CheckBoxIgnoreOlder, *CheckBoxNew, *CheckBoxLogging;
    QLabel *LabelUpdateReihe;
    QComboBox *ComboBoxUpdateReihe, *ComboBoxTipps;
    QPushButton *ButtonAufrufen, *ButtonHilfeNeu;
};
