#pragma once
// What the fields of a word-processor document do: a click or double click
// follows a link, opens the address card or the date choice, offers the
// searches and explanations a service form's element carries, or opens a
// sub-form. The search lines of search and info fields become the window's
// "AcZiv" commands; the planner's data is filled into their variables. The
// right mouse button and the keyboard have their own uses on fields.

#include "core/vocabulary/link_info.h"
#include "shell/ui/hymnal_hook.h"
#include "wordproc/ui/tav_text_control.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QMenu;
class QTextEdit;
class TActionList;
class TVeskAction;
class TWidgetTextverarbeitung;

// --- Search lines ---------------------------------------------------------------------------

// A search line with the planner's data: "|%t=ZIv" appended when it names
// no edition, then each variable replaced at its first occurrence by its
// word of the date content ("#" when missing; empty words do not count).
QString SuchzeileMitTermin(const QString &Zeile, const QString &Termin);

// The kinds of the actions that search lines set up.
enum class TZivFamilie { Abschnitt, Suche, Erklaerung, Benannt };

// One action a search line sets up: its family and index (for a named
// action its name), caption, hint, whether it can run, and the line.
struct TZivAktion {
    TZivFamilie Familie = TZivFamilie::Suche;
    int Index = 0;
    QString Name;
    QString Caption;
    QString Hint;
    bool Enabled = false;
    int Zeile = 0;
};

struct TZivAktionen {
    bool Abschnitt = false;
    bool Erklaerung = false;
    bool Suche = false;
    // The form file of the section ("$#" line); unset when none names it.
    bool HatFormulardatei = false;
    QString Formulardatei;
    std::vector<TZivAktion> Aktionen;
};

// The actions of the lines. Geladen tells whether an edition (by short name)
// is loaded; Benannt whether a named action ("AcZiv" + "%aktion") exists.
// Each family has ten actions; later lines of a full family get none.
TZivAktionen ZivAktionenAusZeilen(const QStringList &Zeilen,
                                  const std::function<bool(const QString &)> &Geladen,
                                  const std::function<bool(const QString &)> &Benannt);

// The passages of the lines for the information display: the "referenz"
// values joined by ";" up to the first line of another edition. False when
// there are none.
bool ZivReferenzen(const QStringList &Zeilen, QString &Edition, QString &Referenzen);

// The song number after "GL" in a text (blanks skipped); empty when no
// digit follows.
QString GesangbuchNummer100(const QString &Text);

// --- The outside hymnal program ------------------------------------------------------------

// GlobalSendeLiedAnGesangbuch (shell/ui/hymnal_hook.h) takes the number of
// "GL" and a number under the right mouse button; unset, a notice says that
// the hand-over is not available yet.

// --- The window's field actions --------------------------------------------------------------

class TFeldAktionen : public QObject {
    Q_OBJECT
public:
    // Made by FeldAktionenEinrichten as a child of the window.
    explicit TFeldAktionen(TWidgetTextverarbeitung &AFenster);

    // The window keeps the field of the last click (FeldBeiMausklick), the
    // form file of the section (AktFormulardatei) and the window to activate.
    TWidgetTextverarbeitung &Fenster;

    QString LetzterSuchverweisInhalt;
    QStringList Suchinhalte;

    TActionList *ActionListZiv = nullptr;
    std::array<TVeskAction *, 10> AcZivAbschnitt{};
    std::array<TVeskAction *, 10> AcZivSuche{};
    std::array<TVeskAction *, 10> AcZivErklaerung{};
    TVeskAction *AcZivLoeschen = nullptr;
    QMenu *dxBarPopupMenuSuche = nullptr;
    QMenu *dxBarPopupMenuInfo = nullptr;

    // Where a popup menu opens; unset, at the mouse cursor. Tests put their
    // own here.
    std::function<void(QMenu &Menue)> MenueOeffnen;

    void TXDoField(int Id, bool Doppel);
    void TXDoFieldSprungExt(const TTxFeldData &Feld, bool Doppel);
    void TXDoFieldAdress(const TTxFeldData &Feld);
    void TXDoFieldTermin(const TTxFeldData &Feld);
    void TXDoFieldSucheUndAbschnitt(const TTxFeldData &Feld, bool Automatisch, bool Unsichtbar,
                                    bool Doppel);
    void TXDoFieldInfo(const TTxFeldData &Feld, bool Doppel);

    void SuchdatenInListe();
    bool SuchdatenInActions(bool &Abschnitt, bool &Erklaerung, bool &Suche);
    void SuchdatenListeAuswertenUndZuInfo();
    void AcZivErklaerungExecute(TVeskAction *Sender);
    void AcZivSucheExecute(TVeskAction *Sender);
    void AcBlAbschnittLoeschenExecute();

    // The right mouse button released at a place of the text: a song number
    // after "GL" goes to the hymnal program, a date field's preaching text
    // is looked up; true when it was one of these (no popup menu then).
    bool RechteMaustaste();

    // The editor whose mouse and keys the object watches.
    QPointer<QTextEdit> FEditor;

protected:
    bool eventFilter(QObject *Objekt, QEvent *E) override;

private:
    void menueOeffnen(QMenu &Menue);
    void senden(TVerweisInfo &Info);
};

// Gives the window its field actions: the click events of its control, the
// "AcZiv" commands and their popup menus, the field commands "AcVL...", the
// automatic filling of search fields (FeldSucheAusfuehren) and the mouse,
// key and ruler handling. The window owns the object; a second
// call gives the same one.
TFeldAktionen *FeldAktionenEinrichten(TWidgetTextverarbeitung &W);
