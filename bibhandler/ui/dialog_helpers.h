#pragma once
// Small pieces the dialogs of the Bible handler share: language texts with
// the German text as fallback, the dialog base with its help context, the
// placement on the screen and their push buttons.

#include <QDialog>
#include <QString>
#include <cstdint>

class QHBoxLayout;
class QPushButton;

// Language text Nr; the German text when the table has none.
QString DlgText(int32_t Nr, const QString &Vorgabe);
// Shows the help page of a help context (nothing without a help service).
void DlgHilfeZeigen(int32_t HelpContext);
// Centres the widget on its screen.
void DlgBildschirmMitte(QWidget *Fenster);
// A push button of the dialog's form, named Name, that does not become the
// default button on focus.
QPushButton *DlgKnopf(QWidget *Parent, const char *Name, const QString &Text);

class THandlerDialog : public QDialog {
    Q_OBJECT
public:
    explicit THandlerDialog(QWidget *parent = nullptr);

    // The help page of the dialog; the pass over its texts reads it.
    void SetHelpContext(int32_t Wert);
    int32_t HelpContext() const { return FHelpContext; }
    void HilfeZeigen() { DlgHilfeZeigen(FHelpContext); }

protected:
    // The localisation pass over the finished form.
    void Lokalisieren();

private:
    int32_t FHelpContext = 0;
};

// A row with OK, Abbruch and Hilfe at its right end: OK accepts the dialog,
// Abbruch rejects it, Hilfe shows its help page.
QHBoxLayout *DlgOkAbbruchHilfe(THandlerDialog *Dlg, QPushButton *Ok, QPushButton *Abbruch,
                               QPushButton *Hilfe);
