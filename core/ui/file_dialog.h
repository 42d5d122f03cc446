#pragma once
// The program's one open and save dialog. A fresh dialog is made for every
// call, so the options of a save dialog never carry over to an open dialog.
// Tests put their own display in place of the real dialog.

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;

struct TDateiDialogAnfrage {
    QString Titel;
    QString Ordner;
    QString Dateiname;   // the name part only
    QStringList Filter;  // in the dialog's form, see DateiDialogFilter
    int FilterIndex = 0; // the filter selected at first
    bool Speichern = false;
};

class IDateiDialogAnzeige {
public:
    virtual ~IDateiDialogAnzeige() = default;
    // Shows the dialog; false when the user cancelled. On true `datei` is the
    // chosen full name and `filterIndex` the position of the chosen filter.
    virtual bool Zeigen(const TDateiDialogAnfrage &anfrage, QString &datei, int &filterIndex) = 0;
};

// The display in use; empty means a new QFileDialog for each call.
extern std::shared_ptr<IDateiDialogAnzeige> GlobalDateiDialogAnzeige;

// Shows the dialog of a request that no kind describes (its own title and
// filters), through the display in use; false when the user cancelled.
bool DateiDialogAnfrageZeigen(const TDateiDialogAnfrage &anfrage, QString &datei, int &filterIndex,
                              QWidget *parent = nullptr);

// Shows the dialog of `kind` (1..23); `result` is the chosen full file name,
// empty when the user cancelled (documentKind then stays as it was).
// `documentKind` may be null. An empty folder means the personal folder.
void DateiDialog(int kind, const QString &folder, const QString &fileName, QString &result,
                 int *documentKind = nullptr, QWidget *parent = nullptr);
