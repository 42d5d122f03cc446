#pragma once
// The localisation pass over a form: captions, hints, item lists and
// shortcuts of its widgets and actions are replaced by the texts of the
// interface language. A widget takes part through its dynamic property
// "Tag" (int) and the help context of itself or its parent (property
// "HelpContext"); an action through its own text number (property
// "XTextNummer") or its "Tag". Plus the small control helpers of the forms.

#include <QList>
#include <cstdint>
#include <functional>

class QAction;
class QComboBox;
class QGroupBox;
class QObject;
class QString;
class QWidget;

inline constexpr char kTagEigenschaft[] = "Tag";
inline constexpr char kHilfeKontextEigenschaft[] = "HelpContext";
inline constexpr char kTextNummerEigenschaft[] = "XTextNummer";

// Every widget and action below owner, in creation order; base is normally
// the form's help context.
void LokalisiereKomponenten(QObject *owner, int32_t base);
// For an action with a text number n of its own: caption text n, hint text
// n + 1 and the shortcut from text n + 2, each only when not empty.
void AktionLokalisieren(QAction *action);
void AktionenLokalisieren(const QList<QAction *> &actionList);
// Every action of every action list of the program's action handler; the
// handler is reached through its walk over its lists (nothing for none).
using TAktionslistenWalk =
    std::function<void(const std::function<void(const QList<QAction *> &)> &)>;
void ActionhandlerLokalisieren(const TAktionslistenWalk &forEach);

// "r,g,b"; system colours (high byte 0xFF or bit 31 set) are resolved from
// the application palette first.
QString FarbeZuText(uint32_t colour);

void GruppenInhaltAktivieren(QGroupBox *groupBox);
int HoleRadioNummer(QWidget *panel);
void SetzeRadioNummer(QWidget *panel, int n);
void ComboListenbreiteAnpassen(QComboBox *combo);
