#pragma once
// The complete text work. Every work the program opens is a TBibel or a class
// derived from it; other parts of the program hold it as IWerk. TBibel closes
// the chain of engine levels (text work, reference parser, packed archives,
// word indexes) and adds the table of contents, the additional information
// appended to verse text and a hook that runs at the end of construction.
//
// Works are built in two steps: the C++ constructor, then the virtual Create
// that the factory calls at once, so that the overrides of derived classes
// take part while the work opens.

#include "core/vocabulary/link_info.h"
#include "textengine/wordindex/word_index_work.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class IWerk {
public:
    virtual PBibDesc GetDesc() = 0;
    // Frees the work. The holder must have given up its ownership before.
    virtual void Free() = 0;
    virtual bool DescIst(TTextausgabenIst FlagNr) = 0;
    virtual bool CheckUnzipper(const QString &Datei, bool isNebenfenster) = 0;
    virtual bool HoleTvzDatei2StreamNF(const QString &Datei, bool isNebenfenster,
                                       QByteArray &Stream) = 0;
    virtual QString HoleTvzDatei(const QString &TempVerz, const QString &Datei, bool tmp) = 0;
    virtual bool IstTvzDateiBig(const QString &Datei, bool isNebenfenster) = 0;
    virtual QByteArray BigTvzInfo(TBigTvzInfo bmi) = 0;
    virtual bool HoleTvzDatei2Stream(const QString &Datei, QByteArray &Stream) = 0;
    virtual QString DateiExtSuchen(const QString &Extension) = 0;
    virtual int32_t VersAbstand(const TStelle &St1, const TStelle &St2) = 0;
    virtual QString KategorieSuchstringUeberarbeiten(const QString &S, uint8_t KonNr) = 0;
    virtual QString Dateisuchen(const QString &Dateiname) = 0;
    virtual void BawUpAnsiString(QByteArray &S) = 0;
    virtual int32_t GetBibNr() = 0;
    virtual QByteArray Grundformen(const QByteArray &FlektierteForm) = 0;
    virtual void BawUpString(QByteArray &S) = 0;
    virtual void BawUpString(QString &S) = 0;
    virtual QString HoleKompname() = 0;
    virtual void FirstStelle(TStelle &St) = 0;
    virtual void HoleStelleInhaltEinzelA(TTextAnsi &Daten, const TStelle &St) = 0;
    virtual void HoleStelleInhaltEinzelU(TTextUni &Daten, const TStelle &St) = 0;
    virtual void HoleAktVerweisUni(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                                   char TA) = 0;
    virtual void FirstBuch(TStelle &St) = 0;
    virtual void LastBuch(TStelle &St) = 0;
    virtual void NextBuch(TStelle &St) = 0;
    virtual void PrevBuch(TStelle &St) = 0;
    virtual void NextKapitel(TStelle &St) = 0;
    virtual void PrevKapitel(TStelle &St) = 0;
    virtual void FirstKapitel(TStelle &St) = 0;
    virtual void LastKapitel(TStelle &St) = 0;
    virtual void FirstVers(TStelle &St) = 0;
    virtual void LastVers(TStelle &St) = 0;
    virtual void NextVers(TStelle &St) = 0;
    virtual void PrevVers(TStelle &St) = 0;

protected:
    ~IWerk() = default;
};

class ITestBibel {
public:
    virtual QString GetFileName(int Nr) = 0;

protected:
    ~ITestBibel() = default;
};

class TBibel : public TBawTextObjekt, public IWerk, public ITestBibel {
public:
    TBibel();
    ~TBibel() override;

    void Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc) override;

    // --- operations TBibel adds ---------------------------------------------------
    virtual void NachBibelCreate() {}
    virtual void HoleInhalt();
    virtual QByteArray Grundformen(const QByteArray &FlektierteForm) override
    {
        return FlektierteForm;
    }
    virtual QByteArray HoleBeschreibungZuGrafikdatei(const QString &Datei) { return {}; }
    // A calendar entry's passage text, cleaned for the parser; the base
    // keeps it as it is.
    virtual QByteArray StellenangabeSaeubernTermin(const QString &Angabe);
    QString KategorieSuchstringUeberarbeiten(const QString &S, uint8_t KonNr) override { return S; }
    void HoleStelleInhaltEinzelZA(TTextAnsi &Daten, const TStelle &St, bool Zusatzinfo) override;
    void HoleStelleInhaltEinzelZU(TTextUni &Daten, const TStelle &St, bool Zusatzinfo) override;

    const QStringList &InhaltAnzeige();
    const QStringList &InhaltZiel();
    void InhaltAusKonkordanz(uint8_t KonNr);

    // --- IWerk ---------------------------------------------------------------------
    PBibDesc GetDesc() override { return FDesc; }
    void Free() override;
    using TDescObjekt::DescIst;
    bool DescIst(TTextausgabenIst FlagNr) override { return TDescObjekt::DescIst(int(FlagNr)); }
    bool CheckUnzipper(const QString &Datei, bool isNebenfenster) override
    {
        return TTvzTextObjekt::CheckUnzipper(Datei, isNebenfenster);
    }
    bool HoleTvzDatei2StreamNF(const QString &Datei, bool isNebenfenster,
                               QByteArray &Stream) override
    {
        return TTvzTextObjekt::HoleTvzDatei2StreamNF(Datei, isNebenfenster, Stream);
    }
    QString HoleTvzDatei(const QString &TempVerz, const QString &Datei, bool tmp) override
    {
        return TTvzTextObjekt::HoleTvzDatei(TempVerz, Datei, tmp);
    }
    bool IstTvzDateiBig(const QString &Datei, bool isNebenfenster) override
    {
        return TTvzTextObjekt::IstTvzDateiBig(Datei, isNebenfenster);
    }
    QByteArray BigTvzInfo(TBigTvzInfo bmi) override { return TTvzTextObjekt::BigTvzInfo(bmi); }
    bool HoleTvzDatei2Stream(const QString &Datei, QByteArray &Stream) override
    {
        return TTvzTextObjekt::HoleTvzDatei2Stream(Datei, Stream);
    }
    QString DateiExtSuchen(const QString &Extension) override
    {
        return TTextObjekt::DateiExtSuchen(Extension);
    }
    int32_t VersAbstand(const TStelle &St1, const TStelle &St2) override
    {
        return TTextObjekt::VersAbstand(St1, St2);
    }
    QString Dateisuchen(const QString &Dateiname) override
    {
        return TTextObjekt::Dateisuchen(Dateiname);
    }
    void BawUpAnsiString(QByteArray &S) override { TBawTextObjekt::BawUpAnsiString(S); }
    int32_t GetBibNr() override { return BibNr; }
    void BawUpString(QByteArray &S) override { TBawTextObjekt::BawUpAnsiString(S); }
    void BawUpString(QString &S) override { TBawTextObjekt::BawUpString(S); }
    QString HoleKompname() override { return TTextObjekt::HoleKompname(); }
    void FirstStelle(TStelle &St) override { TTextObjekt::FirstStelle(St); }
    void HoleStelleInhaltEinzelA(TTextAnsi &Daten, const TStelle &St) override
    {
        TBawTextObjekt::HoleStelleInhaltEinzelA(Daten, St);
    }
    void HoleStelleInhaltEinzelU(TTextUni &Daten, const TStelle &St) override
    {
        TBawTextObjekt::HoleStelleInhaltEinzelU(Daten, St);
    }
    void HoleAktVerweisUni(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                           char TA) override;
    void FirstBuch(TStelle &St) override { TBawTextObjekt::FirstBuch(St); }
    void LastBuch(TStelle &St) override { TBawTextObjekt::LastBuch(St); }
    void NextBuch(TStelle &St) override { TBawTextObjekt::NextBuch(St); }
    void PrevBuch(TStelle &St) override { TBawTextObjekt::PrevBuch(St); }
    void NextKapitel(TStelle &St) override { TBawTextObjekt::NextKapitel(St); }
    void PrevKapitel(TStelle &St) override { TBawTextObjekt::PrevKapitel(St); }
    void FirstKapitel(TStelle &St) override { TBawTextObjekt::FirstKapitel(St); }
    void LastKapitel(TStelle &St) override { TBawTextObjekt::LastKapitel(St); }
    void FirstVers(TStelle &St) override { TBawTextObjekt::FirstVers(St); }
    void LastVers(TStelle &St) override { TBawTextObjekt::LastVers(St); }
    void NextVers(TStelle &St) override { TBawTextObjekt::NextVers(St); }
    void PrevVers(TStelle &St) override { TBawTextObjekt::PrevVers(St); }

    // --- ITestBibel ------------------------------------------------------------------
    QString GetFileName(int Nr) override { return TBawTextObjekt::GetFileName(Nr); }

    // --- fields ------------------------------------------------------------------------
    std::unique_ptr<QStringList> FInhaltAnzeige;
    std::unique_ptr<QStringList> FInhaltZiel;
    bool Bearbeitet = false;
    std::unique_ptr<TCustomZusatzInfosListe> ZusatzInfosList;

private:
    template<class Text> void zusatzinfoAnhaengen(Text &Daten, bool Zusatzinfo);
};

// Registers TBibel under "TBibel" and, for works without a class of their
// own, a plain TBibel under "T" + component name. Both are idempotent.
void RegistriereBibelKlassen();
void RegistriereBibelKlasseFuer(const QString &Kompname);

// Creates the work of component Kompname through the work factory (the
// class "T" + Kompname), built with its virtual construction step. Raises
// what the construction raises; nullptr when no class is registered.
std::unique_ptr<TBibel> ErzeugeWerk(const QString &Kompname, IWerkMgr *AWerkMgr,
                                    const QString &Pfad, bool RW, PBibDesc ADesc);
