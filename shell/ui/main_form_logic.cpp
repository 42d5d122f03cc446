/*
 * Runs the main window from start to shutdown and answers requests that reach it through
 * GlobalFensterKomm. The constructor installs hooks for the command line; LoadedBefore and
 * LoadedAfter prepare folders, language and actions; FormCreate reads the settings and loads the
 * works; AfterInit restores the layout and shows the first content; FormCloseQuery and FormClose
 * save and tear down. The steps share MFD (side widgets, the Running flag, the last active
 * container), the settings object with its ini, and the GlobalVerfuegbar flags. References enter
 * through FkParallel or FkSendAppInfo, are read into a result, and PutErgebnis hands that result
 * to a text display. The symbol refresh sees the window only through TMainFormSymbolHost.
 */
#include "shell/ui/main_form_logic.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/notes/notes_life_cycle.h"
#include "bibhandler/ui/moving_text_display.h"
#include "bibhandler/ui/note_dialog.h"
#include "bibhandler/ui/text_display_host.h"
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
#include "shell/startup.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/input_widget.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_child.h"
#include "shell/ui/mdi_child.h"
#include "shell/ui/text_display_widget.h"
#include "core/vocabulary/engine_hooks.h"
#include "textengine/format/file_access.h"
#include "core/vocabulary/last_error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

// Shares ownership of the main form with the caller of the factory. It is empty until the factory
// has run, so the callbacks that use it test it first.
std::shared_ptr<IFensterKomm> GlobalFensterKomm;
// Turns true at the end of AfterInit and goes back to false while FkEinbindung reloads the works.
bool GlobalAnzeigeBereit = false;

// Publishes the form only after its constructor has finished, so code running inside the
// constructor cannot reach the new form through GlobalFensterKomm.
TMainFormFactory GlobalMainFormFactory = [](TVollMainForm *AM, TMainFormData *AMFD, TMainFormHelperMisc *AMFhMC,
                                            TMainFormHelperDX *AMFhDX) -> std::shared_ptr<IMainForm> {
    auto mf = std::make_shared<TMainForm>(AM, AMFD, AMFhMC, AMFhDX);
    GlobalFensterKomm = mf;
    return mf;
};

namespace {

// Borrowed pointer, null as long as there is no settings object. Callers test it and fall back to
// a default or do nothing.
TKnfData *kfg()
{
    return GlobalKfgObjekt.get();
}

// Null when either the settings object or its ini is absent. The pointer is borrowed from the
// settings object and must not be kept beyond it.
IVeskIni *ini()
{
    return GlobalKfgObjekt && GlobalKfgObjekt->KfgIni() ? GlobalKfgObjekt->KfgIni().get() : nullptr;
}

// Gives an empty string while no folder table exists; callers read an empty string as "no such
// folder".
QString ordner(TVerzeichnistyp Typ)
{
    return GlobalState.F ? GlobalState.F->Get_V(Typ) : QString();
}

// Puts exactly one slash between the parts: "/a" and "/a/" with "b" both give "/a/b". An empty
// Name just adds the closing slash, and an empty Ordner gives "/b", so callers that may have no
// folder test for that first.
QString anfuegen(const QString &Ordner, const QString &Name)
{
    return Ordner.endsWith(QLatin1Char('/')) ? Ordner + Name : Ordner + QLatin1Char('/') + Name;
}

// Raised for the time the works are being integrated; the text displays
// paint nothing meanwhile.
class TKomponentenEinbindungSperre {
public:
    // A counter rather than a flag: with nested locks the displays stay blank until the outermost
    // lock is gone.
    TKomponentenEinbindungSperre() { ++GlobalKomponentenEinbindung; }
    ~TKomponentenEinbindungSperre() { --GlobalKomponentenEinbindung; }
    // A copy would lower the counter once more than it was raised, hence no copying.
    TKomponentenEinbindungSperre(const TKomponentenEinbindungSperre &) = delete;
    TKomponentenEinbindungSperre &operator=(const TKomponentenEinbindungSperre &) = delete;
};

// Whether Ordner is the per-user data folder or lies inside it: that folder
// is ours and is created at first start with its parents.
bool imAnwenderOrdner(const QString &Ordner)
{
    // Without UseAppData there is no such folder; eigen stays empty and every folder is treated as
    // one the user chose.
    const QString eigen = GlobalState.UseAppData ? ordner(vt3MyPersonal) : QString();
    if (eigen.isEmpty() || Ordner.isEmpty())
        return false;
    // Both paths are made absolute and cleaned first, so relative parts such as ".." or doubled
    // slashes do not spoil the text comparison.
    const QString a = QDir::cleanPath(QFileInfo(eigen).absoluteFilePath());
    const QString b = QDir::cleanPath(QFileInfo(Ordner).absoluteFilePath());
    // The added slash keeps siblings out: for "/d/own" the folder "/d/own/Favoriten" counts as
    // inside, "/d/own2" does not.
    return b == a || b.startsWith(a + QLatin1Char('/'));
}

// Creates a personal folder. A folder the user chose elsewhere is created
// only inside an existing parent: a missing or unmounted parent must leave
// it unreachable instead of a fresh empty folder taking its place.
void persoenlichenOrdnerAnlegen(const QString &Ordner)
{
    if (Ordner.isEmpty() || QFileInfo(Ordner).isDir())
        return;
    // mkpath creates the parents as well, while the mkdir further down creates the last level
    // only.
    if (imAnwenderOrdner(Ordner)) {
        QDir().mkpath(Ordner);
        return;
    }
    // cleanPath drops a closing slash. With it, fileName() would be empty and dir() would name the
    // folder itself instead of its parent.
    const QFileInfo info(QDir::cleanPath(QFileInfo(Ordner).absoluteFilePath()));
    const QDir eltern = info.dir();
    if (eltern.exists())
        eltern.mkdir(info.fileName());
    else
        LogText(QStringLiteral("#Ordner nicht erreichbar: ") + Ordner);
}

// IWidget is an interface beside QWidget, so the way from one to the other needs a dynamic_cast.
// The result is null for an empty window and for content that does not implement IWidget.
IWidget *widgetVon(QMdiSubWindow *w)
{
    return w ? dynamic_cast<IWidget *>(w->widget()) : nullptr;
}

// The main window as the command refresh sees it.
class TMainFormSymbolHost : public ISymbolHost {
public:
    // The host keeps only a reference, so it may be built while the form is still under
    // construction, and the form must outlive it. The form owns it through SymbolHost.
    explicit TMainFormSymbolHost(TMainForm &AMF) : mf(AMF) {}
    TMainFormData &MFD() override { return *mf.MFD; }
    QWidget *MainForm() override { return mf.M; }
    // The input line's stand-in widget.
    QWidget *Eingabeframe() const override { return mf.M->findChild<TWidgetEingabe *>(); }
    void FensterleisteAktualisieren() override { mf.FensterleisteAktualisieren(); }
    void FkSetFunktionenVoll() override { mf.FkSetFunktionenVoll(); }
    bool MdiChildDa() const override { return mf.M->MdiArea && !mf.M->MdiArea->subWindowList().isEmpty(); }
    // The active widget comes first, the others follow in the area's order and the active one is
    // not repeated. With windows A, B, C and B active the result is B, A, C. Content without
    // IWidget is left out.
    std::vector<IWidget *> MdiWidgets() const override
    {
        std::vector<IWidget *> r;
        if (!mf.M->MdiArea)
            return r;
        if (IWidget *a = widgetVon(mf.M->MdiArea->activeSubWindow()))
            r.push_back(a);
        for (QMdiSubWindow *w : mf.M->MdiArea->subWindowList())
            if (IWidget *i = widgetVon(w); i && (r.empty() || r.front() != i))
                r.push_back(i);
        return r;
    }
    IWidget *AktiverMdiWidget() const override
    {
        return mf.M->MdiArea ? widgetVon(mf.M->MdiArea->activeSubWindow()) : nullptr;
    }
    // Side widgets that have not been created are null in MFD and are skipped, so the caller gets
    // no null entries.
    std::vector<IWidget *> SeitenWidgets() const override
    {
        std::vector<IWidget *> r;
        for (IWidget *w : {mf.MFD->NebenfensterInhalt, mf.MFD->NebenfensterFavoriten, mf.MFD->NebenfensterVerlauf,
                           mf.MFD->NebenfensterAnzeige, mf.MFD->NebenfensterKarte, mf.MFD->NebenfensterInfoI})
            if (w)
                r.push_back(w);
        return r;
    }
    TVeskAction *MainFormAction(const QString &Name) const override { return mf.M->aclMain->Find(Name); }
    void FkDoComponentsTB() override { mf.FkDoComponentsTB(); }
    // The leading :: is needed, because inside the class the plain name would find this member
    // instead of the free function.
    void BarsAnhandActions() override { ::BarsAnhandActions(*mf.M->dxRibbon); }
    void BarSichtbar(const QString &Name, bool Visible) override { mf.M->BarSichtbar(Name, Visible); }
    bool NebenfensterTextSichtbar() const override
    {
        QDockWidget *d = mf.M->DockPanel(QStringLiteral("dxDockPanelText"));
        return d && d->isVisible();
    }
    void FkSetzeVorlagenSchaltflaechen(const TStil *Stil) override { mf.FkSetzeVorlagenSchaltflaechen(Stil); }
    void HandleContexts(const TActControlInfo &OldInfo, const TActControlInfo &NewInfo) override
    {
        mf.MFhDX->HandleContexts(OldInfo, NewInfo);
    }

private:
    TMainForm &mf;
};

} // namespace

// Only stores pointers and installs hooks; settings, works and widgets are not touched before the
// later start steps. The hooks look up their globals when they are called, so they can be
// installed before any of these exist.
TMainForm::TMainForm(TVollMainForm *AM, TMainFormData *AMFD, TMainFormHelperMisc *AMFhMC, TMainFormHelperDX *AMFhDX)
    : M(AM), MFhDX(AMFhDX), MFhMC(AMFhMC), MFD(AMFD), SymbolHost(std::make_unique<TMainFormSymbolHost>(*this))
{
    // The command line reaches the works and the main window through these.
    GlobalProgParDienste.WindowsNTLoeschen = [] { GlobalVerfuegbar[vfgWindowsNT] = false; };
    GlobalProgParDienste.GrundVerfuegbar = [] { return GlobalVerfuegbar[vfgGrund]; };
    // Without loaded works the answer is 0, the same value FkParallel reads as "no matching work".
    GlobalProgParDienste.ErsteUebersIstTis = [](uint8_t Reihenfolge, TTextausgabenIst tisNr, bool State) -> uint8_t {
        return GlobalBibHandler ? GlobalBibHandler->ErsteUebersIstTis(Reihenfolge, tisNr, State) : 0;
    };
    GlobalProgParDienste.FkSendAppInfo = [](TVerweisInfo &Info) {
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkSendAppInfo(Info);
    };
    GlobalProgrammParameterRun = [](const QString &Par) { TProgPar::ProgrammParameter(Par, pptRun); };
}

// Takes back hooks that the constructor and FormCreate installed, so that code running later does
// not work with a form that is gone.
TMainForm::~TMainForm()
{
    EingabezeileTrennen(*this);
    // The handler must not outlive the clipboard it was given.
    if (GlobalTransferHandler && FTransferAblage && GlobalTransferHandler->Ablage == FTransferAblage.get())
        GlobalTransferHandler.reset();
    GlobalIntTextvVerfuegbar = nullptr;
    GlobalTextdarstellungUmfeld = nullptr;
    // An empty set of services replaces the lambdas of the constructor.
    GlobalProgParDienste = TProgParDienste();
    // From here on a parameter that arrives at run time is logged instead of carried out.
    GlobalProgrammParameterRun = [](const QString &Par) {
        LogText(QStringLiteral("#ProgrammParameter(pptRun): ") + Par);
    };
}

// The leading :: selects the free function; without it this method would call itself without end.
// The same holds for the other methods that forward to a function of their own name.
void TMainForm::EingabeHistorieLaden()
{
    ::EingabeHistorieLaden();
}

void TMainForm::EingabeHistorieSpeichern()
{
    ::EingabeHistorieSpeichern();
}

// Does not block: the text goes to the step log and for 15 seconds to the status bar. The log gets
// it even when there is no window yet.
void TMainForm::Hinweis(const QString &Text)
{
    LogText(QStringLiteral("#Hinweis: ") + Text);
    if (M && M->statusBar())
        M->statusBar()->showMessage(Text, 15000);
}

// --- life cycle -------------------------------------------------------------------

void TMainForm::LoadedBefore()
{
    StartSchritt(QStringLiteral("LoadedBefore"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvada"));
    try {
        // An empty version text does not overwrite the version already stored.
        const QString version = FileVersionText(GlobalState.ExeDatei);
        if (!version.isEmpty())
            GlobalState.ExeVersion = version;
    } catch (...) {
        // The version text stays as it is.
    }
    // The program never resolves a relative name against the current folder,
    // so the current folder is left alone.
    if (GlobalState.F) {
        GlobalState.F->SetFolder(vt3KompProg, anfuegen(ordner(vt1Exe), QStringLiteral("KompProg")));
        // Clears a pending error, so that a later check does not report something left over from
        // this early step.
        LoescheFehler();
        const QString temp = ordner(vt2Temp);
        if (!temp.isEmpty())
            QDir().mkpath(temp);
        // The inner call adds the folder, the outer one with an empty name adds only the closing
        // slash: "/tmp/x" becomes "/tmp/x/Online/".
        GlobalState.F->SetFolder(vt3OnlineI, anfuegen(anfuegen(temp, QStringLiteral("Online")), QString()));
    }
    SprachkomponenteErmitteln();
    // Uses the short code of the language found just before; without a language object it is
    // OvDeu.
    SpracheLaden(GlobalLang ? GlobalLang->Sprachkuerzel : QStringLiteral("OvDeu"));
    GlobalLadeModulDateiInStream = LadeModulDateiInStream;
    GlobalLadeModulDateiInListe = LadeModulDateiInListe;
}

void TMainForm::LoadedAfter()
{
    StartSchritt(QStringLiteral("LoadedAfter"));
    TDM *dm = M->DM();
    QList<QObject *> liste;
    for (TVeskAction *a : dm->aclMain->Actions)
        liste << a;
    GlobalHilfeIdHandler.Vorbereiten(liste);
    // The list is reused for the window's own actions. Without emptying it, the actions of the
    // data module would be prepared twice.
    liste.clear();
    for (TVeskAction *a : M->aclMainForm->Actions)
        liste << a;
    GlobalHilfeIdHandler.Vorbereiten(liste);
    // The order matters: these actions take their data from the language module first, and the
    // loop below then lets the window's actions copy from their parent actions. The other way
    // round they would copy outdated data.
    dm->HoleActionsAusSprachmodulAlle();
    for (TVeskAction *a : M->aclMain->Actions)
        a->HoleDatenVonParentAction();
}

// A read that throws is logged and the start goes on with whatever the settings object holds at
// that point. Without settings or ini nothing is read.
void TMainForm::ReadKfgFromIni()
{
    StartSchritt(QStringLiteral("ReadFromIni"));
    if (!kfg() || !ini())
        return;
    try {
        kfg()->ReadFromIni(*ini(), ini()->FileName());
    } catch (const std::exception &e) {
        LogText(QStringLiteral("#ReadFromIni: ") + QString::fromUtf8(e.what()));
    }
}

// Fills in the user's folders where the settings name none, then enters them in the folder table.
// FormCreate calls it after the settings are read and before the works are loaded, because loading
// the works also loads the notes from these folders.
void TMainForm::personalOrdnerSetzen()
{
    TKnfData *k = kfg();
    if (!k || !GlobalState.F)
        return;
    // Without UseAppData the folder lies beside the ini: an ini folder "/p" gives "/p/eigen".
    const QString eigen = GlobalState.UseAppData ? ordner(vt3MyPersonal) : anfuegen(ordner(vt2Ini), QStringLiteral("eigen"));
    // Writes only into an empty setting, so a folder chosen by the user is never replaced by a
    // default.
    auto vorgabe = [k](TKfgStrings key, const QString &wert) {
        if (k->GetString(key).isEmpty())
            k->SetString(key, wert);
    };
    // Has to come first, since the defaults below read ksVerzEigen back when UseAppData is off.
    // With "/p/eigen" here the favourites default becomes "/p/eigen/Favoriten".
    vorgabe(ksVerzEigen, eigen);
    vorgabe(ksVerzTextv, GlobalState.UseAppData ? ordner(vt3MyPersonal) : k->GetString(ksVerzEigen));
    vorgabe(ksVerzStellenlisten, GlobalState.UseAppData ? anfuegen(ordner(vt3MyPersonal), QStringLiteral("Favoriten"))
                                                        : anfuegen(k->GetString(ksVerzEigen), QStringLiteral("Favoriten")));
    vorgabe(ksVerzNotizen, GlobalState.UseAppData ? ordner(vt3MyPersonal) : k->GetString(ksVerzEigen));
    // Environment variables are expanded only for the folder table. The settings keep the text as
    // entered, so it stays valid when a variable changes.
    GlobalState.F->SetFolder(vt5Personal, ExpandEnvStr(k->GetString(ksVerzEigen)));
    GlobalState.F->SetFolder(vt5Notizen, ExpandEnvStr(k->GetString(ksVerzNotizen)));
    // This folder is not created here; FormCreate does that and falls back to the ini folder if it
    // fails.
    GlobalState.F->SetFolder(vt5Stellenlisten, ExpandEnvStr(k->GetString(ksVerzStellenlisten)));
    GlobalState.F->SetFolder(vt5Textv, ExpandEnvStr(k->GetString(ksVerzTextv)));
    // Reads the path back from the table, so it gets the expanded form and must follow the
    // SetFolder for vt5Personal.
    k->Set_BibPfade(exEigen, ordner(vt5Personal));
    // The personal and notes folders exist before the notes are read from them.
    for (TVerzeichnistyp t : {vt5Personal, vt5Notizen})
        persoenlichenOrdnerAnlegen(ordner(t));
}

void TMainForm::transferHandlerErzeugen()
{
    // The clipboard object is created once and kept, because the handler holds just a plain
    // pointer to it. A repeated call replaces the handler and reuses the clipboard.
    if (!FTransferAblage)
        FTransferAblage = std::make_unique<TTransferZwischenablage>();
    GlobalTransferHandler = std::make_unique<TTransferHandler>();
    GlobalTransferHandler->Ablage = FTransferAblage.get();
    // Asked at each use rather than stored, so a later change of the flag takes effect without a
    // new handler.
    GlobalTransferHandler->TxtDarstVerfuegbar = [] { return GlobalVerfuegbar[vfgTxtDarst]; };
    // The display template of the transfer target for no particular work.
    GlobalTransferHandler->Stil = VorlageFuer(8, 0);
    // Must follow the assignment of Stil, which would otherwise overwrite the corrected template.
    GlobalTransferHandler->KorrigiereStil();
}

// Called twice during the start: FormCreate only hands the ini to the tips manager,
// TimerAfterStartTimer passes true and lets it show a tip. Without an ini or a registered manager
// nothing happens.
void TMainForm::tippsAnbinden(bool Zeigen)
{
    IVeskIni *i = ini();
    if (!i)
        return;
    const std::shared_ptr<IDidYouKnowManager> tipps = GlobalDiContainer.Resolve<IDidYouKnowManager>();
    if (!tipps)
        return;
    try {
        tipps->SetIni(GlobalKfgObjekt->KfgIni());
        if (Zeigen)
            tipps->CallSporadic(M);
    } catch (const std::exception &e) {
        // A tip is never worth more than a line in the step log.
        LogText(QStringLiteral("#Tipps: ") + QString::fromUtf8(e.what()));
    }
}

// Restores the rectangle that lageUndEinstellungenSichern saved. Maximizing depends on its own
// setting and takes place even when the position is not to be restored.
void TMainForm::fensterlageSetzen()
{
    TKnfData *k = kfg();
    if (!k)
        return;
    if (k->GetBool(kbVollbild))
        M->setWindowState(M->windowState() | Qt::WindowMaximized);
    if (!k->GetBool(kbLageSpeichern))
        return;
    QRect r(k->GetInt(kiLageLeft), k->GetInt(kiLageTop), k->GetInt(kiLageWidth), k->GetInt(kiLageHeight));
    // A rectangle without area means that no usable position was saved; the window then keeps its
    // present one.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QScreen *s = QGuiApplication::primaryScreen();
    if (s) {
        // The available geometry leaves out task bars and the like, and it covers the primary
        // screen only, so a position saved on another screen is moved back to this one.
        const QRect d = s->availableGeometry();
        // Kept on the desktop; a window larger than it starts at its left or top edge.
        if (r.left() < d.left())
            r.moveLeft(d.left());
        // QRect::right() is the last pixel inside, hence the + 1. On a desktop from 0 to 1919 a
        // window 600 wide at 1500 ends at 2099 and moves to 1320. One 2400 wide would get -480,
        // and max() sets it to 0.
        if (r.right() > d.right())
            r.moveLeft(std::max(d.left(), d.right() + 1 - r.width()));
        if (r.top() < d.top())
            r.moveTop(d.top());
        if (r.bottom() > d.bottom())
            r.moveTop(std::max(d.top(), d.bottom() + 1 - r.height()));
    }
    M->setGeometry(r);
}

// The order of the blocks is binding: hooks and action handlers, ini write check, settings,
// personal folders, works, side widgets, window position, and last the runs requested by setup
// triggers. Running is raised only around symbol refreshes near the end, so a close request during
// this time passes FormCloseQuery without a question.
void TMainForm::FormCreate()
{
    StartSchritt(QStringLiteral("FormCreate"));
    MFhDX->Init(MFD, M->dxRibbon, M);
    MFhDX->BarSichtbar = [this](const QString &Name, bool Visible) { M->BarSichtbar(Name, Visible); };
    M->dxRibbon->setCurrentTab(M->dxRibbon->tabIndex(QStringLiteral("Start")));

    GlobalWidgetRueckrufe.FkWidgetDestroying = [this](IWidget *w) {
        // Works with the interface pointer directly, so the reference is dropped even if the cast
        // in the next line gives null for a widget that is already partly destroyed.
        MFD->WidgetEntfernt(w);
        FkWidgetDestroying(dynamic_cast<QWidget *>(w));
    };
    GlobalWidgetRueckrufe.FkBeginUpdate = [this] { FkBeginUpdate(); };
    GlobalWidgetRueckrufe.FkEndUpdate = [this] { FkEndUpdate(); };
    GlobalWidgetRueckrufe.FkDoComponentsTB = [this] { FkDoComponentsTB(); };
    GlobalIntTextvVerfuegbar = [] { return GlobalVerfuegbar[vfgIntTextv]; };
    GlobalTextdarstellungUmfeld = [] {
        // Starts from the standard environment at every call and then reads the flags, so a
        // display sees their current state.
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
    MFD->ActionhandlerMain->AddList(M->aclMain);
    MFD->ActionhandlerMain->AddList(M->aclMainForm);
    // Needs the MainTbItemHandler created above, because it does nothing without one.
    StandardmethodenZuweisen();
    ErzeugeMenueUndSymbole();
    MFD->ActionhandlerEingabezeile->AddList(M->aclMain);
    MFD->MacheEingabezeileBlock = false;
    EingabezeileEinrichten(*this);
    AktionenSetzenAcDmMainFmAction();

    MFD->Running = false;
    if (GlobalState.F)
        GlobalState.F->SetFolder(vt8ZielData, GlobalState.GetDataVerz());
    const QString exe = ordner(vt1Exe);
    // Either of the two file names in the program folder is enough.
    GlobalVerfuegbar[vfgTx4Ole] = QFileInfo::exists(anfuegen(exe, QStringLiteral("tx4ole.ocx"))) ||
                                  QFileInfo::exists(anfuegen(exe, QStringLiteral("tx4ole14.ocx")));
    StartSchritt(QStringLiteral("ProgrammParameters(pptFormCreate)"));
    // The command line is worked through twice: here for what must be known before the settings
    // are read, and with pptRun in AfterInit, when works and layout are in place.
    TProgPar::ProgrammParameters(pptFormCreate);

    // Only decides whether a failed write test is shown to the user. An exception during the test
    // is logged in either case.
    const bool olbEnabled = QFileInfo::exists(anfuegen(exe, QStringLiteral("olbtab.bin")));
    if (IVeskIni *i = ini()) {
        if (!ordner(vt2Ini).isEmpty())
            QDir().mkpath(ordner(vt2Ini));
        // A file that exists but cannot be written switches writing off before the test below. A
        // file that does not exist yet is no obstacle.
        if (QFileInfo::exists(i->FileName()) && !DateiBeschreibbar(i->FileName()))
            i->SetWriteDisabled(true);
        // The write test: written, flushed, read back through a second object,
        // removed. It does not change the write-disabled state.
        if (!i->WriteDisabled()) {
            bool ok = false;
            try {
                i->SetCurSubKey(QStringLiteral("Verschiedenes"));
                i->WriteBool(QStringLiteral("Test"), true);
                i->FlushFile();
                ok = i->ReadBool(QStringLiteral("Test"), false);
                // The first object might answer from memory; a second one has to read the file and
                // so proves that the value reached the disk.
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
        // Both flags follow the write-disabled state and not the outcome of the test. Without an
        // ini they keep the values they had.
        GlobalVerfuegbar[vfgIniWrite] = !i->WriteDisabled();
        GlobalVerfuegbar[vfgEinbind] = GlobalVerfuegbar[vfgIniWrite];
    }
    ReadKfgFromIni();
    // The log can start no earlier than this, since the setting that asks for it has only just
    // been read.
    if (kfg() && kfg()->GetBool(kbBetaLog)) {
        SetLogFolder(ordner(vt2Ini));
        StartLog();
    }
    if (IVeskIni *i = ini()) {
        TKnfData::SetzeIniAbschnitt(*i, iaOem);
    }
    personalOrdnerSetzen();
    if (IVeskIni *i = ini()) {
        // The counters come from the section into which FkEinstellungenSpeichern writes them; an
        // action without an entry starts at 0.
        i->SetCurSubKey(QStringLiteral("Actions"));
        for (TVeskAction *a : M->DM()->aclMain->Actions)
            a->UseCounter = i->ReadInteger(a->objectName(), 0);
        i->SetCurSubKey(QStringLiteral("Verschiedenes"));
        Trigger.SetupSofortPruefen = i->ReadTrigger(QStringLiteral("SetupSofortPruefen"));
        Trigger.SetupEinbindungVerlangen = i->ReadTrigger(QStringLiteral("SetupEinbindungVerlangen"));
        Trigger.SetupUpdate = i->ReadTrigger(QStringLiteral("SetupUpdate"));
        Trigger.SetupEinbindungAuswahl = i->ReadTrigger(QStringLiteral("SetupEinbindungAuswahl"));
        // An update run reloads the works further down anyway, so the immediate check would only
        // load them a second time.
        if (Trigger.SetupUpdate)
            Trigger.SetupSofortPruefen = false;
        // A one-shot trigger stays reset even when the program ends early.
        if (!i->WriteDisabled() && (Trigger.SetupSofortPruefen || Trigger.SetupEinbindungVerlangen ||
                                    Trigger.SetupUpdate || Trigger.SetupEinbindungAuswahl)) {
            try {
                i->FlushFile();
            } catch (const std::exception &e) {
                LogText(QStringLiteral("#ReadTrigger: ") + QString::fromUtf8(e.what()));
            }
        }
    }

    FkSetFunktionenVoll();
    // First loading of the works. It needs the settings and the personal folders, and the steps
    // after it build on the works it loads.
    InitBibMitPruefenObAlleDatenDa(false, true);
    FkSetFunktionenVoll();
    NebenfensterInhaltUndTaAuswahlSetzen();
    SetzeSprache();
    transferHandlerErzeugen();

    // An OEM name replaces the display name set in LoadedBefore.
    if (!GlobalState.Oem.PrgMinimiertName.isEmpty())
        QApplication::setApplicationDisplayName(GlobalState.Oem.PrgMinimiertName);
    SetTB();
    // Long operations call this to keep the window responsive. Events, user input included, are
    // then handled in the middle of the operation, so its caller must cope with being interrupted.
    GlobalWarteSchritt = [] { QCoreApplication::processEvents(); };

    // The side widgets, each in its dock panel.
    struct Seite {
        TWidgetType typ;
        const char *panel;
        // Address of the field in MFD that receives the widget, so that one loop can serve all
        // entries.
        IWidget **ziel;
    };
    const Seite seiten[] = {{wtInhalt, "dxDockPanelInhalt", &MFD->NebenfensterInhalt},
                            {wtVerlauf, "dxDockPanelVerlauf", &MFD->NebenfensterVerlauf},
                            {wtFavoriten, "dxDockPanelFavoriten", &MFD->NebenfensterFavoriten}};
    for (const Seite &s : seiten) {
        QDockWidget *dock = M->DockPanel(QString::fromLatin1(s.panel));
        // Without the panel or the factory the field stays as it is, and the users of these fields
        // test them for null.
        if (!dock || !GlobalWidgetFactory)
            continue;
        if (IWidget *w = GlobalWidgetFactory->GetWidgetI(s.typ, dock)) {
            w->SetWgIsNebenfenster(true);
            if (auto *qw = dynamic_cast<QWidget *>(w)) {
                // setWidget does not delete the previous content, which would remain in the dock
                // as a hidden child.
                delete dock->widget();
                dock->setWidget(qw);
            }
            *s.ziel = w;
        }
    }
    // If the favourites folder cannot be created, the ini folder takes its place.
    if (GlobalState.F && !ordner(vt5Stellenlisten).isEmpty() && !QDir().mkpath(ordner(vt5Stellenlisten)))
        GlobalState.F->SetFolder(vt5Stellenlisten, ordner(vt2Ini));

    ::SetTB();
    fensterlageSetzen();
    // The triggers are served only now that works and side widgets exist. Apart from SetupUpdate,
    // which cancelled this first one above, they do not exclude each other: two set triggers mean
    // two runs.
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
    SetzeLatGriHebrSymbole();
    SetzeSprache();
    MFD->Running = true;
    FkSetFunktionenVoll();
    FkUnbedingtUpdateSymbole(false);
    // Lowered again because the start is not finished; AfterInit raises the flag for the running
    // program.
    MFD->Running = false;
    ToolWindowNebenfensterVisibleChanged();
    FkGeaendertHint();
    tippsAnbinden(false);
}

// Datenkomplett is set to true at the start of FkInitBib, so a false here belongs to this load.
// Quiet suppresses just the hint; the works are loaded in any case.
void TMainForm::InitBibMitPruefenObAlleDatenDa(bool Quiet, bool CheckeReihenfolge)
{
    FkInitBib(CheckeReihenfolge);
    if (kfg() && kfg()->GetBool(kbPruefen) && !MFD->Datenkomplett && !Quiet)
        Hinweis(QStringLiteral("Nicht alle Dateien der eingebundenen Textausgaben wurden gefunden."));
}

// Second half of the start, after FormCreate: layout, desktop or start display, run-time
// parameters, input history. Only at its end are the displays declared ready and the timer for the
// last step started.
void TMainForm::AfterInit()
{
    StartSchritt(QStringLiteral("AfterInit"));
    FkUnbedingtUpdateSymbole(false);
    MFD->Running = true;
    FkBeginUpdate();
    // Of this call and the one after LayoutLaden exactly one takes effect; UpdateUeberVersion
    // decides which.
    HilfeRegisterVorLayout();
    LayoutLaden();
    HilfeRegisterNachLayout();
    FkGeaendertTheme();
    FkEndUpdate();
    const QString dsk = kfg() ? kfg()->GetString(ksDskName) : QString();
    if (!dsk.isEmpty())
        ArbeitsflaecheLaden(dsk);
    StartSchritt(QStringLiteral("ProgrammParameters(pptRun)"));
    // These parameters may open references, so they come after the layout and with the works
    // loaded.
    TProgPar::ProgrammParameters(pptRun);
    FkSetFunktionenVoll();
    // The start display appears only when no desktop is named in the settings.
    if (dsk.isEmpty())
        StartanzeigeOeffnen();
    FkUnbedingtUpdateSymbole(false);
    if (MFD->todoNebenfensterAnordnen)
        NebenfensterRuecksetzen();
    if (GlobalState.FunktionenX)
        Hinweis(QStringLiteral("Die Textausgaben der Zuveri Riroz lassen sich in dieser Programmversion noch nicht "
                               "einbinden."));
    FkUnbedingtUpdateSymbole(false);
    if (kfg() && kfg()->GetBool(kbAgendeDialog)) {
        // The first entry of order list 1 picks the action: 81 leads to AcTTermin_Ekkw, anything
        // else, an empty list included, to AcTStellenangabe. Count() is tested before GetItems(0)
        // so that an empty list is not read.
        const bool agende = GlobalBibHandler && kfg()->KfgData.Reihenfolgen[1] &&
                            kfg()->KfgData.Reihenfolgen[1]->Count() > 0 &&
                            kfg()->KfgData.Reihenfolgen[1]->GetItems(0) == 81;
        if (TVeskAction *a = M->aclMain->Find(agende ? QStringLiteral("AcTTermin_Ekkw") : QStringLiteral("AcTStellenangabe")))
            a->Execute();
    }
    // FormCreate has served the triggers; clearing them keeps later code from acting on them
    // again.
    Trigger = TSetupTrigger();
    EingabeHistorieLaden();
    // The settings assistant comes with the settings dialogs; until then the
    // start only notes that it would have opened.
    if (kfg() && !kfg()->GetBool(kbKfgAssistentFertig) && GlobalVerfuegbar[vfgIniWrite] && !GlobalVerfuegbar[vfgFree])
        LogText(QStringLiteral("#Einstellungsassistent nicht verfügbar"));
    // Without a writable ini the side panels are put back to their basic arrangement at every
    // start.
    if (!GlobalVerfuegbar[vfgIniWrite])
        NebenfensterRuecksetzen();
    GlobalAnzeigeBereit = true;
    M->unsetCursor();
    StartSchritt(QStringLiteral("TimerAfterStart"));
    M->TimerAfterStart->start();
}

// Last step of the start. The tip waits until here because it should appear over a finished window
// and not during the loading.
void TMainForm::TimerAfterStartTimer()
{
    StartSchritt(QStringLiteral("TimerAfterStartTimer"));
    LogText(QStringLiteral("#Start abgeschlossen"));
    // The program information comes with the settings dialogs; until then the
    // start does not announce its absence.
    if (kfg() && kfg()->GetBool(kbPrgInfo))
        LogText(QStringLiteral("#Programminformation beim Start nicht verfügbar"));
    tippsAnbinden(true);
}

bool TMainForm::UpdateUeberVersion(const QString &V)
{
    const QString alt = kfg() ? kfg()->GetString(ksOemVersion) : QString();
    return QString::compare(alt, V) < 0 && !(QString::compare(GlobalState.ExeVersion, V) < 0);
}

// On an ordinary start the tab is hidden before the layout is loaded, so the saved layout has the
// last word. On the first start that passes this version it happens after loading instead, so an
// older layout cannot bring the tab back.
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
    // The internet group lives on the help tab; the tab of its own stays hidden.
    const int neu = M->dxRibbon->tabIndex(QStringLiteral("Hilfe-Neu"));
    // The index is negative when the ribbon has no such tab.
    if (neu >= 0)
        M->dxRibbon->setTabHidden(neu, true);
}

// Ribbon and dock panels have separate files, and a failure with one does not keep the other from
// being loaded.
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
        // Stays false when the file cannot be opened, has no "Zustand=" line, or restoreState
        // refuses the data; all three end in the same log line.
        bool ok = false;
        if (dock.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QList<QByteArray> zeilen = dock.readAll().split('\n');
            // The prefix has 8 characters, so mid(8) is the base64 text, and trimmed() drops a
            // leftover carriage return.
            for (const QByteArray &z : zeilen)
                if (z.startsWith("Zustand="))
                    ok = M->restoreState(QByteArray::fromBase64(z.mid(8).trimmed()));
        }
        if (!ok)
            LogText(QStringLiteral("#DockingManager: ") + dock.fileName() + QStringLiteral(" nicht lesbar"));
    }
    // After restoring, these two bars are set regardless of what the layout says about them.
    M->BarSichtbar(QStringLiteral("dxBarSpezialEingabehilfe"), false);
    M->BarSichtbar(QStringLiteral("dxBarStatusZoom"), true);
}

// Says whether the window may close. Nothing is released here except open files, since the user
// can still refuse.
bool TMainForm::FormCloseQuery()
{
    StartSchritt(QStringLiteral("FormCloseQuery"));
    // While the start is still under way, or FormClose has already begun, no question is asked.
    if (!MFD->Running)
        return true;
    if (GlobalBibHandler)
        GlobalBibHandler->CloseFiles();
    const QString dsk = kfg() ? kfg()->GetString(ksDskName) : QString();
    if (!dsk.isEmpty())
        ArbeitsflaecheSpeichern(dsk);
    if (!M->MdiArea || M->MdiArea->subWindowList().isEmpty())
        return true;
    // The question appears only with open child windows and no named desktop.
    if (!dsk.isEmpty() || FrageJaNeinNr(M, 3000004) == mrYes)
        return true;
    // The close is called off, so what was noted for the time after the program's end is dropped
    // and cannot take effect at some later close.
    GlobalState.AppNachPrgEnde.clear();
    GlobalState.ParNachPrgEnde.clear();
    return false;
}

// False means that the program must not close. Settings come first, then the notes, and pending
// errors are put to the user after each of the two.
bool TMainForm::lageUndEinstellungenSichern()
{
    if (TKnfData *k = kfg()) {
        // UpdateUeberVersion compares against this value at the next start.
        k->SetString(ksOemVersion, GlobalState.ExeVersion);
        // geometry() excludes the window frame, as does setGeometry() in fensterlageSetzen, so the
        // window does not creep from one start to the next.
        const QRect g = M->geometry();
        k->SetInt(kiLageLeft, g.left());
        k->SetInt(kiLageTop, g.top());
        k->SetInt(kiLageWidth, g.width());
        k->SetInt(kiLageHeight, g.height());
    }
    bool gespeichert = true;
    if (IVeskIni *i = ini(); i && !i->WriteDisabled()) {
        i->SetCurSubKey(QStringLiteral("Verschiedenes"));
        // Written before FkEinstellungenSpeichern, whose flush then takes the language to disk as
        // well. With a write-disabled ini both are skipped and this is not an error.
        i->WriteString(QStringLiteral("Language"), GlobalLang ? GlobalLang->Sprachkuerzel : QStringLiteral("OvDeu"));
        gespeichert = FkEinstellungenSpeichern();
    }
    (void)gespeichert;
    // A failed save left its error pending: the user decides whether to go on.
    if (!FehlerZeigenUndFragen(M))
        return false;
    StartSchritt(QStringLiteral("NotizenSpeichern"));
    if (!NotizenSpeichern(M))
        return false;
    // Catches an error that was left pending even though saving the notes reported success.
    return FehlerZeigenUndFragen(M);
}

void TMainForm::FormClose()
{
    StartSchritt(QStringLiteral("FormClose"));
    MFD->Running = false;
    FSchliessenOk = lageUndEinstellungenSichern();
    // Returns before anything has been freed; the caller learns the outcome from FSchliessenOk.
    if (!FSchliessenOk)
        return;
    MFD->NebenfensterClear();
    const QString temp = ordner(vt2Temp);
    // Removes only files whose names begin with $$$ directly in the temp folder; other names and
    // subfolders stay.
    if (!temp.isEmpty())
        for (const QFileInfo &f : QDir(temp).entryInfoList({QStringLiteral("$$$*")}, QDir::Files))
            QFile::remove(f.absoluteFilePath());
    if (M->MdiArea) {
        // Works on a copy of the list, because each delete takes a window out of the area.
        const QList<QMdiSubWindow *> l = M->MdiArea->subWindowList();
        for (int i = l.size() - 1; i >= 0; --i)
            delete l.at(i);
    }
    StartSchritt(QStringLiteral("NotizenFreigeben"));
    NotizenFreigeben(M);
    FontDeinstall();
    GlobalTransferHandler.reset();
    StartSchritt(QStringLiteral("DoneBibHandler"));
    // Comes last, when windows, notes and the transfer handler are gone. FkInitBib likewise
    // releases the notes before the works they refer to.
    DoneBibHandler();
}

// Shows the beginning of the preferred work. It does nothing when the setting is off or no work is
// loaded.
void TMainForm::StartanzeigeOeffnen()
{
    TKnfData *k = kfg();
    if (!k || !k->GetBool(kbStartAnzeige) || !GlobalBibHandler || GlobalBibHandler->AnzBibeln <= 0)
        return;
    if (!GlobalWidgetFactory) 
        return;
    TWidgetFactory::TWidgetClass c;
    // The start display needs the text window; without one the start stays quiet.
    if (!GlobalWidgetFactory->GetWidgetClass(wtTextanz, c) || !c)
        return;
    const auto &r = k->KfgData.Reihenfolgen[1];
    // An empty order list gives 0, and the search then settles on an alternative work.
    const int32_t nr = r && r->Count() > 0 ? r->GetItems(0) : 0;
    const uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(nr);
    IErgebnisPtr erg = NeuesErgebnisStd();
    // Starts from the undefined passage and sets only the work; FirstStelle then works on that
    // before the passage enters the result list.
    TStelle st = kStelleUndefiniert;
    st.U = u;
    GlobalBibHandler->FirstStelle(st);
    erg->GetListe()->StelleDazu(st);
    erg->SetQuelle(QStringLiteral("#Stelle(\"\")"));
    PutErgebnis(1, 2, false, 0, erg, QString());
}

// --- settings ---------------------------------------------------------------------

bool TMainForm::FkEinstellungenSpeichern()
{
    TKnfData *k = kfg();
    IVeskIni *i = ini();
    // Nothing to save is not a failure, so the closing goes on.
    if (!k || !i)
        return true;
    // The contents panel holds settings of its own, which must be fetched before the settings are
    // written.
    NebenfensterInhaltEigenschaftenHolen();
    StartSchritt(QStringLiteral("WriteToIni"));
    try {
        k->WriteToIni(*i);
    } catch (const std::exception &e) {
        LogText(QStringLiteral("#WriteToIni: ") + QString::fromUtf8(e.what()));
    }
    // With a write-disabled ini the changes just made in memory are no longer to count as unsaved,
    // and the save is reported as successful.
    if (i->WriteDisabled()) {
        i->SetHasChanged(false);
        return true;
    }
    bool ok = true;
    try {
        i->EraseSection(QStringLiteral("Feldinhalte"));
        i->SetCurSubKey(QStringLiteral("Actions"));
        // A counter of 0 is not written, which reads back as 0 anyway because that is the default
        // in FormCreate.
        for (TVeskAction *a : M->DM()->aclMain->Actions)
            if (a->UseCounter > 0)
                i->WriteInteger(a->objectName(), a->UseCounter);
        EingabeHistorieSpeichern();
        StartSchritt(QStringLiteral("FlushFile"));
        i->FlushFile();
    } catch (const std::exception &e) {
        // The file on disk stays as it was; the error is shown by the caller.
        LogText(QStringLiteral("#FkEinstellungenSpeichern: ") + QString::fromUtf8(e.what()));
        // Leaves the error pending; lageUndEinstellungenSichern shows it and asks whether to go
        // on.
        SetzeFehlerMitText(20, i->FileName());
        ok = false;
    }
    // The layouts are saved even when the ini could not be. A failure here goes to the log and
    // does not change the result.
    if (!SaveBars() && ok)
        LogText(QStringLiteral("#SaveBars: Layout nicht gespeichert"));
    return ok;
}

bool TMainForm::SaveBars()
{
    return M->LayoutsSpeichern();
}

// --- works ------------------------------------------------------------------------

void TMainForm::FkInitBib(bool CheckeReihenfolge)
{
    // Holds until the method returns, by an exception too, so no display paints from works that
    // are being exchanged.
    const TKomponentenEinbindungSperre sperre;
    StartSchritt(QStringLiteral("FkInitBib"));
    // Starts without a pending error, so the check after the loading concerns this load only.
    LoescheFehler();
    if (GlobalBibHandler) {
        // The notes are saved before the works they refer to go away.
        NotizenSpeichern(M);
        NotizenFreigeben(M);
    }
    // Assumed complete at first; InitBibMitPruefenObAlleDatenDa reads the flag after the load.
    MFD->Datenkomplett = true;
    DoneBibHandler();
    GlobalState.SprachKomponenten.clear();
    GlobalState.ASprachKomponenten.clear();

    TKnfData *k = kfg();
    IVeskIni *i = ini();
    // Without settings no works are loaded, but everything below still runs, so flags and panels
    // match the empty state.
    if (k && i) {
        k->TextausgabenSlash();
        const QStringList zeilen = KomponentenzeilenAusIni(*i);
        WerkeLaden(zeilen, k->GetVz(), &k->KfgData.Reihenfolgen, CheckeReihenfolge);
    }
    ::SetzeFree();
    // Only error 8 is dropped here; any other error stays pending for whoever checks next.
    if (HoleFehler() == 8)
        LoescheFehler();
    // The notes refer to works and are loaded only when the loading has produced a handler.
    if (GlobalBibHandler)
        NotizenLaden(M);
    MFD->InitBibFirstDone = true;
    FontDeinstall();
    FontInstall();
    HilfeZuTexten();
    SprachkomponenteErmitteln();
    FkSetVfgInAbhaengigVonBibelUndErweitert();
    FkGeaendertTheme();
    HilfeZuTexten();
    UpdateSymbolleisten();
    NebenfensterInhaltUndTaAuswahlSetzen();
}

// A text panel that does not exist counts as hidden. The publisher flags and the contents panel
// are brought up to date after the general flags.
void TMainForm::FkSetVfgInAbhaengigVonBibelUndErweitert()
{
    QDockWidget *text = M->DockPanel(QStringLiteral("dxDockPanelText"));
    MFhMC->SetVfgInAbhaengigVonBibelUndErweitert(0, text && text->isVisible());
    SetzeVfgnVerlage();
    NebenfensterInhaltVerfuegbarSetzen();
}

void TMainForm::FkSetFunktionenVoll()
{
    FkSetVfgInAbhaengigVonBibelUndErweitert();
    SetzeVfgnVerlage();
}

void TMainForm::SetzeVfgnVerlage()
{
    ::SetzeVfgnVerlage();
}

void TMainForm::SetzeFree()
{
    ::SetzeFree();
}

void TMainForm::SetTB()
{
    ::SetTB();
}

// Reloads the works through FkInitBib with the order check on. DialogZeigen only adds the hint,
// and Modus has no effect on the run.
void TMainForm::Einbindung(bool DialogZeigen, int Modus)
{
    StartSchritt(QStringLiteral("Einbindung"));
    (void)Modus;
    // Without the integration dialog the run takes the component list as it is.
    if (DialogZeigen)
        Hinweis(QStringLiteral("Der Dialog zur Einbindung von Textausgaben ist in dieser Programmversion noch nicht "
                               "verfügbar."));
    NotizenSpeichern(M);
    FkInitBib(true);
}

void TMainForm::FkEinbindung()
{
    // Displays count as not ready during the reload. The flag is raised again on both ways out,
    // since an exception would otherwise leave them waiting for good.
    GlobalAnzeigeBereit = false;
    try {
        Einbindung(true, 0);
        FkUnbedingtUpdateSymbole(false);
        SpracheGewechselt();
        NebenfensterInhaltUndTaAuswahlSetzen();
    } catch (...) {
        GlobalAnzeigeBereit = true;
        throw;
    }
    GlobalAnzeigeBereit = true;
}

// --- symbols ----------------------------------------------------------------------

void TMainForm::UpdateSymbole(bool MitDialog)
{
    ::UpdateSymbole(*SymbolHost, MitDialog);
}

// Forces a refresh: Running is raised so that the refresh works during the start too, and Last is
// made undefined so that no container matches the remembered one. The former value of Running
// returns even after an exception, which lets FormCreate call this while the flag is down.
void TMainForm::FkUnbedingtUpdateSymbole(bool MitDialog)
{
    const bool running = MFD->Running;
    MFD->Running = true;
    MFD->Last = TActControlInfo{actUndefined, nullptr};
    try {
        UpdateSymbole(MitDialog);
    } catch (...) {
        MFD->Running = running;
        throw;
    }
    MFD->Running = running;
}

TActControlInfo TMainForm::GetActiveContainer()
{
    TActControlInfo r;
    ::GetActiveContainer(*SymbolHost, r.Act, r.ActiveContainer);
    return r;
}

TActControlInfo TMainForm::GetActiveContainerPrim(QWidget *Control)
{
    TActControlInfo r;
    ::GetActiveContainerPrim(*SymbolHost, r.Act, r.ActiveContainer, Control);
    return r;
}

IWidget *TMainForm::WidgetVonControl(QWidget *Control)
{
    return ::WidgetVonControl(Control);
}

// True when Control belongs to the container that is active now; kind and container both have to
// agree.
bool TMainForm::FkActive(QWidget *Control)
{
    return GetActiveContainerPrim(Control) == GetActiveContainer();
}

void TMainForm::StandardAktion(TVeskAction *Sender)
{
    ::StandardAktion(*SymbolHost, Sender);
}

void TMainForm::AktionenSetzenAcDmMainFmAction()
{
    ::AktionenSetzenAcDmMainFmAction(M->aclMain);
}

void TMainForm::ErzeugeMenueUndSymbole()
{
    // The menus, ribbon and bars are those of the main window's design.
}

void TMainForm::StandardmethodenZuweisen()
{
    if (MFD->MainTbItemHandler)
        MFD->MainTbItemHandler->ActionsStandardmethodeZuweisen();
}

void TMainForm::SetzeCaptionVonVorlagenActions()
{
    ::SetzeCaptionVonVorlagenActions({MFD->ActionhandlerMain, M->DM()->Actionhandler});
}

// With no active window, or one without IWidget, the buttons keep their state.
void TMainForm::FensterleisteAktualisieren()
{
    IWidget *aktiv = M->MdiArea ? widgetVon(M->MdiArea->activeSubWindow()) : nullptr;
    if (!aktiv)
        return;
    QAbstractButton *eigener = aktiv->GetWgFensterleisteItem();
    // Buttons that cannot be checked are left alone.
    for (QAbstractButton *b : M->dxBarStatusFenster->findChildren<QAbstractButton *>())
        if (b->isCheckable())
            b->setChecked(b == eigener);
}

void TMainForm::FkDoComponentsTB()
{
    BarsAnhandActions(*M->dxRibbon);
}

void TMainForm::FkSetzeVorlagenSchaltflaechen(const TStil *MyStil)
{
    if (!MyStil)
        return;
    TKnfData *k = kfg();
    // Decides where the names come from: the user's own templates or the fixed texts of the
    // language.
    const bool eigene = GlobalVerfuegbar[vfgTxtDarst];
    for (int i = 1; i <= 18; ++i) {
        QString name;
        const TStil *vorlage = nullptr;
        if (!eigene) {
            // Takes the third field of the text: for template 3, text 90203 with "a|b|c" gives
            // "c".
            name = TLang::HoleStringW(90200 + i).section(QLatin1Char('|'), 2, 2);
        } else if (k) {
            // Points into the settings. With the fixed texts it stays null and no button is shown
            // as checked.
            vorlage = &k->Vorlage(i);
            name = vorlage->Bez.isEmpty() ? TLang::HoleStringW(3000012) : vorlage->Bez;
        }
        QString hint = TLang::HoleStringW(3000014) + name;
        if (eigene)
            hint = TLang::HoleStringW(3000013) + QString::number(i) + QLatin1Char('\n') + name;
        bool gleich = false;
        if (vorlage) {
            // Compares copies without their names, so a template counts as equal whenever its
            // formatting agrees with MyStil.
            TStil a = *vorlage, b = *MyStil;
            a.Bez.clear();
            b.Bez.clear();
            gleich = StilGleich(a, b);
        }
        // Only the part before the first bar enters the caption: template 3 with "Titel|x" becomes
        // "&3. Titel".
        QString caption = QString::number(i) + QStringLiteral(". ") + name.section(QLatin1Char('|'), 0, 0);
        // The access key works for one digit only; from 10 on, "&1" would collide with template 1.
        if (i <= 9)
            caption.prepend(QLatin1Char('&'));
        // The number is padded to two digits: AcAVorlage07, AcAVorlage18.
        const QString aktion = QStringLiteral("AcAVorlage%1").arg(i, 2, 10, QLatin1Char('0'));
        // The action can exist in the data module and in the main window; either one may be
        // absent.
        for (TVeskAction *a : {M->DM()->Action(aktion), M->aclMain->Find(aktion)})
            if (a) {
                a->setText(caption);
                a->setToolTip(hint);
                a->setChecked(gleich);
            }
    }
}

// --- windows ----------------------------------------------------------------------

IWidget *TMainForm::mdiCreate(TWidgetType Typ)
{
    if (!M->MdiArea)
        return nullptr;
    // Nullptr when the kind has no widget class yet.
    TMDIChild *kind = TMDIChild::CreateWithWidget(M, Typ);
    // Callers take nullptr as "this kind cannot be shown" and give the user a hint instead.
    if (!kind)
        return nullptr;
    M->MdiArea->addSubWindow(kind);
    if (kfg() && kfg()->GetBool(kbChildVollbild))
        kind->showMaximized();
    else
        kind->show();
    // The widget belongs to the child window, which in turn belongs to the area, so the caller
    // must not delete it.
    return kind->Widget();
}

void TMainForm::FkMdiChildCreate(IWidget *WidgetI)
{
    auto *qw = dynamic_cast<QWidget *>(WidgetI);
    if (!qw)
        return;
    // Inside a child window the parent is that window; a widget without a parent stands for
    // itself.
    QWidget *kind = qw->parentWidget() ? qw->parentWidget() : qw;
    auto *knopf = new QToolButton(M->dxBarStatusFenster);
    knopf->setCheckable(true);
    knopf->setAutoExclusive(true);
    knopf->setText(kind->windowTitle());
    knopf->setProperty("Tag", QVariant::fromValue<quintptr>(quintptr(kind)));
    // The QPointer becomes null when the window goes away, so a late click activates nothing and
    // merely refreshes the bar.
    QObject::connect(knopf, &QToolButton::clicked, M, [this, kind = QPointer<QWidget>(kind)] {
        if (auto *s = qobject_cast<QMdiSubWindow *>(kind.data()))
            M->MdiArea->setActiveSubWindow(s);
        FensterleisteAktualisieren();
    });
    M->dxBarStatusFenster->addWidget(knopf);
    M->Fensterknoepfe.insert(kind, knopf);
    // A child that goes away takes its button along.
    QObject::connect(kind, &QObject::destroyed, knopf, [this, kind, knopf] {
        // The window is already being destroyed here, so kind serves only as a key and must not be
        // dereferenced. With the button as context, the connection ends if the button goes first.
        M->Fensterknoepfe.remove(kind);
        knopf->deleteLater();
    });
    // Must precede the refresh, which finds the active window's button through this entry.
    WidgetI->SetWgFensterleisteItem(knopf);
    FensterleisteAktualisieren();
}

// Removes the button when the widget goes before its window does. If the window is destroyed
// first, the connection made in FkMdiChildCreate does it.
void TMainForm::FkMdiChildDestroy(IWidget *WidgetI)
{
    if (!WidgetI)
        return;
    if (QAbstractButton *b = WidgetI->GetWgFensterleisteItem()) {
        // Searches by value, because the window used as key is not at hand. The loop ends right
        // after erase, which invalidates the iterator.
        for (auto it = M->Fensterknoepfe.begin(); it != M->Fensterknoepfe.end(); ++it)
            if (it.value() == b) {
                M->Fensterknoepfe.erase(it);
                break;
            }
        // Cleared before the button goes, so the widget keeps no pointer to it. deleteLater allows
        // for the button still being busy with its own click.
        WidgetI->SetWgFensterleisteItem(nullptr);
        b->deleteLater();
    }
}

void TMainForm::FkWidgetDestroying(QWidget *WidgetT)
{
    // The remembered container would otherwise point to a destroyed widget at the next comparison.
    if (WidgetT && WidgetT == MFD->Last.ActiveContainer)
        MFD->Last = TActControlInfo{actDestroyed, nullptr};
    // A side reference never outlives its widget.
    MFD->WidgetEntfernt(dynamic_cast<IWidget *>(WidgetT));
}

// The title passed in is ignored; the button takes the window's current title, which must
// therefore have been set before the call.
void TMainForm::FkGeaendertMdiTitel(QWidget *Control, const QString &S)
{
    (void)S;
    auto *sub = qobject_cast<QMdiSubWindow *>(Control);
    if (!sub)
        return;
    if (IWidget *w = widgetVon(sub))
        if (QAbstractButton *b = w->GetWgFensterleisteItem())
            b->setText(sub->windowTitle());
}

void TMainForm::AnFensterArtSenden(TWidgetType Art, const std::function<void(IWidget *)> &Nachricht)
{
    if (!M->MdiArea)
        return;
    // The list is taken once before the loop, so Nachricht must not destroy other windows that are
    // still to be visited.
    const QList<QMdiSubWindow *> l = M->MdiArea->subWindowList();
    for (int i = l.size() - 1; i >= 0; --i)
        if (IWidget *w = widgetVon(l.at(i)); w && w->WgTyp() == Art)
            Nachricht(w);
}

// Lets the widgets bring their content up to date, whereas FkGeaendertTextdarstellung only asks
// for repainting.
void TMainForm::FkRepaint()
{
    M->update();
    // The area paints on its viewport, so an update of the area itself would not be enough.
    if (M->MdiArea)
        M->MdiArea->viewport()->update();
    AnzeigenNeuZeichnen();
    if (GlobalBibHandler && M->MdiArea)
        for (QMdiSubWindow *s : M->MdiArea->subWindowList())
            if (IWidget *w = widgetVon(s))
                w->WgAnzeigeAktualisieren();
    // The side display is no child of the area and is addressed separately; while hidden it is
    // skipped.
    QDockWidget *text = M->DockPanel(QStringLiteral("dxDockPanelText"));
    if (text && text->isVisible() && MFD->NebenfensterAnzeige)
        MFD->NebenfensterAnzeige->WgAnzeigeAktualisieren();
}

void TMainForm::FkGeaendertTextdarstellung()
{
    M->update();
    if (M->MdiArea)
        M->MdiArea->viewport()->update();
    AnzeigenNeuZeichnen();
}

void TMainForm::FkGeaendertDiagramm()
{
    AnFensterArtSenden(wtDiagramm, [](IWidget *w) { w->WgAnzeigeAktualisieren(); });
}

void TMainForm::FkGeaendertKarteVorlagen()
{
    AnFensterArtSenden(wtKarte, [](IWidget *w) { w->WgAnzeigeAktualisieren(); });
    QDockWidget *karte = M->DockPanel(QStringLiteral("dxDockPanelKarte"));
    if (karte && karte->isVisible() && MFD->NebenfensterKarte)
        MFD->NebenfensterKarte->WgAnzeigeAktualisieren();
}

void TMainForm::FkGeaendertHint()
{
    QString hint = M->StatusHint->text();
    hint.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    hint.replace(QLatin1Char('\n'), QLatin1Char(' '));
    hint.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Each pass shortens runs of blanks, four becoming two and then one, until no double blank is
    // left.
    while (hint.contains(QStringLiteral("  ")))
        hint.replace(QStringLiteral("  "), QStringLiteral(" "));
    // An empty hint becomes a single blank, so the label always has some text.
    M->StatusHint->setText(hint.isEmpty() ? QStringLiteral(" ") : hint);
    M->StatusThema->setVisible(GlobalVerfuegbar[vfgThemen]);
}

void TMainForm::FkGeaendertAnzeigeFonts()
{
    // The display fonts are measured afresh when next used.
}

void TMainForm::FkGeaendertSymbolleisten()
{
    // The panels follow their visibility settings.
}

// Icons and skin are set first, and the contents panel is told afterwards, so it finds the new
// look in place.
void TMainForm::FkGeaendertTheme()
{
    if (TKnfData *k = kfg()) {
        M->DM()->SetzeSymbolSatz(k->GetInt(kiSymbolDesign));
        MFhDX->SetzeSkin(k->GetString(ksSkin).trimmed());
    }
    if (MFD->NebenfensterInhalt)
        MFD->NebenfensterInhalt->WgThemeGeaendert();
}

// Carries the state one way, from Ac to its twin in the main window. The twin is looked up through
// the parent action, and by object name if that leads nowhere.
void TMainForm::FkGeaendertAction(TVeskAction *Ac)
{
    if (!Ac)
        return;
    TVeskAction *twin = Ac->XParentAction() ? Ac->XParentAction()->XMainFmAction() : nullptr;
    if (!twin)
        twin = M->aclMain->Find(Ac->objectName());
    // Without a twin, or when Ac is the main window's action itself, there is nothing to copy.
    if (!twin || twin == Ac)
        return;
    twin->setEnabled(Ac->isEnabled());
    twin->setVisible(Ac->isVisible());
    twin->setChecked(Ac->isChecked());
    // An action without text does not wipe the caption of its twin.
    if (!Ac->text().isEmpty())
        twin->setText(Ac->text());
}

void TMainForm::FkNachVorneBringen(IWidget *AWidget)
{
    MFhDX->BringDockedWidgetToFront(AWidget);
}

void TMainForm::FkMainCursor(const QCursor &ACursor)
{
    M->setCursor(ACursor);
}

void TMainForm::NebenfensterRuecksetzen()
{
    // Cleared so that AfterInit does not arrange the panels again on account of the same request.
    MFD->todoNebenfensterAnordnen = false;
    M->PostCmDockPanelReset();
}

void TMainForm::SetzeLatGriHebrSymbole()
{
    M->PostSetzeLatGriHebrSymbole();
}

void TMainForm::SetzeSprache()
{
    // Text 70003 gives the text display's navigation letters; a language
    // without it keeps the letters it has.
    TMoveTextAnzeige::SetzeNavigationsbuchstaben(TLang::HoleStringW(70003));
}

void TMainForm::SpracheGewechselt()
{
    SetzeSprache();
    FkUnbedingtUpdateSymbole(false);
}

void TMainForm::SetDskName(const QString &Name)
{
    if (TKnfData *k = kfg())
        k->SetDeskName(Name);
    M->setWindowTitle(Name.isEmpty() ? QStringLiteral("Orvada") : QStringLiteral("Orvada - ") + Name);
}

void TMainForm::PrgExecS(const QString &Kommandozeile)
{
    // WinExecShow follows the Windows convention of WinExec: values below 32 are errors.
    if (WinExecShow(Kommandozeile) < 32)
        ZeigeFehlerNr(M, 214, Kommandozeile);
}

// --- references and results ---------------------------------------------------------

bool TMainForm::FkSendAppInfo(TVerweisInfo &Info)
{
    // The result tells whether the request was dealt with; unknown kinds count as dealt with too.
    // Only the term search and the info display can report false.
    switch (Info.tc) {
    case azStelle: User_StelleDlg(Info); return true;
    case azStichwort: User_StichwortDlg(Info); return true;
    case azBegriff: User_BegriffDlg(Info); return true;
    case azVerweis:
        if (Info.VTyp == u'D' || Info.VTyp == u'd') {
            DateiVerweisOeffnen(Info);
            return true;
        }
        if (Info.VTyp == u'L' || Info.VTyp == u'W')
            return BegriffVerweisSuchen(Info, 2, 2);
        if (Info.VTyp == u'Z')
            return BegriffVerweisSuchen(Info, 3, 1);
        // All remaining link types are read as passages.
        User_Par2Anzeige(Info);
        return true;
    case azInfo:
    case azMaushand: return VerweisInfoAnzeigen(Info);
    case azHtml: FkZeigeHtml(Info.FText, Info.Beschreibung, Info.Zusatz1); return true;
    default: return true;
    }
}

// Completes the target of a reference and passes it on to FkSendAppInfo. Info is a copy, so the
// changes made here do not reach the caller.
bool TMainForm::FkParallel(TVerweisInfo Info)
{
    if (Info.FText.isEmpty() && Info.tc == azVerweis)
        return false;
    const QChar v = Info.VTyp;
    if (v == u'B') {
        const uint8_t aufU = Info.AufSt.U;
        Info.St = kStelleUndefiniert;
        // A given work number is resolved to that work or an alternative. Without a number the
        // first suitable work from order list 2 is taken.
        if (Info.BibNr != 0) {
            Info.St.U = GlobalBibHandler ? GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(Info.BibNr) : 0;
        } else {
            Info.St.U = GlobalBibHandler ? GlobalBibHandler->ErsteUebersIstTis(2, tisNVerweisBibel, true) : 0;
            // No handler also gives 0 and leaves here with error 84, so the code below can use the
            // handler without a test.
            if (Info.St.U == 0) {
                SetzeFehler(84);
                return false;
            }
            // The undefined book stays undefined in the other numbering.
            if (Info.St.B != 255)
                Info.St.B = GlobalBibHandler->BuchnrSpez2Spez(aufU, Info.St.U, Info.St.B);
        }
    } else if (v == u'S') {
        // This link type stays within the work it was clicked in; only the work is carried over
        // and the rest of the passage is undefined.
        const uint8_t u = Info.AufSt.U;
        Info.St = kStelleUndefiniert;
        Info.St.U = u;
    } else if (v == u'L' || v == u'T' || v == u'W' || v == u'Z') {
        Info.AnzTyp = 1;
    } else if (!Info.FText.isEmpty() && Info.FText.at(0) == QChar(24)) {
        // A leading character 24 marks a text whose codes from 131 to 251 are folded to plain
        // letters. The mark itself is removed first.
        Info.FText.remove(0, 1);
        for (qsizetype i = 0; i < Info.FText.size(); ++i) {
            const ushort c = Info.FText.at(i).unicode();
            QChar n = Info.FText.at(i);
            // Examples: 135 becomes i, 183 becomes r. Codes in the gaps, such as 145 or 160, stay
            // as they are.
            if (c >= 131 && c <= 144) n = u'i';
            else if (c >= 152 && c <= 159) n = u'e';
            else if (c >= 161 && c <= 182) n = u'a';
            else if (c == 183 || c == 184) n = u'r';
            else if (c >= 185 && c <= 207) n = u'h';
            else if (c >= 208 && c <= 215) n = u'o';
            else if (c >= 216 && c <= 229) n = u'u';
            else if (c >= 230 && c <= 251) n = u'w';
            Info.FText[i] = n;
        }
    }
    return GlobalFensterKomm ? GlobalFensterKomm->FkSendAppInfo(Info) : false;
}

void TMainForm::User_Par2Anzeige(TVerweisInfo &Info)
{
    StartSchritt(QStringLiteral("User_Par2Anzeige: ") + Info.FText);
    if (!GlobalBibHandler || GlobalBibHandler->AnzBib() == 0) {
        ZeigeFehlerNrMitFehlertext(M, 1);
        return;
    }
    // The passage is read as a reference of its work; the result goes to a
    // new text display.
    IErgebnisPtr erg = NeuesErgebnisStd();
    QString text = Info.FText;
    // The work is chosen in steps: the one given, else the first suitable one of order list 2,
    // else number 1.
    TStelle vorgabe = Info.St;
    if (!GlobalBibHandler->UebersDa(vorgabe.U))
        vorgabe.U = GlobalBibHandler->ErsteUebersIstTis(2, tisNVerweisBibel, false);
    if (!GlobalBibHandler->UebersDa(vorgabe.U))
        vorgabe.U = 1;
    // Clears older errors, so that the check below sees only what reading this passage has caused.
    LoescheFehler();
    // Reads from a copy, so Info.FText still holds the original wording for the source and the
    // title.
    GlobalBibHandler->StellenAngabe2ListeU(text, vorgabe, *erg->GetListe(), 0);
    // Any error is shown and cleared, and no window is opened for a partly read passage.
    if (HoleFehler() != 0) {
        ZeigeUndLoescheFehler(M);
        return;
    }
    erg->SetQuelle(Info.FText);
    PutErgebnis(5, 2, false, 0, erg, Info.FText);
}

void TMainForm::PutErgebnis(int typ, int id, bool Quiet, uint8_t AU, IErgebnisPtr &AErg, const QString &SI)
{
    // A null result, or one without a list, counts as 0 passages.
    const int anzahl = AErg && AErg->GetListe() ? AErg->GetListe()->Count() : 0;
    LogText(QStringLiteral("#PutErgebnis: Ziel %1, %2 Stellen, %3").arg(id).arg(anzahl).arg(SI));
    StartSchritt(QStringLiteral("PutErgebnis: %1 Stellen").arg(anzahl));
    TWidgetFactory::TWidgetClass c;
    // Only with a class for text windows can the result be placed. Otherwise the user gets the
    // number of passages as a hint, which Quiet suppresses.
    if (GlobalWidgetFactory && GlobalWidgetFactory->GetWidgetClass(wtTextanz, c) && c) {
        ErgebnisPlatzieren(*this, typ, id, Quiet, AU, AErg, SI);
        return;
    }
    if (!Quiet)
        Hinweis(QStringLiteral("%1: %2 Stelle(n) gefunden; die Textfenster zur Anzeige sind in dieser "
                               "Programmversion noch nicht verfügbar.")
                    .arg(SI.isEmpty() && AErg ? AErg->GetQuelle() : SI)
                    .arg(anzahl));
}

void TMainForm::FkErgebnisAnzeige(IErgebnisPtr &Erg, int Ziel, int typ)
{
    PutErgebnis(typ, Ziel, false, 0, Erg, QString());
    // Shows an error left by producing or placing the result, and clears it so that it does not
    // turn up later.
    ZeigeUndLoescheFehler(M);
}

void TMainForm::FkBibWinFormCreateErg(const TStil &AStil, IErgebnisPtr &AErg, uint8_t AltU, QWidget *ATextAnzeige)
{
    if (IWidget *w = mdiCreate(wtTextanz)) {
        // A text display also takes the style and the display the result came from; any other
        // widget gets just the result.
        if (auto *t = dynamic_cast<IWidgetTextanzeige *>(w)) {
            t->CreateMdi();
            t->TakeErg(&AStil, AErg, ATextAnzeige, AltU);
        } else {
            w->WgSetzeErgebnis(AErg.get());
        }
    } else
        Hinweis(QStringLiteral("Die Textfenster sind in dieser Programmversion noch nicht verfügbar."));
}

void TMainForm::FkAddVerlauf(const IErgebnisPtr &Erg)
{
    if (MFD->NebenfensterVerlauf && GlobalVerfuegbar[vfgFavVlauf] && Erg) {
        // The history receives a copy, so the caller may go on changing Erg.
        auto kopie = NeuesErgebnisStd();
        kopie->Copy(*Erg);
        MFD->NebenfensterVerlauf->WgSetzeErgebnis(kopie.get());
    }
}

void TMainForm::FkStellenlisteAnzeige(const QString &Dateiname, int Ziel)
{
    (void)Ziel;
    Hinweis(QStringLiteral("Die Stellenliste „%1“ kann erst mit den Textfenstern angezeigt werden.").arg(Dateiname));
}

void TMainForm::FkStellenlisteAnzeigeOperationDatei(const QString &, int, bool)
{
    // Only a text display combines lists; none is active.
}

void TMainForm::FkStellenlisteAnzeigeOperationErg(IErgebnisPtr &, int, bool)
{
    // Only a text display combines lists; none is active.
}

void TMainForm::FkVerweisSynopse(QObject *Container, const TStelle &AktSt, TOperatorenStellenListe *SL1,
                                 TOperatorenStellenListe *SL2, TOperatorenStellenListe *SL3,
                                 TOperatorenStellenListe *SL4, TOperatorenStellenListe *SL5)
{
    (void)Container;
    if (!M->MdiArea)
        return;
    QMdiSubWindow *aktiv = M->MdiArea->activeSubWindow();
    const QList<QMdiSubWindow *> l = M->MdiArea->subWindowList();
    // The other windows are minimized, because tiling passes over minimized windows. In the end
    // only the active window and the new ones share the area.
    for (int i = l.size() - 1; i >= 0; --i)
        if (l.at(i) != aktiv)
            l.at(i)->showMinimized();
    for (TOperatorenStellenListe *sl : {SL1, SL2, SL3, SL4, SL5}) {
        if (!sl || sl->Count() == 0)
            continue;
        TStelle von, bis;
        sl->GetVonBis(von, bis, 0);
        // A list that begins in the book of the current passage gets no window.
        if (von.B == AktSt.B)
            continue;
        IErgebnisPtr erg = NeuesErgebnisStd();
        erg->GetListe()->Copy(*sl);
        FkBibWinFormCreateErg(TStil(), erg, AktSt.U, nullptr);
    }
    // The new windows have taken the focus; it goes back to the window the request started from.
    if (aktiv)
        M->MdiArea->setActiveSubWindow(aktiv);
    M->MdiArea->tileSubWindows();
}

// Returns true even when no widget is there to receive the information.
bool TMainForm::FkTextinfo(TTextinfoParameter &Info)
{
    if (MFD->AktWidgetTextInfo) {
        TVerweisInfo v;
        v.St = Info.Stelle;
        v.FText = Info.Wort;
        MFD->AktWidgetTextInfo->WgZeigeVerweisInfo(v);
    }
    return true;
}

// --- requests of subsystems that come later -------------------------------------------

namespace {
// Begins with a blank, so it can be joined directly to the subject of a sentence.
const QString kNochNicht = QStringLiteral(" ist in dieser Programmversion noch nicht verfügbar.");
} // namespace

IWidget *TMainForm::FkTextverFormCreate(int32_t ABibNr, uint16_t Fileformat, const QString &ADateiname,
                                        const TStil &AStil, bool ANurAnzeige)
{
    return CreateTextvI(ABibNr, Fileformat, ADateiname, AStil, ANurAnzeige);
}

IWidget *TMainForm::CreateTextvI(int32_t, uint16_t, const QString &ADateiname, const TStil &, bool)
{
    // When the window kind exists, none of the arguments is used; the file name serves only the
    // hint below.
    if (IWidget *w = mdiCreate(wtTextver))
        return w;
    Hinweis(QStringLiteral("Die Textverarbeitung") + kNochNicht +
            (ADateiname.isEmpty() ? QString() : QStringLiteral(" (") + ADateiname + QLatin1Char(')')));
    return nullptr;
}

void TMainForm::FkTextdateiOeffnen(const QString &Dateiname)
{
    CreateTextvI(0, 1, Dateiname, TStil(), false);
}

void TMainForm::FkMapdateiOeffnen(const QString &Dateiname)
{
    if (Dateiname.isEmpty())
        return;
    TVerweisInfo info;
    info.Clear();
    // Resolved by work number, with 0 if no works are loaded.
    info.St.U = GlobalBibHandler ? GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(346) : 0;
    info.FText = Dateiname;
    KartenVerweisOeffnen(info);
}

void TMainForm::KartenVerweisOeffnen(TVerweisInfo &Info)
{
    if (!mdiCreate(wtKarte))
        Hinweis(QStringLiteral("Die Kartenanzeige") + kNochNicht + QStringLiteral(" (") + Info.FText + QLatin1Char(')'));
}

void TMainForm::FkHtmlInIntTextv(const QString &)
{
    CreateTextvI(0, 4, QString(), TStil(), false);
}

void TMainForm::FkZwischenablageInIntTextv()
{
    CreateTextvI(0, 4, QString(), TStil(), false);
}

void TMainForm::FkZwischenablageInExtTextv()
{
    Hinweis(QStringLiteral("Die Übergabe an die externe Textverarbeitung") + kNochNicht);
}

void TMainForm::FkKonfigurationsDialog(TKonfigurationsDlgTyp Typ)
{
    (void)Typ;
    Hinweis(QStringLiteral("Der Einstellungsdialog") + kNochNicht);
    // Brings flags, title, toolbars and symbols in line with the settings after the dialog's turn.
    FkSetFunktionenVoll();
    SetDskName(kfg() ? kfg()->GetString(ksDskName) : QString());
    ::SetTB();
    FkUnbedingtUpdateSymbole(false);
}

namespace {
// A file name from a work's data names a file in one folder only.
bool schlichterName(const QString &Name)
{
    // Both kinds of slash are refused on every platform, as are "." and "..": "Demo.exe" passes,
    // "../Demo.exe" and "a\\b" do not.
    return !Name.isEmpty() && !Name.contains(QLatin1Char('/')) && !Name.contains(QLatin1Char('\\')) &&
           Name != QLatin1String("..") && Name != QLatin1String(".");
}
} // namespace

// The beginning of Komponente selects the kind of help: "$V:" starts a program, "[XLg]" opens a
// document, "$H:" and everything else end in a hint.
void TMainForm::FkExterneHilfeAufrufen(const QString &Komponente, const QString &Datei)
{
    if (Komponente.startsWith(QLatin1String("$V:"))) {
        // A demonstration in the folder "Vorführungen" of the program folder.
        const QString name = Komponente.mid(3);
        // A name that is not plain ends the call without any message.
        if (!schlichterName(name))
            return;
        const QString pfad = anfuegen(anfuegen(ordner(vt1Exe), QStringLiteral("Vorführungen")), name);
        // The quotes keep a path with blanks together as one argument. A result other than 0 means
        // that the start failed.
        if (StartProcess(QLatin1Char('"') + pfad + QLatin1Char('"'), 5) != 0)
            ZeigeFehlerNr(M, 214, pfad);
        return;
    }
    if (Komponente.startsWith(QLatin1String("[XLg]"))) {
        // Here the file comes from Datei, while the branch above takes it from Komponente.
        if (schlichterName(Datei))
            ShellOpen(anfuegen(ordner(vt7Hilfe), Datei), QString());
        return;
    }
    if (Komponente.startsWith(QLatin1String("$H:"))) {
        Hinweis(QStringLiteral("Die Hilfe „%1“").arg(Komponente.mid(3)) + kNochNicht);
        return;
    }
    Hinweis(QStringLiteral("Die Hilfe zu „%1“").arg(Komponente) + kNochNicht);
}

QString TMainForm::FkSynopseToHtml(const TVerweisInfo &)
{
    return QString();
}

std::vector<uint8_t> TMainForm::FkParallelanzeige(TOperatorenStellenListe &)
{
    Hinweis(QStringLiteral("Die Parallelanzeige") + kNochNicht);
    return {};
}

void TMainForm::FkZeigeHtml(const QString &, const QString &ABeschreibung, const QString &)
{
    if (!mdiCreate(wtHtml))
        Hinweis(QStringLiteral("Die HTML-Anzeige") + kNochNicht + QStringLiteral(" (") + ABeschreibung +
                QLatin1Char(')'));
}

void TMainForm::FkKategorieDlg(const QString &S, const QString &, TKategorieDlgAktion)
{
    // Texts of at most one character are dropped without a message.
    if (S.size() <= 1)
        return;
    Hinweis(QStringLiteral("Die Kategoriesuche") + kNochNicht);
}

void TMainForm::DateiVerweisOeffnen(TVerweisInfo &Info)
{
    Hinweis(QStringLiteral("Die Anzeige verknüpfter Dateien") + kNochNicht + QStringLiteral(" (") + Info.FText +
            QLatin1Char(')'));
}

// The false travels back through FkSendAppInfo and FkParallel to the original caller, who learns
// that the reference was not followed.
bool TMainForm::BegriffVerweisSuchen(TVerweisInfo &Info, int, int)
{
    Hinweis(QStringLiteral("Die Begriffssuche zu „%1“").arg(Info.FText) + kNochNicht);
    return false;
}

bool TMainForm::VerweisInfoAnzeigen(TVerweisInfo &)
{
    return false;
}

void TMainForm::UpdatePaketeAusDateien(const QStringList &Dateien)
{
    StartSchritt(QStringLiteral("UpdatePaketeAusDateien"));
    MeldungInfo(QStringLiteral("Das Einspielen von Update-Paketen ist in dieser Programmversion noch nicht "
                               "möglich. Die Dateien wurden nicht verändert:\n") +
                Dateien.join(QLatin1Char('\n')));
}

void TMainForm::ArbeitsflaecheLaden(const QString &Name)
{
    LogText(QStringLiteral("#Arbeitsfläche nicht geladen: ") + Name);
}

void TMainForm::ArbeitsflaecheSpeichern(const QString &Name)
{
    LogText(QStringLiteral("#Arbeitsfläche nicht gespeichert: ") + Name);
}

void TMainForm::User_BegriffDlg(TVerweisInfo &Info)
{
    Hinweis(QStringLiteral("Die Begriffssuche zu „%1“").arg(Info.FText) + kNochNicht);
}

// A passage request takes the same way as a link to a passage.
void TMainForm::User_StelleDlg(TVerweisInfo &Info)
{
    User_Par2Anzeige(Info);
}

void TMainForm::User_StichwortDlg(TVerweisInfo &Info)
{
    Hinweis(QStringLiteral("Die Stichwortsuche zu „%1“").arg(Info.FText) + kNochNicht);
}

void TMainForm::AcTAdresskarteiExecute()
{
    Hinweis(QStringLiteral("Die Adresskartei") + kNochNicht);
}

void TMainForm::AcTBegriffausTextExecute()
{
    bool weiter = false;
    // The active text display is asked first. The hint follows only if it did not take the request
    // and has set weiter; as weiter starts as false, a display that leaves it alone ends the
    // matter here. The two methods for passages and keywords work alike with their own request
    // numbers.
    if (AnfrageAnAktiveAnzeige(*this, 3, weiter) || !weiter)
        return;
    Hinweis(QStringLiteral("Die Begriffssuche") + kNochNicht);
}

void TMainForm::AcTStellenangabeExecute()
{
    bool weiter = false;
    if (AnfrageAnAktiveAnzeige(*this, 1, weiter) || !weiter)
        return;
    Hinweis(QStringLiteral("Der Eingabedialog für Stellen") + kNochNicht);
}

void TMainForm::AcTStichwortExecute()
{
    bool weiter = false;
    if (AnfrageAnAktiveAnzeige(*this, 2, weiter) || !weiter)
        return;
    Hinweis(QStringLiteral("Die Stichwortsuche") + kNochNicht);
}

void TMainForm::AcTTermin_ZivExecute()
{
    Hinweis(QStringLiteral("Das Gottesdienstformular") + kNochNicht);
}

void TMainForm::AcTTermin_RuRExecute()
{
    Hinweis(QStringLiteral("Das Gottesdienstformular") + kNochNicht);
}

void TMainForm::AcTTermin_GvExecute()
{
    Hinweis(QStringLiteral("Das Gottesdienstformular") + kNochNicht);
}

void TMainForm::AcHProgramminformationenExecute()
{
    Hinweis(QStringLiteral("Die Programminformation") + kNochNicht);
    // Flags and symbols are refreshed afterwards, as after the settings dialog.
    FkSetFunktionenVoll();
    FkUnbedingtUpdateSymbole(false);
}

void TMainForm::FontInstall()
{
    // The program's fonts come with the language and font registry.
}

// FkInitBib calls this before FontInstall at every load, the first included, so it must cope with
// no fonts being installed. FormClose calls it once more.
void TMainForm::FontDeinstall()
{
}

void TMainForm::HilfeZuTexten()
{
}
