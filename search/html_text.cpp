/*
 * Prepares text and colours for HTML pages. General escaping is passed on to the shell's helpers,
 * while information lines, colour values and link values have their own conversions here.
 */
#include "search/html_text.h"

#include "shell/html_text.h"

#include <QUrl>

inline namespace search_html {

namespace {

// A character as a numeric reference.
QString numerisch(char16_t c)
{
    return QStringLiteral("&#") + QString::number(c) + QLatin1Char(';');
}

} // namespace

QString HtmlMaskiereText(const QString &S) { return HtmlTextKodieren(S); }

QString HtmlMaskiereTextMitTags(const QString &S) { return HtmlTextKodierenMitTags(S); }

// The four characters with a meaning in the line become numeric references, "[" for example
// "&#91;", so they show up as text but no longer act as markup.
QString MaskiereInfotext(const QString &S)
{
    QString r;
    r.reserve(S.size() + S.size() / 8);
    for (const QChar ch : S) {
        const char16_t c = ch.unicode();
        if (c == u'[' || c == u']' || c == u'|' || c == u'$')
            r += numerisch(c);
        // A line keeps its control codes and its blank marker for its conversion.
        else if (c < 32 || c == 0x00FF)
            r += ch;
        else
            r += HtmlZeichenKodieren(ch);
    }
    return r;
}

QString HtmlFarbe(uint32_t Farbe)
{
    // Swaps the red and blue bytes and drops the top byte: 0x00FF8000 becomes "#0080ff".
    const uint32_t rgb = ((Farbe & 0xFF) << 16) | (Farbe & 0xFF00) | ((Farbe >> 16) & 0xFF);
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0'));
}

// The encoded form is pure ASCII, so fromLatin1 loses nothing. "/" and ":" are encoded too.
QString HrefWert(const QString &S) { return QString::fromLatin1(QUrl::toPercentEncoding(S)); }

} // namespace search_html
