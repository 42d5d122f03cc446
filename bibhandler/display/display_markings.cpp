// Markings in the display text (search words, highlights, the selection)
// and the selection model of the display.

#include "bibhandler/display/display_model.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/notes/notes_life_cycle.h"
#include "core/program_helpers.h"
#include "textengine/works/extended_works.h"
#include "core/vocabulary/last_error.h"
#include "textengine/works/text_work.h"

#include <algorithm>

namespace {

// Inserts invisible pairs of a format code and a mark character into the text of a passage, and
// keeps the selection from which new highlights are made. PreProcess runs three steps over a text:
// found words, stored highlights, then the selection. CMark follows the cursor and turns shifted
// moves into MarkStart and MarkDazu, which keep the selection's ends in Mark and its anchor in
// Imp. hervorVerse splits that selection into verses with character ranges, which
// HervorhebungAnlegen and HervorhebungLoeschen write to the notes before they redraw. Selection
// offsets include the word and highlight pairs but not the selection's own, so the order of the
// three steps matters.
QString markPair(char16_t Marke) { return QString(QChar(kCodeFormat)) + QChar(Marke); }

// PreProcess passes one object as both input and output. Without this test, emptying Out would
// destroy the text to be copied.
void copyText(const TTextUni &In, TTextUni &Out)
{
    if (&In == &Out)
        return;
    Out.Leeren();
    Out.TextAnhaengen(In);
}

// The characters that highlight positions count. cursorTextAufbauen uses the same conditions for
// the position at the cursor, so a change here has to be made there too, or highlights land beside
// the selected text.
bool countsAsText(const TTextBeschreibung &TB, char16_t c)
{
    return c >= 32 && TB.XbArt != kArtZusatz && TB.XbArt != kArtNotiz && TB.XbArt != kArtSteuerinfo
           && TTextObjekt::HervorhebungWeiter(c);
}

} // namespace

std::vector<THervorEintrag> HervorEintraege(const QString &S)
{
    std::vector<THervorEintrag> r;
    // The position is 1-based and is moved on by HervorStringAuswerten.
    int i = 1;
    while (i <= S.size()) {
        const int vorher = i;
        int typ = 0;
        int32_t von = 0, bis = 0;
        TNotiz::HervorStringAuswerten(S, i, typ, von, bis);
        if (typ != 0)
            r.push_back(THervorEintrag{typ, von, bis});
        // Ends the loop when the parser makes no progress, which would otherwise repeat forever.
        if (i <= vorher)
            break;
    }
    return r;
}

// The first step reads D_In and writes D_Out; the other two work in place on D_Out. The selection
// comes last because CMark measures its offsets in a text that already has the other marks.
void TAnzObj::PreProcess(const TStelle &St, const TTextUni &D_In, TTextUni &D_Out)
{
    const TStelle k = Konvertiert(St);
    WortmarkierungenEinfuegenU(k, D_In, D_Out);
    HervorhebungEinfuegen(k, D_Out, D_Out);
    AnwendermarkierungenEinfuegen(k, D_Out, D_Out);
}

void TAnzObj::WortmarkierungenEinfuegenU(const TStelle &St, const TTextUni &D_In, TTextUni &D_Out)
{
    TBibHandler *h = GlobalBibHandler;
    TOperatorenStellenListe *l = liste();
    if (!StilMarkWord || !h || !l) {
        copyText(D_In, D_Out);
        return;
    }
    // With GlobalVfgWordMark set, words are marked just in passages that the result list contains;
    // without it, in any passage.
    if (l->ContainsAME(St) != nicht || !GlobalVfgWordMark) {
        const int32_t vorher = HoleFehler();
        IWerk *w = h->Get_Werk(St.U);
        if (&D_In == &D_Out) {
            // When input and output are the same object, the source text is first saved in TmpBuf
            // so that writing the output can't overwrite it.
            TmpBuf.Leeren();
            TmpBuf.TextAnhaengen(D_In);
            MarkiereErgebnisWoerterU(ErgSL, w, D_Out, TmpBuf, markPair(kMarkeWort),
                                     GlobalVfgWordMark);
        } else {
            MarkiereErgebnisWoerterU(ErgSL, w, D_Out, D_In, markPair(kMarkeWort),
                                     GlobalVfgWordMark);
        }
        // Marking is an extra to the display: an error it raises is dropped, and the one that was
        // set before is put back.
        if (HoleFehler() != vorher) {
            LoescheFehler();
            if (vorher != 0)
                SetzeFehler(vorher);
        }
    } else {
        copyText(D_In, D_Out);
    }
}

void TAnzObj::HervorhebungEinfuegen(const TStelle &St, const TTextUni &D_In, TTextUni &D_Out)
{
    // Highlights are looked up when the notes are loaded, the passage is defined and the text has
    // more than one character.
    const QString hervor = (DisplayNotizenGeladen() && !St.IstUndefiniert() && D_In.Laenge > 1)
                               ? DisplayHervorString(St)
                               : QString();
    const auto eintraege = HervorEintraege(hervor);
    if (eintraege.empty()) {
        copyText(D_In, D_Out);
        return;
    }
    // Works on a copy, so D_In and D_Out may be the same object. Each entry counts anew from the
    // start of t; pairs already inserted are codes and do not change the count.
    QString t = D_In.AlsString();
    for (const THervorEintrag &e : eintraege) {
        if (e.Typ < 1 || e.Typ > 5 || e.Bis <= e.Von)
            continue;
        const int n = int(t.size());
        TTextBeschreibung tb;
        // 64 bits wide, like the sum below, so that Von + 1 can't overflow for a large Von.
        int64_t zahl = 0;
        int i = 0;
        int A = -1;
        int B = -1;
        // A: the (Von + 1)-th counted character; B: after the Bis-th. The
        // note part (from a code 13 on) is never highlighted.
        while (i < n) {
            const char16_t c = t[i].unicode();
            if (c == kArtNotiz)
                break;
            if (c < 32) {
                if (TGetObj::TextBeschreibungSet(tb, c,
                                                 i + 1 < n ? t[i + 1].unicode() : char16_t(0)))
                    ++i;
                ++i;
                continue;
            }
            if (countsAsText(tb, c)) {
                // With Von 2 and Bis 5 in "abcdefg", A becomes 2 at the third character and B 5
                // behind the fifth, so "cde" is marked.
                ++zahl;
                if (A < 0 && zahl == int64_t(e.Von) + 1)
                    A = i;
                if (A >= 0 && zahl >= e.Bis) {
                    // The end must not fall between the halves of a surrogate pair.
                    B = i + 1 + ((c >= 0xD800 && c <= 0xDBFF && i + 1 < n) ? 1 : 0);
                    break;
                }
            }
            i += (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) ? 2 : 1;
        }
        // The text has no character beyond Von, so this entry has nothing to mark.
        if (A < 0)
            continue;
        // The text or its countable part ended before Bis, so the highlight runs to there. i can
        // be one past the end after a code with an argument.
        if (B < 0)
            B = std::min(i, n);
        if (B <= A)
            continue;
        const QString m = markPair(HervorMarke(e.Typ));
        // Opening and closing mark are the same pair; whether it switches on or off follows from
        // its turn.
        t = t.left(A) + m + t.mid(A, B - A) + m + t.mid(B);
    }
    D_Out.SetzeString(t);
}

void TAnzObj::AnwendermarkierungenEinfuegen(const TStelle &St, const TTextUni &D_In,
                                            TTextUni &D_Out)
{
    // A selection of whole passages has no marks in the text, and passages before Von or after Bis
    // are copied unchanged.
    if (!Mark.SubTextMode || !Mark.IstMarkiert || St.Kl(Mark.Von.Stelle)
        || St.Gr(Mark.Bis.Stelle)) {
        copyText(D_In, D_Out);
        return;
    }
    const int n = D_In.Laenge;
    const char16_t *t = D_In.Puffer.data();
    int S = 0;
    // The offsets apply to the first and the last passage. Passages between them are marked from 0
    // to their full length.
    if (St == Mark.Von.Stelle) {
        S = std::clamp(Mark.Von.Pos.InTextOM, 0, n);
        // A start between a code and its argument moves in front of the code, since the inserted
        // pair would otherwise separate them; the end below moves behind the argument for the same
        // reason.
        if (S > 0 && (t[S - 1] == kCodeSchrift || t[S - 1] == kCodeFormat))
            --S;
    }
    int E = n;
    if (St == Mark.Bis.Stelle) {
        E = std::clamp(Mark.Bis.Pos.InTextOM, 0, n);
        if (E > 0 && E < n && (t[E - 1] == kCodeSchrift || t[E - 1] == kCodeFormat))
            ++E;
        // The end-of-line code stays outside the selection, and so do format pairs and addition or
        // note codes directly before it, which have no text after them to select.
        if (E > 0 && t[E - 1] == kCodeZeilenende) {
            --E;
            for (;;) {
                if (E >= 2 && t[E - 2] == kCodeFormat)
                    E -= 2;
                else if (E >= 1 && (t[E - 1] == kArtZusatz || t[E - 1] == kArtNotiz))
                    --E;
                else
                    break;
            }
        }
    }
    // A format pair with '<' at the start stays in front of the selection mark.
    if (S + 1 < n && t[S] == kCodeFormat && t[S + 1] == u'<')
        S += 2;
    if (S >= E) {
        copyText(D_In, D_Out);
        return;
    }
    const QString alt = D_In.AlsString();
    const QString m = markPair(kMarkeAuswahl);
    D_Out.SetzeString(alt.left(S) + m + alt.mid(S, E - S) + m + alt.mid(E));
}

namespace {

int32_t withoutSelectionMarks(const TTextUni &Text, int32_t CursorPos)
{
    // Both characters of every selection pair before the position; a
    // position inside a pair maps to the pair's place.
    int32_t zeichen = 0;
    const int n = std::min<int>(Text.Laenge, CursorPos);
    for (int i = 0; i < n; ++i) {
        const char16_t c = Text.Puffer[size_t(i)];
        // A code's argument is skipped along with it, so it is never read as a code itself. For a
        // selection pair followed by "ab", position 4 becomes 2, and position 1, inside the pair,
        // becomes 0.
        if (c == kCodeFormat || c == kCodeSchrift) {
            if (c == kCodeFormat && Text.Zeichen(i + 1) == kMarkeAuswahl)
                zeichen += i + 1 < CursorPos ? 2 : 1;
            ++i;
        }
    }
    return CursorPos - zeichen;
}

} // namespace

int32_t TAnzObj::MarkierungabziehenF(int32_t CursorPos) const
{
    return withoutSelectionMarks(AnzDaten, CursorPos);
}

// Sets both ends to the current passage with empty positions. hervorVerse relies on this: without
// a selection it takes the verse in Mark.Von.
void TAnzObj::MarkClear()
{
    Mark.SubTextMode = false;
    Mark.Von = TTextPos{goAkt.St, TMousePos{}, goAkt.SLNr};
    Mark.Bis = Mark.Von;
    Mark.IstMarkiert = false;
    if (!Mark.Erg)
        Mark.Erg = NeuesErgebnis(0);
    Mark.Erg->SetListe(std::make_unique<TOperatorenStellenListe>());
    Mark.Erg->SetQuelle(QStringLiteral("*"));
    Mark.R2L = false;
    ToBalken = true;
}

void TAnzObj::MarkStart(bool SubMode, const TStelle &AVon, int32_t Nr, const TMousePos &AVonPos)
{
    const TStelle St = Konvertiert(AVon);
    // Imp is the fixed end of the selection. MarkDazu compares each new position with it, so the
    // selection can grow in either direction.
    Imp = TTextPos{St, AVonPos, Nr};
    Mark.SubTextMode = SubMode;
    Mark.Von = Imp;
    Mark.Bis = Imp;
    Mark.IstMarkiert = true;
    if (!Mark.Erg)
        Mark.Erg = NeuesErgebnis(0);
    Mark.Erg->SetListe(std::make_unique<TOperatorenStellenListe>(St));
    Mark.R2L = cursorZeile().TB.XbR2L;
    ToBalken = true;
}

void TAnzObj::MarkDazu(const TStelle &NeuSt, const TMousePos &NeuPos, int32_t NeuNr)
{
    TStelle St = Konvertiert(NeuSt);
    // In this mode the selection can't leave the passage where it began; only the position within
    // it moves.
    if (StilListOnly) {
        St = Imp.Stelle;
        NeuNr = Imp.Nr;
    }
    // Puts the earlier passage into Von, whichever end is the anchor.
    if (Imp.Stelle.Grg(St)) {
        Mark.Von.Stelle = St;
        Mark.Bis.Stelle = Imp.Stelle;
        Mark.Von.Nr = NeuNr;
    } else {
        Mark.Von.Stelle = Imp.Stelle;
        Mark.Bis.Stelle = St;
        Mark.Von.Nr = Imp.Nr;
    }
    // The positions are ordered separately because within one passage the offset decides: with the
    // anchor at 10 and the new position at 4, Von becomes 4 and Bis 10.
    if (St.Gr(Imp.Stelle)) {
        Mark.Von.Pos = Imp.Pos;
        Mark.Bis.Pos = NeuPos;
    } else if (St.Kl(Imp.Stelle) || NeuPos.InTextOM < Imp.Pos.InTextOM) {
        Mark.Von.Pos = NeuPos;
        Mark.Bis.Pos = Imp.Pos;
    } else {
        Mark.Von.Pos = Imp.Pos;
        Mark.Bis.Pos = NeuPos;
    }
    if (!Mark.Erg)
        Mark.Erg = NeuesErgebnis(0);
    if (!Mark.Erg->GetListe())
        Mark.Erg->SetListe(std::make_unique<TOperatorenStellenListe>());
    TOperatorenStellenListe *l = Mark.Erg->GetListe();
    l->SetModeBereich(true);
    l->PutLastBereich(TStellenBereich{Mark.Von.Stelle, Mark.Bis.Stelle});
    l->Bereinigen();
    Mark.IstMarkiert = true;
    ToBalken = true;
}

// Shift extends the selection or starts one and has precedence over Strg, which adds the cursor's
// passage or takes it out. With neither, an existing selection is just cleared, and a new one
// starts at the next call.
void TAnzObj::MarkSingle(bool Shift, bool Strg)
{
    const TEZInfo &z = cursorZeile();
    const TStelle St = z.Stelle;
    const int32_t Nr = z.SLNr;
    if (Shift) {
        if (Mark.IstMarkiert)
            MarkDazu(St, TMousePos{}, Nr);
        else
            MarkStart(false, St, Nr, TMousePos{});
    } else if (Strg) {
        if (!Mark.Erg)
            Mark.Erg = NeuesErgebnis(0);
        if (!Mark.Erg->GetListe())
            Mark.Erg->SetListe(std::make_unique<TOperatorenStellenListe>());
        TOperatorenStellenListe *l = Mark.Erg->GetListe();
        // The list is searched and changed with the converted passage, the form that MarkStart and
        // MarkDazu store as well.
        const TStelle k = Konvertiert(St);
        if (l->Contains(k)) {
            if (GlobalBibHandler)
                GlobalBibHandler->StellenlisteStelleWeg(*l, k);
            else
                l->StelleWeg(k);
        } else {
            l->StelleDazu(k);
        }
    } else if (Mark.IstMarkiert) {
        MarkClear();
    } else {
        MarkStart(false, St, Nr, TMousePos{});
    }
    ToBalken = true;
}

void TAnzObj::MarkStelleWeg(const TStelle &St)
{
    if (!Mark.Erg || !Mark.Erg->GetListe()) {
        MarkClear();
        return;
    }
    TOperatorenStellenListe *l = Mark.Erg->GetListe();
    if (GlobalBibHandler)
        GlobalBibHandler->StellenlisteStelleWeg(*l, St);
    else
        l->StelleWeg(St);
    Mark.IstMarkiert = true;
    // Removing the last passage ends the selection; MarkClear then takes back the flag set just
    // above.
    if (l->Count() == 0)
        MarkClear();
    ToBalken = true;
}

void TAnzObj::MarkStelleDazu(const TStelle &St)
{
    if (!Mark.Erg)
        Mark.Erg = NeuesErgebnis(0);
    if (!Mark.Erg->GetListe())
        Mark.Erg->SetListe(std::make_unique<TOperatorenStellenListe>());
    // The passage goes in as given, without the conversion that MarkSingle makes.
    Mark.Erg->GetListe()->StelleDazu(St);
    Mark.IstMarkiert = true;
    ToBalken = true;
}

void TAnzObj::CMark(bool AktShift)
{
    const TEZInfo z = cursorZeile();
    // A change of passage under an unmoved cursor, as after scrolling, counts as a move too.
    const bool Moved = !(Curs[CT] == OldCursor) || !(z.Stelle == OldXP.Stelle);
    TTextUni &text = FCursorText;
    int p = 0, m = 0, h = 0, a = 0, r = 0;
    HoleCursorTextH(text, p, m, h, a, r);
    TMousePos pos;
    pos.InText = r;
    // The text already contains the marks of the present selection. They are taken out of the
    // offset, or it would shift as soon as the selection changes.
    pos.InTextOM = withoutSelectionMarks(text, r);
    pos.Hervor = h;
    if (Moved && AktShift) {
        if (!OldShift) {
            // The selection starts where the cursor stood before the move.
            MarkStart(true, OldXP.Stelle, OldXP.Nr, OldXP.Pos);
        }
        MarkDazu(z.Stelle, pos, z.SLNr);
    } else if (Moved && Mark.SubTextMode && Mark.IstMarkiert) {
        MarkClear();
    }
    // Releasing Shift takes effect at once, but pressing it is stored only with a move. The first
    // shifted move therefore still finds OldShift false and starts the selection at the old
    // position.
    if (!AktShift)
        OldShift = false;
    OldXP = TTextPos{z.Stelle, pos, z.SLNr};
    if (Moved)
        OldShift = AktShift;
    OldCursor = Curs[CT];
}

// --- Highlights from the selection -------------------------------------------------------

std::vector<TAnzObj::HervorVers> TAnzObj::hervorVerse() const
{
    // Distinguishes three cases: a selection within the text, with partial first and last verses;
    // a list of passages, taken as whole verses; and no selection, which gives the one verse in
    // Mark.Von.
    std::vector<HervorVers> r;
    TBibHandler *h = GlobalBibHandler;
    if (!h)
        return r;
    // Walks from Von to Bis verse by verse; the walk ends at the first error.
    auto walk = [&](TStelle Von, const TStelle &Bis, bool teil) {
        TStelle v = Von;
        // The walk also ends after a million verses or when NextVers does not lead forward, so it
        // can't run endlessly.
        for (int guard = 0; guard < 1000000 && v.Klg(Bis); ++guard) {
            // The start applies to the first verse and the end to the last: a selection from 5 in
            // one verse to 8 two verses on gives 5 to the end, a whole verse, and 0 to 8.
            const int32_t von = (teil && v == Mark.Von.Stelle) ? Mark.Von.Pos.Hervor : 0;
            const int32_t bis = (teil && v == Mark.Bis.Stelle) ? Mark.Bis.Pos.Hervor
                                                               : kHervorBisEnde;
            r.push_back(HervorVers{v, von, bis});
            TStelle n = v;
            h->NextVers(n);
            if (HoleFehler() != 0 || !n.Gr(v))
                break;
            v = n;
        }
        LoescheFehler();
    };
    TOperatorenStellenListe *l = Mark.Erg ? Mark.Erg->GetListe() : nullptr;
    if (Mark.SubTextMode && Mark.IstMarkiert) {
        walk(Mark.Von.Stelle, Mark.Bis.Stelle, true);
    } else if (Mark.IstMarkiert && l && l->Count() > 0) {
        for (int i = 0; i < l->Count(); ++i) {
            // A copy, so resolving the open ends does not alter the selection's list. 255 stands
            // for an open chapter or verse; the chapter is settled before the verse.
            TStellenBereich b = l->GetAlsBereich(i);
            if (b.Von.K == 255)
                h->FirstKapitel(b.Von);
            if (b.Von.V == 255)
                h->FirstVers(b.Von);
            if (b.Bis.K == 255)
                h->LastKapitel(b.Bis);
            if (b.Bis.V == 255)
                h->LastVers(b.Bis);
            // An error left over from settling the ends would stop the walk after its first verse.
            LoescheFehler();
            walk(b.Von, b.Bis, false);
        }
    } else {
        r.push_back(HervorVers{Mark.Von.Stelle, 0, kHervorBisEnde});
    }
    return r;
}

void TAnzObj::HervorhebungAnlegen(int Nr)
{
    if (!GlobalNotizen || Nr < 1 || Nr > 5)
        return;
    // 1 to 5 become the letters 'A' to 'E'.
    const QChar buchstabe(char16_t(Nr + 64));
    for (const HervorVers &v : hervorVerse()) {
        // Nothing is selected in this verse, for instance when the selection ends before the first
        // character of its last verse.
        if (v.Von == v.Bis)
            continue;
        // The verse's own record keeps whatever else it holds.
        TNotiz n;
        GlobalNotizen->NzHoleNotiz(nmSeparat, v.St, n);
        // An error from reading the note is dropped; passage and mode are set below, so the record
        // is complete even if nothing was read.
        LoescheFehler();
        n.Stelle = v.St;
        n.NotizMode = nmSeparat;
        // Number 1 from 3 to 10 is appended as "A3-10"; HervorBereinigen then runs over the old
        // and new entries together.
        n.Hervor += buchstabe + QString::number(v.Von) + QLatin1Char('-') + QString::number(v.Bis);
        n.HervorBereinigen();
        GlobalNotizen->NbHinzu(n);
        // Stops at the first error when storing; verses already written keep their new highlight.
        if (HoleFehler() != 0)
            break;
    }
    if (Mark.SubTextMode && Mark.IstMarkiert) {
        // The opening pair of the new highlight stands before the selection's end and adds two
        // characters there, so the end moves along with its text.
        Mark.Bis.Pos.InText += 2;
        Mark.Bis.Pos.InTextOM += 2;
    }
    AnzeigenNeuZeichnen();
}

void TAnzObj::HervorhebungLoeschen(int Nr)
{
    if (!GlobalNotizen || Nr < 0 || Nr > 5)
        return;
    // The character ranges are not used here: highlights are removed from the whole verse even if
    // just a part of it is selected.
    for (HervorVers v : hervorVerse()) {
        TNotiz n;
        GlobalNotizen->NzHoleNotiz(nmSeparat, v.St, n);
        LoescheFehler();
        // Verses without highlights are left alone, so no record is stored for them.
        if (n.Hervor.isEmpty())
            continue;
        n.Stelle = v.St;
        n.HervorLoeschen(Nr);
        GlobalNotizen->NbHinzu(n);
        if (HoleFehler() != 0)
            break;
    }
    AnzeigenNeuZeichnen();
}
