/*
 * Builds the program's main window and joins its parts: ribbon, MDI area, seven dock panels,
 * status bar and commands. The constructor copies the shared actions of TDM into two action lists,
 * then lays out the window from static tables that name those actions. FormCreate later gives the
 * actions their handlers and starts the idle timer. Most work is passed on to the logic object MF,
 * while MFD holds the state both share, above all Running, which gates several event handlers.
 * Messages arrive through the WMUser methods, and the Post methods queue some of them until the
 * current event is done.
 */
#include "shell/ui/main_window.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/command_line.h"
#include "core/program_helpers.h"
#include "core/program_report.h"
#include "core/configuration_io.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/single_instance.h"
#include "core/program_state.h"
#include "core/step_log.h"
#include "platform/safe_file.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/skins.h"
#include "shell/startup.h"
#include "shell/ui/analysis_hooks.h"
#include "shell/ui/bar_presentation.h"
#include "shell/ui/edition_choice.h"
#include "shell/input_line_work.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/main_form_dialogs.h"
#include "shell/ui/mdi_child.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/search_dialog_hook.h"
#include "shell/ui/template_assignment_dialog.h"
#include "shell/ui/widget_framework.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPointer>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <string_view>

namespace {

// One button of a ribbon group. command is the object name of an action in aclMain; a null keyTip
// reaches the ribbon as an empty string, and a null caption leaves the button without the
// ExplicitCaption property.
struct RibbonItem {
    const char *command;
    const char *keyTip = nullptr;
    const char *caption = nullptr; // own caption of the item
};
struct RibbonGroup {
    const char *caption;
    std::vector<RibbonItem> items;
};
// One ribbon tab with its groups. context is the number of a context registered in ribbonAufbauen,
// 0 to 3, or -1 for a tab that belongs to none of them. Two tabs may share a context, as "Notizen"
// and "Stellenliste" share 0. A hidden tab is still built in full and then switched off.
struct RibbonTabDef {
    const char *name;
    const char *caption;
    const char *keyTip;
    int context;
    bool hidden;
    std::vector<RibbonGroup> groups;
};

// "Nur Text" and "RTF" show the transfer format in force: exactly one of
// them is pressed, whatever a click on the button did to it.
void exportFormatZeigen(TActionList *liste, platform::Ribbon *ribbon)
{
    // Without a configuration object rtf is false, so "AcRNurText" is the one shown as pressed.
    const bool rtf = GlobalKfgObjekt && GlobalKfgObjekt->GetBool(kbTransferRtf);
    for (const auto &[name, an] : {std::pair{"AcRNurText", !rtf}, std::pair{"AcRRtf", rtf}}) {
        TVeskAction *a = liste ? liste->Find(QString::fromLatin1(name)) : nullptr;
        if (!a)
            continue;
        // The command and the shared command it was copied from are set together, so that both
        // report the same state. A command without a parent yields null here and is passed over.
        for (TVeskAction *b : {a, a->XParentAction()})
            if (b) {
                b->setCheckable(true);
                b->setChecked(an);
            }
        // The ribbon buttons keep a checked state of their own, and a click on a checkable button
        // flips it. It is therefore taken from the command again: a second click on the format
        // already in force leaves its button pressed.
        if (ribbon)
            for (QToolButton *knopf : ribbon->buttonsOf(a)) {
                knopf->setCheckable(true);
                ItemAnhandAction(knopf, a, ifDown);
            }
    }
}

// The table is built on the first call and then kept. Each command is looked up by name when the
// ribbon is made, and a name that aclMain does not hold is skipped without a message, so a
// mistyped entry shows only as a missing button. Group captions matter too: ribbonAufbauen
// compares them with "Steuerung" and "Design" to add special menus, so renaming one of these
// groups here means changing the comparison there. "Design" has no items of its own and gets its
// content solely that way.
const std::vector<RibbonTabDef> &ribbonTabs()
{
    // One tab a row, its groups and commands beside it.
    // clang-format off
    static const std::vector<RibbonTabDef> t = {
        {"Datei", "Datei", "D", -1, false,
         {{"Dokumente", {{"AcDNeu"}, {"AcDOeffnen"}, {"AcDKarteOeffnen"}, {"AcTStellenlisteLaden"}, {"AcDSpeichern"},
                         {"AcDSpeichernUnter"}, {"AcDDrucken"}, {"AcBDrucken"}, {"AcDDruckvorschau"}}},
          {"Programm", {{"AcTEinbindung"}, {"AcTExit"}}}}},
        {"Start", "Start", "S", -1, false,
         {{"Formular", {{"AcTTermin_Gv"}, {"AcTTermin_Ziv", nullptr, "ZIv-Formular"}, {"AcTTermin_RuR", nullptr, "RuR-Formular"},
                        {"AcTEkkwAgendeG", nullptr, "Gottesdienst"}, {"AcTEkkwAgendeB", nullptr, "Bestattung"}, {"AcTAdresskartei"}}},
          {"Schnellsuche", {{"AcZEingabezeileFontLat"}, {"AcZEingabezeileFontGrie"}, {"AcZEingabezeileFontHebr"},
                            {"AcZEingabezeileOk"}, {"AcZEingabezeileOffeneSuche", nullptr, "Auto- Recherche"}}},
          {"Suche", {{"AcTStellenangabe", nullptr, "Stelle"}, {"AcTBegriff", nullptr, "Begriff"}, {"AcTLemmasuche", "BL", "Lemma"},
                     {"AcTThemStichwortsuche", "BT", "Thema"}, {"AcTNotizAuswerten", "BN", "Notizen"}}},
          {"Bewegen", {{"AcWZurueck", "GZ"}, {"AcWVor", "GV"}, {"AcWZurueckVorKlappListe", "GL", "Verlauf"}, {"AcWV3", "U2"},
                       {"AcWV2", "K2"}, {"AcWV1", "V2"}, {"AcWN3", "U1"}, {"AcWN2", "K1"}, {"AcWN1", "V1"}, {"AcWVL", "F2"},
                       {"AcWAL"}, {"AcWNL"}, {"AcWVT"}, {"AcWAT", "FA"}, {"AcWNT", "F1"}}},
          {"Aktion", {{"AcBKopieInNeuesFenster", "KN"}, {"AcBParallelanzeige", "KG"}, {"AcBaVerweiseSynopse", "KY"},
                      {"AcBaSynchronisierung", "KC"}, {"AcBVerweiseAuswerten", "KV"}, {"AcBaMarkierteVerweiseAuswerten", "KW"},
                      {"AcBaDiagramm", "KD"}, {"AcBaOnlineTSK", "KT"}}}}},
        {"Ansicht", "Ansicht", "A", -1, false,
         {{"Darstellung", {{"AcATextdarstellung"}, {"AcAVorlage"}, {"AcAVorlage01"}, {"AcAVorlage02"}, {"AcAVorlage03"},
                           {"AcAVorlage04"}, {"AcAVorlage05"}, {"AcAVorlage06"}, {"AcAWeitereVorlagen"}}},
          {"Zoom", {{"AcAGanzeSeite"}, {"AcASeitenbreite"}, {"AcAOriginal", nullptr, "100%"}, {"AcAKlein"}, {"AcAGross"}}},
          {"Anzeigen", {{"AcAvLineal"}, {"AcAvStatuszeile"}, {"AcAvSteuerzeichen"}, {"AcAvSeitenansicht"}}}}},
        {"Export", "Export", "X", -1, false,
         {{"Aktion", {{"AcBKopieren"}, {"AcBZurInternenTextv"}, {"AcBZurExternenTextv"}}},
          {"Format", {{"AcRNurText"}, {"AcRRtf"}}},
          {"Aktuelle interne Textv.", {{"AcRVorlageInt", nullptr, "&Vorlage"}, {"AcRTextdarstellungInt"}}},
          {"Externe Textverarbeitung", {{"AcRVorlageExt", nullptr, "Vo&rlage für Export"},
                                        {"AcRTextdarstellungExt", nullptr, "Te&xtdarstellung für Export"},
                                        {"AcETransfer", nullptr, "Auswahl Textverarbeitung"}}}}},
        {"Einstellungen", "Einstellungen", "E", -1, false,
         {{"Optionen", {{"AcEKonfiguration", nullptr, "Konfiguration"}, {"AcEVorlagen", nullptr, "Vorlagen"},
                        {"AcEVorlagenzuordnung", nullptr, "Vorlagenzuordnung"}, {"AcEWiederherstellen", nullptr, "Wiederherstellen"},
                        {"AcESpeichern", nullptr, "Speichern"}}},
          {"Texte", {{"AcTEinbindung"}, {"AcEOnlineBibel", nullptr, "Zuveri Riroz"}, {"AcEVerzeichnisse", nullptr, "Verzeichnisse"}}},
          {"Design", {}}}},
        {"Fenster", "Fenster", "", -1, false,
         {{"Anordnung", {{"AcFUeberlappend"}, {"AcFNebeneinander"}, {"AcFUntereinander"},
                         {"AcFNebenfensterAnordnen", nullptr, "Nebenfenster anordnen"}}},
          {"Steuerung", {{"AcFAlleSchliessen"}, {"AcFAlleVerkleinern"}, {"AcFAlleVergroessern"},
                         {"AcFSymboleAnordnen", nullptr, "Symbole anordnen"}}},
          {"Arbeitsfenster", {{"AcFSpeichern"}, {"AcFSpeichernUnter", nullptr, "Speichern unter"},
                              {"AcFWiederherstellen", nullptr, "Wiederherstellen"}}},
          {"Externe Programme", {{"AcFExtTextv", nullptr, "Textverarbeitung"}}}}},
        {"Hilfe", "Hilfe", "H", -1, false,
         {{"Lokal", {{"AcHInhaltsverzeichnis", nullptr, "Inhalt"}, {"AcHTextausgaben"}, {"AcHVorfuehrungen"},
                     {"AcHProgramminformationen"}}}}},
        {"Notizen", "Notizen", "N", 0, false,
         {{"Text-Notizen", {{"AcNBearbeiten"}, {"AcNSpeichern"}, {"AcNLoeschen"}}},
          {"Hervorhebungen", {{"AcNHAnlegen01"}, {"AcNHAnlegen02"}, {"AcNHAnlegen03"}, {"AcNHAnlegen04"}, {"AcNHAnlegen05"},
                              {"AcNHLoeschen01"}, {"AcNHLoeschen02"}, {"AcNHLoeschen03"}, {"AcNHLoeschen04"}, {"AcNHLoeschen05"},
                              {"AcNHAlleLoeschen"}, {"AcNhHervorhebung"}}},
          {"Themen", {{"AcNThemen"}}}}},
        {"Textverarbeitung", "Textverarbeitung", "T", 1, false,
         {{"Zwischenablage", {{"AcBKopieren"}, {"AcBvEinfuegen"}, {"AcBvAusschneiden"}}},
          {"Format", {{"AcVZFett"}, {"AcVZKursiv"}, {"AcVZUnterstrichen"}, {"AcVFZeichen"}, {"AcVZLinksbuendig"},
                      {"AcVZZentriert"}, {"AcVZRechtsbuendig"}, {"AcVZBlocksatz"}, {"AcVZNummerierung", "I1"},
                      {"AcVZAufzaehlung", "I2"}, {"AcVFTextFarbe", nullptr, "Textfarbe"}, {"AcVFHintergrund"}, {"AcVFAbsatz"},
                      {"AcVFRahmen"}, {"AcVFTabelle"}, {"AcVFGrafik"}, {"AcVFKopfUndFusszeilen"}, {"AcVFDokument", nullptr, "Dokument"}}},
          {"Bearbeiten", {{"AcBvRueckgaengig"}, {"AcBvWiederholen"}, {"AcBvSuchen"}, {"AcBvErsetzen", nullptr, "Ersetzen"},
                          {"AcBvAllesMarkieren"}, {"AcBvLoeschen"}, {"AcBvAllesLoeschen", "Ö"}, {"AcBvTabelleZeileLoeschen"},
                          {"AcBVerweiseAuswerten"}}},
          {"Einfügen", {{"AcVEText"}, {"AcVEOleObject", nullptr, "OLE- Objekt"}, {"AcVEGrafik"}, {"AcVETabelle"},
                        {"AcVL_MenueFelder"}, {"AcVESeitennummer", nullptr, "Seitennr."}, {"AcFZeichentabelle"}}}}},
        {"Stellenliste", "Stellenliste", "I", 0, false,
         {{"Ursprungsliste", {{"AcSUrsprungslisteLaden"}, {"AcSUrsprungslisteSpeichern"}, {"AcSUrsprungslisteOder"},
                              {"AcSUrsprungslisteUnd"}, {"AcSUrsprungslisteUndNicht"}, {"AcSUrsprungslisteSortieren"}}},
          {"Markierung", {{"AcSMStellenlisteLaden"}, {"AcSMStellenlisteSpeichern"}, {"AcSMStellenlisteVereinigungsmengeOder"},
                          {"AcSMStellenlisteSchnittmengeUnd"}, {"AcSMStellenlisteKomplementaermengeUndNicht"},
                          {"AcSMMarkierungAufheben"}, {"AcSMAlleMarkieren"}}}}},
        {"Liedbearbeitung", "Liedbearbeitung", "L", 2, false,
         {{"Noten", {{"AcBLDarstellung", nullptr, "Darstellung"}, {"AcBLStrophen", nullptr, "Strophen"},
                     {"AcBLAndereMelodie", nullptr, "Melodie"}, {"AcZLAnzeigeTonart"}, {"AcZLSpinEditTonart"}, {"AcZLRadioButtonTonart1"}}},
          {"Akkorde", {{"AcBLAkkorde", nullptr, "Akkorde"}, {"AcBLAkkordeRegion", nullptr, "Region auswählen"}, {"AcZLAnzeigeRegion"},
                       {"AcZLAnzeigeTonartAkkord"}, {"AcZLAnzeigeCapo"}, {"AcZLSpinEditTonartGE"}}},
          {"Wiedergabe", {{"AcBLAbspielen", nullptr, "Abspielen"}, {"AcBLAbspielen1", nullptr, "Nur Melodie abspielen"},
                          {"AcBLPause"}, {"AcBLStop"}, {"AcZLTrackBarSpeed"}, {"AcZLProgressBarPlay"}}}}},
        {"Karte", "Karte", "K", 3, false,
         {{"Werkzeuge", {{"AcKWZeiger"}, {"AcKWZoom"}, {"AcKWAuswahl"}, {"AcKWPoly"}, {"AcKWEntfernung"}}},
          {"Bearbeiten", {{"AcKLoeschen"}, {"AcKAttribute"}, {"AcKUnsichtbareZeigen"}, {"AcKZentrieren"}, {"AcKInfoAnzeigen"},
                          {"AcDExportieren"}}},
          {"Vorlagen", {{"AcKEinstellungen"}, {"AcKAAttributVorlage1"}, {"AcKAAttributVorlage2"}, {"AcKAAttributVorlage3"},
                        {"AcKAAttributVorlage4"}, {"AcKAAttributVorlage5"}, {"AcKAAttributVorlage6"}, {"AcKAAttributVorlage7"},
                        {"AcKAAttributVorlage8"}, {"AcKAAttributVorlage9"}, {"AcKAAttributVorlage10"}}}}},
        {"Hilfe-Neu", "Hilfe-Neu", "", -1, true,
         {{"Internet", {{"AcHReport", nullptr, "Support- &Bericht"}, {"AcHForum"}, {"AcHHomepage"}, {"AcHKpvWebShop"}}}}},
    };
    // clang-format on
    return t;
}

// One side panel. name becomes the object name, by which DockPanel finds it and by which Qt
// recognises it in a saved window state, so a changed name no longer matches layouts stored
// earlier.
struct DockDef {
    const char *name;
    const char *caption;
    Qt::DockWidgetArea area;
    TWidgetType widget;
};
// The order counts: the first entry of each area becomes the panel the others are tabbed onto, and
// it is the one raised at the end. Here these are "Inhalt" on the left and "Text" on the right.
constexpr DockDef kDocks[] = {
    {"dxDockPanelInhalt", "Inhalt", Qt::LeftDockWidgetArea, wtInhalt},
    {"dxDockPanelFavoriten", "Favoriten", Qt::LeftDockWidgetArea, wtFavoriten},
    {"dxDockPanelVerlauf", "Verlauf", Qt::LeftDockWidgetArea, wtVerlauf},
    {"dxDockPanelText", "Text", Qt::RightDockWidgetArea, wtTextanz},
    {"dxDockPanelRecherche", "Recherche", Qt::RightDockWidgetArea, wtRecherche},
    {"dxDockPanelGrafik", "Grafik/Tabelle", Qt::RightDockWidgetArea, wtGrafik},
    {"dxDockPanelKarte", "Karte", Qt::RightDockWidgetArea, wtKarte},
};

// Asked afresh on each call. The result may be empty, which LayoutsSpeichern tests before it
// builds a path from it.
QString settingsFolder() { return GlobalState.folder(vt2Ini); }

// A ribbon button whose click opens the command's menu at once.
void menueKnopf(platform::Ribbon &R, int tab, int group, QAction *a,
                const QString &KeyTip = QString())
{
    QToolButton *b = R.addAction(tab, group, a, KeyTip);
    // The same naming as for the plain buttons: the prefix "dxbtn" and the action's object name,
    // for instance "dxbtndxBarListItemFFenster".
    b->setObjectName(QStringLiteral("dxbtn") + a->objectName());
    b->setPopupMode(QToolButton::InstantPopup);
}

} // namespace

TVollMainForm::TVollMainForm(TDM *ADM, QWidget *parent) : TMyMainForm(parent), FDM(ADM)
{
    StartSchritt(QStringLiteral("TVollMainForm.Create"));
    // The shared data, the helpers and the logic exist before the form's
    // design is loaded.
    MFD = std::make_unique<TMainFormData>();
    MFD->Eingabehilfe = std::make_shared<TEingabehilfe>();
    MFhDX = std::make_unique<TMainFormHelperDX>();
    MFhMC = std::make_unique<TMainFormHelperMisc>();
    // The logic gets plain pointers to the data and the helpers, which stay owned by the form.
    // They have to outlive MF, which is why the destructor resets MF while they still exist.
    MF = GlobalMainFormFactory(this, MFD.get(), MFhMC.get(), MFhDX.get());

    MF->LoadedBefore();
    setObjectName(QStringLiteral("VollMainForm"));
    setWindowTitle(QStringLiteral("Orvada"));
    resize(1280, 760);
    aclMain = new TActionList(this, QStringLiteral("aclMain"));
    aclMain->Tag = -1;
    aclMainForm = new TActionList(this, QStringLiteral("aclMainForm"));
    // Each command of the form is a copy linked to its shared original through XParentAction. Just
    // the check state, the place and the group index are copied here; exportFormatZeigen and
    // WMUser_SetzeLatGriHebrSymbole rely on the link to reach the original as well.
    for (TVeskAction *p : FDM->aclMain->Actions) {
        auto *a = new TVeskAction(aclMain, p->objectName());
        a->setCheckable(p->isCheckable());
        a->setChecked(p->isChecked());
        a->SetXParentAction(p);
        a->XMainPlace() = p->XMainPlace();
        a->GroupIndex = p->GroupIndex;
    }
    // These commands, the switches for toolbars and side panels, are full copies. The link is
    // cleared after Assign, so they stand on their own and no shared command is behind them.
    for (TVeskAction *p : FDM->aclMainForm->Actions) {
        auto *a = new TVeskAction(aclMainForm, p->objectName());
        a->Assign(*p);
        a->SetXParentAction(nullptr);
    }
    // An action's shortcut works in a window only if the action was added to one of its widgets.
    // Adding them to the form keeps the shortcuts alive for commands that have no button.
    for (TVeskAction *a : aclMain->Actions)
        addAction(a);
    parentloseBefehleAnlegen();

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(MdiArea);
    // Both action lists must be filled by now: the ribbon and the status bar look their commands
    // up in aclMain, and the side panel menu looks them up in aclMainForm. What is not found at
    // this moment gets no button.
    ribbonAufbauen();
    dockPanelsAufbauen();
    statusleisteAufbauen();
    MF->LoadedAfter();

    TimerAfterStart = new QTimer(this);
    TimerAfterStart->setObjectName(QStringLiteral("TimerAfterStart"));
    // Fires once, 100 ms after it is started. The constructor only prepares it and does not start
    // it.
    TimerAfterStart->setSingleShot(true);
    TimerAfterStart->setInterval(100);
    connect(TimerAfterStart, &QTimer::timeout, this, &TVollMainForm::TimerAfterStartTimer);
    // The cross-thread message arrives queued, with its own copy of the text.
    connect(this, &TVollMainForm::TextinfoNachricht, this, &TVollMainForm::WMUser_Textinfo,
            Qt::QueuedConnection);

    // A second instance hands its command line over; the empty probe is answered too.
    FEmpfaenger = new SingleInstanceReceiver(this);
    FEmpfaenger->onParameter = [this](const QString &text) { programmParameterRun(text); };
    // A failed start is only logged. The program runs on, but a second instance then cannot hand
    // its command line to this one.
    if (!FEmpfaenger->Start())
        LogText(QStringLiteral("#Übergabe: kein Empfang für eine zweite Programminstanz"));
}

TVollMainForm::~TVollMainForm()
{
    // The order of the steps matters. The idle timer stops first because its handler uses MF and
    // MFD; it is null if FormCreate never ran. Clearing Running then makes
    // DockPanelVisibleChanged, AppOnIdle and resizeEvent skip their work, and the global callbacks
    // are emptied before any window is destroyed.
    if (FIdle)
        FIdle->stop();
    MFD->Running = false;
    GlobalWidgetRueckrufe = TWidgetRueckrufe();
    // Widgets that go away with the form must not report to a logic that is gone.
    delete MdiArea;
    // Set to null at once because the window list menu tests MdiArea before it uses it.
    MdiArea = nullptr;
    // The global interface is dropped only if it still points to this form's logic; one that
    // belongs to another object is left alone.
    if (GlobalFensterKomm.get() == static_cast<IFensterKomm *>(MF.get()))
        GlobalFensterKomm.reset();
    MF.reset();
    delete MFD->MainTbItemHandler;
    MFD->MainTbItemHandler = nullptr;
    MFD->NebenfensterClear();
}

void TVollMainForm::ribbonAufbauen()
{
    dxRibbon = new platform::Ribbon(this);
    // The contexts are registered before the tabs, whose context numbers refer to them.
    dxRibbon->addContext(0, QStringLiteral("Textanzeige"), QColor(0xAA, 0xFF, 0xAA));
    dxRibbon->addContext(1, QStringLiteral("Textverarbeitung"), QColor(0xAA, 0xAA, 0xAA));
    dxRibbon->addContext(2, QStringLiteral("Liedbearbeitung"), QColor(0xAA, 0xFF, 0xEE));
    dxRibbon->addContext(3, QStringLiteral("Karte"), QColor(0x88, 0x88, 0x44));
    for (const RibbonTabDef &t : ribbonTabs()) {
        const int tab = dxRibbon->addTab(QString::fromUtf8(t.name), QString::fromUtf8(t.caption),
                                         QString::fromUtf8(t.keyTip), t.context);
        for (const RibbonGroup &g : t.groups) {
            const int group = dxRibbon->addGroup(tab, QString::fromUtf8(g.caption));
            // The window list goes in front of the group's own commands and the side panel menu,
            // added after the loop, behind them. The same group is therefore tested twice.
            if (std::string_view(g.caption) == "Steuerung")
                fensterlisteAufbauen(tab, group);
            for (const RibbonItem &item : g.items) {
                // A command unknown to aclMain leaves a gap in the group and nothing more.
                TVeskAction *a = aclMain->Find(QString::fromUtf8(item.command));
                if (!a)
                    continue;
                QToolButton *b = dxRibbon->addAction(
                    tab, group, a, item.keyTip ? QString::fromUtf8(item.keyTip) : QString());
                b->setObjectName(QStringLiteral("dxbtn") + a->objectName());
                // The caption is kept as a property of the button, not written into the action.
                // The action's text stays as it is wherever else the command appears.
                if (item.caption)
                    b->setProperty("ExplicitCaption", QString::fromUtf8(item.caption));
            }
            if (std::string_view(g.caption) == "Steuerung")
                nebenfensterMenueAufbauen(tab, group);
            // The table lists no commands for this group, so the skin menu is all it holds.
            if (std::string_view(g.caption) == "Design")
                skinGalerieAufbauen(tab, group);
        }
        if (t.hidden)
            dxRibbon->setTabHidden(tab, true);
    }
    // Puts the ribbon in the place of the menu bar; QMainWindow takes ownership of it. It is
    // arranged only afterwards, when all tabs and groups exist.
    setMenuWidget(dxRibbon);
    dxRibbon->arrange();
}

// "Fenster wechseln": the open work windows, the active one checked; a
// click activates the window.
void TVollMainForm::fensterlisteAufbauen(int tab, int group)
{
    auto *a = new QAction(QStringLiteral("Fenster wechseln"), this);
    a->setObjectName(QStringLiteral("dxBarListItemFFenster"));
    a->setToolTip(QStringLiteral("Ein bereits geöffnetes Arbeitsfenster direkt aktivieren"));
    a->setStatusTip(a->toolTip());
    auto *menu = new QMenu(this);
    a->setMenu(menu);
    // The list is rebuilt each time the menu opens, so windows opened, closed or renamed since
    // then need no bookkeeping. clear() also deletes the entries made the last time, as the menu
    // owns them.
    QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        if (!MdiArea)
            return;
        QMdiSubWindow *aktiv = MdiArea->activeSubWindow();
        for (QMdiSubWindow *w : MdiArea->subWindowList()) {
            QAction *e = menu->addAction(w->windowTitle());
            e->setCheckable(true);
            e->setChecked(w == aktiv);
            // The entry holds a QPointer because the window may be gone when the click arrives. It
            // is then null and the click does nothing.
            QObject::connect(e, &QAction::triggered, this,
                             [this, w = QPointer<QMdiSubWindow>(w)] {
                                 if (w && MdiArea)
                                     MdiArea->setActiveSubWindow(w);
                             });
        }
    });
    menueKnopf(*dxRibbon, tab, group, a, QStringLiteral("F"));
}

// Replaces the menu QMainWindow would offer on a right click. In place of Qt's plain list of docks
// and toolbars it holds the commands of aclMainForm, whose handlers also keep the settings in
// step. A new menu is made for each call and the caller takes charge of it; the actions belong to
// the list and outlive it.
QMenu *TVollMainForm::createPopupMenu()
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("dxBarPopupMenuWerzeugleisten"));
    for (TVeskAction *a : aclMainForm->Actions)
        menu->addAction(a);
    return menu;
}

// "Auswahl Design ": the skins, the one in use checked; a choice is stored
// and applied.
void TVollMainForm::skinGalerieAufbauen(int tab, int group)
{
    auto *a = new QAction(QStringLiteral("Auswahl Design "), this);
    a->setObjectName(QStringLiteral("dxSkinChooserGalleryItem1"));
    auto *menu = new QMenu(this);
    a->setMenu(menu);
    QObject::connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        // The stored name is trimmed before the comparison, so blanks around it do not cost the
        // check mark. Without a configuration the name is empty.
        const QString aktuell = GlobalKfgObjekt ? GlobalKfgObjekt->GetString(ksSkin).trimmed()
                                                : QString();
        for (const QString &name : TMainFormHelperDX::FillGallery()) {
            QAction *e = menu->addAction(TMainFormHelperDX::GalleryCaption(name));
            e->setObjectName(name);
            e->setCheckable(true);
            e->setChecked(name == aktuell);
            // The name is captured by value, since the loop variable is gone by the time of the
            // click. The setting is written before FkGeaendertTheme is called, so the new name is
            // already in force when the theme change is handled.
            QObject::connect(e, &QAction::triggered, this, [this, name] {
                if (GlobalKfgObjekt)
                    GlobalKfgObjekt->SetString(ksSkin, name);
                MF->FkGeaendertTheme();
            });
        }
    });
    menueKnopf(*dxRibbon, tab, group, a);
}

// "Nebenfenster anzeigen": the switches of the seven side panels.
void TVollMainForm::nebenfensterMenueAufbauen(int tab, int group)
{
    auto *a = new QAction(QStringLiteral("Nebenfenster anzeigen"), this);
    a->setObjectName(QStringLiteral("dxrbNebenfensterAnzeigen"));
    a->setToolTip(QStringLiteral("Sichtbarkeit von Nebenfenster festlegen"));
    a->setStatusTip(a->toolTip());
    auto *menu = new QMenu(this);
    // Only switches that aclMainForm knows are listed. They are the same action objects as in the
    // popup menu, so a check mark is the same in both places.
    for (const char *n : {"AcMfNebenfensterInhalt", "AcMfNebenfensterFavoriten",
                          "AcMfNebenfensterVerlauf", "AcMfNebenfensterGrafik", "AcMfNebenfensterText",
                          "AcMfNebenfensterKarte", "AcMfNebenfensterRecherche"})
        if (TVeskAction *s = aclMainForm->Find(QString::fromLatin1(n)))
            menu->addAction(s);
    a->setMenu(menu);
    menueKnopf(*dxRibbon, tab, group, a);
}

void TVollMainForm::dockPanelsAufbauen()
{
    QDockWidget *firstLeft = nullptr, *firstRight = nullptr;
    for (const DockDef &d : kDocks) {
        auto *dock = new QDockWidget(QString::fromUtf8(d.caption), this);
        dock->setObjectName(QString::fromUtf8(d.name));
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable
                          | QDockWidget::DockWidgetFloatable);
        // A plain widget as first content. It does not implement IWidget, so
        // DockPanelVisibleChanged has nothing to notify until a real one takes its place.
        dock->setWidget(new QWidget(dock));
        addDockWidget(d.area, dock);
        connect(dock, &QDockWidget::visibilityChanged, this,
                [this, dock] { DockPanelVisibleChanged(dock); });
        // A reference to the pointer of the panel's own side, so that one piece of code serves
        // both. On the left, "Inhalt" finds it null and is stored in it; "Favoriten" and "Verlauf"
        // then find it set and become tabs of "Inhalt".
        QDockWidget *&first = d.area == Qt::LeftDockWidgetArea ? firstLeft : firstRight;
        if (first)
            tabifyDockWidget(first, dock);
        else
            first = dock;
        DockPanels.append(dock);
    }
    // Tabbing leaves a later panel in front, so the first of each side is raised once all of them
    // are in place.
    if (firstLeft)
        firstLeft->raise();
    if (firstRight)
        firstRight->raise();
    resizeDocks({firstLeft}, {350}, Qt::Horizontal);
}

void TVollMainForm::statusleisteAufbauen()
{
    QStatusBar *sb = statusBar();
    sb->setObjectName(QStringLiteral("dxStatusBar"));
    dxBarStatusFenster = new QToolBar(QStringLiteral("Fenster"), sb);
    dxBarStatusFenster->setObjectName(QStringLiteral("dxBarStatusFenster"));
    dxBarStatusFenster->setMinimumWidth(400);
    // The stretch factor 1 gives this bar the free width. The hint label beside it starts hidden
    // and takes no room, while the permanent widgets added below stay at the right edge.
    sb->addWidget(dxBarStatusFenster, 1);
    StatusHint = new QLabel(sb);
    StatusHint->setObjectName(QStringLiteral("Hint"));
    StatusHint->hide();
    sb->addWidget(StatusHint);
    dxBarStatusZoom = new QToolBar(QStringLiteral("Zoom"), sb);
    dxBarStatusZoom->setObjectName(QStringLiteral("dxBarStatusZoom"));
    dxBarStatusZoom->setIconSize(QSize(16, 16));
    // The same five action objects as in the ribbon's "Zoom" group, so enabling or checking one of
    // them shows in both places.
    for (const char *n :
         {"AcAGanzeSeite", "AcASeitenbreite", "AcAOriginal", "AcAKlein", "AcAGross"})
        if (TVeskAction *a = aclMain->Find(QString::fromLatin1(n)))
            dxBarStatusZoom->addAction(a);
    sb->addPermanentWidget(dxBarStatusZoom);
    StatusTastatur = new QLabel(QStringLiteral("Umsch Num Rol Einfg"), sb);
    StatusTastatur->setObjectName(QStringLiteral("Tastatur"));
    StatusTastatur->setFixedWidth(124);
    sb->addPermanentWidget(StatusTastatur);
    StatusThema = new QLabel(QStringLiteral("Thema"), sb);
    StatusThema->setObjectName(QStringLiteral("Thema"));
    StatusThema->setFixedWidth(85);
    sb->addPermanentWidget(StatusThema);
}

void TVollMainForm::befehleVerbinden()
{
    // Gives the named command of aclMain its handler. An unknown name is passed over silently.
    // OnExecute holds one handler, so a later call with the same name replaces the earlier one.
    auto befehl = [this](const char *name, std::function<void()> f) {
        if (TVeskAction *a = aclMain->Find(QString::fromLatin1(name)))
            a->OnExecute = [f = std::move(f)](TVeskAction *) { f(); };
    };
    befehl("AcTExit", [this] { close(); });
    befehl("AcESpeichern", [this] { MF->FkEinstellungenSpeichern(); });
    befehl("AcTEinbindung", [this] { MF->FkEinbindung(); });
    befehl("AcETextausgabenEinbindung", [this] { MF->FkEinbindung(); });
    befehl("AcEKonfiguration", [this] { MF->FkKonfigurationsDialog(kdtKfg); });
    befehl("AcEDarstellung", [this] { MF->FkDarstellungsdialog(); });
    befehl("AcEVerzeichnisse", [this] { MF->FkKonfigurationsDialog(kdtVerzText); });
    befehl("AcNhHervorhebung", [this] { MF->FkKonfigurationsDialog(kdtHervor); });
    befehl("AcFUeberlappend", [this] { MdiArea->cascadeSubWindows(); });
    befehl("AcFNebenfensterAnordnen", [this] { MF->NebenfensterRuecksetzen(); });
    // Works on a copy of the list and from its end. Minimising may change the order or the active
    // window without disturbing the loop.
    befehl("AcFAlleVerkleinern", [this] {
        const QList<QMdiSubWindow *> l = MdiArea->subWindowList();
        for (int i = l.size() - 1; i >= 0; --i)
            l.at(i)->showMinimized();
    });
    // Only minimised windows are touched, and they return to their normal size. Windows already
    // open keep the size they have.
    befehl("AcFAlleVergroessern", [this] {
        for (QMdiSubWindow *w : MdiArea->subWindowList())
            if (w->isMinimized())
                w->showNormal();
    });
    befehl("AcFAlleSchliessen", [this] {
        if (FrageJaNeinNr(this, 3000005) != mrYes)
            return;
        // The desktop name is emptied as soon as the question is answered with yes, even if a
        // window then refuses to close.
        MF->SetDskName(QString());
        setUpdatesEnabled(false);
        const QList<QMdiSubWindow *> l = MdiArea->subWindowList();
        // From the last window to the first. With three windows, if number 2 agrees it is deleted;
        // if number 1 then refuses, the loop ends and 1 and 0 remain. The break leaves the loop
        // only, so the updates switched off above are switched on again in either case. Windows
        // that are no TMDIChild are not asked. delete sends no close event, so the question is not
        // put twice.
        for (int i = l.size() - 1; i >= 0; --i) {
            // A window with unsaved work may refuse to go; it and the
            // windows not yet asked stay open.
            if (auto *k = qobject_cast<TMDIChild *>(l.at(i)); k && !k->KannSchliessen())
                break;
            delete l.at(i);
        }
        setUpdatesEnabled(true);
    });
    befehl("AcHProgramminformationen", [this] { MF->AcHProgramminformationenExecute(); });
    befehl("AcTStellenangabe", [this] { MF->AcTStellenangabeExecute(); });
    befehl("AcTStichwort", [this] { MF->AcTStichwortExecute(); });
    befehl("AcTBegriff", [this] { MF->AcTBegriffausTextExecute(); });
    befehl("AcTAdresskartei", [this] { MF->AcTAdresskarteiExecute(); });
    befehl("AcTTermin_Ziv", [this] { MF->AcTTermin_ZivExecute(); });
    befehl("AcTTermin_RuR", [this] { MF->AcTTermin_RuRExecute(); });
    befehl("AcTTermin_Gv", [this] { MF->AcTTermin_GvExecute(); });
    // The dialog returns before the two updates run, so they already work with the transfer
    // settings chosen in it. The leading :: picks the free function SetTB, not a method.
    befehl("AcETransfer", [this] {
        MF->FkKonfigurationsDialog(kdtTransfer);
        ::SetTB();
        MF->FkUnbedingtUpdateSymbole(false);
    });
    befehl("AcREinstellungen", [this] {
        MF->FkKonfigurationsDialog(kdtTransfer);
        ::SetTB();
        MF->FkUnbedingtUpdateSymbole(false);
    });
    // The setting is written first because exportFormatZeigen reads it back to decide which of the
    // two buttons is pressed. Without a configuration nothing is stored, and the display is still
    // put right.
    befehl("AcRNurText", [this] {
        if (GlobalKfgObjekt)
            GlobalKfgObjekt->SetBool(kbTransferRtf, false);
        exportFormatZeigen(aclMain, dxRibbon);
    });
    befehl("AcRRtf", [this] {
        if (GlobalKfgObjekt)
            GlobalKfgObjekt->SetBool(kbTransferRtf, true);
        exportFormatZeigen(aclMain, dxRibbon);
    });
    befehl("AcR_MenueTransfeR__________", [this] { exportFormatZeigen(aclMain, dxRibbon); });
    befehl("AcHForum", [] { OeffneForum(); });
    befehl("AcHHomepage", [] { OeffneHomepage(); });
    befehl("AcHKpvWebShop", [] { OeffneWebShop(); });
    befehl("AcHTest1", [] {});
    befehl("AcHTestVerfuegbar", [] {});
    befehl("AcDNeu", [this] { MF->CreateTextvI(0, 4, QString(), VorlageFuer(7, 0), false); });
    // After the confirmation the stored state is read back and then spread to all that depends on
    // it. ReadKfgFromIni has to come before the template assignment, the fonts, the works and the
    // symbols, since these are renewed from the settings it loads. The window layout is loaded
    // last, when the panels' content has been set.
    befehl("AcEWiederherstellen", [this] {
        if (FrageJaNeinNr(this, 10010000) != mrYes)
            return;
        MF->EingabeHistorieLaden();
        MF->ReadKfgFromIni();
        if (GlobalKfgObjekt && GlobalKfgObjekt->VorlagenZuordnung)
            VorlagenZuordnungErgaenzen(*GlobalKfgObjekt->VorlagenZuordnung);
        // The fonts made from the old display settings are made afresh.
        MF->FkGeaendertAnzeigeFonts();
        MF->SetTB();
        MF->FkInitBib(true);
        AnzeigenNeuZeichnen();
        MF->FkUnbedingtUpdateSymbole(false);
        MF->NebenfensterInhaltUndTaAuswahlSetzen();
        MF->LayoutLaden();
    });
    // Searches that need loaded works.
    for (const auto &suche : {std::pair{"AcTLemmasuche", 10}, std::pair{"AcTThemStichwortsuche", 11},
                              std::pair{"AcTNotizAuswerten", 4}})
        befehl(suche.first, [this, art = suche.second] {
            // Two conditions are tested in turn: at least one work must be loaded, and the input
            // dialog must be hooked in. Each has its own message, and the shared dialog data is
            // changed only when both hold.
            if (!GlobalBibHandler || GlobalBibHandler->AnzBib() == 0) {
                ZeigeFehlerNrMitFehlertext(this, 1);
                return;
            }
            if (!GlobalAngabeDlgHook) {
                NochNichtVerfuegbar(QStringLiteral("Der Eingabedialog für Suchen"));
                return;
            }
            // The dialog data is one global object, used by all searches. Art is therefore set
            // right before each call, or the dialog would open with the kind of the previous
            // search. The number was copied into the lambda, as the loop's pair no longer exists
            // when the command runs.
            GlobalAngabeDlgData().Art = uint32_t(art);
            AngabeDlgAusfuehren(*MF->HoleObjekt(), false, GlobalAngabeDlgData());
        });
    // The liturgy books by their Bible numbers.
    auto agende = [this](int32_t BibNr) {
        if (!GlobalBibHandler || GlobalBibHandler->AnzBib() == 0) {
            ZeigeFehlerNrMitFehlertext(this, 1);
            return;
        }
        // Finds the loaded work for the Bible number. 0 means that none fits, so the error message
        // comes instead of a search with an invalid work number.
        const uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(BibNr);
        if (u == 0) {
            ZeigeFehlerNrMitFehlertext(this, 225);
            return;
        }
        if (GlobalAngabeDlgHook) {
            // The liturgy book's category search in the input dialog.
            TAngabeDlgData &data = GlobalAngabeDlgData();
            data.Begriff.Auswahl = AngabeDlgAuswahlAnhandUebers(u);
            // The work is entered as the default of both the term part and the agenda part of the
            // data, so the dialog finds the same one whichever part it reads.
            data.Begriff.Default.U = data.Agende.Default.U = u;
            data.Art = 3;
            AngabeDlgAusfuehren(*MF->HoleObjekt(), false, data);
            return;
        }
        NochNichtVerfuegbar(QStringLiteral("Der Eingabedialog für Agenden"));
    };
    // The helper is captured by value: it is a local of this method and would be gone when the
    // command runs. Captured by reference it would be left dangling.
    befehl("AcTEkkwAgendeG", [agende] { agende(243); });
    befehl("AcTEkkwAgendeB", [agende] { agende(325); });
    befehl("AcTTermin_Ekkw", [agende] { agende(243); });
    // The toolbar switches toggle their visibility settings.
    struct Schalter {
        // One row for each switch: the command in aclMainForm, the setting it flips and, for side
        // panels only, the object name of the dock panel. A null panel marks a switch whose
        // setting has no dock panel behind it.
        const char *name;
        TKfgBooleans setting;
        const char *panel;
    };
    static const Schalter schalter[] = {
        {"AcMfSymbolleisteStandard", kbWlStandard, nullptr},
        {"AcMfSymbolleisteBearbeiten", kbWlBearbeiten, nullptr},
        {"AcMfSymbolleisteAnsicht", kbWlAnsicht, nullptr},
        {"AcMfSymbolleisteBewegen", kbWlBewegen, nullptr},
        {"AcMfSymbolleisteTextdarstell", kbWlTextdarstell, nullptr},
        {"AcMfSymbolleisteEingabe", kbWlEingabe, nullptr},
        {"AcMfSymbolleisteNoten", kbWlLiedNoten, nullptr},
        {"AcMfSymbolleisteAkkorde", kbWlLiedAkkorde, nullptr},
        {"AcMfSymbolleisteTextverarb", kbWlTextverarb, nullptr},
        {"AcMfSymbolleisteHervorhebung", kbWlHervorhebung, nullptr},
        {"AcMfSymbolleisteKarte", kbWlKarte, nullptr},
        {"AcMfFensterleiste", kbWlFenster, nullptr},
        {"AcMfNebenfensterInhalt", kbWlNebenfInhalt, "dxDockPanelInhalt"},
        {"AcMfNebenfensterFavoriten", kbWlNebenfFavoriten, "dxDockPanelFavoriten"},
        {"AcMfNebenfensterVerlauf", kbWlNebenfVerlauf, "dxDockPanelVerlauf"},
        {"AcMfNebenfensterText", kbWlNebenfText, "dxDockPanelText"},
        {"AcMfNebenfensterGrafik", kbWlNebenfGrafik, "dxDockPanelGrafik"},
        {"AcMfNebenfensterKarte", kbWlNebenfKarte, "dxDockPanelKarte"},
        {"AcMfNebenfensterRecherche", kbWlNebenfRecherche, "dxDockPanelRecherche"},
    };
    for (const Schalter &s : schalter) {
        TVeskAction *a = aclMainForm->Find(QString::fromLatin1(s.name));
        if (!a)
            continue;
        // The row is copied into the handler, as is the form pointer, so the handler does not
        // depend on the loop variable.
        a->OnExecute = [this, s](TVeskAction *) {
            if (!GlobalKfgObjekt)
                return;
            // For a side panel the sequence is fixed. The settings first take over what is on
            // screen, then this one setting is flipped, then the panels follow the settings.
            // Without the first step, the last one could put other panels back to an outdated
            // state. A shown panel thus goes from true to false and is hidden.
            QDockWidget *panel = s.panel ? DockPanel(QString::fromLatin1(s.panel)) : nullptr;
            TMainForm *logik = MF->HoleObjekt();
            if (panel)
                logik->VisibleDockPanelToKfg();
            GlobalKfgObjekt->SetBool(s.setting, !GlobalKfgObjekt->GetBool(s.setting));
            if (panel)
                logik->VisibleKfgToDockPanel();
            MF->FkUnbedingtUpdateSymbole(false);
            // A panel just switched on may lie behind the others it is tabbed with; raising it
            // brings its tab to the front. A panel without tab neighbours needs no raising.
            if (PanelSichtbar(panel) && !tabifiedDockWidgets(panel).isEmpty())
                panel->raise();
        };
    }
    // Support: the command file of the program folder as a passage request.
    auto *kommando = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F12), this);
    connect(kommando, &QShortcut::activated, this,
            [] { TProgPar::ProgrammParameter(QStringLiteral("/bs:kommand.tmp"), pptRun); });
    // Menu headers stay enabled through an empty handler.
    for (const char *n :
         {"AcH_MenueHilfe__________", "AcT_MenueText__________", "AcEinstellungenMenue__________",
          "AcFensterMenue__________", "AcETextausgaben"})
        befehl(n, [] {});
    weitereBefehleVerbinden();
}

// Compares the object names from kDocks, with case. An unknown name gives null, which the callers
// have to test.
QDockWidget *TVollMainForm::DockPanel(const QString &Name) const
{
    for (QDockWidget *d : DockPanels)
        if (d->objectName() == Name)
            return d;
    return nullptr;
}

void TVollMainForm::StandardAktion(TVeskAction *Sender) { MF->StandardAktion(Sender); }

QString TVollMainForm::RibbonLayoutDatei()
{
    return settingsFolder() + QStringLiteral("/Menüband.ini");
}

QString TVollMainForm::DockingLayoutDatei()
{
    return settingsFolder() + QStringLiteral("/DockingManager.ini");
}

// Second stage of the start, after the constructor. The commands get their handlers before the
// logic's own FormCreate runs, so it can already trigger them. The format buttons are set after
// it, and the idle timer starts last, when all it may touch is ready.
void TVollMainForm::FormCreate()
{
    // The form takes dropped files from here on.
    setAcceptDrops(true);
    befehleVerbinden();
    DialogBefehleVerbinden(*this);
    MF->FormCreate();
    exportFormatZeigen(aclMain, dxRibbon);
    connect(qApp, &QApplication::focusChanged, this, [this] { ScreenOnActiveControlChange(); });
    // The input line getting the focus brings the input help of its script;
    // leaving it stores its history.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *Alt, QWidget *Neu) {
        // The input line is fetched anew at each focus change and may be null. The test of c has
        // to stay in front of the calls of innen, which follows the pointer. A focus move between
        // the combo and its own edit field is inside on both sides and triggers neither branch. If
        // the focus leaves the program, Neu is null and counts as leaving, so the history is
        // stored.
        QComboBox *c = Eingabezeile();
        const auto innen = [c](QWidget *w) { return w && (w == c || c->isAncestorOf(w)); };
        if (c && innen(Neu) && !innen(Alt))
            HistoryComboEingabezeileEnterDX();
        else if (c && innen(Alt) && !innen(Neu))
            EingabeHistorieSpeichern();
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this,
            [this] { ScreenOnActiveFormChange(); });
    // Sent by Qt when the desktop session ends. The settings are saved at that point, without a
    // question to the user.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { WMQueryEndSession(); });
    // Idle: the refresh runs when the loop has nothing else to do; the
    // check itself is cheap.
    FIdle = new QTimer(this);
    // The handler runs up to twenty times a second, so whatever is added to AppOnIdle must stay
    // behind its quick tests.
    FIdle->setInterval(50);
    connect(FIdle, &QTimer::timeout, this, &TVollMainForm::AppOnIdle);
    FIdle->start();
}

void TVollMainForm::AfterInit() { MF->AfterInit(); }

void TVollMainForm::TimerAfterStartTimer()
{
    // The timer fires once anyway; stopping it also covers a direct call of this method while it
    // is still waiting.
    TimerAfterStart->stop();
    MF->TimerAfterStartTimer();
}

// The commands are brought up to date first, because BarsAnhandActions derives the state of the
// bars from them.
void TVollMainForm::SymboleAktualisieren()
{
    MF->FkUnbedingtUpdateSymbole(false);
    BarsAnhandActions(*dxRibbon);
}

// Searches all toolbars below the form by object name, including those inside the status bar. An
// unknown name changes nothing.
void TVollMainForm::BarSichtbar(const QString &Name, bool Visible)
{
    if (QToolBar *b = findChild<QToolBar *>(Name))
        b->setVisible(Visible);
}

// Writes the window state as a small text file. Base64 contains no line breaks, so the binary
// state fits on one line: the bytes 01 02 become "AQI=". The second line holds the SHA-256 of the
// raw bytes, not of their Base64 text, and DockingLayoutZustand checks it in the same way.
QByteArray TVollMainForm::DockingLayoutText(const QByteArray &Zustand)
{
    return "[DockingManager]\nZustand=" + Zustand.toBase64() + "\nPruefsumme="
           + QCryptographicHash::hash(Zustand, QCryptographicHash::Sha256).toHex() + "\n";
}

// Reverse of DockingLayoutText. The lines are recognised by their prefixes, so their order does
// not matter and unknown lines are ignored; if a line occurs twice, the last one counts. The
// values start behind the prefixes, at 8 and 11 characters. Trimming drops a carriage return, and
// the checksum is put in lower case because toHex writes it that way.
QByteArray TVollMainForm::DockingLayoutZustand(const QByteArray &Text)
{
    QByteArray zustand, summe;
    bool zustandDa = false;
    for (const QByteArray &z : Text.split('\n')) {
        if (z.startsWith("Zustand=")) {
            zustand = QByteArray::fromBase64(z.mid(8).trimmed());
            zustandDa = true;
        } else if (z.startsWith("Pruefsumme=")) {
            summe = z.mid(11).trimmed().toLower();
        }
    }
    // A missing or empty state, a missing checksum or one that does not match all give an empty
    // result. The caller thus gets either the exact bytes that were saved or nothing, never a
    // state cut off half way.
    if (!zustandDa || zustand.isEmpty() || summe.isEmpty()
        || QCryptographicHash::hash(zustand, QCryptographicHash::Sha256).toHex() != summe)
        return {};
    return zustand;
}

bool TVollMainForm::LayoutsSpeichern()
{
    // Without a settings folder the two paths would begin with "/" and point to the root
    // directory, so nothing is written and false is returned.
    if (settingsFolder().isEmpty())
        return false;
    QString fehler;
    // The ribbon and the docking layout are saved independently. If the first fails, that is
    // logged and the second is still written; the result is true only if both succeeded.
    bool ok = dxRibbon->saveLayout(RibbonLayoutDatei(), &fehler);
    if (!ok)
        LogText(QStringLiteral("#Menüband: ") + fehler);
    const QString datei = DockingLayoutDatei();
    // The return value is an error number, 0 meaning success, so the block runs on failure only.
    if (const int err = platform::replaceFileContent(datei, DockingLayoutText(saveState()))) {
        LogText(QStringLiteral("#DockingManager: ") + platform::fileErrorText(datei, err));
        ok = false;
    }
    return ok;
}

bool TVollMainForm::FormCloseQuery() { return MF->FormCloseQuery(); }

void TVollMainForm::FormClose() { MF->FormClose(); }

// Closing passes through several stages, and each may still stop it: the child windows,
// FormCloseQuery, and the saving done in FormClose. Only when all have agreed is FGeschlossen set
// and the event accepted.
void TVollMainForm::closeEvent(QCloseEvent *event)
{
    // A further close event after a completed close is accepted at once, so the questions are not
    // asked and the settings not saved a second time.
    if (FGeschlossen) {
        event->accept();
        return;
    }
    // As with every MDI frame, each child window is asked first: one with
    // unsaved work may refuse, and the program then stays.
    for (QMdiSubWindow *s : MdiArea->subWindowList())
        if (auto *k = qobject_cast<TMDIChild *>(s); k && !k->KannSchliessen()) {
            event->ignore();
            return;
        }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    if (!MF->HoleObjekt()->LetztesSchliessenOk()) {
        // Settings or notes could not be saved and the user chose to stay:
        // nothing was freed, the program runs on.
        MFD->Running = true;
        event->ignore();
        return;
    }
    FGeschlossen = true;
    event->accept();
}

// --- messages ---------------------------------------------------------------------

int TVollMainForm::programmParameterRun(const QString &Text)
{
    // Logged before the text is carried out, so the log names the request even if handling it
    // fails. An empty text is passed on like any other.
    LogText(QStringLiteral("#ProgrammParameter(pptRun): ") + Text);
    TProgPar::ProgrammParameter(Text, pptRun);
    return SingleInstanceReceiver::AnswerFor(Text);
}

// Text from a message block may carry a zero and leftovers behind it: "abc", a zero and "xyz" is
// taken as "abc". If nothing remains, the window comes to the front and the answer is -1; any
// other text is answered with 0. The parameter handling runs in both cases.
int TVollMainForm::WMUser_ProgrammParameter(const QString &Text)
{
    // Up to the first zero character.
    const qsizetype null = Text.indexOf(QChar(0));
    const QString t = null >= 0 ? Text.left(null) : Text;
    if (t.isEmpty())
        activateWindow();
    programmParameterRun(t);
    return t.isEmpty() ? -1 : 0;
}

// Differs from WMUser_List2AnmAnzeige solely in the first argument of PutErgebnis, 5 here and 6
// there, which selects the destination.
void TVollMainForm::WMUser_List2ParAnzeige(IErgebnisPtr &Erg)
{
    MF->PutErgebnis(5, 2, false, 0, Erg, QString());
}

void TVollMainForm::WMUser_List2AnmAnzeige(IErgebnisPtr &Erg)
{
    MF->PutErgebnis(6, 2, false, 0, Erg, QString());
}

void TVollMainForm::WMUser_Syncronize(uintptr_t WParam, QWidget *Sender)
{
    // Posted on to every text display, the last child first.
    MF->AnFensterArtSenden(wtTextanz, [WParam, Sender](IWidget *w) {
        // postEvent takes over the event and deletes it after delivery, so each window needs its
        // own object from the heap. A display that is no QWidget cannot receive events and is
        // skipped.
        if (auto *f = dynamic_cast<QWidget *>(w))
            QCoreApplication::postEvent(f,
                                        new TFensterNachricht(WMUSER_SYNCRONIZE, WParam, Sender));
    });
}

void TVollMainForm::WMUser_RepaintAnzeigen()
{
    MF->AnFensterArtSenden(wtTextanz, [](IWidget *w) { w->WgAnzeigeAktualisieren(); });
    MF->FkGeaendertHint();
    // The text panel is a dock and not one of the child windows, so it is refreshed separately,
    // and only while it is visible and has a display.
    QDockWidget *text = DockPanel(QStringLiteral("dxDockPanelText"));
    if (text && text->isVisible() && MFD->NebenfensterAnzeige)
        MFD->NebenfensterAnzeige->WgAnzeigeAktualisieren();
}

void TVollMainForm::WMUser_Diagramm(IErgebnisPtr &Erg)
{
    // mdiCreate gives null if no window of this kind can be made. The user is then told so, and
    // the result is left untouched.
    IWidget *w = MF->HoleObjekt()->mdiCreate(wtDiagramm);
    if (!w) {
        NochNichtVerfuegbar(QStringLiteral("Das Diagramm der Trefferverteilung"));
        return;
    }
    w->WgSetzeErgebnis(Erg.get());
}

void TVollMainForm::WMUser_FileOpen(const QString &Dateiname)
{
    // The name keeps its case: this file system tells cases apart.
    MF->FkTextdateiOeffnen(Dateiname);
}

void TVollMainForm::WMUser_ZuAktivierenTextv()
{
    // No word processor remembers its container yet.
}

void TVollMainForm::WMUser_ComboBoxEingabezeile()
{
    // Only the text in the edit field is set; without the combo there is nothing to do.
    if (TTextauswahlCombo *c = TextauswahlCombo())
        c->setEditText(GlobalTaAuswahlMgr->AktText);
}

void TVollMainForm::WMUser_Textinfo(int WParam, const QString &Text)
{
    // Brings a text to the widget currently waiting for it. One that implements IWidgetTextinfo
    // gets the plain text; any other gets it wrapped in a TVerweisInfo in which only FText is
    // filled. The test is for a null string, not an empty one: an empty text is delivered and can
    // clear the display. A missing target makes the cast give null, and both branches are skipped.
    if (auto *t = dynamic_cast<IWidgetTextinfo *>(MFD->AktWidgetTextInfo); t && !Text.isNull())
        t->NeueTextinfoEvent(Text);
    else if (MFD->AktWidgetTextInfo && !Text.isNull())
        MFD->AktWidgetTextInfo->WgZeigeVerweisInfo([&Text] {
            TVerweisInfo i;
            i.FText = Text;
            return i;
        }());
    // 1 sends the texts that follow to the info panel. This comes after the delivery, so the text
    // of this call still goes to the previous target, and it happens even when no text was passed.
    if (WParam == 1)
        MFD->AktWidgetTextInfo = MFD->NebenfensterInfoI;
}

void TVollMainForm::DockPanelVisibleChanged(QDockWidget *Panel)
{
    // The signal also comes while panels are being built, rearranged or destroyed. In those phases
    // it must not be taken for the user's choice and written to the settings, hence the block flag
    // and Running.
    if (MFD->BlockdxTabContainerDockSiteVisibleChanged || !MFD->Running || !Panel)
        return;
    // The content is told first whether it can be seen; then the settings take over the
    // visibility, and the logic reacts to the change last.
    if (IWidget *w = dynamic_cast<IWidget *>(Panel->widget()))
        w->SetWgVisible(PanelSichtbar(Panel));
    TMainForm *logik = MF->HoleObjekt();
    logik->VisibleDockPanelToKfg();
    logik->ToolWindowNebenfensterVisibleChanged();
}

// Removes any minimum height, so the panels can be made as small as their content allows.
void TVollMainForm::CmDockPanelReset()
{
    for (QDockWidget *d : DockPanels)
        d->setMinimumHeight(0);
    MF->FkUnbedingtUpdateSymbole(false);
}

void TVollMainForm::WMUser_SetzeLatGriHebrSymbole()
{
    // The scripts the edition chosen for the input line can be searched in.
    const uint8_t u = EingabeleisteUebers();
    // Both stay false if no edition is chosen or no works are loaded. The Greek and Hebrew buttons
    // are then disabled and the input falls back to Latin.
    bool griechisch = false, hebraeisch = false;
    QString name;
    if (u != 0 && GlobalBibHandler) {
        name = GlobalBibHandler->HoleName(u);
        griechisch = GlobalBibHandler->IstTis(u, tisEingabeGriechisch);
        hebraeisch = GlobalBibHandler->IstTis(u, tisEingabeHebraeisch);
    }
    // The hint lives in the command the ribbon's twin takes its texts from.
    if (TVeskAction *a = aclMain->Find(QStringLiteral("AcZEingabezeileTextausgabe"))) {
        a->setToolTip(name);
        if (a->XParentAction())
            a->XParentAction()->setToolTip(name);
    }
    if (TVeskAction *a = aclMain->Find(QStringLiteral("AcZEingabezeileFontGrie")))
        a->setEnabled(griechisch);
    if (TVeskAction *a = aclMain->Find(QStringLiteral("AcZEingabezeileFontHebr")))
        a->setEnabled(hebraeisch);
    // A reference, so the fallback is stored in MFD and lasts beyond this call. If Greek was in
    // use and the new edition takes none, efGalatia becomes efLateinisch. It has to happen before
    // the check marks are set and the font is chosen, or these would show a script whose button is
    // disabled.
    TEingabehilfeFont &f = MFD->EingabehilfeFont;
    if (((f == efGalatia || f == efSblGreek) && !griechisch) || (f == efHebraeisch && !hebraeisch))
        f = efLateinisch;
    if (TVeskAction *a = aclMain->Find(QStringLiteral("AcZEingabezeileFontLat")))
        a->setChecked(f == efLateinisch);
    if (TVeskAction *a = aclMain->Find(QStringLiteral("AcZEingabezeileFontGrie")))
        a->setChecked(f == efGalatia || f == efSblGreek);
    if (TVeskAction *a = aclMain->Find(QStringLiteral("AcZEingabezeileFontHebr")))
        a->setChecked(f == efHebraeisch);
    if (QComboBox *c = Eingabezeile()) {
        QFont schrift = c->font();
        // Only efGalatia and efHebraeisch have a fixed font family; efSblGreek and Latin both use
        // SprachFontName. The rest of the font, such as its size, is kept from the combo.
        schrift.setFamily(f == efGalatia      ? QStringLiteral("SIL Galatia")
                          : f == efHebraeisch ? QStringLiteral("SIL Ezra")
                                              : SprachFontName());
        c->setFont(schrift);
    }
}

void TVollMainForm::WMUser_List2IntTextv(IErgebnisPtr &Erg, uint32_t WParam)
{
    // Only the lowest byte of WParam is passed on: 0x0105 becomes 5. WMUser_List2ExtTextv does the
    // same and differs just in its second number, 5 in place of 3.
    MF->PutErgebnis(1, 3, false, uint8_t(WParam & 0xFF), Erg, QString());
}

void TVollMainForm::WMUser_List2ExtTextv(IErgebnisPtr &Erg, uint32_t WParam)
{
    MF->PutErgebnis(1, 5, false, uint8_t(WParam & 0xFF), Erg, QString());
}

int TVollMainForm::WMCopyData(const QByteArray &Block)
{
    // A length byte and the characters; only what lies inside the block counts.
    if (Block.isEmpty()) {
        programmParameterRun(QString());
        return -1;
    }
    // The length byte is read unsigned, so it ranges from 0 to 255, and it counts bytes of UTF-8.
    // It is limited to what follows it: in a block of 6 bytes that claims 10, the 5 that are there
    // are used. An empty block and a length of 0 both count as an empty request and return -1.
    const int laenge = uint8_t(Block.at(0));
    const QString text = QString::fromUtf8(
        Block.mid(1, std::min<qsizetype>(laenge, Block.size() - 1)));
    programmParameterRun(laenge == 0 ? QString() : text);
    return laenge == 0 ? -1 : 0;
}

void TVollMainForm::WMDROPFILES(const QStringList &Dateien) { MF->UpdatePaketeAusDateien(Dateien); }

int TVollMainForm::WMQueryEndSession()
{
    // The handler of the save command.
    if (TVeskAction *a = aclMain->Find(QStringLiteral("AcESpeichern")); a && a->OnExecute)
        a->OnExecute(a);
    else
        MF->FkEinstellungenSpeichern();
    return 1;
}

// Queued, so it runs after the current event has been handled and not in the middle of the
// sender's code. The sender may be destroyed in between; the QPointer then gives null in place of
// a stale address. As the form is the context object, Qt drops the call if the form itself goes
// first.
void TVollMainForm::PostSyncronize(uintptr_t WParam, QWidget *Sender)
{
    QPointer<QWidget> s(Sender);
    QMetaObject::invokeMethod(
        this, [this, WParam, s] { WMUser_Syncronize(WParam, s.data()); }, Qt::QueuedConnection);
}

void TVollMainForm::PostCmDockPanelReset()
{
    QMetaObject::invokeMethod(
        this, [this] { CmDockPanelReset(); }, Qt::QueuedConnection);
}

void TVollMainForm::PostSetzeLatGriHebrSymbole()
{
    QMetaObject::invokeMethod(
        this, [this] { WMUser_SetzeLatGriHebrSymbole(); }, Qt::QueuedConnection);
}

void TVollMainForm::PostZuAktivierenTextv()
{
    QMetaObject::invokeMethod(
        this, [this] { WMUser_ZuAktivierenTextv(); }, Qt::QueuedConnection);
}

void TVollMainForm::dragEnterEvent(QDragEnterEvent *event)
{
    // Accepts any drag that carries URLs. Whether these are local files is checked only on the
    // drop.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TVollMainForm::dropEvent(QDropEvent *event)
{
    // Collects the local paths only. If a file and a web address are dropped together, the file
    // alone is passed on; if there is no local file, WMDROPFILES is not called.
    QStringList dateien;
    for (const QUrl &u : event->mimeData()->urls())
        if (u.isLocalFile())
            dateien << u.toLocalFile();
    event->acceptProposedAction();
    if (!dateien.isEmpty())
        WMDROPFILES(dateien);
}

void TVollMainForm::resizeEvent(QResizeEvent *event)
{
    TLanguageForm::resizeEvent(event);
    // The first resize events come while the form is still being set up. The base class handles
    // them alone until Running is set.
    if (MFD && MFD->Running) {
        ::SetTB();
        HistoryComboEingabezeileEnterDX();
    }
}

bool TVollMainForm::event(QEvent *event)
{
    // F1 calls no system help; help comes through the program's own help.
    if (event->type() == QEvent::WhatsThis)
        return WMHELP() == 1;
    return TLanguageForm::event(event);
}

// --- hooks ------------------------------------------------------------------------

void TVollMainForm::AppOnHint() { MF->FkGeaendertHint(); }

void TVollMainForm::AppOnIdle()
{
    // Refreshes only if GlobalSymboleNeu asks for it. While a TDialogForm is the active window the
    // request is left standing, and a later tick takes it up once the dialog is gone.
    if (MFD->Running && GlobalSymboleNeu
        && !qobject_cast<TDialogForm *>(QApplication::activeWindow()))
        MF->UpdateSymbole(false);
}

void TVollMainForm::ScreenOnActiveFormChange() { ::SetTB(); }

void TVollMainForm::ScreenOnActiveControlChange()
{
    // A focus move into the ribbon, a dialog, the help or the dummy container does not call SetTB.
    // A click on a ribbon button thus leaves the bars as they were for the window the user works
    // in.
    const TActiveContainerTyp k = MF->GetActiveContainer().Act;
    if (k != actRibbon && k != actDialog && k != actHilfe && k != actDummy)
        ::SetTB();
}
