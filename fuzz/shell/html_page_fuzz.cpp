// An HTML page on arbitrary bytes, read as the HTML widget reads a page
// from disk: decoded, shown in the viewer, its program links read and its
// picture names resolved inside the page's folder, then described for the
// clipboard.
#include "shell/ui/html_widget.h"
#include "tests/support/test_application.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>

#include <cstddef>
#include <cstdint>

namespace {

struct Seite {
    QTemporaryDir dir;
    THTMLViewer *viewer;
    THtmlHelper *helper;
    int n = 0;
    Seite()
    {
        testApplication("fuzz");
        viewer = new THTMLViewer;
        helper = new THtmlHelper(viewer, nullptr);
        viewer->OnImageRequest = [this](const QString &Src) {
            return helper->HTMLViewerImageRequest(Src);
        };
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Seite *s = new Seite; // lives to the end of the run, like a window
    // A new name each time, so that the page is read again.
    const QString datei = s->dir.filePath(QStringLiteral("seite%1.htm").arg(s->n++ % 2));
    {
        QFile f(datei);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    TVerweisInfo info;
    info.FText = datei;
    s->helper->ZeigeAn(info);
    for (QTextBlock b = s->viewer->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QString ziel = it.fragment().charFormat().anchorHref();
            TVerweisInfo link;
            if (!ziel.isEmpty() && !ProgrammLinkLesen(ziel, link))
                (void)DateiImOrdner(s->dir.path(), ziel);
        }
    (void)CfHtml10Erzeugen(HtmlMitZeichensatz(s->helper->LastHtmlCode));
    s->helper->ImageStreams.clear();
    return 0;
}
