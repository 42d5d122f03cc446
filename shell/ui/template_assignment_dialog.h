#pragma once
// Which display template each display target uses per edition: completing
// the list with the assignments the modules bring along, resetting one
// line, and the dialog in which the user edits the list.
#include "core/template_assignment.h"
#include "shell/ui/base_forms.h"
#include "shell/ui/edition_choice.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class TKnfHighData;

// What the assignment needs of a loaded work.
struct TZuordnungsWerk {
    int32_t BibNr = 0;
    QString Name;
    bool Vorlagenzuordnung = false; // the module brings its own line
    QString InfDatei;               // its ".inf" file, when it brings one
};
using TZuordnungsWerke = std::vector<TZuordnungsWerk>;

// The works loaded by the Bible handler, in slot order; empty without one.
TZuordnungsWerke GeladeneZuordnungsWerke();

void VorlagenZuordnungErgaenzen(TVorlagenZuordnung &Liste);
void VorlagenZuordnungErgaenzen(TVorlagenZuordnung &Liste, const TZuordnungsWerke &Werke);
void VorlagenZuordnungZuruecksetzen(TVorlagenZuordnung &Liste, int Zeile);
void VorlagenZuordnungZuruecksetzen(TVorlagenZuordnung &Liste, int Zeile,
                                    const TZuordnungsWerke &Werke);

inline constexpr int kVorlagenZiele = 9;

class TVorlagenZuordnungDlg : public TDialogForm {
    Q_OBJECT
public:
    TVorlagenZuordnungDlg(TKnfHighData &Kfg, TZuordnungsWerke Werke, QWidget *parent = nullptr);

    // The line of the assignment list that list item `Item` shows; -1 for none.
    int ZeileVonEintrag(int Item) const;
    int AusgewaehlteZeile() const;
    // Selects the list item that shows line `Zeile`.
    void ZeileWaehlen(int Zeile);

    QListWidget *ListBox;
    std::array<QLabel *, kVorlagenZiele + 1> Panel{};           // [1..9]
    std::array<QPushButton *, kVorlagenZiele + 1> BitBtnEdit{}; // [1..9]
    QPushButton *BitBtnHinzufuegen;
    QPushButton *BitBtnLoeschen;
    QPushButton *BitBtnStandard;
    QPushButton *BitBtnOk;
    QPushButton *BitBtnAbbruch;
    QPushButton *BitBtnHilfe;
    TVorlagenZuordnung TmpVorlagenZuordnung;

    // The template choice (number, 0 or below when cancelled) and the choice
    // of editions to add (false when cancelled); both modal by default.
    std::function<int(QWidget *Owner)> VorlageWaehlen;
    std::function<bool(QWidget *Owner, const TZuordnungsWerke &Werke, std::vector<int32_t> &BibNrn)>
        TextausgabenWaehlen;

private:
    void listeFuellen();
    void zeilenZeigen();
    void bearbeiten(int Ziel);
    void zuruecksetzen();
    void hinzufuegen();
    void uebernehmen();
    const TZuordnungsWerk *werk(int32_t BibNr) const;

    TKnfHighData &FKfg;
    TZuordnungsWerke FWerke;
    std::vector<int> FZeilen; // list item -> line
};

class TVorlagenzuordnungHinzuDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TVorlagenzuordnungHinzuDlg(const TZuordnungsWerke &Werke, QWidget *parent = nullptr);

    TTextausgabenMultiBox *TextausgabenBox;
    QWidget *PanelZiel;
    QPushButton *BitBtnAnzeigen;
    QPushButton *BitBtnAbbruch;
    QPushButton *BitBtnHilfe;

private:
    void anordnen();
};
