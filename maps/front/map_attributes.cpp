/*
 * Turns display attributes into one line of comma-separated text and back, keeps them in a list of
 * templates and overlays one record on another. A line goes through SetSaveString, which takes
 * name and parent and then hands the same tokenizer to readFields for the values; GetSaveString
 * builds the line in the same order. ParentTemplate is an index into the template list, not a
 * LayerID, and TemplateValid and ApplyTemplateChain follow it upwards. The list owns its items,
 * and FindID needs them sorted by LayerID, which AddFromStrings sees to.
 */
#include "maps/front/map_attributes.h"

#include "core/code_pages.h"
#include "core/configuration_io.h"
#include "core/ini_engine.h"
#include "core/parameter_tokenizer.h"
#include "core/text_codec.h"
#include "core/string_routines.h"

#include <algorithm>
#include <set>

namespace {

QString hex8(TMapColor C) { return QStringLiteral("%1").arg(C, 8, 16, QLatin1Char('0')).toUpper(); }

QString bit(bool B) { return B ? QStringLiteral("1") : QStringLiteral("0"); }

// An 8-bit text field: in the ANSI code page, escaped, between quotes;
// nothing when empty.
QString escapedField(const QString &S)
{
    if (S.isEmpty())
        return {};
    return QLatin1Char('"') + ansiToUnicode(EscapeStrA(unicodeToAnsi(S))) + QLatin1Char('"');
}

QString unescapedField(const QString &S) { return ansiToUnicode(UnescapeStrA(unicodeToAnsi(S))); }

int32_t decimalField(TExtractParameter &P)
{
    return StrToIntTrim(P.ExtractNextParameterStringKA());
}

TMapColor hexField(TExtractParameter &P)
{
    // A field that is empty, no hex number or too large for 32 bits reads as 0, which is black.
    bool ok = false;
    const uint32_t v = P.ExtractNextParameterStringKA().trimmed().toUInt(&ok, 16);
    return ok ? v : 0;
}

bool bitField(TExtractParameter &P) { return P.ExtractNextParameterStringKA() == u"1"; }

void setStyle(TMapFontStyles &S, TMapFontStyle Style, bool On)
{
    // Changes one bit and leaves the others: with bold and italic set (3), switching bold off
    // gives 2. The cast brings the int result back to the 8-bit set.
    S = On ? TMapFontStyles(S | (1u << Style)) : TMapFontStyles(S & ~(1u << Style));
}

bool hasStyle(TMapFontStyles S, TMapFontStyle Style) { return (S >> Style) & 1u; }

} // namespace

// --- TMapAttributesPrim ------------------------------------------------------

QString TMapAttributesPrim::GetAsString() const
{
    // Character n stands for TMapApply value n, so a mask beginning 011 sets point type and point
    // size but not visibility. Renumbering the enum would change the meaning of saved lines.
    QString mask;
    for (int i = 0; i < kMapApplyCount; ++i)
        mask += bit(Apply.Has(TMapApply(i)));
    // The order of these 21 fields is the text format and has to match readFields step for step;
    // halo and opaque stand after the alignment, apart from the other four styles.
    const QStringList felder{
        mask,
        bit(Visible),
        QString::number(Point.PointType),
        QString::number(Point.PointSize),
        hex8(Point.BrushColor),
        QString::number(Point.PenWidth),
        hex8(Point.PenColor),
        escapedField(Title.FontName),
        QString::number(Title.FontSize),
        bit(hasStyle(Title.FontStyle, mfsBold)),
        bit(hasStyle(Title.FontStyle, mfsItalic)),
        bit(hasStyle(Title.FontStyle, mfsUnderline)),
        bit(hasStyle(Title.FontStyle, mfsStrikeOut)),
        hex8(Title.FontColor),
        QString::number(Title.Angle),
        QString::number(Title.TitOffset),
        QString::number(Title.Alignment),
        bit(hasStyle(Title.FontStyle, mfsHalo)),
        bit(hasStyle(Title.FontStyle, mfsOpaque)),
        hex8(Title.BackColor),
        escapedField(Title.OtherTitle),
    };
    return felder.join(QLatin1Char(',')) + QLatin1Char(',');
}

void TMapAttributesPrim::readFields(TExtractParameter &P)
{
    // A shorter mask is accepted: values it does not reach stay out of Apply, and characters after
    // the twentieth are ignored.
    const QString mask = P.ExtractNextParameterStringKA();
    Apply = {};
    for (int i = 0; i < kMapApplyCount; ++i)
        if (i < mask.size() && mask.at(i) == u'1')
            Apply.Include(TMapApply(i));
    Visible = bitField(P);
    Point.PointType = uint8_t(decimalField(P));
    Point.PointSize = decimalField(P);
    Point.BrushColor = hexField(P);
    Point.PenWidth = decimalField(P);
    Point.PenColor = hexField(P);
    Title.FontName = unescapedField(P.ExtractNextParameterStringKA());
    Title.FontSize = decimalField(P);
    // setStyle changes a single bit, and the six flags below do not cover the whole byte, so the
    // set is emptied first.
    Title.FontStyle = 0;
    setStyle(Title.FontStyle, mfsBold, bitField(P));
    setStyle(Title.FontStyle, mfsItalic, bitField(P));
    setStyle(Title.FontStyle, mfsUnderline, bitField(P));
    setStyle(Title.FontStyle, mfsStrikeOut, bitField(P));
    Title.FontColor = hexField(P);
    Title.Angle = decimalField(P);
    Title.TitOffset = decimalField(P);
    Title.Alignment = uint8_t(decimalField(P));
    setStyle(Title.FontStyle, mfsHalo, bitField(P));
    setStyle(Title.FontStyle, mfsOpaque, bitField(P));
    Title.BackColor = hexField(P);
    Title.OtherTitle = unescapedField(P.ExtractNextParameterStringKA());
}

void TMapAttributesPrim::SetAsString(const QString &S)
{
    TExtractParameter p(S);
    readFields(p);
}

void TMapAttributesPrim::ApplyOtherPrim(const TMapAttributesPrim &Other)
{
    // Other's mask decides what is copied; this record's own Apply is neither asked nor changed.
    // If Other sets only maFontColor, everything but the font colour stays.
    const TMapApplySet &a = Other.Apply;
    if (a.Has(maVisible))
        Visible = Other.Visible;
    if (a.Has(maPointType))
        Point.PointType = Other.Point.PointType;
    if (a.Has(maPointSize))
        Point.PointSize = Other.Point.PointSize;
    if (a.Has(maBrushColor))
        Point.BrushColor = Other.Point.BrushColor;
    if (a.Has(maPenColor))
        Point.PenColor = Other.Point.PenColor;
    if (a.Has(maPenWidth))
        Point.PenWidth = Other.Point.PenWidth;
    if (a.Has(maFontName))
        Title.FontName = Other.Title.FontName;
    if (a.Has(maFontSize))
        Title.FontSize = Other.Title.FontSize;
    // Each style has its own mask member, so a record can switch bold off and leave italic alone.
    const struct {
        TMapApply member;
        TMapFontStyle style;
    } stile[] = {{maFontStyleBold, mfsBold},           {maFontStyleItalic, mfsItalic},
                 {maFontStyleUnderline, mfsUnderline}, {maFontStyleStrikeOut, mfsStrikeOut},
                 {maFontStyleOpaque, mfsOpaque},       {maFontStyleHalo, mfsHalo}};
    for (const auto &s : stile)
        if (a.Has(s.member))
            setStyle(Title.FontStyle, s.style, hasStyle(Other.Title.FontStyle, s.style));
    if (a.Has(maFontColor))
        Title.FontColor = Other.Title.FontColor;
    if (a.Has(maAngle))
        Title.Angle = Other.Title.Angle;
    if (a.Has(maOffset))
        Title.TitOffset = Other.Title.TitOffset;
    if (a.Has(maAlignment))
        Title.Alignment = Other.Title.Alignment;
    if (a.Has(maBackColor))
        Title.BackColor = Other.Title.BackColor;
    if (a.Has(maOtherTitle))
        Title.OtherTitle = Other.Title.OtherTitle;
}

// --- TMapAttributes ----------------------------------------------------------

TMapAttributesPrim &TMapAttributes::CreateSingle()
{
    if (!Single)
        Single = std::make_unique<TMapAttributesPrim>();
    return *Single;
}

QString TMapAttributes::GetSaveString()
{
    // A record without values still gives a full line, because a default set is created here; this
    // is why the method is not const.
    CreateSingle();
    // A quote inside the name is doubled, so that no field shifts.
    QString name = Name;
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const QString feld = Name.isEmpty() ? QString() : QLatin1Char('"') + name + QLatin1Char('"');
    return feld + QLatin1Char(',') + QString::number(ParentTemplate) + QLatin1Char(',')
           + Single->GetAsString();
}

void TMapAttributes::SetSaveString(const QString &S)
{
    CreateSingle();
    TExtractParameter p(S);
    Name = p.ExtractNextParameterStringKA();
    bool ok = false;
    const int32_t parent = p.ExtractNextParameterStringKA().trimmed().toInt(&ok);
    // -1 means no parent. Falling back to 0 instead would tie the record to the first template.
    ParentTemplate = ok ? parent : -1;
    Single->readFields(p);
}

void TMapAttributes::Assign(const TMapAttributes &Source)
{
    if (&Source == this)
        return;
    // Copying goes through the save string, so the values arrive as the text form can hold them.
    // GetSaveString may create Single, so it runs on a local copy and Source stays as it is.
    TMapAttributes quelle;
    quelle.Name = Source.Name;
    quelle.ParentTemplate = Source.ParentTemplate;
    if (Source.Single)
        quelle.Single = std::make_unique<TMapAttributesPrim>(*Source.Single);
    SetSaveString(quelle.GetSaveString());
    // These three are not part of the save string and have to be carried over separately.
    AktualTemplate = Source.AktualTemplate;
    Predefined = Source.Predefined;
    LayerID = Source.LayerID;
}

// --- TMapAttributesList ------------------------------------------------------

TMapAttributes *TMapAttributesList::Add(std::unique_ptr<TMapAttributes> Item)
{
    // The returned pointer stays good while the list grows, because the vector moves the owning
    // pointers and not the items; it ends when the item is removed or replaced.
    FItems.push_back(std::move(Item));
    return FItems.back().get();
}

void TMapAttributesList::Insert(int Index, std::unique_ptr<TMapAttributes> Item)
{
    Index = std::clamp(Index, 0, Count());
    FItems.insert(FItems.begin() + Index, std::move(Item));
}

void TMapAttributesList::Put(int Index, std::unique_ptr<TMapAttributes> Item)
{
    // Outside the range nothing is stored, and the item passed in is freed.
    if (Index >= 0 && Index < Count())
        FItems[size_t(Index)] = std::move(Item);
}

std::unique_ptr<TMapAttributes> TMapAttributesList::Extract(TMapAttributes *Item)
{
    const int i = IndexOf(Item);
    if (i < 0)
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the item the caller is to own.
    std::unique_ptr<TMapAttributes> r = std::move(FItems[size_t(i)]);
    FItems.erase(FItems.begin() + i);
    return r;
}

int TMapAttributesList::Remove(TMapAttributes *Item)
{
    const int i = IndexOf(Item);
    if (i >= 0)
        FItems.erase(FItems.begin() + i);
    return i;
}

int TMapAttributesList::IndexOf(const TMapAttributes *Item) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)].get() == Item)
            return i;
    return -1;
}

TMapAttributes *TMapAttributesList::Get(int Index) const
{
    if (FItems.empty() || Index < 0)
        return nullptr;
    return Index < Count() ? FItems[size_t(Index)].get() : FItems.front().get();
}

void TMapAttributesList::SortId()
{
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const auto &a, const auto &b) { return a->LayerID < b->LayerID; });
}

bool TMapAttributesList::FindID(int32_t ID, int &Index) const
{
    // Binary search, valid only on a list sorted by LayerID. On a miss Index is the place where
    // the ID would go in, which is Count() when all ids are smaller.
    const auto it = std::lower_bound(FItems.begin(), FItems.end(), ID,
                                     [](const auto &a, int32_t id) { return a->LayerID < id; });
    Index = int(it - FItems.begin());
    return it != FItems.end() && (*it)->LayerID == ID;
}

void TMapAttributesList::AddFromString(const QString &S) { AddFromStrings(splitLines(S)); }

void TMapAttributesList::AddFromStrings(const QStringList &Strings)
{
    // The count before the first addition is the base of the new ids: with three templates held,
    // the first line becomes 900003.
    const int vorher = Count();
    for (int i = 0; i < Strings.size(); ++i) {
        if (Strings.at(i).isEmpty())
            continue;
        auto a = std::make_unique<TMapAttributes>();
        a->SetSaveString(Strings.at(i));
        a->LayerID = vorher + i + kMapTemplateIdBase;
        Add(std::move(a));
    }
    SortId();
}

void TMapAttributesList::LoadFromStrings(const QStringList &Strings)
{
    Clear();
    AddFromStrings(Strings);
}

void TMapAttributesList::SaveToStrings(QStringList &Strings) const
{
    Strings.clear();
    // The lines carry no LayerID; AddFromStrings gives it anew from the line's position.
    for (const auto &a : FItems)
        Strings.append(a->GetSaveString());
}

void TMapAttributesList::NamesToStrings(QStringList &Strings, bool Nr) const
{
    Strings.clear();
    for (int i = 0; i < Count(); ++i)
        Strings.append(Nr ? QString::number(i + 1) + QStringLiteral(". ") + FItems[size_t(i)]->Name
                          : FItems[size_t(i)]->Name);
}

bool TMapAttributesList::TemplateValid(int32_t ChildId, int32_t ParentId) const
{
    // Walks from the intended parent upwards and refuses when ChildId turns up. If template 5 has
    // parent 3, TemplateValid(3, 5) goes from 5 to 3 and returns false; a negative ParentId passes
    // at once.
    std::set<int32_t> gesehen;
    for (int32_t id = ParentId; id >= 0;) {
        // A chain that returns to a template already passed never ends.
        if (id == ChildId || !gesehen.insert(id).second)
            return false;
        const TMapAttributes *t = Get(id);
        if (!t)
            return true;
        id = t->ParentTemplate;
    }
    return true;
}

QStringList MapBuiltInTemplateLines() { return StandardKarteVorlagen(); }

void LoadMapTemplates(IIni *Ini, TMapAttributesList &Templates)
{
    QStringList zeilen;
    if (Ini) {
        Ini->SetCurSubKey(QString::fromLatin1(kKarteVorlagenSektion));
        Ini->ReadNumberedList(zeilen, QString());
    }
    Templates.LoadFromStrings(zeilen.isEmpty() ? MapBuiltInTemplateLines() : zeilen);
}

void ApplyTemplateChain(const TMapAttributesList &Templates, TMapAttributesPrim &Attr,
                        const TMapAttributes &Other)
{
    // The chain from Other up to its root, each template once.
    std::vector<const TMapAttributes *> kette{&Other};
    // Templates are remembered by address, not by index: Get answers an index past the end with
    // item 0, so different numbers can mean the same template.
    std::set<const TMapAttributes *> gesehen{&Other};
    for (int32_t p = Other.ParentTemplate; p >= 0;) {
        const TMapAttributes *t = Templates.Get(p);
        if (!t || !gesehen.insert(t).second)
            break;
        kette.push_back(t);
        p = t->ParentTemplate;
    }
    // Runs from the root back to Other, so the nearer record wins: with Other below template 3 and
    // 3 below 0, the order is 0, 3, Other. Records without Single add nothing.
    for (auto it = kette.rbegin(); it != kette.rend(); ++it)
        if ((*it)->Single)
            Attr.ApplyOtherPrim(*(*it)->Single);
}
