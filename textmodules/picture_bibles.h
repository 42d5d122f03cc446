#pragma once
// Picture-centred works and two works with passage numbering of their own:
// picture Bibles (pictures numbered through, 100 to a book and 10 to a
// chapter), the Bible text that goes with them and links to their pictures,
// an illustrated module whose texts name picture files, a work of dated
// readings and a commentary counted in paragraphs of 21 to a chapter.

#include "textmodules/traditional_order_editions.h"

#include "textengine/works/extended_works.h"

#include <functional>
#include <memory>

// Picture n as a passage (slot U); false for n below 1 or beyond a byte of
// books.
bool BildnummerZuStelle(int32_t N, uint8_t U, TStelle &St);
// The picture number a file name stands for: ".jpg", "pic", ".png", "bild"
// and "b" taken out, the rest read as a number (0 when it is none).
int32_t BildnummerAusDateiname(const QString &Datei);

// Which list of additional information a work keeps: the picture entries
// of a picture Bible, or the pericopes of the gospel synopsis.
enum class TBilderListe : uint8_t { Zeichnungen, Fotos, Synopse };
// Creates a picture Bible's list of additional information (its picture
// entries); set at start-up by the layer that knows the list classes of the
// notes. Without it a picture Bible keeps no such list.
extern std::function<std::unique_ptr<TCustomZusatzInfosListe>(TBilderListe, TBibel &)>
    GlobalBilderListeErzeugen;

class TPictureBibleBase : public TBibManBibel {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersMitMarkierung(Daten); }
    uint8_t Symbole(const TStelle &) override { return 4; }
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void HoleInfoVerweisBibel(TVerweisInfo &Info) override;
    void HoleInfoVerweisGrafik(TVerweisInfo &Info) override;
    bool IstTvzDateiBig(const QString &Datei, bool isNebenfenster) override;
    QByteArray BigTvzInfo(TBigTvzInfo bmi) override;
    QByteArray HoleBeschreibungZuGrafikdatei(const QString &Datei) override;
};

class TPictureBible : public TPictureBibleBase {
public:
    void NachBibelCreate() override;
};

class TPhotoBible : public TPictureBibleBase {
public:
    void NachBibelCreate() override;
    bool IstTvzDateiBig(const QString &Datei, bool isNebenfenster) override
    {
        return !isNebenfenster;
    }
};

// The Bible text that goes with the picture Bibles.
class TPictureBibleText : public TClassicRevision {
public:
    QString HoleVersbezeichnung(const TStelle &St) override;
    void StelleKorrigieren(TStelle &St, const QString &Postfix) override;
    void NextVers(TStelle &St) override { NaechsterVersMitText(St); }
    void PrevVers(TStelle &St) override { VorigerVersMitText(St); }
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersMitMarkierung(Daten); }
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    void HoleInfoVerweisBibel(TVerweisInfo &Info) override;
    void HoleInfoVerweisGrafik(TVerweisInfo &Info) override;

    static const LabelTabelle &Labels();

protected:
    // The part of the passage's code-4 text that names its picture; empty
    // when there is none.
    QString bildTeil(const TStelle &St);
};

class TPictureBibleTextB : public TPictureBibleText {};

class TPictureBibleTextParagraphs : public TPictureBibleText {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersJeFormat(Daten); }
};

class TPictureBibleTextPictures : public TPictureBibleTextParagraphs {
public:
    void Get_vers_buf(TTextAnsi &Daten) override;
};

class TPictureBibleTextC : public TPictureBibleTextPictures {};
class TPictureBibleTextD : public TPictureBibleTextPictures {};

// Up to two picture markers (code 4 + "Bild" up to and with the next "Þ")
// taken out of a verse.
QByteArray BildmarkenEntfernen(const QByteArray &Vers);
// The companion text's clean-up of a reference that is no picture link.
void BegleittextVerweisSaeubern(QString &Text, bool Stichwort, const QString &Buchname);

class TIllustratedModule : public TExtBibel {
public:
    QString HoleBuchLangname(uint8_t B) override { return HoleBuchbezeichnung(B); }
    QString HoleBuchbezeichnung(uint8_t B) override;
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    uint8_t Symbole(const TStelle &) override { return 4; }
    bool IstTvzDateiBig(const QString &, bool) override { return false; }
    QByteArray BigTvzInfo(TBigTvzInfo bmi) override;
    QString BibelstelleUmkodieren(const QString &W) override { return BibelstelleUmkodieren2(W); }
    void Get_vers_buf(TTextAnsi &Daten) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    bool HoleTvzDatei2Stream(const QString &Datei, QByteArray &Stream) override;
    QString HoleTvzDatei(const QString &TempVerz, const QString &Datei, bool tmp) override;
    void HoleInfoVerweisGrafik(TVerweisInfo &Info) override;
};

// The illustrated module's verse as shown: file captions shortened, the
// picture folder and the preview letter taken out of picture names.
QByteArray IllustrierterVersText(const QByteArray &Vers);
// The bare file name of a module-supplied name; empty when the name is not
// a plain relative one.
QString ModulDateiname(const QString &Datei);

// Works with a passage numbering of their own: navigated in blocks, without
// Testaments, typed references read part by part by their own parser, and
// reference texts left as they stand before it.
class TEigeneZaehlungWerk : public TExtBibel {
public:
    uint8_t Symbole(const TStelle &) override { return 4; }
    void HoleTestament(TTestament Testament, TStellenBereich &Bereich) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    void KorrigiereVerweiseFuerHoleVerweis(QString &) override {}
    QString BibelstelleUmkodieren(const QString &W) override { return BibelstelleUmkodieren2(W); }
};

class TDatedReadingsWork : public TEigeneZaehlungWerk {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
};

class TParagraphCommentaryWork : public TEigeneZaehlungWerk {
public:
    QString HoleBuchbezeichnung(uint8_t B) override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    QByteArray KtgBibSaeubern(const QByteArray &S) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;

    // The verse-word step: "Vers"/"Verse"/"Versen" and "Kapitel" in a
    // reference take the book and chapter of the text of code 4 in the
    // passage (given as Kopf).
    static QString VersWoerterEinsetzen(const QString &S, const QString &Kopf);
    static QString AbsatzVerweisSaeubern(const QString &S);
};
