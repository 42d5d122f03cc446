/*
 * Opens fixture texts as TBibel works through the global work factory and builds the files for
 * them. The build makes the text and verse index first, opens the work read-write on them, runs
 * GenBaw for each number up to desc.BawAnz, and at last writes a book list from the names the
 * opened work gives. A failing step ends the build and leaves the files made so far.
 */
#include "tests/support/fixture_works.h"

#include "core/code_pages.h"
#include "core/vocabulary/last_error.h"

#include <QFile>

void registriereFixtureBibel(const QString &kompname)
{
    const QString name = QStringLiteral("T") + kompname;
    // Registers a name once, so opening the same work repeatedly is fine. The class name is the
    // work's name with a T in front: "ABC" gives "TABC".
    if (!GlobalWerkFabrik->GetClass(name))
        GlobalWerkFabrik->RegisterAct(werkKlasse<TFixtureBibel>(name));
}

TKonDesc fixtureKonDesc(uint32_t flags)
{
    TKonDesc k;
    k.MinWortLen = 1;
    k.Textarten = 1;
    k.Flags = flags;
    return k;
}

std::unique_ptr<TBibel> openFixtureBibel(const QString &folder, TBibDesc &desc, bool readWrite,
                                         QString *error)
{
    registriereFixtureBibel(desc.Kompname);
    try {
        std::unique_ptr<TBibel> werk = ErzeugeWerk(desc.Kompname, nullptr, folder, readWrite,
                                                   &desc);
        // The factory can fail in two ways, by a null result or by an ETavroException; both reach
        // the caller as null with a message.
        if (!werk && error)
            *error = QStringLiteral("no class for ") + desc.Kompname;
        if (werk) {
            werk->BibNr = desc.BibNr;
            werk->Uebers = 1;
        }
        return werk;
    } catch (const ETavroException &e) {
        if (error)
            *error = e.Message();
        return nullptr;
    }
}

bool buildFixtureWorks(const QString &folder, const QString &header,
                       const std::vector<FixtureVerse> &verses, TBibDesc &desc, QString *error)
{
    FixtureWork fw;
    if (!buildFixtureWork(folder, desc.Kompname, header, verses, fw, error))
        return false;
    std::unique_ptr<TBibel> werk = openFixtureBibel(folder, desc, true, error);
    if (!werk)
        return false;
    for (uint8_t k = 1; k <= desc.BawAnz; ++k) {
        LoescheFehler();
        werk->GenBaw(k, false);
        if (HoleFehler() != 0) {
            if (error)
                *error = QStringLiteral("GenBaw %1: error %2 %3")
                             .arg(k)
                             .arg(HoleFehler())
                             .arg(GlobalFehlerText.get());
            return false;
        }
    }
    QByteArray inh;
    TStelle st = TStelle::Create(1, 255, 255, 255);
    LoescheFehler();
    werk->FirstBuch(st);
    // The error state doubles as the end mark: the walk goes on until FirstBuch or NextBuch sets
    // an error. It is therefore cleared before the walk, and again afterwards so that the end mark
    // isn't mistaken for a failure later.
    while (HoleFehler() == 0) {
        inh += unicodeToAnsi(werk->HoleBuchLangname(st.B) + QLatin1Char('|')
                             + werk->HoleBuchbezeichnung(st.B));
        inh += "\r\n";
        werk->NextBuch(st);
    }
    LoescheFehler();
    QFile f(folder + QLatin1Char('/') + desc.Kompname + QStringLiteral(".inh"));
    if (!f.open(QIODevice::WriteOnly) || f.write(inh) != inh.size()) {
        if (error)
            *error = QStringLiteral("cannot write ") + f.fileName();
        return false;
    }
    return true;
}
