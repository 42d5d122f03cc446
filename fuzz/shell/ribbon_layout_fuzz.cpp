// The ribbon layout reader of "Menüband.ini" on arbitrary bytes.
#include "platform/ui/ribbon.h"
#include "tests/support/test_application.h"

#include <QAction>
#include <QApplication>
#include <cstdint>
#include <cstdlib>

namespace {
// One ribbon with four tabs, each holding one group and one action, is built on the first call and
// kept. Every input is then loaded into that same ribbon as a layout, so a result can also depend
// on the inputs before it.
platform::Ribbon *ribbon()
{
    static platform::Ribbon *r = [] {
        testApplication("fuzz");
        auto *rb = new platform::Ribbon;
        rb->addContext(0, QStringLiteral("Textanzeige"), Qt::green);
        for (const char *name : {"Datei", "Start", "Fenster", "Notizen"}) {
            const int t = rb->addTab(QString::fromLatin1(name), QString::fromLatin1(name),
                                     QStringLiteral("D"),
                                     QLatin1String(name) == QLatin1String("Notizen") ? 0 : -1);
            const int g = rb->addGroup(t, QStringLiteral("Gruppe"));
            rb->addAction(t, g, new QAction(QStringLiteral("&Neu"), rb), QStringLiteral("N"));
        }
        return rb;
    }();
    return r;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    platform::Ribbon *r = ribbon();
    QString error;
    r->loadLayoutData(QByteArray(reinterpret_cast<const char *>(data), int(size)), &error);
    // An even input length shows context 0 and an odd one hides it, so currentTab() is asked in
    // both states.
    r->setContextVisible(0, size % 2 == 0);
    (void)r->currentTab();
    return 0;
}
