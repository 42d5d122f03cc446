// The main-window logic's life cycle: creation, the steps while the main
// form loads and is created, after all forms exist, and when it closes.
#include "shell/ui/main_form_logic.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/ui/note_dialog.h"
#include "bibhandler/ui/text_presentation_dialog.h"
#include "bibhandler/ui/transfer_clipboard.h"
#include "bibhandler/export/word_processor_transfer.h"
#include "core/di_container.h"
#include "core/command_line.h"
#include "core/configuration_io.h"
#include "core/file_utils.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/step_log.h"
#include "core/tips.h"
#include "platform/ui/ribbon.h"
#include "shell/availability.h"
#include "shell/input_line_work.h"
#include "shell/startup.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/favourites_widget.h"
#include "shell/ui/help_hooks.h"
#include "shell/ui/input_widget.h"
#include "shell/ui/base_forms.h"
#include "shell/ui/component_pack_texts.h"
#include "shell/ui/edition_choice.h"
#include "shell/ui/template_assignment_dialog.h"
#include "shell/ui/main_form_internal.h"
#include "shell/ui/search_dialog_hook.h"
#include "shell/ui/settings_dialog_hook.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/main_window.h"
#include "shell/ui/media_hook.h"
#include "shell/ui/olb_import_hook.h"
#include "core/vocabulary/engine_hooks.h"
#include "textengine/format/file_access.h"
#include "textengine/works/bible_work.h"
#include "core/vocabulary/last_error.h"

#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

using main_form::appendName;
using main_form::folder;
using main_form::settings;
using main_form::settingsFile;
using main_form::widgetOf;

std::shared_ptr<IFensterKomm> GlobalFensterKomm;
// Turns true near the end of AfterInit, when layout, desktop and command line have been dealt
// with.
bool GlobalAnzeigeBereit = false;

// The same object is also kept in GlobalFensterKomm as a second shared owner. Callbacks that test
// this global for null therefore reach the main form for as long as the global holds it, even if
// the caller has let its own pointer go.
TMainFormFactory GlobalMainFormFactory =
    [](TVollMainForm *AM, TMainFormData *AMFD, TMainFormHelperMisc *AMFhMC,
       TMainFormHelperDX *AMFhDX) -> std::shared_ptr<IMainForm> {
    auto mf = std::make_shared<TMainForm>(AM, AMFD, AMFhMC, AMFhDX);
    GlobalFensterKomm = mf;
    return mf;
};

namespace {

// The main window as the command refresh sees it.
class TMainFormSymbolHost : public ISymbolHost {
public:
    // Built in the initialiser list of TMainForm, when that object is not complete yet. That works
    // because the constructor just stores the reference; the fields behind it are read later, when
    // a method is called.
    explicit TMainFormSymbolHost(TMainForm &AMF) : mf(AMF) {}
    TMainFormData &MFD() override { return *mf.MFD; }
    QWidget *MainForm() override { return mf.M; }
    // The input line's stand-in widget.
    QWidget *Eingabeframe() const override { return mf.M->findChild<TWidgetEingabe *>(); }
    uint8_t EditionswahlSlot() const override { return EingabeleisteUebers(); }
    void FensterleisteAktualisieren() override { mf.FensterleisteAktualisieren(); }
    void FkSetFunktionenVoll() override { mf.FkSetFunktionenVoll(); }
    // Counts a sub-window of whatever content, so it can be true while MdiWidgets gives an empty
    // list: that method leaves out windows whose content is no IWidget.
    bool MdiChildDa() const override
    {
        return mf.M->MdiArea && !mf.M->MdiArea->subWindowList().isEmpty();
    }
    // The active widget comes first and is not repeated. With sub-windows A, B, C in the list and
    // B active the result is B, A, C; with none active it is A, B, C.
    std::vector<IWidget *> MdiWidgets() const override
    {
        std::vector<IWidget *> r;
        if (!mf.M->MdiArea)
            return r;
        if (IWidget *a = widgetOf(mf.M->MdiArea->activeSubWindow()))
            r.push_back(a);
        for (QMdiSubWindow *w : mf.M->MdiArea->subWindowList())
            if (IWidget *i = widgetOf(w); i && (r.empty() || r.front() != i))
                r.push_back(i);
        return r;
    }
    IWidget *AktiverMdiWidget() const override
    {
        return mf.M->MdiArea ? widgetOf(mf.M->MdiArea->activeSubWindow()) : nullptr;
    }
    // Side windows that have no widget are left out, so the list can be shorter than the six
    // fields and a position in it does not tell which side window it is.
    std::vector<IWidget *> SeitenWidgets() const override
    {
        std::vector<IWidget *> r;
        for (IWidget *w : {mf.MFD->NebenfensterInhalt, mf.MFD->NebenfensterFavoriten,
                           mf.MFD->NebenfensterVerlauf, mf.MFD->NebenfensterAnzeige,
                           mf.MFD->NebenfensterKarte, mf.MFD->NebenfensterInfoI})
            if (w)
                r.push_back(w);
        return r;
    }
    TVeskAction *MainFormAction(const QString &Name) const override
    {
        return mf.M->aclMain->Find(Name);
    }
    void FkDoComponentsTB() override { mf.FkDoComponentsTB(); }
    void BarsAnhandActions() override { ::BarsAnhandActions(*mf.M->dxRibbon); }
    void BarSichtbar(const QString &Name, bool Visible) override
    {
        mf.M->BarSichtbar(Name, Visible);
    }
    // Qt counts a widget as visible only when its parents are shown too, so this is false while
    // the main window is hidden, even with the panel switched on.
    bool NebenfensterTextSichtbar() const override
    {
        QDockWidget *d = mf.M->DockPanel(QStringLiteral("dxDockPanelText"));
        return d && d->isVisible();
    }
    void FkSetzeVorlagenSchaltflaechen(const TStil *Stil) override
    {
        mf.FkSetzeVorlagenSchaltflaechen(Stil);
    }
    void HandleContexts(const TActControlInfo &OldInfo, const TActControlInfo &NewInfo) override
    {
        mf.MFhDX->HandleContexts(OldInfo, NewInfo);
    }

private:
    TMainForm &mf;
};

} // namespace

TMainForm::TMainForm(TVollMainForm *AM, TMainFormData *AMFD, TMainFormHelperMisc *AMFhMC,
                     TMainFormHelperDX *AMFhDX)
    : M(AM), MFhDX(AMFhDX), MFhMC(AMFhMC), MFD(AMFD),
      SymbolHost(std::make_unique<TMainFormSymbolHost>(*this))
{
    // The command line reaches the works and the main window through these.
    GlobalProgParDienste.WindowsNTLoeschen = [] { GlobalVerfuegbar[vfgWindowsNT] = false; };
    GlobalProgParDienste.GrundVerfuegbar = [] { return GlobalVerfuegbar[vfgGrund]; };
    // The callbacks set here capture nothing and look at the globals when they are called. They
    // can thus be installed before the works are loaded, and they go on working when the handler
    // is replaced; without a handler the answer is 0.
    GlobalProgParDienste.ErsteUebersIstTis = [](uint8_t Reihenfolge, TTextausgabenIst tisNr,
                                                bool State) -> uint8_t {
        return GlobalBibHandler ? GlobalBibHandler->ErsteUebersIstTis(Reihenfolge, tisNr, State)
                                : 0;
    };
    GlobalProgParDienste.FkSendAppInfo = [](TVerweisInfo &Info) {
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkSendAppInfo(Info);
    };
    GlobalProgrammParameterRun = [](const QString &Par) {
        TProgPar::ProgrammParameter(Par, pptRun);
    };
}

// Takes back what the constructor and FormCreate put into the globals. The transfer handler is
// dropped only if it still points to this object's clipboard: one that was given another clipboard
// stays, and after a normal FormClose there is none left.
TMainForm::~TMainForm()
{
    EingabezeileTrennen(*this);
    // The handler must not outlive the clipboard it was given.
    if (GlobalTransferHandler && FTransferAblage
        && GlobalTransferHandler->Ablage == FTransferAblage.get())
        GlobalTransferHandler.reset();
    GlobalIntTextvVerfuegbar = nullptr;
    GlobalTextdarstellungUmfeld = nullptr;
    GlobalProgParDienste = TProgParDienste();
    // A parameter that arrives from now on is just logged, as there is no main form left to carry
    // it out.
    GlobalProgrammParameterRun = [](const QString &Par) {
        LogText(QStringLiteral("#ProgrammParameter(pptRun): ") + Par);
    };
}

// The leading :: calls the free function of the same name. Without it this method would call
// itself without end; the same holds for the two other one-line methods of this kind.
void TMainForm::EingabeHistorieLaden() { ::EingabeHistorieLaden(); }

void TMainForm::EingabeHistorieSpeichern() { ::EingabeHistorieSpeichern(); }

// The log gets the text even when there is no status bar to show it. On the status bar it stays
// for 15000 ms, that is 15 seconds, unless another message replaces it.
void TMainForm::Hinweis(const QString &Text)
{
    LogText(QStringLiteral("#Hinweis: ") + Text);
    if (M && M->statusBar())
        M->statusBar()->showMessage(Text, 15000);
}

namespace {
// The assignments that the loaded editions' modules bring along.
void zuordnungErgaenzen()
{
    // Called after the settings are read and again after each load of the editions, because the
    // loaded set decides which modules have something to add. Without settings or an assignment
    // list nothing happens.
    if (GlobalKfgObjekt && GlobalKfgObjekt->VorlagenZuordnung)
        VorlagenZuordnungErgaenzen(*GlobalKfgObjekt->VorlagenZuordnung);
}
} // namespace

// First step of the start: version, folders and language are settled here, then the hooks through
// which module files are found. The hooks are installed before FormCreate loads the editions, so
// they must cope with a missing handler.
void TMainForm::LoadedBefore()
{
    StartSchritt(QStringLiteral("LoadedBefore"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvada"));
    SetzeDevExpressTexte();
    try {
        // An empty version text is ignored and keeps the old value. Desktop files and the update
        // test of the help tab are later checked against this version.
        const QString version = FileVersionText(GlobalState.ExeDatei);
        if (!version.isEmpty())
            GlobalState.ExeVersion = version;
    } catch (...) {
        // The version text stays as it is.
    }
    // The program never resolves a relative name against the current folder,
    // so the current folder is left alone.
    if (GlobalState.F) {
        GlobalState.F->SetFolder(vt3KompProg,
                                 appendName(folder(vt1Exe), QStringLiteral("KompProg")));
        LoescheFehler();
        const QString temp = folder(vt2Temp);
        if (!temp.isEmpty())
            QDir().mkpath(temp);
        // The inner call gives the folder and the outer one, with an empty name, just adds the
        // closing slash: a temp folder "t" becomes "t/Online" and then "t/Online/".
        GlobalState.F->SetFolder(vt3OnlineI,
                                 appendName(appendName(temp, QStringLiteral("Online")), QString()));
    }
    SprachkomponenteErmitteln();
    // Without a language object the code falls back to "OvDeu", the same value that is written to
    // the settings file on closing in that case.
    SpracheLaden(GlobalLang ? GlobalLang->Sprachkuerzel : QStringLiteral("OvDeu"));
    GlobalLadeModulDateiInStream = LadeModulDateiInStream;
    GlobalLadeModulDateiInListe = LadeModulDateiInListe;
    // Beyond the personal folder a module's file is looked for in the loaded
    // work: its own folders, then its packed archive.
    GlobalModulDateiZugriff.WerkZuSlot = [](TAnzBib Slot) -> IWerk * {
        // Slots 0 and 255 stand for no single work here and give null, as does a missing handler.
        // The two hooks below accept a null work and report that nothing was found.
        return GlobalBibHandler && Slot != 0 && Slot != 255 ? GlobalBibHandler->Get_Werk(Slot)
                                                            : nullptr;
    };
    GlobalModulDateiZugriff.Dateisuchen = [](IWerk *Werk, const QString &Name) {
        WerkSperre sperre;
        // A file that is not there is no error of the caller's request.
        const bool fehlerVorher = HoleFehler() != 0;
        // Whether an error was pending is noted before the search. If none was, an error the
        // search leaves is cleared; if one was, nothing is cleared, so the caller's own error is
        // not lost.
        const QString pfad = Werk ? Werk->Dateisuchen(Name) : QString();
        if (!fehlerVorher)
            LoescheFehler();
        return pfad;
    };
    GlobalModulDateiZugriff.AusArchiv = [](IWerk *Werk, const QString &Name, QByteArray &Daten) {
        WerkSperre sperre;
        const bool fehlerVorher = HoleFehler() != 0;
        // For a null work the archive is not asked at all: the result is false and Daten stays as
        // the caller passed it. The pending error is treated as in the folder search above.
        const bool ok = Werk && Werk->HoleTvzDatei2Stream(Name, Daten);
        if (!fehlerVorher)
            LoescheFehler();
        return ok;
    };
}

void TMainForm::LoadedAfter()
{
    StartSchritt(QStringLiteral("LoadedAfter"));
    TDM *dm = M->DM();
    QList<QObject *> liste;
    for (TVeskAction *a : dm->aclMain->Actions)
        liste << a;
    GlobalHilfeIdHandler.Vorbereiten(liste);
    liste.clear();
    for (TVeskAction *a : M->aclMainForm->Actions)
        liste << a;
    GlobalHilfeIdHandler.Vorbereiten(liste);
    // The data module's actions must take their language texts before the loop below copies from
    // the parent actions. The other way round the main window's actions would keep the earlier
    // texts.
    dm->HoleActionsAusSprachmodulAlle();
    for (TVeskAction *a : M->aclMain->Actions)
        a->HoleDatenVonParentAction();
}

void TMainForm::ReadKfgFromIni() { ::ReadKfgFromIni(); }

// The handler gets a bare pointer to a clipboard that this object owns. The clipboard is therefore
// made once and kept, while a repeated call replaces the handler, together with the style it held.
void TMainForm::transferHandlerErzeugen()
{
    if (!FTransferAblage)
        FTransferAblage = std::make_unique<TTransferZwischenablage>();
    GlobalTransferHandler = std::make_unique<TTransferHandler>();
    GlobalTransferHandler->Ablage = FTransferAblage.get();
    GlobalTransferHandler->TxtDarstVerfuegbar = [] { return GlobalVerfuegbar[vfgTxtDarst]; };
    // The display template of the transfer target for no particular work.
    GlobalTransferHandler->Stil = VorlageFuer(8, 0);
    GlobalTransferHandler->KorrigiereStil();
}

// FormCreate calls this with false, which just hands over the settings file; TimerAfterStartTimer
// calls it with true, so that a tip can appear once the start is over. Without a settings file or
// a registered manager nothing happens.
void TMainForm::tippsAnbinden(bool Zeigen)
{
    IVeskIni *i = settingsFile();
    if (!i)
        return;
    const std::shared_ptr<IDidYouKnowManager> tipps =
        GlobalDiContainer.Resolve<IDidYouKnowManager>();
    if (!tipps)
        return;
    try {
        // GlobalKfgObjekt needs no test of its own here, since settingsFile() gives a non-null
        // pointer only when that object exists.
        tipps->SetIni(GlobalKfgObjekt->KfgIni());
        if (Zeigen)
            tipps->CallSporadic(M);
    } catch (const std::exception &e) {
        // A tip is never worth more than a line in the step log.
        LogText(QStringLiteral("#Tipps: ") + QString::fromUtf8(e.what()));
    }
}

// Sets the saved position, shifted onto the screen if needed. With saving switched off, or a width
// or height of zero or less, the window keeps its present geometry and is at most maximised.
void TMainForm::fensterlageSetzen()
{
    TKnfData *k = settings();
    if (!k)
        return;
    // The saved place is set first and the window maximised after it, so
    // that a maximised window returns to the saved place, not to a default.
    const bool voll = k->GetBool(kbVollbild);
    QRect r(k->GetInt(kiLageLeft), k->GetInt(kiLageTop), k->GetInt(kiLageWidth),
            k->GetInt(kiLageHeight));
    if (!k->GetBool(kbLageSpeichern) || r.width() <= 0 || r.height() <= 0) {
        if (voll)
            M->setWindowState(M->windowState() | Qt::WindowMaximized);
        return;
    }
    // The primary screen alone is the measure: a window saved on a second screen to its right is
    // brought back onto this one.
    const QScreen *s = QGuiApplication::primaryScreen();
    if (s) {
        const QRect d = s->availableGeometry();
        // Kept on the desktop; a window larger than it starts at its left or top edge.
        if (r.left() < d.left())
            r.moveLeft(d.left());
        // QRect::right() is left + width - 1, hence the + 1. On a screen from 0 to 1919 a window
        // 800 wide at 1500 ends at 2299 and moves to 1920 - 800 = 1120. One 2500 wide would get
        // -580, and max makes that 0, so its left edge stays reachable.
        if (r.right() > d.right())
            r.moveLeft(std::max(d.left(), d.right() + 1 - r.width()));
        if (r.top() < d.top())
            r.moveTop(d.top());
        if (r.bottom() > d.bottom())
            r.moveTop(std::max(d.top(), d.bottom() + 1 - r.height()));
    }
    M->setGeometry(r);
    if (voll)
        M->setWindowState(M->windowState() | Qt::WindowMaximized);
}

// Builds the main form in a fixed order: callbacks and action handlers, the first command-line
// pass, the settings file and its write test, settings and personal folders, the editions, the
// side windows, and last the setup steps that triggers ask for. Later parts read what earlier ones
// set, so a step moved upwards may find null pointers or default settings.
void TMainForm::FormCreate()
{
    StartSchritt(QStringLiteral("FormCreate"));
    MFhDX->Init(MFD, M->dxRibbon, M);
    MFhDX->BarSichtbar = [this](const QString &Name, bool Visible) {
        M->BarSichtbar(Name, Visible);
    };
    M->dxRibbon->setCurrentTab(M->dxRibbon->tabIndex(QStringLiteral("Start")));

    GlobalWidgetRueckrufe.FkWidgetDestroying = [this](IWidget *w) {
        MFD->WidgetEntfernt(w);
        FkWidgetDestroying(dynamic_cast<QWidget *>(w));
    };
    GlobalWidgetRueckrufe.FkBeginUpdate = [this] { FkBeginUpdate(); };
    GlobalWidgetRueckrufe.FkEndUpdate = [this] { FkEndUpdate(); };
    GlobalWidgetRueckrufe.FkDoComponentsTB = [this] { FkDoComponentsTB(); };
    GlobalIntTextvVerfuegbar = [] { return GlobalVerfuegbar[vfgIntTextv]; };
    // The environment is put together afresh on each call, so it carries the availability flags of
    // that moment and not those of the program start.
    GlobalTextdarstellungUmfeld = [] {
        TTextdarstellungUmfeld u = StandardTextdarstellungUmfeld();
        u.TxDarExt = GlobalVerfuegbar[vfgTxDarExt];
        u.TxDarZus = GlobalVerfuegbar[vfgTxDarZus];
        u.TxDarZSt = GlobalVerfuegbar[vfgTxDarZSt];
        u.TxDarZI = GlobalVerfuegbar[vfgTxDarZI];
        u.Hervor = GlobalVerfuegbar[vfgHervor];
        u.GeaendertTextdarstellung = [] {
            if (GlobalFensterKomm)
                GlobalFensterKomm->FkGeaendertTextdarstellung();
        };
        return u;
    };

    MFD->ActionhandlerMain = new TActionhandler(M);
    MFD->ActionhandlerEingabezeile = new TActionhandler(M);
    MFD->MainTbItemHandler = new TMainTbItemHandler();
    MFD->MainTbItemHandler->StandardExecute = [this](TVeskAction *s) { M->StandardAktion(s); };
    MFD->MainTbItemHandler->MainActionhandler = MFD->ActionhandlerMain;
    // The main handler takes both lists, while the handler of the input line further down gets
    // aclMain alone.
    MFD->ActionhandlerMain->AddList(M->aclMain);
    MFD->ActionhandlerMain->AddList(M->aclMainForm);
    StandardmethodenZuweisen();
    ErzeugeMenueUndSymbole();
    MFD->ActionhandlerEingabezeile->AddList(M->aclMain);
    MFD->MacheEingabezeileBlock = false;
    EingabezeileEinrichten(*this);
    AktionenSetzenAcDmMainFmAction();

    // While Running is false, FormCloseQuery lets the window close without saving a desktop or
    // asking. It turns true for one refresh near the end of this method and then in AfterInit,
    // where it stays so until FormClose.
    MFD->Running = false;
    if (GlobalState.F)
        GlobalState.F->SetFolder(vt8ZielData, GlobalState.GetDataVerz());
    const QString exe = folder(vt1Exe);
    // The text control is the program's own: the internal word processor is
    // there when its window class is.
    TWidgetFactory::TWidgetClass textv;
    GlobalVerfuegbar[vfgTx4Ole] = GlobalWidgetFactory
                                  && GlobalWidgetFactory->GetWidgetClass(wtTextver, textv)
                                  && textv;
    StartSchritt(QStringLiteral("ProgrammParameters(pptFormCreate)"));
    // First of two passes over the command line. This one comes before the settings are read; the
    // pptRun pass follows in AfterInit, when the editions are loaded and windows can be opened.
    TProgPar::ProgrammParameters(pptFormCreate);

    // The presence of this file decides whether a failed write test is shown to the user as error
    // 232. Without it the failure brings no message box.
    const bool olbEnabled = QFileInfo::exists(appendName(exe, QStringLiteral("olbtab.bin")));
    if (IVeskIni *i = settingsFile()) {
        // The folder has to exist before the write test, which would otherwise fail on a first
        // start for want of a place to write to.
        if (!folder(vt2Ini).isEmpty())
            QDir().mkpath(folder(vt2Ini));
        // A file that does not exist yet is not counted as write-protected; the test below finds
        // out whether it can be created.
        if (QFileInfo::exists(i->FileName()) && !DateiBeschreibbar(i->FileName()))
            i->SetWriteDisabled(true);
        // The write test: written, flushed, read back through a second object,
        // removed. It does not change the write-disabled state.
        if (!i->WriteDisabled()) {
            // Becomes true only when both objects read the value back. The default false passed to
            // ReadBool makes a value that did not arrive count as a failure, and an exception at
            // any step has the same effect.
            bool ok = false;
            try {
                i->SetCurSubKey(QStringLiteral("Verschiedenes"));
                i->WriteBool(QStringLiteral("Test"), true);
                i->FlushFile();
                ok = i->ReadBool(QStringLiteral("Test"), false);
                auto zweite = CreateVeskIni(i->FileName());
                zweite->SetCurSubKey(QStringLiteral("Verschiedenes"));
                ok = ok && zweite->ReadBool(QStringLiteral("Test"), false);
                i->SetCurSubKey(QStringLiteral("Verschiedenes"));
                i->DeleteValue(QStringLiteral("Test"));
                i->FlushFile();
            } catch (const std::exception &e) {
                LogText(QStringLiteral("#Schreibtest: ") + QString::fromUtf8(e.what()));
                ok = false;
            }
            if (!ok && olbEnabled)
                ZeigeFehlerNr(M, 232, i->FileName());
        }
        // Just the write-disabled state counts here, not the outcome of the test. AfterInit uses
        // vfgIniWrite to hold back the settings assistant and to reset the side windows.
        GlobalVerfuegbar[vfgIniWrite] = !i->WriteDisabled();
        GlobalVerfuegbar[vfgEinbind] = GlobalVerfuegbar[vfgIniWrite];
    }
    ReadKfgFromIni();
    zuordnungErgaenzen();
    // Logging to a file can start no earlier than this, because the switch for it is one of the
    // settings just read.
    if (settings() && settings()->GetBool(kbBetaLog)) {
        SetLogFolder(folder(vt2Ini));
        StartLog();
    }
    if (IVeskIni *i = settingsFile()) {
        TKnfData::SetzeIniAbschnitt(*i, iaOem);
    }
    SetupPersonalFolders();
    // Shift held while the splash appeared asks the online help anew.
    if (TSplashForm *s = GlobalSplash(); s && (s->StartKeyState & 0x8000) && settings())
        settings()->SetString(ksOnlineHilfeStatus, QString());
    if (IVeskIni *i = settingsFile()) {
        i->SetCurSubKey(QStringLiteral("Actions"));
        for (TVeskAction *a : M->DM()->aclMain->Actions)
            a->UseCounter = i->ReadInteger(a->objectName(), 0);
        i->SetCurSubKey(QStringLiteral("Verschiedenes"));
        Trigger.SetupSofortPruefen = i->ReadTrigger(QStringLiteral("SetupSofortPruefen"));
        Trigger.SetupEinbindungVerlangen = i->ReadTrigger(
            QStringLiteral("SetupEinbindungVerlangen"));
        Trigger.SetupUpdate = i->ReadTrigger(QStringLiteral("SetupUpdate"));
        Trigger.SetupEinbindungAuswahl = i->ReadTrigger(QStringLiteral("SetupEinbindungAuswahl"));
        // An update start has its own Einbindung(true, 1) below. Dropping the immediate check
        // keeps Einbindung(false, 0) from running as well in the same start.
        if (Trigger.SetupUpdate)
            Trigger.SetupSofortPruefen = false;
        // A one-shot trigger stays reset even when the program ends early.
        if (!i->WriteDisabled()
            && (Trigger.SetupSofortPruefen || Trigger.SetupEinbindungVerlangen
                || Trigger.SetupUpdate || Trigger.SetupEinbindungAuswahl)) {
            try {
                i->FlushFile();
            } catch (const std::exception &e) {
                LogText(QStringLiteral("#ReadTrigger: ") + QString::fromUtf8(e.what()));
            }
        }
    }

    FkSetFunktionenVoll();
    InitBibMitPruefenObAlleDatenDa(false, true);
    FkSetFunktionenVoll();
    NebenfensterInhaltUndTaAuswahlSetzen();
    SetzeSprache();
    // Has to be done before AfterInit loads a desktop: the style stored in the desktop file is
    // written into this handler, and is passed over when there is none.
    transferHandlerErzeugen();

    if (!GlobalState.Oem.PrgMinimiertName.isEmpty())
        QApplication::setApplicationDisplayName(GlobalState.Oem.PrgMinimiertName);
    SetTB();
    // Code that waits can let events through with this, so the window is repainted and input is
    // handled in the meantime. Whoever calls it must expect that a command has run before it
    // returns.
    GlobalWarteSchritt = [] { QCoreApplication::processEvents(); };
    // The passage dialog starts in an edition that can be asked for passages.
    if (GlobalBibHandler) {
        // The field is unsigned, while the handler changes its argument as an int. The value
        // therefore goes through a local copy and is written back afterwards.
        int auswahl = int(GlobalAngabeDlgData().Stelle.Auswahl);
        GlobalBibHandler->SetzeAuswahlAufAusgabeIst(auswahl, 1, tis2NoStelle, false);
        GlobalAngabeDlgData().Stelle.Auswahl = uint32_t(auswahl);
    }

    // The side widgets, each in its dock panel.
    struct Seite {
        TWidgetType typ;
        const char *panel;
        // Address of the MFD field that receives the widget. The field is left as it was when the
        // panel, the factory or the widget is missing, so users of these fields test them for
        // null.
        IWidget **ziel;
    };
    const Seite seiten[] = {{wtInhalt, "dxDockPanelInhalt", &MFD->NebenfensterInhalt},
                            {wtVerlauf, "dxDockPanelVerlauf", &MFD->NebenfensterVerlauf},
                            {wtFavoriten, "dxDockPanelFavoriten", &MFD->NebenfensterFavoriten}};
    for (const Seite &s : seiten) {
        QDockWidget *dock = M->DockPanel(QString::fromLatin1(s.panel));
        if (!dock || !GlobalWidgetFactory)
            continue;
        if (IWidget *w = GlobalWidgetFactory->GetWidgetI(s.typ, dock)) {
            w->SetWgIsNebenfenster(true);
            if (auto *qw = dynamic_cast<QWidget *>(w)) {
                // The dock's previous content is deleted before the new widget takes its place;
                // for an empty dock this deletes a null pointer, which does nothing.
                delete dock->widget();
                dock->setWidget(qw);
            }
            *s.ziel = w;
        }
    }
    // The contents side window takes its structure and targets now that it exists.
    NebenfensterInhaltUndTaAuswahlSetzen();
    NebenfensterInhaltVerfuegbarSetzen();
    // If the folder for the passage lists cannot be created, the folder of the settings file takes
    // its place. The favourites window must be given its folder after this, or it would get the
    // one that failed.
    if (GlobalState.F && !folder(vt5Stellenlisten).isEmpty()
        && !QDir().mkpath(folder(vt5Stellenlisten)))
        GlobalState.F->SetFolder(vt5Stellenlisten, folder(vt2Ini));
    if (auto *fav = dynamic_cast<IWidgetFavoriten *>(MFD->NebenfensterFavoriten))
        fav->SetzeOrdner(folder(vt5Stellenlisten));

    ::SetTB();
    fensterlageSetzen();
    if (Trigger.SetupSofortPruefen)
        Einbindung(false, 0);
    FkBeginUpdate();
    FkUnbedingtUpdateSymbole(false);
    FkGeaendertTheme();
    FkEndUpdate();
    if (Trigger.SetupUpdate)
        Einbindung(true, 1);
    if (Trigger.SetupEinbindungAuswahl)
        Einbindung(true, 2);
    if (Trigger.SetupEinbindungVerlangen) {
        MeldungInfoNr(M, 3000028);
        Einbindung(true, 0);
    }
    // The edition chosen in the ribbon at the end of the last run.
    if (GlobalTaAuswahlMgr && settings())
        GlobalTaAuswahlMgr->SetIndex(TextauswahlCombo(),
                                     settings()->GetInt(kiSsEingabefeldAuswahl) - 1);
    SetzeLatGriHebrSymbole();
    SetzeSprache();
    // Running is true just for this refresh, so the commands are worked out as for the started
    // program. It then goes back to false, because AfterInit still has to load the layout and the
    // desktop.
    MFD->Running = true;
    FkSetFunktionenVoll();
    FkUnbedingtUpdateSymbole(false);
    MFD->Running = false;
    ToolWindowNebenfensterVisibleChanged();
    FkGeaendertHint();
    tippsAnbinden(false);
}

// Quiet holds back only the message about missing files; the editions are loaded and the
// assignments completed either way. The message also needs the kbPruefen setting and an incomplete
// set of data. Without the hook for the product medium a line in the status bar takes its place.
void TMainForm::InitBibMitPruefenObAlleDatenDa(bool Quiet, bool CheckeReihenfolge)
{
    FkInitBib(CheckeReihenfolge);
    if (settings() && settings()->GetBool(kbPruefen) && !MFD->Datenkomplett && !Quiet) {
        // The medium of the product holds what is missing.
        if (GlobalProduktmediumVerlangen)
            GlobalProduktmediumVerlangen(M, 3000027, 12101);
        else
            Hinweis(QStringLiteral(
                "Nicht alle Dateien der eingebundenen Textausgaben wurden gefunden."));
    }
    zuordnungErgaenzen();
}

// Runs when the forms exist, and brings up what the user sees: layout first, then the saved
// desktop, the command line's requests and, with no desktop named, the start display. The layout
// has to come before the windows, since it decides how much room the docks leave them.
void TMainForm::AfterInit()
{
    StartSchritt(QStringLiteral("AfterInit"));
    FkUnbedingtUpdateSymbole(false);
    MFD->Running = true;
    FkBeginUpdate();
    HilfeRegisterVorLayout();
    LayoutLaden();
    HilfeRegisterNachLayout();
    FkGeaendertTheme();
    FkEndUpdate();
    // The settings decide which side windows show, whatever the layout file held.
    UpdateSymbolleisten();
    ToolWindowNebenfensterVisibleChanged();
    // Copied before the load, because a desktop that cannot be read resets the stored name. The
    // copy still holds it, so the start display further down stays closed in that case too.
    const QString dsk = settings() ? settings()->GetString(ksDskName) : QString();
    if (!dsk.isEmpty())
        ArbeitsflaecheLaden(dsk);
    StartSchritt(QStringLiteral("ProgrammParameters(pptRun)"));
    // Snapshot of the windows that the desktop opened. Those missing from it after the next call
    // were opened by the command line.
    const QList<QMdiSubWindow *> vorAufruf = M->MdiArea ? M->MdiArea->subWindowList()
                                                        : QList<QMdiSubWindow *>();
    TProgPar::ProgrammParameters(pptRun);
    // Ends up as the newest window the command line opened, as the list runs in creation order and
    // later ones overwrite earlier ones: with A and B there before and C and D added, it is D. The
    // QPointer turns null if that window is closed before it is raised.
    QPointer<QMdiSubWindow> vomAufruf;
    if (M->MdiArea)
        for (QMdiSubWindow *s : M->MdiArea->subWindowList(QMdiArea::CreationOrder))
            if (!vorAufruf.contains(s))
                vomAufruf = s;
    FkSetFunktionenVoll();
    if (dsk.isEmpty()) {
        StartanzeigeOeffnen();
        // What the command line asked for stays in front of the start display.
        if (vomAufruf) {
            M->MdiArea->setActiveSubWindow(vomAufruf);
            vomAufruf->raise();
        }
    }
    FkUnbedingtUpdateSymbole(false);
    if (MFD->todoNebenfensterAnordnen)
        NebenfensterRuecksetzen();
    // "/x" opens the generated text editions at once, as their command does.
    if (GlobalState.FunktionenX) {
        if (GlobalOnlineBibelZeigen)
            GlobalOnlineBibelZeigen(M);
        else
            NochNichtVerfuegbar(QStringLiteral("Die Einbindung von Online-Bibeln"));
    }
    FkUnbedingtUpdateSymbole(false);
    SchliesseSplash();
    if (settings() && settings()->GetBool(kbAgendeDialog)) {
        // The count is tested before the first entry is read, so an empty order is allowed. Only a
        // first entry of 81 with a handler present selects AcTTermin_Ekkw; otherwise
        // AcTStellenangabe is run.
        const bool agende = GlobalBibHandler && settings()->KfgData.Reihenfolgen[1]
                            && settings()->KfgData.Reihenfolgen[1]->Count() > 0
                            && settings()->KfgData.Reihenfolgen[1]->GetItems(0) == 81;
        if (TVeskAction *a = M->aclMain->Find(agende ? QStringLiteral("AcTTermin_Ekkw")
                                                     : QStringLiteral("AcTStellenangabe")))
            a->Execute();
    }
    // FormCreate has already acted on the triggers; clearing them keeps them from counting as set
    // for the rest of the run.
    Trigger = TSetupTrigger();
    EingabeHistorieLaden();
    // The settings assistant until the user has finished it once; a program
    // without the settings dialogs only notes that it would have opened.
    if (settings() && !settings()->GetBool(kbKfgAssistentFertig) && GlobalVerfuegbar[vfgIniWrite]
        && !GlobalVerfuegbar[vfgFree]) {
        if (GlobalKonfigurationsDialogZeigen)
            FkKonfigurationsDialog(kdtKfg);
        else
            LogText(QStringLiteral("#Einstellungsassistent nicht verfügbar"));
    }
    // Where settings cannot be written, the side windows go back to their standard arrangement at
    // each start.
    if (!GlobalVerfuegbar[vfgIniWrite])
        NebenfensterRuecksetzen();
    GlobalAnzeigeBereit = true;
    M->unsetCursor();
    StartSchritt(QStringLiteral("TimerAfterStart"));
    // Program information and tip are left to the timer, whose event is handled after this method
    // has returned, so they do not hold up the first display of the window.
    M->TimerAfterStart->start();
}

void TMainForm::TimerAfterStartTimer()
{
    StartSchritt(QStringLiteral("TimerAfterStartTimer"));
    LogText(QStringLiteral("#Start abgeschlossen"));
    // Without the program information the start does not announce its absence.
    if (settings() && settings()->GetBool(kbPrgInfo)) {
        if (GlobalPrgInfoDlgZeigen)
            AcHProgramminformationenExecute();
        else
            LogText(QStringLiteral("#Programminformation beim Start nicht verfügbar"));
    }
    tippsAnbinden(true);
}

bool TMainForm::UpdateUeberVersion(const QString &V)
{
    const QString alt = settings() ? settings()->GetString(ksOemVersion) : QString();
    return QString::compare(alt, V) < 0 && !(QString::compare(GlobalState.ExeVersion, V) < 0);
}

// This method and HilfeRegisterNachLayout test opposite conditions, so one of them moves the group
// at each start. Normally it moves first and the saved layout finds it in the help tab. On the
// first start at or past that version the layout is loaded first and the group moved afterwards.
// Both tests agree because the stored version changes only on closing.
void TMainForm::HilfeRegisterVorLayout()
{
    if (!UpdateUeberVersion(QStringLiteral("12.09.03.00")))
        HilfeGruppeUebernehmen();
}

void TMainForm::HilfeRegisterNachLayout()
{
    if (UpdateUeberVersion(QStringLiteral("12.09.03.00")))
        HilfeGruppeUebernehmen();
}

void TMainForm::HilfeGruppeUebernehmen()
{
    // The first group of the tab of its own (the internet commands) moves to
    // the help tab; that tab then stays hidden.
    platform::Ribbon *r = M->dxRibbon;
    const int neu = r->tabIndex(QStringLiteral("Hilfe-Neu"));
    if (neu < 0)
        return;
    const int hilfe = r->tabIndex(QStringLiteral("Hilfe"));
    const QStringList gruppen = r->groupCaptions(neu);
    // A group with the same caption in the help tab means that the move has been made; without
    // this test a repeated call would add the group a second time.
    if (hilfe >= 0 && !gruppen.isEmpty() && !r->groupCaptions(hilfe).contains(gruppen.first())) {
        const int g = r->addGroup(hilfe, gruppen.first());
        for (QAction *a : r->groupActions(neu, 0))
            r->addAction(hilfe, g, a);
    }
    r->setTabHidden(neu, true);
}

// A missing docking file is normal and leaves the design layout. One that cannot be opened gives
// an empty state and is treated like a damaged one, that is, logged and removed.
void TMainForm::LayoutLaden()
{
    QString fehler;
    const QString ribbonDatei = TVollMainForm::RibbonLayoutDatei();
    if (!M->dxRibbon->loadLayout(ribbonDatei, &fehler)) {
        // A broken layout is removed; the program goes on with the design layout.
        LogText(QStringLiteral("#Menüband: ") + ribbonDatei + QStringLiteral(": ") + fehler);
        QFile::remove(ribbonDatei);
    }
    QFile dock(TVollMainForm::DockingLayoutDatei());
    if (dock.exists()) {
        // Only a state that this program wrote reaches Qt: a damaged one (or
        // one without a checksum) could crash the program at every start, so
        // it is removed and the design layout stays.
        const QByteArray zustand = dock.open(QIODevice::ReadOnly)
                                       ? TVollMainForm::DockingLayoutZustand(dock.readAll())
                                       : QByteArray();
        // Closed before the removal below, since Windows does not delete a file that is still
        // open.
        dock.close();
        if (zustand.isEmpty() || !M->restoreState(zustand)) {
            LogText(QStringLiteral("#DockingManager: ") + dock.fileName()
                    + QStringLiteral(" nicht lesbar, entfernt"));
            QFile::remove(dock.fileName());
        }
    }
    // Set after both layouts are loaded, so that these two bars start hidden and shown
    // respectively, whatever the files contained.
    M->BarSichtbar(QStringLiteral("dxBarSpezialEingabehilfe"), false);
    M->BarSichtbar(QStringLiteral("dxBarStatusZoom"), true);
}

// Gives true when the window may close. The user is asked only if windows are open and no desktop
// has a name; with a name their content has just been saved, and the question is skipped.
bool TMainForm::FormCloseQuery()
{
    StartSchritt(QStringLiteral("FormCloseQuery"));
    if (!MFD->Running)
        return true;
    // A close request while the help window shows closes only the help window.
    if (GlobalHilfeFenster && GlobalHilfeFenster->isVisible()) {
        GlobalHilfeFenster->close();
        return false;
    }
    if (GlobalBibHandler)
        GlobalBibHandler->CloseFiles();
    const QString dsk = settings() ? settings()->GetString(ksDskName) : QString();
    // The desktop has to be saved here, while the child windows still exist; FormClose frees them.
    if (!dsk.isEmpty())
        ArbeitsflaecheSpeichern(dsk);
    if (!M->MdiArea || M->MdiArea->subWindowList().isEmpty())
        return true;
    if (!dsk.isEmpty() || FrageJaNeinNr(M, 3000004) == mrYes)
        return true;
    // The user stays in the program, so what was set to follow this close is dropped and does not
    // take effect at a later one.
    GlobalState.AppNachPrgEnde.clear();
    GlobalState.ParNachPrgEnde.clear();
    return false;
}

// Gives false when the user does not want to go on after an error, or when saving the notes fails
// or is refused. FormClose then returns before anything has been freed.
bool TMainForm::lageUndEinstellungenSichern()
{
    if (TKnfData *k = settings()) {
        // From the next start on, the update test of the help tab compares with this version.
        k->SetString(ksOemVersion, GlobalState.ExeVersion);
        // A maximised window keeps the place it returns to, not the screen's.
        const bool voll = M->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
        const QRect g = voll && M->normalGeometry().isValid() ? M->normalGeometry() : M->geometry();
        k->SetInt(kiLageLeft, g.left());
        k->SetInt(kiLageTop, g.top());
        k->SetInt(kiLageWidth, g.width());
        k->SetInt(kiLageHeight, g.height());
        // Stored one higher than the index in the list: index 2 is saved as 3, and FormCreate
        // takes 1 off again. A stored 0 thus comes back as -1, which is no entry of the list.
        if (GlobalTaAuswahlMgr)
            k->SetInt(kiSsEingabefeldAuswahl, GlobalTaAuswahlMgr->AktItemindex + 1);
    }
    bool gespeichert = true;
    if (IVeskIni *i = settingsFile(); i && !i->WriteDisabled()) {
        i->SetCurSubKey(QStringLiteral("Verschiedenes"));
        i->WriteString(QStringLiteral("Language"),
                       GlobalLang ? GlobalLang->Sprachkuerzel : QStringLiteral("OvDeu"));
        gespeichert = FkEinstellungenSpeichern();
    }
    (void)gespeichert;
    // A failed save left its error pending: the user decides whether to go on.
    if (!FehlerZeigenUndFragen(M))
        return false;
    StartSchritt(QStringLiteral("NotizenSpeichern"));
    if (!NotizenSpeichern(M))
        return false;
    // Asked a second time because saving the notes can have left an error of its own after the
    // first question.
    return FehlerZeigenUndFragen(M);
}

// Saves first and takes apart afterwards, so a refusal leaves windows and works as they were.
// FSchliessenOk keeps the outcome.
void TMainForm::FormClose()
{
    StartSchritt(QStringLiteral("FormClose"));
    MFD->Running = false;
    FSchliessenOk = lageUndEinstellungenSichern();
    if (!FSchliessenOk)
        return;
    MFD->NebenfensterClear();
    const QString temp = folder(vt2Temp);
    // The test for an empty path matters: QDir("") means the current folder, and files there would
    // be deleted. Only files directly in the temp folder whose names begin with "$$$" go, not
    // subfolders or other files.
    if (!temp.isEmpty())
        for (const QFileInfo &f : QDir(temp).entryInfoList({QStringLiteral("$$$*")}, QDir::Files))
            QFile::remove(f.absoluteFilePath());
    // Every widget tidies up before any child goes.
    M->TearDownMdiChilds();
    M->MdiChildsFree();
    StartSchritt(QStringLiteral("NotizenFreigeben"));
    NotizenFreigeben(M);
    FontDeinstall();
    // Dropped while the clipboard it points to still exists; the destructor then finds no handler
    // and skips its own test.
    GlobalTransferHandler.reset();
    StartSchritt(QStringLiteral("DoneBibHandler"));
    // The works go last, as windows, notes and transfer handler may refer to them until they are
    // gone themselves.
    DoneBibHandler();
}

// Opens a text window at the first passage of the edition that leads order 1. It does nothing when
// the setting is off, no edition is loaded or the text window has no class, so a start without
// texts brings no error.
void TMainForm::StartanzeigeOeffnen()
{
    TKnfData *k = settings();
    if (!k || !k->GetBool(kbStartAnzeige) || !GlobalBibHandler || GlobalBibHandler->AnzBibeln <= 0)
        return;
    if (!GlobalWidgetFactory)
        return;
    TWidgetFactory::TWidgetClass c;
    // The start display needs the text window; without one the start stays quiet.
    if (!GlobalWidgetFactory->GetWidgetClass(wtTextanz, c) || !c)
        return;
    const auto &r = k->KfgData.Reihenfolgen[1];
    // An absent or empty order gives 0 instead of reading an entry that is not there; the search
    // in the next line then works with that number.
    const int32_t nr = r && r->Count() > 0 ? r->GetItems(0) : 0;
    const uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(nr);
    IErgebnisPtr erg = NeuesErgebnisStd();
    TStelle st = kStelleUndefiniert;
    // The edition has to be entered before FirstStelle is called, since the passage is otherwise
    // still undefined and would not tell which edition's beginning is wanted.
    st.U = u;
    GlobalBibHandler->FirstStelle(st);
    erg->GetListe()->StelleDazu(st);
    erg->SetQuelle(QStringLiteral("#Stelle(\"\")"));
    PutErgebnis(1, 2, false, 0, erg, QString());
}
