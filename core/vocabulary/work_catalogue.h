#pragma once
// The catalogue of every text work the program knows, one descriptor per row,
// and the lookups by Bible number, component name and long name. The rows
// are product data kept in core/data/work_descriptors.json and compiled in.

#include "core/vocabulary/work_descriptor.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// The rows of the catalogue. Several rows may point to the one shared
// data-module descriptor until the handler gives each its own copy.
struct TBibDescTabelle {
    std::vector<std::unique_ptr<TBibDesc>> Datensaetze; // owned records
    std::vector<TBibDesc *> Zeilen;                     // one pointer per row
    TBibDesc *DatenModulDesc = nullptr;                 // the shared data-module record
};

// Reads a catalogue in the form of core/data/work_descriptors.json. Problems
// (unknown flags, names beyond their capacity, bad numbers) are listed in
// `Probleme`; the rows are read as far as they make sense.
TBibDescTabelle LadeBibDescTabelle(const QByteArray &Json, QStringList *Probleme = nullptr);
// The catalogue compiled into the program (the rows of
// core/data/work_descriptors.json as C++ data: nothing to report).
TBibDescTabelle StandardBibDescTabelle(QStringList *Probleme = nullptr);

class TDescHandler {
public:
    explicit TDescHandler(TBibDescTabelle ABibDescTabelle);

    // Gives the row its own copy of its descriptor (flag tis2NichtCodeSeg),
    // so that it can be edited; nothing for a row that has one already.
    void BibDescInData(int DescNr);
    // The highest row index.
    int DescAnzahl() const { return static_cast<int>(FTabelle.Zeilen.size()) - 1; }

    // Row DescNr; row 0 for an index outside the table.
    TBibDesc *HoleBibDesc(int DescNr) const;
    TBibDesc *HoleBibDescAnhandBibNr(int32_t BibNr) const;
    // The descriptor with exactly this number; null where the lookup falls
    // back to another row.
    TBibDesc *BibDescOderNull(int32_t BibNr) const;
    // Lookups give index 0 (the reference index) when nothing matches:
    // callers compare the BibNr of what they get.
    int SucheDescNrAnhandBibNr(int32_t BibNr) const;
    int SucheDescNrAnhandKompname(const QString &S) const;
    TBibDesc *SucheDescAnhandKompname(const QString &S) const;
    int SucheDescNrAnhandLangname(const QString &S) const;
    static QString KurznameAnhandBibDesc(const TBibDesc *Desc);
    QString KurznameAnhandIndex(int Index) const;
    static TBibDesc *ToPBibDesc(TBibDesc &Desc) { return &Desc; }

private:
    TBibDescTabelle FTabelle;
    std::vector<std::unique_ptr<TBibDesc>> FPrivateKopien;
};

// The program-wide handler over the compiled catalogue, created on first use.
struct GlobalDescHandlerAccess {
    TDescHandler *get() const;
    TDescHandler *operator->() const { return get(); }
    TDescHandler &operator*() const { return *get(); }
};
inline GlobalDescHandlerAccess GlobalDescHandler;

// Flag test on a descriptor's own flags; false for numbers above 79 and for
// no descriptor.
bool BibDescIst(const TBibDesc *Desc, int FlagNr);
inline bool DescIst(const TBibDesc *Desc, int FlagNr) { return BibDescIst(Desc, FlagNr); }

// 1 language component ("XLg..."), 2 program component ("XPg..."), 3 module
// ("Y..." or "_Modul"), else 0; the comparison is case-sensitive.
int KomponentenTyp(const QString &Name);
bool BibNrGueltig(int32_t BibNr);
// The 3-byte big-endian integers of the word index.
int32_t DreiByteZuInt(uint8_t B0, uint8_t B1, uint8_t B2);
void IntZuDreiByte(uint8_t *Buf, int32_t N);

// The flag number of a flag name ("tis2Ansi"); -1 when unknown.
int TextausgabenIstNummer(const QString &Name);
