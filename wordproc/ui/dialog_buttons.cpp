/*
 * Builds a dialog's button row as children of that dialog, which therefore deletes them, and hands
 * back the pointers for the caller to place and connect.
 */
#include "wordproc/ui/dialog_buttons.h"

#include "shell/ui/base_forms.h"

#include <QDialogButtonBox>
#include <QPushButton>

TDialogKnoepfe DialogKnoepfe(TDialogForm *Dlg)
{
    TDialogKnoepfe k;
    k.Box = new QDialogButtonBox(Dlg);
    k.Ok = k.Box->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    k.Ok->setObjectName(QStringLiteral("BitBtnOk"));
    k.Abbruch = k.Box->addButton(QStringLiteral("Abbruch"), QDialogButtonBox::RejectRole);
    k.Abbruch->setObjectName(QStringLiteral("BitBtnAbbruch"));
    k.Hilfe = k.Box->addButton(QStringLiteral("Hilfe"), QDialogButtonBox::HelpRole);
    k.Hilfe->setObjectName(QStringLiteral("BitBtnHilfe"));
    k.Ok->setDefault(true);
    QObject::connect(k.Abbruch, &QPushButton::clicked, Dlg, &QDialog::reject);
    // Dlg is also the context object, so the connection ends with the dialog and the lambda cannot
    // run on a deleted one.
    QObject::connect(k.Hilfe, &QPushButton::clicked, Dlg, [Dlg] { Dlg->HilfeBtnClick(Dlg); });
    Dlg->ButtonImages();
    return k;
}
