/*
 * Turns characters and strings into text for an HTML page, replacing special ones by named
 * entities where there is a name and by decimal ones elsewhere. The string functions walk the
 * UTF-16 units, join surrogate pairs themselves and hand the rest one by one to the routine that
 * also serves the single-character functions. A flag carried through both paths lets angle
 * brackets pass unchanged. Nothing is kept between calls.
 */
#include "shell/html_text.h"

#include <array>

namespace {

// HTML 4 names of the Latin-1 codes 160 to 255.
const std::array<const char *, 96> kLatin1Namen = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

// The names Windows-1252 has for the codes 128 to 159; empty: numeric.
const std::array<const char *, 32> kAnsiNamen = {
    "euro",  "",       "sbquo",  "fnof",   "bdquo", "hellip", "dagger", "Dagger",
    "circ",  "permil", "Scaron", "lsaquo", "OElig", "",       "",       "",
    "",      "lsquo",  "rsquo",  "ldquo",  "rdquo", "bull",   "ndash",  "mdash",
    "tilde", "trade",  "scaron", "rsaquo", "oelig", "",       "",       "Yuml"};

QString zeichen(QChar C, bool MitTags)
{
    const ushort c = C.unicode();
    auto numerisch = [c] { return QStringLiteral("&#%1;").arg(c); };
    // This test comes first because it bounds the table index below: past it c is at most 255, so
    // c - 160 stays within the 96 names. A lone surrogate half also ends here, as its own number.
    if (c >= 256)
        return numerisch();
    if (!MitTags && c == '<')
        return QStringLiteral("&lt;");
    if (!MitTags && c == '>')
        return QStringLiteral("&gt;");
    // Tabs and line breaks are encoded too: a line feed becomes "&#10;".
    if (c < 32)
        return numerisch();
    if (c == '"')
        return QStringLiteral("&quot;");
    if (c == '&')
        return QStringLiteral("&amp;");
    if (c >= 160)
        return QLatin1Char('&') + QLatin1String(kLatin1Namen[c - 160]) + QLatin1Char(';');
    if (c >= 128) {
        // Code 128 gives "&euro;"; code 129 has an empty name and so gives "&#129;".
        const char *n = kAnsiNamen[c - 128];
        return *n ? QLatin1Char('&') + QLatin1String(n) + QLatin1Char(';') : numerisch();
    }
    return QString(C);
}

QString text(const QString &S, bool MitTags)
{
    QString r;
    r.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        // A character beyond the 16-bit range is one entity, not two halves.
        if (S.at(i).isHighSurrogate() && i + 1 < S.size() && S.at(i + 1).isLowSurrogate()) {
            // The units D83D and DE00 give "&#128512;"; taken singly they would give
            // "&#55357;&#56832;".
            r += QStringLiteral("&#%1;").arg(QChar::surrogateToUcs4(S.at(i), S.at(i + 1)));
            ++i;
            continue;
        }
        r += zeichen(S.at(i), MitTags);
    }
    return r;
}

} // namespace

QString HtmlZeichenKodieren(QChar C) { return zeichen(C, false); }
QString HtmlZeichenKodierenMitTags(QChar C) { return zeichen(C, true); }
QString HtmlTextKodieren(const QString &S) { return text(S, false); }
QString HtmlTextKodierenMitTags(const QString &S) { return text(S, true); }
