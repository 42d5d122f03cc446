#pragma once
// Program helpers that need widgets: the printer, form tricks that make the
// window manager settle a layout, and lookups of controls and actions.

#include <QList>
#include <QString>

class QAction;
class QMdiArea;
class QWidget;

// True when a printer is installed; otherwise shows an error.
bool DruckerVorhanden();
// Selects the printer named by the setting ksDruckername (or stores the
// current printer's name there) and notes its paper size in millimetres.
void DruckerAusEinstellung();
void ZeigeLeeresFormular();
// Creates, shows and frees an empty sub-window of the MDI area, with its
// window updates locked.
void MdiKindAktualisieren(QMdiArea *Bereich);
// The direct child of Parent whose object name equals Name ignoring case.
QWidget *SucheControl(QWidget *Parent, const QString &Name);
QAction *SucheActionInListe(const QList<QAction *> &Liste, const QString &Name);
// Captions and hints of the highlight actions "AcNHAnlegen01".."AcNHLoeschen05":
// the action's language text (its number in the property "XTextNummer") from its
// fourth character on, ": " and the name of highlight style i.
void HervorhebungsAktionenBeschriften(const QList<QAction *> &Liste);
