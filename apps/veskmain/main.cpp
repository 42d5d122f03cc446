// The main program: hands its command line to a running instance, or runs.
#include "core/single_instance.h"
#include "shell/ui/program_start.h"
#include "textmodules/adapter_registry.h"

#include <QApplication>

int main(int argc, char **argv)
{
    CheckRunningInstance(argc, argv);
    // Every adapter class is in the work factory before any work is loaded.
    RegistriereTextmodule();
    QApplication app(argc, argv);
    return MainBlock(app, QApplication::arguments());
}
