/*
 * Runs TransponiereMidiDatei on small MIDI files and compares both its return value and the bytes
 * of the target with what is expected. The arguments are source, target, a shift in semitones and
 * a percentage for the division in the header; the result is 0 or a combination of flag bits. Smf
 * and ev put the bytes together, beispiel builds the song that most cases start from, and the
 * fixture writes it to a temporary directory. Two tests also hand the copies to mido and timidity
 * as independent readers, and they fail, not skip, where these are not installed.
 */
#include "songs/assembly/midi_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A small standard MIDI file writer for the fixtures.
struct Smf {
    QByteArray b;
    void u8(int v) { b.append(char(uint8_t(v))); }
    // MIDI files are big-endian. The shifted value goes in whole, because u8 keeps just its low
    // eight bits: 0xE728 is written as E7 28.
    void be16(int v)
    {
        u8(v >> 8);
        u8(v);
    }
    void be32(uint32_t v)
    {
        be16(int(v >> 16));
        be16(int(v & 0xFFFF));
    }
    // Variable-length number, seven bits to a byte, built from the low end by prepending. Bit 7
    // marks the bytes that have a successor, so the last one lacks it: 480 becomes 83 60. The
    // first byte is written before the loop, so 0 still gives one byte.
    static QByteArray vlq(uint32_t v)
    {
        QByteArray r;
        r.prepend(char(v & 0x7F));
        while (v >>= 7)
            r.prepend(char((v & 0x7F) | 0x80));
        return r;
    }
    void header(int format, int tracks, int division)
    {
        b += "MThd";
        be32(6);
        be16(format);
        be16(tracks);
        be16(division);
    }
    // The length field is taken from the events, so a chunk built here has a matching length.
    // Tests for damaged files change or cut the finished bytes.
    void track(const QByteArray &events)
    {
        b += "MTrk";
        be32(uint32_t(events.size()));
        b += events;
    }
};

QByteArray ev(std::initializer_list<int> bytes)
{
    QByteArray r;
    for (int v : bytes)
        r.append(char(uint8_t(v)));
    return r;
}

// Two tracks: tempo, a long meta text, notes with running status; a second
// track with a program change, a high note, pitch bend and a system
// exclusive message.
QByteArray beispiel(int division = 480)
{
    Smf s;
    s.header(1, 2, division);
    QByteArray t1;
    // 0x07A120 is 500000 microseconds per quarter note, a tempo of 120.
    t1 += ev({0, 0xFF, 0x51, 3, 0x07, 0xA1, 0x20});
    // 300 does not fit in seven bits, so the length of this text takes two bytes (82 2C) and a
    // reader that expects one loses its place.
    t1 += ev({0, 0xFF, 0x01}) + Smf::vlq(300) + QByteArray(300, 'x');
    t1 += ev({0, 0x90, 60, 90});
    t1 += Smf::vlq(480) + ev({64, 90}); // running status
    // Still under the running status 0x90: velocity 0 ends the notes 60 and 64. The second pair
    // has its own delta time of 0.
    t1 += Smf::vlq(480) + ev({60, 0, 0, 64, 0});
    t1 += Smf::vlq(960) + ev({0x80, 67, 0});
    t1 += ev({0, 0xFF, 0x2F, 0});
    s.track(t1);
    QByteArray t2;
    // The program 19 and the controller bytes 7 and 100 are data bytes too, but no notes, so a
    // shift must leave them alone.
    t2 += ev({0, 0xC1, 19, 0, 0xB1, 7, 100, 0, 0xF0, 2, 0x7D, 0xF7});
    t2 += ev({0, 0x91, 120, 80}) + Smf::vlq(1920) + ev({0x81, 120, 0, 0, 0xE1, 0, 64});
    t2 += ev({0, 0xFF, 0x2F, 0});
    s.track(t2);
    return s.b;
}

class MidiCopy : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString pfad(const char *name) const { return dir.filePath(QLatin1String(name)); }
    // The file is closed when f goes out of scope, so the data is on its way to disk before the
    // caller passes the returned path on. An existing file of that name is replaced, which the
    // loop in DivisionRounding relies on.
    QString schreibe(const char *name, const QByteArray &data) const
    {
        QFile f(pfad(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return pfad(name);
    }
    // A file that can't be opened gives the same empty array as an empty file; where the
    // difference matters, the test must ask for existence as well.
    static QByteArray lies(const QString &p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Returns the first interpreter that can import mido, trying the system's own before the one on
// the PATH. Empty if neither can.
QString python()
{
    for (const char *p : {"/usr/bin/python3", "python3"}) {
        QProcess pr;
        pr.start(QLatin1String(p), {QStringLiteral("-c"), QStringLiteral("import mido")});
        if (pr.waitForFinished(20000) && pr.exitStatus() == QProcess::NormalExit
            && pr.exitCode() == 0)
            return QLatin1String(p);
    }
    return {};
}

// Notes and division of a MIDI file as mido reads them.
QString midoLiest(const QString &py, const QString &file)
{
    QProcess pr;
    pr.start(
        py, {QStringLiteral("-c"),
             QStringLiteral(
                 "import mido,sys\n"
                 "m=mido.MidiFile(sys.argv[1])\n"
                 "n=[str(x.note) for t in m.tracks for x in t if x.type in('note_on','note_off')]\n"
                 "print(m.ticks_per_beat, ' '.join(n))"),
             file});
    // The outcome is not looked at here: a script that breaks off prints no list, and the caller's
    // comparison fails on the text.
    pr.waitForFinished(30000);
    return QString::fromUtf8(pr.readAllStandardOutput()).trimmed();
}

// Length of a WAV file from its size and the byte rate at offset 28, taking everything after a
// 44-byte header as sound. Returns -1 for an unreadable or too short file or a byte rate of 0.
double wavSekunden(const QString &wav)
{
    QFile f(wav);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 44)
        return -1;
    const QByteArray h = f.read(44);
    auto le32 = [&](int o) {
        return uint32_t(uint8_t(h[o])) | uint32_t(uint8_t(h[o + 1])) << 8
               | uint32_t(uint8_t(h[o + 2])) << 16 | uint32_t(uint8_t(h[o + 3])) << 24;
    };
    const uint32_t byteRate = le32(28);
    return byteRate ? double(f.size() - 44) / byteRate : -1;
}

} // namespace

TEST_F(MidiCopy, IdentityCopyIsByteForByte)
{
    const QString q = schreibe("a.mid", beispiel());
    EXPECT_EQ(TransponiereMidiDatei(q, pfad("b.mid"), 0, 100), 0);
    EXPECT_EQ(lies(pfad("b.mid")), beispiel());
}

TEST_F(MidiCopy, NotesShiftAndFold)
{
    const QString q = schreibe("a.mid", beispiel());
    EXPECT_EQ(TransponiereMidiDatei(q, pfad("b.mid"), 10, 150), MidiNoteGefaltet);
    const QByteArray b = lies(pfad("b.mid"));
    // Shifting and scaling replace bytes in place, so the size must not change. Bytes 12 and 13
    // hold the division: 480 * 150 / 100 = 720.
    ASSERT_EQ(b.size(), beispiel().size());
    EXPECT_EQ(uint8_t(b[12]), 720 >> 8);
    EXPECT_EQ(uint8_t(b[13]), 720 & 0xFF);
    EXPECT_EQ(TransponiereMidiDatei(q, pfad("c.mid"), -70, 100), MidiNoteGefaltet);

    const QString py = python();
    if (py.isEmpty())
        FAIL() << "python3 with mido is not installed";
    // 120 + 10 = 130 is above 127 and comes down an octave to 118; the other notes just rise by
    // 10.
    EXPECT_EQ(midoLiest(py, pfad("b.mid")), "720 70 74 70 74 77 118 118");
    EXPECT_EQ(midoLiest(py, q), "480 60 64 60 64 67 120 120");
    // -70: 60 - 70 = -10, folded up to 2; 120 - 70 = 50.
    EXPECT_EQ(midoLiest(py, pfad("c.mid")), "480 2 6 2 6 9 50 50");
}

TEST_F(MidiCopy, DivisionRounding)
{
    // ergebnis is the expected return value, erwartet the division in the target. Halves go to the
    // even neighbour: 1.5 and 2.5 both give 2, 3.5 gives 4. 30000 * 1.8 = 54000 exceeds the 15
    // bits of a tick division and stops at 32767; a negative percentage stops at 0.
    struct Row {
        int division, prozent;
        int erwartet;
        uint8_t ergebnis;
    } rows[] = {
        {480, 150, 720, 0},
        {3, 50, 2, 0},
        {5, 50, 2, 0},
        {7, 50, 4, 0},
        {30000, 180, 32767, MidiTeilungBegrenzt},
        {20000, 160, 32000, 0},
        {480, -10, 0, MidiTeilungBegrenzt},
        {0xE728, 150, 0xE728, 0}, // SMPTE: copied as it is
    };
    for (const Row &r : rows) {
        const QString q = schreibe("d.mid", beispiel(r.division));
        EXPECT_EQ(TransponiereMidiDatei(q, pfad("e.mid"), 0, r.prozent), r.ergebnis) << r.division;
        const QByteArray b = lies(pfad("e.mid"));
        ASSERT_GE(b.size(), 14);
        EXPECT_EQ((uint8_t(b[12]) << 8) | uint8_t(b[13]), r.erwartet)
            << r.division << " " << r.prozent;
    }
}

TEST_F(MidiCopy, BrokenSources)
{
    const QByteArray gut = beispiel();
    // Cut inside the first track: the target is cut at the same point.
    const QString q = schreibe("cut.mid", gut.left(60));
    // 60 bytes are the header (14), the track's id and length (8) and 38 bytes of events, so the
    // cut falls inside the long text.
    EXPECT_EQ(TransponiereMidiDatei(q, pfad("t1.mid"), 0, 100), MidiFehlerhaft);
    EXPECT_EQ(lies(pfad("t1.mid")), gut.left(60));

    QByteArray ohneKopf = gut;
    ohneKopf[0] = 'X';
    EXPECT_EQ(TransponiereMidiDatei(schreibe("k.mid", ohneKopf), pfad("t2.mid"), 0, 100),
              MidiFehlerhaft);
    // The copy ends after the four bytes of the wrong id; nothing behind it is taken over.
    EXPECT_EQ(lies(pfad("t2.mid")), ohneKopf.left(4));

    QByteArray laenge = gut;
    // Low byte of the header chunk's length, which must be 6.
    laenge[7] = 7;
    EXPECT_EQ(TransponiereMidiDatei(schreibe("l.mid", laenge), pfad("t3.mid"), 0, 100),
              MidiFehlerhaft);

    // A chunk that is no track makes the copy malformed.
    QByteArray keinTrack = gut;
    keinTrack.replace(14, 4, "XTrk");
    EXPECT_EQ(TransponiereMidiDatei(schreibe("x.mid", keinTrack), pfad("t4.mid"), 10, 100),
              MidiFehlerhaft);

    // A delta time of five bytes.
    Smf s;
    s.header(0, 1, 96);
    // The standard allows four bytes at most, the last without bit 7.
    s.track(ev({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 60, 1, 0, 0xFF, 0x2F, 0}));
    EXPECT_EQ(TransponiereMidiDatei(schreibe("v.mid", s.b), pfad("t5.mid"), 0, 100),
              MidiFehlerhaft);

    // A note data byte with bit 7 set.
    Smf n;
    n.header(0, 1, 96);
    n.track(ev({0, 0x90, 0xC0, 1, 0, 0xFF, 0x2F, 0}));
    // 0xC0 is 192, above the note range, so the fold is reported too although the shift is 0.
    EXPECT_EQ(TransponiereMidiDatei(schreibe("n.mid", n.b), pfad("t6.mid"), 0, 100),
              MidiFehlerhaft | MidiNoteGefaltet);

    // Empty or missing source: an empty target.
    EXPECT_EQ(TransponiereMidiDatei(schreibe("leer.mid", {}), pfad("t7.mid"), 0, 100),
              MidiFehlerhaft);
    EXPECT_TRUE(QFileInfo::exists(pfad("t7.mid")));
    EXPECT_EQ(QFileInfo(pfad("t7.mid")).size(), 0);
    EXPECT_EQ(TransponiereMidiDatei(pfad("fehlt.mid"), pfad("t8.mid"), 0, 100), MidiFehlerhaft);
}

TEST_F(MidiCopy, FailedWritesAreFailures)
{
    const QString q = schreibe("a.mid", beispiel());
    QDir(dir.path()).mkdir(QStringLiteral("ordner"));
    EXPECT_EQ(TransponiereMidiDatei(q, pfad("ordner"), 0, 100), MidiFehlerhaft);
    // On Linux this device can be opened, but writing to it fails for lack of space. It covers the
    // write itself, while the directory above already fails on opening.
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        EXPECT_EQ(TransponiereMidiDatei(q, QStringLiteral("/dev/full"), 0, 100), MidiFehlerhaft);
    }
}

TEST_F(MidiCopy, TransposedCopyPlaysInTimidity)
{
    const QString timidity = QStandardPaths::findExecutable(QStringLiteral("timidity"));
    if (timidity.isEmpty())
        FAIL() << "timidity is not installed";
    Smf s;
    s.header(0, 1, 480);
    // Four quarters at the default tempo of 120: two seconds.
    QByteArray t = ev({0, 0x90, 60, 90});
    t += Smf::vlq(1920) + ev({0x80, 60, 0, 0, 0xFF, 0x2F, 0});
    s.track(t);
    const QString q = schreibe("p.mid", s.b);
    ASSERT_EQ(TransponiereMidiDatei(q, pfad("langsam.mid"), 5, 100), 0);
    ASSERT_EQ(TransponiereMidiDatei(q, pfad("schnell.mid"), 5, 200), 0);
    // Returns the length in seconds, or -1 if timidity left no usable file; the two checks for
    // more than 0 must therefore come before the subtraction.
    auto render = [&](const char *mid, const char *wav) {
        QProcess p;
        p.start(timidity, {QStringLiteral("-Ow"), QStringLiteral("-o"), pfad(wav), pfad(mid)});
        EXPECT_TRUE(p.waitForFinished(60000));
        return wavSekunden(pfad(wav));
    };
    const double langsam = render("langsam.mid", "langsam.wav");
    const double schnell = render("schnell.mid", "schnell.wav");
    ASSERT_GT(langsam, 0);
    ASSERT_GT(schnell, 0);
    // Doubling the division halves the two seconds of music; the tail of the
    // synthesizer is the same in both.
    EXPECT_NEAR(langsam - schnell, 1.0, 0.15);
}
