/*
 * Walks a result list or a whole work passage by passage and builds the coded display text of each
 * one. TakeList, Load or InitMitEinerStelle set the start in goAkt; GetStart copies it to TmpStNr,
 * and GetTextV delivers that passage first and steps on with MyNextVers once RohDaten has been
 * emptied. HoleGanzeStelle mixes characters with control codes, whose effect on a text description
 * TextBeschreibungSet defines. Failures travel through a shared error value, so several steps
 * clear, save or restore it around a call.
 */
#include "core/vocabulary/program_texts.h"
#include "bibhandler/display/passage_text_fetcher.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/notes/notes_store.h"
#include "bibhandler/handler/passage_helpers.h"

#include "core/byte_order.h"
#include "core/code_pages.h"
#include "textengine/format/bib_stream.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"

#include <algorithm>

// When false, BestimmeRealZusSt sets the context verses to none.
bool GlobalVfgTxDarZSt = true;
bool GlobalVfgWordMark = true;

namespace {

constexpr char16_t kParagraf = 0x00A7; // '§'
constexpr char16_t kNicht = 0x00AC;    // '¬'
constexpr char16_t kThorn = 0x00DE;    // 'Þ'

constexpr int32_t kTextNichtVerfuegbar = 3000112;
constexpr int32_t kTextKeineDaten = 3000113;

bool isBlockEndPair(char16_t c) { return c == kParagraf || c == kNicht || c == kThorn; }

// Length of the trailing pair 31 + '§' / '¬' / 'Þ' at the end, 0 without one.
bool endsWithBlockEndPair(const TTextUni &T)
{
    return T.Laenge >= 2 && T.Puffer[T.Laenge - 2] == kCodeFormat
           && isBlockEndPair(T.Puffer[T.Laenge - 1]);
}

bool endsWithBlockEnd(const TTextUni &T)
{
    return endsWithBlockEndPair(T)
           || (T.Laenge > 0 && T.Puffer[T.Laenge - 1] == kCodeZeilenumbruch);
}

void removeTrailingBlank(TTextUni &T, int Rest)
{
    while (T.Laenge > Rest && T.Puffer[T.Laenge - 1] == u' ')
        --T.Laenge;
    T.Abschliessen();
}

void appendChars(TTextUni &T, std::initializer_list<char16_t> Zeichen)
{
    for (char16_t c : Zeichen)
        T.ZeichenAnhaengen(c);
}

bool isValidScriptLetter(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return true;
    switch (c) {
    case u'F':
    case u'G':
    case u'H':
    case u'L':
    case u'S':
    case u'T':
    case u'W':
    case u'X':
    case u'g':
    case u'h':
    case u'x':
        return true;
    default:
        return false;
    }
}

void schreibeKurzString(QByteArray &B, int Offset, int Max, const QString &S)
{
    // Max limits the converted bytes, not the characters of S, because the cut follows the
    // conversion.
    const QByteArray a = unicodeToAnsi(S).left(Max);
    B[Offset] = char(uint8_t(a.size()));
    for (int i = 0; i < a.size(); ++i)
        B[Offset + 1 + i] = a[i];
}

QString leseKurzString(QByteArrayView B, int Offset, int Max)
{
    // A stored length beyond the field is cut to Max, so the next field is not read as text.
    const int n = std::min<int>(uint8_t(B[Offset]), Max);
    return ansiToUnicode(B.sliced(Offset + 1, n));
}

void schreibe32(QByteArray &B, int Offset, uint32_t V) { put32(B.data() + Offset, V); }
uint32_t lese32(QByteArrayView B, int Offset) { return getU32(B.data() + Offset); }

// The first or last verse of a list entry's end: whole books and chapters
// stand for their first or last verse.
TStelle verseOf(TStelle St, bool Anfang)
{
    TBibHandler *h = GlobalBibHandler;
    if (!h || St.IstUndefiniert())
        return St;
    // The chapter has to be settled first, as the first or last verse is then looked up within it.
    if (St.K == 255)
        Anfang ? h->FirstKapitel(St) : h->LastKapitel(St);
    if (St.V == 255)
        Anfang ? h->FirstVers(St) : h->LastVers(St);
    return St;
}

} // namespace

// --- Names and the stored template ----------------------------------------------

QString StilArtName(int Art)
{
    if (Art < 1 || Art > 20)
        return {};
    return holeText(90000 + Art - 1);
}

// StilAusBytes reads the same offsets, so both must change together. The bracket fields are 31
// bytes apart, one length byte and up to 30 characters, and the name has 63 bytes; larger limits
// would run into the next field.
QByteArray StilAlsBytes(const TStil &S)
{
    QByteArray b(kStilBytes, '\0');
    schreibe32(b, 0, S.Arten);
    put16(b.data() + 4, S.Vers);
    schreibeKurzString(b, 6, kStilKlammerMax, S.TextVorne);
    schreibeKurzString(b, 37, kStilKlammerMax, S.TextHinten);
    schreibeKurzString(b, 68, kStilKlammerMax, S.AngabeVorne);
    schreibeKurzString(b, 99, kStilKlammerMax, S.AngabeHinten);
    schreibeKurzString(b, 130, kVorlagenBezMax, S.Bez);
    schreibe32(b, 193, uint32_t(S.ZusSt.Vor));
    schreibe32(b, 197, uint32_t(S.ZusSt.Nach));
    schreibe32(b, 201, S.Hervorhebungen);
    schreibe32(b, 205, S.Unterstreichungen);
    return b;
}

bool StilAusBytes(QByteArrayView B, TStil &S)
{
    if (B.size() < kStilBytes)
        return false;
    TStil r;
    r.Arten = lese32(B, 0);
    r.Vers = getU16(B.data() + 4);
    r.TextVorne = leseKurzString(B, 6, kStilKlammerMax);
    r.TextHinten = leseKurzString(B, 37, kStilKlammerMax);
    r.AngabeVorne = leseKurzString(B, 68, kStilKlammerMax);
    r.AngabeHinten = leseKurzString(B, 99, kStilKlammerMax);
    r.Bez = leseKurzString(B, 130, kVorlagenBezMax);
    r.ZusSt.Vor = int32_t(lese32(B, 193));
    r.ZusSt.Nach = int32_t(lese32(B, 197));
    r.Hervorhebungen = lese32(B, 201);
    r.Unterstreichungen = lese32(B, 205);
    S = r;
    return true;
}

// --- Text description -------------------------------------------------------------

void TGetObj::TextBeschreibungClear(TTextBeschreibung &TB) { TB = TTextBeschreibung(); }

// A kind code resets attributes, script, position and underlines, but keeps direction, indent,
// paragraph flag and XbBack. XbMaske is the bit that LineCalc tests against the selected kinds.
void TGetObj::TextBeschreibungSetArt(TTextBeschreibung &TB, uint8_t Art)
{
    TB.XbArt = char(Art);
    TB.XbMaske = ArtMaske(Art);
    TB.XbAtr = 0;
    TB.XbSchA = '0';
    TB.XbLage = slNormal;
    TB.XbLine = 0;
    TB.XbZus = 0;
}

// Returns true when Next was used up as the code's operand; the caller must then skip it, or it
// would be taken for text. Bold, italic and underlines are toggled with exclusive or, so the same
// code switches them on and off.
bool TGetObj::TextBeschreibungSet(TTextBeschreibung &TB, char16_t Code, char16_t Next)
{
    if (Code >= 1 && Code <= 20) {
        TextBeschreibungSetArt(TB, uint8_t(Code));
        return false;
    }
    switch (Code) {
    case 23:
        TB.XbAtr ^= 2;
        return false;
    case 27:
        TB.XbAtr ^= 1;
        return false;
    case 28:
        TextBeschreibungClear(TB);
        return false;
    case 29:
        TB.XbR2L = TB.XbEinzug = TB.XbAbsatz = false;
        return false;
    case 30:
        TB.XbSchA = isValidScriptLetter(Next) ? char(Next) : '0';
        return true;
    case 31:
        switch (Next) {
        case u'+':
        case u'-':
            TB.XbLage = slHoch;
            break;
        case 0x00B1:
            TB.XbLage = slNormal;
            break;
        case u'.':
            TB.XbZus ^= 1;
            break;
        case u'u':
            TB.XbLine ^= 1;
            break;
        case u'b':
            TB.XbAtr ^= 1;
            break;
        case u'i':
            TB.XbAtr ^= 2;
            break;
        case u'<':
            TB.XbR2L = true;
            break;
        case u'>':
            TB.XbR2L = false;
            break;
        case u'~':
            TB.XbEinzug = true;
            break;
        case kParagraf:
            TB.XbAbsatz = true;
            break;
        case kNicht:
        case kThorn:
            TB.XbR2L = TB.XbEinzug = TB.XbAbsatz = false;
            break;
        default:
            // '3' flips 1 << 3 = 8 in XbLine and 0x00C2 flips 1 << 2 = 4 in XbBack; '0' flips the
            // same bit as 'u'. An unknown operand changes nothing but is still consumed.
            if (Next >= u'0' && Next <= u'7')
                TB.XbLine ^= uint8_t(1u << (Next - u'0'));
            else if (Next >= 0x00C0 && Next <= 0x00C7)
                TB.XbBack ^= uint8_t(1u << (Next - 0x00C0));
            break;
        }
        return true;
    // Code 22 changes nothing here and takes effect only as 31 + 'u', the form Umkodieren gives
    // it.
    default:
        return false;
    }
}

bool TGetObj::TextBeschreibungSet(TTextBeschreibung &TB, char Code, char Next)
{
    // Going through uint8_t avoids sign extension: byte 0xAC must become 0x00AC, not 0xFFAC, or it
    // would not match kNicht.
    return TextBeschreibungSet(TB, char16_t(uint8_t(Code)), char16_t(uint8_t(Next)));
}

// --- Construction -------------------------------------------------------------------

TGetObj::TGetObj() { Init(); }

TGetObj::~TGetObj() = default;

void TGetObj::Init()
{
    RohDaten.Init();
    VBuf.Init();
    TmpBuf.Init();
    ErgSL = NeuesErgebnis(0);
    MitNotizZeichen = false;
    IstFuerTransfer = false;
    ZurNaechstenStelle = false;
    AndereUebers = 0;
    goAkt = TStNr();
    TmpStNr = TStNr();
}

// The order counts: BestimmeRealZusSt reads the style and goAkt.St, and GetStart copies the
// finished goAkt, so it comes last.
void TGetObj::InitMitEinerStelle(const TStelle &ASt, const TStil &AStil)
{
    Init();
    auto l = std::make_unique<TOperatorenStellenListe>();
    l->PutLastEinzel(ASt);
    ErgSL->SetListe(std::move(l));
    SetStil(AStil);
    goAkt.St = ASt;
    goAkt.SLNr = 0;
    BestimmeRealZusSt();
    goAkt.ZusSt = RealZusSt;
    AndereUebers = 0;
    GetStart();
}

std::unique_ptr<TGetObj> TGetObj::CreateMitEinerStelle(const TStelle &ASt, const TStil &AStil)
{
    auto g = std::make_unique<TGetObj>();
    g->InitMitEinerStelle(ASt, AStil);
    return g;
}

// Labels, quotation marks and separators are written as kArtZusatz and notes as kArtNotiz, so
// these kinds are forced on, or the layout would hide them. RealZusSt is not updated here;
// InitMitEinerStelle and Load run BestimmeRealZusSt afterwards.
void TGetObj::SetStil(const TStil &AStil)
{
    FStil = AStil;
    FStil.Arten |= ArtMaske(kArtZusatz);
    if (FStil.Vers & kVersNotizen)
        FStil.Arten |= ArtMaske(kArtNotiz);
    FStil.Unterstreichungen |= 1u;
    StilListOnly = FStil.Vers & kVersListOnly;
    StilMarkWord = FStil.Vers & kVersMarkWord;
    StilStelle = FStil.Vers & kVersStelle;
    StilZusammen = FStil.Vers & kVersZusammen;
    StilVerseZus = FStil.Vers & kVersAbsaetze;
}

void TGetObj::SetStilBez(const QString &S) { FStil.Bez = S.left(kVorlagenBezMax); }

TOperatorenStellenListe *TGetObj::liste() const { return ErgSL ? ErgSL->GetListe() : nullptr; }

// Keeps its own copy of AErg. goAkt.St is made undefined first, so a failed copy or an empty list
// leaves no position from the old result; otherwise it becomes the first verse of entry 0, moved
// back by the leading context.
void TGetObj::TakeList(const IErgebnis &AErg)
{
    ++TakeListZaehler;
    AndereUebers = 0;
    goAkt.SLNr = 0;
    goAkt.St = kStelleUndefiniert;
    auto neu = NeuesErgebnis(0);
    neu->Copy(AErg);
    ErgSL = neu;
    if (HoleFehler() != 0)
        return;
    TStellenBereich SB;
    if (GetBereichAndKonvert(SB, 0))
        return;
    goAkt.St = verseOf(SB.Von, true);
    // The context in force belongs to the new result's work.
    BestimmeRealZusSt();
    goAkt.ZusSt = RealZusSt;
    ZusaetzlicheStellenVorBeginn(goAkt);
}

// Load reads the same fields in the same order. The context counters are not stored; Load derives
// them again from style and work.
void TGetObj::Store(IBibStream &S) const
{
    ErgSL->Store(S);
    S.WriteInt(goAkt.SLNr);
    S.WriteStelle(goAkt.St);
    const QByteArray b = StilAlsBytes(FStil);
    S.WriteB(b.constData(), int32_t(b.size()));
    S.WriteByte(AndereUebers);
}

void TGetObj::Load(IBibStream &S)
{
    try {
        // The new result replaces ErgSL only after it has loaded, so an EReadError thrown on the
        // way keeps the old one.
        auto neu = NeuesErgebnis(0);
        neu->Load(S);
        ErgSL = neu;
        goAkt.SLNr = S.ReadInt();
        goAkt.St = S.ReadStelle();
        QByteArray b(kStilBytes, '\0');
        if (S.ReadB(b.data(), kStilBytes) != kStilBytes) {
            SetzeFehler(feLesefehler);
            return;
        }
        TStil st;
        StilAusBytes(b, st);
        SetStil(st);
        AndereUebers = S.ReadByte();
    } catch (const EReadError &) {
        SetzeFehler(feLesefehler);
        return;
    }
    BestimmeRealZusSt();
    goAkt.ZusSt = RealZusSt;
}

// --- Walking ------------------------------------------------------------------------

void TGetObj::BestimmeRealZusSt()
{
    TBibHandler *h = GlobalBibHandler;
    // For an unknown work RealZusSt keeps its last value.
    if (!h || !h->UebersDa(goAkt.St.U))
        return;
    if (h->IstTis(goAkt.St.U, tis2NSynchronize) || !GlobalVfgTxDarZSt)
        RealZusSt = TStilZusSt{0, 0};
    else
        RealZusSt = FStil.ZusSt;
}

void TGetObj::GetStart()
{
    BestimmeRealZusSt();
    TmpStNr = goAkt;
    // IsZus reaches HoleGanzeStelle as Linie and asks for the separators. In list mode with
    // context they must wait until the context is used up, which stepListOnly detects.
    TmpStNr.IsZus = !(StilListOnly && goAkt.ZusSt.Vor + goAkt.ZusSt.Nach != 0);
    ZurNaechstenStelle = true;
    GetStelleStart();
}

void TGetObj::GetStelleStart()
{
    // After feKeinWeiteres the flag stays set, so GetTextV steps on instead of fetching the same
    // passage again.
    if (HoleFehler() != feKeinWeiteres)
        ZurNaechstenStelle = false;
    RohDaten.Leeren();
}

// The counter keeps the number of verses actually passed, so that a start
// near the beginning of the work does not count listed verses as context.
void TGetObj::ZusaetzlicheStellenVorBeginn(TStNr &N)
{
    LoescheFehler();
    TBibHandler *h = GlobalBibHandler;
    int gemacht = 0;
    for (int i = 0; h && i < N.ZusSt.Vor; ++i) {
        // A copy is moved, so a failed step leaves N.St on the last valid verse. With Vor 3 but
        // only one verse in front, N moves back by one and Vor becomes 1.
        TStelle t = N.St;
        h->PrevVers(t);
        if (HoleFehler() != 0)
            break;
        N.St = t;
        ++gemacht;
    }
    if (gemacht < N.ZusSt.Vor)
        N.ZusSt.Vor = gemacht;
    LoescheFehler();
}

// The counter is not corrected as in the leading case, because stepListOnly sets both counters to
// 0 after entering an entry backwards.
void TGetObj::ZusaetzlicheStellenNachBeginn(TStNr &N)
{
    LoescheFehler();
    TBibHandler *h = GlobalBibHandler;
    for (int i = 0; h && i < N.ZusSt.Nach; ++i) {
        TStelle t = N.St;
        h->NextVers(t);
        if (HoleFehler() != 0)
            break;
        N.St = t;
    }
    LoescheFehler();
}

// Returns true on failure, which includes an error already pending before the call. An index
// outside the list sets feKeinWeiteres, the sign that the walk is at its end.
bool TGetObj::GetBereichAndKonvert(TStellenBereich &SB, int Nr)
{
    TOperatorenStellenListe *l = liste();
    if (!l || Nr < 0 || Nr >= l->Count()) {
        SetzeFehler(feKeinWeiteres);
        return true;
    }
    SB = l->GetAlsBereich(Nr);
    return HoleFehler() != 0;
}

void TGetObj::MyNextVers(TStNr &Akt)
{
    if (StilListOnly) {
        myNextVersListOnly(Akt);
        return;
    }
    TBibHandler *h = GlobalBibHandler;
    if (!h) {
        SetzeFehler(feKeinWerk);
        return;
    }
    TStelle t = Akt.St;
    for (;;) {
        h->NextVers(t);
        // With labels on, a verse without text still shows its label, so none is passed over.
        if (StilStelle && !StilZusammen)
            break;
        if (HoleFehler() != 0)
            break;
        // Verses without any shown text are passed over.
        TmpBuf.Leeren();
        h->HoleVersTextArt(TmpBuf, Konvertiert(t), FStil.Arten, false);
        if (HoleFehler() != 0 || TmpBuf.Laenge > 0)
            break;
    }
    if (HoleFehler() == 0)
        Akt.St = t;
}

void TGetObj::MyPrevVers(TStNr &Akt)
{
    if (StilListOnly) {
        myPrevVersListOnly(Akt);
        return;
    }
    TBibHandler *h = GlobalBibHandler;
    if (!h) {
        SetzeFehler(feKeinWerk);
        return;
    }
    for (;;) {
        h->PrevVers(Akt.St);
        if (FStil.Arten == 0 || HoleFehler() != 0)
            break;
        TmpBuf.Leeren();
        h->HoleVersTextArt(TmpBuf, Konvertiert(Akt.St), FStil.Arten, false);
        if (HoleFehler() != 0 || TmpBuf.Laenge > 0)
            break;
    }
}

void TGetObj::myNextVersListOnly(TStNr &Akt) { stepListOnly(Akt, true); }

void TGetObj::myPrevVersListOnly(TStNr &Akt) { stepListOnly(Akt, false); }

// Works on local copies and writes them to Akt only at the end, so a failed step changes nothing.
// Forward, with context 2 and 1 around an entry that is verse 5 alone: verse 3 has Vor 2, verse 4
// has 1, verse 5 has 0, then verse 6 lies behind the entry and takes Nach to 0, which sets IsZus.
// The next step enters the following entry.
void TGetObj::stepListOnly(TStNr &Akt, bool forward)
{
    TBibHandler *h = GlobalBibHandler;
    TOperatorenStellenListe *l = liste();
    if (!h || !l) {
        SetzeFehler(feKeinWerk);
        return;
    }
    TStelle St = Akt.St;
    int32_t Nr = Akt.SLNr;
    int32_t Vor = Akt.ZusSt.Vor;
    int32_t Nach = Akt.ZusSt.Nach;
    bool IsZus = true;
    TStellenBereich SB;
    if (GetBereichAndKonvert(SB, Nr))
        return;
    if (forward) {
        h->NextVers(St);
        // Forward, Vor counts the leading context still ahead, Nach the
        // trailing context still ahead.
        if (Vor > 0) {
            --Vor;
        } else if (St.Gr(verseOf(SB.Bis, false))) {
            if (Nach > 0) {
                --Nach;
            } else {
                TStNr n;
                if (!enterNeighbourEntry(*l, Nr, true, n))
                    return;
                St = n.St;
                Vor = n.ZusSt.Vor;
                Nach = n.ZusSt.Nach;
            }
        }
        IsZus = Vor == 0 && Nach == 0;
    } else {
        h->PrevVers(St);
        // Back, Nach counts the trailing context already walked back through,
        // Vor the leading context.
        if (Nach < RealZusSt.Nach) {
            ++Nach;
        } else {
            IsZus = false;
            if (St.Kl(verseOf(SB.Von, true))) {
                if (Vor < RealZusSt.Vor) {
                    ++Vor;
                    IsZus = true;
                } else {
                    TStNr n;
                    if (!enterNeighbourEntry(*l, Nr, false, n))
                        return;
                    St = n.St;
                    Vor = Nach = 0;
                }
            }
        }
    }
    if (HoleFehler() != 0)
        return;
    Akt.St = St;
    Akt.SLNr = Nr;
    Akt.ZusSt = TStilZusSt{Vor, Nach};
    Akt.IsZus = IsZus;
}

// Moves by at least one entry. With sorted entries starting at verses 3, 5 and 9 and goAkt at 5,
// going forward from the first passes 5 and enters 9. Nr may have changed even when false is
// returned, so the caller must not keep it then.
bool TGetObj::enterNeighbourEntry(TOperatorenStellenListe &l, int32_t &Nr, bool forward, TStNr &n)
{
    // A sorted list is walked in passage order: its entries that start at or
    // before (forward) or at or after (back) the current passage are passed.
    auto passed = [&] {
        const TStelle von = verseOf(l.GetAlsBereich(Nr).Von, true);
        return forward ? von.Klg(goAkt.St) : !von.Kl(goAkt.St);
    };
    do {
        if (forward ? Nr >= l.Count() - 1 : Nr <= 0) {
            SetzeFehler(feKeinWeiteres);
            return false;
        }
        Nr += forward ? 1 : -1;
    } while (l.SLSorted() && passed());
    // An error left by the verse step before must not stop the move to another entry.
    LoescheFehler();
    const TStellenBereich b = l.GetAlsBereich(Nr);
    n.St = forward ? verseOf(b.Von, true) : verseOf(b.Bis, false);
    n.ZusSt = RealZusSt;
    if (forward)
        ZusaetzlicheStellenVorBeginn(n);
    else
        ZusaetzlicheStellenNachBeginn(n);
    return true;
}

void TGetObj::KonvertSt(TStelle &St) const
{
    if (AndereUebers != 0)
        StelleAufWerkUmstellen(St, AndereUebers);
}

// --- Text ----------------------------------------------------------------------------

void TGetObj::GetTextV(bool &FlNextVers)
{
    // Delivers at least one character: after a failed step RohDaten stays empty and gets a single
    // line break, so past the end of the text each call gives an empty line. FlNextVers is set
    // before the error check, so the end of the text also completes the line count of the top
    // passage.
    FlNextVers = false;
    while (RohDaten.Laenge == 0) {
        if (ZurNaechstenStelle) {
            LoescheFehler();
            MyNextVers(TmpStNr);
            FlNextVers = true;
            if (HoleFehler() != 0)
                break;
        } else {
            GetStelleStart();
        }
        ZurNaechstenStelle = true;
        HoleGanzeStelle(RohDaten, Konvertiert(TmpStNr.St), TmpStNr.IsZus ? 1 : 0);
    }
    removeTrailingBlank(RohDaten, 0);
    if (RohDaten.Laenge == 0)
        RohDaten.ZeichenAnhaengen(kCodeZeilenumbruch);
}

// On the same line as the verse, the label is set off by a blank on the side of the text, unless
// brackets do that. On a line of its own in front it ends with a break; behind the text
// HoleGanzeStelle adds the break.
void TGetObj::ErstelleStellenangabe(const TStelle &St, QString &S)
{
    S.clear();
    if (FStil.Vers & kVersZusammen)
        return;
    // Label errors are dropped; an error pending before stays pending.
    const int32_t vorher = HoleFehler();
    LoescheFehler();
    QString L;
    if (TBibHandler *h = GlobalBibHandler)
        L = h->HoleStelleBezeichnung(St);
    if (HoleFehler() != 0 || !GlobalBibHandler)
        L.clear();
    LoescheFehler();
    if (vorher != 0)
        SetzeFehler(vorher);
    const bool klammern = FStil.Vers & kVersKlammern;
    if (klammern)
        L = FStil.AngabeVorne + L + FStil.AngabeHinten;
    if (FStil.Vers & kVersOhneUmbruch) {
        if (!klammern)
            L = (FStil.Vers & kVersStelleNach) ? QLatin1Char(' ') + L : L + QLatin1Char(' ');
    } else if (!(FStil.Vers & kVersStelleNach)) {
        L += QChar(kCodeZeilenumbruch);
    }
    S = QChar(char16_t(kArtZusatz)) + L;
}

// Replaces Buf with a message for a passage that cannot be shown. If the label fails for the work,
// it is tried again with U = 0. Errors may stay pending, so HoleGanzeStelle clears them when the
// message stands in for the verse text.
void TGetObj::NVString(TTextUni &Buf)
{
    TBibHandler *h = GlobalBibHandler;
    QString L;
    if (HoleFehler() != feKeinWerk) {
        LoescheFehler();
        if (TmpStNr.St.B != 0 && h)
            L = h->HoleStelleBezeichnung(TmpStNr.St);
    }
    if (HoleFehler() != 0 && HoleFehler() != feKeinWerk) {
        LoescheFehler();
        TStelle r = TmpStNr.St;
        r.U = 0;
        L = h ? h->HoleStelleBezeichnung(r) : QString();
    }
    if (HoleFehler() != 0 && HoleFehler() != feBuchNichtImIndex)
        L.clear();
    QString text = TmpStNr.St.U != 0 ? L + QLatin1Char(' ') + holeText(kTextNichtVerfuegbar)
                                     : holeText(kTextKeineDaten);
    Buf.Leeren();
    Buf.ZeichenAnhaengen(char16_t(kArtZusatz));
    Buf.StringAnhaengen(text);
}

// Turns one-character codes into pairs: 27 'a' 27 becomes 31 'b' 'a' 31 'b', so three characters
// grow to five. TmpBuf is the scratch buffer and loses what it held.
void TGetObj::Umkodieren()
{
    TmpBuf.Leeren();
    for (int i = 0; i < VBuf.Laenge; ++i) {
        const char16_t c = VBuf.Puffer[size_t(i)];
        switch (c) {
        case 22:
            appendChars(TmpBuf, {kCodeFormat, u'u'});
            break;
        case 23:
            appendChars(TmpBuf, {kCodeFormat, u'i'});
            break;
        case 27:
            appendChars(TmpBuf, {kCodeFormat, u'b'});
            break;
        default:
            TmpBuf.ZeichenAnhaengen(c);
            break;
        }
    }
    VBuf.Leeren();
    VBuf.TextAnhaengen(TmpBuf);
}

void TGetObj::blockendeSicherstellen(TTextUni &Daten, const TStelle &St)
{
    if (endsWithBlockEnd(Daten))
        return;
    TBibHandler *h = GlobalBibHandler;
    // The work lookup may change the shared error, which HoleGanzeStelle still tests at its end,
    // so the earlier value is put back.
    const int32_t vorher = HoleFehler();
    const bool absaetze = h && h->UebersDa(St.U) && h->IstTis(St.U, tis3HatAbsaetze);
    if (HoleFehler() != vorher)
        SetzeFehler(vorher);
    if (absaetze)
        appendChars(Daten, {kCodeFormat, kNicht, kCodeFormat, kThorn});
    else
        Daten.ZeichenAnhaengen(kCodeZeilenumbruch);
}

void TGetObj::notizAnhaengen(TTextUni &Daten, const QString &N, const TStelle &St)
{
    // The '>' code turns right-to-left off, so a note behind such a verse starts left to right.
    // For a transfer the line break is written even if the text already ends with one.
    if (IstFuerTransfer) {
        appendChars(Daten, {kCodeZeilenumbruch, kCodeFormat, u'>', char16_t(kArtNotiz)});
    } else {
        blockendeSicherstellen(Daten, St);
        appendChars(Daten, {kCodeFormat, u'>', char16_t(kArtNotiz)});
    }
    Daten.StringAnhaengen(N);
    Daten.ZeichenAnhaengen(kCodeZeilenumbruch);
}

// Daten is appended to, except that an unusable passage replaces its content with the message from
// NVString. Bit 0 of Linie permits the blank line and the rule, which the style must request as
// well.
void TGetObj::HoleGanzeStelle(TTextUni &Daten, const TStelle &St, uint8_t Linie)
{
    TBibHandler *h = GlobalBibHandler;
    const uint16_t vers = FStil.Vers;
    const bool Z = !(vers & kVersOhneZusatzinfo);
    const bool Label = (vers & kVersStelle) && !(vers & kVersZusammen);
    const bool zitat = (vers & kVersAnfuehrung) && !(vers & kVersZusammen);

    if (h)
        h->StelleOK(St);
    else
        SetzeFehler(feKeinWerk);
    const int32_t okFehler = HoleFehler();
    // A missing handler ends here too, so h can be used unchecked further down.
    if (okFehler != 0 && okFehler != feKeinWeiteres) {
        NVString(Daten);
        if (Daten.Laenge == 0)
            Daten.ZeichenAnhaengen(kCodeZeilenumbruch);
        Daten.Abschliessen();
        return;
    }

    if (Label && !(vers & kVersStelleNach)) {
        QString L;
        ErstelleStellenangabe(St, L);
        Daten.StringAnhaengen(L);
    }
    if (zitat) {
        Daten.ZeichenAnhaengen(char16_t(kArtZusatz));
        Daten.StringAnhaengen(FStil.TextVorne);
    }
    if (okFehler == feKeinWeiteres)
        LoescheFehler();
    if (FStil.Arten != 0) {
        VBuf.Leeren();
        h->HoleStelleInhaltEinzelH(VBuf, St, Z);
        const int32_t f = HoleFehler();
        if (f == feKeinWeiteres) {
            Daten.ZeichenAnhaengen(kCodeZeilenumbruch);
            Daten.Abschliessen();
            return;
        }
        if (f != 0) {
            NVString(VBuf);
            // Cleared so that the message does not get the extra line breaks that a pending error
            // adds at the end.
            LoescheFehler();
        }
        removeTrailingBlank(VBuf, 1);
        const char16_t c0 = VBuf.Laenge > 0 ? VBuf.Puffer[0] : char16_t(0);
        // Without a kind code of its own the text would still count as kArtZusatz from the label
        // or opening mark.
        if (!istAttributCode(c0) && c0 != kCodeFormat)
            Daten.ZeichenAnhaengen(char16_t(kArtNormal));
        Umkodieren();
        Daten.TextAnhaengen(VBuf);
    }

    if (DisplayNotizenGeladen()) {
        const QString text = (vers & kVersNotizen) ? DisplayNotizText(St) : QString();
        if (!text.isEmpty()) {
            // With notes switched on but no text for this passage, the sign is still tried. A sign
            // of one character follows the verse after a blank, a longer one gets a line of its
            // own.
            notizAnhaengen(Daten, QChar(char16_t(kArtNotiz)) + text, St);
        } else if (MitNotizZeichen && DisplayNotizDa(St)) {
            const QString M = GlobalNotizZeichen;
            if (M.size() > 1) {
                notizAnhaengen(Daten, M, St);
            } else {
                appendChars(Daten, {u' ', char16_t(kArtNotiz)});
                Daten.StringAnhaengen(M);
            }
        }
    }

    if (zitat) {
        // Before the codes that end the text.
        int p = Daten.Laenge;
        // For "abc" followed by 31 '¬' 31 'Þ', p goes from 7 over 5 to 3, and the closing mark
        // lands right behind 'c'.
        for (;;) {
            if (p >= 2 && Daten.Puffer[p - 2] == kCodeFormat && isBlockEndPair(Daten.Puffer[p - 1]))
                p -= 2;
            else if (p >= 1 && Daten.Puffer[p - 1] == kCodeZeilenumbruch)
                p -= 1;
            else
                break;
        }
        QString t = Daten.AlsString();
        t.insert(p, QChar(char16_t(kArtZusatz)) + FStil.TextHinten);
        Daten.SetzeString(t);
    }

    if (Label && (vers & kVersStelleNach)) {
        if (vers & kVersOhneUmbruch) {
            // A block end is taken away so that the label can continue the last line of the text;
            // the break added below closes that line again.
            if (endsWithBlockEndPair(Daten))
                Daten.SetzeLaenge(Daten.Laenge - 2);
            else if (Daten.Laenge > 0 && Daten.Puffer[Daten.Laenge - 1] == kCodeZeilenumbruch)
                Daten.SetzeLaenge(Daten.Laenge - 1);
        }
        QString L;
        ErstelleStellenangabe(St, L);
        Daten.StringAnhaengen(L);
        Daten.ZeichenAnhaengen(kCodeZeilenumbruch);
    }

    if (Linie & 1) {
        // SetStil keeps kArtZusatz among the shown kinds, so separators appear whatever kinds are
        // selected. The block end must be there first, or the break would only close the verse's
        // line and leave no empty one.
        if (vers & kVersLeerzeile) {
            blockendeSicherstellen(Daten, St);
            appendChars(Daten, {char16_t(kArtZusatz), kCodeZeilenumbruch});
        }
        if (vers & kVersLinie) {
            blockendeSicherstellen(Daten, St);
            appendChars(Daten, {char16_t(kArtZusatz), kCodeZeilenende});
        }
    }

    if (HoleFehler() != 0) {
        if (!(Daten.Laenge > 0 && Daten.Puffer[Daten.Laenge - 1] == kCodeZeilenende))
            Daten.ZeichenAnhaengen(kCodeZeilenumbruch);
        Daten.ZeichenAnhaengen(kCodeZeilenumbruch);
    }
    // GetTextV repeats while RohDaten is empty, so an empty result here would skip the passage.
    if (Daten.Laenge == 0)
        Daten.ZeichenAnhaengen(kCodeZeilenumbruch);
    Daten.Abschliessen();
}

// --- Notes as the display reads them -------------------------------------------------

bool DisplayNotizenGeladen() { return GlobalNotizen != nullptr; }

QString DisplayNotizText(const TStelle &St)
{
    // Without loaded notes the result is empty, which HoleGanzeStelle takes as no note text.
    if (!GlobalNotizen)
        return {};
    TNotiz n;
    return GlobalNotizen->NzHoleString(n, St);
}

bool DisplayNotizDa(const TStelle &St) { return GlobalNotizen && GlobalNotizen->EineDa(St); }

QString DisplayHervorString(const TStelle &St)
{
    if (!GlobalNotizen)
        return {};
    TNotiz n;
    return GlobalNotizen->NzHoleHervor(n, St);
}
