/*
 * Turns a verse list into a scrambled text and, on request, an index generated from the labels
 * inside that text. The import notation is built in memory and converted, then the converted
 * records are walked in step with the verse list to note where each verse landed. The index step
 * opens the scrambled text read-write, so the text has to be finished first. Failures come back as
 * false with a message, and the global error state is translated into that form too.
 */
#include "tests/support/fixture_passes.h"

#include "core/code_pages.h"
#include "core/text_codec.h"
#include "core/vocabulary/last_error.h"
#include "textengine/references/passage_labels.h"
#include "textengine/format/text_import.h"

#include <QFile>

namespace {

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool writeLabelledVerseText(const QString &folder, const QString &kompname, const QString &header,
                            const std::vector<FixtureVerse> &verses, FixtureWork &out,
                            QString *error)
{
    QByteArray import = startFixtureImport(folder, kompname, header, verses, out);
    const QString base = folder + QLatin1Char('/') + kompname;
    // No uint8_t equals -1, so the first verse opens a book and a chapter whatever its numbers
    // are, 0 included.
    int b = -1, k = -1;
    std::vector<bool> mitSatz;
    for (const FixtureVerse &v : verses) {
        QString satz;
        if (v.B != b)
            satz += QStringLiteral("|B") + StandardBuchLangname(v.B) + QStringLiteral("|N");
        // A new book forces a chapter label even when the number stays the same: going from book 1
        // chapter 1 to book 2 chapter 1 still writes |K1.
        if (v.B != b || v.K != k)
            satz += QStringLiteral("|K") + QString::number(v.K);
        b = v.B;
        k = v.K;
        mitSatz.push_back(v.text != QLatin1String("="));
        if (v.text == QLatin1String("="))
            continue;
        satz += QStringLiteral("|V") + QString::number(v.V) + QStringLiteral("|N ") + v.text;
        import += unicodeToAnsi(satz);
        import += "\n\xA4";
    }
    QByteArray plain;
    if (!convertFixtureImport(base, import, plain, error))
        return false;
    qsizetype pos = plain.indexOf('\0') + 1;
    qsizetype previous = pos;
    for (size_t i = 0; i < verses.size(); ++i) {
        // A "=" verse takes no record from the converted text, so pos stays put. With records at 2
        // and 5 and the verses a, =, b the positions become 2, 2, 5.
        if (!mitSatz[i] && !out.records.empty()) {
            out.positions.push_back(int32_t(previous));
            out.records.push_back(out.records.back());
            continue;
        }
        const qsizetype end = plain.indexOf('\0', pos);
        if (end < 0)
            return fail(error, QStringLiteral("converted text ends early"));
        out.records.push_back(plain.mid(pos, end - pos));
        out.positions.push_back(int32_t(pos));
        previous = pos;
        pos = end + 1;
    }
    return finishFixtureText(out, error);
}

std::unique_ptr<FixturePassWork> openFixturePassWork(const QString &folder, TBibDesc *desc,
                                                     bool readWrite)
{
    auto werk = std::make_unique<FixturePassWork>();
    werk->Create(nullptr, folder, readWrite, desc);
    werk->AfterConstruction();
    return werk;
}

bool buildFixtureWorkWithPasses(const QString &folder, const QString &kompname,
                                const QString &header, const std::vector<FixtureVerse> &verses,
                                TBibDesc &desc, FixtureWork &out, QString *error, bool keepFiles)
{
    if (!writeLabelledVerseText(folder, kompname, header, verses, out, error))
        return false;
    // An error left over from earlier work would be taken for a failure of MakeBax, because
    // HoleFehler is what decides about success below.
    LoescheFehler();
    auto werk = openFixturePassWork(folder, &desc, true);
    werk->MakeBax(QString(), keepFiles);
    if (HoleFehler() != 0) {
        // Number and text are read before LoescheFehler resets the global state.
        const QString msg =
            QStringLiteral("passes: error %1 %2").arg(HoleFehler()).arg(GlobalFehlerText.get());
        LoescheFehler();
        return fail(error, msg);
    }
    out.passFile = werk->SchreibDateiExtName(QStringLiteral("ps2"));
    return true;
}
