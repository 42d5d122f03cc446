#pragma once
// What the map objects need of the map display: the display layer with its
// selection, the object source that serves a layer's objects, and the globe
// that projects and draws them. The display implements these.

#include "maps/geo/geo_types.h"
#include "maps/geo/root_classes.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QUuid>
#include <vector>

class IGMapPoint;
class TGBitmap;
class TGChainStore;
class TGStream;
class TGXML_Element;

// A layer of the display as the objects see it.
class TGLayer {
public:
    virtual ~TGLayer() = default;
    virtual bool IsSelected(TGPrimaryKey key) = 0;
    virtual void SetSelected(TGPrimaryKey key, bool selected) = 0;
    // The layer's opacity after the display's own adjustments, 0-255.
    virtual uint8_t AdjustedAlpha() { return 255; }
};

class TGObjectSource;

// The objects of an area, by primary key.
class TGObjectIterator {
public:
    explicit TGObjectIterator(TGObjectSource *source) : FSource(source) {}
    std::vector<TGPrimaryKey> Keys;
    TGObjectSource *Source() const { return FSource; }
    TGRef<IGMapPoint> First();
    TGRef<IGMapPoint> Next();

private:
    TGObjectSource *FSource;
    size_t FIndex = 0;
};

// Serves the objects of one display layer. The defaults do nothing; a
// source over a store overrides what it supports.
class TGObjectSource : public TGRoot {
    G_CLASS_NAME(TGObjectSource)
public:
    TGLayer *Layer() const { return FLayer; }
    void SetLayer(TGLayer *layer) { FLayer = layer; }

    virtual int ObjectCount() { return 0; }
    virtual QUuid UniqueID() const { return FUniqueID; }
    virtual void SetUniqueID(const QUuid &id) { FUniqueID = id; }
    // Editing an object starts and ends.
    virtual void EditObject(IGMapPoint *obj) {}
    virtual void EndEditObject(IGMapPoint *obj) {}
    virtual void Post() {}
    virtual TGPrimaryKey First() { return 0; }
    virtual TGPrimaryKey Next(TGPrimaryKey key) { return 0; }
    virtual TGRef<IGMapPoint> ByPrimaryKey(TGPrimaryKey key);
    virtual TGObjectIterator *NewIterator(const TGMER &aMER) { return new TGObjectIterator(this); }
    virtual void ForEach(const TGMER &aMER, const TGSearchCallback &callback) {}
    virtual void Clear() {}
    virtual void Delete() {}
    virtual void Add(IGMapPoint *obj) {}
    virtual void Remove(IGMapPoint *obj) {}
    virtual TGMER DataMER() { return {}; }
    virtual bool IsValid() { return true; }
    virtual bool IsTemporary() { return true; }
    // Pictures kept with the layer, by name without folder.
    virtual bool ImageByName(TGBitmap &image, const QString &name) { return false; }
    // Stores a picture file with the layer and returns the stored name.
    virtual QString ImportImage(const QString &fileName) { return fileName; }
    virtual void ImportImageStream(const QString &name, TGStream *stream) {}
    virtual void ExportImageStream(const QString &name, TGStream *stream) {}
    virtual void LoadFromXML(TGXML_Element *element) {}
    virtual void SaveToXML(TGXML_Element *element) {}

    // Name=value items; the display keeps its presenters here.
    QList<QByteArray> MetaData;
    // Objects smaller than this are left out of area searches.
    int32_t CullSize = 0;

private:
    TGLayer *FLayer = nullptr;
    QUuid FUniqueID;
};

// The globe control: projection and drawing.
class TGGlobe {
public:
    virtual ~TGGlobe() = default;
    // The device point of a globe point; false when it is not visible.
    virtual bool Project(const TGPointLL &pt, QPoint &device) = 0;
    // Device pixels per globe unit.
    virtual double ScaleFactor() = 0;
    virtual void DrawEllipse(const QRect &deviceRect) = 0;
    virtual void DrawChainStore(TGChainStore *chains, bool closed) = 0;
    // A triangle of the bitmap (texture pixels) laid onto three globe points.
    virtual void DrawTextureTriangle(const QPoint texture[3], const TGPointLL world[3],
                                     TGBitmap *bitmap, bool selected) = 0;
    virtual bool TriangleVisible(const TGPointLL &a, const TGPointLL &b, const TGPointLL &c) = 0;
};
