#include "wordproc/ui/rtf_document.h"

bool RtfLesen(const QByteArray &, QTextCursor &) { return false; }

QByteArray RtfSchreiben(const QTextDocument &, int, int) { return {}; }
