/*
 * Holds the layers of a map and converts them to and from lines of text whose first field says
 * what the line carries. Layers name each other by id, and TMapHandler's table turns an id into a
 * layer. ReadLocalsFromStream fills that table with publisher layers; TMapLayer reads its own
 * lines and calls itself for nested layers, which it stores in GlobalMapHandler under new ids.
 * That handler has to exist before such layers are read, else they are skipped, while writing uses
 * a table passed in. MapVerweisZerlegen separately splits a map reference into name and number.
 */
#include "maps/front/map_model.h"

#include "core/parameter_tokenizer.h"
#include "core/string_routines.h"
#include "core/text_codec.h"
#include "maps/geo/geo_types.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::unique_ptr<TMapHandler> GlobalMapHandler;

namespace {

// Nested layers deeper than this are skipped: a damaged file cannot run the
// reading out of stack.
constexpr int kMaxNesting = 64;

QString zahl(double V) { return QString::fromLatin1(FloatToStrG(V)); }

double zahlDef(const QString &S, double Def) { return StrToFloatDef(S.trimmed().toLatin1(), Def); }

// A name between double quotes with inner quotes doubled, then a comma;
// only the comma when empty.
QString namensFeld(const QString &Name)
{
    // The comma keeps the place of the empty name; without it a polygon's first longitude would be
    // read as its name.
    if (Name.isEmpty())
        return QStringLiteral(",");
    QString n = Name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QStringLiteral("\",");
}

// Skips a nested layer without keeping it: up to its "}" line.
void ueberspringeSchicht(const QStringList &Lines, int &Index)
{
    // Starts at 1 because the caller has already read the opening line. A further "+,{" adds one
    // and a "}" takes one off, so inner blocks are passed whole; a plain "+,12" does not count.
    int tiefe = 1;
    while (Index < Lines.size() && tiefe > 0) {
        TExtractParameter p(Lines.at(Index++));
        const QString tag = p.ExtractNextParameterStringKA();
        if (tag == u"}")
            --tiefe;
        else if (tag == u"+" && p.ExtractNextParameterStringKA() == u"{")
            ++tiefe;
    }
}

} // namespace

// --- TMapVisibleArea ---------------------------------------------------------

void TMapVisibleArea::Assign(const TMapVisibleArea &Source)
{
    MinLat = Source.MinLat;
    MinLong = Source.MinLong;
    MaxLat = Source.MaxLat;
    MaxLong = Source.MaxLong;
    IsDefined = Source.IsDefined;
}

void TMapVisibleArea::Begrenzen(const TMapVisibleArea &Limit)
{
    // The minima are tested in negated form because a comparison with NaN is false: a NaN minimum
    // is thus replaced by the limit too.
    if (!(MinLat >= Limit.MinLat))
        MinLat = Limit.MinLat;
    if (!(MinLong >= Limit.MinLong))
        MinLong = Limit.MinLong;
    if (MaxLat > Limit.MaxLat)
        MaxLat = Limit.MaxLat;
    if (MaxLong > Limit.MaxLong)
        MaxLong = Limit.MaxLong;
}

void TMapVisibleArea::NormiereArea()
{
    if (MinLat > MaxLat)
        std::swap(MinLat, MaxLat);
    if (MinLong > MaxLong)
        std::swap(MinLong, MaxLong);
}

void TMapVisibleArea::Clear()
{
    // A cleared area has this default extent and not zeros. IsDefined false keeps an
    // AktVisibleArea out of the written text.
    MinLat = 20;
    MinLong = 10;
    MaxLat = 60;
    MaxLong = 40;
    IsDefined = false;
}

QString TMapVisibleArea::GetSaveString() const
{
    return zahl(MinLat) + QLatin1Char(',') + zahl(MinLong) + QLatin1Char(',') + zahl(MaxLat)
           + QLatin1Char(',') + zahl(MaxLong);
}

// --- TMapTown, TMapPolygon ---------------------------------------------------

int32_t TMapTown::ReadFromLine(const QString &Line)
{
    TExtractParameter p(Line);
    const int32_t id = StrToIntTrim(p.ExtractNextParameterStringTA());
    Position.x = StrToIntTrim(p.ExtractNextParameterStringTA());
    Position.y = StrToIntTrim(p.ExtractNextParameterStringTA());
    bibl = p.ExtractNextParameterStringTA();
    bibl_2 = p.ExtractNextParameterStringTA();
    ancient = p.ExtractNextParameterStringTA();
    ancient_2 = p.ExtractNextParameterStringTA();
    return id;
}

QString TMapTown::Text() const
{
    return QLatin1Char('"') + (bibl.isEmpty() ? ancient : bibl) + QLatin1Char('"');
}

void TMapPolygon::Add(double Long, double Lat)
{
    // Longitude comes first here, but latitude in TMapVisibleArea's text. The closing comma lets
    // the next pair be appended directly.
    Data += zahl(Long) + QLatin1Char(',') + zahl(Lat) + QLatin1Char(',');
}

QString TMapPolygon::GetSaveString() const { return namensFeld(Name) + Data; }

// --- TIntegerList ------------------------------------------------------------

int32_t TIntegerList::Get(int Index) const
{
    return Index >= 0 && Index < Count() ? FItems[size_t(Index)] : 0;
}

void TIntegerList::Put(int Index, int32_t V)
{
    if (Index >= 0 && Index < Count())
        FItems[size_t(Index)] = V;
}

void TIntegerList::Insert(int Index, int32_t V)
{
    FItems.insert(FItems.begin() + std::clamp(Index, 0, Count()), V);
}

int TIntegerList::IndexOf(int32_t V) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), V);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

int32_t TIntegerList::Extract(int Index)
{
    if (Index < 0 || Index >= Count())
        return 0;
    const int32_t v = FItems[size_t(Index)];
    FItems.erase(FItems.begin() + Index);
    return v;
}

int TIntegerList::Remove(int32_t V)
{
    const int i = IndexOf(V);
    if (i >= 0)
        FItems.erase(FItems.begin() + i);
    return i;
}

void TIntegerList::Sort() { std::sort(FItems.begin(), FItems.end()); }

// --- TMapLayer ---------------------------------------------------------------

void TMapLayer::InitSubLayers()
{
    // Makes the list when missing and empties it either way, whereas the Init methods for areas,
    // polygon and attributes leave existing content alone.
    if (!SubLayers)
        SubLayers = std::make_unique<TMapLayerRefList>();
    SubLayers->Clear();
}

void TMapLayer::InitSubLayersAttributeModifikations()
{
    if (!SubLayersAttributeModifikations)
        SubLayersAttributeModifikations = std::make_unique<TMapAttributesList>();
    SubLayersAttributeModifikations->Clear();
}

void TMapLayer::InitMaxVisibleArea()
{
    if (!MaxVisibleArea)
        MaxVisibleArea = std::make_unique<TMapVisibleArea>();
}

void TMapLayer::InitAktVisibleArea()
{
    if (!AktVisibleArea)
        AktVisibleArea = std::make_unique<TMapVisibleArea>();
}

void TMapLayer::InitPolygon()
{
    if (!Polygon)
        Polygon = std::make_unique<TMapPolygon>();
}

void TMapLayer::InitAttributes()
{
    if (!Attributes)
        Attributes = std::make_unique<TMapAttributes>();
}

void TMapLayer::ClearArea(TMapVisibleArea *Area)
{
    if (Area)
        Area->Clear();
}

void TMapLayer::Delete(int32_t Id)
{
    if (SubLayers)
        SubLayers->Remove(Id);
}

void TMapLayer::ReadFromStrings(const QStringList &Lines, int &Index)
{
    readFromStrings(Lines, Index, 0);
}

void TMapLayer::readFromStrings(const QStringList &Lines, int &Index, int Depth)
{
    ClearArea(MaxVisibleArea.get());
    ClearArea(AktVisibleArea.get());
    InitSubLayers();
    InitSubLayersAttributeModifikations();
    // Index is shared with nested calls and moves past each line read, the closing "}" included,
    // so the caller goes on right behind the block. The end of the lines closes a layer as well.
    while (Index >= 0 && Index < Lines.size()) {
        const QString zeile = Lines.at(Index++);
        if (zeile.isEmpty())
            continue;
        TExtractParameter p(zeile);
        const QString tag = p.ExtractNextParameterStringKA();
        if (tag == u"M" || tag == u"A") {
            QStringList f;
            for (int i = 0; i < 4; ++i)
                f.append(p.ExtractNextParameterStringKA());
            // Tested before the area is created, so a line with too few values does not give the
            // layer an area.
            if (f.at(3).isEmpty())
                continue;
            const bool max = tag == u"M";
            if (max)
                InitMaxVisibleArea();
            else
                InitAktVisibleArea();
            TMapVisibleArea &a = max ? *MaxVisibleArea : *AktVisibleArea;
            a.MinLat = zahlDef(f.at(0), -180);
            a.MinLong = zahlDef(f.at(1), 180);
            a.MaxLat = zahlDef(f.at(2), -90);
            a.MaxLong = zahlDef(f.at(3), 90);
            a.NormiereArea();
            if (!max)
                a.IsDefined = true;
        } else if (tag == u"*") {
            bool ok = false;
            const int32_t id = p.ExtractNextParameterStringKA().trimmed().toInt(&ok);
            auto a = std::make_unique<TMapAttributes>();
            a->SetSaveString(p.Rest());
            // An entry with an unreadable id is kept under the smallest number, which SortId puts
            // in front.
            a->LayerID = ok ? id : std::numeric_limits<int32_t>::min();
            SubLayersAttributeModifikations->Add(std::move(a));
        } else if (tag == u"§") {
            InitAttributes();
            Attributes->SetSaveString(p.Rest());
            // The line carries no id, so the layer's own is used; a nested layer therefore gets
            // its LayerID before its lines are read.
            Attributes->LayerID = int32_t(LayerID);
        } else if (tag == u"Y") {
            InitPolygon();
            Polygon->Name = p.ExtractNextParameterStringKA();
            Polygon->Data = p.Rest();
        } else if (tag == u"+") {
            const QString feld = p.ExtractNextParameterStringKA();
            bool ok = false;
            const int32_t id = feld.trimmed().toInt(&ok);
            if (ok) {
                SubLayers->Add(id);
            } else if (feld == u"{") {
                // Without a handler there is no id to give. The whole block has to be passed over,
                // because its "}" would otherwise end this layer and cut off the lines that
                // follow.
                if (!GlobalMapHandler || Depth >= kMaxNesting) {
                    ueberspringeSchicht(Lines, Index);
                    continue;
                }
                auto neu = std::make_unique<TMapLayer>();
                TMapLayer *schicht = neu.get();
                const int32_t neueId = GlobalMapHandler->GetNextLayerID();
                schicht->LayerID = uint32_t(neueId);
                GlobalMapHandler->MapLayerSaveList.nhtSetNode(neueId, std::move(neu));
                schicht->readFromStrings(Lines, Index, Depth + 1);
                // mcUser makes writeToStrings write the layer out in full and lets
                // TMapHandler::Delete take it from the table. Its id is new at each reading, so a
                // "+" line could not refer to it by number.
                schicht->Creator = mcUser;
                SubLayers->Add(neueId);
                GlobalMapHandler->AllLayers.Add(neueId);
            }
        } else if (tag == u"}") {
            break;
        }
    }
    // A closing "}" leads here too; FindID's binary search needs this order.
    SubLayersAttributeModifikations->SortId();
}

void TMapLayer::WriteToStrings(QStringList &Lines, const TMapLayerSaveList &Table) const
{
    std::vector<const TMapLayer *> geschrieben{this};
    writeToStrings(Lines, Table, geschrieben, 0);
}

void TMapLayer::writeToStrings(QStringList &Lines, const TMapLayerSaveList &Table,
                               std::vector<const TMapLayer *> &Geschrieben, int Depth) const
{
    // Written whenever present, while the "A" line also needs IsDefined, which reading an "A" line
    // sets.
    if (MaxVisibleArea)
        Lines.append(QStringLiteral("M,") + MaxVisibleArea->GetSaveString());
    if (AktVisibleArea && AktVisibleArea->IsDefined)
        Lines.append(QStringLiteral("A,") + AktVisibleArea->GetSaveString());
    if (Polygon)
        Lines.append(QStringLiteral("Y,") + Polygon->GetSaveString());
    if (SubLayers) {
        for (int32_t id : SubLayers->Items()) {
            const TMapLayer *l = Table.nhtGetNode(id);
            if (!l)
                continue;
            if (l->Creator != mcPublisher) {
                // Each user layer is written once, inside the first layer
                // that names it: a layer that names itself or an ancestor
                // cannot make the text endless.
                if (std::find(Geschrieben.begin(), Geschrieben.end(), l) != Geschrieben.end()
                    || Depth >= kMaxNesting)
                    continue;
                Geschrieben.push_back(l);
                // A layer naming publisher layer 12 and then a user layer that names publisher
                // layer 13 gives the lines "+,12", "+,{", "+,13" and "},", with the user layer's
                // other lines inside the braces.
                Lines.append(QStringLiteral("+,{"));
                l->writeToStrings(Lines, Table, Geschrieben, Depth + 1);
                Lines.append(QStringLiteral("},"));
            } else {
                Lines.append(QStringLiteral("+,") + QString::number(id));
            }
        }
    }
    if (Attributes)
        Lines.append(QStringLiteral("§,") + Attributes->GetSaveString());
    if (SubLayersAttributeModifikations)
        for (int i = 0; i < SubLayersAttributeModifikations->Count(); ++i) {
            TMapAttributes *a = SubLayersAttributeModifikations->Get(i);
            // The save string has no id, so it goes in front, where the "*" branch of
            // readFromStrings takes it off first.
            Lines.append(QStringLiteral("*,") + QString::number(a->LayerID) + QLatin1Char(',')
                         + a->GetSaveString());
        }
}

// --- TMapHandler -------------------------------------------------------------

TMapHandler::TMapHandler()
{
    MapLayerSaveList.CreateTable(2000);
    // Only the default list is filled here. AttributesTemplates starts empty, and while it is,
    // ApplyToOther applies just the record passed to it.
    AttributesTemplatesDefault.LoadFromStrings(MapBuiltInTemplateLines());
}

TMapHandler::~TMapHandler() = default;

void TMapHandler::ReadLocalsFromStream(const QByteArray &Stream)
{
    for (const QString &zeile : MapDatasetLines(Stream)) {
        if (zeile.isEmpty())
            continue;
        auto l = std::make_unique<TMapLayer>();
        l->Creator = mcPublisher;
        l->Town = std::make_unique<TMapTown>();
        const int32_t id = l->Town->ReadFromLine(zeile);
        l->LayerID = uint32_t(id);
        MapLayerSaveList.nhtSetNode(id, std::move(l));
        AllLayers.Add(id);
    }
}

void TMapHandler::Delete(int32_t Id)
{
    // A publisher layer stays in the table and leaves only AllLayers, so layers that name it can
    // still be written. Ids of a deleted user layer may remain in other layers' lists;
    // writeToStrings passes over them.
    if (const TMapLayer *l = MapLayerSaveList.nhtGetNode(Id); l && l->Creator == mcUser)
        MapLayerSaveList.NodeDelete(Id);
    AllLayers.Remove(Id);
}

void TMapHandler::ApplyToOther(TMapAttributesPrim &Attr, const TMapAttributes &Other) const
{
    ApplyTemplateChain(AttributesTemplates, Attr, Other);
}

void TMapHandler::Clear()
{
    AttributesTemplates.Clear();
    AttributesTemplatesDefault.Clear();
    MapLayerSaveList.Clear();
    AllLayers.Clear();
}

// --- References and files ----------------------------------------------------

TMapVerweis MapVerweisZerlegen(const QString &FText, bool VomBenutzer)
{
    TMapVerweis v;
    if (FText == u".map:") {
        v.KeineKarte = true;
        return v;
    }
    v.Name = FText;
    const qsizetype dp = FText.indexOf(u':');
    // A drive letter stays part of the name.
    if (dp >= 2) {
        // "roads:12" gives the name "roads" and the number 12, while in "C:\a.map" the first colon
        // is at index 1 and the whole text remains the name.
        v.Name = FText.left(dp);
        v.Ort = StrToIntTrim(QStringView(FText).mid(dp + 1));
    }
    const bool pfad = v.Name.contains(u':') || v.Name.contains(u'\\') || v.Name.contains(u'/');
    if (VomBenutzer) {
        // A user's text counts as a file when the name holds a colon or slash of either kind and
        // no "$"; otherwise the name is kept without that mark.
        v.IstDatei = pfad && !v.Name.contains(u'$');
    } else if (pfad || v.Name.contains(QLatin1String(".."))) {
        // A work's text names a dataset of the work only.
        v.Name.clear();
        // The number goes with the name, so "../roads:12" from a work ends with an empty name and
        // 0.
        v.Ort = 0;
    }
    return v;
}

QStringList MapDatasetLines(const QByteArray &Bytes)
{
    return splitLines(decodeText(Bytes, TextEncoding::Ansi));
}

QByteArray MapDatasetBytes(const QStringList &Lines)
{
    // Uses the same code page as MapDatasetLines, so the "§" tag written here is recognised on
    // reading.
    return encodeText(joinLines(Lines), TextEncoding::Ansi, false);
}
