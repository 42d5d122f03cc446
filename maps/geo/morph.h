#pragma once
// Morphs map the pixels of a picture onto the globe: the linear morph scales
// and shifts, the Beier-Neely morph bends the picture between pairs of
// control lines by field morphing.

#include "maps/geo/geo_types.h"
#include "maps/geo/root_classes.h"

#include <QPoint>
#include <functional>
#include <vector>

class TGStream;
class TGXML_Element;

class TGMorph : public TGRoot {
    G_CLASS_NAME(TGMorph)
public:
    std::function<void(TGMorph *Sender)> FOnChanged;

    virtual void WriteToStream(TGStream *aStream) {}
    virtual void ReadFromStream(TGStream *aStream) {}
    virtual void LoadFromXML(TGXML_Element *Element) {}
    virtual void SaveToXML(TGXML_Element *Element) {}
    virtual QPoint WorldToXY(const TGPointLL &ptLL) { return {}; }
    virtual TGPointLL XYToWorld(double X, double Y) { return {}; }
    virtual TGPointLL XYToWorld(const QPoint &pt)
    {
        return XYToWorld(static_cast<double>(pt.x()), static_cast<double>(pt.y()));
    }

protected:
    void Changed()
    {
        if (FOnChanged)
            FOnChanged(this);
    }
};

class TGLinearMorph : public TGMorph {
    G_CLASS_NAME(TGLinearMorph)
public:
    using TGMorph::XYToWorld;
    TGPointLL XYToWorld(double X, double Y) override;
    QPoint WorldToXY(const TGPointLL &ptLL) override;
    void WriteToStream(TGStream *aStream) override;
    void ReadFromStream(TGStream *aStream) override;
    void LoadFromXML(TGXML_Element *Element) override;
    void SaveToXML(TGXML_Element *Element) override;

    virtual void SetXYOffsets(int32_t X, int32_t Y);
    virtual void SetXYScaleFactor(double sfX, double sfY);

    int32_t OffsetX() const { return FOffsetX; }
    int32_t OffsetY() const { return FOffsetY; }
    double ScaleX() const { return FScaleX; }
    double ScaleY() const { return FScaleY; }
    void SetOffsetX(int32_t v) { SetXYOffsets(v, FOffsetY); }
    void SetOffsetY(int32_t v) { SetXYOffsets(FOffsetX, v); }
    void SetScaleX(double v) { SetXYScaleFactor(v, FScaleY); }
    void SetScaleY(double v) { SetXYScaleFactor(FScaleX, v); }
    void Translate(int32_t dX, int32_t dY);
    // New scales about the globe point (X, Y), which keeps its pixel.
    void ScaleAbout(double sfX, double sfY, int32_t X, int32_t Y);

protected:
    int32_t FOffsetY = 0;
    int32_t FOffsetX = 0;
    double FScaleY = 1.0;
    double FScaleX = 1.0;
};

struct TGControlPair {
    QPoint ImageStart;
    QPoint ImageEnd;
    TGPointLL WorldStart;
    TGPointLL WorldEnd;
};

class TGBeierNeelyMorph : public TGLinearMorph {
    G_CLASS_NAME(TGBeierNeelyMorph)
public:
    using TGMorph::XYToWorld;
    TGPointLL XYToWorld(double X, double Y) override;
    void WriteToStream(TGStream *aStream) override;
    void ReadFromStream(TGStream *aStream) override;
    void LoadFromXML(TGXML_Element *Element) override;
    void SaveToXML(TGXML_Element *Element) override;
    void SetXYOffsets(int32_t X, int32_t Y) override;
    void Assign(const TGRoot *Source) override;

    int Add();
    int Count() const { return static_cast<int>(FControlPairs.size()); }
    void Delete(int index);
    void Clear();
    std::vector<TGControlPair> &ControlPairs() { return FControlPairs; }

    double DistanceOffset = 0.2;
    double WeightExponent = 1.5;

private:
    std::vector<TGControlPair> FControlPairs;
};

// Powers as the morph computes them: exponent 0 gives 1, base 0 gives 0,
// whole exponents by repeated squaring, others by exp and ln.
double GPower(double base, double exponent);
