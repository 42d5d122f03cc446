#include "wordproc/ui/html_to_text_control.h"

#include "core/code_pages.h"
#include "core/string_routines.h"
#include "wordproc/ui/text_control.h"

#include <QList>
#include <QRegularExpression>

#include <array>

namespace {

constexpr char kGriechisch[] = "SIL Galatia";

// The page in the ANSI code page, as the control's HTML reader is to read
// it: a charset the page declares for its Unicode form would be wrong now.
// A character the code page lacks (Hebrew, Greek in a Unicode font) goes as
// a character reference, so that the reader gives it back instead of a "?".
QByteArray ansiSeite(const QString &Html)
{
    QString ohne = Html;
    static const QRegularExpression meta(
        QStringLiteral("<meta[^>]*charset\\s*=\\s*\"?[^\">\\s]*\"?[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    ohne.remove(meta);
    QByteArray r = QByteArrayLiteral("<meta charset=\"windows-1252\">");
    r.reserve(r.size() + ohne.size());
    // toUcs4 joins the surrogate pairs; half of a pair becomes U+FFFD.
    for (const uint code : ohne.toUcs4()) {
        uint8_t b = 0;
        if (code <= 0xFFFF && unicodeCharToAnsi(char16_t(code), b))
            r += char(b);
        else
            r += "&#" + QByteArray::number(code) + ';';
    }
    return r;
}

} // namespace

QByteArray HtmlTransform(TTXTextControl &TX, const QString &Html)
{
    QByteArray s = ansiSeite(Html);
    ReplaceAllStrA(s, QByteArray("<font face=\"") + kGriechisch + "\">", "[GRI]");
    ReplaceAllStrA(s, "</font><!--G-->", "[/GRI]");
    TX.SetText(QString());
    TX.LoadFromMemory(s, txfHtml, false);

    for (const int code : std::array{129, 141, 142, 143, 144, 157, 158}) {
        const QString marke = QStringLiteral("[[%1]]").arg(code);
        const QString zeichen = ansiToUnicode(QByteArray(1, char(code)));
        while (TX.Find(marke, 0, 16) >= 0)
            TX.SetSelText(zeichen);
    }

    // Greek runs; an opening mark without its end stays deleted, and the
    // rest keeps its font.
    for (;;) {
        const int von = TX.Find(QStringLiteral("[GRI]"), 0, 16);
        if (von < 0)
            break;
        TX.SetSelText(QString());
        const int bis = TX.Find(QStringLiteral("[/GRI]"), 0, 16);
        if (bis < 0)
            break;
        TX.SetSelText(QString());
        TX.SetSelStart(von);
        TX.SetSelLength(bis - von);
        TX.SetFontName(QString::fromLatin1(kGriechisch));
    }

    if (const int tabelle = TX.TableNext(0)) {
        const int spalten = TX.TableColumns(tabelle);
        const int breite = TX.PageWidth() - TX.PageMarginL() - TX.PageMarginR();
        if (spalten > 0)
            TX.SetTableCellAttribute(tabelle, 0, 0, 1, breite / spalten);
    }
    TX.SetSelStart(0);
    TX.SetSelLength(0);
    return TX.SaveToMemory(txfEigen);
}

QByteArray HtmlInTextControl(const QString &Html)
{
    // A control of its own that is never shown, freed also after a failure.
    TTXTextControl tx;
    return HtmlTransform(tx, Html);
}
