// Opening and saving a ".txm" document of 100 pages: text in paragraphs
// with bold and coloured words, a field in every fifth paragraph and a
// table of twenty rows, made here through the control itself.
#include "bench/widget_bench_main.h"
#include "wordproc/ui/tav_text_control.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QFont>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// The smoke run of the tests makes a tenth of the document.
int zielSeiten() { return std::getenv("VESK_BENCH_SMOKE") ? 10 : 100; }

// Builds the document once and keeps its file and page count for both benchmarks. dir stands
// before datei because members are initialised in this order and datei takes its path from dir.
struct Dokument {
    QTemporaryDir dir;
    QString datei;
    int seiten = 0;

    Dokument() : datei(dir.filePath(QStringLiteral("bench.txm")))
    {
        TTavTXTextControl tx;
        QTextCursor c(tx.Dokument());
        QTextCharFormat fett;
        fett.setFontWeight(QFont::Bold);
        QTextCharFormat farbig;
        farbig.setForeground(QColor(0, 0, 160));
        const QString satz = QStringLiteral(
            "Im Anfang war das Wort, und das Wort war bei Gott, und Gott war das Wort. ");
        int absatz = 0;
        // Pages are counted after whole batches of 200 paragraphs, so the document may end
        // somewhat above the target. absatz runs on across the batches, so the table at paragraph
        // 100 is inserted once, in the first batch.
        while (seiten < zielSeiten()) {
            for (int i = 0; i < 200; ++i, ++absatz) {
                c.insertBlock();
                c.insertText(QStringLiteral("Absatz %1: ").arg(absatz), fett);
                c.insertText(satz + satz, QTextCharFormat());
                c.insertText(QStringLiteral("Joh 1,1"), farbig);
                if (absatz % 5 == 0) {
                    // FieldInsert is given no position, so the control's own cursor is set to c
                    // first; afterwards c goes back to the end, where the next paragraph belongs.
                    tx.Editor()->setTextCursor(c);
                    const int id = tx.FieldInsert(QStringLiteral(" <leeres Feld>"));
                    TTxFeldData R;
                    R.VerweisTyp = vtSuche;
                    R.VerweisName = QStringLiteral("FeldSuche_%1_1").arg(absatz);
                    R.VerweisInhalt = QStringLiteral("$T|%b=Lesung|%z=Textverarbeitung");
                    tx.SetzeFeldDaten(R, id);
                    c.movePosition(QTextCursor::End);
                }
                if (absatz == 100) {
                    tx.Editor()->setTextCursor(c);
                    tx.TableInsert(20, 3, -1, 10);
                    c.movePosition(QTextCursor::End);
                }
            }
            seiten = tx.CurrentPages();
        }
        tx.SaveFileTxm(datei, 3);
    }
};

Dokument &dokument()
{
    // Built at the first call, when main already has its application object, and kept for later
    // calls, so the building falls outside the timed loops.
    static Dokument *d = new Dokument;
    return *d;
}

void BM_TxmOeffnen(benchmark::State &state)
{
    Dokument &d = dokument();
    // One control serves all rounds, so from the second round on it already holds the document
    // when it loads.
    TTavTXTextControl tx;
    for (auto _ : state) {
        if (!tx.LoadFileTxm(d.datei, false, 3)) {
            state.SkipWithError("load failed");
            return;
        }
        benchmark::DoNotOptimize(tx.Dokument()->characterCount());
    }
    state.counters["pages"] = d.seiten;
}

void BM_TxmSpeichern(benchmark::State &state)
{
    Dokument &d = dokument();
    TTavTXTextControl tx;
    tx.LoadFileTxm(d.datei, false, 3);
    // Saving goes to a second file, so the one that BM_TxmOeffnen reads stays as it was built.
    const QString ziel = d.dir.filePath(QStringLiteral("kopie.txm"));
    for (auto _ : state) {
        if (!tx.SaveFileTxm(ziel, 3)) {
            state.SkipWithError("save failed");
            return;
        }
    }
    state.counters["pages"] = d.seiten;
}

BENCHMARK(BM_TxmOeffnen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TxmSpeichern)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return widgetBenchMain(argc, argv); }
