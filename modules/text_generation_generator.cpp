/*
 * Turns an import source into the coded verse text of a module, and has the text engine build the
 * index and concordances of a finished one. GenerierenDaten derives the import type from the
 * source's flags and hands over to one of three readers, which fill the target writer's buffer and
 * flush it record by record, a zero byte closing each record. The index and concordance drivers
 * load works into the shared GlobalTextgenerierungWerke, take the first one and free the list
 * again. Failures and cancels travel through the last error.
 */
#include "modules/text_generation_generator.h"

#include "core/code_pages.h"
#include "core/configuration_record.h"
#include "core/program_state.h"
#include "core/string_routines.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "modules/text_generation_tsk.h"
#include "modules/text_generation_works.h"
#include "textengine/format/text_extraction.h"
#include "textengine/works/bible_work.h"

#include <QFile>
#include <QFileInfo>

std::shared_ptr<ITextgenerierungWerke> GlobalTextgenerierungWerke;

namespace {

// Control bytes of the coded text. Those that also have a tag must match genTagCode, or the text
// and tagged routes would code the same thing differently: |B gives 7, |K 8, |V 9, |N 1.
constexpr uint8_t kGenBuch = 7;
constexpr uint8_t kGenKapitel = 8;
constexpr uint8_t kGenVers = 9;
constexpr uint8_t kGenVersText = 1;
constexpr uint8_t kGenGriechisch = 24;
constexpr uint8_t kGenUmbruch = 29;
constexpr uint8_t kGenEnde = 26;
// A raw A4 byte separates records in a tagged source; as a character of the text it has to be
// written |#, which genTagCode turns into 164.
constexpr uint8_t kGenSatzmarke = 0xA4;
// Bytes read before a line is classified. A heading has to fit in them together with its line end,
// since only a piece that reached the line end is tested for one.
constexpr int kGenStueckMax = 30;

bool genZiffer(char c) { return c >= '0' && c <= '9'; }

QString genMitEndung(const QString &Name, const QString &Ext)
{
    // completeBaseName drops just the last suffix, so dir/a.b.txt with ebt becomes dir/a.b.ebt.
    // For a bare name path() returns a dot, which is left out to keep the name bare.
    const QFileInfo fi(Name);
    const QString ordner = fi.path();
    const QString basis = fi.completeBaseName();
    return (ordner == QLatin1String(".") && !Name.startsWith(QLatin1String("./"))
                ? QString()
                : ordner + QLatin1Char('/'))
           + basis + QLatin1Char('.') + Ext;
}

bool genGleicheDatei(const QString &A, const QString &B)
{
    // Canonical paths see through links but are empty for a missing file, so two missing files
    // would pass for the same one. Absolute paths are therefore compared unless both exist.
    const QFileInfo a(resolveFileName(A)), b(resolveFileName(B));
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return a.absoluteFilePath() == b.absoluteFilePath();
}

// The code of a tag: the byte after "|" (and for "U" the one after that).
QByteArray genTagCode(uint8_t Tag, const std::function<uint8_t()> &Naechstes)
{
    switch (Tag) {
    case '#':
        return QByteArray(1, char(164));
    case '&':
    case 'E':
        return QByteArray(1, char(15));
    case '-':
        return QByteArray("-") + char(155);
    case '@':
        return QByteArray(1, char(30));
    case 'A':
        return QByteArray(1, char(16));
    case 'B':
        return QByteArray(1, char(7));
    case 'C':
    case 'W':
        return QByteArray(1, char(6));
    case 'F':
        return QByteArray(1, char(27));
    case 'H':
        return QByteArray(1, char(3));
    case 'I':
        return QByteArray(1, char(23));
    case 'K':
        return QByteArray(1, char(8));
    case 'M':
    case 'P':
        return QByteArray(1, char(4));
    case 'N':
        return QByteArray(1, char(1));
    case 'S':
        return QByteArray(1, char(14));
    case 'V':
        return QByteArray(1, char(9));
    case 'Z':
        return QByteArray(1, char(5));
    case 'c':
        return QByteArray(1, char(25));
    case 'g':
        return QByteArray(1, char(11));
    case 'r':
        return QByteArray(1, char(24));
    case 's':
        return QByteArray(1, char(31));
    case 'u':
        return QByteArray(1, char(22));
    case 'w':
        return QByteArray(1, char(10));
    case '|':
        return QByteArray("|");
    case 'U':
        // Only this tag takes a second byte from the source. Any byte other than A, 2, 3 or 4 is
        // consumed too and gives 2, so |U1 becomes 2 and |U3 becomes 20.
        switch (Naechstes()) {
        case 'A':
            return QByteArray(1, char(6));
        case '2':
            return QByteArray(1, char(19));
        case '3':
            return QByteArray(1, char(20));
        case '4':
            return QByteArray(1, char(21));
        default:
            return QByteArray(1, char(2));
        }
    default:
        return QByteArray(1, char(Tag));
    }
}

} // namespace

int OlbTypAnhandTextart(uint32_t TextTyp)
{
    // Later tests override earlier ones, so their order is a ranking. A source flagged both Greek
    // and tagged comes out as kOlbTypTags.
    int typ = kOlbTypText;
    if (TextTyp & kTextArtGriechisch)
        typ = kOlbTypGriechisch;
    if (TextTyp & kTextArtZiffernAnfang)
        typ = kOlbTypTsk;
    if (TextTyp & kTextArtEvtDaten)
        typ = kOlbTypTags;
    return typ;
}

TBibPfade GenerierungsPfade(const QString &Verzeichnis)
{
    TBibPfade pfade{};
    if (GlobalState.FKfg) {
        GlobalState.FKfg->Set_BibPfade(exGen, Verzeichnis);
        pfade = GlobalState.FKfg->GetVz();
    }
    pfade[size_t(exGen)] = Verzeichnis;
    return pfade;
}

TOlbGen::TOlbGen() = default;
TOlbGen::~TOlbGen() = default;

uint8_t TOlbGen::liesByte()
{
    // Only textLesen reads through this translation, so its tests for line end and end mark see
    // the translated byte; tagsUmwandeln reads DateiOlb raw.
    const uint8_t b = DateiOlb.LiesByte();
    return Ascii ? OemZeichenUebersetzen(b) : b;
}

void TOlbGen::GenerierenDaten(const QString &ExeVerzeichnis, const QString &Quelle, int &Typ,
                              const QString &Ziel)
{
    GlobalLog(QStringLiteral("Generierung der Datendatei"));
    GlobalLog(QStringLiteral("Name:") + Quelle);
    GlobalLog(QStringLiteral("Aus :") + Ziel);
    GlobalLog(QStringLiteral("Typ :") + QString::number(Typ));
    TextTyp = uint8_t(TextDateiArtErmitteln(Quelle));
    if (HoleFehler() != 0)
        return;
    if (genGleicheDatei(Quelle, Ziel)) {
        // Writing the module would destroy the source before it is read.
        SetzeFehlerMitText(feDateiDefekt, Quelle);
        return;
    }
    Typ = OlbTypAnhandTextart(TextTyp);
    Ascii = (TextTyp & kTextArtOemUmlaute) != 0;
    GlobalLog(QStringLiteral("Typ:") + QString::fromLatin1(BinaryLongS(TextTyp)));
    GlobalLog(QString());

    DateiEvt = std::make_unique<TEvtDatei>();
    DateiEvt->Create(Ziel, Typ != kOlbTypTags);
    if (HoleFehler() == 0) {
        switch (Typ) {
        case kOlbTypText:
        case kOlbTypGriechisch:
            textLesen(Quelle, Typ == kOlbTypGriechisch);
            break;
        case kOlbTypTsk:
            TskLesen(ExeVerzeichnis, Quelle, *DateiEvt);
            break;
        default:
            tagsUmwandeln(Quelle);
            break;
        }
    }
    DateiOlb.Done();
    DateiEvt->Close();
    DateiEvt.reset();
    GenerierungAbschliessen();
}

// Collects up to 30 bytes of a line, classifies them as end, blank line, heading or verse, and
// streams the rest of a longer verse from the file. A heading stays in the buffer until the verse
// after it is written, so the book and chapter codes open that verse's record.
void TOlbGen::textLesen(const QString &Quelle, bool Griechisch)
{
    if (!DateiOlb.Init(Quelle, false))
        return;
    DateiOlb.Positioniere(0);
    TEvtDatei &evt = *DateiEvt;
    // Holds for the whole source: the first ~ ends the exchange of q and y for the text after it
    // and is itself dropped. V becomes j regardless.
    bool tauschQy = true;
    auto textByte = [&](uint8_t c) {
        if (Griechisch) {
            if (c == '~') {
                tauschQy = false;
                return;
            }
            if (c == 'V' || c == 'v')
                c = 'j';
            else if (tauschQy && c == 'q')
                c = 'y';
            else if (tauschQy && c == 'y')
                c = 'q';
        }
        evt.BufferAddC(c);
    };
    QByteArray letzterName;
    bool ende = false;
    while (!ende && HoleFehler() == 0) {
        QByteArray stueck;
        uint8_t c = 0;
        do {
            c = liesByte();
            stueck += char(c);
        } while (c != 10 && c != kGenEnde && stueck.size() < kGenStueckMax);
        if (c == kGenEnde) {
            evt.BufferAddS(stueck);
            break;
        }
        const qsizetype n = stueck.size();
        if (n <= 2)
            continue;
        const bool zeilenende = c == 10;
        // Counts on CR LF, which makes the third byte from the end the last visible one. "Genesis
        // 12" has 12 bytes with its line end, byte 9 is the 2, and the line splits into Genesis
        // and 12. A leading blank marks a verse even if it ends in a digit.
        if (zeilenende && genZiffer(stueck[n - 3]) && stueck[0] != ' ') {
            QByteArray s = stueck;
            while (!s.isEmpty() && (s.back() == '\r' || s.back() == '\n'))
                s.chop(1);
            qsizetype z = s.size();
            while (z > 0 && genZiffer(s[z - 1]))
                --z;
            const QByteArray nummer = s.mid(z);
            QByteArray name = s.left(z);
            // The casts matter: where char is signed, an umlaut would be negative and be trimmed
            // like a blank.
            while (!name.isEmpty() && uint8_t(name.front()) <= 32)
                name.remove(0, 1);
            while (!name.isEmpty() && uint8_t(name.back()) <= 32)
                name.chop(1);
            evt.BufferAddC(kGenBuch);
            evt.BufferAddS(name);
            evt.BufferAddC(kGenUmbruch);
            evt.BufferAddC(kGenKapitel);
            evt.BufferAddS(nummer);
            evt.BufferAddC(kGenUmbruch);
            if (name != letzterName)
                GlobalLog(QStringLiteral("  ") + ansiToUnicode(name));
            letzterName = name;
            continue;
        }
        evt.BufferAddC(kGenVers);
        qsizetype i = 0;
        while (i < n && stueck[i] == ' ')
            ++i;
        // Copies digits and dots plus the first byte after them, so "3 Am Anfang" gives the number
        // with its blank, and the text starts at Am. One further blank would be skipped.
        while (i < n) {
            const char b = stueck[i++];
            evt.BufferAddC(uint8_t(b));
            if (b != '.' && !genZiffer(b))
                break;
        }
        if (i < n && stueck[i] == ' ')
            ++i;
        evt.BufferAddC(kGenVersText);
        if (Griechisch)
            evt.BufferAddC(kGenGriechisch);
        for (; i < n; ++i) {
            const auto b = uint8_t(stueck[i]);
            if (b != '\r' && b != '\n')
                textByte(b);
        }
        if (!zeilenende) {
            while (evt.Buffer->Laenge < evt.Buffer->Kapazitaet) {
                c = liesByte();
                if (c == 10)
                    break;
                if (c == kGenEnde) {
                    // Ends the outer loop only after this verse has been written below.
                    ende = true;
                    break;
                }
                if (c != '\r')
                    textByte(c);
            }
        }
        evt.BufferAddC(0);
        if (evt.Abgeschnitten())
            GlobalLog(QStringLiteral("Vers zu lang, gekürzt: ") + ansiToUnicode(stueck.trimmed()));
        evt.WriteBuffer();
        // Keeps the window alive and takes a cancel between verses.
        WarteSchrittMitAbbruch();
    }
    // The closing record with its end marks follows even when an error or a cancel has ended the
    // loop.
    evt.BufferAddC(kGenEnde);
    evt.BufferAddC(kGenEnde);
    evt.BufferAddC(0);
    evt.WriteBuffer();
}

// Works in two passes: the source is converted in memory and saved as an ebt file beside it, then
// that file is copied into the target record by record. Each name check has to precede the write
// it guards.
void TOlbGen::tagsUmwandeln(const QString &Quelle)
{
    const QString ebt = genMitEndung(Quelle, QStringLiteral("ebt"));
    const QString log = genMitEndung(Quelle, QStringLiteral("log"));
    if (genGleicheDatei(Quelle, ebt)) {
        // The converted file would overwrite its own source.
        SetzeFehlerMitText(feDateiDefekt, Quelle);
        return;
    }
    if (!genGleicheDatei(Quelle, log)) {
        QFile leer;
        if (DateiSchreibenOeffnen(leer, log))
            leer.close();
        if (HoleFehler() != 0)
            return;
    }
    if (!DateiOlb.Init(Quelle, false))
        return;
    DateiOlb.Positioniere(0);
    QByteArray aus;
    bool zeilenende = false;
    int saetze = 0;
    // A line end is held back until more text of the same record follows. Several in a row thus
    // become one code 29, and those before a record mark or the end vanish: a, two line ends, b
    // gives a, 29, b.
    auto schreibe = [&](QByteArrayView b) {
        if (zeilenende)
            aus += char(kGenUmbruch);
        zeilenende = false;
        aus += b;
    };
    auto naechstes = [this] { return DateiOlb.LiesByte(); };
    while (HoleFehler() == 0) {
        const uint8_t c = DateiOlb.LiesByte();
        if (c == kGenEnde)
            break;
        if (c == kGenSatzmarke) {
            ++saetze;
            GlobalLog(QString::number(saetze) + QChar(1));
            zeilenende = false;
            aus += char(0);
        } else if (c == 10) {
            zeilenende = true;
        } else if (c == 13) {
        } else if (c == 9) {
            schreibe(QByteArray(1, char(17)));
        } else if (c == '|') {
            const uint8_t t = DateiOlb.LiesByte();
            if (t == kGenEnde)
                break;
            schreibe(genTagCode(t, naechstes));
        } else {
            schreibe(QByteArray(1, char(c)));
        }
    }
    DateiOlb.Done();
    // Neither a raw 26 nor one right after a bar gets into aus, since both end the loop, so the
    // second pass can stop at the first 26 it meets.
    aus += char(0);
    aus += char(kGenEnde);
    if (HoleFehler() != 0)
        return;
    QFile f;
    if (!DateiSchreibenOeffnen(f, ebt))
        return;
    // Flushed here so that a failed write shows before the file is read back.
    if (f.write(aus) != aus.size() || !f.flush()) {
        SetzeDateiFehler(feSchreibfehler, ebt, int(f.error()));
        return;
    }
    f.close();

    if (!DateiOlb.Init(ebt, false))
        return;
    DateiOlb.Positioniere(0);
    TEvtDatei &evt = *DateiEvt;
    while (HoleFehler() == 0) {
        const uint8_t c = DateiOlb.LiesByte();
        evt.BufferAddC(c);
        if (c == 0)
            evt.WriteBuffer();
        if (c == kGenEnde)
            break;
    }
    DateiOlb.Done();
}

void TOlbGen::IndexErzeugen(const QString &Verzeichnis, const QString &Durchgaenge, int Flag,
                            int32_t BibNr)
{
    LoescheFehler();
    const TBibPfade pfade = GenerierungsPfade(Verzeichnis);
    ITextgenerierungWerke *werke = GlobalTextgenerierungWerke.get();
    // The wanted work has to stand first in the list: Werk counts from one, and the code below
    // takes Werk(1) and compares its number.
    if (werke)
        werke->Laden(true, true, {{BibNr, exGen}, {302, exData}, {300, exData}}, pfade);
    GlobalLog(QStringLiteral("Verzeichnis(se):") + Verzeichnis);
    GlobalLog(QStringLiteral("Textausgabe Nr.:") + QString::number(BibNr));
    GlobalLog(QStringLiteral("Durchgänge     :") + Durchgaenge);
    if (HoleFehler() != 0) {
        GlobalLog(QStringLiteral("Fehler: ") + QString::number(HoleFehler()) + QLatin1Char(' ')
                  + QStringLiteral("Bibeln^.Init"));
    } else {
        TBibel *erstes = werke && werke->AnzBib() > 0 ? werke->Werk(1) : nullptr;
        if (!erstes) {
            SetzeFehler(feKeinWerk);
            GlobalLog(QStringLiteral("Fehler: ") + QLatin1Char(' ')
                      + QStringLiteral("Bibel nicht gefunden"));
        } else if (erstes->BibNr != BibNr) {
            // Another work's index is never rebuilt in its place.
            SetzeFehlerMitText(feKeinWerk, QStringLiteral("XBibeln[1].BibNr <> Bib"));
        } else {
            erstes->MakeBax(Durchgaenge, Flag != 0);
        }
    }
    if (werke)
        werke->Freigeben();
    GenerierungAbschliessen();
}

void TOlbGen::KonkordanzErzeugen(const QString &Verzeichnis, int32_t BibNr, bool Intern,
                                 uint8_t KonNr)
{
    // An error left over from an earlier run would otherwise stop the build at the test after
    // loading.
    FehlerZuruecksetzen();
    const TBibPfade pfade = GenerierungsPfade(Verzeichnis);
    ITextgenerierungWerke *werke = GlobalTextgenerierungWerke.get();
    if (werke)
        werke->Laden(false, true, {{BibNr, exGen}, {246, exAlt2}, {59, exAlt2}}, pfade);
    if (HoleFehler() == 0) {
        TBibel *erstes = werke && werke->AnzBib() > 0 ? werke->Werk(1) : nullptr;
        if (!erstes)
            SetzeFehler(feKeinWerk);
        else if (erstes->BibNr != BibNr)
            // Another work's concordance is never rebuilt in its place.
            SetzeFehlerMitText(feKeinWerk, QStringLiteral("XBibeln[1].BibNr <> Bib"));
        else
            erstes->GenBaw(KonNr, Intern);
    }
    if (werke)
        werke->Freigeben();
    GenerierungAbschliessen();
}

void TOlbGen::GenerierungAbschliessen()
{
    // Only reads the last error and leaves it set, so a caller such as ModulAktualisieren can
    // still test it afterwards.
    const int32_t f = HoleFehler();
    if (f == 0)
        GlobalLog(QStringLiteral("Ohne Fehler Fertig"));
    else if (f == feAbgebrochen)
        GlobalLog(QStringLiteral("Abgebrochen"));
    else
        GlobalLog(QStringLiteral("Wegen Fehler beendet"));
    GlobalLog(QStringLiteral("###Save###"));
}
