#pragma once
// Words with their count and kind, and the sorted word list of searches and
// word-list dialogs, storable in streams and as a plain text file.

#include "core/vocabulary/base_object.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IStream;

enum class TWortTyp : uint8_t {
    wfUndefinied,
    wfNormal,
    wfX0,
    wfX1,
    wfX2,
    wfX3,
    wfX4,
    wfNichtauswertbar,
    wfLemmGrundform,
    wfLemmFlekform,
    wfThemStwSachgruppe,
    wfThemStwWortgruppe,
    wfThemStwWort,
};
using enum TWortTyp;

// Inserting a word the list already holds (without the duplicates flag).
class EDuplicateWort : public ETavroException {
public:
    using ETavroException::ETavroException;
};

class TWort {
public:
    TWort() = default;
    TWort(const QString &ABez, TWortTyp AFlag, int32_t AAnz);
    TWort(const TWort &W) = default;
    // Reads the stream form.
    static std::unique_ptr<TWort> Load(IStream &S);
    void Store(IStream &S) const;

    QString Bezeichnung() const { return Bez; }
    QString FlagAsString() const;
    // The word padded to 28 characters, the count in 5, the sign of the kind.
    QString ZeileAlsString() const;

    QString Bez;
    int32_t Anz = 0;
    TWortTyp WortTyp = wfUndefinied;
};

// Three-way comparison of two words (<0, 0, >0).
using TWortVergleich = std::function<int(const TWort &, const TWort &)>;

int WortVergleichStandard(const TWort &A, const TWort &B);
// Orders words that carry passage labels by their numbers: "Joh 3,16"
// compares as "Joh 003,016".
int WortVergleichNummern(const TWort &A, const TWort &B);

class TWortListe {
public:
    explicit TWortListe(int ALimit = 0);

    TWort *At(int Index) const { return FItems[size_t(Index)].get(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Takes the word; raises EDuplicateWort for a word already present unless
    // duplicates are allowed.
    void Insert(std::unique_ptr<TWort> W);
    void Clear() { FItems.clear(); }
    int IndexOfWort(const TWort &W) const;

    TWortVergleich Compare() const { return FCompare; }
    // Re-sorts the words by the new order.
    void SetCompare(TWortVergleich C);
    bool Duplicates() const { return FDuplicates; }
    void SetDuplicates(bool D) { FDuplicates = D; }

    // A damaged or short stream is error 19 (error 17 for a bad header).
    void Load(IStream &S);
    // More than 65535 words do not fit the format: error 12, nothing written.
    void Store(IStream &S) const;
    void Copy(const TWortListe &L2);
    void CopyFromStrings(const QStringList &List);
    void Oder(const TWortListe &L2);
    // Writes "%5d %s" lines in the ANSI code page; counts above 65535 are set
    // to 65535 in the words themselves first.
    void Export(const QString &FileName);
    // Adds the words of such a file as wfX3 with their counts modulo 65536.
    void Import(const QString &FileName);

private:
    std::vector<std::unique_ptr<TWort>>::iterator untereGrenze(const TWort &W);
    std::vector<std::unique_ptr<TWort>> FItems;
    TWortVergleich FCompare;
    bool FDuplicates = false;
};
