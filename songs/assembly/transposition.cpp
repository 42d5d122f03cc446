/*
 * Moves the notes and per-column keys of a merged song, then decides which heads show an
 * accidental. TransponierenAlles rewrites heads and key column by column, then hands the song to
 * one of two marking methods chosen by the music type. TonHoehe counts diatonic steps from the
 * tonic of the column's key and Alteration is relative to its signature, so a head can only be
 * read together with the Tonart of its column. The marking methods compare these Alteration
 * values, so they have to run after the rewriting.
 */
#include "songs/assembly/transposition.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Step of the tonic (C = 0 .. B = 6) for Tonart 0 to 14, which is the number of fifths plus 7.
// Index 7 is C with step 0, index 8 is G with step 4, index 6 is F with step 3.
const int kTonika[15] = {0, 4, 1, 5, 2, 6, 3, 0, 4, 1, 5, 2, 6, 3, 0};
const int kStufenHalbtoene[7] = {0, 2, 4, 5, 7, 9, 11};
// Digits are steps in the order in which sharps enter a signature, F (3) and C (0) first; the
// flats below begin with B (6) and E (2). The first n digits give the signature with n
// accidentals.
const char kKreuzFolge[] = "3041526";
const char kBFolge[] = "6251403";

int tonic(int tonart) { return (tonart >= 0 && tonart <= 14) ? kTonika[tonart] : 0; }

// Rounds toward minus infinity, where plain division truncates toward zero. A step of -1 has to
// land in octave -1, with floorMod(-1, 7) supplying step 6.
int floorDiv(int a, int b)
{
    int q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int floorMod(int a, int b)
{
    int r = a % b;
    return r < 0 ? r + b : r;
}

// Staff position of a head for the accidental tables; -1000 when outside.
int tableIndex(const TNotenItem &it, const TNote &n)
{
    int pos = n.TonHoehe;
    if (it.Schluessel.SchlTyp == 0)
        pos += 8;
    else if (it.Schluessel.SchlTyp == 2)
        pos -= 6;
    // Position -32 becomes index 0 and 31 becomes index 63. Callers must skip a negative result
    // before they index a Tab64.
    return (pos >= -32 && pos <= 31) ? pos + 32 : -1000;
}

// Same shift by clef as in tableIndex but without the range limit, because its caller reduces the
// position to one of seven step classes.
int staffPosition(const TNotenItem &it, const TNote &n)
{
    int pos = n.TonHoehe;
    if (it.Schluessel.SchlTyp == 0)
        pos += 8;
    else if (it.Schluessel.SchlTyp == 2)
        pos -= 6;
    return pos;
}

using Tab64 = std::array<int, 64>;
using Tab7 = std::array<int, 7>;

} // namespace

// Searches the first |k| entries of the sharp or flat order. With k = 2 these are steps 3 and 0,
// so s = 0 returns 1 and s = 4 returns 0.
int TonartVorzeichen(int k, int s)
{
    if (k > 0) {
        const int n = std::min(k, 7);
        for (int i = 0; i < n; ++i)
            if (kKreuzFolge[i] - '0' == s)
                return 1;
    } else if (k < 0) {
        const int n = std::min(-k, 7);
        for (int i = 0; i < n; ++i)
            if (kBFolge[i] - '0' == s)
                return -1;
    }
    return 0;
}

// A semitone up equals seven fifths up, or five down modulo 12. C raised by 2 gives 0 - 10 = -10,
// plus 12 is 2, D major. Results stay within -6 to 6, so a key with seven sharps comes out with
// five flats even for a shift of 12.
int TransponiereTonart(int k, int Semitones, int Enharmonic)
{
    if (k < 0)
        k += 12;
    int d = int((int64_t(k) - 5 * int64_t(Semitones)) % 12);
    if (d > 6)
        d -= 12;
    if (d < -6)
        d += 12;
    // Six sharps and six flats sound alike: flats are the default and a non-zero Enharmonic picks
    // by its sign. F raised by 1 gives 11 - 5 = 6 and becomes G flat, or F sharp if Enharmonic is
    // positive.
    if (d == 6)
        d = -6;
    if (std::abs(d) == 6 && Enharmonic != 0)
        d = 6 * (Enharmonic > 0 ? 1 : -1);
    return d;
}

// Turns the head into an octave and a semitone p, shifts it and spells it again in the target key.
// E in C major (TonHoehe 2) raised by 2 gives p = 4 + 2 = 6; D major already raises step 3, so the
// head gets Alteration 0 and TonHoehe 3 - 1 = 2 again. Tonart must be the key before the shift.
void TLiedImFertigFormatTransp::TransposeNote(uint16_t Tonart, int Semitones, TNotenItem &Item,
                                              int n, int Enharmonic)
{
    if (n < 0 || n >= MaxNotenKoepfe)
        return;
    const int t = Tonart <= 14 ? Tonart : 7;
    const int k = t - 7;
    TNote &h = Item.Note[std::size_t(n)];
    const int a = h.TonHoehe + 42 + tonic(t);
    int oktave = floorDiv(a, 7);
    const int stufe = floorMod(a, 7);
    // The remainder and the quotient by 12 both truncate toward zero, so -14 splits into -2
    // semitones here and -1 octave below without losing anything.
    int p = TonartVorzeichen(k, stufe) + h.Alteration + kStufenHalbtoene[stufe] + Semitones % 12;
    oktave += Semitones / 12;
    // Accidentals can push p out of 0 to 11: C flat in C major gives -1 and becomes 11 in the
    // octave below.
    while (p < 0) {
        --oktave;
        p += 12;
    }
    while (p > 11) {
        ++oktave;
        p -= 12;
    }
    const int k2 = TransponiereTonart(k, Semitones, Enharmonic);
    // Reverses the conversion above, now with the tonic of the new key, so x and o are absolute
    // while the stored step is relative again.
    auto schreib = [&](int x, int o, int alteration) {
        h.TonHoehe = o * 7 + x - 42 - tonic(k2 + 7);
        h.Alteration = int8_t(alteration);
    };
    // On white keys the negated signature accidental acts as a natural: C in D major gets
    // Alteration -1, because the signature raises step 0.
    switch (p) {
    case 0:
        if (TonartVorzeichen(k2, 6) == 1)
            schreib(6, oktave - 1, 0);
        else
            schreib(0, oktave, -TonartVorzeichen(k2, 0));
        break;
    case 2:
        schreib(1, oktave, -TonartVorzeichen(k2, 1));
        break;
    case 4:
        if (TonartVorzeichen(k2, 3) == -1)
            schreib(3, oktave, 0);
        else
            schreib(2, oktave, -TonartVorzeichen(k2, 2));
        break;
    case 5:
        // With six sharps the signature contains E sharp, so pitch 5 is written as step 2 without
        // an accidental of its own.
        if (TonartVorzeichen(k2, 2) == 1)
            schreib(2, oktave, 0);
        else
            schreib(3, oktave, -TonartVorzeichen(k2, 3));
        break;
    case 7:
        schreib(4, oktave, -TonartVorzeichen(k2, 4));
        break;
    case 9:
        schreib(5, oktave, -TonartVorzeichen(k2, 5));
        break;
    case 11:
        // With six flats pitch 11 is C flat, which is written on the C of the next octave although
        // it sounds as the B below it.
        if (TonartVorzeichen(k2, 0) == -1)
            schreib(0, oktave + 1, 0);
        else
            schreib(6, oktave, -TonartVorzeichen(k2, 6));
        break;
    default: {
        // Black keys between the lower step L and the upper step U.
        static const int unten[12] = {0, 0, 0, 1, 0, 0, 3, 0, 4, 0, 5, 0};
        const int L = unten[p], U = L + 1;
        // Sharp keys spell from the lower step, flat keys from the upper one. In G major p = 6 is
        // step 3 with Alteration 0, since the signature has it, while p = 8 is step 4 with
        // Alteration 1.
        if (k2 > 0)
            schreib(L, oktave, TonartVorzeichen(k2, L) != 0 ? 0 : 1);
        else if (k2 < 0)
            schreib(U, oktave, TonartVorzeichen(k2, U) != 0 ? 0 : -1);
        else if (Enharmonic == 1)
            schreib(L, oktave, 1);
        else
            schreib(U, oktave, -1);
    }
    }
}

void TLiedImFertigFormatTransp::TransponierenAlles()
{
    TSteuerStream *s = SteuerStream();
    if (!s)
        return;
    if (Transponierung != 0) {
        auto noten = notenStreamsInSlots();
        for (int c = 0; c < s->Count(); ++c) {
            TSteuerItem &st = *s->Items(c);
            for (TNotenStream *n : noten) {
                if (c >= n->Count())
                    continue;
                TNotenItem &it = n->At(c);
                // The heads need the old key of the column, so they are transposed before
                // st.Tonart is replaced below.
                for (int h = 0; h < std::min(it.NotenAnzahl, MaxNotenKoepfe); ++h)
                    TransposeNote(st.Tonart, Transponierung, it, h, EnharmonischeVerw);
            }
            // A column without a key keeps it.
            if (st.Tonart <= 14)
                st.Tonart = uint16_t(
                    TransponiereTonart(st.Tonart - 7, Transponierung, EnharmonischeVerw) + 7);
        }
    }
    // Marking also runs when Transponierung is 0.
    if (MusicTyp.d == mtCap || MusicTyp.xs == mtxFinale)
        CapellaVorzeichen();
    else
        MusicXmlVorzeichen();
}

// Marks changes within a bar first, then reminders against the previous bar and between voices,
// then repeats within a bar. The order matters: the reminder passes leave heads alone that the
// first pass marked exvzShowVersetzung, and the last loop condenses the head marks into the item.
void TLiedImFertigFormatTransp::CapellaVorzeichen()
{
    if (MusicTyp.xf == mtxfSorte1 || MusicTyp.xf == mtxfSorte2 || MusicTyp.xf == mtxfSorte3)
        return;
    TSteuerStream *s = SteuerStream();
    if (!s)
        return;
    const int count = s->Count();
    TTaktstrichTypSet einfach;
    einfach.set(1);
    // Without a bar line of type 1 the passes that depend on bars are skipped, and the first pass
    // forgets its state after each column.
    HatRelevanteTaktstriche = false;
    for (int c = 0; c < count && !HatRelevanteTaktstriche; ++c)
        if (TaktstricheDanachTyp(c, einfach) || TaktstricheDavorTyp(c, einfach))
            HatRelevanteTaktstriche = true;
    auto noten = notenStreamsInSlots();
    auto koepfe = [](TNotenItem &it) { return std::clamp(it.NotenAnzahl, 0, MaxNotenKoepfe); };
    // Head modes.
    for (TNotenStream *n : noten)
        for (int c = 1; c < n->Count() && c < count; ++c) {
            TNotenItem &it = n->At(c);
            if (it.ExplVorzeichen == exvzShow)
                continue;
            // Hands the item's mode down so that the passes can decide head by head.
            for (int h = 0; h < koepfe(it); ++h)
                it.Note[std::size_t(h)].ExplVorzeichen = it.ExplVorzeichen;
        }
    // Items of one note line at a column.
    auto zeilenItems = [&](int z, int c) {
        std::vector<TNotenItem *> out;
        for (int x = NotenZeilen.Items[std::size_t(z)].first;
             x <= NotenZeilen.Items[std::size_t(z)].last; ++x)
            if (x < NotenStreams.Count() && c < NotenStreams[x]->Count())
                out.push_back(&NotenStreams[x]->At(c));
        return out;
    };
    for (int z = 0; z < NotenZeilen.Count; ++z) {
        Tab64 T{};
        for (int c = 0; c < count; ++c) {
            Tab64 W = T;
            if (TaktstricheDavor(c))
                T.fill(0);
            for (TNotenItem *it : zeilenItems(z, c))
                for (int h = 0; h < koepfe(*it); ++h) {
                    TNote &n = it->Note[std::size_t(h)];
                    const int pos = tableIndex(*it, n);
                    if (pos < 0)
                        continue;
                    // T is the state before this column and changes collect in W, so two raised
                    // heads on one position in a column are both marked. Alterations 1, 1, 0 in
                    // successive columns of a bar mark the first and the third head. A hidden
                    // accidental is not marked but still counts as in force.
                    if (T[std::size_t(pos)] != n.Alteration) {
                        if (it->ExplVorzeichen != exvzHide)
                            n.ExplVorzeichen = exvzShowVersetzung;
                        W[std::size_t(pos)] = n.Alteration;
                    }
                }
            T = W;
            if (TaktstricheDanach(c) || !HatRelevanteTaktstriche)
                T.fill(0);
        }
    }
    if (HatRelevanteTaktstriche)
        for (int z = 0; z < NotenZeilen.Count; ++z) {
            // Q holds the alterations of the previous bar, P those of the current one, X the
            // positions already dealt with in this bar. If a position had 1 in the last bar and
            // now has 0, its first head gets a reminder.
            Tab64 Q{}, P{}, X{};
            for (int c = 0; c < count; ++c) {
                Tab64 W = P;
                for (TNotenItem *it : zeilenItems(z, c))
                    for (int h = 0; h < koepfe(*it); ++h) {
                        TNote &n = it->Note[std::size_t(h)];
                        const int pos = tableIndex(*it, n);
                        if (pos < 0)
                            continue;
                        if (n.ExplVorzeichen == exvzShowVersetzung)
                            X[std::size_t(pos)] = 1;
                        if (Q[std::size_t(pos)] != n.Alteration && X[std::size_t(pos)] == 0) {
                            if (n.ExplVorzeichen != exvzHide
                                && n.ExplVorzeichen != exvzShowVersetzung)
                                n.ExplVorzeichen = exvzShowErinnerung;
                            X[std::size_t(pos)] = 1;
                        }
                        W[std::size_t(pos)] = n.Alteration;
                    }
                P = W;
                if (TaktstricheDanach(c)) {
                    // P restarts at zero, so a position that is silent for a whole bar is
                    // forgotten.
                    Q = P;
                    P.fill(0);
                    X.fill(0);
                }
            }
        }
    // Courtesy accidentals between voices.
    if (!noten.empty()) {
        // C and B gather alterations by step class since the last column where voll held; at the
        // next such column A takes them over for comparison.
        Tab7 A{}, B{}, C{}, D{};
        for (int c = 0; c < noten[0]->Count(); ++c) {
            bool voll = true;
            for (TNotenStream *n : noten)
                if (c >= n->Count() || n->At(c).NotenLaenge == 255)
                    voll = false;
            if (voll) {
                A = B;
                B.fill(0);
                C.fill(0);
            }
            D = C;
            for (TNotenStream *n : noten) {
                if (c >= n->Count())
                    continue;
                TNotenItem &it = n->At(c);
                for (int h = 0; h < koepfe(it); ++h) {
                    TNote &nt = it.Note[std::size_t(h)];
                    // Modulo 7 drops the octave, so a reminder also crosses octaves. The added 120
                    // relabels all classes alike and does not affect the comparison.
                    const int klasse = floorMod(staffPosition(it, nt) + 120, 7);
                    if (voll && A[std::size_t(klasse)] != nt.Alteration
                        && nt.ExplVorzeichen != exvzHide && nt.ExplVorzeichen != exvzShowVersetzung)
                        nt.ExplVorzeichen = exvzShowErinnerung;
                    // The first non-zero alteration of a class is kept until the next voll column.
                    if (D[std::size_t(klasse)] == 0)
                        D[std::size_t(klasse)] = nt.Alteration;
                }
            }
            C = D;
            B = D;
        }
    }
    if (HatRelevanteTaktstriche)
        for (int z = 0; z < NotenZeilen.Count; ++z) {
            // V is the alteration in force and F flags positions where it changed. A later head
            // with the same alteration on a flagged position is a repeat and sets ErinnerungsVorz.
            Tab64 V{}, F{};
            for (int c = 0; c < count; ++c) {
                Tab64 W = V, G = F;
                if (TaktstricheDavor(c)) {
                    V.fill(0);
                    F.fill(0);
                }
                for (TNotenItem *it : zeilenItems(z, c))
                    for (int h = 0; h < koepfe(*it); ++h) {
                        TNote &n = it->Note[std::size_t(h)];
                        const int pos = tableIndex(*it, n);
                        if (pos < 0)
                            continue;
                        if (V[std::size_t(pos)] != n.Alteration) {
                            W[std::size_t(pos)] = n.Alteration;
                            G[std::size_t(pos)] = 1;
                        } else if (F[std::size_t(pos)] == 1)
                            it->ErinnerungsVorz = true;
                    }
                V = W;
                F = G;
                if (TaktstricheDanach(c)) {
                    V.fill(0);
                    F.fill(0);
                }
            }
        }
    // Item modes: the largest of the item's and its heads' values.
    for (TNotenStream *n : noten)
        for (int c = 1; c < n->Count() && c < count; ++c) {
            TNotenItem &it = n->At(c);
            if (it.ExplVorzeichen == exvzShow)
                continue;
            // Taking the maximum relies on the order of the enum values; reordering them changes
            // which mark wins.
            for (int h = 0; h < koepfe(it); ++h)
                it.ExplVorzeichen = std::max(it.ExplVorzeichen,
                                             it.Note[std::size_t(h)].ExplVorzeichen);
        }
}

// Keeps one state per staff and step class, regardless of octave, and marks both head and item
// when an alteration differs from S.
void TLiedImFertigFormatTransp::MusicXmlVorzeichen()
{
    TSteuerStream *s = SteuerStream();
    if (!s)
        return;
    auto noten = notenStreamsInSlots();
    for (std::size_t i = 0; i < noten.size(); ++i) {
        std::vector<TNotenStream *> staff{noten[i]};
        // A voice 2 stream directly after its voice 1 stream shares the staff, so both use one
        // accidental state.
        if (noten[i]->Stimme == 1 && i + 1 < noten.size() && noten[i + 1]->Stimme == 2)
            staff.push_back(noten[++i]);
        Tab7 S{}, M{};
        for (int c = 0; c < s->Count(); ++c) {
            Tab7 W = S;
            const int tonart = s->At(c).Tonart == 255 ? 0 : s->At(c).Tonart;
            // Voice 2 and the higher head indices go first, so on conflicting alterations the
            // first head of voice 1 writes W last and decides what stays in force.
            for (auto st = staff.rbegin(); st != staff.rend(); ++st) {
                if (c >= (*st)->Count())
                    continue;
                TNotenItem &it = (*st)->At(c);
                if (it.NotenAnzahl < 1)
                    continue;
                for (int h = std::min(it.NotenAnzahl, MaxNotenKoepfe) - 1; h >= 0; --h) {
                    TNote &n = it.Note[std::size_t(h)];
                    const int klasse = std::abs(n.TonHoehe + 42 + tonic(tonart)) % 7;
                    if (n.Alteration != S[std::size_t(klasse)]) {
                        if (it.ExplVorzeichen != exvzHide) {
                            n.ExplVorzeichen = exvzShow;
                            it.ExplVorzeichen = exvzShow;
                            // Only shown accidentals are recorded. After a hidden one, the next
                            // head with that alteration still gets its mark.
                            W[std::size_t(klasse)] = n.Alteration;
                            M[std::size_t(klasse)] = 1;
                        } else {
                            n.ExplVorzeichen = exvzHide;
                            it.ExplVorzeichen = exvzHide;
                        }
                    } else if (M[std::size_t(klasse)] == 1)
                        it.ErinnerungsVorz = true;
                }
            }
            S = W;
            if (TaktstrichSichtbar(s->At(c).Taktstrich)) {
                S.fill(0);
                M.fill(0);
            }
        }
    }
}
