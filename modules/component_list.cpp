/*
 * Keeps the components of the integration in one main array and gives a list box a second array
 * copied from it. Filter fills that copy and InStringliste reads only from it, so a change to the
 * main array shows after the next Filter; SetFilteredItems is the one method that writes to both.
 * Entries are told apart by Bible number, which comes from the descriptor they point to.
 */
#include "modules/component_list.h"

#include "core/vocabulary/base_object.h"
#include "core/vocabulary/work_catalogue.h"

#include <utility>

namespace {

const TBibDesc *referenzDesc()
{
    return GlobalDescHandler->HoleBibDescAnhandBibNr(kBibNrReferenz);
}

const char kIndexFehler[] = "TKompListeEx.FCount";

} // namespace

void TKompListeItem::Clear()
{
    BibDesc = referenzDesc();
    Mark = markNil;
    Speicherort = icUndef;
    FileDate.clear();
    Fix = false;
    Selected = false;
    OnlineState = TKompItemOnline::Default;
}

void TKompListeEx::Clear()
{
    FItems.clear();
}

// Negative indexes are refused as well: the list is read by line numbers of
// a list box, and -1 means "no line".
void TKompListeEx::pruefeIndex(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw ETavroException(kIndexFehler);
}

TKompListeItem TKompListeEx::GetItems(int Index) const
{
    pruefeIndex(Index);
    return FItems[size_t(Index)];
}

void TKompListeEx::SetItems(int Index, const TKompListeItem &Item)
{
    pruefeIndex(Index);
    FItems[size_t(Index)] = Item;
}

TKompListeItem TKompListeEx::GetFilteredItems(int Index) const
{
    if (Index < 0 || Index >= FilteredCount())
        throw ETavroException(QStringLiteral("TKompListeEx.FCount %1>=%2")
                                  .arg(Index)
                                  .arg(FilteredCount()));
    return FFiltered[size_t(Index)];
}

void TKompListeEx::SetFilteredItems(int Index, const TKompListeItem &Item)
{
    if (Index < 0 || Index >= FilteredCount())
        throw ETavroException(kIndexFehler);
    // The main entry is found by the Bible number of the new item, not by Index, because filtering
    // gives the two arrays different positions. Both checks come before the first write, so a
    // refused call changes neither array.
    const int i = SucheBibNr(Item.BibNr());
    if (i < 0)
        throw ETavroException(kIndexFehler);
    FFiltered[size_t(Index)] = Item;
    FItems[size_t(i)] = Item;
}

const TBibDesc *TKompListeEx::GetBibDesc(int Index)
{
    pruefeIndex(Index);
    TKompListeItem &e = FItems[size_t(Index)];
    // BibNr() yields 0 for a null pointer, so this fetches the descriptor of number 0. The result
    // is stored in the entry, which is why the method is not const.
    if (!e.BibDesc)
        e.BibDesc = GlobalDescHandler->HoleBibDescAnhandBibNr(e.BibNr());
    return e.BibDesc;
}

bool TKompListeEx::Get_Selected(int Index) const
{
    pruefeIndex(Index);
    return FItems[size_t(Index)].Selected;
}

void TKompListeEx::Set_Selected(int Index, bool Value)
{
    pruefeIndex(Index);
    FItems[size_t(Index)].Selected = Value;
}

int TKompListeEx::SucheBibNr(int32_t BibNr) const
{
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (FItems[i].BibNr() == BibNr)
            return int(i);
    }
    return -1;
}

void TKompListeEx::Add(const TKompListeItem &Item)
{
    FItems.push_back(Item);
}

void TKompListeEx::AddWennNichtDrin(const TBibDesc *Desc)
{
    if (!Desc || IstDrin(Desc->BibNr))
        return;
    TKompListeItem e;
    e.Clear();
    e.BibDesc = Desc;
    FItems.push_back(e);
}

void TKompListeEx::AddWennNichtDrin(const TBibDesc *Desc, TKompItemMark Mark,
                                    TTextKomponenteDateiZustand Speicherort, const QString &Date,
                                    bool Gesperrt)
{
    // A component already listed keeps its old mark, place and date; the call does not update
    // them.
    if (!Desc || IstDrin(Desc->BibNr))
        return;
    TKompListeItem e;
    e.Clear();
    e.BibDesc = Desc;
    e.Mark = Mark;
    e.Speicherort = Speicherort;
    e.FileDate = Date;
    e.Fix = Gesperrt;
    FItems.push_back(e);
}

void TKompListeEx::AddSpecial()
{
    for (int32_t nr : {kBibNrKopfText, kBibNrKopfSprache, kBibNrKopfProgramm, kBibNrKopfProdukt}) {
        TKompListeItem e;
        e.Clear();
        e.BibDesc = GlobalDescHandler->HoleBibDescAnhandBibNr(nr);
        e.Mark = markNil;
        // Filter recognises the headers by icTrenn. They are added without a duplicate check, so a
        // second call without Clear would list them twice.
        e.Speicherort = icTrenn;
        FItems.push_back(e);
    }
}

// Components get the key one above their header's, so each group sorts right behind it: 30050
// gives 31, between header 90002 with 30 and header 90003 with 40. The switch must come first,
// since the header numbers lie above 39999 and would otherwise all get 41.
int TKompListeEx::SortKey(int32_t BibNr)
{
    switch (BibNr) {
    case kBibNrKopfText:
        return 10;
    case kBibNrKopfSprache:
        return 20;
    case kBibNrKopfProgramm:
        return 30;
    case kBibNrKopfProdukt:
        return 40;
    default:
        break;
    }
    if (BibNr > 39999)
        return 41;
    if (BibNr > 29999)
        return 31;
    if (BibNr > 19999)
        return 21;
    if (BibNr < 0)
        return 0;
    return 11;
}

void TKompListeEx::Sort()
{
    const auto groesser = [](const TKompListeItem &a, const TKompListeItem &b) {
        const int ka = SortKey(a.BibNr());
        const int kb = SortKey(b.BibNr());
        // Equal keys fall back to the Bible number, which orders the components inside a group.
        return ka != kb ? ka > kb : a.BibNr() > b.BibNr();
    };
    // Exchange sort: equal entries keep their order.
    const size_t n = FItems.size();
    for (size_t pass = 0; pass < n; ++pass) {
        for (size_t i = 0; i + 1 < n; ++i) {
            if (groesser(FItems[i], FItems[i + 1]))
                std::swap(FItems[i], FItems[i + 1]);
        }
    }
}

void TKompListeEx::Filter(bool Filtern)
{
    FFiltered.clear();
    for (const TKompListeItem &e : FItems) {
        if (Filtern) {
            if (e.Speicherort == icTrenn)
                continue;
            // An entry without a descriptor stays in, since there is no name to judge its type by.
            if (e.BibDesc && KomponentenTyp(e.BibDesc->Kompname) != 0)
                continue;
        }
        FFiltered.push_back(e);
    }
}

void TKompListeEx::InStringliste(QStringList &Liste) const
{
    Liste.clear();
    for (const TKompListeItem &e : FFiltered)
        Liste << (e.BibDesc ? e.BibDesc->Kompname : QString());
}
