#pragma once
// Two levels of the extended work chain that generate files for works whose
// verse records carry their own labels: TBaxV2Bibel writes the first pass
// file of verse-index generation from book, chapter and verse marks inside
// the records (code 15 + "B", "K", "V" and the texts under codes 7, 8, 9),
// and TInhBibel writes the contents file (component name + ".inh") from the
// entries an adapter picks while all verses are walked.

#include "textengine/works/bible_work.h"
#include "textengine/references/label_rules.h"

#include <QString>
#include <QStringList>

#include <memory>

// The state of one pass-file generation.
struct TGenBaxVersData {
    QString SB, SBS, SK, SKS, SV, SVS; // book, chapter, verse text and their key values
    int32_t Buch = 0;
    int32_t Kapitel = -1;
    int32_t Vers = 0;
    int32_t vv = 0; // first and last verse number the record stands for
    int32_t vb = 0;
    int32_t Position = 0;
    int32_t Tag = 0;
    bool IncVers = false;
    TTextAnsi Puffer;
};

class TBaxV2Bibel : public TBibel {
public:
    // Writes the ".ps1" pass file (one line per verse: book, chapter, verse,
    // file position) and the empty problem list ".lst"; adapters make it
    // their pass 1.
    void GenBaxV2();

    // Steps called per record; true when the record starts a book, chapter
    // or verse.
    virtual bool NeuesBuch(TGenBaxVersData &D);
    virtual bool NeuesKapitel(TGenBaxVersData &D);
    virtual bool NeuerVers(TGenBaxVersData &D);
    virtual QString HoleBuchText(const TTextAnsi &Daten);
    virtual QString HoleKapitelText(const TTextAnsi &Daten);
    virtual QString HoleKapitelKennzeichen(const TTextAnsi &Daten);
    virtual QString HoleVersText(const TTextAnsi &Daten);

    // In the current record, the text after code 15 + Key up to the next
    // control character; empty when absent.
    QString HoleKennungswert(const QString &Key) const;
    // Step over verses that share one text.
    void NaechsterVersMitText(TStelle &St);
    void VorigerVersMitText(TStelle &St);

    std::unique_ptr<TGenBaxVersData> GenBaxVersData; // lives for one run
};

// The state of one contents generation.
struct TInhGenData {
    QStringList Zeilen;
    TTextAnsi Puffer;
    TStelle St;
};

class TInhBibel : public TBaxV2Bibel {
public:
    // Generates the contents file in the working folder.
    virtual void MakeInh();
    // Called once per verse during MakeInh; adapters add entries here.
    virtual void MakeInhVers() {}
    // Cuts every indent to at most one more than the line before.
    virtual void MakeInhEnde();

    // The texts of the current verse: SI the label of its passage after "|",
    // SB, SK, SV the texts under codes 7, 8, 9, SU1..SU4 under 2, 17, 18,
    // 19, SW1, SW2 under 14, 20; code 29 becomes " - ".
    void MakeInhHole(QString &SI, QString &SB, QString &SK, QString &SV, QString &SU1, QString &SU2,
                     QString &SU3, QString &SU4, QString &SW1, QString &SW2);
    // Adds the line Space + Item + SI when Item is not empty.
    void MakeInhAdd(const QString &Space, const QString &Item, const QString &SI);

    std::unique_ptr<TInhGenData> InhData; // lives for one run

private:
    void inhSpeichern(const QString &Ziel);
};
