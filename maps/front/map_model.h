#pragma once
// The program-wide model of what a map may show: layers keyed by id (the
// places of the map module, its pictures, layers read from dataset text and
// lines the user draws) with the attribute templates; the dataset text of a
// ".map" file, the place list "Orte.txt" and the text of a map reference.

#include "maps/front/map_attributes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

struct TMapPosition {
    int32_t x = 0; // longitude, globe units
    int32_t y = 0; // latitude, globe units
    bool operator==(const TMapPosition &) const = default;
};

class TMapVisibleArea {
public:
    double MinLat = 0;
    double MinLong = 0;
    double MaxLat = 0;
    double MaxLong = 0;
    bool IsDefined = false;

    void Assign(const TMapVisibleArea &Source);
    // Keeps the area inside Limit.
    void Begrenzen(const TMapVisibleArea &Limit);
    void NormiereArea();
    void Clear();
    QString GetSaveString() const;
    bool operator==(const TMapVisibleArea &) const = default;
};

class TMapTown {
public:
    TMapPosition Position;
    QString bibl, bibl_2, ancient, ancient_2, dict, dict_name_cod, modern, modern_2;

    // One line of the place list; returns its id.
    int32_t ReadFromLine(const QString &Line);
    QString Text() const;
};

class TMapImage {
public:
    TMapPosition Position;
    TMapPosition Scale;
    QString Filename;
};

class TMapPolygon {
public:
    QString Name;
    QString Data;

    // A point in degrees.
    void Add(double Long, double Lat);
    QString GetSaveString() const;
};

// A list of layer ids.
class TIntegerList {
public:
    int Count() const { return int(FItems.size()); }
    void Add(int32_t V) { FItems.push_back(V); }
    int32_t Get(int Index) const;
    void Put(int Index, int32_t V);
    void Insert(int Index, int32_t V);
    int IndexOf(int32_t V) const;
    // Removes and returns the entry at Index.
    int32_t Extract(int Index);
    // Removes the first occurrence; its former index, -1 when not held.
    int Remove(int32_t V);
    int32_t Last() const { return FItems.empty() ? 0 : FItems.back(); }
    void Sort();
    void Clear() { FItems.clear(); }
    const std::vector<int32_t> &Items() const { return FItems; }

private:
    std::vector<int32_t> FItems;
};
using TMapLayerRefList = TIntegerList;

enum TMapCreator : uint8_t { mcPublisher, mcUser, mcPrg };

class TMapLayer;

// Id to owned object.
template<typename T> class TIntObjectHashTable {
public:
    void CreateTable(int Buckets) { FTable.reserve(size_t(std::max(Buckets, 1))); }
    bool NodeExists(int32_t Key, T *&Object) const
    {
        const auto it = FTable.find(Key);
        Object = it == FTable.end() ? nullptr : it->second.get();
        return Object != nullptr;
    }
    // False when the key is taken already; the object is freed then.
    bool NodeAdd(int32_t Key, std::unique_ptr<T> Object)
    {
        return FTable.emplace(Key, std::move(Object)).second;
    }
    // Replaces the object of an existing key, freeing the old one.
    bool NodeUpdate(int32_t Key, std::unique_ptr<T> Object)
    {
        const auto it = FTable.find(Key);
        if (it == FTable.end())
            return false;
        it->second = std::move(Object);
        return true;
    }
    void NodeDelete(int32_t Key) { FTable.erase(Key); }
    T *nhtGetNode(int32_t Key) const
    {
        T *o = nullptr;
        NodeExists(Key, o);
        return o;
    }
    void nhtSetNode(int32_t Key, std::unique_ptr<T> Object) { FTable[Key] = std::move(Object); }
    void Clear() { FTable.clear(); }
    int Count() const { return int(FTable.size()); }

private:
    std::unordered_map<int32_t, std::unique_ptr<T>> FTable;
};
using TMapLayerSaveList = TIntObjectHashTable<TMapLayer>;

class TMapLayer {
public:
    uint32_t LayerID = 0;
    QString Filename;
    TMapCreator Creator = mcPublisher;
    std::unique_ptr<TMapVisibleArea> MaxVisibleArea;
    std::unique_ptr<TMapVisibleArea> AktVisibleArea;
    std::unique_ptr<TMapTown> Town;
    std::unique_ptr<TMapImage> Image;
    std::unique_ptr<TMapPolygon> Polygon;
    std::unique_ptr<TMapLayerRefList> SubLayers;
    std::unique_ptr<TMapAttributes> Attributes;
    std::unique_ptr<TMapAttributesList> SubLayersAttributeModifikations;

    void InitSubLayers();
    void InitSubLayersAttributeModifikations();
    void InitMaxVisibleArea();
    void InitAktVisibleArea();
    void InitPolygon();
    void InitAttributes();
    static void ClearArea(TMapVisibleArea *Area);
    void Delete(int32_t Id);
    // Reads dataset text from line Index on; nested layers go into the
    // handler's table. Raises EConvertError for a bad attribute escape.
    void ReadFromStrings(const QStringList &Lines, int &Index);
    void WriteToStrings(QStringList &Lines, const TMapLayerSaveList &Table) const;

private:
    void readFromStrings(const QStringList &Lines, int &Index, int Depth);
    void writeToStrings(QStringList &Lines, const TMapLayerSaveList &Table,
                        std::vector<const TMapLayer *> &Geschrieben, int Depth) const;
};

class TMapPrevHandler {
public:
    virtual ~TMapPrevHandler() = default;
};

class TMapHandler : public TMapPrevHandler {
public:
    TMapHandler();
    ~TMapHandler() override;

    int32_t AktLayerID = 10000;
    int32_t AktPolyNr = 1;
    bool isInitDone = false;
    TMapLayerSaveList MapLayerSaveList;
    TMapLayerRefList AllLayers;
    TMapAttributesList AttributesTemplates;
    TMapAttributesList AttributesTemplatesDefault;

    int32_t GetNextLayerID() { return AktLayerID++; }
    int32_t GetNextPolyNr() { return AktPolyNr++; }
    // The place list "Orte.txt".
    void ReadLocalsFromStream(const QByteArray &Stream);
    void Delete(int32_t Id);
    void ApplyToOther(TMapAttributesPrim &Attr, const TMapAttributes &Other) const;
    void Clear();
};

// Created by the first map window, freed when the program ends.
extern std::unique_ptr<TMapHandler> GlobalMapHandler;

// The text of a map reference: a dataset name, optionally ":" and a place id.
struct TMapVerweis {
    QString Name;
    int32_t Ort = 0;         // 0 for none
    bool IstDatei = false;   // a dataset file of the user, not of the work
    bool KeineKarte = false; // ".map:": the passage has no map
};
// A reference from the user (file dialog, favourites, saved desktops) may
// name a file of the user's; one from a work's text names a dataset of the
// work only, and a name that would leave the work's folder gives an empty
// name.
TMapVerweis MapVerweisZerlegen(const QString &FText, bool VomBenutzer);

// Dataset text lines from file bytes (byte-order marks honoured, ANSI else).
QStringList MapDatasetLines(const QByteArray &Bytes);
// File bytes of dataset lines: ANSI, CR LF.
QByteArray MapDatasetBytes(const QStringList &Lines);
