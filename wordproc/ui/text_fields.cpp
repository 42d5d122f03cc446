/*
 * Separates field properties from the rest of a character format, sets the default page and
 * creates documents with a restricted picture loader. Header and footer areas come from the same
 * factory, so their pictures obey the same limits as those of the main document; they are owned by
 * it and found again by object name.
 */
#include "wordproc/ui/text_fields.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QImageReader>
#include <QTextDocument>
#include <QUrl>

#include <cmath>

int FeldIdVon(const QTextCharFormat &Format)
{
    return Format.hasProperty(FeldIdProperty) ? Format.intProperty(FeldIdProperty) : 0;
}

namespace {
// Both functions below go by this list; a field property missing here would stay on stripped text
// and be lost when a field is copied.
constexpr int kFeldEigenschaften[] = {FeldIdProperty, FeldTypProperty, FeldDataProperty,
                                      FeldTypeDataProperty, FeldEditAttrProperty};
} // namespace

QTextCharFormat OhneFeldEigenschaften(QTextCharFormat Format)
{
    for (int p : kFeldEigenschaften)
        Format.clearProperty(p);
    return Format;
}

// Copies only what is set, so merging the result leaves font and colour of the other text alone.
QTextCharFormat NurFeldEigenschaften(const QTextCharFormat &Von)
{
    QTextCharFormat f;
    for (int p : kFeldEigenschaften)
        if (Von.hasProperty(p))
            f.setProperty(p, Von.property(p));
    return f;
}

void StandardSeiteSetzen(QTextDocument &Dokument)
{
    Dokument.setProperty(kSeitenBreite, 11906);
    Dokument.setProperty(kSeitenHoehe, 16840);
    for (const char *Rand : {kRandLinks, kRandOben, kRandRechts, kRandUnten})
        Dokument.setProperty(Rand, 1440);
}

namespace {
QString kopfFussName(int Bit) { return QStringLiteral("veskHeaderFooter%1").arg(Bit); }

constexpr qint64 kMaxBildDatei = 64 * 1024 * 1024;
constexpr int kMaxBildSeiteDatei = 16384;

class TBegrenztesDokument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int Art, const QUrl &Name) override
    {
        if (Art != QTextDocument::ImageResource)
            return {};
        // A web address stays a string here and fails the absolute-path test below.
        const QString pfad = Name.isLocalFile() ? Name.toLocalFile() : Name.toString();
        const QFileInfo info(pfad);
        if (pfad.isEmpty() || !info.isAbsolute() || !info.isFile() || info.size() > kMaxBildDatei)
            return {};
        QImageReader leser(pfad);
        // The size is read before decoding, so an oversized picture is refused without allocating
        // its pixels. A format that reports no size is refused too.
        const QSize groesse = leser.size();
        if (!groesse.isValid() || groesse.width() > kMaxBildSeiteDatei
            || groesse.height() > kMaxBildSeiteDatei)
            return {};
        QImage bild;
        if (!leser.read(&bild))
            return {};
        return bild;
    }
};
} // namespace

// At 96 dpi, 1440 twips give 96 units. Without a screen 100 dpi is assumed.
double LayoutEinheitenProTwip()
{
    // As Qt's own default resolution is found.
    double dpi = 100;
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        dpi = 96;
    else if (const QScreen *s = QGuiApplication::primaryScreen())
        dpi = std::round(s->logicalDotsPerInchY());
    return dpi / 1440.0;
}

QTextDocument *NeuesDokument(QObject *Eltern) { return new TBegrenztesDokument(Eltern); }

QTextDocument *KopfFussteil(const QTextDocument &Dokument, int Bit)
{
    return Dokument.findChild<QTextDocument *>(kopfFussName(Bit), Qt::FindDirectChildrenOnly);
}

QTextDocument *KopfFussteilAnlegen(QTextDocument &Dokument, int Bit)
{
    if (QTextDocument *Da = KopfFussteil(Dokument, Bit))
        return Da;
    QTextDocument *Neu = NeuesDokument(&Dokument);
    Neu->setObjectName(kopfFussName(Bit));
    // Copied once; later changes to the main document's font do not follow.
    Neu->setDefaultFont(Dokument.defaultFont());
    return Neu;
}
