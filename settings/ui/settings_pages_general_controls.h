#pragma once
// The small building blocks the general, display and export pages share:
// the framed explanation at the top, named controls placed one below the
// other, radio panels of numbered buttons, and the colour dialog.

#include <QColor>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <utility>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TTavRadioPanel;

namespace kfgseiten {

// The explanation of a page: language text Nr when the table has it, else
// the form's own text; the label carries Nr as its tag so that the language
// pass of the page finds it too.
QLabel *Erklaerung(QWidget *Seite, QBoxLayout *Layout, int32_t Nr, const QString &Vorgabe);
QCheckBox *KontrollKaestchen(QWidget *Eltern, QBoxLayout *Layout, const char *Name,
                             const QString &Text);
QPushButton *Knopf(QWidget *Eltern, QBoxLayout *Layout, const char *Name, const QString &Text);
// A group box holding a radio panel with one button per (number, caption),
// one below the other or side by side.
TTavRadioPanel *RadioGruppe(QWidget *Eltern, QBoxLayout *Layout, const char *GruppenName,
                            const QString &Titel, const char *PanelName,
                            std::initializer_list<std::pair<int, QString>> Knoepfe,
                            QGroupBox **Gruppe = nullptr, bool Nebeneinander = false);

// The settings keep colours as red + green x 256 + blue x 65536.
uint32_t FarbeAusQColor(const QColor &Farbe);
QColor QColorAusFarbe(uint32_t Farbe);

// The colour dialog, started with Farbe; true and the chosen colour in
// Farbe after OK. It runs through the program's dialog runner, so tests
// can answer it.
bool FarbeWaehlen(QWidget *Eltern, uint32_t &Farbe);

// The background of a text field or colour swatch.
void HintergrundSetzen(QWidget *Feld, uint32_t Farbe);
uint32_t Hintergrund(const QWidget *Feld);

} // namespace kfgseiten
