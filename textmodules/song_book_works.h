#pragma once
// Song books: text works whose "verses" are songs. A song is one entry of
// records separated by byte 29, each typed by its first characters. The base
// TLiedWerk answers the song code's ILiedWerk requests (number to passage,
// title, numbers, copyright, notes edition, edition adjustments); the family
// classes adapt them for their editions.

#include "textmodules/church_calendar.h"

#include "songs/model/song_book_work.h"

#include <QByteArray>
#include <QString>

#include <memory>

class TLiedWerk : public TTerminTxkp, public ILiedBuchText, public ILiedWerk {
public:
    // --- the song code's text side ---------------------------------------------------
    using TTerminTxkp::HoleKompname;
    using TTerminTxkp::HoleStelleInhaltEinzelA;
    QByteArray HoleStelleInhaltEinzelA(const TStelle &St) override;
    void FirstStelle(TStelle &St) override { TTerminTxkp::FirstStelle(St); }
    void NextVers(TStelle &St) override { TTerminTxkp::NextVers(St); }
    void PrevVers(TStelle &St) override { TTerminTxkp::PrevVers(St); }
    QString HoleKompname() const override { return TTextObjekt::HoleKompname(); }

    // --- ILiedWerk ------------------------------------------------------------------
    void HoleNotenAusgabe(QString &Kompname, QString &Verzeichnis) override;
    QByteArray HoleLiednrFuerStelle(const QByteArray &VersText) override;
    QByteArray HoleLiednrFuerIni(const QByteArray &VersText) override;
    QByteArray HoleLiedTitel(const QByteArray &VersText) override;
    QByteArray AngabeAnpassen(const QByteArray &Angabe) override
    {
        return ILiedWerk::AngabeAnpassen(Angabe);
    }
    // The passage of the song whose number the first word index holds. Error
    // 2 without that index; error 62 and the undefined passage when no song
    // has the number.
    TStelle HoleStelleAnhandNr(const QByteArray &Nr) override;

    // --- hooks of the work chain ------------------------------------------------------
    // A song book has no Testaments: the undefined range and error 22.
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    uint8_t Symbole(const TStelle &) override { return 4; }
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    // The song-number index holds the song-number records of each song.
    void BawStelleAnpassen(TTextUni &Daten, const TStelle &St) override;
    void VersWoerterA(int Pass, TTextAnsi &Daten, const TStelle &St,
                      const TStelle &VorigeSt) override;

    // The Nr-th record (from 1) that begins with Anfang, key included and
    // without its separator; empty when there are fewer.
    static QByteArray HoleStringAnhandAnfang(const QByteArray &VText, const QByteArray &Anfang,
                                             int Nr);
    // The same without the key.
    static QByteArray HoleStringAnhandAnfangOA(const QByteArray &VText, const QByteArray &Anfang,
                                               int Nr);

protected:
    // The first part of an entry's title: the long name or the component
    // name, then " - ".
    QString titelAnfang(int MaxLen, bool Lang) const;
    // The song-number search of a typed reference: the first index of kind 8,
    // then, when nothing is found, once more with Nachsatz appended.
    bool liednummerSuchen(QByteArray &S, const TStelle &Default, TStelle &St,
                          const QByteArray &Nachsatz);
    // Searches Maske in the song-number index with work slot U; the hits or
    // nullptr. Error 2 without that index, error 64 (with Angabe as its
    // text) for an invalid mask.
    std::shared_ptr<IErgebnis> liednummernIndex(const QByteArray &Maske, uint8_t U,
                                                const QByteArray &Angabe);
    // The edition data of this work's component; empty fields when it has no
    // catalogue row.
    QString regionalcode() const;
};

// --- regional hymnals: a common part 1 to 535 and regional parts from 536 -------------

class TRegionalHymnal : public TLiedWerk {
public:
    QByteArray AngabeAnpassen(const QByteArray &Angabe) override;
    // The song's label, then its main and sub title in parentheses.
    void HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St, int Len,
                              QString &Stelle) override;
};
class TRegionalHymnalV2 : public TRegionalHymnal {
public:
    // A song of another region opens in the complete edition.
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;

protected:
    // What follows the reader for a reference that is no additional information.
    void verweisBearbeiten(TVerweisInfo &Info);
};
class TRegionalHymnalV2Notes : public TRegionalHymnal {};

// --- the chorale book ------------------------------------------------------------------

class TChoraleBook : public TLiedWerk {
public:
    void HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St, int Len,
                              QString &Stelle) override;
    QByteArray HoleLiednrFuerDruck(const QByteArray &VersText) override;
    QByteArray HoleCopyright(const QByteArray &VersText, const TStelle &St) override;
};

// --- service books and their companions ----------------------------------------------------

class TServiceBook : public TLiedWerk {
public:
    TTextausgabenIstSet HoleZusatzFlags() const override;
    QByteArray AngabeAnpassen(const QByteArray &Angabe) override;
    void HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St, int Len,
                              QString &Stelle) override;
    void KorrigiereVerweiseFuerHoleVerweis(QString &S) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override
    {
        TLiedWerk::AnsiStAngabe2Liste(S, Default, Kv, SL);
    }
    // References lose their words and blanks; brackets between numbers
    // become ".".
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    // The occasion file is tab-separated: lines from the first "\u00a7" line
    // on become item lines.
    void EingabeListeUeberarbeiten() override;
};
class TServiceBookNotes : public TLiedWerk {
public:
    bool HoleMehrSilbenProBalken() override { return true; }
};
class TRegionalServiceBook : public TServiceBook {
public:
    QByteArray StellenangabeSaeubernTermin(const QString &Angabe) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    // Its occasion list is read as stored.
    void EingabeListeUeberarbeiten() override {}
};
class TRegionalServiceBookNotes : public TServiceBookNotes {};

// Books are letters: "a12,3" is book 1, chapter 12, verse 3.
class TSongTextCompanion : public TRegionalServiceBook {
public:
    TTextausgabenIstSet HoleZusatzFlags() const override { return {}; }
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    // The label and the text the song meets.
    void HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St, int Len,
                              QString &Stelle) override;
    void KorrigiereVerweiseFuerHoleVerweis(QString &) override {}
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    // A text that names no letter passage is looked up as a song number.
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;

protected:
    virtual char letzterBuchstabe() const { return 'c'; }
};
class TChurchYearSongGuide : public TSongTextCompanion {
protected:
    char letzterBuchstabe() const override { return 'o'; }
};

// --- hymnals with recordings in the family's big archive ---------------------------------

class TArchiveAudioHymnal : public TLiedWerk {
public:
    QString GetScoreFileExtension() override { return QStringLiteral("xml"); }
    QString GetAudioFileExtension() override { return QStringLiteral("mp3"); }
    bool HoleMehrSilbenProBalken() override { return true; }
    void HoleNotenAusgabe(QString &Kompname, QString &Verzeichnis) override;
    QByteArray HoleLiedTitel(const QByteArray &VersText) override;
    QByteArray HoleLiednrFuerDruck(const QByteArray &VersText) override;
    QByteArray HoleCopyright(const QByteArray &VersText, const TStelle &St) override;
    QByteArray TonartAnpassen(const QByteArray &Tonart) override;
    void StrophenTextAnpassenInNoten(const QByteArray &SystemSchema, QByteArray &Text) override;
    void StrophenTextAnpassenNachNoten(QByteArray &Text) override;
    QByteArray AngabeAnpassen(const QByteArray &Angabe) override;
    void TaktstrichtypAnpassen(QByteArray &Text) override;
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    QString KategorieSuchstringUeberarbeiten(const QString &S, uint8_t KonNr) override;
    // Recordings are read from the family's big archive.
    bool IstTvzDateiBig(const QString &Datei, bool isNebenfenster) override;
    QByteArray BigTvzInfo(TBigTvzInfo bmi) override;
    void KtgBibTrennen(QByteArray &S) override { S.replace(';', '\\'); }
    QString BibelstelleUmkodieren(const QString &W) override { return BibelstelleUmkodieren2(W); }
    // References to Bible passages, to songs of this book and of its sisters.
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    // A reference text as the reference parser reads it; empty when it
    // names no Bible passage.
    QString VerweiseSaeubern(const QString &S);

protected:
    void verweisBearbeiten(TVerweisInfo &Info, char TA);
};

// --- the hymnal with alternative verse texts --------------------------------------------------

class TAlternativeTextHymnal : public TLiedWerk {
public:
    QByteArray AngabeAnpassen(const QByteArray &Angabe) override;
    QByteArray HoleCopyright(const QByteArray &VersText, const TStelle &St) override;
    QString GetScoreFileExtension() override { return QStringLiteral("xml"); }
    void HoleNotenAusgabe(QString &Kompname, QString &Verzeichnis) override;
    bool HoleAkkModeFuerB() override { return true; } // a bare B is B natural
    QByteArray HoleLiednrFuerDruck(const QByteArray &VersText) override;
    void WiederholungsschemaAnpassen(QByteArray &Text) override;
    void StrophenTextAnpassenInNoten(const QByteArray &SystemSchema, QByteArray &Text) override;
    void StrophenTextAnpassenNachNoten(QByteArray &Text) override;
    // References by the part of the book that holds them: songs of this
    // book, of its sisters and of the regional hymnal, and Bible passages.
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;

protected:
    void verweisBearbeiten(TVerweisInfo &Info);
};

// Alternative k (from 1) of a text whose groups in braces hold parts
// separated by "\".
QByteArray AlternativeWaehlen(const QByteArray &S, int K);

// --- the work manager of the song code ------------------------------------------------------

// Creates song books by component name from a folder, with the descriptor of
// the work catalogue, through the registered adapter classes.
class TLiedWerkManager : public ILiedWerkMgr {
public:
    TLiedWerkManager();
    ~TLiedWerkManager() override;
    std::unique_ptr<ILiedBuchText> CreateWerk(const QString &Name, const QString &Verzeichnis,
                                              int RW) override;

private:
    struct Daten;
    std::unique_ptr<Daten> d;
};
