/*
 * Creates the button row shared by dialogs. Call panelZiel first for the panel and its row, then
 * pass that row to dialogKnoepfe; placing the panel in the dialog's layout is left to the caller.
 */
#include "shell/ui/dialog_buttons.h"

#include "bibhandler/ui/dialog_helpers.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

QWidget *panelZiel(QDialog *Dialog, QBoxLayout *&Row)
{
    auto *p = new QWidget(Dialog);
    p->setObjectName(QStringLiteral("PanelZiel"));
    Row = new QHBoxLayout(p);
    Row->setContentsMargins(0, 0, 0, 0);
    Row->addStretch();
    return p;
}

TDialogKnoepfe dialogKnoepfe(QDialog *Dialog, QBoxLayout *Row, const TKnopfText &Ok,
                             const TKnopfText &Abbruch, const TKnopfText &Hilfe,
                             int32_t HelpContext)
{
    auto knopf = [Dialog, Row](const TKnopfText &t) {
        // A row not yet installed on a widget has no parent widget, so the dialog steps in.
        auto *b = new QPushButton(t.Text, Row->parentWidget() ? Row->parentWidget() : Dialog);
        b->setObjectName(QString::fromLatin1(t.Name));
        Row->addWidget(b);
        return b;
    };
    // Braces evaluate left to right, which fixes the order of the buttons in the row.
    const TDialogKnoepfe k{knopf(Ok), knopf(Abbruch), knopf(Hilfe)};
    k.Ok->setDefault(true);
    QObject::connect(k.Abbruch, &QPushButton::clicked, Dialog, &QDialog::reject);
    QObject::connect(k.Hilfe, &QPushButton::clicked, Dialog,
                     [HelpContext] { DlgHilfeZeigen(HelpContext); });
    return k;
}
