/*
 * Holds an XML tree in memory, edits it, writes it as text and rebuilds it in a single pass. An
 * element keeps attributes, texts and children in one ordered list, FItems, and owns its children.
 * Writing descends recursively through XMLString; reading runs in SetAsString, which keeps a stack
 * of open elements and passes the inside of each tag to parseAttributes. Compressed output
 * replaces names by indexes into FTagTable and puts that table in front as a DICT element. The
 * table is filled only during such a write or read; while it is empty, names pass through
 * unchanged.
 */
#include "maps/geo/xml_document.h"

#include "maps/geo/geo_stream.h"
#include "maps/geo/geo_types.h"
#include "core/text_codec.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace {
// The characters of `zeichen` as numeric references, the text trimmed.
QByteArray escapeNumerisch(const QByteArray &s, const char *zeichen)
{
    QByteArray out;
    out.reserve(s.size());
    for (char c : s) {
        // strchr also finds the terminating zero of the set, so a zero byte has to be excluded
        // first.
        if (c != 0 && std::strchr(zeichen, c))
            out += "&#" + QByteArray::number(int(uchar(c))) + ';';
        else
            out += c;
    }
    // Trimming after the replacement keeps line breaks at the edges of an attribute value, as they
    // are already "&#10;" or "&#13;" by then; in body text they are still plain characters here.
    return GTrim(out);
}
} // namespace

QByteArray XMLEscapeText(const QByteArray &s) { return escapeNumerisch(s, "&<>"); }

// Both angle brackets have to be escaped even inside quotes, because SetAsString ends a tag at the
// next '>' without looking at quotes. The double quote would end the value in parseAttributes.
QByteArray XMLEscapeAttribute(const QByteArray &s) { return escapeNumerisch(s, "&<>\n\r\"'"); }

QByteArray XMLUnescape(const QByteArray &s)
{
    // Each replacement runs once over the whole text, in this order.
    static const std::pair<const char *, const char *> steps[] = {
        {"&lt;", "<"},   {"&gt;", ">"},   {"&apos;", "'"},    {"&quot;", "\""},
        {"&#10;", "\n"}, {"&#13;", "\r"}, {"&#39;", "'"},     {"&#34;", "\""},
        {"&#60;", "<"},  {"&#62;", ">"},  {"&#38;", "&amp;"}, {"&amp;", "&"},
    };
    // Trimmed before the replacements, so that line breaks written as references at the edges are
    // kept.
    QByteArray t = GTrim(s);
    if (!t.contains('&'))
        return t;
    // The ampersand comes last so that nothing is decoded twice: "&amp;lt;" ends as the text
    // "&lt;", not as "<". For the same reason "&#38;" first becomes "&amp;". References that are
    // not in the table stay as they are.
    for (const auto &[from, to] : steps)
        t.replace(from, to);
    return t;
}

// --- element ---

TGXML_Element::TGXML_Element(const QByteArray &sTag) : FElementTag(sTag) {}

TGXML_Element::~TGXML_Element() = default;

// Returns a position in FItems, not a count of attributes, or -1. An attribute is stored as one
// text "name=value", split at the first '='; the caller has to trim the tag it looks for.
int TGXML_Element::attributeEntry(const QByteArray &trimmedTag) const
{
    for (size_t i = 0; i < FItems.size(); ++i) {
        const Entry &e = FItems[i];
        if (e.kind != Kind::Attribute)
            continue;
        const qsizetype eq = e.text.indexOf('=');
        if (GSameText(GTrim(e.text.left(eq)), trimmedTag))
            return static_cast<int>(i);
    }
    return -1;
}

int TGXML_Element::nthAttributeEntry(int n) const
{
    int seen = 0;
    // The counter advances on attributes only, because the kind is tested first. A negative n
    // matches nothing and ends in -1.
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].kind == Kind::Attribute && seen++ == n)
            return static_cast<int>(i);
    return -1;
}

void TGXML_Element::AddAttribute(const QByteArray &Tag, const QByteArray &Value,
                                 bool SaveBlankValue, const QByteArray &defaultValue)
{
    // A value equal to the default returns before the lookup, so the list is left as it is.
    if (Value == defaultValue)
        return;
    // The first '=' separates name and value in the stored text, so a name containing one could
    // not be split again. A value may contain it.
    if (Tag.contains('='))
        throw EGAssertion(QStringLiteral("Illegal character in Attribute Tag"));
    const QByteArray name = GTrim(Tag);
    const int old = attributeEntry(name);
    // The old entry is removed and the new one appended, so a replaced attribute moves to the end.
    // With a blank value and no SaveBlankValue the call amounts to a deletion.
    if (old >= 0)
        FItems.erase(FItems.begin() + old);
    if (Value.isEmpty() && !SaveBlankValue)
        return;
    FItems.push_back({Kind::Attribute, name + '=' + Value, nullptr});
}

void TGXML_Element::AddIntAttribute(const QByteArray &Tag, int32_t Value, int32_t defaultValue)
{
    AddAttribute(Tag, QByteArray::number(Value), false, QByteArray::number(defaultValue));
}

void TGXML_Element::AddFloatAttribute(const QByteArray &Tag, double Value, double defaultValue)
{
    // Value and default are compared as formatted text, so two numbers that FloatToStrG writes
    // alike count as equal.
    AddAttribute(Tag, FloatToStrG(Value), false, FloatToStrG(defaultValue));
}

void TGXML_Element::AddBoolAttribute(const QByteArray &Tag, bool Value, bool defaultValue)
{
    AddAttribute(Tag, Value ? "T" : "F", false, defaultValue ? "T" : "F");
}

QByteArray TGXML_Element::Attribute(const QByteArray &Tag, const QByteArray &DefaultValue) const
{
    const int i = attributeEntry(GTrim(Tag));
    if (i < 0)
        return DefaultValue;
    const QByteArray &t = FItems[static_cast<size_t>(i)].text;
    // Everything after the first '=' is the value: "a=b=c" yields "b=c".
    return t.mid(t.indexOf('=') + 1);
}

bool TGXML_Element::HasAttribute(const QByteArray &Tag) const
{
    return attributeEntry(GTrim(Tag)) >= 0;
}

int32_t TGXML_Element::IntAttribute(const QByteArray &Tag, int32_t DefaultValue) const
{
    if (!HasAttribute(Tag))
        return DefaultValue;
    // DefaultValue is passed on to the conversion as well, so it serves for more than a missing
    // attribute.
    return StrToIntDefG(Attribute(Tag), DefaultValue);
}

double TGXML_Element::FloatAttribute(const QByteArray &Tag, double DefaultValue) const
{
    if (!HasAttribute(Tag))
        return DefaultValue;
    return StrToFloatDef(Attribute(Tag), DefaultValue);
}

bool TGXML_Element::BoolAttribute(const QByteArray &Tag, bool DefaultValue) const
{
    if (!HasAttribute(Tag))
        return DefaultValue;
    // Case and surrounding blanks do not matter. Text other than T, 1, F or 0, such as "yes",
    // gives DefaultValue instead of counting as false.
    const QByteArray v = GTrim(Attribute(Tag)).toUpper();
    if (v == "T" || v == "1")
        return true;
    if (v == "F" || v == "0")
        return false;
    return DefaultValue;
}

void TGXML_Element::DeleteAttribute(const QByteArray &Tag)
{
    const int i = attributeEntry(GTrim(Tag));
    if (i >= 0)
        FItems.erase(FItems.begin() + i);
}

int TGXML_Element::AttributeCount() const
{
    return static_cast<int>(std::count_if(
        FItems.begin(), FItems.end(), [](const Entry &e) { return e.kind == Kind::Attribute; }));
}

void TGXML_Element::ClearAttributes()
{
    // Removing by kind leaves texts and children in their relative order, which is the order in
    // which they are written.
    FItems.erase(std::remove_if(FItems.begin(), FItems.end(),
                                [](const Entry &e) { return e.kind == Kind::Attribute; }),
                 FItems.end());
}

QByteArray TGXML_Element::AttributeName(int iInstance) const
{
    const int i = nthAttributeEntry(iInstance);
    // An index out of range raises an exception here, while Element(int) answers it with a null
    // pointer.
    if (i < 0)
        throw EGAssertion(QStringLiteral("No Attribute at Index %1").arg(iInstance));
    const QByteArray &t = FItems[static_cast<size_t>(i)].text;
    return t.left(t.indexOf('='));
}

QByteArray TGXML_Element::Attribute(int iInstance) const
{
    const int i = nthAttributeEntry(iInstance);
    if (i < 0)
        throw EGAssertion(QStringLiteral("No Attribute at Index %1").arg(iInstance));
    const QByteArray &t = FItems[static_cast<size_t>(i)].text;
    return t.mid(t.indexOf('=') + 1);
}

TGXML_Element *TGXML_Element::AddElement(const QByteArray &Tag)
{
    const QByteArray tag = GTrim(Tag);
    auto child = std::make_unique<TGXML_Element>(tag);
    // The child lives on the heap, so the returned pointer stays valid when FItems grows or is
    // reordered. It ends when the child is deleted or this element is cleared or destroyed.
    TGXML_Element *p = child.get();
    FItems.push_back({Kind::Element, tag, std::move(child)});
    return p;
}

int TGXML_Element::ElementCount() const
{
    return static_cast<int>(std::count_if(FItems.begin(), FItems.end(),
                                          [](const Entry &e) { return e.kind == Kind::Element; }));
}

// An empty Tag selects all direct children. The pointers stay owned by this element.
std::vector<TGXML_Element *> TGXML_Element::Elements(const QByteArray &Tag) const
{
    const QByteArray tag = GTrim(Tag);
    std::vector<TGXML_Element *> out;
    for (const Entry &e : FItems)
        if (e.kind == Kind::Element && (tag.isEmpty() || GSameText(e.element->FElementTag, tag)))
            out.push_back(e.element.get());
    return out;
}

// Unlike in Elements, an empty Tag is no wildcard here.
int TGXML_Element::ElementCount(const QByteArray &Tag) const
{
    const QByteArray tag = GTrim(Tag);
    int n = 0;
    for (const Entry &e : FItems)
        if (e.kind == Kind::Element && GSameText(e.element->FElementTag, tag))
            ++n;
    return n;
}

TGXML_Element *TGXML_Element::Element(int iInstance)
{
    if (iInstance < 0)
        return nullptr;
    int seen = 0;
    for (const Entry &e : FItems)
        if (e.kind == Kind::Element && seen++ == iInstance)
            return e.element.get();
    return nullptr;
}

// Finds the child at position iInstance, from 0, among the direct children with this tag. With
// autoCreate the missing ones are appended.
TGXML_Element *TGXML_Element::Element(const QByteArray &Tag, int iInstance, bool autoCreate)
{
    const QByteArray tag = GTrim(Tag);
    int seen = 0;
    for (const Entry &e : FItems)
        if (e.kind == Kind::Element && GSameText(e.element->FElementTag, tag)
            && seen++ == iInstance)
            return e.element.get();
    if (!autoCreate || iInstance < 0)
        return nullptr;
    TGXML_Element *last = nullptr;
    // Here seen is the number of matches found. With one match and iInstance 2, two children are
    // added and the second, now the third of its tag, is returned.
    for (; seen <= iInstance; ++seen)
        last = AddElement(tag);
    return last;
}

bool TGXML_Element::ElementExists(const QByteArray &Tag, int iInstance) const
{
    // The cast is needed because Element can create children; with autoCreate false it changes
    // nothing.
    return const_cast<TGXML_Element *>(this)->Element(Tag, iInstance, false) != nullptr;
}

TGXML_Element *TGXML_Element::ElementByID(const QByteArray &Tag, const QByteArray &IDValue,
                                          const QByteArray &IDTag) const
{
    const QByteArray tag = GTrim(Tag);
    for (const Entry &e : FItems)
        if (e.kind == Kind::Element && GSameText(e.element->FElementTag, tag)
            && GSameText(e.element->Attribute(IDTag), IDValue))
            return e.element.get();
    return nullptr;
}

// Follows a path of tags separated by dots, starting below this element: "a.b" is the first b
// inside the first a. Only the first child of each tag is tried, so a b in a second a is not
// found.
TGXML_Element *TGXML_Element::ElementByKey(const QByteArray &sKey) const
{
    TGXML_Element *cur = const_cast<TGXML_Element *>(this);
    for (const QByteArray &step : sKey.split('.')) {
        cur = cur->Element(step, 0, false);
        if (!cur)
            return nullptr;
    }
    return cur;
}

void TGXML_Element::DeleteElement(int iInstance)
{
    int seen = 0;
    for (auto it = FItems.begin(); it != FItems.end(); ++it)
        if (it->kind == Kind::Element && seen++ == iInstance) {
            FItems.erase(it);
            // The erase has invalidated the iterator, so the loop must not go on. The child's
            // whole subtree is gone with it.
            return;
        }
}

void TGXML_Element::DeleteElement(TGXML_Element *element)
{
    for (auto it = FItems.begin(); it != FItems.end(); ++it)
        if (it->kind == Kind::Element && it->element.get() == element) {
            FItems.erase(it);
            return;
        }
}

// Only a direct child of from is moved, to the end of to; otherwise nothing happens. The child
// object itself is kept, so pointers to it remain valid.
void TGXML_Element::MoveElement(TGXML_Element *element, TGXML_Element *from, TGXML_Element *to)
{
    if (!element || !from || !to)
        return;
    for (auto it = from->FItems.begin(); it != from->FItems.end(); ++it)
        if (it->kind == Kind::Element && it->element.get() == element) {
            // The entry is taken out before the erase, which would otherwise destroy the child.
            Entry moved = std::move(*it);
            from->FItems.erase(it);
            to->FItems.push_back(std::move(moved));
            return;
        }
}

// Joins the text pieces without a separator; texts inside children are not included.
QByteArray TGXML_Element::BodyText() const
{
    QByteArray out;
    for (const Entry &e : FItems)
        if (e.kind == Kind::Text)
            out += e.text;
    return out;
}

void TGXML_Element::SetBodyText(const QByteArray &Value)
{
    FItems.erase(std::remove_if(FItems.begin(), FItems.end(),
                                [](const Entry &e) { return e.kind == Kind::Text; }),
                 FItems.end());
    // The new text goes behind the remaining entries. Even an empty one makes an entry, so an
    // element that had none is then written as "<a></a>" instead of being left out.
    AddText(Value);
}

void TGXML_Element::AddText(const QByteArray &Value)
{
    FItems.push_back({Kind::Text, Value, nullptr});
}

void TGXML_Element::Clear() { FItems.clear(); }

void TGXML_Element::ClearElements()
{
    FItems.erase(std::remove_if(FItems.begin(), FItems.end(),
                                [](const Entry &e) { return e.kind == Kind::Element; }),
                 FItems.end());
}

void TGXML_Element::Assign(const TGRoot *Source)
{
    const auto *src = dynamic_cast<const TGXML_Element *>(Source);
    // A source of another class is left to the base class.
    if (!src) {
        TGRoot::Assign(Source);
        return;
    }
    // Clearing the list would empty the source as well if it were this element.
    if (src == this)
        return;
    FItems.clear();
    FElementTag = src->FElementTag;
    for (const Entry &e : src->FItems) {
        if (e.kind == Kind::Element) {
            // Children are copied recursively, so the two trees share no elements.
            auto child = std::make_unique<TGXML_Element>();
            child->Assign(e.element.get());
            FItems.push_back({Kind::Element, e.text, std::move(child)});
        } else {
            FItems.push_back({e.kind, e.text, nullptr});
        }
    }
}

// Writes this element and its subtree; iLevel is the nesting depth and sets the number of tabs.
// Without a document the names are written in full and without line breaks. An element without a
// tag contributes only its texts and children.
QByteArray TGXML_Element::XMLString(const TGXML_Document *doc, int iLevel) const
{
    // An element without entries produces nothing, not even an empty tag, and so is lost in a
    // write and reload.
    if (FItems.empty())
        return {};
    const bool formatted = doc && doc->Formatted();
    auto lineBreak = [&]() { return "\r\n" + QByteArray(iLevel, '\t'); };
    QByteArray out;
    if (formatted && iLevel > 0)
        out += lineBreak();
    auto out_name = [&](const QByteArray &n) { return doc ? doc->TagOut(n) : n; };
    bool closed = false;
    if (!FElementTag.isEmpty()) {
        QByteArray head = '<' + out_name(FElementTag) + ' ';
        bool onlyAttributes = true;
        for (const Entry &e : FItems) {
            if (e.kind == Kind::Attribute) {
                const qsizetype eq = e.text.indexOf('=');
                head += out_name(e.text.left(eq)) + "=\"" + XMLEscapeAttribute(e.text.mid(eq + 1))
                        + "\" ";
            } else if (e.kind == Kind::Text || !e.element->FItems.empty()) {
                onlyAttributes = false;
            }
        }
        // The trim removes the blank left after the name or the last attribute: a tag a with x=1
        // becomes <a x="1"/>.
        out += GTrim(head);
        if (onlyAttributes) {
            out += '/';
            closed = true;
        }
        out += '>';
    }
    if (closed)
        return out;
    bool wroteText = false;
    for (const Entry &e : FItems) {
        if (e.kind == Kind::Text) {
            out += XMLEscapeText(e.text);
            wroteText = true;
        } else if (e.kind == Kind::Element) {
            out += e.element->XMLString(doc, iLevel + 1);
        }
    }
    // Any text entry, even an empty one, keeps the closing tag on the same line, so no line break
    // is added behind the text.
    if (!wroteText && formatted && iLevel > 0)
        out += lineBreak();
    if (!FElementTag.isEmpty())
        out += "</" + out_name(FElementTag) + '>';
    return out;
}

// Adds up how often each tag and attribute name occurs in the subtree. Names that GSameText holds
// equal share one entry, under the spelling met first.
void TGXML_Element::collectNames(std::vector<std::pair<QByteArray, int>> &counts) const
{
    auto count = [&](const QByteArray &name) {
        for (auto &c : counts)
            if (GSameText(c.first, name)) {
                ++c.second;
                return;
            }
        counts.emplace_back(name, 1);
    };
    if (!FElementTag.isEmpty())
        count(FElementTag);
    for (const Entry &e : FItems) {
        if (e.kind == Kind::Attribute)
            count(e.text.left(e.text.indexOf('=')));
        else if (e.kind == Kind::Element)
            e.element->collectNames(counts);
    }
}

// --- document ---

TGXML_Document::TGXML_Document(const QByteArray &documentTag) : FDocumentTag(documentTag) {}

TGXML_Document::~TGXML_Document() = default;

TGXML_Element *TGXML_Document::Document()
{
    // The root is created on first access, with the current document tag. AsString tests FDocument
    // directly and so does not create one.
    if (!FDocument)
        FDocument = std::make_unique<TGXML_Element>(FDocumentTag);
    return FDocument.get();
}

void TGXML_Document::SetDocument(TGXML_Element *Value)
{
    // Takes ownership of Value and deletes the former root. Resetting to the pointer already held
    // would delete the root and keep a dangling pointer.
    if (Value == FDocument.get())
        return;
    FDocument.reset(Value);
}

void TGXML_Document::Clear()
{
    // FDocumentTag is kept, so the next call of Document makes a root with the same tag.
    FDocument.reset();
    FTagTable.clear();
}

QByteArray TGXML_Document::TagOut(const QByteArray &name) const
{
    // An empty table lets the name through, which is the case for uncompressed output.
    for (qsizetype i = 0; i < FTagTable.size(); ++i)
        if (GSameText(FTagTable[i], name))
            return QByteArray::number(i);
    return name;
}

QByteArray TGXML_Document::AsString()
{
    if (!FDocument)
        return {};
    if (!FCompressed)
        return FDocument->XMLString(this, 0);
    std::vector<std::pair<QByteArray, int>> counts;
    FDocument->collectNames(counts);
    // Frequent names come first and get the shortest indexes: with a once and b three times, b is
    // written as 0 and a as 1. The stable sort keeps equal counts in the order of first
    // occurrence.
    std::stable_sort(counts.begin(), counts.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    FTagTable.clear();
    for (const auto &c : counts)
        FTagTable.append(c.first);
    // The table has to be complete before XMLString runs, since TagOut looks up each name in it.
    QByteArray out = "<DICT>" + CSLJoin(FTagTable) + "</DICT>" + FDocument->XMLString(this, 0);
    FTagTable.clear();
    return out;
}

// Reverses TagOut while a table is loaded. Only a name made entirely of digits counts as an index;
// one that is too large for the table or for the number type stays as it is.
QByteArray TGXML_Document::mapName(const QByteArray &name) const
{
    if (FTagTable.isEmpty() || name.isEmpty())
        return name;
    for (char c : name)
        if (c < '0' || c > '9')
            return name;
    bool ok = false;
    const qlonglong i = name.toLongLong(&ok);
    if (!ok || i < 0 || i >= FTagTable.size())
        return name;
    return FTagTable[static_cast<qsizetype>(i)];
}

// Reads name="value" pairs from the inside of a tag. Of several attributes with the same name the
// last one wins, because AddAttribute replaces. A closing '/' has no '=' behind it and is ignored.
void TGXML_Document::parseAttributes(TGXML_Element *target, const QByteArray &text) const
{
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        const qsizetype eq = text.indexOf('=', pos);
        if (eq < 0)
            return;
        qsizetype q = eq + 1;
        while (q < n && static_cast<unsigned char>(text[q]) <= ' ')
            ++q;
        // Only values in double quotes are accepted; for others the scan goes on behind the '='.
        if (q >= n || text[q] != '"') {
            pos = eq + 1;
            continue;
        }
        const qsizetype close = text.indexOf('"', q + 1);
        // Without a closing quote the value runs to the end of the tag.
        const qsizetype valueEnd = close < 0 ? n : close;
        const QByteArray name = mapName(GTrim(text.mid(pos, eq - pos)));
        const QByteArray value = XMLUnescape(text.mid(q + 1, valueEnd - q - 1));
        // A name from the tag cannot contain '=', but one from the dictionary could, and
        // AddAttribute would raise an exception for it.
        if (!value.isEmpty() && !name.isEmpty() && !name.contains('='))
            target->AddAttribute(name, value, false, {});
        pos = close < 0 ? n : close + 1;
    }
}

// Replaces the content with the parsed text. Damaged input raises no error of its own: parsing
// stops and the tree built so far remains.
void TGXML_Document::SetAsString(const QByteArray &Value)
{
    Clear();
    const QByteArray &t = Value;
    const qsizetype n = t.size();
    qsizetype pos = 0;
    std::vector<TGXML_Element *> stack;
    while (true) {
        const qsizetype lt = t.indexOf('<', pos);
        const qsizetype textEnd = lt < 0 ? n : lt;
        // Text outside the root is dropped. Inside, an entry is added even when the piece is
        // empty, for example between two adjacent tags.
        if (!stack.empty())
            stack.back()->AddText(XMLUnescape(t.mid(pos, textEnd - pos)));
        if (lt < 0)
            break;
        pos = lt + 1;
        const bool closing = pos < n && t[pos] == '/';
        if (closing)
            ++pos;
        qsizetype nameEnd = pos;
        while (nameEnd<n &&static_cast<unsigned char>(t[nameEnd])> ' ' && t[nameEnd] != '/'
               && t[nameEnd] != '>')
            ++nameEnd;
        QByteArray name = t.mid(pos, nameEnd - pos);
        pos = nameEnd;
        // A closing tag ends the innermost open element; its name is not compared. A tag with an
        // empty name does the same.
        if (closing || name.isEmpty()) {
            ++pos; // the character after the name
            if (stack.empty())
                break;
            stack.pop_back();
            continue;
        }
        TGXML_Element *target;
        if (stack.empty()) {
            // A preceding DICT element was parsed like a root. Its text becomes the table and its
            // entries are cleared, so that the same object can serve as the real root.
            if (FDocument && GSameText(FDocumentTag, "DICT")) {
                FTagTable = CSLSplit(FDocument->BodyText());
                FDocument->Clear();
            }
            name = mapName(name);
            FDocumentTag = name;
            target = Document();
            target->SetElementTag(name);
        } else {
            target = stack.back()->AddElement(mapName(name));
        }
        const qsizetype gt = t.indexOf('>', pos);
        // Without a '>' the rest of the text belongs to this tag.
        const QByteArray attrs = GTrim(t.mid(pos, (gt < 0 ? n : gt) - pos));
        pos = gt < 0 ? n : gt + 1;
        parseAttributes(target, attrs);
        // A tag ending in '/' has no content, so it is not put on the stack and no closing tag is
        // expected.
        if (attrs.endsWith('/'))
            continue;
        // Limits the nesting of parsed trees, and with it the recursion in XMLString and
        // collectNames. The element just reached stays in the tree; the rest of the text is not
        // read.
        if (static_cast<int>(stack.size()) >= MaxDepth)
            break;
        stack.push_back(target);
    }
    // The dictionary serves this text only; a later plain writing must not
    // put indexes in place of names.
    FTagTable.clear();
}

// Writes at the stream's current position, while LoadFromStream goes back to the start and reads
// the whole stream.
void TGXML_Document::SaveToStream(TGStream *Stream)
{
    const QByteArray s = AsString();
    Stream->WriteBuffer(s.constData(), s.size());
}

bool TGXML_Document::SaveToFile(const QString &sFilename)
{
    // A failure is logged with the file and the system's reason.
    return writeFileAtomic(sFilename, AsString());
}

void TGXML_Document::LoadFromStream(TGStream *Stream)
{
    Stream->SetPosition(0);
    const int64_t size = Stream->Size();
    QByteArray s(static_cast<qsizetype>(size), '\0');
    // Cut to the number of bytes delivered, so a short read does not leave zero bytes at the end
    // of the text.
    s.resize(static_cast<qsizetype>(Stream->Read(s.data(), size)));
    SetAsString(s);
}

// False means that the path is not a file or could not be opened; the present content is then
// kept. True does not say that the text was well formed.
bool TGXML_Document::LoadFromFile(const QString &sFilename)
{
    if (!QFileInfo(sFilename).isFile())
        return false;
    QFile f(sFilename);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    SetAsString(f.readAll());
    return true;
}
