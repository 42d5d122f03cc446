#pragma once
// The display attributes of map elements: one attribute record with a mask
// of the values it sets, its one-line text form, named sets that inherit
// from a parent template, and the list of templates with the built-in ten.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

enum TMapApply : uint8_t {
    maVisible,
    maPointType,
    maPointSize,
    maBrushColor,
    maPenColor,
    maPenWidth,
    maFontName,
    maFontSize,
    maFontStyleBold,
    maFontStyleItalic,
    maFontStyleUnderline,
    maFontStyleStrikeOut,
    maFontStyleOpaque,
    maFontStyleHalo,
    maFontColor,
    maAngle,
    maOffset,
    maAlignment,
    maBackColor,
    maOtherTitle,
};
inline constexpr int kMapApplyCount = 20;

// A set of TMapApply, bit n for member n.
struct TMapApplySet {
    uint32_t Bits = 0;
    bool Has(TMapApply m) const { return (Bits >> m) & 1u; }
    void Include(TMapApply m) { Bits |= 1u << m; }
    void Exclude(TMapApply m) { Bits &= ~(1u << m); }
    bool operator==(const TMapApplySet &) const = default;
};

// The kit's font styles, bit n for style n.
enum TMapFontStyle : uint8_t { mfsBold, mfsItalic, mfsUnderline, mfsStrikeOut, mfsOpaque, mfsHalo };
using TMapFontStyles = uint8_t;

// Windows colour numbers: red in the low byte, blue in the third.
using TMapColor = uint32_t;

struct TMapPoint {
    uint8_t PointType = 0; // 0 none, 4 circle, 5 square, 6 diamond, 7-10 triangles
    int32_t PointSize = 0;
    TMapColor BrushColor = 0;
    int32_t PenWidth = 0;
    TMapColor PenColor = 0;
    bool operator==(const TMapPoint &) const = default;
};

struct TMapTitle {
    QString FontName;
    int32_t FontSize = 0;
    TMapFontStyles FontStyle = 0;
    TMapColor FontColor = 0;
    QString OtherTitle;
    int32_t Angle = 0;
    int32_t TitOffset = 0;
    uint8_t Alignment = 0; // 0 none, 1 centre, 2 left, 3 right, 4-6 top, 7-9 bottom
    TMapColor BackColor = 0;
    bool operator==(const TMapTitle &) const = default;
};

class TMapAttributesPrim {
public:
    TMapApplySet Apply;
    bool Visible = false;
    TMapPoint Point;
    TMapTitle Title;

    // The values part of the save string (fields 3 to 23).
    QString GetAsString() const;
    // Raises EConvertError for a bad escape in the font name or other title.
    void SetAsString(const QString &S);
    void ApplyOtherPrim(const TMapAttributesPrim &Other);
    void Assign(const TMapAttributesPrim &Source) { SetAsString(Source.GetAsString()); }
    bool operator==(const TMapAttributesPrim &) const = default;

    // Reads the values part from a tokenizer positioned after field 2.
    void readFields(class TExtractParameter &P);
};

class TMapAttributes {
public:
    QString Name;
    int32_t LayerID = 0;
    std::unique_ptr<TMapAttributesPrim> Single;
    int32_t ParentTemplate = -1;
    int32_t AktualTemplate = -1;
    bool Predefined = false;

    TMapAttributes() = default;
    TMapAttributes(const TMapAttributes &Source) { Assign(Source); }
    TMapAttributes &operator=(const TMapAttributes &Source)
    {
        Assign(Source);
        return *this;
    }

    TMapAttributesPrim &CreateSingle();
    QString GetSaveString();
    // Raises EConvertError as TMapAttributesPrim::SetAsString.
    void SetSaveString(const QString &S);
    void Assign(const TMapAttributes &Source);
};

class TMapAttributesList {
public:
    int Count() const { return int(FItems.size()); }
    TMapAttributes *Add(std::unique_ptr<TMapAttributes> Item);
    void Insert(int Index, std::unique_ptr<TMapAttributes> Item);
    void Put(int Index, std::unique_ptr<TMapAttributes> Item);
    std::unique_ptr<TMapAttributes> Extract(TMapAttributes *Item);
    // Removes and frees the item; its former index, -1 when not held.
    int Remove(TMapAttributes *Item);
    int IndexOf(const TMapAttributes *Item) const;
    TMapAttributes *Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
    // Item 0 for an index at or beyond the count; none when the list is empty
    // or the index negative.
    TMapAttributes *Get(int Index) const;
    void Clear() { FItems.clear(); }
    void SortId();
    bool FindID(int32_t ID, int &Index) const;
    void AddFromString(const QString &S);
    void AddFromStrings(const QStringList &Strings);
    void LoadFromStrings(const QStringList &Strings);
    void SaveToStrings(QStringList &Strings) const;
    void NamesToStrings(QStringList &Strings, bool Nr) const;
    bool TemplateValid(int32_t ChildId, int32_t ParentId) const;

private:
    std::vector<std::unique_ptr<TMapAttributes>> FItems;
};

// The first template id; templates get 900000 + their place in the list.
inline constexpr int32_t kMapTemplateIdBase = 900000;
// The settings-file section of the templates.
inline constexpr const char *kKarteVorlagenSektion = "Karte-Vorlagen";
// The fixed roles of the built-in templates.
enum TMapTemplateNr : int32_t {
    mtStandard = 0,
    mtUnsichtbar = 1,
    mtMarkiert = 2,
    mtAufgeschlagen = 3,
    mtAusgangsort = 4,
    mtUnsichtbarAngezeigt = 5,
    mtLinieNormal = 6,
};

// The save strings of the ten built-in templates.
QStringList MapBuiltInTemplateLines();
// The templates of the settings file's section "Karte-Vorlagen" (a numbered
// list), or the built-in ones when it holds none.
void LoadMapTemplates(class IIni *Ini, TMapAttributesList &Templates);
// Applies Other with its template chain onto Attr, root first; a chain that
// comes back to a template already passed ends there.
void ApplyTemplateChain(const TMapAttributesList &Templates, TMapAttributesPrim &Attr,
                        const TMapAttributes &Other);
