// Builds a complete sample work from an import text ("Kopf<TAB>header", then
// "book chapter verse<TAB>text" lines in UTF-8) through the engine's own
// import, verse-index and word-index generation, and writes a contents file.
// Usage: vesk_make_sample <import text> <component name> <target folder>
// A component that has an adapter class of the text modules is built with
// it, so that its word indexes are the ones the adapter reads.
// The files are built in a scratch folder and moved into the target folder
// only when every step succeeded.

#include "core/code_pages.h"
#include "textengine/works/bible_work.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/text_import.h"
#include "textengine/format/verse_index.h"
#include "core/vocabulary/work_catalogue.h"
#include "textmodules/adapter_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

namespace {

// Serves components without an adapter class: main registers it under the component's class name
// when the factory knows none. Its one override routes verse reading to LiesVersKodiert, because
// by the time a work is opened here only the .evt form of the text is left.
class SampleBibel : public TBibel {
public:
    void Get_vers_buf(TTextAnsi &Daten) override { LiesVersKodiert(Daten); }
};

// The result is the exit code 1, so main can report and leave in one statement: return fail(...).
int fail(const QString &msg)
{
    std::fprintf(stderr, "vesk_make_sample: %s\n", qPrintable(msg));
    return 1;
}

// A write that stores fewer bytes than given counts as a failure, just like a file that cannot be
// opened.
bool schreiben(const QString &name, const QByteArray &data)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return fail(QStringLiteral(
            "usage: vesk_make_sample <import text> <component name> <target folder>"));
    const QString quelle = args[1];
    const QString kompname = args[2];
    const QString ziel = args[3];

    TBibDescTabelle tabelle = StandardBibDescTabelle();
    TBibDesc desc;
    // There is no break, so the last matching row wins. The row is copied, which keeps the index
    // settings made below out of the table. From here on desc.Kompname, in the table's spelling,
    // names the files, not the spelling typed by the user.
    for (TBibDesc *d : tabelle.Zeilen)
        if (d && d->Kompname.compare(kompname, Qt::CaseInsensitive) == 0)
            desc = *d;
    if (desc.Kompname.isEmpty())
        return fail(QStringLiteral("no descriptor for ") + kompname);
    if (desc.BawAnz == 0) {
        // One word index of the normal text, front-coded.
        desc.BawAnz = 1;
        desc.KonDesc[0] = TKonDesc{};
        desc.KonDesc[0].MinWortLen = 1;
        desc.KonDesc[0].Textarten = 1;
        desc.KonDesc[0].Flags = 0x0001;
    }

    QFile in(quelle);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot read ") + quelle);
    QString header;
    struct Vers {
        int b, k, v;
        QString text;
    };
    std::vector<Vers> verse;
    QTextStream ts(&in);
    ts.setEncoding(QStringConverter::Utf8);
    while (!ts.atEnd()) {
        const QString line = ts.readLine();
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Blank lines, lines starting with "#" and lines without a tab are passed over silently. A
        // line whose tab is there but whose head is not three parts ends the run further down.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || tab < 0)
            continue;
        const QString kopf = line.left(tab);
        if (kopf == QLatin1String("Kopf")) {
            header = line.mid(tab + 1);
            continue;
        }
        const QStringList bkv = kopf.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (bkv.size() != 3)
            return fail(QStringLiteral("bad line: ") + line);
        // Only the first tab separates, so further tabs stay in the verse text. The verses keep
        // the order of the import text, and the offset loop below depends on that.
        verse.push_back({bkv[0].toInt(), bkv[1].toInt(), bkv[2].toInt(), line.mid(tab + 1)});
    }

    QDir().mkpath(ziel);
    // The scratch folder lies inside the target folder, so the final renames stay within one
    // folder tree. It is deleted with its contents when main returns, which also clears up after
    // each early return.
    QTemporaryDir arbeit(ziel + QStringLiteral("/.sample-XXXXXX"));
    if (!arbeit.isValid())
        return fail(QStringLiteral("cannot create a scratch folder in ") + ziel);
    const QString base = arbeit.path() + QLatin1Char('/') + desc.Kompname;

    // Import text: the header record, then one record per verse, each ended by "¤".
    QByteArray import = unicodeToAnsi(QStringLiteral("Version=1 ") + header) + "\n\xA4";
    for (const Vers &v : verse)
        import += unicodeToAnsi(v.text) + "\n\xA4";
    if (!schreiben(base + QStringLiteral(".txt"), import))
        return fail(QStringLiteral("cannot write the import text"));
    try {
        TextDateiKonvertieren(base + QStringLiteral(".txt"), base + QStringLiteral(".ebt"));
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    QFile ebt(base + QStringLiteral(".ebt"));
    if (!ebt.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read the converted text"));
    const QByteArray plain = ebt.readAll();
    ebt.close();
    // The converted text holds one record after another, each ended by a zero byte. The first is
    // the header, so the first verse starts behind the first zero.
    qsizetype pos = plain.indexOf('\0') + 1;
    QByteArray pass;
    // Pairs the verses with the records by order alone. If the header's zero is at 9, pos starts
    // at 10; a first verse 1 1 1 of four bytes ends at 14, gives the line "1 1 1 10", and the next
    // verse starts at 15.
    for (const Vers &v : verse) {
        const qsizetype end = plain.indexOf('\0', pos);
        if (end < 0)
            return fail(QStringLiteral("converted text ends early"));
        pass += QByteArray::number(v.b) + ' ' + QByteArray::number(v.k) + ' '
                + QByteArray::number(v.v) + ' ' + QByteArray::number(pos) + "\r\n";
        pos = end + 1;
    }
    if (!schreiben(base + QStringLiteral(".ps2"), pass))
        return fail(QStringLiteral("cannot write the pass file"));
    // The error state is global, so it is cleared first; otherwise an older error would be taken
    // for one of the verse index.
    LoescheFehler();
    TBax bax;
    bax.Generate(base + QStringLiteral(".ps2"), 0);
    if (HoleFehler() == 0)
        bax.WriteFile(base + QStringLiteral(".bax"));
    if (HoleFehler() != 0)
        return fail(QStringLiteral("verse index: error %1 %2")
                        .arg(HoleFehler())
                        .arg(GlobalFehlerText.get()));
    try {
        // Needs the .ebt file, so it has to run before the loop below removes the intermediate
        // files.
        DateiVerwuerfeln(base + QStringLiteral(".ebt"), base + QStringLiteral(".evt"));
    } catch (const std::exception &e) {
        return fail(QString::fromUtf8(e.what()));
    }
    // The move at the end takes what lies in the scratch folder, so the intermediate files must be
    // gone by then.
    for (const char *ext : {".txt", ".ebt", ".ps2"})
        QFile::remove(base + QLatin1String(ext));

    QByteArray inh;
    {
        const QString name = QStringLiteral("T") + desc.Kompname;
        // The adapters have to be registered before the factory is asked; otherwise SampleBibel
        // would take the place of an existing adapter.
        RegistriereTextmodule();
        if (!GlobalWerkFabrik->GetClass(name))
            GlobalWerkFabrik->RegisterAct(werkKlasse<SampleBibel>(name));
        // The work lives in this inner block so that it is destroyed, and lets go of its files,
        // before they are moved.
        std::unique_ptr<TBibel> werk;
        try {
            werk = ErzeugeWerk(desc.Kompname, nullptr, arbeit.path(), true, &desc);
        } catch (const ETavroException &e) {
            return fail(e.Message());
        }
        if (!werk)
            return fail(QStringLiteral("cannot open the work"));
        // Index numbers start at 1, although their descriptions in KonDesc start at 0.
        for (uint8_t k = 1; k <= desc.BawAnz; ++k) {
            LoescheFehler();
            werk->GenBaw(k, false);
            if (HoleFehler() != 0)
                return fail(QStringLiteral("word index %1: error %2 %3")
                                .arg(k)
                                .arg(HoleFehler())
                                .arg(GlobalFehlerText.get()));
        }
        TStelle st = TStelle::Create(1, 255, 255, 255);
        LoescheFehler();
        werk->FirstBuch(st);
        // Stepping past the last book sets the error state, and that is the normal end of this
        // loop. The error is therefore cleared afterwards and not reported.
        while (HoleFehler() == 0) {
            inh += unicodeToAnsi(werk->HoleBuchLangname(st.B) + QLatin1Char('|')
                                 + werk->HoleBuchbezeichnung(st.B))
                   + "\r\n";
            werk->NextBuch(st);
        }
        LoescheFehler();
    }
    if (!schreiben(base + QStringLiteral(".inh"), inh))
        return fail(QStringLiteral("cannot write the contents file"));

    // Everything is built: move the files in, the contents file last so that
    // its presence marks a complete work.
    QStringList dateien = QDir(arbeit.path()).entryList(QDir::Files);
    dateien.removeAll(desc.Kompname + QStringLiteral(".inh"));
    dateien << desc.Kompname + QStringLiteral(".inh");
    for (const QString &d : dateien) {
        // Files whose name starts with "$" are not moved; they disappear with the scratch folder.
        if (d.startsWith(QLatin1Char('$')))
            continue;
        const QString nach = ziel + QLatin1Char('/') + d;
        // QFile::rename does not overwrite, so a file left from an earlier build has to go first.
        QFile::remove(nach);
        if (!QFile::rename(arbeit.path() + QLatin1Char('/') + d, nach))
            return fail(QStringLiteral("cannot move ") + d);
    }
    std::printf("vesk_make_sample: %s built in %s (%zu verses)\n", qPrintable(desc.Kompname),
                qPrintable(ziel), verse.size());
    return 0;
}
