/*
 * Builds a text file and its verse index from a verse list, and reads such lists from
 * tab-separated text. The build goes from import notation through a converted file to the
 * scrambled one. The converted bytes are also kept in memory, because record offsets are counted
 * there, each record ending at a NUL byte. Those offsets go into a pass file from which TBax
 * generates the index. Scrambling comes last and clears away the intermediate files. Standard
 * exceptions and global error codes both end up as false with a message.
 */
#include "tests/support/fixture_work.h"

#include "core/code_pages.h"
#include "core/text_codec.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_import.h"
#include "textengine/format/verse_index.h"

#include <QFile>

namespace {

// Gives false so that a caller can report and leave in one return statement; with a null error the
// message is dropped.
bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool convertFixtureImport(const QString &base, const QByteArray &import, QByteArray &plain,
                          QString *error)
{
    const QString importFile = base + QStringLiteral(".txt");
    const QString ebt = base + QStringLiteral(".ebt");
    if (!writeFileAtomic(importFile, import))
        return fail(error, QStringLiteral("cannot write ") + importFile);
    // Exceptions derived from std::exception become a message; other types pass through to the
    // caller. The import file stays on disk after a failure.
    try {
        TextDateiKonvertieren(importFile, ebt);
    } catch (const std::exception &e) {
        return fail(error, QString::fromUtf8(e.what()));
    }
    if (!readFileBytes(ebt, plain))
        return fail(error, QStringLiteral("cannot read ") + ebt);
    return true;
}

bool readFixtureText(const QString &fileName, QString &header, std::vector<FixtureVerse> &verses,
                     QString *error)
{
    QByteArray raw;
    if (!readFileBytes(fileName, raw))
        return fail(error, QStringLiteral("cannot read ") + fileName);
    const QStringList lines = splitLines(decodeText(raw, TextEncoding::Utf8));
    // Emptied before parsing, so after a malformed line the caller holds the entries read up to
    // that line.
    header.clear();
    verses.clear();
    int n = 0;
    for (const QString &line : lines) {
        ++n;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The first tab is the separator; later tabs belong to the verse text.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            return fail(error, QStringLiteral("line %1: no tab").arg(n));
        const QString head = line.left(tab);
        const QString text = line.mid(tab + 1);
        if (head == QLatin1String("Kopf")) {
            header = text;
            continue;
        }
        const QStringList nums = head.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = nums.size() == 3;
        int v[3] = {};
        // Stops at the first bad number. The bound of 255 keeps the uint8_t casts below lossless:
        // "1 256 3" is refused, where a bare cast would store chapter 0.
        for (int i = 0; ok && i < 3; ++i) {
            v[i] = nums[i].toInt(&ok);
            ok = ok && v[i] >= 0 && v[i] <= 255;
        }
        if (!ok)
            return fail(error, QStringLiteral("line %1: bad passage").arg(n));
        verses.push_back({uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), text});
    }
    return true;
}

QByteArray startFixtureImport(const QString &folder, const QString &kompname, const QString &header,
                              const std::vector<FixtureVerse> &verses, FixtureWork &out)
{
    // Drops the records and positions of an earlier build, since the builders append to them. For
    // the same reason verses must not refer to out.verses: this line would empty it before it is
    // copied below.
    out = FixtureWork{};
    out.folder = folder;
    out.kompname = kompname;
    out.verses = verses;
    const QString base = folder + QLatin1Char('/') + kompname;
    out.evt = base + QStringLiteral(".evt");
    out.bax = base + QStringLiteral(".bax");
    // Every record ends with "¤"; a line feed right before it is dropped by
    // the converter, so one record per line stays readable.
    QByteArray import = unicodeToAnsi(QStringLiteral("Version=1 ") + header);
    import += "\n\xA4";
    return import;
}

bool finishFixtureText(const FixtureWork &out, QString *error)
{
    const QString base = out.folder + QLatin1Char('/') + out.kompname;
    const QString ebt = base + QStringLiteral(".ebt");
    try {
        DateiVerwuerfeln(ebt, out.evt);
    } catch (const std::exception &e) {
        return fail(error, QString::fromUtf8(e.what()));
    }
    // Reached only once scrambling has worked, so a failure leaves both intermediate files in the
    // folder.
    QFile::remove(ebt);
    QFile::remove(base + QStringLiteral(".txt"));
    return true;
}

bool buildFixtureWork(const QString &folder, const QString &kompname, const QString &header,
                      const std::vector<FixtureVerse> &verses, FixtureWork &out, QString *error)
{
    QByteArray import = startFixtureImport(folder, kompname, header, verses, out);
    const QString base = folder + QLatin1Char('/') + kompname;
    out.passFile = base + QStringLiteral(".ps2");
    for (const FixtureVerse &v : verses) {
        if (v.text == QLatin1String("="))
            continue; // shares the record of the verse before
        import += unicodeToAnsi(v.text);
        import += "\n\xA4";
    }
    QByteArray plain;
    if (!convertFixtureImport(base, import, plain, error))
        return false;

    // Record starts: after the header record, one per verse.
    qsizetype pos = plain.indexOf('\0') + 1;
    QByteArray pass;
    // Start of the latest record read, which a "=" verse reuses. If plain holds H, NUL, a, b, NUL,
    // c, NUL and the verses are ab, =, c, the starts become 2, 2, 5 and the records ab, ab, c.
    qsizetype previous = pos;
    for (const FixtureVerse &v : verses) {
        qsizetype start = pos;
        if (v.text == QLatin1String("=") && !out.records.empty()) {
            start = previous;
            out.records.push_back(out.records.back());
        } else {
            const qsizetype end = plain.indexOf('\0', pos);
            if (end < 0)
                return fail(error, QStringLiteral("converted text ends early"));
            out.records.push_back(plain.mid(pos, end - pos));
            previous = pos;
            pos = end + 1;
        }
        out.positions.push_back(int32_t(start));
        // A line gives book, chapter, verse and offset: verse 3 of book 1, chapter 1 at offset 57
        // becomes "1 1 3 57". Verses sharing a record repeat its offset.
        pass += QByteArray::number(v.B) + ' ' + QByteArray::number(v.K) + ' '
                + QByteArray::number(v.V) + ' ' + QByteArray::number(start) + "\r\n";
    }
    if (!writeFileAtomic(out.passFile, pass))
        return fail(error, QStringLiteral("cannot write ") + out.passFile);

    LoescheFehler();
    TBax bax;
    bax.Generate(out.passFile, 0);
    // The index is written only when generation set no error, so the single check below covers
    // both steps.
    if (HoleFehler() == 0)
        bax.WriteFile(out.bax);
    if (HoleFehler() != 0) {
        const QString msg =
            QStringLiteral("index: error %1 %2").arg(HoleFehler()).arg(GlobalFehlerText.get());
        LoescheFehler();
        return fail(error, msg);
    }
    return finishFixtureText(out, error);
}

TBibDesc fixtureDescriptor(const QString &kompname, int32_t bibNr, uint8_t bmin, uint8_t bmax)
{
    TBibDesc d;
    d.BibNr = bibNr;
    d.Kompname = kompname;
    d.Textkuerzel = kompname.left(kTextkuerzelMax);
    d.LName = QStringLiteral("Testausgabe ") + kompname;
    d.Sprache = 1;
    d.BMin = bmin;
    d.BMax = bmax;
    d.Ist.Einschliessen(tis2Ansi);
    d.Ist.Einschliessen(tis2EvtHeader);
    d.Ist.Einschliessen(tisAktiv);
    return d;
}

std::unique_ptr<FixtureTextWork> openFixtureWork(const QString &folder, TBibDesc *desc,
                                                 bool readWrite)
{
    auto werk = std::make_unique<FixtureTextWork>();
    // make_unique runs just the constructor, so both setup calls are made by hand, Create before
    // AfterConstruction.
    werk->Create(nullptr, folder, readWrite, desc);
    werk->AfterConstruction();
    return werk;
}
