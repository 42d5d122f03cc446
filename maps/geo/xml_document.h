#pragma once
// The small XML document of the map model: elements, double-quoted
// attributes and texts with numeric escapes, optionally with a tag dictionary
// that shortens the text. It reads exactly the subset it writes; it is not a
// general XML parser. Texts are 8-bit characters of the system's code page.

#include "maps/geo/root_classes.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class TGStream;
class TGXML_Document;

class TGXML_Element : public TGRoot {
    G_CLASS_NAME(TGXML_Element)
public:
    explicit TGXML_Element(const QByteArray &sTag = {});
    ~TGXML_Element() override;

    QByteArray ElementTag() const { return FElementTag; }
    void SetElementTag(const QByteArray &sTag) { FElementTag = sTag; }
    bool IsEmpty() const { return FItems.empty(); }

    // Attributes. A value equal to the default leaves everything as it is.
    void AddAttribute(const QByteArray &Tag, const QByteArray &Value, bool SaveBlankValue = false,
                      const QByteArray &defaultValue = {});
    void AddIntAttribute(const QByteArray &Tag, int32_t Value, int32_t defaultValue);
    void AddFloatAttribute(const QByteArray &Tag, double Value, double defaultValue);
    void AddBoolAttribute(const QByteArray &Tag, bool Value, bool defaultValue);
    QByteArray Attribute(const QByteArray &Tag, const QByteArray &DefaultValue = {}) const;
    int32_t IntAttribute(const QByteArray &Tag, int32_t DefaultValue) const;
    double FloatAttribute(const QByteArray &Tag, double DefaultValue) const;
    bool BoolAttribute(const QByteArray &Tag, bool DefaultValue) const;
    bool HasAttribute(const QByteArray &Tag) const;
    void DeleteAttribute(const QByteArray &Tag);
    int AttributeCount() const;
    void ClearAttributes();
    QByteArray AttributeName(int iInstance) const;
    QByteArray Attribute(int iInstance) const;

    // Children.
    TGXML_Element *AddElement(const QByteArray &Tag);
    int ElementCount() const;
    // The children in order; with a tag only those of that tag.
    std::vector<TGXML_Element *> Elements(const QByteArray &Tag = {}) const;
    int ElementCount(const QByteArray &Tag) const;
    TGXML_Element *Element(int iInstance);
    TGXML_Element *Element(const QByteArray &Tag, int iInstance = 0, bool autoCreate = false);
    bool ElementExists(const QByteArray &Tag, int iInstance = 0) const;
    TGXML_Element *ElementByID(const QByteArray &Tag, const QByteArray &IDValue,
                               const QByteArray &IDTag) const;
    TGXML_Element *ElementByKey(const QByteArray &sKey) const;
    void DeleteElement(int iInstance);
    void DeleteElement(TGXML_Element *element);
    // Takes `element` out of `from` (when it is there) and appends it to `to`.
    static void MoveElement(TGXML_Element *element, TGXML_Element *from, TGXML_Element *to);

    // All text entries joined / one text entry in place of all of them.
    QByteArray BodyText() const;
    void SetBodyText(const QByteArray &Value);
    // Appends a text entry as it is (the parser's step).
    void AddText(const QByteArray &Value);

    void Clear();
    void ClearElements();
    void Assign(const TGRoot *Source) override;

    QByteArray XMLString(const TGXML_Document *doc, int iLevel) const;

private:
    enum class Kind { Attribute, Element, Text };
    struct Entry {
        Kind kind;
        QByteArray text; // "name=value", the child's tag, or the text
        std::unique_ptr<TGXML_Element> element;
    };
    int attributeEntry(const QByteArray &trimmedTag) const;
    int nthAttributeEntry(int n) const;
    void collectNames(std::vector<std::pair<QByteArray, int>> &counts) const;

    std::vector<Entry> FItems;
    QByteArray FElementTag;

    friend class TGXML_Document;
};

class TGXML_Document {
public:
    explicit TGXML_Document(const QByteArray &documentTag = {});
    ~TGXML_Document();
    TGXML_Document(const TGXML_Document &) = delete;
    TGXML_Document &operator=(const TGXML_Document &) = delete;

    // The root, created on first request.
    TGXML_Element *Document();
    // Replaces the root (the old one is freed); takes ownership.
    void SetDocument(TGXML_Element *Value);
    QByteArray DocumentTag() const { return FDocumentTag; }
    void Clear();

    bool Compressed() const { return FCompressed; }
    void SetCompressed(bool Value) { FCompressed = Value; }
    bool Formatted() const { return FFormatted; }
    void SetFormatted(bool Value) { FFormatted = Value; }

    QByteArray AsString();
    void SetAsString(const QByteArray &Value);

    void SaveToStream(TGStream *Stream);
    bool SaveToFile(const QString &sFilename);
    void LoadFromStream(TGStream *Stream);
    // Only when the file exists; true when it was read.
    bool LoadFromFile(const QString &sFilename);

    // The name written for a tag or attribute name: its dictionary index
    // while a dictionary is in use, else the name.
    QByteArray TagOut(const QByteArray &name) const;

    // Nesting deeper than this ends the parse, so that damaged texts cannot
    // exhaust the stack of the recursive writer and destructor.
    static constexpr int MaxDepth = 256;

private:
    QByteArray mapName(const QByteArray &name) const;
    void parseAttributes(TGXML_Element *target, const QByteArray &text) const;

    std::unique_ptr<TGXML_Element> FDocument;
    QByteArray FDocumentTag;
    bool FFormatted = false;
    bool FCompressed = false;
    QList<QByteArray> FTagTable;
};

// The escapes of text entries and attribute values, and their reading.
QByteArray XMLEscapeText(const QByteArray &s);
QByteArray XMLEscapeAttribute(const QByteArray &s);
QByteArray XMLUnescape(const QByteArray &s);
