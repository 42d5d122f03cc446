#pragma once
// The desktop side of the transfer to word processors: the clipboard and the
// wait cursor.

#include "bibhandler/export/word_processor_transfer.h"

#include <QString>

class QMimeData;

// The clipboard content of a transfer: RTF as "text/rtf" (7-bit text in the
// ANSI code page) with Klartext beside it as Unicode text, or plain text
// alone as Unicode text.
QMimeData *TransferMimeDaten(const QString &Text, bool Rtf, const QString &Klartext = QString());

class TTransferZwischenablage : public ITransferAblage {
public:
    bool InZwischenablage(const QString &Text, bool Rtf, const QString &Klartext) override;
    void WarteCursor(bool An) override;
};
