// Deinstall: removes the installation of its folder after the user has
// chosen what to remove, with a dry run first and a removal protocol.

#include "core/di_container.h"
#include "core/step_log.h"
#include "core/ui/task_dialog.h"
#include "core/user_data_folder.h"
#include "platform/special_folders.h"
#include "uninstaller/start_parameters.h"
#include "uninstaller/ui/deinstall_form.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QStringList argumente;
    for (int i = 0; i < argc; ++i)
        argumente << QString::fromLocal8Bit(argv[i]);
    // The uninstaller always logs, into the user's private temporary folder:
    // a fixed shared folder would let another user plant a link there.
    SetLogFolder(platform::privateTempFolder());
    const TProgPar progPar(argumente);

    RegistriereOrdnerDienste(GlobalDiContainer);
    RegistriereTaskDialoge();
    StartLog();
    LogStartParameters(argumente);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavro - Deinstallation"));
    auto form = std::make_unique<TDeinstallForm>();
    form->show();
    app.exec();
    form->hide();
    return 0;
}
