/*
 * Edits and classifies passage text by fixed patterns; only the RTF function changes its argument,
 * and it leaves it alone when it returns false.
 */
#include "wordproc/passage_transfer.h"

bool RtfOhneLeereEndabsaetze(QString &Rtf)
{
    if (!Rtf.endsWith(kRtfLeereAbsaetzeEnde))
        return false;
    const qsizetype von = Rtf.size() - kRtfLeereAbsaetzeEnde.size() - 1;
    if (von < 0)
        return false;
    // The end is 78 characters long, so 79 remain from von on; removing 75 leaves "\n}\r\n", which
    // keeps the closing brace.
    Rtf.remove(von, 75);
    return true;
}

QString DokumentnameNachStelle(const QString &Bezeichnung)
{
    QString name = Bezeichnung;
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        name.remove(blank, 1);
    return name + QStringLiteral(".txm");
}

int32_t WortlistenBibNr(const QString &Text)
{
    if (Text.size() < 2 || !Text.at(1).isDigit())
        return 0;
    if (Text.at(0) == QLatin1Char('G'))
        return 349;
    if (Text.at(0) == QLatin1Char('H'))
        return 348;
    return 0;
}

QString AngabeAufbereiten(const QString &Text)
{
    QString s = Text;
    // Pairs go first, or their "\r" would stay in the text.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(";"));
    s.replace(QLatin1Char('\n'), QLatin1Char(';'));
    while (s.contains(QStringLiteral(";;")))
        s.replace(QStringLiteral(";;"), QStringLiteral(";"));
    s.remove(QLatin1Char(' '));
    return s;
}
