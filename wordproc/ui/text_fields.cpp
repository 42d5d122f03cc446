#include "wordproc/ui/text_fields.h"

#include <QTextDocument>

int FeldIdVon(const QTextCharFormat &Format)
{
    return Format.hasProperty(FeldIdProperty) ? Format.intProperty(FeldIdProperty) : 0;
}

void StandardSeiteSetzen(QTextDocument &Dokument)
{
    Dokument.setProperty(kSeitenBreite, 11906);
    Dokument.setProperty(kSeitenHoehe, 16840);
    for (const char *Rand : {kRandLinks, kRandOben, kRandRechts, kRandUnten})
        Dokument.setProperty(Rand, 1440);
}
