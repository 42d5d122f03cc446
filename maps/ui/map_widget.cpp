/*
 * Shows a map on a globe view and ties it to the program's commands, files and windows. NachCreate
 * creates the TGlobeHandler that the map operations work through; without it they mostly return
 * early. ZeigeKarteAn keeps the wanted reference in OrgInfo and calls laden, directly or after a
 * short delay; laden reads the dataset, passes it to the handler and on success notes the
 * reference in FGeladenInfo. What the map needs from the main window goes through
 * IWidgetKarteCallback, which has to be set before NachCreate to be of use there. The last
 * function makes the widget and its hooks known to the rest of the program.
 */
#include "maps/ui/map_widget.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_io.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/string_routines.h"
#include "core/ui/file_dialog.h"
#include "core/vesk_ini.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "maps/ui/map_attribute_dialog.h"
#include "shell/startup.h"
#include "shell/ui/data_module.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/map_window_hook.h"
#include "shell/ui/window_communication.h"
#include "textengine/format/bib_stream.h"
#include "textengine/works/bible_work.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

namespace {

// UebersAnhandBibNr turns these numbers into the number of a loaded work: the first for the map
// data in NachCreate, the second for the requests made by InfoAnzeigen.
constexpr int kBibNrKarte = 346;
constexpr int kBibNrOrte = 345;

const QString kKeineKarte = QStringLiteral("Keine Karte geladen.");

// The main window's services for the map widget.
class MainFormKarte : public IWidgetKarteCallback {
public:
    void WKCbBitmapActionEvent(QObject *Sender, const QImage &Bitmap, const QString &Titel,
                               int Action) override
    {
        // dynamic_cast of a null pointer gives null, so one test covers both a missing main window
        // and one of another class. The main form takes Action before Titel, the reverse of this
        // interface.
        if (auto *mf = dynamic_cast<TMainForm *>(GlobalFensterKomm.get()))
            mf->WKCbBitmapActionEvent(Sender, Bitmap, Action, Titel);
    }
    bool WKCbHoleDateinamenEvent(int DateiAktion, const QString &DateinamenTyp, QString &Name,
                                 const QString &Vorschlag) override
    {
        // Cleared first, so each early return leaves an empty name along with false.
        Name.clear();
        if (GlobalKfgObjekt && GlobalKfgObjekt->GetBool(kbSaveDisabled))
            return false;
        if (DateinamenTyp != u"KARTE")
            return false;
        // Without a folder the dialog opens in the personal folder.
        DateiDialog(DateiAktion == 1 ? 20 : 21, QString(), Vorschlag, Name, nullptr,
                    QApplication::activeWindow());
        // The result depends on Name alone; an empty name counts as nothing chosen.
        return !Name.isEmpty();
    }
    bool WKCbHoleTextausgabenDatei2StreamEvent(uint8_t U, const QString &Datei,
                                               QByteArray &Stream) override
    {
        Stream.clear();
        // sperre lives until the function returns, so it spans both the lookup of the bare work
        // pointer and its use.
        WerkSperre sperre;
        // Work number 0 means no work and is not looked up.
        IWerk *w = GlobalBibHandler && U ? GlobalBibHandler->Get_Werk(U) : nullptr;
        // The file name has to pass the check before the work gets to see it; && stops at the
        // first condition that fails.
        return w && IstSichererModulDateiname(Datei) && w->HoleTvzDatei2Stream(Datei, Stream);
    }
    bool WKCbHoleTextausgabenDateiPathEvent(uint8_t U, const QString &Datei, QString &Pfad) override
    {
        WerkSperre sperre;
        IWerk *w = GlobalBibHandler && U ? GlobalBibHandler->Get_Werk(U) : nullptr;
        // No work, a refused name and a file not found all end the same way: an empty path and
        // false.
        Pfad = w && IstSichererModulDateiname(Datei) ? w->Dateisuchen(Datei) : QString();
        return !Pfad.isEmpty();
    }
    // The kind of request decides where it goes: the side window, a search,
    // or the passage and term dialogs.
    void WKCbInfoAnzeigenEvent(TVerweisInfo &Info) override
    {
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkParallel(Info);
    }
    void WKCbKopieInNeuesFensterEvent(QObject *Sender) override
    {
        // Sender arrives as a plain QObject; anything but a map widget is ignored.
        auto *quelle = dynamic_cast<TWidgetKarte *>(Sender);
        auto *mf = dynamic_cast<TMainForm *>(GlobalFensterKomm.get());
        if (!quelle || !mf)
            return;
        // The new window starts without a map, and AssignI then copies reference, dataset and view
        // into it.
        if (auto *neu = dynamic_cast<TWidgetKarte *>(mf->mdiCreate(wtKarte)))
            neu->AssignI(*quelle);
    }
    IIni *WKCbHoleIni() override
    {
        // The caller gets a bare pointer and does not own it; without a configuration it is null.
        return GlobalKfgObjekt ? GlobalKfgObjekt->KfgIni().get() : nullptr;
    }
};

} // namespace

std::shared_ptr<IWidgetKarteCallback> MainFormKarteCallback()
{
    // The callback has no state of its own, so the map widgets can share one object, created on
    // the first call.
    static const std::shared_ptr<IWidgetKarteCallback> cb = std::make_shared<MainFormKarte>();
    return cb;
}

// A replaceable function, which the users in this file test for being empty before they call it.
// The result 0 means that no work was found.
std::function<uint8_t(int32_t)> TWidgetKarte::UebersAnhandBibNr = [](int32_t BibNr) -> uint8_t {
    WerkSperre sperre;
    return GlobalBibHandler ? GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(BibNr) : 0;
};

// Builds the view and its commands but no FGlobeHandler, which follows in NachCreate. The globe's
// event handlers below therefore test for it where they use it.
TWidgetKarte::TWidgetKarte(QWidget *AOwner) : TFrameWidgetBase(AOwner)
{
    HelpContext = 12098;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    FPanelKarteOben = new QFrame(this);
    FPanelKarteOben->setObjectName(QStringLiteral("PanelKarteOben"));
    FPanelKarteOben->setFixedHeight(26);
    FPanelKarteOben->setAutoFillBackground(true);
    QPalette pal = FPanelKarteOben->palette();
    pal.setColor(QPalette::Window, ToQColor(8454143));
    FPanelKarteOben->setPalette(pal);
    auto *oben = new QHBoxLayout(FPanelKarteOben);
    oben->setContentsMargins(4, 0, 4, 0);
    FLabelEntfernung = new QLabel(FPanelKarteOben);
    FLabelEntfernung->setObjectName(QStringLiteral("LabelEntfernung"));
    FLabelEntfernung->setFont(QFont(QStringLiteral("Segoe UI")));
    oben->addWidget(FLabelEntfernung);
    // The strip for the measured distance stays hidden until SetMouseState switches to msDiff.
    FPanelKarteOben->setVisible(false);
    lay->addWidget(FPanelKarteOben);

    FPanelKarteGlobe = new QFrame(this);
    FPanelKarteGlobe->setObjectName(QStringLiteral("PanelKarteGlobe"));
    FPanelKarteGlobe->setAutoFillBackground(true);
    QPalette gp = FPanelKarteGlobe->palette();
    gp.setColor(QPalette::Window, gp.color(QPalette::Mid));
    FPanelKarteGlobe->setPalette(gp);
    auto *glay = new QVBoxLayout(FPanelKarteGlobe);
    glay->setContentsMargins(0, 0, 0, 0);
    // Label and globe share this layout; statusZeigen and globusZeigen show one and hide the
    // other.
    FLabelStatus = new QLabel(kKeineKarte, FPanelKarteGlobe);
    FLabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    FLabelStatus->setAlignment(Qt::AlignCenter);
    FLabelStatus->setWordWrap(true);
    glay->addWidget(FLabelStatus);
    FGlobe = new TGlobeView(FPanelKarteGlobe);
    FGlobe->setObjectName(QStringLiteral("Globe"));
    FGlobe->setVisible(false);
    glay->addWidget(FGlobe);
    lay->addWidget(FPanelKarteGlobe, 1);

    // The look the map relies on.
    TGlobe5 &g = FGlobe->Globe();
    // The order is minimum latitude, minimum longitude, maximum latitude, maximum longitude, so
    // the view is limited to latitudes 20 to 60 and longitudes 10 to 40.
    g.SetLimits(20, 10, 60, 40);
    g.TextMinPixels = 5;
    g.TextMaxPixels = 50;
    g.Renderer().SelectionBrush = TGBrush{clYellow, gbsSolid};
    g.Renderer().SelectionPen = TGPen{clRed, gpsSolid, 1, guPixel};
    g.GraticulePosition = gpFront;
    g.GraticulePen = TGPen{clBlack, gpsDot, 1, guPixel};
    g.GraticuleStep = 1.0;
    g.CullPixels = 0.75;
    g.GrayPixels = 1.5;
    g.SurfaceColor = FromQColor(gp.color(QPalette::Mid));

    FTimer1 = new QTimer(this);
    // Single shot, as one load is due per request. ZeigeKarteAn stops and restarts it, so a load
    // starts only after 500 ms without a newer request.
    FTimer1->setSingleShot(true);
    FTimer1->setInterval(500);
    connect(FTimer1, &QTimer::timeout, this, [this] { laden(); });

    // The order matters: aktionenVerknuepfen runs through FAktionen, which erzeugeAktionen fills.
    erzeugeAktionen();
    aktionenVerknuepfen();

    FGlobe->OnMouseDown = [this](Qt::MouseButton b, const QPoint &p) {
        if (!FGlobeHandler)
            return;
        KarteMDIClientGewaltsamAnzeigen();
        ptLL = FGlobe->Globe().DeviceToLL(p);
        if (b == Qt::LeftButton)
            newKoords = true;
        FGlobeHandler->GlobeMouseDown(b, p.x(), p.y());
    };
    FGlobe->OnMouseMove = [this](const QPoint &p) {
        if (FGlobeHandler)
            FGlobeHandler->GlobeMouseMove(p.x(), p.y());
    };
    FGlobe->OnMouseUp = [this](Qt::MouseButton b, const QPoint &p) {
        if (!FGlobeHandler)
            return;
        FGlobeHandler->GlobeMouseUp(b, p.x(), p.y());
        // A mouse action can change the selection, on which the enabled state of several commands
        // depends.
        WgActionsAktualisieren();
    };
    FGlobe->OnWheel = [this](int delta, const QPoint &p) {
        if (!FGlobeHandler)
            return;
        // The wheel acts on the map when the focus is in this widget or nowhere. While the user
        // works in another part of the program, the map does not react.
        QWidget *fokus = QApplication::focusWidget();
        if (fokus && fokus != this && !isAncestorOf(fokus))
            return;
        if (delta > 0)
            FGlobeHandler->DoOnMouseWheelUp(p);
        else
            FGlobeHandler->DoOnMouseWheelDown(p);
    };
    FGlobe->OnClick = [this] {
        // Takes the focus, which the wheel handler asks for, and drops the selected place; -1
        // stands for none.
        FGlobe->setFocus();
        if (FGlobeHandler)
            FGlobeHandler->SelectLayerID = -1;
    };
    FGlobe->OnObjectClick = [this](IGMapPoint *obj) {
        if (!FGlobeHandler)
            return;
        // Pictures are never selected.
        if (obj->GetObjectDataCSL().contains(".jpg")) {
            obj->SetSelected(false);
            FGlobe->Globe().ClearSelection();
        }
        // The handler must see the click first: the distance text and the SelectLayerID that
        // InfoAnzeigen uses are both read from it afterwards.
        FGlobeHandler->DoOnGlobeObjectClick(obj);
        FLabelEntfernung->setText(FGlobeHandler->Entfernungsmessung);
        InfoAnzeigen(azInfo);
    };
    FGlobe->OnDblClick = [this] { InfoAnzeigen(azVerweis); };
    FGlobe->OnRender = [this](QPainter &p) {
        if (!FGlobeHandler)
            return;
        // The labels need two settings, the grid itself and its labelling; either one switched off
        // suppresses them.
        const bool labels = GlobalKfgObjekt && GlobalKfgObjekt->GetBool(kbKarteRaster)
                            && GlobalKfgObjekt->GetBool(kbKarteRasterBeschriftung);
        FGlobeHandler->DoOnRender(p, labels);
    };
    FGlobe->OnPopup = [this](const QPoint &at) {
        KarteMDIClientGewaltsamAnzeigen();
        // Brings the enabled states up to date before the menu opens, as it shows the same QAction
        // objects.
        WgActionsAktualisieren();
        FPopup->popup(at);
    };
}

TWidgetKarte::~TWidgetKarte()
{
    // The handler goes before the globe it works on.
    FGlobeHandler.reset();
}

// --- commands ---

QAction *TWidgetKarte::neueAktion(const char *Name, const QString &Caption,
                                  std::function<void()> Tun, bool Checkable)
{
    auto *a = new QAction(Caption, this);
    a->setObjectName(QString::fromLatin1(Name));
    a->setCheckable(Checkable);
    // Wraps each command the same way: the last error is cleared first, so one found afterwards
    // stems from this command, and the enabled states are refreshed when it is done.
    connect(a, &QAction::triggered, this, [this, Tun = std::move(Tun)] {
        LoescheFehler();
        Tun();
        WgActionsAktualisieren();
    });
    addAction(a);
    // FAktionen is the list that Aktion searches by name and that aktionenVerknuepfen and
    // WgActionsAktualisieren run through.
    FAktionen.push_back(a);
    return a;
}

// Each command is linked to the data module's command of the same name, so
// that the main window's map commands act on this map; a tool's checked state
// shows on the main window's command too.
void TWidgetKarte::aktionenVerknuepfen()
{
    ActionlistKarte = new TActionList(this, QStringLiteral("ActionlistKarte"));
    for (QAction *q : FAktionen) {
        auto *a = new TVeskAction(ActionlistKarte, q->objectName());
        // Executing the linked command triggers the QAction, so both ways lead through the wrapper
        // made in neueAktion.
        a->OnExecute = [q](TVeskAction *) { q->trigger(); };
        // Without a data module, or without a command of this name in it, the action stays usable
        // in this widget but is not linked.
        TVeskAction *p = DM ? DM->Action(a->objectName()) : nullptr;
        if (!p)
            continue;
        a->SetXParentAction(p);
        // With p as the context object the connection ends when either side is destroyed, so a
        // closed map leaves nothing behind on the main window's command.
        if (q->isCheckable())
            connect(q, &QAction::toggled, p, [p](bool An) {
                p->setCheckable(true);
                p->setChecked(An);
            });
    }
}

void TWidgetKarte::AfterConstruction()
{
    TFrameWidgetBase::AfterConstruction();
    // prepend puts the map's list ahead of those the handler already has.
    if (TActionhandler *h = GetWgActionhandler())
        h->Actionlists.prepend(ActionlistKarte);
}

// Returns null for an unknown name. The callers in this class use the result without a test, so a
// name changed in erzeugeAktionen has to be changed there too.
QAction *TWidgetKarte::Aktion(const char *Name) const
{
    for (QAction *a : FAktionen)
        if (a->objectName() == QLatin1String(Name))
            return a;
    return nullptr;
}

void TWidgetKarte::erzeugeAktionen()
{
    // Makes a command out of a handler method without parameters. The handler is tested when the
    // command runs, not here, since it does not exist yet and NachCreate may replace it later.
    auto mitHandler = [this](void (TGlobeHandler::*f)()) {
        return [this, f] {
            if (FGlobeHandler)
                (FGlobeHandler.get()->*f)();
        };
    };
    neueAktion(
        "AcKWZeiger", QStringLiteral("&Verschieben"), [this] { SetMouseState(msPoint); }, true);
    neueAktion(
        "AcKWZoom", QStringLiteral("Ausschnitt vergr&ößern"), [this] { SetMouseState(msZoom); },
        true);
    neueAktion(
        "AcKWAuswahl", QStringLiteral("Arbeitsausschnitt &festlegen"),
        [this] { SetMouseState(msAuswahl); }, true);
    neueAktion(
        "AcKWPoly", QStringLiteral("&Linie zeichnen"),
        [this] {
            // SetMouseState first saves a line still being drawn. A new one is then started even
            // if the tool was already active, so choosing the command again begins the next line.
            SetMouseState(msPoly);
            if (FGlobeHandler)
                FGlobeHandler->AddPolylineStart();
        },
        true);
    neueAktion(
        "AcKWEntfernung", QStringLiteral("&Entfernung messen"),
        [this] {
            // Choosing the tool again starts a new measurement, and the strip takes over the
            // handler's text at once.
            SetMouseState(msDiff);
            if (FGlobeHandler) {
                FGlobeHandler->EntfernungsmessungStart();
                FLabelEntfernung->setText(FGlobeHandler->Entfernungsmessung);
            }
        },
        true);
    neueAktion("AcKLoeschen", QStringLiteral("&Löschen"), mitHandler(&TGlobeHandler::AcKLoeschen));
    neueAktion("AcKAttribute", QStringLiteral("Ele&menteigenschaften ändern..."),
               mitHandler(&TGlobeHandler::AcKAttribute));
    neueAktion("AcKEinstellungen", QStringLiteral("Kartenvorlagen bearbeiten..."), [] {
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkKonfigurationsDialog(kdtKarte);
    });
    neueAktion("AcKUnsichtbareZeigen", QStringLiteral("&Unsichtbare Elemente ein-/ausblenden"),
               mitHandler(&TGlobeHandler::AcKUnsichtbareZeigen), true);
    // Object name and caption of each template command; the object name also links it to the data
    // module.
    static const char *const vorlagen[10][2] = {
        {"AcKAAttributVorlage1", "&1. Standard"},
        {"AcKAAttributVorlage2", "&2. Unsichtbar"},
        {"AcKAAttributVorlage3", "&3. Markiert"},
        {"AcKAAttributVorlage4", "&4. Aufgeschlagen"},
        {"AcKAAttributVorlage5", "&5. Ausgangsort für Entfernungsmessung"},
        {"AcKAAttributVorlage6", "&6. Unsichtbare anzeigen"},
        {"AcKAAttributVorlage7", "&7. Linie normal"},
        {"AcKAAttributVorlage8", "&8. Land/Region"},
        {"AcKAAttributVorlage9", "&9. Fluss/Insel/Berg"},
        {"AcKAAttributVorlage10", "1&0. In der Bibel nicht erwähnt"},
    };
    // The handler counts the templates from 1, so the last entry, i = 9, calls it with 10.
    for (int i = 0; i < 10; ++i)
        neueAktion(vorlagen[i][0], QString::fromUtf8(vorlagen[i][1]), [this, i] {
            if (FGlobeHandler)
                FGlobeHandler->AcKAAttributVorlageX(i + 1);
        });
    neueAktion("AcKZentrieren", QStringLiteral("&Zentrieren"),
               mitHandler(&TGlobeHandler::AcKZentrieren));
    neueAktion("AcKInfoAnzeigen", QStringLiteral("Informationen &anzeigen"),
               [this] { InfoAnzeigen(azVerweis); });
    neueAktion("AcTStellenangabe", QStringLiteral("&Stellenangabe..."),
               [this] { InfoAnzeigen(azStelle); });
    neueAktion("AcTBegriff", QStringLiteral("&Begriffsangabe..."),
               [this] { InfoAnzeigen(azBegriff); });
    neueAktion("AcAGanzeSeite", QStringLiteral("Ganze &Seite"),
               mitHandler(&TGlobeHandler::AcAGanzeSeite));
    neueAktion("AcASeitenbreite", QStringLiteral("Seiten&breite"),
               mitHandler(&TGlobeHandler::AcASeitenbreite));
    neueAktion("AcAOriginal", QStringLiteral("&Originalgröße"),
               mitHandler(&TGlobeHandler::AcAOriginal));
    neueAktion("AcAGross", QStringLiteral("Ver&größern"), mitHandler(&TGlobeHandler::AcAGross));
    neueAktion("AcAKlein", QStringLiteral("Ver&kleinern"), mitHandler(&TGlobeHandler::AcAKlein));
    // The numbers 0 to 4 go through Bildaktion to the callback unchanged, so both sides must agree
    // on them.
    neueAktion("AcBKopieren", QStringLiteral("&Kopieren"), [this] { Bildaktion(0); });
    neueAktion("AcBZurInternenTextv", QStringLiteral("In &interne Textverarb."),
               [this] { Bildaktion(1); });
    neueAktion("AcBZurExternenTextv", QStringLiteral("In &externe Textverarb."),
               [this] { Bildaktion(2); });
    neueAktion("AcBDrucken", QStringLiteral("&Drucken..."), [this] { Bildaktion(3); });
    neueAktion("AcDExportieren", QStringLiteral("Kartengrafik e&xportieren..."),
               [this] { Bildaktion(4); });
    neueAktion("AcBKopieInNeuesFenster", QStringLiteral("&Kopie in neues Fenster"), [this] {
        if (FWidgetKarteCallback)
            FWidgetKarteCallback->WKCbKopieInNeuesFensterEvent(this);
    });
    neueAktion("AcDSpeichern", QStringLiteral("&Speichern"), [this] { AcDSpeichern(); });
    neueAktion("AcDSpeichernUnter", QStringLiteral("Speichern &unter..."),
               [this] { AcDSpeichernUnter(); });

    // The menu comes last because Aktion finds only actions that already exist.
    FPopup = new QMenu(this);
    for (const char *n : {"AcKAttribute", "AcKLoeschen", "AcKEinstellungen", "AcKInfoAnzeigen"})
        FPopup->addAction(Aktion(n));
    FPopup->addSeparator();
    for (const char *n : {"AcKWZeiger", "AcKWZoom", "AcKWAuswahl", "AcKWPoly", "AcKWEntfernung"})
        FPopup->addAction(Aktion(n));
    FPopup->addSeparator();
    for (const char *n : {"AcBKopieren", "AcBZurInternenTextv", "AcBZurExternenTextv", "AcBDrucken",
                          "AcBKopieInNeuesFenster"})
        FPopup->addAction(Aktion(n));
    Aktion("AcKWZeiger")->setChecked(true);
}

// Derives the state of the commands from the handler. Without one, id stays -1 and everything but
// AcKEinstellungen is disabled.
void TWidgetKarte::WgActionsAktualisieren()
{
    int32_t id = -1;
    bool loeschbar = false, unsichtbare = false;
    if (FGlobeHandler) {
        // Runs before SelectLayerID is read, so the states below rest on the selection as this
        // call leaves it.
        FGlobeHandler->SelectionBehandeln();
        id = FGlobeHandler->SelectLayerID;
        loeschbar = FGlobeHandler->EtwasLoeschbar();
        unsichtbare = FGlobeHandler->UnsichtbareZeigen;
    }
    for (QAction *a : FAktionen) {
        const QString n = a->objectName();
        // These commands act on a selected place and need an id above 0. Deleting asks
        // EtwasLoeschbar instead of looking at the id.
        if (n.startsWith(QLatin1String("AcKAAttributVorlage")) || n == u"AcTStellenangabe"
            || n == u"AcTBegriff" || n == u"AcKInfoAnzeigen" || n == u"AcKAttribute")
            a->setEnabled(id > 0);
        else if (n == u"AcKLoeschen")
            a->setEnabled(loeschbar);
        else
            a->setEnabled(FGlobeHandler != nullptr || n == u"AcKEinstellungen");
    }
    Aktion("AcKUnsichtbareZeigen")->setChecked(unsichtbare);
}

void TWidgetKarte::SetMouseState(TMouseState State)
{
    if (!FGlobeHandler)
        return;
    // Saves a line still being drawn before the tool changes, and also when the same tool is
    // chosen again.
    FGlobeHandler->SavePoly();
    const TMouseState alt = FGlobeHandler->MouseState;
    // The position in this array is compared with the value of State, so the order must match that
    // of TMouseState.
    static const char *const werkzeuge[] = {"AcKWZeiger", "AcKWZoom", "AcKWAuswahl", "AcKWPoly",
                                            "AcKWEntfernung"};
    // Done even if the tool stays the same: triggering a checkable action flips its tick, so
    // choosing the active tool would otherwise leave it unticked.
    for (int i = 0; i < 5; ++i)
        Aktion(werkzeuge[i])->setChecked(i == State);
    if (alt == State)
        return;
    FGlobeHandler->SetMouseState(State);
    FPanelKarteOben->setVisible(State == msDiff);
    // Redraws when the selection tool is entered or left; a change between the other tools does
    // not need it here.
    if (alt == msAuswahl || State == msAuswahl)
        FGlobeHandler->Redraw();
}

void TWidgetKarte::InfoAnzeigen(TypSC k)
{
    LoescheFehler();
    // Also lets the handler settle its selection, so it has to run before SelectLayerID is tested.
    WgActionsAktualisieren();
    if (!FGlobeHandler || FGlobeHandler->SelectLayerID < 0 || !FWidgetKarteCallback)
        return;
    TVerweisInfo info;
    info.Clear();
    info.tc = k;
    info.VTyp = QChar(u'Z');
    info.St = kStelleUndefiniert;
    // With no matching work the request still goes out, with work number 0.
    info.St.U = UebersAnhandBibNr ? UebersAnhandBibNr(kBibNrOrte) : 0;
    // A place is named by its layer id, so 57 gives "Ort57". For azBegriff the text stays empty.
    if (k != azBegriff)
        info.FText = QStringLiteral("Ort") + QString::number(FGlobeHandler->SelectLayerID);
    info.AutomatischeInfoVerweiseKarteAussetzen = true;
    FWidgetKarteCallback->WKCbInfoAnzeigenEvent(info);
}

// The picture is made in the same way for each action; what happens to it is up to the callback,
// with the map's description as the title.
void TWidgetKarte::Bildaktion(int Action)
{
    if (!FGlobeHandler || !FWidgetKarteCallback)
        return;
    const QImage bild = FGlobeHandler->GetBitmap();
    FWidgetKarteCallback->WKCbBitmapActionEvent(this, bild, OrgInfo.Beschreibung, Action);
}

// --- creation ---

void TWidgetKarte::SetWidgetKarteCallback(std::shared_ptr<IWidgetKarteCallback> Callback)
{
    FWidgetKarteCallback = std::move(Callback);
    if (!FWidgetKarteCallback)
        return;
    // The function keeps its own share of the callback, so the object stays alive as long as the
    // function does, even after the widget is given another callback.
    auto cb = FWidgetKarteCallback;
    FOnHoleTextausgabenDatei2Stream = [cb](uint8_t U, const QString &Datei, QByteArray &Stream) {
        return cb->WKCbHoleTextausgabenDatei2StreamEvent(U, Datei, Stream);
    };
    FIni = FWidgetKarteCallback->WKCbHoleIni();
}

// Sets the main window's callback only where none was given before; the argument is not used.
void TWidgetKarte::WgSetzeCallback(void *)
{
    if (!FWidgetKarteCallback)
        SetWidgetKarteCallback(MainFormKarteCallback());
}

// Creates the handler together with its links to this widget. It may be called again, as AssignI
// and WgLoad do, and then replaces the handler. Without a work for the map data it returns and
// leaves things as they are.
void TWidgetKarte::NachCreate()
{
    const uint8_t u = UebersAnhandBibNr ? UebersAnhandBibNr(kBibNrKarte) : 0;
    if (u == 0)
        return;
    // Stays empty when there is no callback or the file is not found, and is passed on like that.
    QString sdb;
    if (FWidgetKarteCallback)
        FWidgetKarteCallback->WKCbHoleTextausgabenDateiPathEvent(
            u, QStringLiteral("Kelvo_0802.sdb"), sdb);
    // Destroys the old handler first. Assigning the new one directly would let two handlers work
    // on the same globe for a moment, and the old one would be torn down after the new one was set
    // up.
    FGlobeHandler.reset();
    FGlobeHandler = std::make_unique<TGlobeHandler>(this, FIni, FOnHoleTextausgabenDatei2Stream, u,
                                                    sdb, &FGlobe->Globe());
    FGlobeHandler->InitPlaceLayer();
    FGlobeHandler->OnRedraw = [this] { FGlobe->update(); };
    // The templates are fetched when the dialog opens, so it sees those that
    // GlobalKarteVorlagenNeuLaden has loaded in the meantime.
    FGlobeHandler->ElementDialog = [](QWidget *Owner, TMapAttributes &Attr,
                                      const std::function<void()> &OnChange) {
        return TMapAttributeDlg::Execute(Owner, Attr, GlobalMapHandler->AttributesTemplates,
                                         OnChange);
    };
    // Hides the globe's own layers of these names; one that does not exist is passed over.
    for (const char *n : {"TGCities", "TGWorld", "TGStates"})
        if (TGGlobeLayer *l = FGlobe->Globe().Layers().SubLayerByName(QString::fromLatin1(n)))
            l->Visible = false;
    const TMouseState s = FGlobeHandler->MouseState;
    // SetMouseState returns early when the state does not change. Setting a different state first
    // makes it run in full: with s = msPoint the handler is put on msZoom for a moment and then
    // really switched to msPoint.
    FGlobeHandler->MouseState = TMouseState(s == msPoint ? msZoom : msPoint);
    SetMouseState(s);
    WgActionsAktualisieren();
}

void TWidgetKarte::ActivateMist() { FGlobe->setFocus(); }

void TWidgetKarte::KarteMDIClientGewaltsamAnzeigen()
{
    // The globe gets the focus even if the widget sits in no container; bringing to the front
    // needs one.
    FGlobe->setFocus();
    if (IWidgetContainer *c = GetWgContainer())
        c->BringToFront();
}

void TWidgetKarte::Repaint()
{
    if (FGlobeHandler)
        FGlobeHandler->RePaint();
}

// --- showing a reference ---

void TWidgetKarte::statusZeigen(const QString &Text)
{
    // Besides replacing the globe by the text, this clears GlobeVisible, which groesseGeaendert
    // reads as the wish to show a map.
    FLabelStatus->setText(Text);
    FLabelStatus->setVisible(true);
    FGlobe->setVisible(false);
    if (FGlobeHandler)
        FGlobeHandler->GlobeVisible = false;
}

void TWidgetKarte::globusZeigen()
{
    FLabelStatus->setVisible(false);
    FGlobe->setVisible(true);
    if (FGlobeHandler)
        FGlobeHandler->GlobeVisible = true;
}

void TWidgetKarte::ZeigeKarteAn(const TVerweisInfo &Info, bool Sofort)
{
    // Cancels a delayed load of an earlier request, which would otherwise run with the new
    // OrgInfo.
    FTimer1->stop();
    OrgInfo = Info;
    // The map already shown is not loaded again, so changes made to it are kept. An empty
    // reference does not count as the same one and goes on to the status text.
    if (!OrgInfo.FText.isEmpty() && OrgInfo.FText == FGeladenInfo.FText)
        return;
    // From here until laden succeeds no map counts as loaded, so repeating a failed request tries
    // again.
    FGeladenInfo.FText.clear();
    statusZeigen(FLabelStatus->text());
    // A reference of just this prefix names no map.
    if (OrgInfo.FText == u".map:") {
        statusZeigen(QStringLiteral("Für aktuellen Ort ist keine Karte verfügbar."));
        return;
    }
    if (OrgInfo.FText.isEmpty()) {
        statusZeigen(kKeineKarte);
        return;
    }
    statusZeigen(QStringLiteral("Karte wird geladen."));
    // Paints at once, because laden may run within this call and the event loop could not show the
    // text before it is done.
    FLabelStatus->repaint();
    if (Sofort)
        laden();
    else
        FTimer1->start();
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkNachVorneBringen(this);
}

void TWidgetKarte::laden()
{
    // Also called directly, so a timer still running is stopped and the map is not loaded twice.
    FTimer1->stop();
    if (!FGlobeHandler)
        return;
    OrgInfo.Beschreibung = RemoveControlChars(OrgInfo.Beschreibung);
    const TMapVerweis v = MapVerweisZerlegen(OrgInfo.FText, VomBenutzer);
    FGlobeHandler->IstDatei = v.IstDatei;
    // The places of a distance measurement belong to the previous map.
    FGlobeHandler->AktuellerEntfernungOrt.Clear();
    FGlobeHandler->VorigerEntfernungOrt.Clear();
    FGlobeHandler->AufgeschlagenerOrt.LayerID = v.Ort;
    const uint8_t u = OrgInfo.St.U;
    // Anything but a file is read from a work, and for that a work number is needed.
    if (u == 0 && !v.IstDatei)
        return;
    QByteArray daten;
    bool gelesen = false;
    if (v.IstDatei) {
        // A dataset file the user chose.
        QFile f(v.Name);
        gelesen = f.open(QIODevice::ReadOnly);
        if (gelesen)
            daten = f.readAll();
    } else if (!v.Name.isEmpty() && FWidgetKarteCallback) {
        gelesen = FWidgetKarteCallback->WKCbHoleTextausgabenDatei2StreamEvent(u, v.Name, daten);
    }
    if (!gelesen) {
        // An empty map, and the user sees why.
        daten.clear();
        // FGeladenInfo stays empty on this path, and the empty dataset passed on replaces the
        // previous map.
        statusZeigen(QStringLiteral("Karte konnte nicht geladen werden: ") + v.Name);
        FGlobeHandler->ReadActualDatasetFromStream(daten);
        return;
    }
    // ZeigeKarteAn has hidden the globe, and a hidden widget may still have an old size, so the
    // panel's size is used in that case. The size is set before the dataset is read.
    FGlobe->Globe().SetViewportSize(FGlobe->isVisible() ? FGlobe->size()
                                                        : FPanelKarteGlobe->size());
    FGlobeHandler->ReadActualDatasetFromStream(daten);
    // From here on the reference is the plain file name, which AcDSpeichern uses as its target.
    if (v.IstDatei)
        OrgInfo.FText = v.Name;
    titelSetzen();
    // Set before the globe is shown, as groesseGeaendert brings back a hidden globe only when a
    // map is noted here.
    FGeladenInfo = OrgInfo;
    globusZeigen();
    groesseGeaendert();
}

QString TWidgetKarte::WgHoleTitel() const
{
    // The description comes first; without one the reference text serves as the title.
    if (!OrgInfo.Beschreibung.isEmpty())
        return OrgInfo.Beschreibung;
    return RelativZuPersoenlich(OrgInfo.FText);
}

void TWidgetKarte::titelSetzen()
{
    const QString t = WgHoleTitel();
    setToolTip(t);
    SetWgTitel(t, GetWgIsNebenfenster());
}

// --- size ---

void TWidgetKarte::resizeEvent(QResizeEvent *e)
{
    TFrameWidgetBase::resizeEvent(e);
    groesseGeaendert();
}

void TWidgetKarte::groesseGeaendert()
{
    // A resize can arrive before NachCreate has created the handler.
    if (!FGlobeHandler)
        return;
    if (FGlobeHandler->GlobeVisible) {
        const QSize s = FPanelKarteGlobe->size();
        // Either side at 50 pixels or less is too small, so a panel of 400 by 50 shows the message
        // instead of the map.
        if (s.height() <= 50 || s.width() <= 50) {
            statusZeigen(QStringLiteral("Zuwenig Platz für Karte."));
            // statusZeigen has just cleared the flag. Setting it again keeps the wish to show the
            // map, so the next resize with enough room reaches globusZeigen below.
            FGlobeHandler->GlobeVisible = true;
            FGlobe->setVisible(false);
            return;
        }
        if (!FGlobe->isVisible() && !FGeladenInfo.FText.isEmpty())
            globusZeigen();
    }
    if (FGlobe->isVisible())
        FLabelStatus->setVisible(false);
    FGlobe->Globe().SetViewportSize(FPanelKarteGlobe->size());
    FGlobeHandler->DoOnResize();
}

// --- saving and closing ---

void TWidgetKarte::saveDataset(const QString &Name)
{
    // Saves a line still being drawn, so it is part of the file. The callers have already made
    // sure that the handler exists.
    FGlobeHandler->SavePoly();
    // After a failed write nothing is changed here: Geaendert stays set, and WgFormCloseQuery
    // keeps the window open because of it.
    if (!FGlobeHandler->WriteActualDatasetToFile(Name))
        return;
    FGlobeHandler->Geaendert = false;
    FGlobeHandler->IstDatei = true;
    VomBenutzer = true;
    OrgInfo.FText = Name;
    // Keeps the noted map in step with the new name, so a request for this file does not load it
    // again.
    FGeladenInfo.FText = Name;
}

void TWidgetKarte::AcDSpeichern()
{
    if (!FGlobeHandler)
        return;
    // A map from a work has no file to write to, so the user is asked for a name.
    if (!FGlobeHandler->IstDatei) {
        AcDSpeichernUnter();
        return;
    }
    saveDataset(OrgInfo.FText);
    titelSetzen();
}

void TWidgetKarte::AcDSpeichernUnter()
{
    if (!FGlobeHandler || !FWidgetKarteCallback)
        return;
    // A map from a file suggests its own name, any other map its description.
    const QString vorschlag = FGlobeHandler->IstDatei ? OrgInfo.FText : OrgInfo.Beschreibung;
    QString name;
    if (!FWidgetKarteCallback->WKCbHoleDateinamenEvent(1, QStringLiteral("KARTE"), name, vorschlag)
        || name.isEmpty())
        return;
    // With the description gone, WgHoleTitel falls back to FText, which saveDataset sets to the
    // new name.
    OrgInfo.Beschreibung.clear();
    saveDataset(name);
    titelSetzen();
}

void TWidgetKarte::WgFormCloseQuery(QObject *, bool &CanClose)
{
    // Closing is allowed unless something below objects: an unchanged map needs no question, and
    // with any answer but yes, cancel or none the changes are dropped.
    CanClose = true;
    if (!FGlobeHandler || !FGlobeHandler->Geaendert)
        return;
    const QString text = FGlobeHandler->IstDatei
                             ? SprachtextFormat(
                                 QStringLiteral("Die aktuelle Karte '%s' wurde geändert, aber noch "
                                                "nicht gespeichert. Möchten Sie jetzt speichern?"),
                                 WgHoleTitel())
                             : QStringLiteral("Die aktuelle Karte wurde geändert, aber noch nicht "
                                              "gespeichert. Möchten Sie jetzt speichern?");
    const int r = ZeigeMeldung(this, 6, HelpContext, QString(), text);
    // mrNone, an answer without a choice, is treated like cancelling.
    if (r == mrCancel || r == mrNone) {
        CanClose = false;
        return;
    }
    if (r == mrYes) {
        // Clears older errors, so that HoleFehler below speaks for this save alone.
        LoescheFehler();
        AcDSpeichern();
        // The second condition covers a name dialog that was cancelled: it may leave no error, but
        // the map is still marked as changed and the window stays open.
        CanClose = HoleFehler() == 0 && !FGlobeHandler->Geaendert;
        if (HoleFehler() != 0)
            ZeigeUndLoescheFehler(this);
    }
}

// --- copies and desktops ---

void TWidgetKarte::AssignI(TWidgetKarte &Source)
{
    // Reference, settings and VomBenutzer are taken over first, because NachCreate and the load
    // started below rely on them.
    OrgInfo = Source.OrgInfo;
    FIni = Source.FIni;
    VomBenutzer = Source.VomBenutzer;
    if (!FWidgetKarteCallback && Source.FWidgetKarteCallback)
        SetWidgetKarteCallback(Source.FWidgetKarteCallback);
    NachCreate();
    // Loads the map by its reference, which sets status and title. The dataset copied below then
    // replaces the loaded one.
    ZeigeKarteAn(OrgInfo, true);
    if (!FGlobeHandler || !Source.FGlobeHandler)
        return;
    QStringList sl;
    // Takes the dataset as the source holds it now, not as it is stored, so edits not yet saved
    // reach the copy.
    Source.FGlobeHandler->WriteDatasetToStringlist(sl);
    FGlobeHandler->ReadActualDatasetFromStringlist(sl);
    FGlobeHandler->M.Assign(Source.FGlobeHandler->M);
    FGlobeHandler->SetScale();
    TGlobe5 &g = FGlobe->Globe();
    const TGlobe5 &q = Source.FGlobe->Globe();
    // Scale, centre and limits are copied after the dataset, so the source's view has the last
    // word over one set while loading.
    g.SetScale(q.Scale());
    g.SetCentre(q.Centre());
    g.SetLimits(q.MinLat, q.MinLong, q.MaxLat, q.MaxLong);
    g.ScaleAbout(1, QPointF(FGlobeHandler->M.GlobeBreite / 2.0, FGlobeHandler->M.GlobeHoehe / 2.0));
    FGlobeHandler->Redraw();
}

void TWidgetKarte::WgStore(IBibStream &S)
{
    // WgLoad reads the same two parts in this order. Only the reference is stored, so edits to the
    // map that were not saved are not part of the desktop.
    WgStoreContainer(S);
    WgStoreVerweisInfo(S, OrgInfo);
}

void TWidgetKarte::WgLoad(IBibStream &S)
{
    // With a version that is not accepted the widget stays as it is.
    if (!S.CheckVersion(QStringLiteral("11.00.05.07")))
        return;
    WgLoadContainer(S);
    TVerweisInfo info;
    WgLoadVerweisInfo(S, info);
    OrgInfo = info;
    // The desktop was stored by the program from a map shown here.
    VomBenutzer = true;
    // Has to come before NachCreate, which passes the settings and the read function obtained from
    // the callback to the handler.
    if (!FWidgetKarteCallback)
        SetWidgetKarteCallback(MainFormKarteCallback());
    NachCreate();
    ZeigeKarteAn(OrgInfo, true);
}

void TWidgetKarte::WgZeigeVerweisInfo(const TVerweisInfo &Info)
{
    if (!FWidgetKarteCallback)
        SetWidgetKarteCallback(MainFormKarteCallback());
    // An existing handler is kept, so following one reference after another does not set up the
    // globe anew each time.
    if (!FGlobeHandler)
        NachCreate();
    // The reference comes from the passage and was not chosen by the user. It must be set before
    // ZeigeKarteAn, as laden passes it to MapVerweisZerlegen.
    VomBenutzer = false;
    // The side panel follows the passage being read: the last of quick
    // requests is loaded.
    ZeigeKarteAn(Info, !GetWgIsNebenfenster());
}

// --- registration ---

void RegistriereKarteWidget()
{
    // Makes sure the factory exists before the pointer is used in the next step.
    WidgetFactorySicherstellen();
    GlobalWidgetFactory->RegisterWidgetClass(
        wtKarte, [](QWidget *AOwner) -> TFrameWidgetBase * { return new TWidgetKarte(AOwner); });
    GlobalKartenVerweisOeffnen = [](IWidget &Widget, const TVerweisInfo &Info, bool VomBenutzer) {
        auto *w = dynamic_cast<TWidgetKarte *>(&Widget);
        // A widget of another kind is left alone.
        if (!w)
            return;
        if (!w->GlobeHandler())
            w->NachCreate();
        // Set before the call below, which loads at once and already needs the value.
        w->VomBenutzer = VomBenutzer;
        w->ZeigeKarteAn(Info, true);
    };
    // Changed map templates of the settings reach the open maps.
    GlobalKarteVorlagenNeuLaden = [] {
        // Loads into the list that the element dialogs take their templates from; without a map
        // handler there is nothing to refresh.
        if (GlobalMapHandler)
            ProgrammKartenVorlagenLaden(GlobalMapHandler->AttributesTemplates);
    };
}
