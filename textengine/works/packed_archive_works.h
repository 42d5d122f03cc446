#pragma once
// The level of a work that finds its module files (pictures, maps, documents,
// word lists, contents files) either loose in its folders or inside its packed
// archives: the small archive named after the component (".tvz", else ".zip"),
// opened once and kept, and a big archive that a work class names itself,
// opened for one request only.
//
// File names asked for are plain names: a name with a folder part, a drive or
// ".." is found nowhere, so module text cannot reach files outside the work's
// folders and archives.

#include "textengine/format/module_archive.h"
#include "textengine/references/reference_parser.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

enum class TWelcherUnZipper : uint8_t { small, big };

class TTvzTextObjekt : public TIpretTextObjekt {
public:
    TTvzTextObjekt();
    ~TTvzTextObjekt() override;

    void Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc) override;

    // --- virtual operations --------------------------------------------------
    virtual QString HoleTvzDatei(const QString &TempVerz, const QString &Datei, bool tmp);
    virtual bool HoleTvzDatei2Stream(const QString &Datei, QByteArray &Stream);
    virtual bool HoleTvzDatei2StreamNF(const QString &Datei, bool isNebenfenster,
                                       QByteArray &Stream);
    virtual bool HoleTvzDatei2Strings(const QString &Datei, QStringList &Strings);
    virtual bool IstTvzDateiBig(const QString &Datei, bool isNebenfenster) { return false; }
    virtual QByteArray BigTvzInfo(TBigTvzInfo bmi) { return {}; }

    TWelcherUnZipper CreateGgfUnzipper(const QString &Datei, bool isNebenfenster);
    bool CheckUnzipper(const QString &Datei, bool isNebenfenster);
    bool HoleTvzDatei2String(const QString &Datei, QByteArray &Data);
    bool HoleTvzDatei2StringU(const QString &Datei, QString &Data);

    // A module file name that stays inside the work's folders and archives.
    static bool istSchlichterDateiname(const QString &Datei);
    // Lines of a text file's bytes: UTF-8 or UTF-16 by their byte-order mark,
    // otherwise the ANSI code page.
    static QStringList zeilenAusBytes(const QByteArray &Daten);

    std::array<std::unique_ptr<TTavroUnzipper>, 2> FUnZipper;

private:
    std::unique_ptr<TTavroUnzipper> &slot(TWelcherUnZipper W) { return FUnZipper[size_t(W)]; }
    void freigebenWennBig(TWelcherUnZipper W);
};
