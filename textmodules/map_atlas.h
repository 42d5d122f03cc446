#pragma once
// The Bible atlas: its map module (346, component Kelvo_0802), whose text
// holds one article per map with its description, Bible passages and map
// links, and its place lexicon (345) with photos and guidelines. The
// adapters tell the text display where a passage's map, picture and Bible
// references point and route map links to the map module.

#include "textmodules/lexicon_adapters.h"
#include "textmodules/single_reference_lists.h"

#include "textengine/works/extended_works.h"

#include <QByteArray>
#include <QString>

inline constexpr int32_t kBibNrKartenmodul = 346;
inline constexpr int32_t kBibNrOrtslexikon = 345;

class TKelvo_0802 : public TEinzelangabenWerk<TExtBibel> {
public:
    QString HoleBuchLangname(uint8_t B) override { return QStringLiteral("Karte"); }
    QString HoleBuchbezeichnung(uint8_t B) override { return QStringLiteral("Karte"); }
    QString HoleStelleBezeichnung(const TStelle &St) override
    {
        return HoleStellebezeichnung_BuchZIntToStrKV(St, QStringLiteral(" "));
    }
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    uint8_t Symbole(const TStelle &St) override { return 4; }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void HoleInfoVerweisBibel(TVerweisInfo &Info) override;
    void HoleInfoVerweisGrafik(TVerweisInfo &Info) override {}
    void HoleInfoVerweisKarte(TVerweisInfo &Info) override;
};

class TAtlasPlaceLexicon : public TEinzelangabenWerk<TAppendixLexicon> {
public:
    QString HoleBuchLangname(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override
    {
        return HoleStellebezeichnung_BuchZIntToStrKV(St, QStringLiteral(" "));
    }
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersJeFormat(Daten); }
    bool IstTvzDateiBig(const QString &Datei, bool isNebenfenster) override;
    QByteArray BigTvzInfo(TBigTvzInfo bmi) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void HoleInfoVerweisBibel(TVerweisInfo &Info) override;
    void HoleInfoVerweisGrafik(TVerweisInfo &Info) override;
    void HoleInfoVerweisKarte(TVerweisInfo &Info) override;
    void NachBibelCreate() override;
    QByteArray KtgBibSaeubern(const QByteArray &S) override;
    // The steps after the reading of a reference under TA.
    void VerweisAuswerten(TVerweisInfo &Info, char TA);
};

// Removes every "/" part: from a "/" up to the blank after it; a "/" with no
// blank after it ends the removal.
QString SchraegstrichTeileEntfernen(const QString &S);
