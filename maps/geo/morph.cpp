/*
 * Maps picture pixels to globe units by a scale and an offset on each axis, and can then bend the
 * result with pairs of control lines. The bending morph builds on the linear one: it starts from
 * the same scaled and shifted point, and its stream and XML forms hold the linear part ahead of
 * the pairs. Setting or translating the offset goes through the virtual SetXYOffsets, so the
 * control lines travel with the picture. For that reason loading sets the offset before the new
 * pairs are filled in.
 */
#include "maps/geo/morph.h"

#include "maps/geo/stream_reader_writer.h"
#include "maps/geo/xml_document.h"

#include <cmath>
#include <limits>

double GPower(double base, double exponent)
{
    if (exponent == 0.0)
        return 1.0;
    if (base == 0.0 && exponent > 0.0)
        return 0.0;
    if (std::trunc(exponent) == exponent
        && std::fabs(exponent) <= std::numeric_limits<int32_t>::max()) {
        // Squares b once per binary digit of n and multiplies in the squares whose digit is 1:
        // exponent 5 is binary 101, so the result is base times base^4. A negative exponent is
        // handled at the end as a reciprocal.
        int64_t n = static_cast<int64_t>(std::fabs(exponent));
        double result = 1.0, b = base;
        while (n > 0) {
            if (n & 1)
                result *= b;
            b *= b;
            n >>= 1;
        }
        return exponent < 0 ? 1.0 / result : result;
    }
    return std::exp(exponent * std::log(base));
}

// --- linear ---

TGPointLL TGLinearMorph::XYToWorld(double X, double Y)
{
    // Rounds before the offset is added: pixel 3 at scale 2.4 and offset 100 gives 7.2, then 7,
    // then 107.
    return {GClamp32(GRound(X * FScaleX) + FOffsetX), GClamp32(GRound(Y * FScaleY) + FOffsetY), 0};
}

QPoint TGLinearMorph::WorldToXY(const TGPointLL &ptLL)
{
    // TGBeierNeelyMorph inherits this, so it undoes scale and offset only and takes no account of
    // control pairs.
    return {GRound32((static_cast<double>(ptLL.iLongX) - FOffsetX) / FScaleX),
            GRound32((static_cast<double>(ptLL.iLatY) - FOffsetY) / FScaleY)};
}

void TGLinearMorph::SetXYOffsets(int32_t X, int32_t Y)
{
    FOffsetX = X;
    FOffsetY = Y;
    Changed();
}

void TGLinearMorph::SetXYScaleFactor(double sfX, double sfY)
{
    FScaleX = sfX;
    FScaleY = sfY;
    Changed();
}

void TGLinearMorph::Translate(int32_t dX, int32_t dY)
{
    // Adds in 64 bits and clamps, then goes through the virtual setter so that a bending morph
    // moves its control lines too.
    SetXYOffsets(GClamp32(static_cast<int64_t>(FOffsetX) + dX),
                 GClamp32(static_cast<int64_t>(FOffsetY) + dY));
}

void TGLinearMorph::ScaleAbout(double sfX, double sfY, int32_t X, int32_t Y)
{
    // Written as a negated range so that a NaN scale is refused as well.
    if (!(sfX >= 0.01 && sfX <= 1000))
        return;
    // Needs the old scales, so the offsets come first. With offset 0, scale 2 and X = 100 the
    // fixed pixel is 50; new scale 4 gives offset 100 + 4 * (0 - 100) / 2 = -100, and (100 + 100)
    // / 4 is 50 again.
    FOffsetX = GRound32(X + sfX * (static_cast<double>(FOffsetX) - X) / FScaleX);
    FOffsetY = GRound32(Y + (static_cast<double>(FOffsetY) - Y) / FScaleY * sfY);
    FScaleX = sfX;
    FScaleY = sfY;
    Changed();
}

void TGLinearMorph::WriteToStream(TGStream *aStream)
{
    TGStreamWriter w(aStream);
    w.WriteInteger(FOffsetX);
    w.WriteInteger(FOffsetY);
    w.WriteDouble(FScaleX);
    w.WriteDouble(FScaleY);
}

void TGLinearMorph::ReadFromStream(TGStream *aStream)
{
    TGStreamReader r(aStream);
    // All four values are read, in the order WriteToStream wrote them, before the first setter
    // runs and reports a change.
    const int32_t ox = r.ReadInteger();
    const int32_t oy = r.ReadInteger();
    const double sx = r.ReadDouble();
    const double sy = r.ReadDouble();
    SetOffsetX(ox);
    SetOffsetY(oy);
    SetScaleX(sx);
    SetScaleY(sy);
}

void TGLinearMorph::LoadFromXML(TGXML_Element *Element)
{
    if (!Element)
        return;
    SetOffsetX(Element->IntAttribute("OffsetX", 0));
    SetOffsetY(Element->IntAttribute("OffsetY", 0));
    SetScaleX(Element->FloatAttribute("ScaleX", 1.0));
    SetScaleY(Element->FloatAttribute("ScaleY", 1.0));
}

void TGLinearMorph::SaveToXML(TGXML_Element *Element)
{
    if (!Element)
        return;
    // These defaults must equal those in LoadFromXML, or a value left at its default could read
    // back differently.
    Element->AddIntAttribute("OffsetX", FOffsetX, 0);
    Element->AddIntAttribute("OffsetY", FOffsetY, 0);
    Element->AddFloatAttribute("ScaleX", FScaleX, 1.0);
    Element->AddFloatAttribute("ScaleY", FScaleY, 1.0);
}

// --- Beier-Neely ---

int TGBeierNeelyMorph::Add()
{
    // Both image points of a new pair are 0,0, a line without length, which XYToWorld skips until
    // the caller sets them.
    FControlPairs.push_back({});
    return Count() - 1;
}

void TGBeierNeelyMorph::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    FControlPairs.erase(FControlPairs.begin() + index);
}

void TGBeierNeelyMorph::Clear()
{
    FControlPairs.clear();
    Changed();
}

void TGBeierNeelyMorph::SetXYOffsets(int32_t X, int32_t Y)
{
    // World ends shift by the same amount as the offset while image ends stay: going from offset
    // 100 to 130 takes a world longitude of 500 to 530.
    const int64_t dX = static_cast<int64_t>(X) - FOffsetX;
    const int64_t dY = static_cast<int64_t>(Y) - FOffsetY;
    if (dX == 0 && dY == 0)
        return;
    for (TGControlPair &p : FControlPairs) {
        p.WorldStart.iLongX = GClamp32(p.WorldStart.iLongX + dX);
        p.WorldStart.iLatY = GClamp32(p.WorldStart.iLatY + dY);
        p.WorldEnd.iLongX = GClamp32(p.WorldEnd.iLongX + dX);
        p.WorldEnd.iLatY = GClamp32(p.WorldEnd.iLatY + dY);
    }
    FOffsetX = X;
    FOffsetY = Y;
    Changed();
}

TGPointLL TGBeierNeelyMorph::XYToWorld(double X, double Y)
{
    using LD = long double;
    LD bx = X * static_cast<LD>(FScaleX) + FOffsetX;
    LD by = Y * static_cast<LD>(FScaleY) + FOffsetY;
    LD sumX = 0, sumY = 0, sumW = 0;
    for (const TGControlPair &p : FControlPairs) {
        // The image line is put into globe units by the same scale and offset as the point, so
        // both can be compared directly.
        const LD sx = p.ImageStart.x() * static_cast<LD>(FScaleX) + FOffsetX;
        const LD sy = p.ImageStart.y() * static_cast<LD>(FScaleY) + FOffsetY;
        const LD ex = p.ImageEnd.x() * static_cast<LD>(FScaleX) + FOffsetX;
        const LD ey = p.ImageEnd.y() * static_cast<LD>(FScaleY) + FOffsetY;
        const LD dx = sx - ex, dy = sy - ey;
        const LD dLen2 = dx * dx + dy * dy;
        if (dLen2 == 0)
            continue;
        const LD dLen = std::sqrt(dLen2);
        const LD qx = bx - ex, qy = by - ey;
        // u is the place along the line, 0 at its end and 1 at its start; v is the signed distance
        // from it in globe units.
        const LD u = (qx * dx + qy * dy) / dLen2;
        const LD v = (qx * -dy + qy * dx) / dLen;
        const LD wx = static_cast<LD>(p.WorldStart.iLongX) - p.WorldEnd.iLongX;
        const LD wy = static_cast<LD>(p.WorldStart.iLatY) - p.WorldEnd.iLatY;
        const LD wLen = std::sqrt(wx * wx + wy * wy);
        if (wLen == 0)
            continue;
        // Rebuilds the point beside the world line: u stretches with the line, v keeps its length.
        // For image line (0,0) to (10,0), world line (0,0) to (20,0), each from end to start,
        // point (5,3) has u 0.5 and v 3 and lands on (10,3).
        const LD px = p.WorldEnd.iLongX + u * wx + v * -wy / wLen;
        const LD py = p.WorldEnd.iLatY + u * wy + v * wx / wLen;
        LD dist;
        // Beyond either end the distance is to that end point, between them to the line.
        if (u >= 1)
            dist = std::hypot(p.WorldStart.iLongX - px, p.WorldStart.iLatY - py);
        else if (u > 0)
            dist = std::fabs(v);
        else
            dist = std::hypot(p.WorldEnd.iLongX - px, p.WorldEnd.iLatY - py);
        // Long and near lines pull hardest: length 100 at distance 4.8 gives (10 / 5)^1.5, about
        // 2.83, with the default settings. DistanceOffset keeps the divisor above zero on the line
        // itself.
        const double weight = GPower(GPower(static_cast<double>(wLen), 0.5)
                                         / (DistanceOffset + static_cast<double>(dist)),
                                     WeightExponent);
        sumX += (px - bx) * weight;
        sumY += (py - by) * weight;
        sumW += weight;
    }
    // With no usable pair the weights sum to zero and the plain linear point is returned.
    if (sumW > 0) {
        bx += sumX / sumW;
        by += sumY / sumW;
    }
    return {GTrunc32(static_cast<double>(bx)), GTrunc32(static_cast<double>(by)), 0};
}

void TGBeierNeelyMorph::WriteToStream(TGStream *aStream)
{
    TGLinearMorph::WriteToStream(aStream);
    TGStreamWriter w(aStream);
    w.WriteInteger(Count());
    for (const TGControlPair &p : FControlPairs) {
        w.WriteInteger(p.ImageStart.x());
        w.WriteInteger(p.ImageStart.y());
        w.WriteInteger(p.ImageEnd.x());
        w.WriteInteger(p.ImageEnd.y());
        w.WriteInteger(p.WorldStart.iLongX);
        w.WriteInteger(p.WorldStart.iLatY);
        w.WriteInteger(p.WorldEnd.iLongX);
        w.WriteInteger(p.WorldEnd.iLatY);
    }
}

void TGBeierNeelyMorph::ReadFromStream(TGStream *aStream)
{
    TGLinearMorph::ReadFromStream(aStream);
    TGStreamReader r(aStream);
    const int32_t n = r.ReadInteger();
    // 32 bytes a pair: a count the data cannot hold is damage.
    if (n < 0 || static_cast<int64_t>(n) * 32 > aStream->Remaining())
        throw EGException(
            QStringLiteral("TGBeierNeelyMorph.ReadFromStream: Damaged control pairs"));
    FControlPairs.assign(static_cast<size_t>(n), {});
    for (TGControlPair &p : FControlPairs) {
        // Each read is its own declarator because these run left to right, while the order of
        // function arguments is not fixed.
        const int32_t a = r.ReadInteger(), b = r.ReadInteger();
        p.ImageStart = QPoint(a, b);
        const int32_t c = r.ReadInteger(), d = r.ReadInteger();
        p.ImageEnd = QPoint(c, d);
        const int32_t e = r.ReadInteger(), f = r.ReadInteger();
        p.WorldStart = PointLL(e, f);
        const int32_t g = r.ReadInteger(), h = r.ReadInteger();
        p.WorldEnd = PointLL(g, h);
    }
}

void TGBeierNeelyMorph::LoadFromXML(TGXML_Element *Element)
{
    TGLinearMorph::LoadFromXML(Element);
    // Old pairs were shifted by the new offset just now and are dropped; the loaded ones come
    // after, so their world points stay as stored.
    FControlPairs.clear();
    if (Element) {
        for (TGXML_Element *c : Element->Elements("Ctrl")) {
            TGControlPair p;
            p.ImageStart = StrToPoint(c->Attribute("ImageStart"));
            p.ImageEnd = StrToPoint(c->Attribute("ImageEnd"));
            p.WorldStart = StrToPointLL(c->Attribute("WorldStart"));
            p.WorldEnd = StrToPointLL(c->Attribute("WorldEnd"));
            FControlPairs.push_back(p);
        }
    }
    Changed();
}

void TGBeierNeelyMorph::SaveToXML(TGXML_Element *Element)
{
    if (!Element)
        return;
    TGLinearMorph::SaveToXML(Element);
    for (const TGControlPair &p : FControlPairs) {
        TGXML_Element *c = Element->AddElement("Ctrl");
        c->AddAttribute("ImageStart", PointToStr(p.ImageStart));
        c->AddAttribute("ImageEnd", PointToStr(p.ImageEnd));
        c->AddAttribute("WorldStart", PointLLToStr(p.WorldStart));
        c->AddAttribute("WorldEnd", PointLLToStr(p.WorldEnd));
    }
}

void TGBeierNeelyMorph::Assign(const TGRoot *Source)
{
    // The cast drops const only because SaveToXML is not a const method; the source is just read.
    auto *src = dynamic_cast<TGBeierNeelyMorph *>(const_cast<TGRoot *>(Source));
    if (!src) {
        TGLinearMorph::Assign(Source);
        return;
    }
    if (src == this)
        return;
    // The copy travels through XML, so a new field is carried over only if both SaveToXML and
    // LoadFromXML handle it.
    TGXML_Document doc("Morph");
    src->SaveToXML(doc.Document());
    // Loading a fresh state: drop the pairs first so that setting the
    // offsets does not move them.
    FControlPairs.clear();
    LoadFromXML(doc.Document());
}
