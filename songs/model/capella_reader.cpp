/*
 * Reads a binary score into the capScore tree and converts it into streams of columns: a control
 * stream with keys, meters, barlines and brackets taken from the first staff, and a note stream
 * for one chosen staff. The bytes are read strictly in file order, except that a staff's chords
 * are decoded from a block through a table of offsets. Two exceptions steer the reading: one for
 * the end of the data, which keeps what was read, and one for impossible counts, which leaves an
 * empty score marked Fehlerhaft. Both conversions start with two head items and then make one item
 * for each chord but the last of a system.
 */
#include "songs/model/capella_reader.h"

#include "core/byte_order.h"
#include "songs/model/finished_song.h"

#include <QIODevice>

#include <algorithm>
#include <climits>

namespace {

// A count beyond the room of the tree, or a negative one: the file is refused.
struct CapFormatFehler {};
// A read past the end of the file or of a chord block: the reading ends and
// the tree keeps what was read.
struct CapEnde {};

// Turns a failed read into CapEnde, so the reading functions can take field after field without
// testing each one.
class CapReader {
public:
    CapReader(const uint8_t *data, std::size_t size) : r(data, qsizetype(size)) {}
    uint8_t u8() { return checked(r.u8()); }
    uint16_t u16() { return checked(r.u16()); }
    int16_t i16() { return checked(r.i16()); }
    int32_t i32() { return checked(r.i32()); }
    void skip(std::size_t k)
    {
        // Skipping yields no value, so a dummy goes through checked just to have the reader's
        // state tested.
        r.skip(qsizetype(k));
        checked(0);
    }
    std::string bytes(std::size_t k)
    {
        const QByteArrayView b = checked(r.bytes(qsizetype(k)));
        return std::string(b.data(), std::size_t(b.size()));
    }

private:
    template<typename T> T checked(T v) const
    {
        if (!r.ok())
            throw CapEnde{};
        return v;
    }

    ByteReader r;
};

// A zero-terminated text of a known size: the text ends at its first zero.
std::string zText(const std::string &raw) { return raw.substr(0, raw.find('\0')); }

// The record takes 56 bytes wherever it occurs, and the order of the reads is its layout. A field
// left out or moved would shift everything that follows in the file.
capFONT leseFont(CapReader &r)
{
    capFONT f;
    f.nScale = r.u16();
    f.lfHeight = r.i16();
    f.lfWidth = r.i16();
    f.lfEscapement = r.i16();
    f.lfOrientation = r.i16();
    f.lfWeight = r.i16();
    f.lfItalic = r.u8();
    f.lfUnderline = r.u8();
    f.lfStrikeOut = r.u8();
    f.lfCharSet = r.u8();
    f.lfOutPrecision = r.u8();
    f.lfClipPrecision = r.u8();
    f.lfQuality = r.u8();
    f.lfPitchAndFamily = r.u8();
    f.lfFaceName = zText(r.bytes(32));
    f.nHeight = r.i16();
    f.reserviert = r.u16();
    return f;
}

// A length of zero or less ends the record right after the length: neither text nor font follows.
// Otherwise the text takes one byte more than its length, for the closing zero.
capTextzeile leseTextzeile(CapReader &r)
{
    capTextzeile t;
    t.len = r.i16();
    if (t.len > 0) {
        t.Text = zText(r.bytes(std::size_t(t.len) + 1));
        t.Abstand = r.i16();
        t.Font = leseFont(r);
        t.Ausrichtung = r.u8();
        t.AuchAuf1Seite = r.u8();
    }
    return t;
}

capLiedtext leseLiedtext(CapReader &r)
{
    capLiedtext t;
    t.len = r.i16();
    if (t.len > 0) {
        t.Text = zText(r.bytes(std::size_t(t.len) + 1));
        t.Font = leseFont(r);
        t.AbstandVonNotenzeile = r.i16();
        t.AbstandZwischenStrophen = r.i16();
    }
    return t;
}

// Unlike the two text records above, a length of 0 is still followed by one byte, the closing
// zero. A negative length is refused, as it could not be turned into a byte count.
capStringZ leseStringZ(CapReader &r)
{
    capStringZ s;
    s.len = r.i16();
    if (s.len < 0)
        throw CapFormatFehler{};
    s.Text = zText(r.bytes(std::size_t(s.len) + 1));
    return s;
}

capStaffLayout leseStaffLayout(CapReader &r)
{
    capStaffLayout l;
    l.AbstandNachOben = r.i16();
    l.AbstandNachUnten = r.i16();
    uint8_t c = r.u8();
    l.SchluesselForm = c & 7;
    l.SchluesselLinie = (c >> 3) & 7;
    l.SchluesselOktav = (c >> 6) & 3;
    l.fSingleLine = r.i16();
    l.irrelevant = r.i16();
    l.baseSound = r.i16();
    l.extSound = r.i16();
    l.transp = r.i16();
    for (auto &b : l.brackets)
        b = r.u8();
    l.Beschreibung = leseStringZ(r);
    l.Bezeichnung = leseStringZ(r);
    l.Abkuerzung = leseStringZ(r);
    return l;
}

// The type alone decides how many bytes follow, since the record has no size field. A type without
// a case takes only the two bytes read here.
capGrafikObjektListe leseObjekt(CapReader &r)
{
    capGrafikObjektListe o;
    o.Typ = r.u8();
    o.LaengeNotenbereich = r.u8();
    auto xy = [&](int n) {
        for (int i = 0; i < n; ++i) {
            o.x[std::size_t(i)] = r.i16();
            o.y[std::size_t(i)] = r.i16();
        }
    };
    switch (o.Typ) {
    case 0:
        xy(4);
        break;
    case 1: {
        xy(2);
        uint8_t f = r.u8();
        o.UntereKlammer = f & 1;
        o.Sichtbar = (f & 2) != 0;
        o.Ziffer = r.u8();
        break;
    }
    case 2:
        xy(2);
        break;
    case 3:
    case 4:
    case 5: {
        // These types store the height first and then two x values, so the helper for pairs does
        // not fit.
        o.y[0] = r.i16();
        o.x[0] = r.i16();
        o.x[1] = r.i16();
        if (o.Typ == 4) {
            uint8_t b = r.u8();
            o.Ziffer = b & 15;
            o.Offen = (b & 16) != 0;
        } else if (o.Typ == 5)
            o.MitTriller = (r.u8() & 1) != 0;
        break;
    }
    case 6: {
        xy(1);
        uint8_t b = r.u8();
        // Only font index 2 brings a font record of its own; for the other indices the text begins
        // right behind this byte.
        o.FontIndex = b & 7;
        o.InSichZentriert = (b & 8) != 0;
        o.AufSeiteZentriert = (b & 16) != 0;
        if (o.FontIndex == 2)
            o.Font = leseFont(r);
        // The text has no length, so it is read up to its zero. Characters beyond 255 are dropped
        // but still consumed, otherwise the next object would start in the middle of this text.
        for (;;) {
            char c = char(r.u8());
            if (c == 0)
                break;
            if (o.Text.size() < 255)
                o.Text += c;
        }
        break;
    }
    case 7:
        xy(2);
        o.Linienstaerke = r.u8() & 15;
        break;
    case 8:
    case 9: {
        xy(2);
        uint8_t b = r.u8();
        o.Linienstaerke = b & 15;
        o.Fuellung = b >> 4;
        break;
    }
    default:
        break;
    }
    return o;
}

// The upper half of the first byte is the number of notes, and the lower four bits say which
// optional blocks follow, in the order 4, 2, 8, 1. 0x26 means two notes with a mode change and a
// barline block. The bits must be tested in this order, because the blocks lie that way.
capAkkord leseAkkord(CapReader &r)
{
    capAkkord a;
    uint8_t h = r.u8();
    a.AnzahlNoten = h >> 4;
    if (h & 4) {
        a.Moduswechsel.assigned = true;
        uint8_t b1 = r.u8(), b2 = r.u8(), b3 = r.u8();
        a.Moduswechsel.Schluesselform = b1 & 7;
        a.Moduswechsel.SchluesselLinie = (b1 >> 3) & 7;
        a.Moduswechsel.SchluesselOktavierung = (b1 >> 6) & 3;
        // The denominator is stored as a power of two: b2 of 0x27 with b3 of 3 means Tonart 7 and
        // a meter of 3/4.
        a.Moduswechsel.Tonart = b2 & 15;
        a.Moduswechsel.Taktnenner = b2 >> 4;
        a.Moduswechsel.Taktzaehler = b3;
    }
    if (h & 2) {
        a.FestTaktstrOderVersch.assigned = true;
        uint8_t b = r.u8();
        a.FestTaktstrOderVersch.FesterTaktstrich = b & 15;
        // Bits 4 to 6 hold the amount and bit 7 the sign, so 0x70 gives 7 and 0xF0 gives -7. The
        // note stream uses just these two values to group columns.
        int8_t v = int8_t((b >> 4) & 7);
        a.FestTaktstrOderVersch.Horizontalverschiebung = (b & 0x80) ? int8_t(-v) : v;
    }
    if (h & 8) {
        a.TrioleETC.assigned = true;
        uint8_t b = r.u8();
        a.TrioleETC.Zaehler = b & 15;
        a.TrioleETC.tripartit = (b & 16) != 0;
    }
    if (h & 1) {
        a.Extras.assigned = true;
        r.skip(3);
        a.Extras.AnzahlGrafikobjekte = r.u8();
        for (int i = 0; i < a.Extras.AnzahlGrafikobjekte; ++i)
            a.Extras.GrafikObjekt.push_back(leseObjekt(r));
    }
    uint8_t v = r.u8();
    a.Notenwert = v & 15;
    a.Punktierung = (v >> 4) & 3;
    a.HalbeGroesse = (v & 64) != 0;
    a.ohneWert = (v & 128) != 0;
    uint8_t f = r.u8();
    a.BalkenTrennen = f & 1;
    a.BalkenVerbinden = (f & 2) != 0;
    a.Unsichtbar = (f & 4) != 0;
    a.Haltebogen = (f & 8) != 0;
    a.ExplVorzeichen = (f & 16) != 0;
    // Takes bits 5 to 7 and leaves bit 4 out, which belongs to ExplVorzeichen. The result is
    // always even: 0xA0 gives 10.
    a.Kopfform = (f >> 4) & 14;
    uint8_t s = r.u8();
    a.Artikulationszeichen = s & 15;
    a.Hals = (s >> 4) & 3;
    a.PauseZentriert = (s & 64) != 0;
    a.Atemzeichen = (s & 128) != 0;
    for (int i = 0; i < a.AnzahlNoten; ++i) {
        uint8_t b = r.u8();
        // The pitch is stored with 32 added and the alteration with 2 added, so a byte covers -32
        // to 31 and -2 to 1. 0xA2 is pitch 2 without alteration.
        a.Note[std::size_t(i)].RelDiatHoehe = int8_t((b & 63) - 32);
        a.Note[std::size_t(i)].Alteration = int8_t((b >> 6) - 2);
    }
    return a;
}

// Fills the staff in place, so that a file ending inside it leaves the part
// that was read. The last chord offset only marks the end of the block: a
// file without it still gives every chord.
void leseStaff(CapReader &r, capStaff &st)
{
    st.Liedtext = leseLiedtext(r);
    st.fActiveVoice = r.i16();
    st.Stimme = r.i16();
    st.ZusaetzlicherAbstandNachOben = r.i16();
    st.zusaetzlicherAbstandNachUnten = r.i16();
    st.LayoutZeilennummer = r.u8();
    st.lg = r.u16();
    // The chord data comes before the table that divides it, so the block is kept until the
    // offsets are known.
    std::string block = r.bytes(st.lg);
    st.Akkordinformationen = QByteArray(block.data(), qsizetype(block.size()));
    st.AnzahlAkkorde = r.i16();
    if (st.AnzahlAkkorde < 0 || st.AnzahlAkkorde > CapMaxAkkorde)
        throw CapFormatFehler{};
    bool ende = false;
    try {
        if (st.AnzahlAkkorde > 0)
            for (int i = 0; i <= st.AnzahlAkkorde; ++i)
                st.Akkordindizes.push_back(r.u16());
    } catch (const CapEnde &) {
        // The end is only remembered here, so that the chords with a known offset can still be
        // decoded. With five chords and a file ending after the fifth offset, all five are kept;
        // the exception follows after the loop.
        ende = true;
    }
    const auto *data = reinterpret_cast<const uint8_t *>(block.data());
    const std::size_t n = std::min<std::size_t>(std::size_t(st.AnzahlAkkorde),
                                                st.Akkordindizes.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t off = st.Akkordindizes[i];
        // An offset behind the block is handled like the end of the file: the chords before it
        // stay.
        if (off >= block.size())
            throw CapEnde{};
        // Each chord gets its own reader, which starts at its offset and ends with the block. A
        // chord can therefore not read into the data behind the block, and its length does not
        // affect where the next one starts.
        CapReader cr(data + off, block.size() - off);
        st.Akkord.push_back(leseAkkord(cr));
    }
    if (ende)
        throw CapEnde{};
}

} // namespace

// Begins with an empty score, so nothing of an earlier reading remains. Each list grows only as
// its entries are read, which makes the tree usable at whatever point the data ends.
void capScore::CreateBytes(const QByteArray &data)
{
    *this = capScore{};
    CapReader r(reinterpret_cast<const uint8_t *>(data.constData()), std::size_t(data.size()));
    try {
        ScoreHead.Dateikennung = uint32_t(r.i32());
        // The lowest byte selects the layout of the rest: the fields read for Version 1 and 2 are
        // additions to Version 0. An unknown byte is not refused but read as Version 0.
        switch (ScoreHead.Dateikennung & 0xFF) {
        case 138:
            Version = 1;
            break;
        case 139:
            Version = 2;
            break;
        default:
            Version = 0;
        }
        ScoreHead.Druckereinstellungen.dmFields = r.i32();
        for (auto &f : ScoreHead.Druckereinstellungen.felder)
            f = r.i16();
        ScoreHead.Druckgroesse = r.u16();
        ScoreHead.Druckbilddarstellung = r.u8();
        ScoreHead.Farbdarstellung = r.u8();
        ScoreHead.StandardTextFont = leseFont(r);
        if (Version >= 1)
            ScoreV21.AnfangFuerSeitenzaehlung = r.i16();
        if (Version == 2) {
            ScoreV22.UmrahmteTaktnummern = r.u8();
            ScoreV22.AbstandDerTaktnummernVomLinkenRand = r.u8();
            ScoreV22.AbstandDerTaktnummernUeberDemSystem = r.u8();
            ScoreV22.FontFuerTaktnummern = leseFont(r);
        }
        Kopfzeile = leseTextzeile(r);
        Fusszeile = leseTextzeile(r);

        Layout.topDist = r.u8();
        Layout.EFGLeerzeichen = char(r.u8());
        Layout.interDist = r.u8();
        Layout.EFGBindestrich = char(r.u8());
        Layout.beamMode = r.u8();
        Layout.txtFont = leseFont(r);
        Layout.txtAlign = r.u8();
        Layout.allaBreve = r.i16();
        Layout.tempo = r.u16();
        Layout.nStaves = r.i16();
        // The sizes differ by version and hold for both tables. The sounds come first as a whole,
        // then the volumes; in Version 0 the entries from 9 on keep their initial values.
        const std::size_t soundBytes = Version >= 1 ? 16 : 9;
        for (std::size_t i = 0; i < soundBytes; ++i)
            Layout.nSound[i] = r.u8();
        for (std::size_t i = 0; i < soundBytes; ++i)
            Layout.nVolume[i] = r.u8();
        // The counts are checked before their loops, so a damaged number cannot make the lists
        // grow without limit.
        if (Layout.nStaves < 0 || Layout.nStaves > CapMaxStaffLayouts)
            throw CapFormatFehler{};
        for (int i = 0; i < Layout.nStaves; ++i)
            Layout.StaffLayout.push_back(leseStaffLayout(r));

        nSystems = r.i16();
        if (nSystems < 0 || nSystems > CapMaxSysteme)
            throw CapFormatFehler{};
        for (int s = 0; s < nSystems; ++s) {
            const uint16_t flags1 = r.u16();
            const uint16_t flags2 = r.u16();
            // The low ten bits are the number of staves. The check comes before the system is
            // added to the tree.
            if ((flags2 & 0x3FF) > CapMaxStavesProSystem)
                throw CapFormatFehler{};
            capSystem &sys = Systeme.emplace_back();
            sys.Flags1 = flags1;
            sys.Flags2 = flags2;
            // This is the count the file announces. After an early end Staff can hold fewer
            // entries, so indexing has to go by the size of Staff.
            sys.nStaves = sys.Flags2 & 0x3FF;
            sys.fShowMeter = (sys.Flags1 & 2) != 0;
            for (int i = 0; i < sys.nStaves; ++i)
                leseStaff(r, sys.Staff.emplace_back());
        }
    } catch (const CapEnde &) {
        // The file ended early: what was read stands.
    } catch (const CapFormatFehler &) {
        *this = capScore{};
        // Must follow the reset, which would otherwise clear the mark again.
        Fehlerhaft = true;
    }
}

void capScore::CreateStream(QIODevice &Stream)
{
    // A score is far smaller than this; a larger stream is no score.
    constexpr qint64 maxGroesse = 64 * 1024 * 1024;
    // One byte more than allowed is asked for: getting it proves the stream too large without
    // reading all of it.
    QByteArray data = Stream.read(maxGroesse + 1);
    if (data.size() > maxGroesse) {
        *this = capScore{};
        Fehlerhaft = true;
        return;
    }
    CreateBytes(data);
}

// ---------------------------------------------------------------------------
// Conversions

uint8_t CapTupletFaktor(uint8_t Zaehler, bool tripartit)
{
    // Both tables are indexed by Zaehler, masked to 0 to 15 so that the index stays inside.
    // Zaehler 3 gives 2 in the normal table; with tripartit, Zaehler 4 gives 3.
    static const uint8_t drei[16] = {1, 1, 3, 0, 3, 3, 0, 6, 6, 6, 6, 6, 0, 12, 12, 12};
    static const uint8_t normal[16] = {1, 1, 0, 2, 0, 4, 4, 4, 0, 8, 8, 8, 0, 8, 8, 8};
    return tripartit ? drei[Zaehler & 15] : normal[Zaehler & 15];
}

// Length of a beam group, counted in units of the meter's denominator. 0 means that no grouping is
// defined, and 99 is a mark for groups of 3, 2, 2 and so on, which BeatGroups resolves. For a
// Zaehler of 6, mode 2 gives 2 and mode 3 gives 3.
int CapBeatGroup(int beamMode, int zaehler)
{
    static const int row2[31] = {1,  1, 1,  1, 99, 2, 99, 2, 3,  2, 99, 2, 99, 2, 3, 2,
                                 99, 2, 99, 2, 3,  2, 99, 2, 99, 2, 3,  2, 99, 2, 99};
    static const int row3[31] = {1,  2, 3,  2,  5, 3,  7,  4,  3, 5,  11, 3,  13, 7,  5, 8,
                                 17, 9, 19, 10, 7, 11, 23, 12, 5, 13, 9,  14, 29, 15, 31};
    if (beamMode == 1)
        return 1;
    if (beamMode != 2 && beamMode != 3)
        return 0;
    if (zaehler < 1 || zaehler > 31)
        return 0;
    return beamMode == 2 ? row2[zaehler - 1] : row3[zaehler - 1];
}

namespace {

// An entry without notes counts as a rest, and the current bar length L is handed on with it.
// Durations therefore have to be computed anew when L changes.
int32_t akkordDauer(const capAkkord &a, int32_t L)
{
    return NotenDauer(a.Notenwert, a.Punktierung, a.TrioleETC.Zaehler, L, a.AnzahlNoten == 0,
                      CapTupletFaktor(a.TrioleETC.Zaehler, a.TrioleETC.tripartit));
}

// The denominator is an exponent, and 15 stands for music without a bar length. 3 with exponent 2
// gives three quarters of TicksGanzeNote; the product is formed in 64 bits so that it cannot
// overflow.
int32_t taktLaenge(uint8_t zaehler, uint8_t nennerExp)
{
    if (nennerExp == 15)
        return TaktOhneLaenge;
    return int32_t(int64_t(zaehler) * TicksGanzeNote / (int64_t(1) << nennerExp));
}

const capStaff *ersterStaff(const capScore &s)
{
    if (s.Systeme.empty() || s.Systeme[0].Staff.empty())
        return nullptr;
    return &s.Systeme[0].Staff[0];
}

} // namespace

// Builds the columns from the first staff of each system. The first head item announces key and
// meter, the second repeats them without the marks for a change, and every further item belongs to
// a chord.
std::unique_ptr<TCapSteuerStream> TCapSteuerStream::CreateStream(const capScore &Score)
{
    auto s = std::make_unique<TCapSteuerStream>();
    uint16_t akt = 7;
    TTakt t = StandardSteuerItem.Takt;
    t.Nenner[0] = 4;
    t.Zaehler[0] = 4;
    t.ZeigeTakt[0] = !Score.Systeme.empty() && Score.Systeme[0].fShowMeter ? 1 : 0;
    t.NotationTyp[0] = Score.Layout.allaBreve == 1 ? 1 : 3;
    int32_t L = TicksGanzeNote;
    // p is the time passed in the current bar. It is declared outside the system loop because a
    // bar may go on in the next system.
    int64_t p = 0;
    // Columns left until the open bracket ends; -1 means that none is open.
    int v = -1;

    TSteuerItem first = StandardSteuerItem;
    first.Takt.NotationTyp = t.NotationTyp;
    first.Takt.ZeigeTakt = t.ZeigeTakt;
    const capStaff *st0 = ersterStaff(Score);
    const capAkkord *a0 = st0 && !st0->Akkord.empty() ? &st0->Akkord[0] : nullptr;
    if (a0 && a0->Moduswechsel.assigned) {
        const capModuswechsel &m = a0->Moduswechsel;
        // A Tonart of 15 means that no key is given, and 7 takes its place. In the same way a
        // Taktzaehler of 255 below means that no meter is given.
        if (m.Tonart == 15)
            first.Tonart = 7;
        else {
            first.Tonart = m.Tonart;
            first.NeueTonart = true;
        }
        akt = first.Tonart;
        if (m.Taktzaehler != 255) {
            first.NeuerTakt = true;
            first.Takt.Nenner[0] = m.Taktnenner == 15 ? 0 : uint16_t(1u << m.Taktnenner);
            first.Takt.Zaehler[0] = m.Taktzaehler;
            // For exponent 15 the item gets the denominator 0, but t keeps 32768. The comparison
            // in the loop forms its value by the same shift, so a repeated mode change is
            // recognised as no change.
            t.Nenner[0] = uint16_t(1u << m.Taktnenner);
            t.Zaehler[0] = m.Taktzaehler;
            L = (m.Taktnenner == 15 || m.Taktnenner == 0) ? TaktOhneLaenge
                                                          : taktLaenge(m.Taktzaehler, m.Taktnenner);
        } else {
            first.NeuerTakt = false;
            first.Takt = t;
        }
    } else {
        first.NeuerTakt = true;
        first.Takt = t;
        first.Tonart = 7;
    }
    s->Add(first);
    TSteuerItem second = StandardSteuerItem;
    second.Tonart = akt;
    second.Takt = t;
    s->Add(second);

    for (const capSystem &sys : Score.Systeme) {
        if (sys.Staff.empty())
            continue;
        const capStaff &st = sys.Staff[0];
        const int N = int(st.Akkord.size());
        // The last entry of a system makes no column; only its barline is used, after the loop.
        for (int i = 0; i + 1 < N; ++i) {
            const capAkkord &a = st.Akkord[std::size_t(i)];
            TSteuerItem it = StandardSteuerItem;
            if (a.FestTaktstrOderVersch.assigned) {
                const uint8_t f = a.FestTaktstrOderVersch.FesterTaktstrich;
                // A fixed barline stands before its chord and therefore belongs to the column
                // already added. Types 4 and 5 meeting there merge into 6; otherwise the higher
                // type wins, so a plain barline never replaces a stronger one.
                TTaktstrich &prev = s->Last()->Taktstrich;
                if (prev.TsTyp == 4 && f == 5)
                    prev.TsTyp = 6;
                else if (f > prev.TsTyp)
                    prev.TsTyp = f;
                if (f != 0)
                    p = 0;
            }
            int32_t d = akkordDauer(a, L);
            p += d;
            // The bar is full, and this column gets a plain barline. In 4/4 that happens at the
            // fourth quarter note, after which counting starts again.
            if (p >= L) {
                p = 0;
                if (it.Taktstrich.TsTyp == 0)
                    it.Taktstrich.TsTyp = 1;
            }
            std::string label;
            bool hatLabel = false;
            // The label is looked for in a pass of its own, since its text object may come before
            // or after the bracket object. The first text beginning with "@:" wins, so "@:Ref"
            // gives "Ref".
            for (const auto &o : a.Extras.GrafikObjekt) {
                if (o.Typ == 6 && o.FontIndex == 1 && o.Text.rfind("@:", 0) == 0 && !hatLabel) {
                    label = o.Text.substr(2);
                    hatLabel = true;
                }
            }
            for (const auto &o : a.Extras.GrafikObjekt) {
                if (o.Typ != 4)
                    continue;
                it.VKlammer.vpStart = true;
                it.VKlammer.Text = hatLabel ? liedKurztext(label) : std::to_string(o.Ziffer) + ".";
                it.VKlammer.Offen = o.Offen;
                // A range of 2 starts the bracket here and stops it two columns later; a range of
                // 0 starts and stops it in this same column, because the count is tested right
                // below.
                v = o.LaengeNotenbereich;
                // Other numbers are still taken over; the flag only records that one occurred.
                if (o.Ziffer != 1 && o.Ziffer != 2)
                    LiedDiagnose |= 0x100000;
            }
            if (v >= 0) {
                if (v == 0) {
                    it.VKlammer.vpStop = true;
                    v = -1;
                } else
                    --v;
            }
            if (a.Moduswechsel.assigned) {
                const capModuswechsel &m = a.Moduswechsel;
                if (m.Tonart != 15 && m.Tonart != akt) {
                    it.NeueTonart = true;
                    akt = m.Tonart;
                }
                // A mode change that repeats the current meter does nothing, so bar counting goes
                // on undisturbed.
                if (m.Taktzaehler != 255
                    && (uint16_t(1u << m.Taktnenner) != t.Nenner[0]
                        || m.Taktzaehler != t.Zaehler[0])) {
                    it.Takt.Nenner[0] = m.Taktnenner == 15 ? 0 : uint16_t(1u << m.Taktnenner);
                    it.Takt.Zaehler[0] = m.Taktzaehler;
                    it.Takt.ZeigeTakt[0] = t.ZeigeTakt[0];
                    it.NeuerTakt = true;
                    t.Nenner[0] = uint16_t(1u << m.Taktnenner);
                    t.Zaehler[0] = m.Taktzaehler;
                    L = taktLaenge(m.Taktzaehler, m.Taktnenner);
                    // A new meter begins a new bar, so the column before it is closed with a plain
                    // barline unless it already has one.
                    if (s->Last()->Taktstrich.TsTyp == 0)
                        s->Last()->Taktstrich.TsTyp = 1;
                    // The chord was counted into the old bar above and may have received a barline
                    // there. That is taken back, and p starts again with this chord's duration
                    // under the new bar length.
                    it.Taktstrich.TsTyp = 0;
                    p = akkordDauer(a, L);
                }
            }
            it.Tonart = akt;
            s->Add(it);
        }
        if (N > 0 && st.Akkord.back().FestTaktstrOderVersch.assigned) {
            const uint8_t f = st.Akkord.back().FestTaktstrOderVersch.FesterTaktstrich;
            // The value is set, not merged as in the loop: it replaces a barline that came from
            // the bar length, even with 0.
            s->Last()->Taktstrich.TsTyp = f;
            if (f != 0)
                p = 0;
        }
    }
    return s;
}

namespace {

struct BeatGroups {
    std::array<int, 16> G{}; // 1..15 used
    // Writes all fifteen groups for a meter. The mark 99 becomes 3, 2, 2 and so on, which divides
    // a 5/8 bar into 3 + 2 and a 7/8 bar into 3 + 2 + 2.
    void setze(int beamMode, int z)
    {
        int n = CapBeatGroup(beamMode, z);
        for (int i = 1; i <= 15; ++i)
            G[std::size_t(i)] = n == 99 ? (i == 1 ? 3 : 2) : n;
    }
    // A long bar can run past the 15 groups; the last one repeats.
    int at(int k) const { return G[std::size_t(std::clamp(k, 1, 15))]; }
};

// A rest can carry no beam, so it also interrupts one that is running.
bool balkenfaehig(const capAkkord &a) { return a.Notenwert >= 3 && a.AnzahlNoten >= 1; }

} // namespace

std::unique_ptr<TCapNotenStream> TCapNotenStream::CreateStream(uint8_t StaffNr,
                                                               const capScore &Score)
{
    auto s = std::make_unique<TCapNotenStream>();
    const int staffCount = Score.Systeme.empty() ? 0 : Score.Systeme[0].nStaves;
    // Staves are counted from 1; 0 is taken as 1, and a number beyond the last staff as the last
    // one. Without any system the index becomes -1, which the test below catches before it touches
    // Systeme[0].
    int nr = std::max<int>(StaffNr, 1);
    if (nr > staffCount)
        nr = staffCount;
    const int idx = nr - 1;
    // A staff of a file that ended before it is missing in every system: its
    // stream holds just the head.
    const bool present = idx >= 0 && idx < int(Score.Systeme[0].Staff.size());

    TNotenItem first = StandardNotenItem;
    first.NeuerSchluessel = true;
    if (present) {
        const capStaff &st = Score.Systeme[0].Staff[std::size_t(idx)];
        const capAkkord *a0 = st.Akkord.empty() ? nullptr : &st.Akkord[0];
        // The first chord's own clef goes before the one in the layout; form 5 means that the
        // chord names none. The octave is turned round by 1 minus the stored value: 0, 1 and 2
        // become 1, 0 and -1.
        if (a0 && a0->Moduswechsel.assigned && a0->Moduswechsel.Schluesselform != 5) {
            first.Schluessel.SchlTyp = a0->Moduswechsel.Schluesselform;
            first.Schluessel.Oktavierung = int8_t(1 - a0->Moduswechsel.SchluesselOktavierung);
        } else if (st.LayoutZeilennummer < Score.Layout.StaffLayout.size()) {
            const capStaffLayout &l = Score.Layout.StaffLayout[st.LayoutZeilennummer];
            first.Schluessel.SchlTyp = l.SchluesselForm;
            first.Schluessel.Oktavierung = int8_t(1 - l.SchluesselOktav);
        }
        if (a0)
            for (const auto &o : a0->Extras.GrafikObjekt)
                if (o.Typ == 6 && o.FontIndex == 1 && o.Text == "(8)") {
                    first.Schluessel.Klammer = true;
                    first.Schluessel.Oktavierung = -1;
                }
        s->Stimme = st.Stimme;
    } else if (!Score.Layout.StaffLayout.empty()) {
        first.Schluessel.SchlTyp = Score.Layout.StaffLayout[0].SchluesselForm;
        first.Schluessel.Oktavierung = int8_t(1 - Score.Layout.StaffLayout[0].SchluesselOktav);
    }
    // The clef in force from here on. Each item receives a copy, and step 7 changes it when a new
    // form appears.
    TSchluessel clef = first.Schluessel;
    const bool klammer = first.Schluessel.Klammer;
    s->Add(first);
    TNotenItem second = StandardNotenItem;
    second.Schluessel = clef;
    s->Add(second);
    if (!present)
        return s;

    // These variables carry ties, slurs, tuplets and beams from one column to the next, also
    // across systems. The numbered steps below read and change them, so their order matters.
    bool balkenOffen = false, tieOffen = false;
    int slurZaehler = -1;
    capGrafikObjektListe slurObjekt;
    int tupletRest = 0;
    TNIole tuplet;
    bool gruppeOffen = false, ersteNachStart = false;
    // Until a mode change says otherwise the meter is 4/4, with e as the exponent of the
    // denominator. p and g count the time in the bar and in the beam group, k is the number of the
    // group and GL its length in ticks.
    int z = 4, e = 2;
    int32_t L = TicksGanzeNote;
    int64_t p = 0, g = 0;
    int k = 1;
    BeatGroups G;
    G.setze(Score.Layout.beamMode, z);
    int64_t GL = int64_t(G.at(k)) * TicksGanzeNote / (int64_t(1) << e);

    for (const capSystem &sys : Score.Systeme) {
        if (idx >= int(sys.Staff.size()))
            continue;
        const capStaff &st = sys.Staff[std::size_t(idx)];
        // Beam grouping starts afresh in each system, while p keeps running.
        g = 0;
        const int N = int(st.Akkord.size());
        // The last entry makes no item, but step 10 looks at it as the neighbour of the one
        // before; the bound keeps j + 1 valid.
        for (int j = 0; j + 1 < N; ++j) {
            const capAkkord &a = st.Akkord[std::size_t(j)];
            TNotenItem it = StandardNotenItem;
            it.NotenAnzahl = a.AnzahlNoten;
            it.NotenLaenge = a.Notenwert;
            it.Punktierung = a.Punktierung;
            it.Kopfform = a.Kopfform;
            it.HalbeGroesse = a.HalbeGroesse;
            it.ExplVorzeichen = a.ExplVorzeichen ? exvzShow : exvzCalc;
            it.ExplHals = a.Hals;
            it.XHalsOffset = 0;
            it.Atemzeichen = a.Atemzeichen;
            it.Unsichtbar = a.Unsichtbar;
            // 1. tuplet
            if (tupletRest > 0) {
                it.NIole = tuplet;
                // A note range of 2 gives three columns: the start sets the rest to 2, the next is
                // a middle one, and at rest 1 comes the stop. While a tuplet runs, the tuplet data
                // of its inner chords is not looked at.
                it.NIole.Kind = tupletRest == 1 ? tpStop : tpMiddle;
                --tupletRest;
            } else if (a.TrioleETC.assigned) {
                tuplet = StandardNotenItem.NIole;
                int r = 0;
                for (const auto &o : a.Extras.GrafikObjekt)
                    if (o.Typ == 1) {
                        tuplet.number = std::to_string(o.Ziffer);
                        r = o.LaengeNotenbereich;
                        tuplet.Sichtbar = o.Sichtbar;
                    }
                tuplet.Zaehler = a.TrioleETC.Zaehler;
                tuplet.Nenner = CapTupletFaktor(a.TrioleETC.Zaehler, a.TrioleETC.tripartit);
                tupletRest = r;
                it.NIole = tuplet;
                // A tuplet of a single column has no start and is marked as a stop at once.
                it.NIole.Kind = r == 0 ? tpStop : tpStart;
            }
            // 2. tie
            if (tieOffen) {
                it.HBow.Kind = 4;
                tieOffen = false;
            } else if (a.Haltebogen) {
                it.HBow.Kind = 1;
                tieOffen = true;
            } else
                it.HBow.Kind = 0;
            // 3. slur end
            if (slurZaehler > 0)
                --slurZaehler;
            else if (slurZaehler == 0) {
                it.BBow = TBPos{};
                it.BBow.Kind = tpStop;
                // The four points of the curve are shared out: the starting column takes points 0
                // and 1, the end takes point 3 with its neighbour 2.
                it.BBow.XPos = slurObjekt.x[3];
                it.BBow.YPos = slurObjekt.y[3];
                it.BBow.XCPos = slurObjekt.x[2];
                it.BBow.YCPos = slurObjekt.y[2];
                slurZaehler = -1;
            }
            // 4. graphic objects
            for (const auto &o : a.Extras.GrafikObjekt) {
                switch (o.Typ) {
                case 0:
                    if (o.LaengeNotenbereich > 0) {
                        it.BBow = TBPos{};
                        it.BBow.Kind = tpStart;
                        it.BBow.XPos = o.x[0];
                        it.BBow.YPos = o.y[0];
                        it.BBow.XCPos = o.x[1];
                        it.BBow.YCPos = o.y[1];
                        // One is taken off because the stop comes at count 0: a range of 3 counts
                        // 2, 1, 0 and ends three columns later.
                        slurZaehler = o.LaengeNotenbereich - 1;
                        slurObjekt = o;
                    }
                    break;
                case 1:
                case 4:
                    break;
                case 6: {
                    if (o.Text.empty())
                        break;
                    // At the first chord of a system this text is taken as part of the clef, so no
                    // text item is made of it.
                    if (j == 0 && o.Text == "(8)")
                        break;
                    if (o.FontIndex == 1 && o.Text[0] == '@') {
                        // Texts beginning with '@' are instructions and are not shown. Three
                        // characters such as "@()" put that pair of brackets around the notes;
                        // other ones are dropped.
                        if (o.Text.size() == 3
                            && (o.Text[1] == '(' || o.Text[1] == '[' || o.Text[2] == ')'
                                || o.Text[2] == ']'))
                            it.Geklammert = {true, o.Text[1], o.Text[2]};
                        break;
                    }
                    // In font 0 a single "u" or "k" is the sign for a fermata above or below, and
                    // becomes a fermata instead of a text.
                    if (o.FontIndex == 0 && o.Text == "u") {
                        it.Fermate = TFermate{};
                        it.Fermate.add(fmOben);
                        break;
                    }
                    if (o.FontIndex == 0 && o.Text == "k") {
                        it.Fermate = TFermate{};
                        it.Fermate.add(fmUnten);
                        break;
                    }
                    auto gt = std::make_unique<TGrafText>();
                    gt->XPos = o.x[0];
                    gt->YPos = o.y[0];
                    gt->TextInhalt = o.Text;
                    gt->Schriftart = o.FontIndex == 1 ? Normal : Capella;
                    // Read as unsigned, because a plain char can be negative above 127 and would
                    // then match none of these values.
                    const uint8_t c0 = uint8_t(o.Text[0]);
                    gt->Grundschlagnote = o.FontIndex == 0
                                          && (c0 == 160 || c0 == 162 || c0 == 164 || c0 == 174
                                              || c0 == 227);
                    // The text is kept in either case; the flags only record that its font was not
                    // carried over.
                    if (o.FontIndex == 2)
                        LiedDiagnose |= 0x20000;
                    else if (o.FontIndex > 2)
                        LiedDiagnose |= 0x10000;
                    it.AddText(std::move(gt));
                    break;
                }
                default:
                    // The remaining object types are not converted, and only this flag shows that
                    // the score contained some.
                    LiedDiagnose |= 0x40000;
                }
            }
            // 5. moving closer
            const int8_t shift = a.FestTaktstrOderVersch.Horizontalverschiebung;
            if (gruppeOffen) {
                // The column after a shift of 7 moves closer in any case, further ones only while
                // they carry -7; the first without it closes the group. The test precedes the
                // opening below, so the opening column itself stays in place.
                if (ersteNachStart || shift == -7)
                    it.ZusammenRuecken = true;
                else
                    gruppeOffen = false;
            }
            ersteNachStart = false;
            if (shift == 7) {
                gruppeOffen = true;
                ersteNachStart = true;
            }
            // 6. barline
            if (a.FestTaktstrOderVersch.FesterTaktstrich != 0) {
                // The lookahead in step 10 normally ends the beam one column earlier. A beam can
                // still be open here if the previous column skipped that step, for example with a
                // Hals of 3.
                p = g = 0;
                k = 1;
                if (balkenOffen) {
                    it.Bars.Kind = tpStop;
                    balkenOffen = false;
                }
            }
            // 7. mode change
            if (a.Moduswechsel.assigned) {
                const capModuswechsel &m = a.Moduswechsel;
                if (m.Taktzaehler != 255) {
                    z = m.Taktzaehler;
                    e = m.Taktnenner;
                    if (e == 15) {
                        L = TaktOhneLaenge;
                        GL = TaktOhneLaenge;
                        // Without a bar length g starts so far below zero that it does not reach
                        // the group length, and no group ends.
                        g = INT32_MIN;
                    } else {
                        G.setze(Score.Layout.beamMode, z);
                        GL = int64_t(G.at(1)) * TicksGanzeNote / (int64_t(1) << e);
                        L = taktLaenge(uint8_t(z), uint8_t(e));
                        g = 0;
                    }
                    k = 1;
                    p = 0;
                }
                // Form 5 means no clef is given. Only a different form counts as a change; the
                // octave is taken over along with it.
                if (m.Schluesselform != 5 && m.Schluesselform != clef.SchlTyp) {
                    clef.SchlTyp = m.Schluesselform;
                    clef.Oktavierung = int8_t(1 - m.SchluesselOktavierung);
                    it.NeuerSchluessel = true;
                }
            }
            it.Schluessel = clef;
            it.Schluessel.Klammer = klammer;
            // 8. rests
            if (a.AnzahlNoten == 0)
                it.TaktLaenge = (L == TaktOhneLaenge || e == 0) ? TicksGanzeNote : L;
            // 9. duration
            const int32_t d = akkordDauer(a, L);
            g += d;
            p += d;
            // 10. beams
            if (balkenfaehig(a) && a.Hals != 3) {
                const capAkkord &nx = st.Akkord[std::size_t(j + 1)];
                // Both helpers act only on a real change of state, so notes inside a beam get no
                // mark and a single note that cannot be joined gets no stop.
                auto ende = [&] {
                    if (balkenOffen) {
                        it.Bars.Kind = tpStop;
                        balkenOffen = false;
                    }
                };
                auto anfang = [&] {
                    if (!balkenOffen) {
                        it.Bars.Kind = tpStart;
                        balkenOffen = true;
                    }
                };
                // The cases run from strongest to weakest: a neighbour that cannot be beamed, then
                // a mode change, fixed barline or full bar, then the end of the group, which
                // BalkenVerbinden can bridge, and last BalkenTrennen. Eighths in groups of a
                // quarter come out in pairs: the first starts, the second reaches GL and stops.
                if (!balkenfaehig(nx))
                    ende();
                else if (nx.Moduswechsel.assigned || nx.FestTaktstrOderVersch.FesterTaktstrich != 0
                         || p >= L) {
                    ende();
                    k = 1;
                } else if (GL > 0 && g >= GL) {
                    // A group length of 0 ends no group inside the bar.
                    if (a.BalkenVerbinden)
                        anfang();
                    else
                        ende();
                } else if (a.BalkenTrennen)
                    ende();
                else
                    anfang();
            }
            // 11. group advance
            if (GL == 0) {
                // With a group length of 0 the loop below would subtract nothing and never end, so
                // this case is handled apart.
                g = 0;
                if (G.at(k) != 0)
                    ++k;
            } else {
                // A long note can fill several groups at once: a half note over groups of a
                // quarter moves k on by two.
                while (g >= GL) {
                    g -= GL;
                    ++k;
                }
            }
            // The new bar begins again with the first group, which matters for divisions such as 3
            // + 2.
            if (p >= L) {
                p = g = 0;
                k = 1;
            }
            // The length is set anew for every column, since k may have moved to a group of
            // another size. In 5/8 with groups 3 and 2, GL changes from three eighths to two after
            // the first group.
            if (e == 15) {
                GL = TaktOhneLaenge;
                g = INT32_MIN;
            } else
                GL = int64_t(G.at(k)) * TicksGanzeNote / (int64_t(1) << e);
            // 12. heads
            for (int h = 0; h < a.AnzahlNoten; ++h) {
                it.Note[std::size_t(h)].TonHoehe = a.Note[std::size_t(h)].RelDiatHoehe;
                it.Note[std::size_t(h)].Alteration = a.Note[std::size_t(h)].Alteration;
                it.Note[std::size_t(h)].XKopfOffset = 0;
            }
            // The heads are sorted in place before the item is added; for a rest the range runs
            // from 0 to -1 and is empty.
            NotenSortieren(0, it.NotenAnzahl - 1, it.Note);
            s->Add(std::move(it));
        }
    }
    return s;
}
