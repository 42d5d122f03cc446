/*
 * Writes address entries as an XML data packet and reads such packets back. For writing, a head
 * with the field list, one ROW element per entry and a tail are joined in memory and handed to the
 * file layer. For reading, the bytes are decoded to text, parsed into a tree of XmlNode and then
 * turned into rows. Both directions take their attribute names from addressColumnName, and an
 * absent attribute stands for a value that is not set. Failures return false with a text, and the
 * caller's row list is replaced only on success.
 */
#include "wordproc/addresscard/address_packet.h"

#include "core/code_pages.h"
#include "core/text_codec.h"

#include <QFile>
#include <QStringDecoder>
#include <array>
#include <vector>

namespace {

// Names no encoding, and that is what makes decodePacket read the bytes as ANSI, matching what
// appendEscaped writes. The blanks at the end are skipped by the parser.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" standalone=\"yes\"?>  ";
// Bounds the recursion of parseElement. The root has depth 0 and a ROW in a packet has depth 2, so
// real packets stay far below it.
constexpr int kMaxDepth = 16;

void appendDecimalRef(QByteArray &out, uint32_t code)
{
    out += "&#";
    out += QByteArray::number(code);
    out += ';';
}

// Printable ASCII that stands for itself in an attribute value.
bool plainAscii(char16_t c)
{
    return c >= 0x20 && c < 0x80 && c != u'&' && c != u'"' && c != u'\'' && c != u'<' && c != u'>'
           && c != u'\\';
}

// Appends text as the inside of an attribute value. Plain runs are copied in bulk; other
// characters become an entity, a single ANSI byte or a decimal reference, so the result can be
// read back even where the code page lacks a character.
void appendEscaped(QByteArray &out, const QString &text)
{
    const qsizetype n = text.size();
    const QChar *chars = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        // A run of plain characters goes in one step.
        qsizetype end = i;
        while (end < n && plainAscii(chars[end].unicode()))
            ++end;
        if (end > i) {
            const qsizetype at = out.size();
            out.resize(at + (end - i));
            char *to = out.data() + at;
            for (qsizetype k = i; k < end; ++k)
                *to++ = static_cast<char>(chars[k].unicode());
            // The loop's own ++i then lands on the first character after the run. For "ab&c" the
            // run ends at 2, i becomes 1, and the next round handles the '&'.
            i = end - 1;
            continue;
        }
        const char16_t c = chars[i].unicode();
        switch (c) {
        case u'&':
            out += "&amp;";
            continue;
        case u'"':
            out += "&quot;";
            continue;
        case u'\'':
            out += "&apos;";
            continue;
        case u'<':
            out += "&lt;";
            continue;
        case u'>':
            out += "&gt;";
            continue;
        // Line ends and tabs must go out as references: written literally, they would come back
        // from parseAttributeValue as blanks.
        case u'\r':
            out += "&#013;";
            continue;
        case u'\n':
            out += "&#010;";
            continue;
        case u'\t':
            out += "&#009;";
            continue;
        case u'\\':
            out += "&#092;";
            continue;
        default:
            break;
        }
        if (c < 0x20) {
            appendDecimalRef(out, c);
        } else if (c < 0x80) {
            // Must be tested before the single surrogate case. A pair becomes one reference, for
            // example U+1F600 as "&#128512;", and the extra ++i consumes its second half.
            out += static_cast<char>(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n
                   && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            appendDecimalRef(out, QChar::surrogateToUcs4(c, text.at(i + 1).unicode()));
            ++i;
        } else if (QChar::isSurrogate(c)) {
            appendDecimalRef(out, 0xFFFD); // a lone half of a pair is no character
        } else {
            uint8_t b = 0;
            // Characters of the ANSI code page take one byte; others become a reference, as U+4E2D
            // would become "&#20013;" if the page lacks it.
            if (unicodeCharToAnsi(c, b))
                out += static_cast<char>(b);
            else
                appendDecimalRef(out, c);
        }
    }
}

// A small XML reader for the packet. The packet's own writers put numeric
// references to control characters into attribute values, which general XML
// parsers refuse, so the packet gets its own tolerant reader.
struct XmlNode {
    QString name;
    std::vector<std::pair<QString, QString>> attributes;
    std::vector<XmlNode> children;

    // Returns a pointer into the attribute list, or null when the name is absent. It is valid only
    // until another attribute is added to the node.
    const QString *attribute(QStringView key) const
    {
        for (const auto &a : attributes)
            if (a.first == key)
                return &a.second;
        return nullptr;
    }
    const XmlNode *child(QStringView key) const
    {
        for (const auto &c : children)
            if (c.name == key)
                return &c;
        return nullptr;
    }
};

// A recursive descent parser over a view of the text, which must outlive it. The cursor p moves
// forward through the text; a method that returns false has recorded the reason in error, and
// parsing stops there.
class XmlParser {
public:
    explicit XmlParser(QStringView text) : s(text) {}

    bool parseDocument(XmlNode &root)
    {
        skipMisc();
        // An end tag cannot open a document. A DOCTYPE gets past this test but fails in
        // parseElement, since '!' does not begin a name.
        if (!at(u'<') || peekIs(u"</"))
            return fail(QStringLiteral("no root element"));
        if (!parseElement(root, 0))
            return false;
        skipMisc();
        if (p != s.size())
            return fail(QStringLiteral("content after the root element"));
        return true;
    }

    QString error;

private:
    QStringView s;
    qsizetype p = 0;

    bool fail(const QString &why)
    {
        // The first reason is kept, because it is recorded closest to the fault and with the
        // cursor still there.
        if (error.isEmpty())
            error = QStringLiteral("%1 at character %2").arg(why).arg(p);
        return false;
    }
    bool at(char16_t c) const { return p < s.size() && s.at(p) == c; }
    bool peekIs(QStringView w) const { return s.sliced(p).startsWith(w); }
    static bool isSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }
    void skipSpace()
    {
        while (p < s.size() && isSpace(s.at(p)))
            ++p;
    }
    bool skipPast(QStringView end)
    {
        const qsizetype i = s.indexOf(end, p);
        if (i < 0)
            return false;
        p = i + end.size();
        return true;
    }
    // Blanks, comments and processing instructions (the declaration too).
    void skipMisc()
    {
        for (;;) {
            skipSpace();
            if (peekIs(u"<?")) {
                if (!skipPast(u"?>")) {
                    // Moving to the end leaves no '<' to find, so a comment or declaration left
                    // open before the root is reported as a missing root element.
                    p = s.size();
                    return;
                }
            } else if (peekIs(u"<!--")) {
                if (!skipPast(u"-->")) {
                    p = s.size();
                    return;
                }
            } else {
                return;
            }
        }
    }
    static bool isNameChar(QChar c)
    {
        return c.isLetterOrNumber() || c == u'_' || c == u':' || c == u'-' || c == u'.';
    }
    bool parseName(QString &name)
    {
        const qsizetype start = p;
        while (p < s.size() && isNameChar(s.at(p)))
            ++p;
        if (p == start)
            return fail(QStringLiteral("name expected"));
        name = s.sliced(start, p - start).toString();
        return true;
    }
    // Expects p on the '&' and leaves it after the ';'. For "&#013;" ref is "#013", and "013" read
    // in base 10 gives 13; the fixed base keeps the leading zero from meaning octal.
    bool parseReference(QString &out)
    {
        const qsizetype semi = s.indexOf(u';', p);
        // The limit keeps a stray '&' from being paired with a ';' far away. The longest code
        // point, "&#1114111;", has its ';' 9 characters on, so some leading zeros still fit.
        if (semi < 0 || semi - p > 12)
            return fail(QStringLiteral("unterminated entity reference"));
        const QStringView ref = s.sliced(p + 1, semi - p - 1);
        if (ref == u"amp")
            out += u'&';
        else if (ref == u"quot")
            out += u'"';
        else if (ref == u"apos")
            out += u'\'';
        else if (ref == u"lt")
            out += u'<';
        else if (ref == u"gt")
            out += u'>';
        else if (ref.startsWith(u'#')) {
            bool ok = false;
            uint code = 0;
            if (ref.size() > 2 && (ref.at(1) == u'x' || ref.at(1) == u'X'))
                code = ref.sliced(2).toUInt(&ok, 16);
            else if (ref.size() > 1)
                code = ref.sliced(1).toUInt(&ok, 10);
            // Zero, values beyond Unicode and surrogate halves are refused; other control
            // characters pass, as the packets contain them.
            if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
                return fail(QStringLiteral("invalid character reference"));
            const char32_t c32 = code;
            out += QString::fromUcs4(&c32, 1);
        } else {
            return fail(QStringLiteral("unknown entity reference"));
        }
        p = semi + 1;
        return true;
    }
    bool parseAttributeValue(QString &value)
    {
        if (!at(u'"') && !at(u'\''))
            return fail(QStringLiteral("quoted attribute value expected"));
        const QChar quote = s.at(p++);
        while (p < s.size() && s.at(p) != quote) {
            const QChar c = s.at(p);
            if (c == u'<')
                return fail(QStringLiteral("'<' in attribute value"));
            if (c == u'&') {
                // A decoded character is appended as it is, so "&#013;" keeps a real carriage
                // return while a literal one becomes a blank.
                if (!parseReference(value))
                    return false;
                continue;
            }
            // Literal line ends and tabs become blanks, as in any XML reader.
            if (c == u'\r' && p + 1 < s.size() && s.at(p + 1) == u'\n')
                ++p;
            value += isSpace(c) ? QChar(u' ') : c;
            ++p;
        }
        if (p >= s.size())
            return fail(QStringLiteral("unterminated attribute value"));
        ++p;
        return true;
    }
    // Expects p on the '<' and leaves it after the element's end. It reads the start tag with its
    // attributes, then child elements until the matching end tag, calling itself for each child.
    bool parseElement(XmlNode &node, int depth)
    {
        if (depth > kMaxDepth)
            return fail(QStringLiteral("elements nested too deeply"));
        ++p; // '<'
        if (!parseName(node.name))
            return false;
        for (;;) {
            const qsizetype before = p;
            skipSpace();
            if (at(u'/')) {
                ++p;
                if (!at(u'>'))
                    return fail(QStringLiteral("'>' expected"));
                ++p;
                return true;
            }
            if (at(u'>')) {
                ++p;
                break;
            }
            // No blank was skipped since the name or the last value, so input such as a="1"b="2"
            // is refused.
            if (p == before)
                return fail(QStringLiteral("blank expected"));
            QString key, value;
            if (!parseName(key))
                return false;
            skipSpace();
            if (!at(u'='))
                return fail(QStringLiteral("'=' expected"));
            ++p;
            skipSpace();
            if (!parseAttributeValue(value))
                return false;
            if (node.attribute(key))
                return fail(QStringLiteral("duplicate attribute"));
            node.attributes.emplace_back(std::move(key), std::move(value));
        }
        // Content: child elements; text between them carries nothing.
        for (;;) {
            const qsizetype lt = s.indexOf(u'<', p);
            if (lt < 0)
                return fail(QStringLiteral("unterminated element"));
            p = lt;
            if (peekIs(u"</")) {
                p += 2;
                QString name;
                if (!parseName(name))
                    return false;
                if (name != node.name)
                    return fail(QStringLiteral("mismatched end tag"));
                skipSpace();
                if (!at(u'>'))
                    return fail(QStringLiteral("'>' expected"));
                ++p;
                return true;
            }
            // Comments and CDATA must be tested before the general "<!" below, which is a prefix
            // of both and is refused.
            if (peekIs(u"<!--")) {
                if (!skipPast(u"-->"))
                    return fail(QStringLiteral("unterminated comment"));
                continue;
            }
            if (peekIs(u"<![CDATA[")) {
                if (!skipPast(u"]]>"))
                    return fail(QStringLiteral("unterminated CDATA"));
                continue;
            }
            if (peekIs(u"<?")) {
                if (!skipPast(u"?>"))
                    return fail(QStringLiteral("unterminated processing instruction"));
                continue;
            }
            if (peekIs(u"<!"))
                return fail(QStringLiteral("declarations are not allowed"));
            node.children.emplace_back();
            // The reference from back() stays valid during the call, because the recursion adds
            // only to the child's own lists.
            if (!parseElement(node.children.back(), depth + 1))
                return false;
        }
    }
};

// No XML text holds a zero character.
bool checkCharacters(const QString &text, QString &error)
{
    if (text.contains(QChar(u'\0'))) {
        error = QStringLiteral("zero character in the packet");
        return false;
    }
    return true;
}

// Decodes the bytes by the declaration: UTF-8 when it says so (or a byte
// order mark is present), the ANSI code page otherwise.
bool decodePacket(QByteArrayView data, QString &text, QString &error)
{
    // A byte order mark settles the encoding, and the declaration is then not consulted.
    if (data.startsWith("\xEF\xBB\xBF")) {
        data = data.sliced(3);
    } else {
        bool utf8 = false;
        if (data.startsWith("<?xml")) {
            const qsizetype end = data.indexOf("?>");
            if (end < 0) {
                error = QStringLiteral("unterminated XML declaration");
                return false;
            }
            // Lower case makes the comparison independent of spelling. A declared encoding other
            // than UTF-8 is not recognised and falls through to the ANSI code page.
            const QByteArray decl = data.first(end).toByteArray().toLower();
            const qsizetype enc = decl.indexOf("encoding");
            if (enc >= 0) {
                const QByteArray rest = decl.mid(enc);
                utf8 = rest.contains("\"utf-8\"") || rest.contains("'utf-8'")
                       || rest.contains("\"utf8\"");
            }
        }
        if (!utf8) {
            text = ansiToUnicode(data);
            return checkCharacters(text, error);
        }
    }
    // Stateless makes a sequence cut off at the end of the data count as an error instead of being
    // held back for a next block.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion takes place on this assignment, so hasError() means something only after it.
    text = decoder.decode(data);
    if (decoder.hasError()) {
        error = QStringLiteral("invalid UTF-8");
        return false;
    }
    return checkCharacters(text, error);
}

// Returns false so that callers can report and leave in one statement; a null pointer means the
// caller does not want the text.
bool setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

// Column 0 is "Feld1" and, with ten text columns, column 12 is "Markierung3" (12 - 10 + 1). These
// names are the attribute names in the files, so changing them would make existing values
// unreadable.
QString addressColumnName(int column)
{
    if (column < kAddressTextColumns)
        return QStringLiteral("Feld%1").arg(column + 1);
    return QStringLiteral("Markierung%1").arg(column - kAddressTextColumns + 1);
}

QByteArray addressPacketHead()
{
    QByteArray out = kDeclaration;
    out += "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (int c = 0; c < kAddressColumns; ++c) {
        out += "<FIELD attrname=\"";
        out += addressColumnName(c).toLatin1();
        if (c < kAddressTextColumns)
            out += "\" fieldtype=\"string\" WIDTH=\"50\"/>";
        else
            out += "\" fieldtype=\"boolean\"/>";
    }
    out += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    return out;
}

QByteArray addressPacketTail() { return QByteArrayLiteral("</ROWDATA></DATAPACKET>"); }

void appendAddressPacketRow(QByteArray &out, const AddressCardRow &row)
{
    // Built once, on the first call, since the names are the same for each row; an entry looks
    // like ' Feld1="'.
    static const std::array<QByteArray, kAddressColumns> prefixes = [] {
        std::array<QByteArray, kAddressColumns> p;
        for (int c = 0; c < kAddressColumns; ++c)
            p[c] = ' ' + addressColumnName(c).toLatin1() + "=\"";
        return p;
    }();
    out += "<ROW";
    for (int c = 0; c < kAddressTextColumns; ++c) {
        // A value that is not set gets no attribute and so comes back unset, while an empty but
        // set text is written as "" and comes back as an empty string.
        if (!row.texts[c])
            continue;
        out += prefixes[c];
        appendEscaped(out, *row.texts[c]);
        out += '"';
    }
    for (int c = 0; c < kAddressMarkColumns; ++c) {
        if (!row.marks[c])
            continue;
        out += prefixes[kAddressTextColumns + c];
        out += *row.marks[c] ? "TRUE\"" : "FALSE\"";
    }
    out += "/>";
}

QByteArray writeAddressPacket(const QList<AddressCardRow> &rows)
{
    QByteArray out;
    // An estimate to save reallocations, not a limit: ten rows reserve 5248 bytes, and the array
    // still grows if they need more.
    out.reserve(2048 + rows.size() * 320);
    out += addressPacketHead();
    for (const AddressCardRow &row : rows)
        appendAddressPacketRow(out, row);
    out += addressPacketTail();
    return out;
}

QByteArray emptyAddressPacket() { return writeAddressPacket({}); }

// Reads a whole packet or nothing: one bad RowState or boolean rejects all of it. Rows are
// collected in result and moved to the caller at the end, so a failure leaves the caller's list
// untouched.
bool readAddressPacket(QByteArrayView data, QList<AddressCardRow> &rows, QString *error)
{
    QString text, why;
    if (!decodePacket(data, text, why))
        return setError(error, why);
    XmlParser parser(text);
    XmlNode root;
    if (!parser.parseDocument(root))
        return setError(error, parser.error);
    if (root.name != u"DATAPACKET")
        return setError(error, QStringLiteral("root element is not DATAPACKET"));
    const XmlNode *meta = root.child(u"METADATA");
    const XmlNode *fields = meta ? meta->child(u"FIELDS") : nullptr;
    // The field list must exist, but its entries are not compared; columns are found by their
    // attribute names in each row.
    if (!fields)
        return setError(error, QStringLiteral("no field list"));
    const XmlNode *rowData = root.child(u"ROWDATA");
    QList<AddressCardRow> result;
    // A packet without ROWDATA is accepted and gives an empty list.
    if (rowData) {
        for (const XmlNode &node : rowData->children) {
            if (node.name != u"ROW")
                continue;
            if (const QString *state = node.attribute(u"RowState")) {
                bool ok = false;
                const int flags = state->trimmed().toInt(&ok);
                if (!ok)
                    return setError(error, QStringLiteral("invalid RowState \"%1\"").arg(*state));
                // RowState is a set of bit flags, so the deleted bit is tested by itself; such
                // rows are left out and vanish from the file at the next save.
                if (flags & RowStateDeleted)
                    continue;
            }
            AddressCardRow row;
            for (int c = 0; c < kAddressTextColumns; ++c)
                if (const QString *v = node.attribute(addressColumnName(c)))
                    row.texts[c] = *v;
            for (int c = 0; c < kAddressMarkColumns; ++c) {
                const QString *v = node.attribute(addressColumnName(kAddressTextColumns + c));
                if (!v)
                    continue;
                if (v->compare(u"TRUE", Qt::CaseInsensitive) == 0)
                    row.marks[c] = true;
                else if (v->compare(u"FALSE", Qt::CaseInsensitive) == 0)
                    row.marks[c] = false;
                else
                    return setError(error, QStringLiteral("invalid boolean \"%1\"").arg(*v));
            }
            result.append(std::move(row));
        }
    }
    rows = std::move(result);
    return true;
}

bool saveAddressPacket(const QString &path, const QList<AddressCardRow> &rows, QString *error)
{
    // The error names the file and the system's reason; the log has them too.
    QString grund;
    if (!writeFileAtomic(path, writeAddressPacket(rows), &grund))
        return setError(error, path + QStringLiteral(": ") + grund);
    return true;
}

// A missing or locked file is reported with the system's text from open(). KonvertierenNorvex also
// uses this call to check what the converter wrote.
bool loadAddressPacket(const QString &path, QList<AddressCardRow> &rows, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return setError(error, file.errorString());
    return readAddressPacket(file.readAll(), rows, error);
}
