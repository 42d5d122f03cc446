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

namespace {
QString kopfFussName(int Bit)
{
    return QStringLiteral("veskHeaderFooter%1").arg(Bit);
}
} // namespace

QTextDocument *KopfFussteil(const QTextDocument &Dokument, int Bit)
{
    return Dokument.findChild<QTextDocument *>(kopfFussName(Bit), Qt::FindDirectChildrenOnly);
}

QTextDocument *KopfFussteilAnlegen(QTextDocument &Dokument, int Bit)
{
    if (QTextDocument *Da = KopfFussteil(Dokument, Bit))
        return Da;
    auto *Neu = new QTextDocument(&Dokument);
    Neu->setObjectName(kopfFussName(Bit));
    Neu->setDefaultFont(Dokument.defaultFont());
    return Neu;
}
