/*
 * Turns a loaded score into item streams: one control stream with keys, times, barlines and
 * voltas, taken from staff 1, and one note stream for each staff asked for. Both open with two
 * set-up items and then walk the part measure by measure, holding a barline or volta back until
 * the item it belongs to exists. Durations are counted in the file's divisions and converted to
 * 64ths of a whole note where a note value is needed. The stream for voice 2 fills its gaps from
 * the measure sums of the stream passed in as its predecessor, so that one has to be built first.
 */
#include "songs/model/musicxml_streams.h"

#include "songs/model/finished_song.h"
#include "songs/model/rounding.h"

#include "core/code_pages.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

// Scale degree of the major tonic, with C as 0, indexed by fifths + 7. Two sharps give index 9 and
// degree 1, which is D; three flats give index 4 and degree 2, which is E flat.
const int kTonikaStufe[15] = {0, 4, 1, 5, 2, 6, 3, 0, 4, 1, 5, 2, 6, 3, 0};

// Invisible rests a voice-2 measure gets at most; a shortfall of absurd
// size in a broken file must not fill memory.
constexpr int MaxFuellPausen = 256;

// Keeps fifths + 7 within 0 to 14, the range of kTonikaStufe and of the stored Tonart.
int32_t clampedFifths(int32_t f) { return std::clamp(f, -7, 7); }

// The result is used as a divisor and under a logarithm, so zero and negative values become 1.
int32_t clampedDivisions(int32_t d) { return d <= 0 ? 1 : d; }

// Length codes count halvings of a whole note: whole 0, half 1, quarter 2, up to 256th 8. A filled
// whole gets the quarter's code. Names not listed, breve among them, give 0 like a whole; the note
// stream tells a breve apart by its head form.
uint8_t noteLengthFromType(const QString &typ, bool filled)
{
    if (typ == QLatin1String("whole"))
        return filled ? 2 : 0;
    static const char *const names[] = {"half", "quarter", "eighth", "16th",
                                        "32nd", "64th",    "128th",  "256th"};
    for (int i = 0; i < 8; ++i)
        if (typ == QLatin1String(names[i]))
            return uint8_t(i + 1);
    return 0;
}

// 0 means that no direction is given. The note stream asks for the stem only while ExplHals is
// still 0, so a 3 set earlier for a filled head stays.
uint8_t stemFromText(const QString &t)
{
    if (t == QLatin1String("up"))
        return 1;
    if (t == QLatin1String("down"))
        return 2;
    if (t == QLatin1String("none"))
        return 3;
    return 0;
}

TSMSType slurFromText(const QString &t)
{
    if (t == QLatin1String("start"))
        return tpStart;
    if (t == QLatin1String("middle"))
        return tpMiddle;
    if (t == QLatin1String("stop"))
        return tpStop;
    return tpNone;
}

// Accepts both start and begin as the opening word. Other values, such as the hooks of MusicXML,
// give tpNone.
TSMSType beamFromText(const QString &t)
{
    if (t == QLatin1String("start") || t == QLatin1String("begin"))
        return tpStart;
    if (t == QLatin1String("continue"))
        return tpMiddle;
    if (t == QLatin1String("end"))
        return tpStop;
    return tpNone;
}

// gegeben false tells the caller to pass over the barline as if it were not there.
struct BarlineInfo {
    TTaktstrich b;
    TVKlammer v;
    bool links = false;
    bool gegeben = false;
};

// The line type and the volta are worked out separately, because an ending may stand in a barline
// element that draws no line of its own.
BarlineInfo readBarline(const QDomElement &e)
{
    BarlineInfo r;
    TXMLBarlineType bl;
    TXmlScore::getBarline(e, bl);
    // The child elements are tested directly, so a missing child can be told from one whose text
    // matches none of the known words.
    const bool hatRepeat = !e.firstChildElement(QStringLiteral("repeat")).isNull();
    const bool hatStyle = !e.firstChildElement(QStringLiteral("bar-style")).isNull();
    const bool hatEnding = !e.firstChildElement(QStringLiteral("ending")).isNull();
    // A repeat takes precedence over the bar style: backward is type 4, forward type 5, and the
    // style text is not looked at.
    if (!hatRepeat) {
        const QString &t = bl.typ;
        if (t == QLatin1String("regular"))
            r.b = {1, Tganz, tssNormal};
        else if (t == QLatin1String("dotted"))
            r.b = {1, Tmitte, tssGepunktet};
        else if (t == QLatin1String("dashed"))
            r.b = {1, Tganz, tssGestrichelt};
        else if (t == QLatin1String("heavy") || t == QLatin1String("heavy-light")
                 || t == QLatin1String("heavy-heavy"))
            r.b = {1, Tganz, tssNormal};
        else if (t == QLatin1String("light-light"))
            r.b = {2, Tganz, tssNormal};
        else if (t == QLatin1String("light-heavy"))
            r.b = {3, Tganz, tssNormal};
        else if (t == QLatin1String("none"))
            r.b = {7, Tunsichtbar, tssNormal};
    } else if (bl.wiederholung == QLatin1String("backward"))
        r.b.TsTyp = 4;
    else if (bl.wiederholung == QLatin1String("forward"))
        r.b.TsTyp = 5;
    // A barline element with nothing but an ending gets type 0, so it brings its volta without a
    // line. gegeben still comes out true through hatEnding.
    if (!hatStyle)
        r.b.TsTyp = hatEnding ? 0 : 1;
    r.links = bl.position == QLatin1String("left");
    if (hatEnding) {
        if (bl.ending_type == QLatin1String("start"))
            r.v.vpStart = true;
        else if (bl.ending_type == QLatin1String("stop"))
            r.v.vpStop = true;
        else if (bl.ending_type == QLatin1String("discontinue")) {
            // A discontinued ending stops the volta as a plain stop does, but with Offen set as
            // well.
            r.v.vpStop = true;
            r.v.Offen = true;
        }
        QByteArray a = unicodeToAnsi(bl.ending_text);
        r.v.Text = liedKurztext(std::string(a.constData(), std::size_t(a.size())));
    }
    r.gegeben = r.b.TsTyp != 0 || hatEnding;
    return r;
}

// The time of a measure as a signature record.
TTakt timeFrom(const TXMLTimeType &t)
{
    // Starting from the standard signature means that slots the file does not fill keep its
    // numbers. With beats 3 and beattype 4, slot 0 becomes 3/4 and slots 1 to 4 keep the standard
    // values, while visibility and notation type are written to all five.
    TTakt r = StandardSteuerItem.Takt;
    uint8_t nt = 3;
    if (t.symbol == QLatin1String("common"))
        nt = 0;
    else if (t.symbol == QLatin1String("cut"))
        nt = 1;
    else if (t.symbol == QLatin1String("single-number"))
        nt = 2;
    for (int i = 0; i < 5; ++i) {
        if (i < t.beats.size())
            r.Zaehler[i] = uint16_t(xmlZahl(t.beats[i]));
        if (i < t.beattype.size())
            r.Nenner[i] = uint16_t(xmlZahl(t.beattype[i]));
        r.ZeigeTakt[i] = t.xttUnsichtbar ? 0 : 1;
        r.NotationTyp[i] = nt;
    }
    return r;
}

std::string ansi(const QString &s)
{
    // The size is passed explicitly so that a zero byte in the text does not cut the copy short.
    QByteArray a = unicodeToAnsi(s);
    return std::string(a.constData(), std::size_t(a.size()));
}

QDomElement nextElementOfVoice(const TXmlScore &score, const QDomElement &e, int stimme,
                               int32_t &akt)
{
    return score.getNaechstesElement(e, stimme, akt);
}

} // namespace

// t is a length in 64ths of a whole note. The highest set bit gives the note value, and the
// unbroken run of set bits below it gives the dots. 24 is binary 11000: bit 4 gives 6 - 4 = 2, a
// quarter, with one dot; 28 gives two dots. Bits after the first gap are dropped, so 20, binary
// 10100, is a plain quarter.
void NotenwertAusLaenge(int64_t t, uint8_t &NotenLaenge, uint8_t &Punktierung)
{
    Punktierung = 0;
    if (t <= 0) {
        // Zero or negative lengths have no highest bit to search for; 255 marks them.
        NotenLaenge = 255;
        return;
    }
    int n = 63;
    while (n > 0 && !(t & (int64_t(1) << n)))
        --n;
    // Lengths of 128 and more have no code of their own and are given as a whole note.
    NotenLaenge = n > 6 ? 0 : uint8_t(6 - n);
    for (int b = n - 1; b >= 0 && (t & (int64_t(1) << b)); --b)
        ++Punktierung;
}

// ---------------------------------------------------------------------------
// Control stream

std::unique_ptr<TXmlSteuerStream> TXmlSteuerStream::CreateStream(const TXmlScore &Score)
{
    // Staff 1 alone supplies keys, times and barlines for the control stream.
    auto s = std::make_unique<TXmlSteuerStream>();
    int32_t part = 0, voice = 0;
    bool single = false;
    Score.translateStaffToPartVoice(1, part, voice, single);
    QDomElement partNode = Score.getPart(part);
    // The first measure's signature is read ahead for the opening item. The loop meets the same
    // measure again, but compares it with T and K and so raises no second change.
    QDomElement m1 = TXmlScore::getMeasure(partNode, 1);

    TSteuerItem first = StandardSteuerItem;
    int32_t fifths = 0;
    TXmlScore::getTonart(m1, fifths);
    // Stored as 0 to 14 with 7 for no accidentals; three flats, -3, become 4.
    first.Tonart = uint16_t(clampedFifths(fifths) + 7);
    first.NeueTonart = true;
    TXMLTimeType tt;
    if (TXmlScore::getTime(m1, tt))
        first.Takt = timeFrom(tt);
    else {
        // Without a time in the first measure, slot 0 holds 255 over 255 and is not shown.
        first.Takt.Nenner[0] = 255;
        first.Takt.Zaehler[0] = 255;
        first.Takt.ZeigeTakt[0] = 0;
        first.Takt.NotationTyp[0] = 0;
    }
    first.NeuerTakt = true;
    TTakt T = first.Takt;
    uint16_t K = first.Tonart;
    s->Add(first);
    // The second set-up item repeats the signature values without the NeuerTakt and NeueTonart
    // marks of the first.
    TSteuerItem second = StandardSteuerItem;
    second.Takt = T;
    second.Tonart = K;
    s->Add(second);

    const int stimme = voice;
    int32_t akt = 0;
    const int measures = TXmlScore::getMaxMeasures(partNode);
    int mi = 0;
    for (QDomElement m = partNode.firstChildElement(QStringLiteral("measure"));
         !m.isNull() && mi < measures; m = m.nextSiblingElement(QStringLiteral("measure")), ++mi) {
        // Declared inside the loop, so a barline or volta that finds no item in its measure does
        // not slip into the next one.
        TTaktstrich pendingB;
        TVKlammer pendingV;
        int firstIdx = -1, lastIdx = -1;
        bool rechts = false;
        // A measure without notes or forwards for this voice adds no item.
        const bool hatNoten = Score.getMaxNotesOrForward(m, stimme) > 0;
        int32_t mf = 0;
        const bool hatTonart = TXmlScore::getTonart(m, mf);
        TXMLTimeType mt;
        const bool hatTakt = TXmlScore::getTime(m, mt);
        for (QDomElement e = TXmlScore::getFirstNoteForwardOrBarline(m); !e.isNull();
             e = nextElementOfVoice(Score, e, stimme, akt)) {
            const QString tag = e.tagName();
            if (tag == QLatin1String("barline")) {
                BarlineInfo bi = readBarline(e);
                if (!bi.gegeben)
                    continue;
                // A barline that is not on the left keeps the plain closing line at the end of the
                // measure from being set.
                if (!bi.links)
                    rechts = true;
                // A left line belongs before the measure's first item. If that item exists already
                // it is written there at once, otherwise it waits in pendingB.
                if (bi.links) {
                    if (firstIdx >= 0)
                        s->Items(firstIdx)->TaktstrichDavor = bi.b;
                    else
                        pendingB = bi.b;
                }
                // A stop goes to the latest item of this measure and needs one to be there. A
                // start waits in pendingV for the next item.
                if (bi.v.vpStop && lastIdx >= 0) {
                    TSteuerItem &li = *s->Items(lastIdx);
                    li.VKlammer.vpStop = true;
                    li.VKlammer.Offen = bi.v.Offen;
                    pendingV = TVKlammer{};
                } else if (bi.v.vpStart)
                    pendingV = bi.v;
                continue;
            }
            if (tag != QLatin1String("note") && tag != QLatin1String("forward"))
                continue;
            // Further notes of a chord share the item of the first one, so they must not add their
            // own.
            if (TXmlScore::isChord(e) || !hatNoten)
                continue;
            TSteuerItem it = StandardSteuerItem;
            // Signature changes are marked on the first item of a measure only. T and K hold what
            // is in force, so a measure that merely repeats the current key or time gets no mark.
            if (firstIdx < 0) {
                if (hatTakt) {
                    TTakt nt = timeFrom(mt);
                    if (!TaktGleich(nt, T)) {
                        it.NeuerTakt = true;
                        T = nt;
                    }
                }
                if (hatTonart && uint16_t(clampedFifths(mf) + 7) != K) {
                    K = uint16_t(clampedFifths(mf) + 7);
                    it.NeueTonart = true;
                }
            }
            it.Tonart = K;
            it.Takt = T;
            // Items inside a measure carry no closing line; after the walk the last one gets it.
            it.Taktstrich.TsTyp = 0;
            s->Add(it);
            lastIdx = s->Count() - 1;
            if (firstIdx < 0)
                firstIdx = lastIdx;
            // pendingB is filled only while the measure has no item, so the first item is the one
            // just added, and a volta start that came with the line goes there too.
            if (pendingB.TsTyp != 0) {
                s->Items(firstIdx)->TaktstrichDavor = pendingB;
                if (pendingV.vpStart)
                    s->Items(firstIdx)->VKlammer = pendingV;
                pendingB = TTaktstrich{};
                pendingV = TVKlammer{};
            } else if (pendingV.vpStart) {
                s->Items(lastIdx)->VKlammer = pendingV;
                pendingV = TVKlammer{};
            }
        }
        // A measure whose file data gives no right barline is closed with a plain one.
        if (!rechts && lastIdx >= 0)
            s->Items(lastIdx)->Taktstrich = {1, Tganz, tssNormal};
    }
    return s;
}

// ---------------------------------------------------------------------------
// Note stream

namespace {

// Signs other than G and F return before anything is changed, so the previous clef with its octave
// sign stays in force. Klammer is read again in the pitch calculation, where it switches the
// octave shift off unless isEm is set.
void applyClef(const TXMLClefType &c, TSchluessel &s)
{
    if (c.sign == QLatin1String("G"))
        s.SchlTyp = 0;
    else if (c.sign == QLatin1String("F"))
        s.SchlTyp = 2;
    else
        return;
    s.Klammer = c.octave_change.startsWith(QLatin1Char('('));
    s.Oktavierung = c.octave_change.isEmpty() ? 0 : -1;
}

// Tells whether a key of k fifths lowers (-1), raises (1) or leaves (0) degree g, with C as 0. The
// tables hold the key from which each degree is altered: F is raised from one sharp on, so g = 3,
// k = 2 gives 1; B is lowered from one flat on, so g = 6, k = -1 gives -1.
int tonartVorzeichen(int g, int32_t k)
{
    static const int flat[7] = {-6, -4, -2, -7, -5, -3, -1};
    static const int sharp[7] = {2, 4, 6, 1, 3, 5, 7};
    if (k <= flat[g])
        return -1;
    if (k >= sharp[g])
        return 1;
    return 0;
}

// An empty or unknown step counts as C, which keeps the result in 0 to 6 for the tables of
// tonartVorzeichen().
int degreeFromStep(const std::string &step)
{
    if (step.empty())
        return 0;
    switch (step[0]) {
    case 'C':
        return 0;
    case 'D':
        return 1;
    case 'E':
        return 2;
    case 'F':
        return 3;
    case 'G':
        return 4;
    case 'A':
        return 5;
    case 'B':
        return 6;
    default:
        return 0;
    }
}

// Returns a character code to be put into the metronome text; 0 means no character, and the caller
// then appends nothing. Units without a code of their own share 174.
uint8_t metronomeSymbol(const QString &u)
{
    if (u == QLatin1String("long") || u == QLatin1String("breve") || u == QLatin1String("128th")
        || u == QLatin1String("256th"))
        return 174;
    if (u == QLatin1String("whole"))
        return 228;
    if (u == QLatin1String("half"))
        return 160;
    if (u == QLatin1String("quarter"))
        return 162;
    if (u == QLatin1String("eighth"))
        return 164;
    if (u == QLatin1String("16th"))
        return 166;
    if (u == QLatin1String("32nd"))
        return 168;
    if (u == QLatin1String("64th"))
        return 170;
    return 0;
}

// Text that is no finite number, including an empty or missing attribute, gives 0. The clamp comes
// before the conversion because turning a double outside the int32_t range into an integer is
// undefined.
int32_t xmlCoordinate(const QString &text)
{
    bool ok = false;
    double d = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    d = std::clamp(d, -1.0e9, 1.0e9);
    return int32_t(roundHalfEven(d));
}

// Accepts ASCII letters and digits and the German umlauts with sharp s. A space or a full stop
// already makes the text irregular; an empty text is regular. The caller only sets a diagnosis bit
// and keeps the text.
bool isRegularText(const QString &t)
{
    for (QChar c : t) {
        char16_t u = c.unicode();
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            continue;
        if (u == 0xE4 || u == 0xF6 || u == 0xFC || u == 0xDF || u == 0xC4 || u == 0xD6 || u == 0xDC)
            continue;
        return false;
    }
    return true;
}

// What is carried from element to element and across measure ends: key and divisions hold until
// the file changes them, and tuplets, ties and slurs may span a barline. A vorigesX of 0 means no
// known position, since the distance test asks for a value above 0.
struct ReadPosition {
    int32_t fifths = 0;
    int32_t divisions = 1;
    bool tupletOffen = false;
    int tupletItem = -1;
    bool tieOffen = false;
    bool slurOffen = false;
    int32_t vorigesX = 0;
};

void directions(TXmlNotenStream &s, const TXmlScore &score, const QDomElement &note,
                TNotenItem &item, bool ersterTakt)
{
    // The directions between the previous note and this one, nearest first
    // (one walk instead of one per direction).
    for (QDomElement dir = note.previousSiblingElement(); !dir.isNull();
         dir = dir.previousSiblingElement()) {
        // Directions further back stand before the previous note and were collected when that note
        // was read.
        if (dir.tagName() == QLatin1String("note"))
            break;
        if (dir.tagName() != QLatin1String("direction"))
            continue;
        const QString placement = dir.attribute(QStringLiteral("placement"));
        for (QDomElement dt = dir.firstChildElement(QStringLiteral("direction-type")); !dt.isNull();
             dt = dt.nextSiblingElement(QStringLiteral("direction-type"))) {
            for (QDomElement w = dt.firstChildElement(QStringLiteral("words")); !w.isNull();
                 w = w.nextSiblingElement(QStringLiteral("words"))) {
                const QString text = w.text();
                // For this type certain short words are left out. The comparison covers the whole
                // text, so a longer text that contains one of them stays.
                if (score.MusicTyp.xf == mtxfSorte2) {
                    static const char *const drop[] = {"V", "A", "Z", "(V)", "(A)", "V/A", "V+A"};
                    if (std::any_of(std::begin(drop), std::end(drop),
                                    [&](const char *d) { return text == QLatin1String(d); }))
                        continue;
                }
                auto g = std::make_unique<TGrafText>();
                const bool rx = w.hasAttribute(QStringLiteral("relative-x"));
                const bool ry = w.hasAttribute(QStringLiteral("relative-y"));
                // The most specific position wins: relative offsets, then default-y, then the
                // placement. If only one relative attribute is given, the other is read from an
                // empty text and becomes 0.
                if (rx || ry) {
                    g->XPos = xmlCoordinate(w.attribute(QStringLiteral("relative-x")));
                    g->YPos = xmlCoordinate(w.attribute(QStringLiteral("relative-y")));
                } else if (w.hasAttribute(QStringLiteral("default-y")))
                    g->YPos = xmlCoordinate(w.attribute(QStringLiteral("default-y")));
                else if (placement == QLatin1String("above"))
                    g->YPos = 15;
                else if (placement == QLatin1String("below"))
                    g->YPos = -75;
                else
                    g->YPos = -150;
                g->Schriftart = Normal;
                g->Grundschlagnote = false;
                g->TextInhalt = liedKurztext(ansi(text));
                // The bit is or-ed in, so one irregular text is enough to leave it set.
                if (!isRegularText(text))
                    LiedDiagnose |= 0x8000000;
                item.AddText(std::move(g));
            }
            for (QDomElement mn = dt.firstChildElement(QStringLiteral("metronome")); !mn.isNull();
                 mn = mn.nextSiblingElement(QStringLiteral("metronome"))) {
                TXMLMetronomeType mt;
                if (!TXmlScore::getMetronome(mn, mt))
                    continue;
                std::string t;
                if (mt.parentheses)
                    t += '(';
                if (uint8_t z = metronomeSymbol(mt.beatUnit))
                    t += char(z);
                // The clamp also stops a negative count, which would turn into a huge size in the
                // cast.
                t.append(std::size_t(std::clamp(mt.beatUnitDotCount, 0, 20)), '.');
                // The second beat unit is used only if there is no perMinute but a beatUnit2. A
                // bracketed dotted quarter at 120 becomes an opening bracket, the quarter's
                // character, a dot, 120 and a closing bracket.
                if (!mt.perMinute.isEmpty() || mt.beatUnit2.isEmpty())
                    t += ansi(mt.perMinute);
                else {
                    t += '/';
                    if (uint8_t z = metronomeSymbol(mt.beatUnit2))
                        t += char(z);
                    t.append(std::size_t(std::clamp(mt.beatUnit2DotCount, 0, 20)), '.');
                }
                if (mt.parentheses)
                    t += ')';
                auto g = std::make_unique<TGrafText>();
                g->Schriftart = Normal;
                g->Grundschlagnote = true;
                g->TextInhalt = liedKurztext(t);
                // Metronome marks of the first measure go to the second set-up item, ahead of the
                // music, whichever note they stand before. Later ones stay with their note.
                if (ersterTakt && s.Count() >= 2)
                    s.At(1).AddText(std::move(g));
                else
                    item.AddText(std::move(g));
            }
        }
    }
}

} // namespace

std::unique_ptr<TXmlNotenStream>
TXmlNotenStream::CreateStream(uint8_t StaffNr, const TXmlScore &AScore,
                              const TNotenStream *VorigerNotenStream)
{
    auto s = std::make_unique<TXmlNotenStream>();
    // Only the address is kept, so the score has to outlive each use the stream makes of it.
    s->Score = &AScore;
    int32_t part = 0, voice = 0;
    bool single = false;
    AScore.translateStaffToPartVoice(StaffNr, part, voice, single);
    if (part >= 1 && part < int32_t(AScore.PartInfos.size()))
        s->KlammerTaktAngabe = AScore.PartInfos[std::size_t(part)].KlammerTaktAngabe;
    // A staff that holds a single voice is stored as voice 0, while the walk below still uses the
    // real voice number.
    s->Stimme = single ? 0 : voice;
    // Part 0 means that the staff has no part. The result is then just the two set-up items, with
    // no measure sums.
    const bool fehlt = part == 0;
    QDomElement partNode = fehlt ? QDomElement() : AScore.getPart(part);
    const TMusicTyp &mt = AScore.MusicTyp;
    // Explicit accidentals from the file are used for these three types only; for others each head
    // gets exvzCalc.
    const bool typisiert = mt.xf == mtxfSorte1 || mt.xf == mtxfSorte2 || mt.xf == mtxfSorte3;

    TNotenItem first = StandardNotenItem;
    first.NeuerSchluessel = true;
    QDomElement m1 = TXmlScore::getMeasure(partNode, 1);
    // The opening clef is taken from the first note or forward of measure 1, whatever its voice.
    // Later items start from AktSchluessel.
    TXMLClefType clef;
    if (TXmlScore::getNotenSchluessel(TXmlScore::getFirstNoteOrForward(m1), clef))
        applyClef(clef, first.Schluessel);
    s->AktSchluessel = first.Schluessel;
    s->Add(first);
    TNotenItem second = StandardNotenItem;
    second.Schluessel = s->AktSchluessel;
    s->Add(second);
    if (fehlt)
        return s;

    const int stimme = voice;
    ReadPosition st;
    int32_t akt = 0;
    int mi = 0;
    for (QDomElement m = partNode.firstChildElement(QStringLiteral("measure")); !m.isNull();
         m = m.nextSiblingElement(QStringLiteral("measure")), ++mi) {
        // Time used by this voice in the measure, in divisions. It is both the base for filling
        // voice 2 and the value stored in TaktDurations.
        int64_t summe = 0;
        int32_t f = 0, d = 0;
        if (TXmlScore::getTonart(m, f))
            st.fifths = clampedFifths(f);
        if (TXmlScore::getDivisions(m, d))
            st.divisions = clampedDivisions(d);
        TTaktstrich pendingB;
        TVKlammer pendingV;
        // An empty measure still gets one hidden rest, so that it has an item. Voice 2 is left out
        // because its gaps are filled after the walk.
        if (AScore.getMaxNotesOrForward(m, stimme) == 0 && stimme != 2) {
            TNotenItem r = StandardNotenItem;
            r.Schluessel = s->AktSchluessel;
            r.NotenAnzahl = 0;
            r.NotenLaenge = uint8_t(
                std::clamp<int64_t>(roundHalfEven(std::log2(4.0 * st.divisions)), 0, 255));
            r.Unsichtbar = true;
            r.TaktLaenge = AScore.ErmittleTaktLaenge(m, st.divisions);
            s->Add(r);
        }
        // Null until the measure has an item, so a chord note at the very start opens an item of
        // its own instead of joining the previous measure's.
        TNotenItem *cur = nullptr;
        for (QDomElement e = AScore.getErstesElement(m, stimme, akt); !e.isNull();
             e = AScore.getNaechstesElement(e, stimme, akt)) {
            const QString tag = e.tagName();
            const int32_t x = xmlCoordinate(e.attribute(QStringLiteral("default-x")));
            if (tag == QLatin1String("barline")) {
                // The walk for voice 2 passes over barlines and voltas.
                if (stimme != 2) {
                    BarlineInfo bi = readBarline(e);
                    if (bi.gegeben) {
                        pendingB = bi.b;
                        pendingV = bi.v;
                    }
                }
                st.vorigesX = x;
                continue;
            }
            if (tag == QLatin1String("print")) {
                if (cur)
                    cur->NewLine.Now = true;
                st.vorigesX = x;
                continue;
            }
            if (tag != QLatin1String("note") && tag != QLatin1String("forward")) {
                // The position is updated for elements that are not notes too. One without
                // default-x sets it to 0, which switches off the distance test in step 15 for the
                // next note.
                st.vorigesX = x;
                continue;
            }
            const bool istNote = tag == QLatin1String("note");
            TNoteAttributes na;
            AScore.NoteNodeEvaluate(e, na);
            // 64 bits wide, so that the multiplications by the tuplet count and by 16 in step 4
            // cannot overflow.
            const int64_t dur = TXmlScore::getDuration(e);
            const bool chord = na.Chord && cur;
            // 1. new item or a head added to the current one
            if (!chord) {
                TNotenItem it = StandardNotenItem;
                it.Schluessel = s->AktSchluessel;
                cur = s->Add(it);
            }
            TNotenItem &item = *cur;
            const int index = s->Count() - 1;
            // Rests are counted here as well and set back to 0 in step 10; forwards are not
            // counted. At the limit the count stands still, and step 10 writes a further head over
            // the last slot.
            if (istNote && item.NotenAnzahl < MaxNotenKoepfe)
                ++item.NotenAnzahl;
            if (!e.firstChildElement(QStringLiteral("notehead")).isNull())
                item.Kopfform = 7;
            // 2. tuplet
            TXMLTupletType tu;
            // The tuplet's ends are derived when the file does not mark them. Three notes reported
            // as middle and then a plain one come out as start, middle, stop: the first opens the
            // group, and the plain note turns the last middle into a stop.
            if (TXmlScore::getNIole(e, tu)) {
                item.NIole.number = std::to_string(tu.actualnotes);
                item.NIole.Sichtbar = tu.sichtbar;
                item.NIole.Zaehler = uint8_t(tu.actualnotes);
                item.NIole.Nenner = uint8_t(tu.normalnotes);
                item.NIole.Klammer = tu.bracket;
                TSMSType k = tu.typ;
                if (k == tpMiddle && !st.tupletOffen)
                    k = tpStart;
                item.NIole.Kind = k;
                st.tupletItem = index;
                st.tupletOffen = k != tpStop;
            } else if (st.tupletOffen) {
                if (st.tupletItem >= 0 && st.tupletItem < s->Count()
                    && s->At(st.tupletItem).NIole.Kind == tpMiddle)
                    s->At(st.tupletItem).NIole.Kind = tpStop;
                st.tupletOffen = false;
            }
            // 3. dots
            item.Punktierung = uint8_t(std::clamp(na.NumDots, 0, 255));
            if (mt.xf == mtxfSorte1)
                item.HalbeGroesse = false;
            // 4. value
            int64_t t;
            // The value wanted is the written one, so the tuplet ratio is taken back out. A
            // triplet eighth lasting 2 at 6 divisions gives 2 * 3 * 16 / (6 * 2) = 8, an eighth;
            // without a tuplet, 6 at 6 divisions gives 16, a quarter.
            if (item.NIole.Zaehler != 0 && item.NIole.Nenner != 0)
                t = dur * item.NIole.Zaehler * 16 / (int64_t(st.divisions) * item.NIole.Nenner);
            else
                t = dur * 16 / st.divisions;
            QString typ;
            bool filled = false, geklammert = false;
            TXmlScore::getNotenLaenge(e, typ, filled, geklammert);
            // The written type decides if there is one. Only without it is the value computed from
            // the duration, which then also replaces the dots of step 3.
            if (!e.firstChildElement(QStringLiteral("type")).isNull())
                item.NotenLaenge = noteLengthFromType(typ, filled);
            else
                NotenwertAusLaenge(t, item.NotenLaenge, item.Punktierung);
            if (filled)
                item.ExplHals = 3;
            // 5. bar sum
            if (!na.Chord)
                summe += dur;
            // 6. pending barline and volta
            if (!chord) {
                if (pendingB.TsTyp != 0) {
                    item.TaktstrichDavor = pendingB;
                    pendingB = TTaktstrich{};
                }
                // Assigned even when empty, so a volta is used up by the first new item after it;
                // further heads of a chord do not touch it.
                item.VKlammer = pendingV;
                pendingV = TVKlammer{};
            }
            // 7. stem, breve, foreign voice
            if (item.ExplHals == 0) {
                double y = 0;
                item.ExplHals = stemFromText(TXmlScore::getNotenHals(e, y));
            }
            if (typ == QLatin1String("breve"))
                item.Kopfform = 8;
            // An element of another voice met on this walk stays as a hidden item and still counts
            // towards the measure's sum. Being hidden, it skips the pitch calculation in step 10.
            if (stimme == 2 && AScore.getVoice(e) != 2)
                item.Unsichtbar = true;
            // 8. clef
            TXMLClefType c;
            if (TXmlScore::getNotenSchluessel(e, c)) {
                // Has to run before step 10, which reads the item's clef for the pitch. A clef
                // equal to the one in force is not marked as new.
                applyClef(c, item.Schluessel);
                if (!(item.Schluessel == s->AktSchluessel)) {
                    item.NeuerSchluessel = true;
                    s->AktSchluessel = item.Schluessel;
                }
            }
            // 9. directions, ties, slurs
            directions(*s, AScore, e, item, mi == 0);
            QString tied, tiedLine;
            if (TXmlScore::getTied(e, tied, tiedLine)) {
                // Kind 1 is a start and 4 a stop. A dotted tie neither opens nor closes one: on an
                // item's first head it clears Kind, and on a further head it leaves a start from
                // an earlier head in place.
                if (tiedLine != QLatin1String("dotted")) {
                    if (tied == QLatin1String("start")) {
                        item.HBow.Kind = 1;
                        st.tieOffen = true;
                    } else if (tied == QLatin1String("stop")) {
                        item.HBow.Kind = 4;
                        st.tieOffen = false;
                    }
                } else if (st.tieOffen) {
                    if (item.NotenAnzahl == 1)
                        item.HBow.Kind = 0;
                } else if (item.NotenAnzahl == 1 || !(item.HBow.Kind & 1))
                    item.HBow.Kind = 0;
            }
            QString sv, sl, sp, sx1, sx2;
            if (TXmlScore::getSlur(e, sv, sl, sp, sx1, sx2)) {
                auto dir = [](const QString &p) {
                    if (p == QLatin1String("above"))
                        return bpdAbove;
                    if (p == QLatin1String("below") || p == QLatin1String("under"))
                        return bpdBelow;
                    return bpdAuto;
                };
                const int32_t x1 = xmlCoordinate(sx1), x2 = xmlCoordinate(sx2);
                // A slur with an x offset is complete in itself, so it becomes a single bow and
                // leaves slurOffen alone. The first offset counts unless it is 0.
                if (!sx1.isEmpty() || !sx2.isEmpty()) {
                    item.BBow.Kind = tpSingle;
                    item.BBow.BPosDir = dir(sp);
                    item.BBow.SingleX = x1 != 0 ? x1 : x2;
                    if (mt.xf == mtxfSorte3) {
                        if (sl == QLatin1String("dotted"))
                            item.BBow.DottedExpl = true;
                        else if (sl == QLatin1String("dashed"))
                            item.BBow.DottedImpl = true;
                    } else if (sl == QLatin1String("dotted") || sl == QLatin1String("dashed"))
                        item.BBow.DottedImpl = true;
                } else if (sl != QLatin1String("dashed")
                           && (sl != QLatin1String("dotted") || mt.xf == mtxfSorte3)) {
                    // After a start, items without a slur element become tpMiddle until the stop.
                    // Dashed slurs, and dotted ones outside mtxfSorte3, do not get here and leave
                    // slurOffen as it was.
                    item.BBow.Kind = slurFromText(sv);
                    st.slurOffen = item.BBow.Kind == tpStart;
                    item.BBow.BPosDir = dir(sp);
                    if (sl == QLatin1String("dotted"))
                        item.BBow.DottedExpl = true;
                }
            } else if (item.NotenAnzahl == 1)
                item.BBow.Kind = st.slurOffen ? tpMiddle : tpNone;
            // 10. note head
            if (istNote && !item.Unsichtbar) {
                // An item with no heads is a rest, so a note the file hides is kept as a hidden
                // rest and its time is not lost.
                if (e.attribute(QStringLiteral("print-object")) == QLatin1String("no")) {
                    item.Unsichtbar = true;
                    item.NotenAnzahl = 0;
                } else if (na.Rest || na.Unpitched)
                    item.NotenAnzahl = 0;
                else if (!na.Pitch) {
                    // A note that is neither pitched, unpitched nor a rest resets the whole stored
                    // item, since item is a reference into the stream. The clef has to be put back
                    // because the standard item brings its own.
                    item = StandardNotenItem;
                    item.Schluessel = s->AktSchluessel;
                    item.NotenAnzahl = 0;
                    item.Unsichtbar = true;
                } else if (item.NotenAnzahl >= 1) {
                    TXMLNotePitch p;
                    AScore.getNotenHoehe(e, p);
                    // Shifts the pitch by whole octaves of seven steps, so that each clef has its
                    // own zero.
                    int e7 = item.Schluessel.SchlTyp == 1 ? 0
                                                          : (item.Schluessel.SchlTyp == 2 ? 7 : -7);
                    if (!item.Schluessel.Klammer || AScore.isEm) {
                        if (item.Schluessel.Oktavierung == -1)
                            e7 += 7;
                        else if (item.Schluessel.Oktavierung == 1)
                            e7 -= 7;
                    }
                    const int g = degreeFromStep(p.step);
                    const int fv = tonartVorzeichen(g, st.fifths);
                    TNote &n = item.Note[std::size_t(item.NotenAnzahl - 1)];
                    // Counts scale steps from the tonic. In C major with a G clef, C5 gives 35 + 0
                    // - 7 - 28 - 0 = 0. With two sharps D5 gives 35 + 1 - 7 - 28 - 1 = 0 as well.
                    // An octave sign of -1 adds 7, so there C4 becomes 0.
                    const int64_t th = int64_t(7) * p.octave + g + e7 - 28
                                       - kTonikaStufe[st.fifths + 7];
                    n.TonHoehe = int32_t(std::clamp<int64_t>(th, -1000000, 1000000));
                    // Relative to the key: in D major F sharp has alter 1 and key value 1, giving
                    // 0, while F natural gives -1.
                    n.Alteration = int8_t(std::clamp<int64_t>(int64_t(p.alter) - fv, -128, 127));
                    n.ExplVorzeichen = typisiert ? p.ExplVorzeichen : exvzCalc;
                    n.VorzeichenGeklammert = p.VorzeichenGeklammert;
                    n.nGeklammert = p.NoteGeklammert;
                    n.nBracket = p.nBracket;
                    n.nHalbeGroesse = p.nHalbeGroesse;
                    n.SpaetUnsichtbar = p.SpaetUnsichtbar;
                    n.XKopfOffset = 0;
                }
            }
            // An explicit notehead makes the item visible again, even after print-object or a
            // foreign voice hid it. Step 16 still hides forwards afterwards.
            if (!e.firstChildElement(QStringLiteral("notehead")).isNull())
                item.Unsichtbar = false;
            // 11. head parentheses
            if (geklammert) {
                item.Geklammert = {true, '(', ')'};
                if (item.NotenAnzahl >= 1)
                    item.Note[std::size_t(item.NotenAnzahl - 1)].nGeklammert = true;
            }
            // 12. rest length
            if (item.NotenAnzahl == 0)
                item.TaktLaenge = AScore.ErmittleTaktLaenge(m, st.divisions);
            // 13. notations
            if (!na.Chord)
                item.Fermate = TFermate{};
            // Or-ed into the item, because each head of a chord may bring marks of its own for the
            // shared item.
            bool breath = false, hoch = false;
            TFermate fe;
            TXmlScore::getNotations(e, breath, hoch, fe);
            item.Atemzeichen = item.Atemzeichen || breath;
            item.HochKomma = item.HochKomma || hoch;
            item.Fermate.bits |= fe.bits;
            // 14. beam
            QString beam;
            if (TXmlScore::getBeam(e, beam))
                item.Bars.Kind = beamFromText(beam);
            // 15. moving closer
            if (st.vorigesX > 0 && x > 0 && x - st.vorigesX >= 1 && x - st.vorigesX <= 24
                && item.ExplHals == 3 && !item.Unsichtbar)
                item.ZusammenRuecken = true;
            // 16. forwards are hidden; heads highest first
            if (tag == QLatin1String("forward"))
                item.Unsichtbar = true;
            // Sorting moves the heads, so steps 10 and 11, which write to the slot counted last,
            // have to come first. Without heads the range is 0 to -1, that is, empty.
            NotenSortieren(0, item.NotenAnzahl - 1, item.Note);
            st.vorigesX = x;
        }
        // voice 2: fill the shortfall against the voice above
        if (stimme == 2 && VorigerNotenStream
            && std::size_t(mi) < VorigerNotenStream->TaktDurations.size()) {
            // What voice 2 lacks against the other stream's measure, in divisions. Zero or less
            // adds nothing.
            int64_t q = int64_t(VorigerNotenStream->TaktDurations[std::size_t(mi)]) - summe;
            for (int k = 0; q > 0 && k < MaxFuellPausen; ++k) {
                // Anything below two whole notes goes into one rest, longer gaps give off whole
                // notes first. At 4 divisions a gap of 40 is 160 64ths, so a whole rest of 16
                // comes first; the remaining 24 are 96 64ths, a dotted whole.
                int64_t len = q * 16 / st.divisions <= 127 ? q : 4 * int64_t(st.divisions);
                TNotenItem r = StandardNotenItem;
                r.Schluessel = s->AktSchluessel;
                r.NotenAnzahl = 0;
                r.Unsichtbar = true;
                r.TaktLaenge = TaktOhneLaenge;
                NotenwertAusLaenge(len * 16 / st.divisions, r.NotenLaenge, r.Punktierung);
                cur = s->Add(r);
                summe += len;
                q -= len;
            }
        }
        // What is still pending after the walk had no item after it and therefore closes the last
        // one. The two set-up items are kept out by the count.
        if (TNotenItem *last = s->Count() > 2 ? s->Last() : nullptr) {
            if (pendingB.TsTyp != 0)
                last->Taktstrich = pendingB;
            // If the last item also opened the volta, only the stop is added, so that its start
            // and text survive. An ending without text is not taken over here.
            if (!pendingV.Text.empty()) {
                if (last->VKlammer.vpStart) {
                    last->VKlammer.vpStop = pendingV.vpStop;
                    last->VKlammer.Offen = pendingV.Offen;
                } else
                    last->VKlammer = pendingV;
            }
        }
        if (s->TaktDurations.size() <= std::size_t(mi))
            s->TaktDurations.resize(std::size_t(mi) + 1, 0);
        // Stored after the filling, so the sum includes the hidden rests. The next stream may read
        // it as its measure length.
        s->TaktDurations[std::size_t(mi)] = int32_t(
            std::clamp<int64_t>(summe, INT32_MIN, INT32_MAX));
    }
    return s;
}
