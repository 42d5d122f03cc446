#pragma once
// The level of a work that gives it its word indexes (concordances): up to 20
// ".baw" files opened on demand, the letter table that maps characters to
// index letters, the readers that take words out of verse text the way the
// index generator does, search texts for concordances of passage labels, the
// reader of references marked in verse text, and the generation of a word
// index from the verse text.

#include "core/vocabulary/link_info.h"
#include "textengine/wordindex/concordance_query.h"
#include "textengine/works/packed_archive_works.h"
#include "textengine/format/verse_text_buffer.h"
#include "textengine/works/work_manager.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>

struct TBawGenData;

// Maps characters to index letters: entry c is the letter of character c,
// 0 = not a letter, 1 = part of a word but not stored. 256 entries.
using PCharTab = const uint8_t *;

// Room of a buffer that takes a word's letters a machine word at a time.
inline constexpr int kWortPuffer = kWortMax + 9;

// The standard letter table plus the digits "0"-"9" giving themselves.
PCharTab BuchstabenTabMitZiffern();

// The file extension of concordance Nr of a work with descriptor Desc
// (none: the plain naming).
QString BawEndung(const TBibDesc *Desc, uint8_t Nr);

class TBawTextObjekt : public TTvzTextObjekt {
public:
    TBawTextObjekt();
    ~TBawTextObjekt() override;

    void Create(IWerkMgr *AWerkMgr, const QString &Pfad, bool RW, PBibDesc ADesc) override;

    // --- concordances --------------------------------------------------------
    uint8_t BawAnzahl() const;
    QString BawGetExt(uint8_t Nr) const;
    void InitKon();
    void DoneKon();
    void Init1Kon(uint8_t KonNr);
    void Done1Kon(uint8_t KonNr);
    // The opened concordance KonNr (1..20); nullptr when it cannot be opened.
    TKonkordanz *GetKon(uint8_t KonNr);

    // --- letters -----------------------------------------------------------------
    virtual PCharTab BawHoleBuchstabenTab(uint8_t K);
    void SetzeBawBuchstabenTab(uint8_t K);
    char BawUpBuchstA(char C) const;
    virtual QChar BawUpBuchst(QChar C);
    virtual QChar BawLoBuchst(QChar C) { return C; }
    void BawUpString(QString &S);
    void BawUpString(QByteArray &S) const { BawUpAnsiString(S); }
    void BawUpAnsiString(QByteArray &S) const;
    void BawUpPChar(char *P) const;
    void BawLoString(QString &S);
    bool BawBuchstIstZeichen(const TTextAnsi &Daten, int p) const;
    bool BawBuchstIstZeichenU(const TTextUni &Daten, int p);
    virtual bool KannLemmatisierung();

    // --- words of verse text -----------------------------------------------
    virtual void BawHoleNextWortA(const TTextAnsi &Daten, int &Pos, int MaxLen, QByteArray &Wort);
    void HoleNaechstesWortA(const TTextAnsi &Daten, int &Pos, int MaxLen, QByteArray &Wort);
    virtual void HoleNaechstesWortU(const TTextUni &Daten, int &Pos, QString &Wort);
    void HoleNaechstesStichwortA(const TTextAnsi &Daten, int &Pos, int MaxLen, QByteArray &Wort);
    // Keywords of a 16-bit verse are read from its 8-bit copy.
    void HoleNaechstesStichwortU(const TTextUni &Daten, int &Pos, QByteArray &Wort);
    void HoleNaechstesWortJeTyp(const TTextAnsi &Daten, int &Pos, int MaxLen, QByteArray &Wort);

    // --- passages and search texts -----------------------------------------
    virtual QString BibelstelleUmkodieren(const QString &W);
    virtual QString BibelstelleUmkodieren2(const QString &W);
    QString SuchstringAnhandStellenBereich(uint8_t TextU, const TStellenBereich &StB);
    QByteArray SuchstringAnhandStellenListe(uint8_t TextU, TOperatorenStellenListe &SL);
    virtual int32_t BibelFuerBibelstellensuche(uint8_t AKonNr) { return 0; }
    // The base adjusts nothing (and notes that it was reached: a generation
    // may then read the verses as bytes).
    virtual void BawStelleAnpassen(TTextUni &Daten, const TStelle &St) { FVersUnveraendert = true; }
    virtual void KtgBibTrennen(QByteArray &S) {}

    // --- references in verse text (verse_text_references.cpp) ----------------
    virtual void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                               char TA);
    virtual void HoleVerweisAcU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                                char16_t TA);
    virtual bool VerweisSaeubern(QString &S) { return false; }
    virtual QString BegriffSaeubern(const QString &S) { return S; }
    virtual void HoleInfoVerweisBibel(TVerweisInfo &Info) {}
    virtual void HoleInfoVerweisGrafik(TVerweisInfo &Info) {}
    virtual void HoleInfoVerweisKarte(TVerweisInfo &Info) {}
    virtual QString HoleStelleBezeichnungFuerLog(const TStelle &St)
    {
        return HoleStelleBezeichnung(St);
    }
    void HoleVerweisGenerisch(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                              char TA);
    void HoleVerweisGenerischU(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                               char16_t TA);
    void HoleVerweisText2(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A, char TA);
    void HoleVerweisText2b(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                           char TA);
    void HoleVerweisText2U(const TTextUni &Daten, TVerweisInfo &Info, int P, int R, int A,
                           char16_t TA);
    static void Umkodieren(TTextAnsi &Dst, const TTextAnsi &Src);
    static void UmkodierenU(TTextUni &Dst, const TTextUni &Src);
    // Reads the verse of St with its additional information; TBibel fills it.
    virtual void HoleStelleInhaltEinzelZA(TTextAnsi &Daten, const TStelle &St, bool Zusatzinfo)
    {
        HoleStelleInhaltEinzelA(Daten, St);
    }
    virtual void HoleStelleInhaltEinzelZU(TTextUni &Daten, const TStelle &St, bool Zusatzinfo)
    {
        HoleStelleInhaltEinzelU(Daten, St);
    }

    // --- word-index generation (word_index_generation.cpp) ---------------------
    // Builds concordance AKonNr. The new index replaces the old one only at
    // the end of a run without error; a run in which errors were logged and
    // passed over ends with error 12 and their count in the error text.
    // AIntern keeps the pass files for inspection.
    void GenBaw(uint8_t AKonNr, bool AIntern);
    virtual void PassDateiname(uint8_t First, uint8_t Last, QString &Name, char Digit);
    virtual void PassKopfProtokollieren(int Pass);
    // The words handed to WortZaehlen and WortStelleEintragen may lie in the
    // run's own storage: an override that keeps one beyond the call keeps a
    // deep copy (QByteArray(Wort.constData(), Wort.size())).
    virtual void WortZaehlen(QByteArray &Wort);
    virtual void VersWoerterA(int Pass, TTextAnsi &Daten, const TStelle &St,
                              const TStelle &VorigeSt);
    virtual void VersWoerterU(int Pass, TTextUni &Daten, const TStelle &St,
                              const TStelle &VorigeSt);
    virtual void PassDateienMischen(const QString &Quelle1, const QString &Quelle2,
                                    const QString &Ziel);
    virtual void BawPass2();
    virtual void BawPass3();
    virtual void WortStelleEintragen(const TStelle &St, QByteArray &Wort);
    virtual void BawPass4();
    virtual void BawPass5();
    // The number of errors passed over in the last GenBaw run.
    int GenBawFehlerAnzahl() const { return FGenFehler; }

    // --- fields --------------------------------------------------------------------
    int32_t BibNr = 0;
    uint8_t Uebers = 0;
    PCharTab BawBuchstabenTab = nullptr;
    std::unique_ptr<TBawGenData> BawData;

protected:
    const TKonDesc *konDesc(uint8_t KonNr) const;
    // Hands an index word of a verse on: counted in pass 1 (WortZaehlen),
    // entered in pass 4 (WortStelleEintragen). Every splitting of verses
    // hands its words on here.
    void passWordOn(int Pass, const TStelle &St, QByteArray &Wort);

private:
    enum class KonZustand : uint8_t { keine, nichtVerfuegbar, offen };
    std::array<KonZustand, kKonDescAnzahl> FKonZustand{};
    std::array<std::unique_ptr<TKonkordanz>, kKonDescAnzahl> FKon;
    int FGenFehler = 0;
    bool FVersUnveraendert = false;
    // Whether a letter table gives the ASCII letters their capitals (and
    // which table was looked at last).
    PCharTab FGeprueftTab = nullptr;
    bool FAsciiWieTabelle = false;
    bool asciiBuchstabenWieTabelle(PCharTab Tab);

    void bawPass1();
    void pass1Bereich(uint8_t First, uint8_t Last);
    void textDurchlaufen(int Pass, uint8_t First, uint8_t Last);
    void genFehlerZaehlen();
    QString indexZielname();
    bool stoplisteLaden();
    void sammleWoerter(int Pass, const TTextAnsi &Daten, const TStelle &St);
    void wortWeitergeben(int Pass, const TStelle &St, QByteArray &Wort, uint32_t Hash);
    inline uint32_t indexWortNummer(const QByteArray &Wort, bool Neu);
    uint32_t indexWortNummerSuchen(const QByteArray &Wort, bool Neu);
    bool stopwort(uint32_t Nr, const QByteArray &Wort);
    void vorkommenEintragen();
};
