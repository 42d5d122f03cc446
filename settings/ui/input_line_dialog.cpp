/*
 * Asks the user for one line of text in a small modal dialog. EingabeAbfrage builds the dialog on
 * the stack, fills in caption, label and starting value, and runs it through the
 * GlobalDialogAusfuehren hook. The text is read back before the dialog is destroyed, and only
 * after OK.
 */
#include "settings/ui/input_line_dialog.h"

#include "shell/ui/main_form_dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog belongs to the application and sits over the main window; the
// active window stands in while there is none (a test, the start-up).
QWidget *eingabeDlgBesitzer()
{
    // The main window is found by its object name, so renaming that object would silently switch
    // to the fallback below. With no active window either, the result is null and the dialog has
    // no parent.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("VollMainForm"))
            return w;
    return QApplication::activeWindow();
}

} // namespace

TEingabeDlg::TEingabeDlg(QWidget *parent) : TDialogForm(parent)
{
    setObjectName(QStringLiteral("EingabeDlg"));
    setWindowTitle(QStringLiteral("Eingabe"));
    auto *l = new QVBoxLayout(this);
    LabelBezeichnung = new QLabel(QStringLiteral("Bezeichnung"), this);
    LabelBezeichnung->setObjectName(QStringLiteral("LabelBezeichnung"));
    l->addWidget(LabelBezeichnung);
    EditWert = new QLineEdit(this);
    EditWert->setObjectName(QStringLiteral("EditWert"));
    EditWert->setMinimumWidth(300);
    // An ampersand in the label text set by the caller becomes a shortcut into the edit field.
    LabelBezeichnung->setBuddy(EditWert);
    l->addWidget(EditWert);
    auto *unten = new QHBoxLayout;
    unten->addStretch();
    BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnOk->setDefault(true);
    BitBtnAbbruch = new QPushButton(QStringLiteral("Abbruch"), this);
    BitBtnAbbruch->setObjectName(QStringLiteral("BitBtnAbbruch"));
    BitBtnHilfe = new QPushButton(QStringLiteral("&Hilfe"), this);
    BitBtnHilfe->setObjectName(QStringLiteral("BitBtnHilfe"));
    // Hidden by default but fully connected, so making it visible is enough to offer help.
    BitBtnHilfe->setVisible(false);
    unten->addWidget(BitBtnOk);
    unten->addWidget(BitBtnAbbruch);
    unten->addWidget(BitBtnHilfe);
    l->addLayout(unten);
    connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtnAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtnHilfe, &QPushButton::clicked, this, [this] { HilfeBtnClick(this); });
}

void TEingabeDlg::showEvent(QShowEvent *e)
{
    TDialogForm::showEvent(e);
    // Done after the base class has handled the event, so the edit field has the focus whenever
    // the dialog appears.
    EditWert->setFocus(Qt::OtherFocusReason);
}

// Wert is both the starting text and the result. With "A" passed in and "B" typed, OK returns true
// and leaves "B"; cancelling returns false and leaves "A". An emptied field confirmed with OK
// counts as a valid answer, so callers must tell it apart by the return value.
bool EingabeAbfrage(const QString &Caption, const QString &Label, QString &Wert)
{
    TEingabeDlg dlg(eingabeDlgBesitzer());
    dlg.setWindowTitle(Caption);
    dlg.LabelBezeichnung->setText(Label);
    dlg.EditWert->setText(Wert);
    if (GlobalDialogAusfuehren(dlg) != QDialog::Accepted)
        return false;
    Wert = dlg.EditWert->text();
    return true;
}
