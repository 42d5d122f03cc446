#pragma once
// The empty work: stands in for a missing work wherever a caller asks for the
// work of a slot that holds none. Every operation fails softly with error 15
// (the last error cleared first), so that callers can use the interface
// without testing it and see the failure in the last error.

#include "core/vocabulary/base_object.h"
#include "textengine/works/bible_work.h"

class TNullBibel : public TTavroInterfacedObject, public IWerk {
public:
    TNullBibel() = default;
    ~TNullBibel() override = default;

    PBibDesc GetDesc() override;
    // Nothing is freed: the empty work belongs to whoever created it.
    void Free() override;
    bool DescIst(TTextausgabenIst FlagNr) override { return false; }
    bool CheckUnzipper(const QString &Datei, bool isNebenfenster) override;
    bool HoleTvzDatei2StreamNF(const QString &Datei, bool isNebenfenster,
                               QByteArray &Stream) override;
    QString HoleTvzDatei(const QString &TempVerz, const QString &Datei, bool tmp) override;
    bool IstTvzDateiBig(const QString &Datei, bool isNebenfenster) override;
    QByteArray BigTvzInfo(TBigTvzInfo bmi) override;
    bool HoleTvzDatei2Stream(const QString &Datei, QByteArray &Stream) override;
    QString DateiExtSuchen(const QString &Extension) override;
    int32_t VersAbstand(const TStelle &St1, const TStelle &St2) override;
    QString KategorieSuchstringUeberarbeiten(const QString &S, uint8_t KonNr) override;
    QString Dateisuchen(const QString &Dateiname) override;
    void BawUpAnsiString(QByteArray &S) override;
    int32_t GetBibNr() override;
    QByteArray Grundformen(const QByteArray &FlektierteForm) override;
    void BawUpString(QByteArray &S) override;
    void BawUpString(QString &S) override;
    QString HoleKompname() override;
    void FirstStelle(TStelle &St) override;
    void HoleStelleInhaltEinzelA(TTextAnsi &Daten, const TStelle &St) override;
    void HoleStelleInhaltEinzelU(TTextUni &Daten, const TStelle &St) override;
    void HoleAktVerweisUni(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                           char TA) override;
    void FirstBuch(TStelle &St) override;
    void LastBuch(TStelle &St) override;
    void NextBuch(TStelle &St) override;
    void PrevBuch(TStelle &St) override;
    void NextKapitel(TStelle &St) override;
    void PrevKapitel(TStelle &St) override;
    void FirstKapitel(TStelle &St) override;
    void LastKapitel(TStelle &St) override;
    void FirstVers(TStelle &St) override;
    void LastVers(TStelle &St) override;
    void NextVers(TStelle &St) override;
    void PrevVers(TStelle &St) override;
};
