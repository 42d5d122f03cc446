// Feeds arbitrary bytes as "lied.ini" to the per-song settings: every section
// is read, written and read again; a second round must change nothing.
#include "songs/view/song_settings.h"

#include "core/program_state.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Up to four sections of the input file go through a round trip, with Stand as the snapshot of one
// song's settings. lesen fills it from a section and schreiben stores it in another file, giving
// the chain read, write, read, write, read. The last two snapshots must be equal.
struct Stand {
    TLiedStueck s;
    TZusatzStrophen z;
    bool operator==(const Stand &o) const
    {
        return s.NoTransp == o.s.NoTransp && s.NoKB == o.s.NoKB && s.AsTransp == o.s.AsTransp
               && s.AsKB == o.s.AsKB && s.AsEigene == o.s.AsEigene && s.AndereMel == o.s.AndereMel
               && s.StrIn.Text() == o.s.StrIn.Text() && s.StrNach.Text() == o.s.StrNach.Text()
               && s.DaDimensions.AkkordRegion == o.s.DaDimensions.AkkordRegion && z == o.z;
    }
};

// The section and the verse count are set and the piece is initialised before IniRead; the result
// is copied out before ini goes away.
Stand lesen(const QString &datei, const QString &abschnitt)
{
    TLiedEditIni ini(datei);
    ini.SetLiedNummer(abschnitt);
    ini.SetVersanzahl(3);
    ini.InitStueck();
    ini.IniRead();
    return {ini.GetStueck(), ini.GetZusatzStrophen()};
}

void schreiben(const QString &datei, const QString &abschnitt, const Stand &st)
{
    TLiedEditIni ini(datei);
    ini.SetLiedNummer(abschnitt);
    ini.SetStueck(st.s);
    ini.SetZusatzStrophen(st.z);
    ini.IniWrite();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 100000)
        return 0;
    // Static, because the early returns below leave the global pointer set and it must still lead
    // to a living object.
    static TKnfLowData kfg;
    kfg.SetBool(kbLiedAllgSaveStueck, true);
    GlobalState.FKfg = &kfg;
    QTemporaryDir dir;
    const QString datei = dir.filePath(QStringLiteral("lied.ini"));
    {
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    QStringList abschnitte;
    try {
        TLiedEditIni ini(datei);
        ini.ReadSections(abschnitte);
    } catch (const std::exception &) {
        return 0;
    }
    // Empty names are skipped but still count towards the four.
    for (int i = 0; i < abschnitte.size() && i < 4; ++i) {
        const QString &a = abschnitte[i];
        if (a.isEmpty())
            continue;
        // erst is not compared, as the first write may normalise what arbitrary bytes produced;
        // only the second round has to be stable.
        const Stand erst = lesen(datei, a);
        const QString zweite = dir.filePath(QStringLiteral("zwei.ini"));
        schreiben(zweite, a, erst);
        const Stand zwei = lesen(zweite, a);
        const QString dritte = dir.filePath(QStringLiteral("drei.ini"));
        schreiben(dritte, a, zwei);
        if (!(lesen(dritte, a) == zwei))
            std::abort();
        // Both names are used again, so the next section must not find entries of this one.
        QFile::remove(zweite);
        QFile::remove(dritte);
    }
    GlobalState.FKfg = nullptr;
    return 0;
}
