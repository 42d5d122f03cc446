#pragma once
// The record accessor through which a map object reads and writes the fixed
// record, the attribute texts and the data stream of one object in its store.
// The spatial database supplies the implementation.

#include "maps/geo/geo_stream.h"
#include "maps/geo/geo_types.h"
#include "maps/geo/root_classes.h"

#include <QByteArray>

enum TGObjectKind : uint8_t { tgokPoint = 0, tgokPoly = 1, tgokRaster = 2 };

class TGDataLink : public TGRoot {
    G_CLASS_NAME(TGDataLink)
public:
    virtual TGPointLL GetCentroid() = 0;
    virtual double GetDateTime() = 0;
    virtual TGMER GetMER() = 0;
    virtual TGPrimaryKey GetPrimaryKey() = 0;
    virtual uint8_t GetKind() = 0;
    virtual void SetCentroid(const TGPointLL &Value) = 0;
    virtual void SetDateTime(double Value) = 0;
    virtual void SetMER(const TGMER &Value) = 0;
    virtual void SetKind(uint8_t Value) = 0;
    // The record keeps the presenter as a signed 16-bit number: reading
    // sign-extends it, writing keeps the low 16 bits.
    virtual int32_t GetPresenterID() = 0;
    virtual uint32_t GetAttributeID() = 0;
    virtual uint32_t GetDataID() = 0;
    virtual QByteArray GetObjectDataCSL() = 0;
    virtual uint8_t GetState() = 0;
    virtual QByteArray GetUserID() = 0;
    virtual void SetPresenterID(int32_t Value) = 0;
    virtual void SetAttributeID(uint32_t Value) = 0;
    virtual void SetDataID(uint32_t Value) = 0;
    virtual void SetObjectDataCSL(const QByteArray &Value) = 0;
    virtual void SetState(uint8_t Value) = 0;
    virtual void SetUserID(const QByteArray &Value) = 0;
    virtual void WriteRecord() = 0;
    virtual void ReadRecord() = 0;
    virtual void Clear() = 0;
    virtual void Delete() = 0;
    virtual void Post() = 0;
    // Rewinds the stream and fills it with the object's data stream.
    virtual void ReadDataStream(TGStream *aStream) = 0;
    // Stores the stream's whole contents as the object's data stream.
    virtual void WriteDataStream(TGStream *aStream) = 0;

    bool Modified() const { return FModified; }
    void SetModified(bool Value) { FModified = Value; }

protected:
    bool FModified = false;
};
