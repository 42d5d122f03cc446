// A help source (".ewf") on arbitrary bytes, as the help reads one from a
// module: the topic index, the source filter, each topic's lines through
// the line conditions into an HTML page, and, for small sources, the whole
// compilation into a help folder with every topic looked up again.
#include "core/vocabulary/last_error.h"
#include "settings/help_html.h"
#include "settings/help_work.h"
#include "textengine/format/text_import.h"

#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

const QByteArray kVerfuegbar = " VeskHelp Kfg Deutsch Lied ";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray quelle(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> index = ThemenIndexZeilen(quelle);
    for (const QByteArray &z : index)
        (void)TVeskHelpHtml::TopicZeileZuAuftrennen(z);
    QList<QByteArray> gefiltert = HilfeQuelleZeilen(quelle);
    HilfeQuelleFiltern(kVerfuegbar, gefiltert);
    (void)HilfeBedingungErfuellt(kVerfuegbar, quelle.left(200));

    // Each record of the converted text as a topic, its line breaks as the
    // help work reads them.
    TVeskHelpHtml seiten;
    QByteArray text = konvertiereEscapeText(quelle);
    text.replace('\x12', '\x1D');
    for (const QByteArray &thema : text.split('\0')) {
        QList<QByteArray> z = thema.split('\x1D');
        TVeskHelpHtml::BedingungenAnwenden(z, kVerfuegbar);
        (void)seiten.ZeilenZuHtml(z, kVerfuegbar);
    }

    if (size <= 2048) {
        static QTemporaryDir dir; // removed again when the run ends
        try {
            HilfeQuelleSchreiben(dir.path(), kVerfuegbar, quelle);
            HilfeUebersetzen(dir.path(), kVerfuegbar);
            if (auto w = HilfeOeffnen(dir.path(), false, kVerfuegbar)) {
                for (const QByteArray &z : w->TopicListeKomplett) {
                    const THilfeTopic t = TVeskHelpHtml::TopicZeileZuAuftrennen(z);
                    (void)w->HilfeZuHTML(QString::fromLatin1(t.Kennung));
                }
                QStringList woerter;
                QList<QByteArray> titel;
                w->HilfeSuchen(QStringLiteral("A*"), woerter, titel);
            }
        } catch (const EHilfeFehler &) {
            // A broken source is refused with its error.
        }
    }
    LoescheFehler();
    return 0;
}
