#include "search/html_text.h"

#include <QUrl>

#include <array>

inline namespace search_html {

namespace {

// The HTML 4 names of the characters 160 to 255.
constexpr std::array<const char *, 96> kLatin1Namen = {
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

// A character as a named entity (160 to 255) or a numeric reference.
QString entitaet(char16_t c)
{
    if (c >= 160 && c <= 255)
        return QLatin1Char('&') + QLatin1String(kLatin1Namen[size_t(c - 160)]) + QLatin1Char(';');
    return QStringLiteral("&#") + QString::number(c) + QLatin1Char(';');
}

QString maskiere(const QString &S, bool mitTags)
{
    QString r;
    r.reserve(S.size() + S.size() / 8);
    for (const QChar ch : S) {
        const char16_t c = ch.unicode();
        switch (c) {
        case u'<':
            r += mitTags ? QStringLiteral("<") : QStringLiteral("&lt;");
            continue;
        case u'>':
            r += mitTags ? QStringLiteral(">") : QStringLiteral("&gt;");
            continue;
        case u'"':
            r += QStringLiteral("&quot;");
            continue;
        case u'&':
            r += QStringLiteral("&amp;");
            continue;
        default:
            break;
        }
        if (c < 32 || c >= 128)
            r += entitaet(c);
        else
            r += ch;
    }
    return r;
}

} // namespace

QString HtmlMaskiereText(const QString &S) { return maskiere(S, false); }

QString HtmlMaskiereTextMitTags(const QString &S) { return maskiere(S, true); }

QString HtmlFarbe(uint32_t Farbe)
{
    const uint32_t rgb = ((Farbe & 0xFF) << 16) | (Farbe & 0xFF00) | ((Farbe >> 16) & 0xFF);
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

QString MaskiereInfotext(const QString &S)
{
    QString r;
    r.reserve(S.size());
    for (const QChar ch : S) {
        switch (ch.unicode()) {
        case u'<':
            r += QStringLiteral("&lt;");
            break;
        case u'>':
            r += QStringLiteral("&gt;");
            break;
        case u'"':
            r += QStringLiteral("&quot;");
            break;
        case u'&':
            r += QStringLiteral("&amp;");
            break;
        case u'[':
            r += QStringLiteral("&#91;");
            break;
        case u']':
            r += QStringLiteral("&#93;");
            break;
        case u'|':
            r += QStringLiteral("&#124;");
            break;
        case u'$':
            r += QStringLiteral("&#36;");
            break;
        case 0x00FF: // the line's blank marker
            r += ch;
            break;
        default:
            if (ch.unicode() >= 128)
                r += entitaet(ch.unicode());
            else
                r += ch;
        }
    }
    return r;
}

QString HrefWert(const QString &S) { return QString::fromLatin1(QUrl::toPercentEncoding(S)); }

} // namespace search_html
