/*
 * Packs a transfer's text into MIME data for the system clipboard and switches the application's
 * wait cursor on and off.
 */
#include "bibhandler/ui/transfer_clipboard.h"

#include "core/code_pages.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMimeData>

QMimeData *TransferMimeDaten(const QString &Text, bool Rtf, const QString &Klartext)
{
    auto *m = new QMimeData;
    if (Rtf) {
        m->setData(QStringLiteral("text/rtf"), unicodeToAnsi(Text));
        if (!Klartext.isEmpty())
            m->setText(Klartext);
    } else {
        m->setText(Text);
    }
    return m;
}

bool TTransferZwischenablage::InZwischenablage(const QString &Text, bool Rtf,
                                               const QString &Klartext)
{
    QClipboard *c = QGuiApplication::clipboard();
    if (!c)
        return false;
    // The clipboard takes ownership of the new QMimeData, so it must not be deleted here.
    c->setMimeData(TransferMimeDaten(Text, Rtf, Klartext));
    return true;
}

void TTransferZwischenablage::WarteCursor(bool An)
{
    // Override cursors form a stack: each call with true needs a later one with false.
    if (An)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}
