// The evaluation of search expressions at the handler's concordance level:
// the entry point, the operator levels, the operands and prefixes, the checks
// that reduce a result, and the combination of two partial results.

#include "bibhandler/handler/query_expressions.h"

#include "bibhandler/handler/name_lists.h"
#include "bibhandler/handler/passage_list_files.h"
#include "core/code_pages.h"
#include "core/int_parse.h"
#include "core/program_state.h"
#include "core/vocabulary/engine_hooks.h"
#include "textengine/format/file_access.h"
#include "core/vocabulary/last_error.h"
#include "textengine/works/lemma_works.h"
#include "textengine/lists/search_result.h"
#include "textengine/format/text_extraction.h"
#include "textengine/format/verse_text_buffer.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <vector>

// Turns the text of a search expression into a result of passages and words. KonkordanzAbfrage
// puts the text and its settings into the handler's Rek fields; Evaluation then splits position
// ranges of that text at the operators, peels off prefixes, brackets and quotes, and looks the
// remaining terms up in the current index AktBaw. Partial results are merged pairwise into the
// left one, and phrase and prefix checks afterwards read the verse texts to drop passages. Failure
// travels through the last-error value, so it has to be tested between steps, and the entry point
// empties the result if it is still set at the end.
QString GlobalStellenlistenOrdner;

namespace {

// Held per thread and forbidden by default, so a "#datei" operand works only while a
// TDateiOperandFreigabe on the same thread permits it.
thread_local TDateiOperand tDateiOperand = TDateiOperand::Verboten;

constexpr char16_t kParagraph = 0xA7; // "§"
constexpr char16_t kMikro = 0xB5;     // "µ"

bool isBlank(QChar c) { return c.unicode() < 33; }

void clearResult(IErgebnis &E)
{
    E.GetListe()->FreeAll();
    E.GetWoerter()->Clear();
}

bool hasPassages(const IErgebnis &E) { return E.GetListe()->Count() > 0; }

bool hasWords(const IErgebnis &E) { return E.GetWoerter()->Count() > 0; }

// True when the result has words and all of them are of the text-checked
// kind: its words are then tested in the verse text.
bool onlyTextChecked(const IErgebnis &E)
{
    const TWortListe &w = *E.GetWoerter();
    // An empty list must give false: combineAnd reads the first word of a result for which this is
    // true.
    if (w.Count() == 0)
        return false;
    for (int i = 0; i < w.Count(); ++i)
        if (w.At(i)->WortTyp != wfX1)
            return false;
    return true;
}

void insertWord(IErgebnis &E, const QString &Bez, TWortTyp Typ, int32_t Anz)
{
    try {
        E.GetWoerter()->Insert(std::make_unique<TWort>(Bez, Typ, Anz));
    } catch (const std::exception &) {
        // A word already present is kept once.
    }
}

// A phrase in quotes may not hold operators.
bool isPhraseForbidden(const QString &P)
{
    static const QString verboten = QStringLiteral("\"!#%&'();@^~") + QChar(kParagraph)
                                    + QChar(kMikro);
    for (QChar c : P)
        if (verboten.contains(c))
            return true;
    return false;
}

// Index numbers are counted from 1, and 0 means the work has no index of this kind; callers test
// for 0 before they call GetKon. The second bound keeps the loop inside KonDesc if BawAnz is
// larger.
uint8_t indexOfKind(TBibel &W, int Art)
{
    const TBibDesc *d = W.GetDesc();
    if (!d)
        return 0;
    for (int i = 1; i <= d->BawAnz && i <= kKonDescAnzahl; ++i)
        if (d->KonDesc[size_t(i - 1)].ATyp == Art)
            return uint8_t(i);
    return 0;
}

// Tells whether terms must be brought to upper form before they are looked up in K: when bit
// 0x0001 is clear or bit 0x0100 is set. Flags 0x0001 gives false, 0x0101 gives true, and a null K
// gives false.
bool needsUpperForm(const TKonkordanz *K)
{
    return K && (!(K->Head.Flags & 0x0001) || (K->Head.Flags & 0x0100));
}

// A character without an 8-bit counterpart does not come back from the round trip. Such a term
// would otherwise be looked up as a different word.
bool survivesAnsi(const QString &T) { return ansiToUnicode(unicodeToAnsi(T)) == T; }

// --- combining two results ----------------------------------------------------------------------

// D is the caller's buffer, reused for every verse.
bool wordInPassage(TKonHandler &H, TTextAnsi &D, const TStelle &St, const QByteArray &Wort)
{
    TBibel *w = H.HoleWerkObjekt(St.U);
    D.Init();
    w->HoleStelleInhaltEinzelA(D, St);
    QByteArray text = D.AlsAnsiString();
    // Only the verse text is raised here, so Wort has to arrive in upper case already.
    GrossschreibenA(text);
    // An error from reading one verse must not end the whole evaluation; the word is then tested
    // in whatever text was delivered.
    LoescheFehler();
    return TBaw::IsWortinPChar(text, Wort);
}

// Drops the passages of L whose verse lacks the word.
void filterByWord(TKonHandler &H, TOperatorenStellenListe &L, const QString &Wort)
{
    const QByteArray w = unicodeToAnsi(Wort);
    auto d = std::make_unique<TTextAnsi>();
    for (int i = L.Count() - 1; i >= 0; --i)
        if (!wordInPassage(H, *d, L.ItemAddrStelleBereich(i)->Von, w))
            L.SetUndefiniert(i);
    L.UndefinierteLoeschen();
}

// Joins Hl into E so that both must hold. Passages are intersected when neither side is
// text-checked. A text-checked word is instead looked for in the verses of the other side. The
// words of both sides are kept in the result in each case.
void combineAnd(TKonHandler &H, int Range, IErgebnis &E, IErgebnis &Hl)
{
    E.SetAnyLemmatisierung(E.GetAnyLemmatisierung() || Hl.GetAnyLemmatisierung());
    E.SetTextarten(E.GetTextarten() | Hl.GetTextarten());
    const bool e = !onlyTextChecked(E);
    const bool h = !onlyTextChecked(Hl);
    if (e && h) {
        E.GetWoerter()->Oder(*Hl.GetWoerter());
        if (Range <= 1)
            E.GetListe()->Und(*Hl.GetListe());
        else
            E.GetListe()->UndUebergreifend(Range, *Hl.GetListe());
    } else if (!h) {
        // This branch also runs when both sides are text-checked. The first word exists, because
        // onlyTextChecked is false for an empty word list.
        if (hasPassages(E))
            filterByWord(H, *E.GetListe(), Hl.GetWoerter()->At(0)->Bez);
        E.GetWoerter()->Oder(*Hl.GetWoerter());
    } else {
        // Here E holds the text-checked word and Hl the passages, so Hl is filtered and then
        // copied back, since the caller expects the result in E. Hl is changed on the way and is
        // of no further use.
        if (hasPassages(Hl))
            filterByWord(H, *Hl.GetListe(), E.GetWoerter()->At(0)->Bez);
        Hl.GetWoerter()->Oder(*E.GetWoerter());
        E.GetListe()->Copy(*Hl.GetListe());
        E.GetWoerter()->Copy(*Hl.GetWoerter());
    }
}

void combineAndNot(TKonHandler &H, IErgebnis &E, IErgebnis &Hl)
{
    WerkSperre sperre;
    E.SetAnyLemmatisierung(E.GetAnyLemmatisierung() || Hl.GetAnyLemmatisierung());
    E.SetTextarten(E.GetTextarten() | Hl.GetTextarten());
    E.GetWoerter()->Oder(*Hl.GetWoerter());
    const TWortListe &hw = *Hl.GetWoerter();
    if (hw.Count() == 0)
        return;
    if (hw.At(0)->WortTyp == wfX1) {
        const QByteArray wort = unicodeToAnsi(hw.At(0)->Bez);
        TOperatorenStellenListe &l = *E.GetListe();
        auto d = std::make_unique<TTextAnsi>();
        // Entries are only marked in the loop, which leaves the positions of the others valid; the
        // marked ones are taken out together afterwards.
        for (int i = l.Count() - 1; i >= 0; --i)
            if (wordInPassage(H, *d, l.ItemAddrStelleBereich(i)->Von, wort))
                l.SetUndefiniert(i);
        l.UndefinierteLoeschen();
    } else {
        E.GetListe()->UndNicht(*Hl.GetListe());
    }
}

// Holds the state of one evaluation. A is a reference to the handler's RekAusdruck, not a copy, so
// a change to the text is seen at every level. Parts of it are passed as positions, with Von
// included and Bis excluded. FTiefe counts the nested calls of ebene and operand together.
class Evaluation {
public:
    Evaluation(TKonHandler &H, TBibel &W) : H(H), W(W), A(H.RekAusdruck) {}

    void ebene(int Stufe, int Von, int Bis, IErgebnis &E, int Opt);

private:
    TKonHandler &H;
    TBibel &W;
    QString &A;
    int FTiefe = 0;

    // Counts the depth up for the life of the object, so that each early return in ebene and
    // operand counts it down again.
    struct Tiefe {
        explicit Tiefe(int &T) : T(T) { ++T; }
        ~Tiefe() { --T; }
        int &T;
    };

    // Moves both ends inwards over blanks and control characters. A part made only of those ends
    // with Von equal to Bis, which callers take as empty.
    void trimmen(int &Von, int &Bis) const
    {
        while (Von < Bis && isBlank(A[Von]))
            ++Von;
        while (Bis > Von && isBlank(A[Bis - 1]))
            --Bis;
    }
    int letztesZeichen(int Von, int Bis, QChar Op) const;
    bool blankIstOperator(int P) const;
    void teilen(int Von, int P, int LinksStufe, int R, int Bis, int RechtsStufe, IErgebnis &E,
                int Opt, const std::function<void(IErgebnis &, IErgebnis &)> &Verknuepfen);
    void operand(int Von, int Bis, IErgebnis &E, int Opt);
    void spezial(int Von, int Bis, IErgebnis &E);
    void begriff(QString T, IErgebnis &E, int Opt);
    void maskenAusdruck(QByteArray S, IErgebnis &E);
    void maske(const QByteArray &M, IErgebnis &E);
    void lemmaErweitern(QString &T, IErgebnis &E, int Opt, uint8_t K4, uint8_t K17);
    void flektierteFormen(IErgebnis &E, uint8_t K4);
    bool thematischErweitern(QString &T, IErgebnis &E, int Opt, uint8_t K4, uint8_t K17);
    QString namenlisteErweitern(const QString &T);

    // The checks that reduce a result.
    void wortPruefung(IErgebnis &E);
    void grossKleinPruefung(IErgebnis &E, const QString &Text);
    void reihenfolgePruefung(IErgebnis &E, const QString &Phrase);
    void exaktePruefung(IErgebnis &E, const QString &Phrase);
    char16_t *arbeitspuffer(qsizetype Laenge);
    void grossVorbereiten();
    char16_t gross(char16_t C) { return C < 256 ? FGross[C] : W.BawUpBuchst(QChar(C)).unicode(); }
    std::array<char16_t, 256> FGross{};
    bool FGrossBereit = false;
    // The working text of the phrase checks, reused for every verse.
    std::vector<char16_t> FArbeit;
    QString grossform(QString S)
    {
        W.BawUpString(S);
        return S;
    }
    template<class Test> void reduzieren(IErgebnis &E, Test test);
};

// Finds the last Op outside quotes and parentheses, or -1. Splitting at the last one makes equal
// operators group from the left: "a!b!c" is cut at the second "!", giving (a!b)!c. Single and
// double quotes switch the same flag, so either kind hides operators until the next quote of
// either kind.
int Evaluation::letztesZeichen(int Von, int Bis, QChar Op) const
{
    int tiefe = 0;
    bool zitat = false;
    int letztes = -1;
    for (int i = Von; i < Bis; ++i) {
        const QChar c = A[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            zitat = !zitat;
            continue;
        }
        if (zitat)
            continue;
        if (c == QLatin1Char('('))
            ++tiefe;
        else if (c == QLatin1Char(')'))
            --tiefe;
        else if (c == Op && tiefe == 0)
            letztes = i;
    }
    return letztes;
}

// A blank joins two terms only if it stands directly between them. In "a ; b" both blanks touch
// the ";" and are mere spacing, while in "a b" the blank is an operator. The neighbours are looked
// up in the whole text, hence the bounds on A and not on the current part.
bool Evaluation::blankIstOperator(int P) const
{
    auto frei = [](QChar c) {
        return !(c == QLatin1Char(' ') || c == QLatin1Char('!') || c == QLatin1Char('&')
                 || c == QLatin1Char(';') || c == QLatin1Char('^'));
    };
    return P > 0 && P + 1 < A.size() && frei(A[P - 1]) && frei(A[P + 1]);
}

// Evaluates the two sides of an operator and merges the right one into E. RechtsStufe 0 means that
// the right side is a single operand. The left side goes straight into E, so E may hold half a
// result when an error stops the merge; KonkordanzAbfrage clears it then.
void Evaluation::teilen(int Von, int P, int LinksStufe, int R, int Bis, int RechtsStufe,
                        IErgebnis &E, int Opt,
                        const std::function<void(IErgebnis &, IErgebnis &)> &Verknuepfen)
{
    // The right operand first, into a result of its own.
    std::shared_ptr<IErgebnis> rechts = NeuesErgebnisStd();
    if (RechtsStufe == 0)
        operand(R, Bis, *rechts, Opt);
    else
        ebene(RechtsStufe, R, Bis, *rechts, Opt);
    if (HoleFehler() != 0)
        return;
    ebene(LinksStufe, Von, P, E, Opt);
    if (HoleFehler() != 0)
        return;
    Verknuepfen(E, *rechts);
}

// Splits a part at the operator of one level, or passes it to the next. From loosest to tightest
// the levels are "&", blank, ";", "!" and "^", and below them stands the operand. "a b;c" has no
// "&", is cut at the blank, and the right side "b;c" is cut at ";": a and (b or c).
void Evaluation::ebene(int Stufe, int Von, int Bis, IErgebnis &E, int Opt)
{
    if (HoleFehler() != 0)
        return;
    Tiefe t(FTiefe);
    // Each bracket or prefix costs further nested calls, so without a limit a long run of them
    // could exhaust the stack. The factor 4 allows for the several levels that one bracket passes
    // through.
    if (FTiefe > 4 * kAusdruckMaxTiefe) {
        SetzeFehlerMitText(feUngueltigesZeichen, A.left(32));
        return;
    }
    trimmen(Von, Bis);
    // An empty part adds nothing to E and is not an error.
    if (Von >= Bis)
        return;
    switch (Stufe) {
    case 1: {
        const int p = letztesZeichen(Von, Bis, QLatin1Char('&'));
        // Covers both -1 and an operator at the very start, which has no left side and is
        // therefore left to the deeper levels.
        if (p <= Von) {
            ebene(2, Von, Bis, E, Opt);
            return;
        }
        int r = p + 1;
        int n = 1;
        // One digit directly after "&" gives the range: "a &3 b" is joined with n = 3, while "a &
        // b" and "a &0 b" use 1. A second digit would already belong to the right term.
        if (r < Bis && A[r] >= QLatin1Char('0') && A[r] <= QLatin1Char('9')) {
            n = qMax(1, A[r].unicode() - '0');
            ++r;
        }
        teilen(Von, p, 1, r, Bis, 3, E, Opt,
               [this, n](IErgebnis &L, IErgebnis &R) { H.UndUebergreifend(n, L, R); });
        return;
    }
    case 2: {
        const int p = letztesZeichen(Von, Bis, QLatin1Char(' '));
        if (p <= Von || !blankIstOperator(p)) {
            ebene(3, Von, Bis, E, Opt);
            return;
        }
        teilen(Von, p, 2, p + 1, Bis, 1, E, Opt,
               [this](IErgebnis &L, IErgebnis &R) { H.Und(L, R); });
        return;
    }
    case 3:
    case 4:
    case 5: {
        static const char ops[] = {';', '!', '^'};
        const int p = letztesZeichen(Von, Bis, QLatin1Char(ops[Stufe - 3]));
        if (p <= Von) {
            if (Stufe == 5)
                operand(Von, Bis, E, Opt);
            else
                ebene(Stufe + 1, Von, Bis, E, Opt);
            return;
        }
        // Behind "^" there is no further level, so its right side is a single operand. "!" and "^"
        // both exclude and differ only in how tightly they bind: "a!b^c" is read as a without (b
        // without c).
        const int rechts = Stufe == 5 ? 0 : Stufe + 1;
        if (Stufe == 3)
            teilen(Von, p, 3, p + 1, Bis, rechts, E, Opt,
                   [this](IErgebnis &L, IErgebnis &R) { H.ErgebnisOder(L, R); });
        else
            teilen(Von, p, Stufe, p + 1, Bis, rechts, E, Opt,
                   [this](IErgebnis &L, IErgebnis &R) { combineAndNot(H, L, R); });
        return;
    }
    default:
        return;
    }
}

// Handles one operand by its first character. A prefix is peeled off and the rest goes through
// operand again, so prefixes can be stacked and their option bits add up. "~", "@" and the quotes
// search first and then reduce what was found, because the indexes cannot answer those conditions
// alone.
void Evaluation::operand(int Von, int Bis, IErgebnis &E, int Opt)
{
    if (HoleFehler() != 0)
        return;
    Tiefe t(FTiefe);
    if (FTiefe > 4 * kAusdruckMaxTiefe) {
        SetzeFehlerMitText(feUngueltigesZeichen, A.left(32));
        return;
    }
    trimmen(Von, Bis);
    if (Von >= Bis)
        return;
    const QChar c = A[Von];
    const QChar z = A[Bis - 1];
    switch (c.unicode()) {
    case '#':
        spezial(Von + 1, Bis, E);
        return;
    case '%':
        operand(Von + 1, Bis, E, Opt | kOptLemma);
        return;
    case kParagraph:
        operand(Von + 1, Bis, E, Opt | kOptNamenliste);
        return;
    case '~': {
        operand(Von + 1, Bis, E, Opt | kOptGrossKlein);
        // The check takes the term from the expression as it was typed, since begriff may have
        // raised its own copy to upper form for the look-up.
        if (HoleFehler() == 0)
            grossKleinPruefung(E, A.mid(Von + 1, Bis - Von - 1).trimmed());
        return;
    }
    case kMikro: {
        int opt = Opt | kOptThematisch;
        int s = Von + 1;
        // A doubled sign asks for the wide word field, a single one for the narrow one.
        if (s < Bis && A[s].unicode() == kMikro) {
            opt |= kOptThematischWeit;
            ++s;
        }
        operand(s, Bis, E, opt);
        return;
    }
    case '@':
        operand(Von + 1, Bis, E, Opt);
        if (HoleFehler() == 0)
            wortPruefung(E);
        return;
    default:
        break;
    }
    if (c == QLatin1Char('(') && z == QLatin1Char(')') && Bis - Von >= 2) {
        ebene(1, Von + 1, Bis - 1, E, Opt);
        return;
    }
    // The length test keeps a lone quote, which is first and last character at once, from being
    // taken as a pair.
    if (c == QLatin1Char('\'') && z == QLatin1Char('\'') && Bis - Von >= 2) {
        if (H.RekBHS) {
            reihenfolgePruefung(E, A.mid(Von, Bis - Von));
            return;
        }
        // The inside is evaluated as an ordinary expression, so the blanks demand all words in any
        // order; the check then keeps the verses that have them in the order typed.
        ebene(1, Von + 1, Bis - 1, E, Opt);
        if (HoleFehler() == 0)
            reihenfolgePruefung(E, A.mid(Von + 1, Bis - Von - 2));
        return;
    }
    if (c == QLatin1Char('"') && z == QLatin1Char('"') && Bis - Von >= 2) {
        const QString phrase = A.mid(Von + 1, Bis - Von - 2);
        // Hyphens become blanks so that the parts of a compound are searched as separate words.
        // The replacement keeps the length, so Von and Bis stay valid. The old text has to be put
        // back before returning, because outer levels still read from A, and the phrase was copied
        // beforehand to keep its hyphens for the check.
        const QString vorher = A;
        A.replace(QLatin1Char('-'), QLatin1Char(' '));
        ebene(1, Von + 1, Bis - 1, E, Opt);
        A = vorher;
        if (HoleFehler() == 0)
            exaktePruefung(E, phrase);
        return;
    }
    begriff(A.mid(Von, Bis - Von), E, Opt);
}

// Evaluates the part behind "#": a name in letters of either case and an argument in parentheses
// that must reach to the end of the part. Known names are "datei", which loads a passage list, and
// "bereich", which takes a number range. Anything else is an error.
void Evaluation::spezial(int Von, int Bis, IErgebnis &E)
{
    int i = Von;
    while (i < Bis
           && ((A[i] >= QLatin1Char('A') && A[i] <= QLatin1Char('Z'))
               || (A[i] >= QLatin1Char('a') && A[i] <= QLatin1Char('z'))))
        ++i;
    const QString name = A.mid(Von, i - Von).toLower();
    GlobalFehlerText = name;
    const bool datei = name == QLatin1String("datei");
    if ((!datei && name != QLatin1String("bereich")) || i >= Bis || A[i] != QLatin1Char('(')
        || A[Bis - 1] != QLatin1Char(')')) {
        SetzeFehlerMitText(feUngueltigesZeichen, name);
        return;
    }
    QString innen = A.mid(i + 1, Bis - 1 - (i + 1));
    if (datei) {
        if (innen.size() >= 2 && innen.startsWith(QLatin1Char('"'))
            && innen.endsWith(QLatin1Char('"')))
            innen = innen.mid(1, innen.size() - 2);
        GlobalFehlerText = innen;
        // The path is empty when file operands are forbidden on this thread, and also when the
        // name is refused or the file is missing or too big. The user sees the same error in all
        // these cases.
        const QString pfad = dateiOperandPfad(innen, dateiOperandErlaubnis());
        if (pfad.isEmpty()) {
            SetzeFehlerMitText(feDateiFehlt, innen);
            return;
        }
        // Passage lists are loaded by TPreHandler. A handler of another class cannot do it and
        // reports the file as missing.
        auto *pre = dynamic_cast<TPreHandler *>(&H);
        if (!pre) {
            SetzeFehlerMitText(feDateiFehlt, innen);
            return;
        }
        pre->StellenlisteLaden(E, pfad, 0);
        E.GetListe()->Bereinigen();
        return;
    }
    const qsizetype strich = innen.indexOf(QLatin1Char('-'));
    const QString a = strich < 0 ? innen : innen.left(strich);
    const QString b = strich < 0 ? QString() : innen.mid(strich + 1);
    // "5-9" gives 5 and 9; "5" alone gives 5 and 0, and text that is not a number counts as 0.
    const int32_t von = parseDelphiIntDef(QStringView(a).trimmed(), 0);
    const int32_t bis = parseDelphiIntDef(QStringView(b).trimmed(), 0);
    if (H.AktBaw)
        H.AktBaw->Bereich2Liste(von, bis, E, H.RekStellen != 0, H.RekU);
}

// Looks up one term. The options may first replace T by a list of words joined with ";", and may
// switch AktBaw to another index. For that reason the upper form is decided only afterwards, by
// the index that is then current, and the search itself comes last.
void Evaluation::begriff(QString T, IErgebnis &E, int Opt)
{
    TKonkordanz *gemerkt = H.AktBaw;
    // AktBaw belongs to the handler and serves the following terms too, so every way out past this
    // point has to run through here.
    auto ende = [&]() {
        H.AktBaw = gemerkt;
        E.GetListe()->Bereinigen();
    };
    // For works with this property a term made only of digits is turned into words before any
    // index is asked.
    if (W.TDescObjekt::DescIst(tis3Zahlen) && !T.isEmpty()
        && std::all_of(T.begin(), T.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }))
        ZahlInWorte(T);
    const uint8_t k4 = indexOfKind(W, 4);
    const uint8_t k17 = indexOfKind(W, 17);
    if (Opt & (kOptLemma | kOptThematisch)) {
        TKonkordanz *kon4 = k4 ? W.GetKon(k4) : nullptr;
        // Both expansions start from the index of kind 4, so a query on a different index is
        // refused.
        if (!kon4 || H.AktBaw != kon4) {
            SetzeFehlerMitText(feUngueltigeMaske, T);
            ende();
            return;
        }
    }
    bool suchen = true;
    if (Opt & kOptLemma)
        lemmaErweitern(T, E, Opt, k4, k17);
    if (HoleFehler() == 0 && (Opt & kOptThematisch))
        suchen = thematischErweitern(T, E, Opt, k4, k17);
    if (HoleFehler() != 0) {
        ende();
        return;
    }
    if (needsUpperForm(H.AktBaw)) {
        T = grossform(T);
        // Code 1 is the index form of a character that is no letter; it must not remain in the
        // term.
        T.remove(QChar(1));
    }
    // The name list is searched for one whole entry and the case check compares one literal word,
    // so wildcards are refused for both.
    if ((Opt & (kOptNamenliste | kOptGrossKlein))
        && (T.contains(QLatin1Char('*')) || T.contains(QLatin1Char('?')))) {
        SetzeFehlerMitText((Opt & kOptNamenliste) ? 26 : 28, T);
        ende();
        return;
    }
    if (Opt & kOptNamenliste)
        T = namenlisteErweitern(T);
    // thematischErweitern can return true before it has collected words, so suchen alone is not
    // enough to leave out the search when only the words were asked for.
    if (suchen && !((Opt & kOptThematisch) && (Opt & kOptWoerter))) {
        // In a work that is not Unicode, a term with characters outside the 8-bit set is passed
        // over: no search, no passages and no error.
        if (W.TDescObjekt::DescIst(tisUnicode) || survivesAnsi(T))
            maskenAusdruck(unicodeToAnsi(T), E);
    }
    if (HoleFehler() == 0 && (Opt & kOptLemma) && !(Opt & kOptThematisch))
        flektierteFormen(E, k4);
    ende();
}

void Evaluation::maske(const QByteArray &M, IErgebnis &E)
{
    H.AktBaw->Maske2Liste(M, H.RekU, E, H.RekStellen != 0);
    if (HoleFehler() != 0)
        return;
    // A word the index does not have, or a mask that matches none, ends the
    // evaluation: the user learns which term found nothing.
    const TWortListe &w = *E.GetWoerter();
    if (w.Count() == 0 || (w.Count() == 1 && w.At(0)->WortTyp == wfX2)) {
        clearResult(E);
        SetzeFehlerMitText(feUngueltigeMaske, ansiToUnicode(M));
    }
}

// Works through masks and operators from left to right, without precedence: "a;b!c" is (a;b)!c.
// Expanded terms such as "haus;hauses" arrive here as one string. HoleMaskeAusStringA and
// HoleOperatorZeichen have to take what they read off the front of S, or the loop would not move
// on.
void Evaluation::maskenAusdruck(QByteArray S, IErgebnis &E)
{
    TKonkordanz *K = H.AktBaw;
    if (!K) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    QByteArray m;
    if (!K->HoleMaskeAusStringA(S, m)) {
        SetzeFehlerMitText(feUngueltigeMaske, ansiToUnicode(S));
        return;
    }
    maske(m, E);
    while (HoleFehler() == 0) {
        S = S.trimmed();
        if (S.isEmpty())
            return;
        char op = 0;
        // A "?" left at the front counts as "and". It is not removed, because it belongs to the
        // mask that is read next.
        if (S.startsWith('?'))
            op = '&';
        else if (!HoleOperatorZeichen(S, op)) {
            SetzeFehlerMitText(feUngueltigesZeichen, ansiToUnicode(S.left(1)));
            return;
        }
        if (!K->HoleMaskeAusStringA(S, m)) {
            SetzeFehlerMitText(feUngueltigeMaske, ansiToUnicode(S));
            return;
        }
        std::shared_ptr<IErgebnis> t = NeuesErgebnisStd();
        maske(m, *t);
        if (HoleFehler() != 0)
            return;
        switch (op) {
        case '!':
        case '^':
            combineAndNot(H, E, *t);
            break;
        case '&':
            H.Und(E, *t);
            break;
        case ';':
            H.ErgebnisOder(E, *t);
            break;
        default:
            SetzeFehlerMitText(feUngueltigesZeichen, QString(QChar(char16_t(uint8_t(op)))));
            return;
        }
    }
}

// Replaces a name by all names on its line of the list, whose fields are separated by tabs and
// whose first field is the key. For T "MARIA" and a line with MARIA and MIRJAM the result is
// "MARIA;MIRJAM". Without a matching line T comes back unchanged.
QString Evaluation::namenlisteErweitern(const QString &T)
{
    if (H.Namenliste.isEmpty())
        return T;
    const int i = namenlisteSuchen(H.Namenliste, T);
    if (i >= H.Namenliste.size())
        return T;
    const QStringList felder = H.Namenliste[i].split(QLatin1Char('\t'));
    // The position found is only where T would stand in the list, so the key has to be compared
    // before the line is used.
    if (grossform(felder[0]) != T)
        return T;
    QString r = QLatin1Char(';') + T + QLatin1Char(';');
    const bool gross = needsUpperForm(H.AktBaw);
    for (int f = 1; f < felder.size(); ++f) {
        QString F = felder[f];
        if (gross) {
            F = grossform(F);
            F.remove(QChar(1));
        }
        if (F.isEmpty() || r.contains(QLatin1Char(';') + F + QLatin1Char(';')))
            continue;
        if (!r.endsWith(QLatin1Char(';')))
            r += QLatin1Char(';');
        r += F;
    }
    if (r.startsWith(QLatin1Char(';')))
        r.remove(0, 1);
    if (r.endsWith(QLatin1Char(';')))
        r.chop(1);
    return r;
}

// Replaces T by the matching words of the index of kind 17, joined with ";", and makes that index
// the current one, so the search that follows finds passages by base form. If the work lacks
// either index, T and AktBaw stay as they are.
void Evaluation::lemmaErweitern(QString &T, IErgebnis &E, int Opt, uint8_t K4, uint8_t K17)
{
    if (!survivesAnsi(T))
        return;
    if (!W.KannLemmatisierung()) {
        SetzeFehler(29);
        return;
    }
    TKonkordanz *kon4 = K4 ? W.GetKon(K4) : nullptr;
    TKonkordanz *kon17 = K17 ? W.GetKon(K17) : nullptr;
    if (!kon4 || !kon17 || (H.AktBaw != kon4 && H.AktBaw != kon17))
        return;
    E.SetAnyLemmatisierung(true);
    H.AktBaw = kon17;
    kon4->DateiOeffnen();
    kon17->DateiOeffnen();
    if (HoleFehler() != 0)
        return;
    if (needsUpperForm(H.AktBaw)) {
        T = grossform(T);
        T.remove(QChar(1));
    }
    QByteArray t8 = unicodeToAnsi(T);
    // For a word list each word that fits the mask is first looked up in the index of kind 4 and
    // traced to its base forms; sorting brings equal ones together for removeDuplicates. If none
    // is found, T keeps the mask. Otherwise the mask is matched against the base forms directly.
    if (Opt & kOptWoerter) {
        QStringList formen;
        for (const QByteArray &w : kon4->Maske2Woerter(t8).split(';'))
            for (const QByteArray &g : W.Grundformen(w).split(';'))
                if (!g.isEmpty())
                    formen.append(ansiToUnicode(g));
        formen.sort();
        formen.removeDuplicates();
        if (!formen.isEmpty())
            T = formen.join(QLatin1Char(';'));
    } else {
        T = ansiToUnicode(kon17->Maske2Woerter(t8));
    }
}

// Runs after the search by base form: the words in E are then base forms and are marked as such,
// and their inflected forms are added with their counts.
void Evaluation::flektierteFormen(IErgebnis &E, uint8_t K4)
{
    auto *lemma = dynamic_cast<TLemmBibel *>(&W);
    TKonkordanz *kon4 = K4 ? W.GetKon(K4) : nullptr;
    TWortListe &woerter = *E.GetWoerter();
    // Collected before anything is added, because insertWord changes the list that would otherwise
    // be walked.
    QStringList grundformen;
    for (int i = 0; i < woerter.Count(); ++i) {
        woerter.At(i)->WortTyp = wfLemmGrundform;
        grundformen.append(woerter.At(i)->Bez);
    }
    if (!lemma)
        return;
    for (const QString &g : grundformen) {
        const QByteArray formen = lemma->Flektierteformen(unicodeToAnsi(g));
        for (const QByteArray &f : formen.split('\t')) {
            if (f.isEmpty())
                continue;
            // The count comes from the index of kind 4, which is asked in upper form. A form it
            // does not have counts 0, and the error of the failed look-up is cleared so that it
            // does not end the evaluation.
            int32_t anz = 0;
            uint32_t nr = 0;
            QByteArray gross = f;
            W.BawUpAnsiString(gross);
            if (!kon4 || !kon4->SucheWort(gross, anz, nr))
                anz = 0;
            LoescheFehler();
            // The base form stands before the tab, so the same inflected form can be listed under
            // two base forms.
            insertWord(E, g + QLatin1Char('\t') + ansiToUnicode(f), wfLemmFlekform, anz);
        }
    }
}

// Replaces T by the keywords of its word fields, joined with ";". Returns whether begriff should
// search for them: with kOptWoerter the words have been entered in E already, and the answer is
// false.
bool Evaluation::thematischErweitern(QString &T, IErgebnis &E, int Opt, uint8_t K4, uint8_t K17)
{
    TBibel *them = H.uThemStw ? H.HoleWerkObjekt(H.uThemStw) : nullptr;
    if (!them || !H.uThemStw) {
        SetzeFehler(32);
        return false;
    }
    // The tables are read from the work on first use and then kept by the handler for later
    // queries.
    if (!H.ThemStichwSuche) {
        QByteArray nrWort, gruppen;
        if (!them->HoleTvzDatei2Stream(QStringLiteral("ThSw_NrWort.txt"), nrWort)
            || !them->HoleTvzDatei2Stream(QStringLiteral("ThSw_Gruppen.txt"), gruppen)) {
            SetzeFehler(32);
            return false;
        }
        H.ThemStichwSuche = std::make_unique<TThemStichwSuche>();
        H.ThemStichwSuche->LoadStream(nrWort, gruppen);
    }
    if (!K4 && !K17)
        return true;
    E.SetAnyLemmatisierung(true);
    // Counts come from the index of kind 17 if there is one, otherwise from kind 4. Only kind 17
    // also becomes the current index for the search.
    TKonkordanz *zaehl = K17 ? W.GetKon(K17) : W.GetKon(K4);
    const bool zaehlIst4 = !K17;
    if (K17 && zaehl) {
        H.AktBaw = zaehl;
        zaehl->DateiOeffnen();
    }
    TKonkordanz *t5 = them->GetKon(5);
    if (!t5)
        return true;
    t5->DateiOeffnen();
    TKonkordanz *t1 = them->GetKon(1);
    QByteArray m = unicodeToAnsi(T);
    W.BawUpAnsiString(m);
    m.replace('\1', "");
    const QString gefunden = ansiToUnicode(t1 ? t1->Maske2Woerter(m) : m).toLower();
    // The second spelling has a capital at the start and after each ";" or "-": "haus;alt-bau"
    // becomes "Haus;Alt-Bau". A character without an upper letter form, with value 0 or 1, is left
    // alone. Both spellings are then looked up.
    QString zweite = gefunden;
    for (qsizetype i = 0; i < zweite.size(); ++i)
        if (i == 0 || zweite[i - 1] == QLatin1Char(';') || zweite[i - 1] == QLatin1Char('-')) {
            const QChar g = W.BawUpBuchst(zweite[i]);
            if (g.unicode() > 1)
                zweite[i] = g;
        }
    LoescheFehler();
    const QString liste = gefunden + QLatin1Char(';') + zweite;
    QStringList stichworte;
    const bool woerter = Opt & kOptWoerter;
    for (const QString &w : liste.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QStringList feld;
        H.ThemStichwSuche->HoleWortfeld(w, feld, (Opt & kOptThematischWeit) ? tssWeit : tssEng);
        QString s, g;
        bool nachH = false;
        // The first character tells the kind of a line: "H" sets the subject group s, "G" the word
        // group g, and other lines are keywords. A "G" line directly after an "H" line is passed
        // over.
        for (const QString &zeile : feld) {
            if (zeile.startsWith(QLatin1Char('H'))) {
                s = zeile.mid(1);
                if (woerter)
                    insertWord(E, s, wfThemStwSachgruppe, 0);
                nachH = true;
                continue;
            }
            if (zeile.startsWith(QLatin1Char('G'))) {
                if (!nachH) {
                    g = zeile.mid(1);
                    if (woerter)
                        insertWord(E, s + QLatin1Char('\t') + g, wfThemStwWortgruppe, 0);
                }
                nachH = false;
                continue;
            }
            nachH = false;
            const QString kw = zeile.trimmed();
            // Entries of several words are left out, as T is to be a list of single words.
            if (kw.isEmpty() || kw.contains(QLatin1Char(' ')))
                continue;
            int32_t anz = 0;
            uint32_t nr = 0;
            QByteArray such = unicodeToAnsi(kw);
            // The index of kind 4 is asked in upper form, that of kind 17 with the spelling of the
            // entry.
            if (zaehlIst4)
                W.BawUpAnsiString(such);
            if (!zaehl || !zaehl->SucheWort(such, anz, nr))
                anz = 0;
            LoescheFehler();
            // Listed with its groups only if the text has the word. The list of terms below takes
            // it in any case.
            if (woerter && anz > 0)
                insertWord(E, s + QLatin1Char('\t') + g + QLatin1Char('\t') + kw, wfThemStwWort,
                           anz);
            QString ohne = kw;
            ohne.remove(QLatin1Char('"'));
            stichworte.append(ohne);
        }
    }
    stichworte.sort();
    stichworte.removeDuplicates();
    T = stichworte.join(QLatin1Char(';'));
    return !woerter;
}

// --- checks --------------------------------------------------------------------------------

template<class Test> void Evaluation::reduzieren(IErgebnis &E, Test test)
{
    if (!hasPassages(E) || !hasWords(E))
        return;
    TOperatorenStellenListe &l = *E.GetListe();
    // In list order: the verses are then read front to back through the file.
    const int anzahl = l.Count();
    for (int i = 0; i < anzahl; ++i) {
        const TStelle st = l.ItemAddrStelleBereich(i)->Von;
        if (st.IstUndefiniert())
            continue;
        const bool bleibt = test(st);
        // Cleared after each verse, so that one verse with a reading error does not end the
        // evaluation; the answer of test still counts.
        LoescheFehler();
        if (!bleibt)
            l.SetUndefiniert(i);
    }
    l.UndefinierteLoeschen();
}

// Keeps a verse when at least one of the result's words stands in its text after NurNormal has
// worked on the buffer. The words are converted once beforehand and not again for each verse.
void Evaluation::wortPruefung(IErgebnis &E)
{
    std::vector<QByteArray> woerter;
    for (int i = 0; i < E.GetWoerter()->Count(); ++i)
        woerter.push_back(unicodeToAnsi(E.GetWoerter()->At(i)->Bez));
    auto d = std::make_unique<TTextAnsi>();
    reduzieren(E, [&](const TStelle &st) {
        TBibel *w = H.HoleWerkObjekt(st.U);
        d->Init();
        w->HoleStelleInhaltEinzelA(*d, st);
        w->NurNormal(*d);
        QByteArray text = d->AlsAnsiString();
        GrossschreibenA(text);
        return std::any_of(woerter.begin(), woerter.end(),
                           [&](const QByteArray &x) { return TBaw::IsWortinPChar(text, x); });
    });
}

// Unlike in wortPruefung the verse text is not raised to upper case, so the spelling typed by the
// user decides.
void Evaluation::grossKleinPruefung(IErgebnis &E, const QString &Text)
{
    const QByteArray wort = unicodeToAnsi(Text);
    auto d = std::make_unique<TTextAnsi>();
    reduzieren(E, [&](const TStelle &st) {
        TBibel *w = H.HoleWerkObjekt(st.U);
        d->Init();
        w->HoleStelleInhaltEinzelA(*d, st);
        return TBaw::IsWortinPChar(d->AlsAnsiString(), wort);
    });
}

// Fills the table of index forms for the first 256 characters, once per evaluation. gross reads
// the table without testing, so this has to run before the first call of gross.
void Evaluation::grossVorbereiten()
{
    if (FGrossBereit)
        return;
    for (int i = 0; i < 256; ++i)
        FGross[size_t(i)] = W.BawUpBuchst(QChar(char16_t(i))).unicode();
    FGrossBereit = true;
}

// The buffer only grows and keeps old content, so callers must write before they read. A later
// call may move it, which makes an earlier pointer invalid.
char16_t *Evaluation::arbeitspuffer(qsizetype Laenge)
{
    if (qsizetype(FArbeit.size()) < Laenge)
        FArbeit.resize(size_t(Laenge));
    return FArbeit.data();
}

// Writes the letters of a text in their index form and each run of anything
// else as one blank, so that no blank stands at the start and never two
// follow each other; an open run at the end leaves one blank. Ziel needs room
// for two characters more than are fed in.
struct NormalForm {
    char16_t *Ziel;
    qsizetype N = 0;
    bool Blank = false;

    // M is the index form of a character: above 1 a letter.
    void zeichen(char16_t M)
    {
        // Without branches: letters and separators alternate unpredictably.
        const bool buchstabe = M > 1;
        // The stores always happen, and only N decides what stays. For "A, B" the comma and the
        // blank are written but not counted; at B the blank at position 1 is counted, B goes to
        // position 2, and N is 3.
        Ziel[N] = u' ';
        N += qsizetype(buchstabe & Blank & (N > 0));
        Ziel[N] = M;
        N += qsizetype(buchstabe);
        Blank = !buchstabe;
    }
    void trennen() { Blank = true; }
    qsizetype ende()
    {
        if (Blank && N > 0)
            Ziel[N++] = u' ';
        return N;
    }
};

void Evaluation::reihenfolgePruefung(IErgebnis &E, const QString &Phrase)
{
    // A list of ranges is left as it is, because reduzieren would read only the first verse of
    // each range.
    if (E.GetListe()->ModeBereich())
        return;
    if (isPhraseForbidden(Phrase)) {
        SetzeFehlerMitText(30, Phrase);
        return;
    }
    QStringList woerter;
    for (const QString &w : Phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        woerter.append(QLatin1Char(' ') + grossform(w) + QLatin1Char(' '));
    grossVorbereiten();
    auto d = std::make_unique<TTextUni>();
    reduzieren(E, [&](const TStelle &st) {
        TBibel *w = H.HoleWerkObjekt(st.U);
        d->Init();
        w->HoleStelleInhaltEinzelU(*d, st);
        // The text between two blanks, so that every word has one on each side.
        const char16_t *q = d->Puffer.data();
        const int laenge = d->Laenge;
        // One character for the leading blank and two for the room that NormalForm needs.
        char16_t *z = arbeitspuffer(qsizetype(laenge) + 3);
        z[0] = u' ';
        NormalForm f{z + 1};
        for (int i = 0; i < laenge; ++i) {
            const char16_t c = q[i];
            // Codes 30 and 31 and the character after them separate words.
            if (c == kCodeSchrift || c == kCodeFormat) {
                ++i;
                f.trennen();
                continue;
            }
            f.zeichen(gross(c));
        }
        qsizetype n = 1 + f.ende();
        z[n++] = u' ';
        const QStringView text(z, n);
        qsizetype ab = 0;
        for (const QString &x : woerter) {
            const qsizetype p = text.indexOf(x, ab);
            if (p < 0)
                return false;
            // Only the blank before the word is passed. The one behind it can still serve as the
            // blank before the next word: in " A B " the first is found at 0, and the search goes
            // on from 1 and finds " B " at 2.
            ab = p + 1;
        }
        return true;
    });
}

// Keeps the verses whose normalised text contains the phrase as one unbroken run of characters.
// Blanks at the ends of the phrase therefore count.
void Evaluation::exaktePruefung(IErgebnis &E, const QString &Phrase)
{
    if (isPhraseForbidden(Phrase)) {
        SetzeFehlerMitText(30, Phrase);
        return;
    }
    const QString gesucht = grossform(Phrase);
    // Bit c-1 says whether the text behind style code c counts; code 6, for example, is bit 5,
    // which is set in the larger mask only. Bit 0 is set in both masks, so the text before the
    // first style code is kept.
    const uint32_t maske = W.TDescObjekt::DescIst(tisUnicode) ? 1u : 0xFA023u;
    // The verse text is taken apart in one pass: codes 3, 5, 30 and 31 drop
    // out together with the character after them; of the rest only the text
    // of the kinds in the mask counts; the first character, when a code, and
    // then every code, digit and punctuation character separates words; the
    // letters go in their index form. The table holds the index form of each
    // 8-bit character when it is not the first.
    grossVorbereiten();
    std::array<char16_t, 256> form{};
    for (int c = 0; c < 256; ++c) {
        // Digits lie within 33 to 64. Codes 30 and 31 are not listed because the loop drops them
        // before it reads the table.
        const bool trenner = (c >= 1 && c <= 29) || (c >= 33 && c <= 64) || (c >= 127 && c <= 191);
        form[size_t(c)] = FGross[trenner ? u' ' : size_t(c)];
    }
    const char16_t formTrenner = FGross[u' '];
    // Most verses that reach this check hold the phrase: the text is compared
    // while it is built, at each letter like the phrase's last one, and the
    // rest of the verse is left unread once the phrase is found.
    const char16_t *g = reinterpret_cast<const char16_t *>(gesucht.utf16());
    const qsizetype gl = gesucht.size();
    // Only a phrase that ends in a letter can be found while the text is
    // built; 1 (a character that is no letter) then never matches a letter.
    const bool frueh = gl > 0 && g[gl - 1] > 1;
    const char16_t gLetzter = frueh ? g[gl - 1] : 1;
    // A work that is not Unicode gives the same text in 8 bits as in 16, one
    // character for one byte: its verses are checked on the 8-bit text, which
    // saves widening every verse. The table holds the 16-bit character of each
    // byte and, for those that are no code, its index form.
    const bool achtBit = maske != 1u;
    std::array<char16_t, 256> breit{}, form8{};
    if (achtBit) {
        for (int b = 0; b < 256; ++b) {
            const char16_t c = ansiCharToUnicode(uint8_t(b));
            breit[size_t(b)] = c;
            // Codes get 0 here, since their form depends on where they stand and is set in the
            // loop. Some 8-bit characters widen to values above 255 and lie outside the table, so
            // they go through gross.
            form8[size_t(b)] = c < 32 ? char16_t(0) : c < 256 ? form[c] : gross(c);
        }
    }
    // The normal form never runs ahead of the reading and takes at most one
    // character more; Ziel may be the text itself.
    auto pruefen = [&](const auto *q, const int laenge, char16_t *z) {
        constexpr bool schmal = sizeof(*q) == 1;
        qsizetype n = 0;
        bool blank = false;
        bool behalten = maske & 1u;
        bool erstes = true;
        for (int i = 0; i < laenge; ++i) {
            char16_t c;
            char16_t m;
            if constexpr (schmal) {
                const auto b = uint8_t(q[i]);
                c = breit[b];
                m = form8[b];
            } else {
                c = q[i];
                m = 0;
            }
            if (c >= 32) [[likely]] {
                if (!behalten)
                    continue;
                if constexpr (!schmal)
                    m = c < 256 ? form[c] : gross(c);
            } else {
                // Handled before the test of the kind, because the character after such a code is
                // no text and must be skipped even inside text that does not count. It also leaves
                // erstes as it is.
                if (c == 3 || c == 5 || c == kCodeSchrift || c == kCodeFormat) {
                    ++i;
                    continue;
                }
                // A style code switches the kind; it stays when its kind does.
                if (istAttributCode(c))
                    behalten = (maske >> (c - 1)) & 1u;
                if (!behalten)
                    continue;
                m = erstes ? formTrenner : form[c];
            }
            erstes = false;
            // As NormalForm::zeichen, on locals.
            const bool buchstabe = m > 1;
            z[n] = u' ';
            n += qsizetype(buchstabe & blank & (n > 0));
            z[n] = m;
            n += qsizetype(buchstabe);
            blank = !buchstabe;
            if (m == gLetzter) [[unlikely]] {
                // Backwards from the letter just written: most candidates
                // differ at once.
                if (frueh && n >= gl) {
                    // The last gl characters written are the candidate, and its last one is known
                    // to match: with gl = 4 and n = 10 it starts at position 6, and positions 8, 7
                    // and 6 remain to be compared.
                    const char16_t *t = z + (n - gl);
                    qsizetype j = gl - 1;
                    while (j > 0 && t[j - 1] == g[j - 1])
                        --j;
                    if (j == 0)
                        return true;
                }
            }
        }
        if (blank && n > 0)
            z[n++] = u' ';
        // The text is closed with a blank, so that a phrase ending in a blank also matches at the
        // last word of the verse.
        if (n == 0 || z[n - 1] != u' ')
            z[n++] = u' ';
        return QStringView(z, n).contains(gesucht);
    };
    if (achtBit) {
        auto d = std::make_unique<TTextAnsi>();
        reduzieren(E, [&](const TStelle &st) {
            TBibel *w = H.HoleWerkObjekt(st.U);
            d->Init();
            w->HoleStelleInhaltEinzelA(*d, st);
            const int laenge = d->Laenge;
            return pruefen(d->Puffer.data(), laenge, arbeitspuffer(qsizetype(laenge) + 3));
        });
        return;
    }
    auto d = std::make_unique<TTextUni>();
    reduzieren(E, [&](const TStelle &st) {
        TBibel *w = H.HoleWerkObjekt(st.U);
        d->Init();
        w->HoleStelleInhaltEinzelU(*d, st);
        // The text is normalised in place, so the buffer must have room for one character past
        // Laenge, the closing blank. Its content is lost, but Init and the next reading fill it
        // anew.
        return pruefen(d->Puffer.data(), int(d->Laenge), d->Puffer.data());
    });
}

} // namespace

// --- permission of file operands --------------------------------------------------------------

TDateiOperand dateiOperandErlaubnis() { return tDateiOperand; }

// Remembers the permission that was in force, so that nested scopes each restore the one around
// them. The object has to be destroyed on the thread that created it, in reverse order of
// creation.
TDateiOperandFreigabe::TDateiOperandFreigabe(TDateiOperand Erlaubnis) : FVorher(tDateiOperand)
{
    tDateiOperand = Erlaubnis;
}

TDateiOperandFreigabe::~TDateiOperandFreigabe() { tDateiOperand = FVorher; }

// Turns the name in a "#datei" operand into the path of an existing file, or returns an empty
// string. Absolute names need the permission AuchAbsolut. Other names are taken below the folder
// for passage lists and must pass isSafeRelativeName.
QString dateiOperandPfad(const QString &Name, TDateiOperand Erlaubnis)
{
    if (Erlaubnis == TDateiOperand::Verboten || Name.trimmed().isEmpty())
        return {};
    QString n = Name.trimmed();
    // Done first, so that the tests below and the joining of the path see one kind of separator.
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString pfad;
    if (QDir::isAbsolutePath(n)) {
        if (Erlaubnis != TDateiOperand::AuchAbsolut)
            return {};
        pfad = n;
    } else {
        // A folder set in the global variable goes before the one from the program state. With
        // neither, relative names are refused.
        QString ordner = GlobalStellenlistenOrdner;
        if (ordner.isEmpty() && GlobalState.F)
            ordner = GlobalState.F->Get_V(vt5Stellenlisten);
        if (ordner.isEmpty() || !isSafeRelativeName(n))
            return {};
        pfad = ordner + QLatin1Char('/') + n;
    }
    // The tests below have to look at the same resolved path that is returned.
    pfad = resolveFileName(pfad);
    const QFileInfo fi(pfad);
    // Only a regular file of bounded size: never a device or a pipe.
    if (!fi.exists() || !fi.isFile() || fi.size() > kStellenlisteMaxBytes)
        return {};
    return pfad;
}

// Leaves the joined result in Erg. Hilfsliste may be changed as well, so the caller should not use
// it afterwards. The lock is taken although KonkordanzAbfrage already holds it during an
// evaluation.
void TKonHandler::Und(IErgebnis &Erg, IErgebnis &Hilfsliste)
{
    WerkSperre sperre;
    combineAnd(*this, 1, Erg, Hilfsliste);
}

void TKonHandler::UndUebergreifend(int Range, IErgebnis &Erg, IErgebnis &Hilfsliste)
{
    WerkSperre sperre;
    combineAnd(*this, Range, Erg, Hilfsliste);
}

void TKonHandler::ErgebnisOder(IErgebnis &Erg, IErgebnis &Hilfsliste)
{
    WerkSperre sperre;
    // The passages are merged first; if that fails, words and text kinds of Erg stay as they were.
    Erg.GetListe()->Oder(*Hilfsliste.GetListe());
    if (HoleFehler() != 0)
        return;
    Erg.GetWoerter()->Oder(*Hilfsliste.GetWoerter());
    Erg.SetAnyLemmatisierung(Erg.GetAnyLemmatisierung() || Hilfsliste.GetAnyLemmatisierung());
    Erg.SetTextarten(Erg.GetTextarten() | Hilfsliste.GetTextarten());
}

// --- the entry point ------------------------------------------------------------------------

void TKonHandler::KonkordanzAbfrage(TKonkordanz *K, const QString &Begriff, IErgebnis &Erg,
                                    uint8_t SA, bool Stellen, uint8_t U)
{
    WerkSperre sperre;
    // Emptied before any test, so that no old result remains when the index or the work is
    // missing.
    clearResult(Erg);
    if (!K) {
        SetzeFehler(feKonNrUngueltig);
        return;
    }
    TBibel *werk = werkOderFehler(U);
    if (!werk)
        return;
    // Set only for the duration of the query. Each return from here on has to reset it to nullptr.
    AktBaw = K;
    // An index its holder keeps open stays open.
    const bool warOffen = K->DateiOff;
    K->DateiOeffnen();
    if (HoleFehler() != 0) {
        AktBaw = nullptr;
        return;
    }
    QString t = Begriff;
    if (!t.isEmpty()) {
        // One pass is not enough for longer runs: "***" becomes "**" in the first and "*" in the
        // second.
        while (t.contains(QLatin1String("**")))
            t.replace(QLatin1String("**"), QLatin1String("*"));
        const uint16_t f = K->Head.Flags;
        // These flags decide whether the text is read as an expression. An index with 0x0001 set
        // and neither 0x0002 nor 0x0100 takes the whole text as one word, operators included.
        if (!(f & 0x0001) || (f & 0x0002) || (f & 0x0100)) {
            if (t.size() > kAusdruckMaxLaenge) {
                SetzeFehlerMitText(feUngueltigesZeichen, t.left(32));
            } else {
                // Evaluation works on these fields of the handler and not on parameters, so they
                // must be filled before ebene starts.
                RekAusdruck = t;
                RekU = U;
                RekBHS = werk->TDescObjekt::DescIst(tisEingabeHebraeisch) ? 1 : 0;
                RekStellen = Stellen ? 1 : 0;
                Evaluation a(*this, *werk);
                a.ebene(1, 0, int(t.size()), Erg, SA == 1 ? kOptWoerter : 0);
            }
        } else {
            int32_t anz = 0;
            K->Wort2Liste(unicodeToAnsi(t), U, *Erg.GetListe(), Stellen, anz);
        }
        // An evaluation that was broken off may have left part of a result, which must not reach
        // the caller as an answer.
        if (HoleFehler() != 0)
            clearResult(Erg);
    }
    if (!warOffen)
        K->DateiSchliessen();
    AktBaw = nullptr;
}

void TKonHandler::KonkordanzAbfrage(TKonkordanz *K, const QByteArray &Begriff, IErgebnis &Erg,
                                    uint8_t SA, bool Stellen, uint8_t U)
{
    KonkordanzAbfrage(K, ansiToUnicode(Begriff), Erg, SA, Stellen, U);
}
