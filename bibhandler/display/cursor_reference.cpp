// The reference at the cursor: the cursor line's text, the text kind and
// the reference there, and the passages a reference names.

#include "core/vocabulary/program_texts.h"
#include "bibhandler/display/cursor_reference.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/display/display_model.h"
#include "core/int_parse.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "textengine/works/text_work.h"

#include <algorithm>

namespace {

// Rebuilds the marked text of the cursor's line, finds the cursor's place in it and works out
// which reference stands there. HoleVerweisBeiCaret drives this: it takes the text from
// cursorTextAufbauen, finds the text kind by walking back over the codes, lets the work read the
// reference and then turns keywords, headings and link markers into a readable passage. Link
// markers go through HoleParallelVerweis to HoleVerweisErg, which fills a passage list according
// to the marker character. The methods share the cursor line in ZInfo, the member buffers
// FCursorRoh, FCursorText and TmpBuf, and the global error state, which several steps clear or set
// on purpose.
constexpr uint8_t kBuchWortnummern = 77;
constexpr uint8_t kBuchGrammatik = 78;

// The order is part of the data: GrammatikEintrag derives the entry number from the position, and
// HoleVerweisErg goes back from the number to the position to read the parts. A new row in the
// middle would shift the entry numbers of the rows after it.
const std::array<TGrammatikKuerzel, kGrammatikKuerzelAnzahl> kTabelle = {{
    {"a", {2}},
    {"am", {2, 24}},
    {"ap", {2, 31}},
    {"art", {3}},
    {"bprn", {4}},
    {"bvft", {5}},
    {"f", {6}},
    {"ft", {7}},
    {"ftm", {7, 24}},
    {"ftp", {7, 31}},
    {"gn", {8}},
    {"idp", {12, 13}},
    {"idpf", {12, 32}},
    {"idpp", {12, 31, 32}},
    {"ifa", {14, 15}},
    {"ifap", {2, 15, 31}},
    {"ifft", {7, 14}},
    {"ifgn", {16}},
    {"ifp", {14, 17}},
    {"ifpf", {14, 32}},
    {"ifpp", {14, 17, 31}},
    {"ima", {9}},
    {"imap", {9, 31}},
    {"imp", {10}},
    {"ipf", {11}},
    {"ipp", {12, 13, 31}},
    {"ka", {19, 20}},
    {"kaak", {19, 20}},
    {"kaim", {21}},
    {"kam", {19, 20, 24}},
    {"kap", {19, 20, 31}},
    {"kom", {18}},
    {"kpak", {1, 22}},
    {"kpmp", {22, 24, 31}},
    {"m", {23}},
    {"n", {25}},
    {"nom", {26}},
    {"opt", {27}},
    {"pf", {32}},
    {"pl", {33}},
    {"pp", {13, 31}},
    {"ppf", {28, 32}},
    {"ppfp", {28, 31, 32}},
    {"pqpf", {34}},
    {"prd", {35}},
    {"pta", {28, 29}},
    {"ptap", {28, 29, 31}},
    {"ptp", {30}},
    {"ptpp", {28, 30, 31}},
    {"sad", {38}},
    {"sg", {37}},
    {"sifd", {39}},
    {"sife", {41}},
    {"sifm", {42}},
    {"sifp", {43}},
    {"sifps", {44}},
    {"sifs", {40}},
    {"ub", {45}},
}};

// Characters that HoleVerweisBeiCaret moves from the front of a reference text into VTyp. The
// codes 4 and 24 are split off as well but are not handed on to HoleParallelVerweis.
bool isLinkMarker(char16_t c)
{
    return c == 3 || c == 4 || c == 5 || c == 10 || c == 11 || c == 24 || c == 255;
}

// Text kinds whose text counts as a title: without a reference of its own, the cursor there yields
// the label of the passage.
bool isHeadingKind(int Art)
{
    return Art == 2 || Art == 7 || Art == 8 || Art == 14 || (Art >= 17 && Art <= 20);
}

// The code and its mark go together; a code left alone would take the next text character as its
// argument.
void removeMarkPairs(QString &S)
{
    for (char16_t m : {char16_t(0x00A7), char16_t(0x00DE), char16_t(0x00AC)})
        S.remove(QString(QChar(kCodeFormat)) + QChar(m));
}

// A whole number without sign and blanks; false for anything else.
bool parseNumber(const QString &S, int32_t &Wert)
{
    if (S.isEmpty())
        return false;
    // QString::toInt would accept a sign and surrounding blanks, so the digits are checked first.
    for (QChar c : S)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    // Digits alone are not enough: 3000000000 passes the loop but does not fit into 32 bits, and
    // toInt reports that here.
    bool ok = false;
    Wert = S.toInt(&ok);
    return ok;
}

} // namespace

const std::array<TGrammatikKuerzel, kGrammatikKuerzelAnzahl> &GrammatikKuerzel()
{
    return kTabelle;
}

// Compares exactly, including case. "am" stands at position 1 and gives 3; the smallest entry is
// 2, so 0 is free to mean not found.
int GrammatikEintrag(const QString &Kuerzel)
{
    for (size_t i = 0; i < kTabelle.size(); ++i)
        if (Kuerzel == QLatin1String(kTabelle[i].Kuerzel))
            return int(i) + 2;
    return 0;
}

const TEZInfo &TAnzObj::cursorZeile() const
{
    // The cursor row may lie outside the line table, so it is clamped to the first or last entry.
    // The result refers into ZInfo; callers that go on working with the line take a copy.
    const int32_t y = std::clamp<int32_t>(Curs[CT].Y, 0, kZInfoZeilen - 1);
    return ZInfo[size_t(y)];
}

// The line's text from its start with the line's description: A is reached
// after the cursor's columns of shown characters, H counts the highlight
// characters on the way, M is the start of the run at A.
void TAnzObj::cursorTextAufbauen(TTextUni &Text, int &P0, int &A, int &M, int &H)
{
    const TEZInfo z = cursorZeile();
    const TStelle St = Konvertiert(z.Stelle);
    // A member buffer that is overwritten at each call. Text must be a different object, because
    // both are emptied here and PreProcess reads one while it writes the other.
    TTextUni &roh = FCursorRoh;
    roh.Leeren();
    Text.Leeren();
    // The not-available line reads the walk's passage: keep the walk's own.
    const TStNr gemerkt = TmpStNr;
    TmpStNr.St = z.Stelle;
    TmpStNr.SLNr = z.SLNr;
    HoleGanzeStelle(roh, St, 1);
    TmpStNr = gemerkt;
    // A passage that can't be read counts as empty text, and its error is cleared so that it
    // doesn't reach the caller. All positions then become 0, while H keeps the line's starting
    // value.
    if (HoleFehler() != 0) {
        LoescheFehler();
        roh.Leeren();
    }
    // StartDPos is applied to the text with its marks, so the marks have to be inserted before any
    // position is used.
    PreProcess(z.Stelle, roh, Text);

    const int n = Text.Laenge;
    const char16_t *t = Text.Puffer.data();
    const uint32_t arten = FStil.Arten;
    P0 = std::min<int>(z.StartDPos, n);
    TTextBeschreibung tb = z.TB;
    int i = P0;
    int spalten = 0;
    H = z.StartHPos;
    // Codes take no column but update the description; when TextBeschreibungSet reports an
    // argument, that character is skipped too. A surrogate pair is one column. With X = 3 and the
    // text 31, '1', a, b, c from P0 on, the pair is passed and i stops behind c, at P0 + 5,
    // provided the kind is shown.
    while (i < n && spalten < Curs[CT].X) {
        const char16_t c = t[i];
        if (c < 32) {
            if (TGetObj::TextBeschreibungSet(tb, c, i + 1 < n ? t[i + 1] : char16_t(0)))
                ++i;
            ++i;
            continue;
        }
        const bool shown = arten & tb.XbMaske;
        // Counted whether the character is shown or not. The test has to match countsAsText in the
        // marking code, which turns these numbers back into text positions.
        if (tb.XbArt != kArtZusatz && tb.XbArt != kArtNotiz && tb.XbArt != kArtSteuerinfo
            && TTextObjekt::HervorhebungWeiter(c))
            ++H;
        if (shown)
            ++spalten;
        i += (c >= 0xD800 && c <= 0xDBFF && i + 1 < n) ? 2 : 1;
    }
    // The cursor's character: past the codes in front of it.
    while (i < n && t[i] < 32)
        i += (t[i] == kCodeSchrift || t[i] == kCodeFormat) ? 2 : 1;
    // A code with an argument as the very last character carries i one past the end.
    i = std::min(i, n);
    A = i;
    // Goes back to just behind the nearest attribute code, if need be past P0 to the start of the
    // text. An argument of a font or format code can have the value of an attribute code and must
    // not stop the walk.
    M = A;
    while (M > 0) {
        const char16_t c = t[M - 1];
        const bool argument = M >= 2 && (t[M - 2] == kCodeSchrift || t[M - 2] == kCodeFormat);
        if (istAttributCode(c) && !argument)
            break;
        --M;
    }
}

void TAnzObj::HoleCursorText(TTextUni &Text, int &P0, int &M, int &A)
{
    int h = 0;
    // The helper hands out A before M, while this method's own parameters have M first.
    cursorTextAufbauen(Text, P0, A, M, h);
}

void TAnzObj::HoleCursorTextH(TTextUni &Text, int &P0, int &M, int &H, int &A, int &R)
{
    // Here R receives the cursor's position and M the start of its run; A is merely a second copy
    // of M.
    cursorTextAufbauen(Text, P0, R, M, H);
    A = M;
}

// Fills Info in stages: the kind at the cursor, the raw reference from the work, then one of the
// keyword, heading or marker cases. When the cursor stands behind the text, Info keeps the passage
// and an empty FText.
void TAnzObj::HoleVerweisBeiCaret(TVerweisInfo &Info)
{
    TBibHandler *h = GlobalBibHandler;
    const TEZInfo z = cursorZeile();
    Info.AufSt = Konvertiert(z.Stelle);
    Info.St = Info.AufSt;
    Info.FText.clear();
    TTextUni &text = FCursorText;
    int p0 = 0, m = 0, a = 0;
    HoleCursorText(text, p0, m, a);
    if (text.Laenge == 0 || a >= text.Laenge || !h)
        return;
    const char16_t *t = text.Puffer.data();

    // The kind: the nearest style code before the cursor; each pair
    // 31 + '1' on the way opens or closes a reference run.
    int art = z.TB.XbArt;
    bool imLauf = false;
    int laufStart = -1;
    // An odd number of pairs between the style code and the cursor means the cursor is inside a
    // run. The first pair met going back is the nearest, and laufStart keeps its end even if
    // further pairs toggle imLauf. With one pair at 4 and 5 and the cursor at 10, the run starts
    // at 6.
    for (int j = a - 1; j >= p0; --j) {
        const char16_t c = t[j];
        const bool argument = j >= 1 && (t[j - 1] == kCodeSchrift || t[j - 1] == kCodeFormat);
        if (argument) {
            if (t[j - 1] == kCodeFormat && c == u'1') {
                imLauf = !imLauf;
                if (imLauf && laufStart < 0)
                    laufStart = j + 1;
            }
            --j;
            continue;
        }
        // A style code ends the search. If none is found back to p0, the kind that the line began
        // with stays valid.
        if (istAttributCode(c)) {
            art = c;
            break;
        }
    }
    // Inside a run the reference kind replaces the surrounding style, and the text handed to the
    // work starts behind the opening pair.
    if (imLauf) {
        art = kArtVerweisText;
        m = laufStart;
    } else {
        laufStart = -1;
    }
    Info.TextArt = char(art);

    {
        WerkSperre sperre;
        if (IWerk *w = h->Get_Werk0(Info.AufSt.U))
            w->HoleAktVerweisUni(text, Info, p0, m, a, char(art));
    }
    if (Info.Zusatzinfo) {
        QString s = Info.FText;
        h->ZusatzVerweisBearbeiten(s);
        Info.FText = s;
    }
    // A type set by the work has precedence. Otherwise a text such as code 10 followed by "(1234)"
    // is split into VTyp 10 and "(1234)"; HoleParallelVerweis joins the two again.
    if (Info.VTyp.isNull() && !Info.FText.isEmpty() && isLinkMarker(Info.FText[0].unicode())) {
        Info.VTyp = Info.FText[0];
        Info.FText.remove(0, 1);
    }
    // The bare note sign has no target text. Type 13 makes HoleVerweisErg answer with the cursor's
    // own passage.
    if (art == kArtNotiz && Info.FText == GlobalNotizZeichen) {
        Info.FText = QStringLiteral("#");
        Info.VTyp = QChar(char16_t(13));
    }
    // A keyword reference: the term (without its '*') is searched in the
    // passage's work and the text becomes the first passage found.
    if (!Info.FText.isEmpty() && Info.VTyp != QLatin1Char('W')
        && Info.FText.endsWith(QLatin1Char('*'))) {
        const QString begriff = Info.FText.chopped(1);
        auto erg = NeuesErgebnis(0);
        h->BegriffAngabe2ListeU(begriff, QString(), 0, 1u << 3, Info.AufSt.U, true, 0, *erg);
        // Without a hit FText keeps the term together with its '*'. The method ends here in either
        // case, so a keyword is not also treated as a heading or marker.
        TOperatorenStellenListe *l = erg->GetListe();
        if (l && l->Count() > 0)
            Info.FText = h->HoleStelleBezeichnung(l->GetAlsBereich(0).Von);
        return;
    }
    const TypSC tc = Info.tc;
    // Reached when neither the work nor a marker gave a type. If no Bible is found for the
    // passage, the label and thus FText is empty, but the type is still 'T'.
    if (Info.VTyp.isNull() && isHeadingKind(art)
        && (tc == azStelle || tc == azVerweis || tc == azInfo || tc == azMaushand)) {
        Info.isTitel = true;
        QString label;
        {
            WerkSperre sperre;
            if (TBibel *b = h->GetBibel(Info.AufSt.U)) {
                label = b->HoleStelleBezeichnung(Info.AufSt);
                b->KorrigiereVerweiseFuerHoleVerweis(label);
            }
        }
        Info.FText = label;
        Info.VTyp = QLatin1Char('T');
        return;
    }
    // The marker types are resolved for three of the cursor actions; azMaushand is missing here,
    // so that action leaves the marker and its text as they are.
    const char16_t v = Info.VTyp.unicode();
    if ((v == 3 || v == 5 || v == 10 || v == 11 || v == 13 || v == 255)
        && (tc == azStelle || tc == azVerweis || tc == azInfo)) {
        HoleParallelVerweis(Info);
        Info.VTyp = QLatin1Char('S');
        Info.Beschreibung = Info.Beschreibung.trimmed();
    }
}

// Replaces the marker text in Info by the first passage it leads to, and sets AnzTyp from the kind
// of result. If nothing is found, FText stays unchanged.
void TAnzObj::HoleParallelVerweis(TVerweisInfo &Info)
{
    // HoleVerweisErg chooses its branch by the first character, so the marker goes back in front
    // of the text.
    const QString S = QString(Info.VTyp) + Info.FText;
    auto R = NeuesErgebnis(0);
    int Art = 0;
    HoleVerweisErg(Art, *R, S);
    if (Art == 1 || Art == 3)
        Info.AnzTyp = 5;
    else if (Art == 2)
        Info.AnzTyp = 6;
    const int32_t f = HoleFehler();
    TOperatorenStellenListe *l = R->GetListe();
    // An incomplete reference is accepted as long as it produced at least one passage.
    if ((f == 0 || f == feAngabeUnvollstaendig) && l && l->Count() > 0 && Info.AnzTyp != 0
        && GlobalBibHandler) {
        QString text = GlobalBibHandler->Stellenliste2Stellenangabe(*l);
        // Keeps what stands before the first middle dot and then before the first slash, so "A/B"
        // becomes "A".
        const int punkt = text.indexOf(QChar(0x00B7));
        if (punkt >= 0)
            text.truncate(punkt);
        const int strich = text.indexOf(QLatin1Char('/'));
        if (strich >= 0)
            text.truncate(strich);
        Info.FText = text.trimmed();
    }
    // Just the incomplete error is forgiven; others stay set for the caller.
    if (HoleFehler() == feAngabeUnvollstaendig)
        LoescheFehler();
}

// The first character of S selects the source: 3 for reference text of the verse, 5 or 13 for the
// cursor's passage, 10 or 11 for word numbers and grammar. Art comes back as 1, 2 or 3, and as 0
// when S is empty, the marker is none of these or the verse has no text for it.
void TAnzObj::HoleVerweisErg(int &Art, IErgebnis &Erg, const QString &S)
{
    Art = 0;
    TBibHandler *h = GlobalBibHandler;
    if (S.isEmpty() || !h)
        return;
    const TEZInfo z = cursorZeile();
    TStelle St = Konvertiert(z.Stelle);
    // Replaces the list in Erg by an empty one, so earlier passages are gone. The reference holds
    // as long as Erg keeps this list.
    auto neueListe = [&Erg]() -> TOperatorenStellenListe & {
        Erg.SetListe(std::make_unique<TOperatorenStellenListe>());
        return *Erg.GetListe();
    };
    const char16_t kennung = S[0].unicode();
    if (kennung == 3) {
        QString T;
        HoleParallelText(S.size() > 1 ? S[1] : QChar(), T);
        if (T.isEmpty() || HoleFehler() != 0)
            return;
        TStelle bezug = St;
        // For works with this flag the text is read relative to the first work that
        // ErsteUebersIstTis finds; when it returns 0, the cursor's own work remains the base.
        if (h->IstTis(St.U, tis2FremdParSt)) {
            const uint8_t u = h->ErsteUebersIstTis(2, tisNVerweisBibel, false);
            if (u != 0)
                bezug.U = u;
        }
        QString eingabe = T;
        h->StellenAngabe2ErgU(eingabe, bezug, Erg, 0);
        const int32_t f = HoleFehler();
        // An incomplete error without any passage becomes an invalid number, because
        // HoleParallelVerweis clears the incomplete error and the failure would go unnoticed.
        if (f == feAngabeUnvollstaendig && (!Erg.GetListe() || Erg.GetListe()->Count() == 0))
            SetzeFehler(feZahlUngueltig);
        if (HoleFehler() != 0)
            GlobalFehlerText = T.left(32);
        Art = 1;
    } else if (kennung == 5 || kennung == 13) {
        neueListe().PutLastEinzel(St);
        Art = 2;
    } else if (kennung == 10 || kennung == 11) {
        // Outer brackets are dropped and the text is split at the first comma: "(1234,56)" gives
        // 1234 and 56.
        QString T = S.mid(1).left(255);
        if (T.endsWith(QLatin1Char(')')))
            T.chop(1);
        if (T.startsWith(QLatin1Char('(')))
            T.remove(0, 1);
        const int komma = T.indexOf(QLatin1Char(','));
        const QString T1 = komma >= 0 ? T.left(komma) : T;
        const QString T2 = komma >= 0 ? T.mid(komma + 1) : QString();
        TOperatorenStellenListe &l = neueListe();
        int32_t n = 0;
        // Number 1234 becomes chapter 12, verse 34 of book 77, and 25499 is the largest that gets
        // an entry. Nr is never negative, since parseNumber refuses signs.
        auto wortnummer = [&](int32_t Nr) {
            // Chapter and verse are bytes: larger numbers name no entry.
            if (Nr / 100 <= 254)
                l.PutLastEinzel(
                    TStelle::Create(St.U, kBuchWortnummern, uint8_t(Nr / 100), uint8_t(Nr % 100)));
        };
        if (parseNumber(T1.trimmed(), n)) {
            wortnummer(n);
            // The second number is optional; 0 or anything that isn't a number is passed over.
            int32_t m = 0;
            if (parseNumber(T2.trimmed(), m) && m != 0)
                wortnummer(m);
            Art = 1;
        } else {
            // The whole text is looked up, including a comma. "am" is entry 3 and gives chapter 1,
            // verse 3, then its parts as chapter 2, verses 2 and 24. An unknown abbreviation
            // leaves the list empty, with Art still 3.
            const int eintrag = GrammatikEintrag(T.trimmed());
            if (eintrag != 0) {
                l.PutLastEinzel(TStelle::Create(St.U, kBuchGrammatik, 1, uint8_t(eintrag)));
                for (uint8_t c : kTabelle[size_t(eintrag - 2)].Teile)
                    if (c != 0)
                        l.PutLastEinzel(TStelle::Create(St.U, kBuchGrammatik, 2, c));
            }
            Art = 3;
        }
    }
}

// Reads the verse's references or annotations and cuts out the part labelled with c. If the label
// isn't found, the whole text is used after some tidying.
void TAnzObj::HoleParallelText(QChar c, QString &S)
{
    S.clear();
    TBibHandler *h = GlobalBibHandler;
    if (!h)
        return;
    const TEZInfo z = cursorZeile();
    // A small letter selects the references; all else, including the null character for a marker
    // without a label, selects the annotations.
    const bool verweis = c.unicode() >= u'a' && c.unicode() <= u'z';
    const uint8_t art = verweis ? kArtVerweisText : kArtAnmerkungText;
    TTextUni &buf = TmpBuf;
    buf.Leeren();
    h->HoleVersTextArt(buf, z.Stelle, ArtMaske(art), true);
    S = buf.AlsString();
    bool gesaeubert = false;
    {
        WerkSperre sperre;
        if (TBibel *b = h->UebersDa(z.Stelle.U) ? h->GetBibel(z.Stelle.U) : nullptr)
            gesaeubert = b->VerweisSaeubern(S);
    }
    // Cutting is skipped when the work has already cleaned the text itself.
    if (!gesaeubert && S.size() >= 2) {
        const int pos = S.indexOf(QString(c) + QLatin1Char(')'));
        if (pos >= 0) {
            QString r;
            bool klammer = false;
            // Starts behind the label, its bracket and one more character. In "a) Mt 1,2 b) Mk
            // 3,4" the copy for 'a' runs to the next bracket and gives "Mt 1,2 b"; the chop then
            // removes the 'b' of the next label, and the loop below the blank.
            for (int i = pos + 3; i < S.size(); ++i) {
                const QChar x = S[i];
                if (x.unicode() == kCodeZeilenumbruch)
                    break;
                if (x == QLatin1Char(')')) {
                    klammer = true;
                    break;
                }
                r += x;
            }
            if (klammer && !r.isEmpty())
                r.chop(1);
            while (r.endsWith(QLatin1Char(' ')))
                r.chop(1);
            S = r;
        } else {
            // Drops whatever stands between two bold codes, and a hyphen at the start of a line.
            QString r;
            bool zwischen27 = false;
            for (int i = 0; i < S.size(); ++i) {
                const char16_t x = S[i].unicode();
                if (x == kCodeFett) {
                    zwischen27 = !zwischen27;
                    continue;
                }
                if (zwischen27)
                    continue;
                if (x == u'-' && i > 0 && S[i - 1].unicode() == kCodeZeilenumbruch)
                    continue;
                r += QChar(x);
            }
            S = r;
        }
        // A closing bracket separates references just as a semicolon does. "(Mk 3,4); Lk 5" first
        // becomes "Mk 3,4;; Lk 5", so double semicolons are reduced last.
        S.replace(QLatin1Char(')'), QLatin1Char(';'));
        S.remove(QLatin1Char('('));
        S.replace(QStringLiteral(";;"), QStringLiteral(";"));
    }
    const int k23 = S.indexOf(QChar(kCodeKursiv));
    if (k23 >= 0)
        S.remove(k23, 1);
    S.truncate(255);
    removeMarkPairs(S);
}
