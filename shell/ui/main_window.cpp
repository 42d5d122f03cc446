#include "shell/ui/main_window.h"

#include "core/configuration_io.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/single_instance.h"
#include "core/program_state.h"
#include "core/step_log.h"
#include "platform/ui/ribbon.h"
#include "platform/ui/skins.h"
#include "shell/bible_handler_link.h"
#include "shell/startup.h"
#include "shell/ui/bar_presentation.h"
#include "shell/ui/widget_framework.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSaveFile>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

struct RibbonItem {
    const char *command;
    const char *keyTip = nullptr;
    const char *caption = nullptr; // own caption of the item
};
struct RibbonGroup {
    const char *caption;
    std::vector<RibbonItem> items;
};
struct RibbonTabDef {
    const char *name;
    const char *caption;
    const char *keyTip;
    int context;
    bool hidden;
    std::vector<RibbonGroup> groups;
};

const std::vector<RibbonTabDef> &ribbonTabellen()
{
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
    return t;
}

struct DockDef {
    const char *name;
    const char *caption;
    Qt::DockWidgetArea area;
    TWidgetType widget;
};
constexpr DockDef kDocks[] = {
    {"dxDockPanelInhalt", "Inhalt", Qt::LeftDockWidgetArea, wtInhalt},
    {"dxDockPanelFavoriten", "Favoriten", Qt::LeftDockWidgetArea, wtFavoriten},
    {"dxDockPanelVerlauf", "Verlauf", Qt::LeftDockWidgetArea, wtVerlauf},
    {"dxDockPanelText", "Text", Qt::RightDockWidgetArea, wtTextanz},
    {"dxDockPanelRecherche", "Recherche", Qt::RightDockWidgetArea, wtRecherche},
    {"dxDockPanelGrafik", "Grafik/Tabelle", Qt::RightDockWidgetArea, wtGrafik},
    {"dxDockPanelKarte", "Karte", Qt::RightDockWidgetArea, wtKarte},
};

QString einstellungsOrdner()
{
    return GlobalState.F ? GlobalState.F->Get_V(vt2Ini) : QString();
}

} // namespace

TVollMainForm::TVollMainForm(TDM *ADM, QWidget *parent) : TLanguageForm(parent), FDM(ADM)
{
    StartSchritt(QStringLiteral("TVollMainForm.Create"));
    setObjectName(QStringLiteral("VollMainForm"));
    setWindowTitle(QStringLiteral("Orvada"));
    resize(1280, 760);
    aclMain = new TActionList(this, QStringLiteral("aclMain"));
    aclMain->Tag = -1;
    aclMainForm = new TActionList(this, QStringLiteral("aclMainForm"));
    for (TVeskAction *p : FDM->aclMain->Actions) {
        auto *a = new TVeskAction(aclMain, p->objectName());
        a->setCheckable(p->isCheckable());
        a->setChecked(p->isChecked());
        a->SetXParentAction(p);
        a->XMainPlace() = p->XMainPlace();
        a->GroupIndex = p->GroupIndex;
    }
    for (TVeskAction *p : FDM->aclMainForm->Actions) {
        auto *a = new TVeskAction(aclMainForm, p->objectName());
        a->Assign(*p);
        a->SetXParentAction(nullptr);
    }
    MainFmActionVerknuepfenListe(aclMain);
    Actionhandler = new TActionhandler(this);
    Actionhandler->AddList(aclMain);
    Actionhandler->AddList(aclMainForm);
    if (TVeskAction *exit = aclMain->Find(QStringLiteral("AcTExit")))
        exit->OnExecute = [this](TVeskAction *) { close(); };
    TMainTbItemHandler items;
    items.MainActionhandler = Actionhandler;
    items.StandardExecute = [this](TVeskAction *s) { standardAktion(s); };
    items.ActionsStandardmethodeZuweisen();
    for (TVeskAction *a : aclMain->Actions)
        addAction(a);

    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(MdiArea);
    ribbonAufbauen();
    dockPanelsAufbauen();
    statusleisteAufbauen();

    // A second instance hands its command line over; the empty probe is answered too.
    auto *empfaenger = new SingleInstanceReceiver(this);
    empfaenger->onParameter = [](const QString &text) {
        if (GlobalProgrammParameterRun)
            GlobalProgrammParameterRun(text);
    };
    if (!empfaenger->Start())
        LogText(QStringLiteral("#Übergabe: kein Empfang für eine zweite Programminstanz"));
}

TVollMainForm::~TVollMainForm()
{
    GlobalWidgetRueckrufe = TWidgetRueckrufe();
}

void TVollMainForm::ribbonAufbauen()
{
    dxRibbon = new platform::Ribbon(this);
    dxRibbon->addContext(0, QStringLiteral("Textanzeige"), QColor(0xAA, 0xFF, 0xAA));
    dxRibbon->addContext(1, QStringLiteral("Textverarbeitung"), QColor(0xAA, 0xAA, 0xAA));
    dxRibbon->addContext(2, QStringLiteral("Liedbearbeitung"), QColor(0xAA, 0xFF, 0xEE));
    dxRibbon->addContext(3, QStringLiteral("Karte"), QColor(0x88, 0x88, 0x44));
    for (const RibbonTabDef &t : ribbonTabellen()) {
        const int tab = dxRibbon->addTab(QString::fromUtf8(t.name), QString::fromUtf8(t.caption),
                                         QString::fromUtf8(t.keyTip), t.context);
        for (const RibbonGroup &g : t.groups) {
            const int group = dxRibbon->addGroup(tab, QString::fromUtf8(g.caption));
            for (const RibbonItem &item : g.items) {
                TVeskAction *a = aclMain->Find(QString::fromUtf8(item.command));
                if (!a)
                    continue;
                QToolButton *b = dxRibbon->addAction(tab, group, a, item.keyTip ? QString::fromUtf8(item.keyTip) : QString());
                b->setObjectName(QStringLiteral("dxbtn") + a->objectName());
                if (item.caption)
                    b->setProperty("ExplicitCaption", QString::fromUtf8(item.caption));
            }
        }
        if (t.hidden)
            dxRibbon->setTabHidden(tab, true);
    }
    dxRibbon->setCurrentTab(dxRibbon->tabIndex(QStringLiteral("Fenster")));
    setMenuWidget(dxRibbon);
}

void TVollMainForm::dockPanelsAufbauen()
{
    QDockWidget *firstLeft = nullptr, *firstRight = nullptr;
    for (const DockDef &d : kDocks) {
        auto *dock = new QDockWidget(QString::fromUtf8(d.caption), this);
        dock->setObjectName(QString::fromUtf8(d.name));
        dock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                          QDockWidget::DockWidgetFloatable);
        QWidget *inhalt = nullptr;
        if (GlobalWidgetFactory)
            if (IWidget *w = GlobalWidgetFactory->GetWidgetI(d.widget, dock)) {
                w->SetWgIsNebenfenster(true);
                inhalt = dynamic_cast<QWidget *>(w);
            }
        dock->setWidget(inhalt ? inhalt : new QWidget(dock));
        addDockWidget(d.area, dock);
        QDockWidget *&first = d.area == Qt::LeftDockWidgetArea ? firstLeft : firstRight;
        if (first)
            tabifyDockWidget(first, dock);
        else
            first = dock;
        DockPanels.append(dock);
    }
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
    sb->addWidget(dxBarStatusFenster, 1);
    StatusHint = new QLabel(sb);
    StatusHint->setObjectName(QStringLiteral("Hint"));
    StatusHint->hide();
    sb->addWidget(StatusHint);
    dxBarStatusZoom = new QToolBar(QStringLiteral("Zoom"), sb);
    dxBarStatusZoom->setObjectName(QStringLiteral("dxBarStatusZoom"));
    dxBarStatusZoom->setIconSize(QSize(16, 16));
    for (const char *n : {"AcAGanzeSeite", "AcASeitenbreite", "AcAOriginal", "AcAKlein", "AcAGross"})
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

QDockWidget *TVollMainForm::DockPanel(const QString &Name) const
{
    for (QDockWidget *d : DockPanels)
        if (d->objectName() == Name)
            return d;
    return nullptr;
}

void TVollMainForm::standardAktion(TVeskAction *Sender)
{
    // Handed to the active window; without one nothing happens.
    Q_UNUSED(Sender);
}

QString TVollMainForm::RibbonLayoutDatei()
{
    return einstellungsOrdner() + QStringLiteral("/Menüband.ini");
}

QString TVollMainForm::DockingLayoutDatei()
{
    return einstellungsOrdner() + QStringLiteral("/DockingManager.ini");
}

void TVollMainForm::FormCreate()
{
    StartSchritt(QStringLiteral("FormCreate"));
    SpracheLaden(GlobalLang ? GlobalLang->Sprachkuerzel : QStringLiteral("OvDeu"));
    FDM->HoleActionsAusSprachmodulAlle();
    ParentDatenHolenAlle(Actionhandler);
    TKnfData *kfg = GlobalKfgObjekt.get();
    if (kfg && kfg->KfgIni()) {
        IVeskIni &ini = *kfg->KfgIni();
        // The write test: written, flushed, read back through a second object, removed.
        if (!ini.WriteDisabled()) {
            bool ok = false;
            try {
                ini.SetCurSubKey(QStringLiteral("Verschiedenes"));
                ini.WriteString(QStringLiteral("Test"), QStringLiteral("1"));
                ini.FlushFile();
                auto zweite = CreateVeskIni(ini.FileName());
                zweite->SetCurSubKey(QStringLiteral("Verschiedenes"));
                ok = zweite->ReadString(QStringLiteral("Test"), QString()) == QLatin1String("1");
                ini.DeleteValue(QStringLiteral("Test"));
                ini.FlushFile();
            } catch (const std::exception &e) {
                LogText(QStringLiteral("#Schreibtest: ") + QString::fromUtf8(e.what()));
                ok = false;
            }
            // The test itself leaves the write-disabled state alone; on a
            // started installation medium it is reported.
            if (!ok && QFile::exists(GlobalState.F->Get_V(vt1Exe) + QStringLiteral("/olbtab.bin")))
                ZeigeFehlerNr(this, 232, ini.FileName());
        }
        GlobalVerfuegbar[vfgIniWrite] = !ini.WriteDisabled();
        GlobalVerfuegbar[vfgEinbind] = !ini.WriteDisabled();
        StartSchritt(QStringLiteral("ReadFromIni"));
        try {
            kfg->ReadFromIni(ini, ini.FileName());
        } catch (const std::exception &e) {
            LogText(QStringLiteral("#ReadFromIni: ") + QString::fromUtf8(e.what()));
        }
        if (kfg->GetBool(kbBetaLog)) {
            SetLogFolder(einstellungsOrdner());
            StartLog();
        }
        ini.SetCurSubKey(QStringLiteral("Actions"));
        for (TVeskAction *a : FDM->aclMain->Actions)
            a->UseCounter = ini.ReadInteger(a->objectName(), 0);
    }
    StartSchritt(QStringLiteral("FkInitBib"));
    ShellBibHandler().FkInitBib();
    GlobalVerfuegbar[vfgAnyBib] = ShellBibHandler().AnzBibeln() > 0;
    SymboleAktualisieren();
}

void TVollMainForm::SymboleAktualisieren()
{
    ActionhandlerAktualisieren(Actionhandler, actMain);
    BarsAnhandActions(*dxRibbon);
}

void TVollMainForm::AfterInit()
{
    StartSchritt(QStringLiteral("AfterInit"));
    QString fehler;
    const QString ribbonDatei = RibbonLayoutDatei();
    if (!dxRibbon->loadLayout(ribbonDatei, &fehler)) {
        // A broken layout is removed; the program goes on with the design layout.
        LogText(QStringLiteral("#Menüband: ") + ribbonDatei + QStringLiteral(": ") + fehler);
        QFile::remove(ribbonDatei);
    }
    QFile dock(DockingLayoutDatei());
    if (dock.exists()) {
        bool ok = false;
        if (dock.open(QIODevice::ReadOnly | QIODevice::Text)) {
            const QList<QByteArray> zeilen = dock.readAll().split('\n');
            for (const QByteArray &z : zeilen)
                if (z.startsWith("Zustand="))
                    ok = restoreState(QByteArray::fromBase64(z.mid(8).trimmed()));
        }
        if (!ok)
            LogText(QStringLiteral("#DockingManager: ") + dock.fileName() + QStringLiteral(" nicht lesbar"));
    }
    platform::applySkin(QString::fromLatin1(platform::kDefaultSkin));
    Running = true;
    StartSchritt(QStringLiteral("TimerAfterStart"));
}

bool TVollMainForm::LayoutsSpeichern()
{
    if (einstellungsOrdner().isEmpty())
        return false;
    QString fehler;
    bool ok = dxRibbon->saveLayout(RibbonLayoutDatei(), &fehler);
    if (!ok)
        LogText(QStringLiteral("#Menüband: ") + fehler);
    QSaveFile f(DockingLayoutDatei());
    if (f.open(QIODevice::WriteOnly | QIODevice::Text)) {
        f.write("[DockingManager]\nZustand=");
        f.write(saveState().toBase64());
        f.write("\n");
        ok = f.commit() && ok;
    } else {
        ok = false;
    }
    return ok;
}

void TVollMainForm::AlleEinstellungenSpeichern()
{
    TKnfData *kfg = GlobalKfgObjekt.get();
    if (!kfg || !kfg->KfgIni() || kfg->KfgIni()->WriteDisabled())
        return;
    StartSchritt(QStringLiteral("WriteToIni"));
    IVeskIni &ini = *kfg->KfgIni();
    try {
        kfg->WriteToIni(ini);
        ini.SetCurSubKey(QStringLiteral("Actions"));
        for (TVeskAction *a : FDM->aclMain->Actions)
            if (a->UseCounter != 0)
                ini.WriteInteger(a->objectName(), a->UseCounter);
    } catch (const std::exception &e) {
        LogText(QStringLiteral("#WriteToIni: ") + QString::fromUtf8(e.what()));
    }
    LayoutsSpeichern();
}

bool TVollMainForm::FormCloseQuery()
{
    StartSchritt(QStringLiteral("FormCloseQuery"));
    ShellBibHandler().CloseFiles();
    if (!MdiArea->subWindowList().isEmpty() && GlobalKfgObjekt &&
        GlobalKfgObjekt->GetString(ksDskName).isEmpty()) {
        if (FrageJaNeinNr(this, 3000004) != mrYes) {
            GlobalState.AppNachPrgEnde.clear();
            return false;
        }
    }
    return true;
}

void TVollMainForm::FormClose()
{
    StartSchritt(QStringLiteral("FormClose"));
    Running = false;
    AlleEinstellungenSpeichern();
    const bool ok = ShellBibHandler().NotizenSpeichern();
    if (ok) {
        MdiArea->closeAllSubWindows();
        ShellBibHandler().DoneBibHandler();
    }
    FGeschlossen = true;
}

void TVollMainForm::closeEvent(QCloseEvent *event)
{
    if (FGeschlossen) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}
