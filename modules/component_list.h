#pragma once
// The in-memory list of components the integration works on: every entry in
// one array, and a filtered copy that a list box shows line by line.

#include "core/vocabulary/work_descriptor.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

enum TKompItemMark : uint8_t { markNil, mark0, mark1 };

// Where a component's files lie; the first six are computed by the installer.
enum TTextKomponenteDateiZustand : uint8_t {
    icHd,
    icHd1,
    icHd2,
    icHdCd,
    icCD,
    icNix,
    icXLg,
    icXPg,
    icMod,
    icUndef,
    icTrenn,
};

// "default" is a C++ keyword, so the first member is spelt with a capital.
enum class TKompItemOnline : uint8_t { Default, updateAvailable };

// Bible numbers of the four group headers of the descriptor table.
inline constexpr int32_t kBibNrKopfText = 90000;
inline constexpr int32_t kBibNrKopfSprache = 90001;
inline constexpr int32_t kBibNrKopfProgramm = 90002;
inline constexpr int32_t kBibNrKopfProdukt = 90003;

struct TKompListeItem {
    // Points into the descriptor table; the descriptor of Bible number 0
    // stands for an entry without a descriptor.
    const TBibDesc *BibDesc = nullptr;
    TKompItemMark Mark = markNil;
    TTextKomponenteDateiZustand Speicherort = icUndef;
    QString FileDate; // "yyyy-mm-dd", empty when unknown
    bool Fix = false;
    bool Selected = false;
    TKompItemOnline OnlineState = TKompItemOnline::Default;

    void Clear();
    // 0 for an entry without a descriptor pointer.
    int32_t BibNr() const { return BibDesc ? BibDesc->BibNr : 0; }
};

class TKompListeEx {
public:
    TKompListeEx() = default;

    int Count() const { return int(FItems.size()); }
    int FilteredCount() const { return int(FFiltered.size()); }

    // Entries leave; the filtered array stays until the next Filter.
    void Clear();

    TKompListeItem GetItems(int Index) const;
    void SetItems(int Index, const TKompListeItem &Item);
    TKompListeItem GetFilteredItems(int Index) const;
    // Also overwrites the entry of the main array with the same Bible number.
    void SetFilteredItems(int Index, const TKompListeItem &Item);
    // Looks a missing descriptor up by Bible number and keeps it in the entry.
    const TBibDesc *GetBibDesc(int Index);
    bool Get_Selected(int Index) const;
    void Set_Selected(int Index, bool Value);

    bool IstDrin(int32_t BibNr) const { return SucheBibNr(BibNr) >= 0; }
    int SucheBibNr(int32_t BibNr) const;

    void Add(const TKompListeItem &Item);
    void AddWennNichtDrin(const TBibDesc *Desc);
    void AddWennNichtDrin(const TBibDesc *Desc, TKompItemMark Mark,
                          TTextKomponenteDateiZustand Speicherort, const QString &Date,
                          bool Gesperrt);
    // The four group headers: text, language, program, product.
    void AddSpecial();
    void Sort();
    // With Filtern only text components remain (no headers).
    void Filter(bool Filtern);
    // One placeholder line per filtered entry: its component name.
    void InStringliste(QStringList &Liste) const;

    // Sort key of a Bible number (smaller first).
    static int SortKey(int32_t BibNr);

private:
    void pruefeIndex(int Index) const;

    std::vector<TKompListeItem> FItems;
    std::vector<TKompListeItem> FFiltered;
};
