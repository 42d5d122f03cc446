#pragma once
// The text work as the engine sees it below the Bible classes: a descriptor,
// a search path for its files, its verse index and its open text file. It
// finds the work's files, opens the index on first use, reads a verse's
// record from the ".evt" file and walks books, chapters and verses.
//
// A work is not safe for two threads at once (index cursor and open file are
// shared state); callers hold the works lock.

#include "core/vocabulary/verse_address.h"
#include "core/vocabulary/work_descriptor.h"
#include "textengine/format/file_access.h"
#include "textengine/format/verse_index.h"
#include "textengine/format/verse_text_buffer.h"
#include "textengine/works/work_factory.h"

#include <QString>

#include <memory>

class TPrimTextObjekt : public TRegistrierbaresWerk {};

class TDescObjekt : public TPrimTextObjekt {
public:
    // The flags a work class adds to its descriptor's flags.
    virtual TTextausgabenIstSet HoleZusatzFlags() const { return {}; }

    PBibDesc GetDesc() const { return FDesc; }
    // The descriptor's flags joined with HoleZusatzFlags.
    TTextausgabenIstSet Ist() const;
    bool DescIst(int FlagNr) const
    {
        return (FDesc && FDesc->Ist.Enthaelt(FlagNr)) || HoleZusatzFlags().Enthaelt(FlagNr);
    }
    TTextausgabenIstSet AdditionalFlags() const { return HoleZusatzFlags(); }

    PBibDesc FDesc = nullptr; // owned by the descriptor table
};

class TTextObjekt : public TDescObjekt {
public:
    TTextObjekt();
    ~TTextObjekt() override;

    // The construction step: clears the last error, keeps path and
    // descriptor, no text file open, the default reference convention, then
    // AfterCreate.
    void Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc) override;

    // --- virtual operations ------------------------------------------------
    virtual QString HoleArbeitsverzeichnis();
    virtual void AfterCreate() {}
    virtual QString HoleDateiname() const { return HoleKompname(); }
    virtual bool BuchDa(uint8_t B);
    virtual uint8_t BuchnrStd(uint8_t MyB) const { return MyB; }
    virtual uint8_t BuchnrSpez(uint8_t StdB) const { return StdB; }
    virtual void StelleStandard(TStelle &St) const { St.B = BuchnrStd(St.B); }
    virtual void StelleSpeziell(TStelle &St) const { St.B = BuchnrSpez(St.B); }
    virtual uint8_t DefaultKonvention() const { return 1; }
    virtual bool StelleOK(const TStelle &St);
    virtual void StelleKorrigieren(TStelle &St, const QString &Postfix) {}
    virtual void HoleStelleInhaltEinzelA(TTextAnsi &Daten, const TStelle &St);
    virtual void HoleStelleInhaltEinzelU(TTextUni &Daten, const TStelle &St);
    // The navigation symbol set of the passage: 1 books, chapters, verses;
    // 2 numbers; 3 first letters; 4 blocks.
    virtual uint8_t Symbole(const TStelle &St) { return 1; }
    virtual void FirstBuch(TStelle &St);
    virtual void LastBuch(TStelle &St);
    virtual void NextBuch(TStelle &St);
    virtual void PrevBuch(TStelle &St);
    virtual void NextKapitel(TStelle &St);
    virtual void PrevKapitel(TStelle &St);
    virtual void FirstKapitel(TStelle &St);
    virtual void LastKapitel(TStelle &St);
    virtual void FirstVers(TStelle &St);
    virtual void LastVers(TStelle &St);
    virtual void NextVers(TStelle &St);
    virtual void PrevVers(TStelle &St);
    virtual void NurNormal(TTextAnsi &Daten);
    virtual QString GetFileName(int Nr);
    virtual int GetFileNr(uint8_t B, uint8_t K, uint8_t V);
    virtual void Get_vers_buf(TTextAnsi &Daten);
    virtual void HoleVersPufferU(TTextUni &Daten);
    virtual void LiesVersKodiert(TTextAnsi &Daten);
    virtual bool OeffneTextDatei(int Nr);
    virtual void SetzeAnfang(uint8_t B);

    // --- descriptor and files ------------------------------------------------
    QString HoleKompname() const;
    QString HoleTextkuerzel() const;
    QString HoleLangname() const;
    // The name found in the folders of DateiPfad, in their order; empty when
    // not found. Only the listed folders are searched.
    QString Dateisuchen(const QString &Dateiname) const;
    QString DateiExtSuchen(const QString &Ext) const;
    QString HoleIndexname();
    QString SchreibDateiExtName(const QString &Ext);
    void close_text();

    // The verse index, opened on first use; nullptr (error 8) when it cannot be.
    TBax *MBax() { return FBax ? FBax.get() : mbaxOeffnen(); }
    // True when a work read normally must check its text file's header
    // record: old-format works and works with both tis2VindalKon and tis2TtEvt.
    static bool evtPruefungNoetig(const TBibDesc &Desc);
    void PruefeEvtDatei();

    // --- readers of a coded record at the current file position ------------
    void LiesVersKodiertOhne29(TTextAnsi &Daten);
    void LiesVersAltKodiert(TTextAnsi &Daten);
    void OemToQuorvinA(TTextAnsi &Daten) const;
    void OemToQuorvinU(TTextUni &Daten) const;
    void OemToQuorvinOhneAttr(TTextAnsi &Daten) const;
    static bool HervorhebungWeiter(char C);
    static bool HervorhebungWeiter(char16_t C);

    // --- passages through the index -------------------------------------------
    void HoleBuchBereich(uint8_t &Min, uint8_t &Max);
    void HoleKapitelBereich(uint8_t &Min, uint8_t &Max, uint8_t B);
    void HoleVersBereich(uint8_t &Min, uint8_t &Max, uint8_t K, uint8_t B);
    void NextVersPhys(TStelle &St);
    void FirstStelle(TStelle &St);
    void LastStelle(TStelle &St);
    void GesammterStellenbereich(TStellenBereich &Sb);
    void StelleAnhandNr(TStelle &St, int32_t Nr);
    int32_t VersAbstand(const TStelle &St1, const TStelle &St2);

    // --- fields ------------------------------------------------------------------
    uint16_t AktFNr = 0; // open text file, 0 = none
    TFileBuffer Bf;
    bool ReadWrite = false;
    bool PruefungEvtDateiErforderlich = false;
    bool PruefungEvtDateiErfolgreich = false;
    QString DateiPfad; // folders separated by ";"
    QString FIndexName;
    uint8_t AktKonvention = 1;
    std::unique_ptr<TBax> FBax;
    IWerkMgr *WerkMgr = nullptr;

private:
    TBax *mbaxOeffnen();
    enum class Kodierung { Neu, Ohne29, Alt };
    void liesKodiert(TTextAnsi &Daten, Kodierung art);
    bool positioniereAufVers(const TStelle &St);
    std::unique_ptr<TTextAnsi> FTempAnsi; // scratch buffer of HoleVersPufferU
    // The verse record positioned on last and where the index says the next
    // one begins: a hint for the reader, never trusted for the text.
    int64_t FHinweisAb = -1;
    int64_t FHinweisBis = -1;
    // The chapter (book * 256 + chapter) whose text file was opened last and
    // that file's number: reading on in it asks for no file again.
    int32_t FDateiFuer = -1;
    int FDateiNr = 0;
};

// The widest vector unit the record reader may use, in bits: 512, 256, or 0
// for none. It takes the widest the processor has up to this, 512 unless
// set, and works its masks out again until it has read enough to use its
// tables; tests run each reader on a processor that has them all.
void BegrenzeEntwuerfelBreite(int bits);
