// Norvex: converts the old address-card table "Adresskartei.ff2" of a folder
// into the data packet "Adresskartei.xml". With a folder argument it converts
// without a window; without one it shows its window.

#include "converter/program/norvex_conversion.h"
#include "converter/ui/form_norvex.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    if (argc > 1) {
        QCoreApplication app(argc, argv);
        // Only the first argument counts.
        const QString folder = QCoreApplication::arguments().at(1);
        NorvexConversion conversion;
        // No window shows the rows: they go straight into the packet.
        conversion.setKeepRows(false);
        QString error;
        if (!conversion.convert(folder, &error)) {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }
    QApplication app(argc, argv);
    TFormNorvex form;
    form.show();
    app.exec();
    return 0;
}
