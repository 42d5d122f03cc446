/*
 * Implements the working parts of the song streams: deep copies of note items, shared default
 * items, lookups by column, and routines for durations, syllables, metres and note heads. Streams
 * own their items. A read outside a stream falls back to a shared default in TSteuerStream,
 * TAkkordStream and TStringStream, but to the last item in TNotenStream. Strings set through
 * TStringStream's string methods are cut by liedKurztext. NoteNimmtSilbe carries state from one
 * column to the next, so a caller has to pass through a stream in order.
 */
#include "songs/model/song_streams.h"

#include <algorithm>

// Room is counted in bytes: with the default room a text of 300 bytes keeps its first 255.
std::string liedKurztext(const std::string &s, std::size_t room)
{
    return s.size() <= room ? s : s.substr(0, room);
}

// ---------------------------------------------------------------------------
// Note items

namespace {
// tail points at the empty slot for the next node, first head and then the newest node's PNext, so
// the order is kept without walking the copy again. A null t gives an empty list.
std::unique_ptr<TGrafText> copyTexts(const TGrafText *t)
{
    std::unique_ptr<TGrafText> head;
    std::unique_ptr<TGrafText> *tail = &head;
    for (; t; t = t->PNext.get()) {
        auto c = std::make_unique<TGrafText>();
        c->XPos = t->XPos;
        c->YPos = t->YPos;
        c->Schriftart = t->Schriftart;
        c->Grundschlagnote = t->Grundschlagnote;
        c->TextInhalt = t->TextInhalt;
        *tail = std::move(c);
        tail = &(*tail)->PNext;
    }
    return head;
}

// Frees a text list iteratively so that a long list cannot exhaust the stack.
void freeTexts(std::unique_ptr<TGrafText> &head)
{
    // The move detaches the rest of the list before the old head is deleted, so each node dies
    // with an empty PNext.
    while (head)
        head = std::move(head->PNext);
}
} // namespace

TNotenItem::TNotenItem(const TNotenItem &o) { *this = o; }

// Copies field by field because TextElement has a single owner. A field added to TNotenItem must
// be added here too, or copies will miss it.
TNotenItem &TNotenItem::operator=(const TNotenItem &o)
{
    // Without this test freeTexts would destroy the list that copyTexts is about to read.
    if (this == &o)
        return *this;
    NotenAnzahl = o.NotenAnzahl;
    NotenLaenge = o.NotenLaenge;
    Punktierung = o.Punktierung;
    Kopfform = o.Kopfform;
    HalbeGroesse = o.HalbeGroesse;
    ExplVorzeichen = o.ExplVorzeichen;
    ErinnerungsVorz = o.ErinnerungsVorz;
    Unsichtbar = o.Unsichtbar;
    ExplHals = o.ExplHals;
    XHalsOffset = o.XHalsOffset;
    BBow = o.BBow;
    HBow = o.HBow;
    Bars = o.Bars;
    NIole = o.NIole;
    Schluessel = o.Schluessel;
    NeuerSchluessel = o.NeuerSchluessel;
    NewLine = o.NewLine;
    Fermate = o.Fermate;
    Atemzeichen = o.Atemzeichen;
    HochKomma = o.HochKomma;
    freeTexts(TextElement);
    TextElement = copyTexts(o.TextElement.get());
    ZusammenRuecken = o.ZusammenRuecken;
    Geklammert = o.Geklammert;
    Note = o.Note;
    TaktLaenge = o.TaktLaenge;
    TaktstrichDavor = o.TaktstrichDavor;
    Taktstrich = o.Taktstrich;
    VKlammer = o.VKlammer;
    return *this;
}

// Takes ownership of t. If t already has followers, the whole chain is appended; a null t changes
// nothing.
void TNotenItem::AddText(std::unique_ptr<TGrafText> t)
{
    std::unique_ptr<TGrafText> *tail = &TextElement;
    while (*tail)
        tail = &(*tail)->PNext;
    *tail = std::move(t);
}

int TNotenItem::TextCount() const
{
    int n = 0;
    for (const TGrafText *t = TextElement.get(); t; t = t->PNext.get())
        ++n;
    return n;
}

// ---------------------------------------------------------------------------
// Default items

namespace {
// With no heads and a NotenLaenge of 255, noten meets the test of isPlaceholder in
// song_utilities.cpp, and NotenDauer gives that length 0 ticks.
struct DefaultItems {
    TSteuerItem steuer;
    TNotenItem noten;
    TAkkordItem akkord;
    TTextItem text;
    DefaultItems()
    {
        steuer.Tonart = 255;
        for (int i = 0; i < 5; ++i) {
            steuer.Takt.Nenner[i] = 255;
            steuer.Takt.Zaehler[i] = 255;
            steuer.Takt.NotationTyp[i] = 3;
            steuer.Takt.ZeigeTakt[i] = 1;
        }
        noten.NotenLaenge = 255;
        noten.Schluessel.SchlTyp = 255;
        noten.NIole.Klammer = true;
    }
};

// The records never change, so they can exist for the whole run; the two
// lifecycle calls are kept for the start-up and shut-down order.
const DefaultItems &defaults()
{
    static const DefaultItems d;
    return d;
}
} // namespace

const TSteuerItem &StandardSteuerItem = defaults().steuer;
const TNotenItem &StandardNotenItem = defaults().noten;
const TAkkordItem &StandardAkkordItem = defaults().akkord;
const TTextItem &StandardTextItem = defaults().text;
const TVKlammer LeereVKlammer{};

void InitLowDefItems() { (void)defaults(); }

void DoneLowDefItems() {}

// ---------------------------------------------------------------------------
// Streams

const TSteuerItem *TSteuerStream::GetItems(int index) const
{
    return inRange(index) ? FItems[index].get() : &StandardSteuerItem;
}

TNotenStream::~TNotenStream()
{
    // Destroys the items from last to first, an order the vector's own destructor does not
    // promise.
    while (!FItems.empty())
        FItems.pop_back();
}

// The result is writable, so a write through an index past the end changes the last column.
TNotenItem *TNotenStream::GetItems(int index)
{
    if (FItems.empty())
        throw std::out_of_range("list index out of bounds");
    return inRange(index) ? FItems[index].get() : FItems.back().get();
}

// Looks after index for an item with at least one head. If there is none, the last item is
// returned, which may itself have no heads.
TNotenItem *TNotenStream::NextItem(int index)
{
    if (FItems.empty())
        throw std::out_of_range("list index out of bounds");
    for (int i = std::max(index + 1, 0); i < Count(); ++i)
        if (FItems[i]->NotenAnzahl >= 1)
            return FItems[i].get();
    return FItems.back().get();
}

TNotenItem *TNotenStream::PrevItem(int index)
{
    if (FItems.empty())
        throw std::out_of_range("list index out of bounds");
    // An index past the end starts the search at the last item. Finding nothing also yields the
    // stream's last item, not its first.
    for (int i = std::min(index - 1, Count() - 1); i >= 0; --i)
        if (FItems[i]->NotenAnzahl >= 1)
            return FItems[i].get();
    return FItems.back().get();
}

const TAkkordItem *TAkkordStream::GetItem(int index) const
{
    return inRange(index) ? FItems[index].get() : &StandardAkkordItem;
}

const TTextItem *TStringStream::GetItem(int index) const
{
    return inRange(index) ? FItems[index].get() : &StandardTextItem;
}

std::string TStringStream::GetString(int index) const
{
    return inRange(index) ? FItems[index]->Str : std::string();
}

// An invalid index throws here through At, whereas GetString answers it with an empty string.
void TStringStream::SetString(int index, const std::string &s) { At(index).Str = liedKurztext(s); }

void TStringStream::Add(const std::string &s)
{
    auto it = std::make_unique<TTextItem>();
    it->Str = liedKurztext(s);
    // The string overload hides the template's Add, so the base class has to be named.
    TLiedStreamOf<TTextItem>::Add(std::move(it));
}

void TStringStream::Insert(int index, const std::string &s)
{
    auto it = std::make_unique<TTextItem>();
    it->Str = liedKurztext(s);
    TLiedStreamOf<TTextItem>::Insert(index, std::move(it));
}

std::unique_ptr<TTextstream> TTextstream::CreateStream()
{
    auto s = std::make_unique<TTextstream>();
    s->Add(std::string());
    return s;
}

// Example: "$ la_la du" gives the items "", "%", "la la" and "du". An underscore stands for a
// blank inside a syllable, and "$" is replaced only as the first token.
std::unique_ptr<TTextstream> TTextstream::CreatePChar(const std::string &strophe)
{
    auto s = std::make_unique<TTextstream>();
    // The text ends at its first zero byte.
    std::string text = strophe.substr(0, strophe.find('\0'));
    // An empty text gives a stream with no items at all, not even the leading empty one.
    if (text.empty())
        return s;
    s->Add(std::string());
    std::size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        std::size_t blank = text.find(' ', pos);
        std::size_t end = blank == std::string::npos ? text.size() : blank;
        std::string token = text.substr(pos, end - pos);
        for (char &c : token)
            if (c == '_')
                c = ' ';
        if (first && token == "$")
            token = "%";
        first = false;
        s->Add(token);
        if (blank == std::string::npos)
            break;
        // Two blanks in a row produce an empty item, which keeps later syllables in their columns;
        // a single blank at the end adds nothing.
        pos = blank + 1;
    }
    return s;
}

// ---------------------------------------------------------------------------
// Routines

int32_t NotenDauer(uint8_t NotenLaenge, uint8_t Punktierung, uint8_t TupletDivisor,
                   int32_t TaktLaenge, bool IstPause, uint8_t TupletFaktor)
{
    uint32_t base;
    // An undotted rest of length 0 fills its bar, or lasts a whole note if the bar has no usable
    // length. Otherwise each step of NotenLaenge halves the whole note: 2 gives 5765760 / 4 =
    // 1441440. Shifting by 32 or more is undefined, hence the limit.
    if (IstPause && NotenLaenge == 0 && Punktierung == 0)
        base = TaktLaenge == TaktOhneLaenge ? uint32_t(TicksGanzeNote) : uint32_t(TaktLaenge);
    else
        base = NotenLaenge >= 32 ? 0u : uint32_t(TicksGanzeNote) >> NotenLaenge;
    int64_t value = base;
    uint32_t h = base;
    // Each dot adds half of the previous addition: 1441440 with one dot becomes 2162160.
    for (int i = 0; i < Punktierung; ++i) {
        h /= 2;
        value += h;
    }
    // Multiplying first, in 64 bits, avoids overflow and early rounding: 1441440 with factor 2 and
    // divisor 3 gives 960960.
    if (TupletDivisor != 0)
        value = value * TupletFaktor / TupletDivisor;
    return int32_t(value);
}

// Zustand holds the open spans: bit 1 for BBow, 2 for HBow, 4 for Bars. The answer is formed
// before the bits are updated, so the note that starts a span can take a syllable while the one
// that ends it cannot.
bool NoteNimmtSilbe(TNotenStream &NotenStream, uint8_t &Zustand, int Index,
                    bool MehrSilbenProBalken)
{
    if (Index >= NotenStream.Count())
        return true;
    const TNotenItem &it = *NotenStream.GetItems(Index);
    bool result = Zustand == 0 && it.NotenAnzahl != 0 && !it.ZusammenRuecken;
    if (it.BBow.Kind == tpStart)
        Zustand |= 1;
    else if (it.BBow.Kind == tpStop)
        Zustand &= uint8_t(~1u);
    // A note where one tie ends and another begins has both bits, and the beginning wins, so the
    // span stays open.
    if (it.HBow.Kind & 1)
        Zustand |= 2;
    else if (it.HBow.Kind & 4)
        Zustand &= uint8_t(~2u);
    if (!MehrSilbenProBalken) {
        if (it.Bars.Kind == tpStart)
            Zustand |= 4;
        else if (it.Bars.Kind == tpStop)
            Zustand &= uint8_t(~4u);
    }
    return result;
}

bool TaktGleich(const TTakt &A, const TTakt &B)
{
    return A.Nenner == B.Nenner && A.Zaehler == B.Zaehler && A.NotationTyp == B.NotationTyp
           && A.ZeigeTakt == B.ZeigeTakt;
}

// Bubble sort by TonHoehe. Each pass moves the lowest remaining head to position last, so the next
// pass can stop one earlier. The strict comparison leaves equal heads in their order.
void NotenSortieren(int Erster, int Letzter, std::array<TNote, MaxNotenKoepfe> &Noten)
{
    if (Erster < 0)
        Erster = 0;
    if (Letzter > MaxNotenKoepfe - 1)
        Letzter = MaxNotenKoepfe - 1;
    int last = Letzter;
    bool swapped = true;
    while (swapped && last > Erster) {
        swapped = false;
        for (int i = Erster; i < last; ++i) {
            if (Noten[i + 1].TonHoehe > Noten[i].TonHoehe) {
                std::swap(Noten[i], Noten[i + 1]);
                swapped = true;
            }
        }
        --last;
    }
}
