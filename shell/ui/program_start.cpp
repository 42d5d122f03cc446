#include "shell/ui/program_start.h"

#include "core/command_line.h"
#include "core/di_container.h"
#include "core/font_registry.h"
#include "core/ini_engine.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/step_log.h"
#include "core/ui/task_dialog.h"
#include "platform/ui/qt_font_metrics.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/data_module.h"
#include "shell/ui/input_widget.h"
#include "shell/ui/main_window.h"
#include "shell/ui/picture_widget.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/widget_framework.h"
#include "textengine/works/engine_services.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

// Owns the language object of the run; TLang points GlobalLang at itself
// while it lives.
std::unique_ptr<TLang> languageOwner;

// Qt's own texts (file dialogs, standard buttons, key names in menus) in
// German like the rest of the program; installed once per process.
void qtUebersetzungLaden()
{
    static QTranslator *deutsch = nullptr;
    if (deutsch || !qApp)
        return;
    auto *t = new QTranslator(qApp);
    if (!t->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        LogText(QStringLiteral("#Qt-Übersetzung qtbase_de nicht gefunden"));
        delete t;
        return;
    }
    QCoreApplication::installTranslator(t);
    deutsch = t;
}

} // namespace

void RegistriereShellWidgets()
{
    // The widget classes register themselves as they are built; the
    // factory exists before the first of them.
    WidgetFactorySicherstellen();
    RegistriereTextfensterWidgets();
    RegistriereGrafikWidget();
}

void TProgrammLauf::Start(const QStringList &Argumente, const QString &Programmdatei)
{
    // Core reads the language table and the settings through these.
    installTextEngineServices();
    StartSchritt(QStringLiteral("RegisterWidgets"));
    RegistriereShellWidgets();
    StartSchritt(QStringLiteral("RegisterMainFormFactory"));
    GlobalDidYouKnowObtainer = std::make_shared<TDidYouKnowObtainer>();
    RegisterServices();
    if (!GlobalDiContainer.IsRegistered<ITskDlg>())
        RegistriereTaskDialoge();
    // A tips service put in place before the start (tests fix its clock) stays.
    if (!GlobalDiContainer.IsRegistered<IDidYouKnowManager>())
        RegistriereDidYouKnow();
    VerfuegbarkeitsDienstInstallieren();

    StartSchritt(QStringLiteral("InitApplication"));
    TProgPar::KommandozeileSetzen(Argumente);
    LogStartParameters(Argumente);
    QApplication::setApplicationName(QStringLiteral("Orvada"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvada"));
    qtUebersetzungLaden();
    // A freely licensed icon theme where the desktop names none; the
    // commands draw their own tiles for names the theme lacks.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        for (const char *thema : {"breeze", "Adwaita"})
            if (QDir(QStringLiteral("/usr/share/icons/") + QLatin1String(thema)).exists()) {
                QIcon::setThemeName(QString::fromLatin1(thema));
                break;
            }
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("accessories-dictionary")));
    ZeigeSplash(QString(), false);
    QCoreApplication::processEvents();

    StartSchritt(QStringLiteral("CreateLanguageAndFonts"));
    if (!GlobalLang)
        languageOwner = std::make_unique<TLang>();
    if (!GlobalFonts)
        GlobalFonts = std::make_unique<TMyFonts>();
    FontCanvas = std::make_unique<platform::QtFontCanvas>();
    GlobalFonts->SetCanvas(FontCanvas.get());

    StartSchritt(QStringLiteral("InitMainForms"));
    WidgetFactorySicherstellen();
    InitSettingsAndFolders(Argumente, Programmdatei);
    if (TSplashForm *s = GlobalSplash()) {
        s->SetImage();
        s->AddPunkt();
        s->ChangePunkt();
        s->ChangePunkt();
    }
    StartSchritt(QStringLiteral("CreateMainForms"));
    StartSchritt(QStringLiteral("TDmSkin"));
    StartSchritt(QStringLiteral("TDmDialog"));
    DmDialog = std::make_unique<TDmDialog>();
    StartSchritt(QStringLiteral("TDM_PngImage"));
    StartSchritt(QStringLiteral("TDM"));
    Dm = std::make_unique<TDM>();
    MainForm = std::make_unique<TVollMainForm>(Dm.get());
    MainForm->FormCreate();
    StartSchritt(QStringLiteral("TFensterListeDlg"));
    StartSchritt(QStringLiteral("TTxDruckvorschauDlg"));
    MainForm->AfterInit();
}

void TProgrammLauf::Ende()
{
    SchliesseSplash();
    ShutdownAfterRun([] {
        StartSchritt(QStringLiteral("GlobalWidgetFactory.Free"));
        GlobalWidgetFactory.reset();
    });
    MainForm.reset();
    Dm.reset();
    DmDialog.reset();
    StartSchritt(QStringLiteral("FreeLanguageAndFonts"));
    // The fonts first: they were made for the language.
    GlobalFonts.reset();
    FontCanvas.reset();
    languageOwner.reset();
    GlobalLang = nullptr;
    KonfigurationFreigeben();
    TProgPar::KommandozeileSetzen(QCoreApplication::arguments());
}

TProgrammLauf::TProgrammLauf() = default;

TProgrammLauf::~TProgrammLauf()
{
    // The registry must never keep measuring on a freed canvas.
    if (GlobalFonts && FontCanvas)
        GlobalFonts->SetCanvas(nullptr);
}

int MainBlock(QApplication &App, const QStringList &Argumente)
{
    return MainBlock(App, Argumente, QApplication::applicationFilePath());
}

int MainBlock(QApplication &App, const QStringList &Argumente, const QString &Programmdatei)
{
    TProgrammLauf lauf;
    int code = 0;
    try {
        lauf.Start(Argumente, Programmdatei);
        lauf.MainForm->show();
        StartSchritt(QStringLiteral("Application.Run"));
        code = App.exec();
    } catch (const EIniFileError &e) {
        // A settings file that cannot be read ends the start with its message;
        // going on with the defaults would overwrite the user's settings.
        // The language is chosen in the settings, so its table may not be read yet.
        SchliesseSplash();
        MeldungFehler(FehlermeldungMitText(e.Nr(), e.Datei()));
        lauf.Ende();
        return 1;
    } catch (...) {
        lauf.Ende();
        throw;
    }
    lauf.Ende();
    return code;
}
