#include "wordproc/ui/docx_writer.h"

bool DocxSchreiben(const QTextDocument &, QByteArray &Ausgabe)
{
    Ausgabe.clear();
    return false;
}
