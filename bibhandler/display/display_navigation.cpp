// Navigation in the display model: the top of the window moves by list
// entry, verse, line, chapter, book, page and to the ends of the work; the
// cursor moves over the laid-out lines; the shown work can be cycled.

#include "bibhandler/display/display_model.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/vocabulary/last_error.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

constexpr int32_t feKeineBibel = 23; // "Textausgabe ist keine Bibel"
constexpr uint8_t kReihenfolgeAnzeige = 1;

} // namespace

bool IstWortzeichen(char16_t c)
{
    if (c == u'+' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
        return true;
    // The test goes by the numeric range, so U+00E4 counts as a word character, while digits and
    // letters above U+00FF separate words.
    return c >= 0x0080 && c <= 0x00FF && c != 0x00AB && c != 0x00BB;
}

// --- Top of the window -----------------------------------------------------------------

void TAnzObj::TakeList(const IErgebnis &AErg)
{
    TGetObj::TakeList(AErg);
    ZOffset = 0;
    // After a failed take the selection, OldXP and Imp stay as they were; only ZOffset is already
    // reset.
    if (HoleFehler() != 0)
        return;
    MarkClear();
    const TTextPos jetzt{goAkt.St, TMousePos{}, goAkt.SLNr};
    OldXP = jetzt;
    Imp = jetzt;
}

void TAnzObj::GotoStelle(const TStelle &NS)
{
    // Clears the pending error, so callers have to test the outcome of their own steps before they
    // come here. Only the passage in goAkt changes; a caller that also changes the list entry or
    // the line offset sets it itself, the offset afterwards because it is zeroed here.
    LoescheFehler();
    goAkt.St = NS;
    ZOffset = 0;
    ToIndica = true;
    ToDraw = true;
}

void TAnzObj::GotoStelleMitVorSt(const TStelle &NS)
{
    GotoStelle(NS);
    BestimmeRealZusSt();
    // Taken before ZusSt is replaced, so TmpStNr holds the position with the earlier ZusSt.
    TmpStNr = goAkt;
    goAkt.ZusSt = RealZusSt;
    ZusaetzlicheStellenVorBeginn(goAkt);
}

namespace {

// The first verse of a list entry; false with the error pending.
bool firstPassageOf(TOperatorenStellenListe *l, int Nr, TStelle &St)
{
    // An index outside the list ends in feKeinWeiteres, which callers see as false and then leave
    // the window alone.
    if (!l || Nr < 0 || Nr >= l->Count()) {
        SetzeFehler(feKeinWeiteres);
        return false;
    }
    St = l->GetAlsBereich(Nr).Von;
    TBibHandler *h = GlobalBibHandler;
    // 255 stands for an open chapter or verse in the entry. The chapter is settled first because
    // the first verse is looked up within it; without a handler the 255 stays.
    if (h && St.K == 255)
        h->FirstKapitel(St);
    if (h && St.V == 255)
        h->FirstVers(St);
    return HoleFehler() == 0;
}

} // namespace

void TAnzObj::GoAList()
{
    // Returns to the start of the current entry; SLNr does not change.
    TStelle St;
    if (!firstPassageOf(liste(), goAkt.SLNr, St))
        return;
    goAkt.St = St;
    GotoStelleMitVorSt(St);
}

void TAnzObj::GoNList(int n)
{
    TOperatorenStellenListe *l = liste();
    if (!l || l->Count() == 0)
        return;
    const int letzte = l->Count() - 1;
    if (goAkt.SLNr >= letzte)
        return;
    // A step below 1 counts as 1, and a step past the end stops at the last entry: from entry 7
    // with n = 5 and last entry 9, min(12, 9) gives 9.
    int nr = std::min(goAkt.SLNr + std::max(n, 1), letzte);
    TStelle St;
    if (!firstPassageOf(l, nr, St))
        return;
    if (l->SLSorted()) {
        // Entries that do not lead forward are passed over.
        while (!St.Gr(goAkt.St)) {
            // The last entry does not lead forward either, so the window stays where it is.
            if (nr >= letzte)
                return;
            nr = std::min(nr + std::max(n, 1), letzte);
            if (!firstPassageOf(l, nr, St))
                return;
        }
    }
    // Set only after the lookups went through, so a failure above keeps the entry and the passage
    // together.
    goAkt.SLNr = nr;
    GotoStelleMitVorSt(St);
}

void TAnzObj::GoVList(int n)
{
    TOperatorenStellenListe *l = liste();
    if (!l || l->Count() == 0)
        return;
    // From entry 2 with n = 5 this gives 0. At entry 0 it stays 0, and the call then goes back to
    // the start of that entry.
    int nr = std::max(goAkt.SLNr - std::max(n, 1), 0);
    TStelle St;
    if (!firstPassageOf(l, nr, St))
        return;
    if (l->SLSorted()) {
        // Looks for an entry that lies before the top. Unlike in GoNList, running out of entries
        // does not cancel the move: entry 0 is taken as it is.
        while (!goAkt.St.Gr(St) && nr > 0) {
            nr = std::max(nr - std::max(n, 1), 0);
            if (!firstPassageOf(l, nr, St))
                return;
        }
    }
    goAkt.SLNr = nr;
    GotoStelleMitVorSt(St);
}

namespace {

using THandlerSchritt = void (TBibHandler::*)(TStelle &);

// The top verse walks with the handler, step by step, stopping on the first
// error; the window goes there only when every step went through. A
// list-only display does not walk the work.
bool goToTop(TAnzObj &A, std::initializer_list<THandlerSchritt> Schritte)
{
    TBibHandler *h = GlobalBibHandler;
    if (A.StilListOnly || !h)
        return false;
    // The steps work on a copy, so a walk that breaks off halfway leaves goAkt untouched.
    TStelle t = A.goAkt.St;
    for (const THandlerSchritt s : Schritte) {
        (h->*s)(t);
        if (HoleFehler() != 0)
            return false;
    }
    A.GotoStelle(t);
    return true;
}

// The top moves one verse in the fetcher's order (list entries included).
void stepVerse(TAnzObj &A, void (TGetObj::*Schritt)(TStNr &))
{
    TStNr t = A.goAkt;
    (A.*Schritt)(t);
    if (HoleFehler() != 0)
        return;
    A.GotoStelle(t.St);
    // GotoStelle takes over the passage alone; this adds the list entry and the rest of the
    // position found by the step.
    A.goAkt = t;
}

} // namespace

void TAnzObj::GoNVers() { stepVerse(*this, &TGetObj::MyNextVers); }
void TAnzObj::GoVVers() { stepVerse(*this, &TGetObj::MyPrevVers); }

void TAnzObj::GoNZeile()
{
    // With LineCnt = 3 the offset runs through 0, 1 and 2, and the next call goes to the next
    // verse. The last-line values from kZOffsetLetzteZeileAb on also lead there, unless the
    // passage has even more lines.
    if (int(ZOffset) >= int(LineCnt) - 1) {
        GoNVers();
        return;
    }
    ++ZOffset;
    ToDraw = true;
}

void TAnzObj::GoVZeile()
{
    // Only a real line number can be counted down; 0 and the last-line values go on to the
    // previous verse.
    if (ZOffset > 0 && ZOffset < kZOffsetLetzteZeileAb) {
        --ZOffset;
    } else {
        GoVVers();
        if (HoleFehler() != 0)
            return;
        // Has to follow GoVVers, which sets the offset to 0. The marker is used because the line
        // count of the new top passage is not known before it is laid out.
        ZOffset = kZOffsetLetzteZeile;
        ToIndica = true;
    }
    ToDraw = true;
}

void TAnzObj::GoNKapitel() { goToTop(*this, {&TBibHandler::NextKapitel, &TBibHandler::FirstVers}); }
void TAnzObj::GoVKapitel() { goToTop(*this, {&TBibHandler::PrevKapitel, &TBibHandler::FirstVers}); }

void TAnzObj::GoNBuch()
{
    // The order matters: each step starts from the book or chapter that the step before it has
    // chosen.
    goToTop(*this, {&TBibHandler::NextBuch, &TBibHandler::FirstKapitel, &TBibHandler::FirstVers});
}

void TAnzObj::GoVBuch()
{
    goToTop(*this, {&TBibHandler::PrevBuch, &TBibHandler::FirstKapitel, &TBibHandler::FirstVers});
}

void TAnzObj::GoTop()
{
    goToTop(*this, {&TBibHandler::FirstBuch, &TBibHandler::FirstKapitel, &TBibHandler::FirstVers});
}

void TAnzObj::GoBottom()
{
    // The last verse of the work becomes the top line, not the bottom one.
    goToTop(*this, {&TBibHandler::LastBuch, &TBibHandler::LastKapitel, &TBibHandler::LastVers});
}

void TAnzObj::KapitelAnfang()
{
    if (goToTop(*this, {&TBibHandler::FirstVers}))
        CFirstLine();
}

void TAnzObj::KapitelEnde()
{
    // The verse sought is now at the top of the window, so the cursor goes to the first line here
    // too.
    if (goToTop(*this, {&TBibHandler::LastVers}))
        CFirstLine();
}

void TAnzObj::GoPgDn()
{
    const int letzte = std::clamp<int>(Size.Y - 1, 0, kZInfoZeilen - 1);
    // Relies on the line table of the last layout. The bottom line becomes the new top line, so
    // one line of the old page stays visible.
    const TEZInfo L = ZInfo[size_t(letzte)];
    if (StilListOnly) {
        if (L.Stelle == goAkt.St) {
            // The passage fills the window, so the page moves inside it. The cap of 63534 keeps
            // the sum out of the range that means the last line.
            ZOffset = uint16_t(std::min<int>(ZOffset + Size.Y, kZOffsetLetzteZeileAb - 1));
        } else {
            GoNVers();
        }
    } else if (!(L.Stelle == goAkt.St && L.NrASt == 0)) {
        // GotoStelle zeroes the offset, so the line number within the passage is set after it.
        GotoStelle(L.Stelle);
        goAkt.SLNr = L.SLNr;
        ZOffset = L.NrASt;
    }
    ToDraw = true;
}

void TAnzObj::GoPgUp()
{
    if (StilListOnly) {
        // If the first two lines share a passage, one entry back is enough; otherwise the height
        // of the window serves as the number of entries.
        GoVList(ZInfo[0].Stelle == ZInfo[1].Stelle ? 1 : std::max<int>(Size.Y, 1));
        ToDraw = true;
        return;
    }
    TBibHandler *h = GlobalBibHandler;
    // True when the top passage has too few lines above the window for a whole page, or when the
    // offset is the last-line marker and cannot be reckoned with.
    if (ZOffset < Size.Y - 1 || ZOffset >= kZOffsetLetzteZeileAb) {
        if (!h)
            return;
        LoescheFehler();
        TStelle S = goAkt.St;
        TStelle W = goAkt.St;
        const int letzte = std::clamp<int>(Size.Y - 1, 0, kZInfoZeilen - 1);
        const TStelle ende = ZInfo[size_t(letzte)].Stelle;
        bool bewegt = false;
        // W walks from the top verse to the bottom one while S goes back as many verses. With
        // verses 10 to 14 on show, W takes four steps and S ends at verse 6.
        while (W.Kl(ende) && HoleFehler() == 0) {
            h->NextVers(W);
            if (HoleFehler() != 0)
                break;
            // A step back that fails at the start of the work must not spoil S, which keeps the
            // last good verse.
            TStelle s2 = S;
            h->PrevVers(s2);
            if (HoleFehler() != 0)
                break;
            S = s2;
            bewegt = true;
        }
        // Reaching an end of the work only stops the walk and is not reported.
        LoescheFehler();
        // Without this a window filled by a single verse would not move at all.
        if (!bewegt) {
            h->PrevVers(S);
            if (HoleFehler() != 0)
                return;
        }
        GotoStelle(S);
    } else {
        // Keeps one line of overlap: offset 30 with 20 lines gives 11.
        ZOffset = uint16_t(ZOffset - (Size.Y - 1));
    }
    ToDraw = true;
}

void TAnzObj::CheckForListOnly()
{
    TOperatorenStellenListe *l = liste();
    // Acts only if no part of the top passage is in the list; the window then goes to the start of
    // the current entry.
    if (StilListOnly && l && l->ContainsAME(goAkt.St) == nicht)
        GoAList();
}

// --- Another work -------------------------------------------------------------------------

namespace {

void switchEdition(TAnzObj &A, int Richtung)
{
    TBibHandler *h = GlobalBibHandler;
    if (!h)
        return;
    // 0 means that no other work is chosen, so the cycle starts from the work of the top passage.
    if (A.AndereUebers == 0)
        A.AndereUebers = A.goAkt.St.U;
    if (h->IstTis(A.AndereUebers, tis2NSynchronize)) {
        SetzeFehler(feKeineBibel);
        return;
    }
    IReihenfolge *r = (h->XReihenfolgen && (*h->XReihenfolgen)[kReihenfolgeAnzeige])
                          ? (*h->XReihenfolgen)[kReihenfolgeAnzeige].get()
                          : nullptr;
    const int anzahl = int(h->AnzBib());
    if (!r || anzahl <= 0)
        return;
    const int i0 = h->NrInReihenfolgeAnhandUebers(kReihenfolgeAnzeige, A.AndereUebers);
    int i = i0;
    uint8_t u = A.AndereUebers;
    // The step count ends the search even if i0 lies outside 0 to anzahl - 1 and the loop never
    // meets it again.
    for (int schritt = 0; schritt <= anzahl; ++schritt) {
        i += Richtung;
        // Wraps at both ends: with five works, 4 is followed by 0 going forward and 0 by 4 going
        // back.
        if (i > anzahl - 1)
            i = 0;
        if (i < 0)
            i = anzahl - 1;
        const uint8_t kandidat = i < r->Count()
                                     ? h->SucheUebersAnhandBibNrMitAlternative(r->GetItems(i))
                                     : uint8_t(0);
        // A position without a usable work is simply passed over, so an error from its lookup must
        // not stay pending.
        LoescheFehler();
        if (kandidat != 0 && !h->IstTis(kandidat, tis2NSynchronize)) {
            u = kandidat;
            break;
        }
        // Once round without a match: u still holds the old choice.
        if (i == i0)
            break;
    }
    LoescheFehler();
    A.AndereUebers = u;
    A.ToIndica = true;
    A.ToDraw = true;
}

} // namespace

void TAnzObj::GoNAusg() { switchEdition(*this, 1); }
void TAnzObj::GoVAusg() { switchEdition(*this, -1); }

void TAnzObj::GoDAusg()
{
    AndereUebers = 0;
    ToIndica = true;
    ToDraw = true;
}

// --- Cursor ----------------------------------------------------------------------------------

void TAnzObj::CDown()
{
    const TPoint c = Curs[CT];
    // On the bottom line the window scrolls and the cursor keeps its row.
    if (c.Y < Size.Y - 1)
        SetC(c.X, c.Y + 1);
    else
        GoNZeile();
}

void TAnzObj::CUp()
{
    const TPoint c = Curs[CT];
    if (c.Y > 0)
        SetC(c.X, c.Y - 1);
    else
        GoVZeile();
}

void TAnzObj::CLastLine() { SetC(0, Size.Y - 1); }
void TAnzObj::CPos1() { SetC(0, Curs[CT].Y); }
// Column EzLaenge lies behind the last shown character, so a line has one more cursor column than
// characters.
void TAnzObj::CEnde() { SetC(cursorZeile().EzLaenge, Curs[CT].Y); }

void TAnzObj::CRight()
{
    const TPoint c = Curs[CT];
    const TEZInfo &z = cursorZeile();
    // In a right-to-left line a move to the right lowers the column.
    if (!z.TB.XbR2L) {
        if (c.X < z.EzLaenge) {
            SetC(c.X + 1, c.Y);
        } else {
            CDown();
            // The row is read again because CDown may have changed it since c was copied.
            SetC(0, Curs[CT].Y);
        }
    } else if (c.X > 0) {
        SetC(c.X - 1, c.Y);
    } else {
        CDown();
        CEnde();
    }
}

void TAnzObj::CLeft()
{
    const TPoint c = Curs[CT];
    const TEZInfo &z = cursorZeile();
    if (!z.TB.XbR2L) {
        if (c.X > 0) {
            SetC(c.X - 1, c.Y);
        } else {
            CUp();
            // If CUp could not scroll back, for instance at the start of the work, the cursor
            // keeps its place.
            if (HoleFehler() == 0)
                CEnde();
        }
    } else if (c.X < z.EzLaenge) {
        SetC(c.X + 1, c.Y);
    } else {
        CUp();
        if (HoleFehler() == 0)
            SetC(0, Curs[CT].Y);
    }
}

namespace {

// The shown characters of a line, one per cursor column.
std::vector<char16_t> shownCharacters(const TTextUni &Text, int P0, const TEZInfo &Z,
                                      uint32_t Arten)
{
    std::vector<char16_t> r;
    // Starts from the attributes in force at the line start, since codes on earlier lines of the
    // passage still apply here.
    TTextBeschreibung tb = Z.TB;
    const int n = Text.Laenge;
    for (int i = P0; i < n && int(r.size()) < Z.EzLaenge;) {
        const char16_t c = Text.Puffer[size_t(i)];
        if (c < 32) {
            // True means that the code takes the following unit as its parameter, which must not
            // be read as text.
            if (TGetObj::TextBeschreibungSet(tb, c,
                                             i + 1 < n ? Text.Puffer[size_t(i + 1)] : char16_t(0)))
                ++i;
            ++i;
            continue;
        }
        // Hidden characters take up no cursor column and would shift the index against Curs.X.
        if (Arten & tb.XbMaske)
            r.push_back(c);
        // A surrogate pair is one column; its first unit stands for it and counts as no word
        // character.
        i += (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) ? 2 : 1;
    }
    return r;
}

} // namespace

void TAnzObj::WortLinks()
{
    int p0 = 0, m = 0, a = 0;
    HoleCursorText(FCursorText, p0, m, a);
    if (FCursorText.Laenge == 0) {
        CUp();
        CEnde();
        return;
    }
    if (Curs[CT].X == 0) {
        CUp();
        CEnde();
        // The line above can belong to another passage, so the text and its line start are fetched
        // again.
        HoleCursorText(FCursorText, p0, m, a);
        if (FCursorText.Laenge == 0)
            return;
    }
    const std::vector<char16_t> z = shownCharacters(FCursorText, p0, cursorZeile(), FStil.Arten);
    int x = std::min<int>(Curs[CT].X, int(z.size()));
    // First back over separators, then over the word: in "ab, cd" the cursor at column 4 goes to 2
    // and then to 0.
    while (x > 0 && !IstWortzeichen(z[size_t(x - 1)]))
        --x;
    while (x > 0 && IstWortzeichen(z[size_t(x - 1)]))
        --x;
    SetC(x, Curs[CT].Y);
}

void TAnzObj::WortRechts()
{
    int p0 = 0, m = 0, a = 0;
    HoleCursorText(FCursorText, p0, m, a);
    if (FCursorText.Laenge == 0) {
        CDown();
        return;
    }
    const TEZInfo &zeile = cursorZeile();
    if (Curs[CT].X >= zeile.EzLaenge)
        return;
    const std::vector<char16_t> z = shownCharacters(FCursorText, p0, zeile, FStil.Arten);
    const int n = int(z.size());
    int x = Curs[CT].X;
    // Leaves the current word, then the separators after it: in "ab, cd" column 1 goes to 2 and
    // then to 4.
    if (x < n && IstWortzeichen(z[size_t(x)]))
        while (x < n && IstWortzeichen(z[size_t(x)]))
            ++x;
    while (x < n && !IstWortzeichen(z[size_t(x)]))
        ++x;
    SetC(x, Curs[CT].Y);
    // No further word on this line. CRight reads the cursor, so SetC has to come first.
    if (x >= zeile.EzLaenge)
        CRight();
}

void TAnzObj::NextVerweis()
{
    int p0 = 0, m = 0, a = 0;
    HoleCursorText(FCursorText, p0, m, a);
    if (FCursorText.Laenge == 0) {
        CDown();
        return;
    }
    const TEZInfo &zeile = cursorZeile();
    if (Curs[CT].X >= zeile.EzLaenge) {
        GoNZeile();
        return;
    }
    const char16_t *t = FCursorText.Puffer.data();
    const int n = FCursorText.Laenge;
    const uint32_t arten = FStil.Arten;
    // Replays the description up to the cursor.
    TTextBeschreibung tb = zeile.TB;
    // The attributes at the cursor decide which characters ahead are shown, and codes between the
    // line start and the cursor may have changed them.
    for (int i = p0; i < a && i < n; ++i) {
        const char16_t c = t[i];
        if (c < 32 && TGetObj::TextBeschreibungSet(tb, c, i + 1 < n ? t[i + 1] : char16_t(0)))
            ++i;
    }
    // Codes at the cursor: a code 4 here is stepped over.
    auto codesUeber = [&](int &i, bool &vier) {
        vier = false;
        while (i < n && t[i] < 32) {
            const char16_t c = t[i];
            // The last attribute code of a run decides, so a code 4 overruled at once by another
            // attribute does not count. Codes of other kinds leave the flag alone.
            if (istAttributCode(c))
                vier = c == kCodeVerweis;
            if (TGetObj::TextBeschreibungSet(tb, c, i + 1 < n ? t[i + 1] : char16_t(0)))
                ++i;
            ++i;
        }
    };
    int i = a;
    int x = Curs[CT].X;
    bool vier = false;
    // Without this step a reference that begins right at the cursor would be found again on each
    // call.
    codesUeber(i, vier);
    while (i < n && x < zeile.EzLaenge) {
        const char16_t c = t[i];
        // Read before codesUeber changes the description for the characters that follow.
        const bool shown = arten & tb.XbMaske;
        i += (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) ? 2 : 1;
        if (shown)
            ++x;
        codesUeber(i, vier);
        // A reference that begins at the line end belongs to the next line and is left to a later
        // call.
        if (vier && x < zeile.EzLaenge) {
            SetC(x, Curs[CT].Y);
            return;
        }
    }
    // Nothing found: the cursor leaves the line, so that the next call searches further on.
    SetC(zeile.EzLaenge, Curs[CT].Y);
    CRight();
}
