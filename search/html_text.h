#pragma once
// Escaping and colours for the HTML pages of text information, synopsis and
// comparison. Every text taken from a work or from the user passes through
// one of these before it becomes part of a page.

#include <QString>

#include <cstdint>

// The shell's HTML helpers may carry routines of the same names; these keep
// a link name of their own.
inline namespace search_html {

// The shell's HTML escaping under the names the page builders use:
// "&lt;", "&gt;", "&quot;", "&amp;", named entities for 128 to 255 where
// they exist, numeric references for control characters and codes from 256.
QString HtmlMaskiereText(const QString &S);
// The same, but "<" and ">" stay.
QString HtmlMaskiereTextMitTags(const QString &S);
// A Windows colour value ($00BBGGRR) as "#rrggbb", lower case.
QString HtmlFarbe(uint32_t Farbe);

// A text of a work or of the user for a text-information line: "&", "<",
// ">" and the quotation mark escaped, and so are the characters that build
// the line ("[", "]", "|", U+00A1) and the "$" of the placeholders, so that
// no such text can change the line or the page. Control characters stay for
// the code conversion of the line.
QString MaskiereInfotext(const QString &S);

// A text as the value of an "href" attribute: percent-encoded.
QString HrefWert(const QString &S);

} // namespace search_html
