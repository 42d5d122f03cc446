#pragma once
// A map module of the tests' own: a small spatial database written by the
// sample-map writer from a few GMT lines, a place list and datasets in a
// temporary folder, served to the globe handler and the map widget as the
// map module's files; and a recorder of the messages the program shows.

#include "core/message_dialogs.h"
#include "core/vocabulary/last_error.h"
#include "maps/front/sample_map.h"
#include "maps/sdb/page_cache.h"
#include "maps/ui/globe_handler.h"
#include "maps/ui/map_widget.h"
#include "tests/support/test_application.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kartentest {

// Jerusalem, Bethlehem and two places on the meridian 35°E.
inline const char kOrte[] = "1\t35.2345\t31.7767\tJerusalem\tHierosolyma\n"
                            "2\t35.2024\t31.7054\tBethlehem\tEphrata\n"
                            "31\t35\t31\tSueden\tAustros\n"
                            "32\t35\t32\tNorden\tBoreas\n";

inline const char kKueste[] =
    "> Shore Bin # 1, Level 1\n34.2 31.2\n34.6 31.9\n35.0 33.0\n"
    "> Shore Bin # 2, Level 2\n35.5 32.7\n35.65 32.7\n35.65 32.9\n35.5 32.7\n";
inline const char kFluesse[] = "> River\n35.6 32.6\n35.55 32.0\n35.5 31.8\n";

// The module's files in a folder; the fetch event and callback read them.
class KartenModul {
public:
    KartenModul()
    {
        sdbSetDurableWrites(false);
        QList<SampleMapPlace> orte;
        QString fehler;
        EXPECT_TRUE(readSamplePlaces(kOrte, orte, fehler)) << fehler.toStdString();
        datei(QStringLiteral("Orte.txt"), samplePlaceList(orte));
        EXPECT_TRUE(
            writeSampleMapDatabase(readGmtText(kKueste), readGmtText(kFluesse), dir.path(), fehler))
            << fehler.toStdString();
    }
    ~KartenModul() { sdbSetDurableWrites(true); }

    void datei(const QString &Name, const QByteArray &Inhalt)
    {
        QFile f(dir.filePath(Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Inhalt);
    }
    QString sdb() const { return dir.filePath(QStringLiteral("Kelvo_0802.sdb")); }
    THoleTextausgabenDatei2Stream holen()
    {
        return [this](uint8_t U, const QString &Datei, QByteArray &Stream) {
            ++abrufe;
            QFile f(dir.filePath(Datei));
            if (U == 0 || Datei.contains(u'/') || !f.open(QIODevice::ReadOnly))
                return false;
            Stream = f.readAll();
            return true;
        };
    }

    QTemporaryDir dir;
    int abrufe = 0;
};

// The object of the layer whose data text begins with the id, else null.
inline IGMapPoint *objektMitId(TGGlobeLayer *Layer, int32_t Id)
{
    for (int i = 0; i < Layer->ObjectCount(); ++i)
        if (TGlobeHandler::IdFromMapPoint(Layer->Object(i)) == Id)
            return Layer->Object(i);
    return nullptr;
}

// The program's message dialogs, recorded; each is answered with `antwort`.
struct Meldungen : ITskDlg {
    explicit Meldungen(int Antwort = mrOk) : antwort(Antwort) {}
    std::vector<QString> texte;
    int antwort;
    int TDMessage(QObject *, const QString &Msg, int, TMsgDlgButtons, TMsgDlgType,
                  const QString &) override
    {
        texte.push_back(Msg);
        return antwort;
    }
    bool TDProgrammUpdate(QObject *, const QString &, const QString &) override { return false; }
    bool TDDidYouKnow(QObject *, const QString &, const QString &, const QString &) override
    {
        return false;
    }
};

// The map module's program-wide state goes with each test.
inline void kartenZustandLoeschen()
{
    GlobalMapHandler.reset();
    GlobalDmSpatialDatabase.reset();
}

// The main window's side of the map widget, recorded.
class Rueckruf : public IWidgetKarteCallback {
public:
    explicit Rueckruf(KartenModul &M) : modul(M) {}
    void WKCbBitmapActionEvent(QObject *, const QImage &Bitmap, const QString &Titel,
                               int Action) override
    {
        bilder.push_back({Bitmap, Action});
        titel = Titel;
    }
    bool WKCbHoleDateinamenEvent(int DateiAktion, const QString &Typ, QString &Name,
                                 const QString &Vorschlag) override
    {
        dateiAktion = DateiAktion;
        dateiTyp = Typ;
        vorschlag = Vorschlag;
        Name = speichernAls;
        return !Name.isEmpty();
    }
    bool WKCbHoleTextausgabenDatei2StreamEvent(uint8_t U, const QString &Datei,
                                               QByteArray &Stream) override
    {
        geholt.push_back(Datei);
        return modul.holen()(U, Datei, Stream);
    }
    bool WKCbHoleTextausgabenDateiPathEvent(uint8_t, const QString &Datei, QString &Pfad) override
    {
        Pfad = modul.dir.filePath(Datei);
        return true;
    }
    void WKCbInfoAnzeigenEvent(TVerweisInfo &Info) override { infos.push_back(Info); }
    void WKCbKopieInNeuesFensterEvent(QObject *) override { ++kopien; }
    IIni *WKCbHoleIni() override { return nullptr; }

    KartenModul &modul;
    std::vector<std::pair<QImage, int>> bilder;
    QString titel, dateiTyp, vorschlag, speichernAls;
    int dateiAktion = 0, kopien = 0;
    std::vector<QString> geholt;
    std::vector<TVerweisInfo> infos;
};

} // namespace kartentest
