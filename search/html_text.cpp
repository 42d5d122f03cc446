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

// The three ways of escaping.
enum class Art { Text, MitTags, Infozeile };

QString maskiere(const QString &S, Art art)
{
    QString r;
    r.reserve(S.size() + S.size() / 8);
    for (const QChar ch : S) {
        const char16_t c = ch.unicode();
        const bool infozeile = art == Art::Infozeile;
        if ((c == u'<' || c == u'>') && art == Art::MitTags)
            r += ch;
        else if (c == u'<')
            r += QStringLiteral("&lt;");
        else if (c == u'>')
            r += QStringLiteral("&gt;");
        else if (c == u'"')
            r += QStringLiteral("&quot;");
        else if (c == u'&')
            r += QStringLiteral("&amp;");
        else if (infozeile && (c == u'[' || c == u']' || c == u'|' || c == u'$'))
            r += entitaet(c);
        // A line keeps its control codes and its blank marker for its conversion.
        else if (infozeile ? (c >= 128 && c != 0x00FF) : (c < 32 || c >= 128))
            r += entitaet(c);
        else
            r += ch;
    }
    return r;
}

} // namespace

QString HtmlMaskiereText(const QString &S) { return maskiere(S, Art::Text); }

QString HtmlMaskiereTextMitTags(const QString &S) { return maskiere(S, Art::MitTags); }

QString HtmlFarbe(uint32_t Farbe)
{
    const uint32_t rgb = ((Farbe & 0xFF) << 16) | (Farbe & 0xFF00) | ((Farbe >> 16) & 0xFF);
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

QString MaskiereInfotext(const QString &S) { return maskiere(S, Art::Infozeile); }

QString HrefWert(const QString &S) { return QString::fromLatin1(QUrl::toPercentEncoding(S)); }

} // namespace search_html
