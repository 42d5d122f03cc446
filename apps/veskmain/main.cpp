// The main program: hands its command line to a running instance, or runs.
#include "core/single_instance.h"
#include "shell/ui/program_start.h"

#include <QApplication>

int main(int argc, char **argv)
{
    CheckRunningInstance(argc, argv);
    QApplication app(argc, argv);
    return MainBlock(app, QApplication::arguments());
}
