#pragma once
// Building a work's verse index (".bax") from its verse text in up to four
// passes that hand their results on through text files in the work's
// writable folder: pass 1 notes book, chapter, verse and text position of
// every record (".ps1"), pass 2 sorts, drops doubled and fills missing verses
// (".ps9", ".ps2"), pass 3 builds and writes the index, pass 4 exports it
// (".psx"). Every step is logged through GlobalLog.
//
// A new index replaces the old one only when pass 3 has built it without an
// error; a failed or cancelled run leaves the previous index in place.

#include "core/vocabulary/verse_address.h"
#include "textengine/references/passage_labels.h"
#include "textengine/format/verse_text_buffer.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// One noted verse of pass 2.
struct TBaxElement {
    uint8_t B = 0;
    uint8_t K = 0;
    uint8_t V = 0;
    int32_t Pos = 0;
};

// TBaxElements ordered by book, chapter, verse and position; equal elements
// stay side by side in the order they came.
class TBaxList {
public:
    int Count() const { return int(FItems.size()); }
    TBaxElement GetElement(int Row) const { return FItems[size_t(Row)]; }
    void SetElement(int Row, const TBaxElement &Value) { FItems[size_t(Row)] = Value; }
    // Inserts a copy in order; returns its row.
    int AllocInsert(const TBaxElement &Value);
    void Delete(int Row);
    void Clear() { FItems.clear(); }

private:
    std::vector<TBaxElement> FItems;
};

// A pass file being written: lines of Windows-1252 text ending with CR LF.
class TPassDatei {
public:
    // Creates (truncates) the file; false with error 21 and the file name.
    bool Erzeugen(const QString &Name);
    // Appends a line; a failed write is error 20 with the file name.
    void Zeile(const QByteArray &Text);
    void Schliessen();
    bool IstOffen() const { return FDatei.isOpen(); }
    QString Name() const { return FName; }

private:
    QFile FDatei;
    QString FName;
};

// Working data of the newer pass 1: the verse buffer, the position of the
// record being read and the passage found for it.
struct TGenBaxData {
    TTextAnsi Puffer;
    int32_t Pos = 0;
    TStelle St;
};

// The work whose book 77 numbers its verses as chapter × 100 + verse.
inline constexpr char kKompnameKapitelImVers[] = "Worterkl";

// One numbers line of a pass file: "B K V Pos" (more text after it is
// ignored). False when the line does not start with four numbers.
bool LiesPassZeile(QByteArrayView Zeile, int32_t &B, int32_t &K, int32_t &V, int32_t &Pos);

// The level of the text work that builds its verse index.
class IndexingTextWork : public LabelledTextWork {
public:
    // Runs the passes whose digit ("1" to "4") occurs in Pass, in order; an
    // empty Pass runs 1, 2 and 3. After an error no further pass runs. When
    // all ran without error and KeepFiles is false, ".ps1", ".ps2" and
    // ".psx" are deleted.
    void MakeBax(const QString &Pass, bool KeepFiles);

    virtual void BaxP1();
    virtual void BaxP1Buecher(uint8_t BVon, uint8_t BBis, TPassDatei &F);
    virtual void BaxP1Buch(TPassDatei &F, uint8_t B);
    // Finds the passage of the record in Daten for the newer pass 1; the base
    // leaves St as it is.
    virtual void BAXp1Stelle(TPassDatei &F, TStelle &St, TGenBaxData &Daten) {}

    void BaxP2();
    void BaxP2Neu();
    void BaxP3();
    void BaxExport();

    void ExpandBuecher(uint8_t &BVon, uint8_t &BBis) const;

    void BaxLogTitel(const QString &Pass);
    void BaxLogStelle(int B, int K, const QString &S, int32_t Pos, int V);
    void BaxLogTextstueck();
    bool BaxFehler(const QString &S);
    bool BaxFehler(const QByteArray &S);

    std::unique_ptr<TGenBaxData> GenBaxData; // lives for one MakeBax run

private:
    void neuerBaxP1();
    bool oeffneErsteTextdatei();
};
