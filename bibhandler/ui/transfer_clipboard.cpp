#include "bibhandler/ui/transfer_clipboard.h"

#include "core/code_pages.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>

QMimeData *TransferMimeDaten(const QString &Text, bool Rtf)
{
    auto *m = new QMimeData;
    if (Rtf)
        m->setData(QStringLiteral("text/rtf"), unicodeToAnsi(Text));
    else
        m->setText(Text);
    return m;
}

bool TTransferZwischenablage::InZwischenablage(const QString &Text, bool Rtf)
{
    QClipboard *c = QGuiApplication::clipboard();
    if (!c)
        return false;
    c->setMimeData(TransferMimeDaten(Text, Rtf));
    return true;
}

void TTransferZwischenablage::WarteCursor(bool An)
{
    if (An)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}
