/*
 * Reads tab-separated places into records, formats such records as a list for the map, and writes
 * shoreline and river segments into a spatial database. The segments are sorted into three groups,
 * and each group becomes a layer of polylines with its drawing style stored as XML in the layer's
 * metadata. Objects and style meet through a presenter id that both sides must set alike. The
 * database is filled under a temporary name and gets its final name only after it has been closed.
 */
#include "maps/front/sample_map.h"

#include "core/code_pages.h"
#include "maps/front/presenter_kit.h"
#include "maps/geo/geo_exception.h"
#include "maps/geo/xml_document.h"
#include "maps/sdb/object_source.h"
#include "maps/sdb/spatial_database.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

// The look of one layer. Colours hold red in the low byte, so 0x804000 is blue 0x80, green 0x40,
// red 0. Gefuellt decides the brush style, the render mode and whether the chains are closed;
// without it the brush colour is stored but the brush is clear.
struct Ebene {
    const char *Name;
    TGColor Pen;
    int32_t Width;
    TGColor Brush;
    bool Gefuellt;
};

// Shore lines dark blue, lakes filled light blue, rivers blue.
constexpr Ebene kKueste{"Küste", 0x804000, 1, 0xF0D0A0, false};
constexpr Ebene kSeen{"Seen", 0x804000, 1, 0xF0D0A0, true};
constexpr Ebene kFluesse{"Flüsse", 0xC06020, 1, 0xF0D0A0, false};

QByteArray presenterXml(const Ebene &e)
{
    TGXML_Document doc("Presenters");
    TGXML_Element *root = new TGXML_Element("Presenters");
    doc.SetDocument(root);
    TGPolyPresenter p;
    // Must equal the id given to the polylines in ebeneSchreiben. All three layers can use 1
    // because each carries its own presenter list.
    p.PresenterID = 1;
    p.PolyPen = TGPen{e.Pen, gpsSolid, e.Width, guPixel};
    p.PolyBrush = TGBrush{e.Brush, e.Gefuellt ? gbsSolid : gbsClear};
    p.RenderMode = e.Gefuellt ? prmClosed : prmOpen;
    p.SaveToXML(root->AddElement("Presenter"));
    return doc.AsString();
}

void ebeneSchreiben(TGSpatialDatabase &db, const Ebene &e, const QList<const GmtSegment *> &Teile)
{
    const std::string name = QString::fromUtf8(e.Name).toStdString();
    const TGUID id = db.CreateLayer(name);
    TGSDBObjectSource src(&db);
    src.SetUniqueID(sdbToUuid(id));
    for (const GmtSegment *s : Teile) {
        // A line needs two points, so shorter segments are left out without an error.
        if (s->Points.size() < 2)
            continue;
        TGRef<TGMapPoly> poly = TGNew<TGMapPoly>();
        TGPointStore *chain = poly->GetChains()->Chain(0);
        for (const QPointF &p : s->Points)
            chain->AddDD(p.x(), p.y());
        poly->SetClosed(e.Gefuellt);
        poly->SetPresenterID(1);
        poly->SetObjectDataCSL(QByteArray());
        src.Add(poly.get());
    }
    // If the layer cannot be looked up, it stays without a presenter and no error is raised.
    if (TGSDBLayer *l = db.SDBLayers().LayerByID(id))
        l->MetaData().SetValue("PresenterXML", presenterXml(e).toStdString());
}

} // namespace

bool readSamplePlaces(const QByteArray &Text, QList<SampleMapPlace> &Places, QString &Error)
{
    Places.clear();
    int nr = 0;
    for (const QByteArray &roh : Text.split('\n')) {
        // Counts blank and comment lines too, so the number in the error message matches the line
        // in the text.
        ++nr;
        // Trimming also removes a trailing TAB, so a line whose last field is empty splits into
        // four fields and is refused below.
        const QString zeile = QString::fromUtf8(roh).trimmed();
        if (zeile.isEmpty() || zeile.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = zeile.split(QLatin1Char('\t'));
        bool ok1 = false, ok2 = false, ok3 = false;
        SampleMapPlace p;
        if (f.size() == 5) {
            p.Id = f[0].toInt(&ok1);
            p.Long = f[1].toDouble(&ok2);
            p.Lat = f[2].toDouble(&ok3);
            p.Name = f[3].trimmed();
            p.Ancient = f[4].trimmed();
        }
        // A wrong field count leaves the three flags false and so ends here as well. Places read
        // before the bad line stay in the list.
        if (!ok1 || !ok2 || !ok3 || p.Id <= 0 || p.Name.isEmpty() || p.Ancient.isEmpty()
            || std::fabs(p.Long) > 180 || std::fabs(p.Lat) > 90) {
            Error = QStringLiteral("Zeile %1: kein Ort: %2").arg(nr).arg(zeile.left(80));
            return false;
        }
        Places.append(p);
    }
    return true;
}

QByteArray samplePlaceList(const QList<SampleMapPlace> &Places)
{
    QByteArray out;
    for (const SampleMapPlace &p : Places) {
        const TGPointLL ll = PointLLFromDD(p.Long, p.Lat);
        // Every field filled: runs of separators count as one.
        const QString zeile = QString::number(p.Id) + QLatin1Char('\t') + QString::number(ll.iLongX)
                              + QLatin1Char('\t') + QString::number(ll.iLatY) + QLatin1Char('\t')
                              + p.Name + QLatin1Char('\t') + p.Name + QLatin1Char('\t') + p.Ancient
                              + QLatin1Char('\t') + p.Ancient;
        out += unicodeToAnsi(zeile) + "\r\n";
    }
    return out;
}

bool writeSampleMapDatabase(const GmtText &Shore, const GmtText &Rivers, const QString &Folder,
                            QString &Error)
{
    const QString ziel = QDir(Folder).filePath(QStringLiteral("Kelvo_0802.sdb"));
    const QString neu = ziel + QStringLiteral(".neu");
    // A finished file whose rename failed may still be lying here from an earlier run.
    QFile::remove(neu);
    QList<const GmtSegment *> kueste, seen, fluesse;
    for (const GmtSegment &s : Shore.Segments)
        (s.Level >= 2 ? seen : kueste).append(&s);
    for (const GmtSegment &s : Rivers.Segments)
        fluesse.append(&s);
    try {
        TGSpatialDatabase db;
        db.SetDataSourceName(neu.toStdString());
        db.SetActive(true);
        ebeneSchreiben(db, kKueste, kueste);
        ebeneSchreiben(db, kSeen, seen);
        ebeneSchreiben(db, kFluesse, fluesse);
        db.Flush();
        // Closes the database before the file is renamed.
        db.SetActive(false);
    } catch (const EGException &e) {
        // The database object belongs to the try block, so it is already destroyed when the file
        // is removed.
        Error = QString::fromUtf8(e.what());
        QFile::remove(neu);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    QFile::remove(ziel);
    if (!QFile::rename(neu, ziel)) {
        Error = QStringLiteral("%1 kann nicht geschrieben werden").arg(ziel);
        return false;
    }
    return true;
}
