// The seven dock panels of the side windows: which are visible (setting and
// availability), how panels and settings follow each other, when the side
// widgets are created, and how the panels are re-arranged.
#include "shell/ui/main_form_logic.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/configuration_io.h"
#include "core/program_helpers.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/translation_order.h"
#include "shell/availability.h"
#include "shell/ui/contents_widget.h"
#include "shell/ui/edition_choice.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/main_form_internal.h"
#include "shell/ui/main_window.h"
#include "shell/ui/mdi_child.h"
#include "shell/ui/text_display_widget.h"
#include "textengine/lists/search_result.h"

#include <QDockWidget>

#include <algorithm>
#include <iterator>

using main_form::settings;
using main_form::settingsFile;

namespace {

// Ties a panel's object name to its visibility setting and its place in the availability vector.
// The row order matters: SetVisibleDockToFrame keeps a widget list in the same order and treats
// row 4, the graphics panel, specially, and NebenfensterRuecksetzen splits the rows at
// kLinkeSeite.
struct SeitenPanel {
    const char *name;
    TKfgBooleans setting;
    int eintrag; // entry of the availability vector
};
// Left site first (contents, favourites, history), then the right site.
constexpr SeitenPanel kSeitenPanels[] = {
    {"dxDockPanelInhalt", kbWlNebenfInhalt, 12},
    {"dxDockPanelFavoriten", kbWlNebenfFavoriten, 13},
    {"dxDockPanelVerlauf", kbWlNebenfVerlauf, 14},
    {"dxDockPanelText", kbWlNebenfText, 15},
    {"dxDockPanelGrafik", kbWlNebenfGrafik, 16},
    {"dxDockPanelKarte", kbWlNebenfKarte, 10},
    {"dxDockPanelRecherche", kbWlNebenfRecherche, 17},
};
// Rows 0 to 2 belong to the left site, rows 3 to 6 to the right one.
constexpr int kLinkeSeite = 3;

// Re-entry guard over a flag of the main-window data.
class Sperre {
public:
    // The former value is kept rather than assumed to be false, so guards can nest: if the flag
    // was already true, it is still true after the inner guard ends.
    explicit Sperre(bool &Flag) : FFlag(Flag), FAlt(Flag) { FFlag = true; }
    ~Sperre() { FFlag = FAlt; }
    Sperre(const Sperre &) = delete;
    Sperre &operator=(const Sperre &) = delete;

private:
    bool &FFlag;
    bool FAlt;
};

} // namespace

bool PanelSichtbar(const QDockWidget *Panel)
{
    // A panel behind another tab is still open; only a closed one is hidden.
    return Panel && !Panel->isHidden();
}

// The result can be null when the main window has no panel of that name, so the loops over the
// table test it.
QDockWidget *TMainForm::seitenPanel(int Index) const
{
    return M->DockPanel(QString::fromLatin1(kSeitenPanels[Index].name));
}

// Without a handler V is left as the caller made it. UpdateSymbolleisten passes a vector of false,
// so in that case it hides the panels.
void TMainForm::VerfuegbarkeitenHolen(TNebenfensterVektor &V)
{
    if (!GlobalBibHandler)
        return;
    // Entries that are not assigned below count as available.
    V.fill(true);
    const TActiveContainerTyp a = MFD->Akt.Act;
    // Besides works with songs or graphics and the diagram availability, an active diagram,
    // graphic or song window is enough to make this entry true.
    V[2] = GlobalBibHandler->IstTisAny(tisHatLieder) || GlobalBibHandler->IstTisAny(tisHatGrafik)
           || GlobalVerfuegbar[vfgDiagramm] || a == actDiagramm || a == actGrafik || a == actLied;
    V[6] = GlobalVerfuegbar[vfgLied];
    V[7] = GlobalVerfuegbar[vfgLiedAkk];
    V[8] = GlobalVerfuegbar[vfgIntTextv];
    V[9] = GlobalVerfuegbar[vfgSymHerv];
    V[10] = GlobalVerfuegbar[vfgKarte];
    V[11] = GlobalVerfuegbar[vfgSlFenster];
    V[12] = GlobalVerfuegbar[vfgInhalt];
    V[13] = GlobalVerfuegbar[vfgFavVlauf];
    V[14] = GlobalVerfuegbar[vfgFavVlauf];
    V[15] = GlobalVerfuegbar[vfgNfText];
    V[16] = GlobalVerfuegbar[vfgNfGrafik];
    V[17] = GlobalVerfuegbar[vfgRecherche];
}

void TMainForm::UpdateSymbolleisten()
{
    // Nothing can be decided without settings, and while SetupEinbindungAuswahl is set the panels
    // stay as they are.
    if (Trigger.SetupEinbindungAuswahl || !settings())
        return;
    TNebenfensterVektor v{};
    VerfuegbarkeitenHolen(v);
    // Showing and hiding docks emits visibility signals; the flag marks these changes as made by
    // the program and gets its old value back when the method returns.
    Sperre sperre(MFD->BlockdxTabContainerDockSiteVisibleChanged);
    // A panel needs both its setting and its availability. With kbWlNebenfGrafik on and v[16]
    // false the graphics panel is hidden, but this method does not touch the setting, so a later
    // call can show the panel again.
    for (int i = 0; i < int(std::size(kSeitenPanels)); ++i)
        if (QDockWidget *d = seitenPanel(i))
            d->setVisible(settings()->GetBool(kSeitenPanels[i].setting)
                          && v[size_t(kSeitenPanels[i].eintrag)]);
}

// Compares two availability vectors, SMF1 as the earlier and SMF2 as the later state, and turns
// the differences into settings.
void TMainForm::UpdateSymbolleistenNachEinbindung(const TNebenfensterVektor &SMF1,
                                                  const TNebenfensterVektor &SMF2)
{
    if (TKnfData *k = settings())
        for (const SeitenPanel &p : kSeitenPanels) {
            // Entry 10 true in SMF1 and false in SMF2 switches the map setting off; false then
            // true switches it on. If it is true in both, the user's setting is kept.
            const size_t e = size_t(p.eintrag);
            if (!SMF2[e])
                k->SetBool(p.setting, false);
            else if (!SMF1[e])
                k->SetBool(p.setting, true);
        }
    // The order counts: the settings first decide which docks are visible, then the missing
    // widgets of visible docks are created, and only then can the visibility be passed on to those
    // widgets.
    VisibleKfgToDockPanel();
    ToolWindowNebenfensterVisibleChanged();
    SetVisibleDockToFrame();
}

// Writes the dock state into the settings, the reverse of VisibleKfgToDockPanel. Both use
// BlockVisibleDockPanel, so a call that arrives while the other is halfway through returns at once
// and cannot store or apply a mixed state.
void TMainForm::VisibleDockPanelToKfg()
{
    if (MFD->BlockVisibleDockPanel || !settings())
        return;
    Sperre sperre(MFD->BlockVisibleDockPanel);
    for (int i = 0; i < int(std::size(kSeitenPanels)); ++i)
        if (QDockWidget *d = seitenPanel(i))
            settings()->SetBool(kSeitenPanels[i].setting, PanelSichtbar(d));
}

void TMainForm::VisibleKfgToDockPanel()
{
    if (MFD->BlockVisibleDockPanel || !settings())
        return;
    {
        Sperre sperre(MFD->BlockVisibleDockPanel);
        for (int i = 0; i < int(std::size(kSeitenPanels)); ++i) {
            QDockWidget *d = seitenPanel(i);
            if (!d)
                continue;
            // A dock that was taken out of the main window, as NebenfensterRuecksetzen does with
            // hidden panels, has no area. It must be added again first, since setVisible alone
            // does not put it back into the layout.
            if (M->dockWidgetArea(d) == Qt::NoDockWidgetArea && !d->isFloating())
                M->addDockWidget(Qt::RightDockWidgetArea, d);
            d->setVisible(settings()->GetBool(kSeitenPanels[i].setting));
        }
    }
    // Called after the inner block, when the guard has already restored the flag.
    SetVisibleDockToFrame();
}

void TMainForm::SetVisibleDockToFrame()
{
    // The entries stand in the order of kSeitenPanels. Entry 4 is empty because the graphics
    // widget is held by the main window as NebenfensterMulti and is taken from there below.
    IWidget *widgets[] = {MFD->NebenfensterInhalt,
                          MFD->NebenfensterFavoriten,
                          MFD->NebenfensterVerlauf,
                          MFD->NebenfensterAnzeige,
                          nullptr,
                          MFD->NebenfensterKarte,
                          MFD->NebenfensterInfoI};
    for (int i = 0; i < int(std::size(kSeitenPanels)); ++i) {
        QDockWidget *d = seitenPanel(i);
        if (!d)
            continue;
        // A side widget that has not been created yet gives a null pointer here and is skipped;
        // the dock itself is still checked below.
        QWidget *w = i == 4 ? static_cast<QWidget *>(M->NebenfensterMulti)
                            : dynamic_cast<QWidget *>(widgets[i]);
        if (w)
            w->setVisible(PanelSichtbar(d));
        if (PanelSichtbar(d) && M->dockWidgetArea(d) == Qt::NoDockWidgetArea && !d->isFloating())
            M->addDockWidget(Qt::RightDockWidgetArea, d);
    }
}

namespace {
// Puts a widget into its panel, in place of what the panel showed.
void insPanel(QDockWidget *Panel, QWidget *W)
{
    // If W is already in the panel, going on would delete W itself as the old content.
    if (!Panel || !W || Panel->widget() == W)
        return;
    // The old widget is deleted only after the panel holds the new one. For an empty panel alt is
    // null and the delete does nothing.
    QWidget *alt = Panel->widget();
    Panel->setWidget(W);
    delete alt;
}

// A side widget of a kind from the factory, named and put into its panel.
IWidget *seitenWidget(TWidgetType Typ, QDockWidget *Panel, const QString &Name)
{
    // A kind for which the factory returns no widget gives nullptr, and the panel keeps its
    // content.
    IWidget *w = GlobalWidgetFactory->GetWidgetI(Typ, Panel);
    if (!w)
        return nullptr;
    if (auto *qw = dynamic_cast<QWidget *>(w)) {
        qw->setObjectName(Name);
        insPanel(Panel, qw);
    }
    w->SetWgIsNebenfenster(true);
    return w;
}
} // namespace

// Creates side widgets on demand: each is made when its panel is first found visible, and the
// stored pointer keeps later calls from making a second one. The four blocks do not depend on each
// other, and closing a panel does not destroy its widget here.
void TMainForm::ToolWindowNebenfensterVisibleChanged()
{
    if (!GlobalBibHandler || !GlobalWidgetFactory)
        return;
    // Panels shown here do not come back into this step.
    Sperre sperre(MFD->BlockdxTabContainerDockSiteVisibleChanged);
    QDockWidget *text = M->DockPanel(QStringLiteral("dxDockPanelText"));
    if (PanelSichtbar(text) && !MFD->NebenfensterAnzeige) {
        IErgebnisPtr erg = NeuesErgebnisStd();
        // The window starts with the first passage of a suitable work. If no such work is loaded,
        // u is 0 and the result list stays empty, but the window is created all the same.
        const uint8_t u = GlobalBibHandler->ErsteUebersIstTis(2, tisNVerweisBibel, true);
        if (u != 0) {
            // The slot is set before FirstStelle, which has only this record to tell it which work
            // is meant.
            TStelle st = kStelleUndefiniert;
            st.U = u;
            GlobalBibHandler->FirstStelle(st);
            erg->GetListe()->StelleDazu(st);
        }
        const TStil stil = VorlageFuer(1, 0);
        IWidget *w = GlobalWidgetFactory->GetWidgetI(wtTextanz, text);
        if (auto *t = dynamic_cast<TWidgetTextanzeige *>(w)) {
            t->setObjectName(QStringLiteral("FrameTextanzeige_NebenfensterAnzeige"));
            // Stored before the widget is placed and set up, so that a call arriving during these
            // steps finds it and does not create another.
            MFD->NebenfensterAnzeige = w;
            insPanel(text, t);
            t->CreateSame();
            t->SetWgIsNebenfenster(true);
            t->ParInitZV(&stil, erg, nullptr, 0);
        }
    }
    QDockWidget *karte = M->DockPanel(QStringLiteral("dxDockPanelKarte"));
    if (PanelSichtbar(karte) && !MFD->NebenfensterKarte)
        NebenfensterKarteErzeugen();
    QDockWidget *grafik = M->DockPanel(QStringLiteral("dxDockPanelGrafik"));
    // This widget is constructed directly and not by the factory, and its pointer lives in the
    // main window instead of MFD.
    if (PanelSichtbar(grafik) && !M->NebenfensterMulti) {
        auto *multi = new TFrameMulti(grafik);
        multi->setObjectName(QStringLiteral("FrameMultiWindowNebenfensterMulti"));
        multi->BeiCreate();
        M->NebenfensterMulti = multi;
        insPanel(grafik, multi);
    }
    QDockWidget *info = M->DockPanel(QStringLiteral("dxDockPanelRecherche"));
    if (PanelSichtbar(info) && !MFD->NebenfensterInfoI)
        if (IWidget *w = seitenWidget(wtTextInfo, info,
                                      QStringLiteral("FrameWidgetTextInfoNebenfenster"))) {
            // The side window also becomes the current text information widget.
            MFD->NebenfensterInfoI = w;
            MFD->AktWidgetTextInfo = w;
        }
}

void TMainForm::NebenfensterKarteErzeugen()
{
    QDockWidget *karte = M->DockPanel(QStringLiteral("dxDockPanelKarte"));
    if (!karte || !GlobalWidgetFactory)
        return;
    // The map window comes with the map subsystem's widget; until it is
    // registered the panel stays as it is.
    TWidgetFactory::TWidgetClass c;
    // Checked before the panel is moved, because the steps below take it out of the layout and
    // show it again.
    if (!GlobalWidgetFactory->GetWidgetClass(wtKarte, c) || !c)
        return;
    QDockWidget *text = M->DockPanel(QStringLiteral("dxDockPanelText"));
    // The map becomes a tab beside the text panel when that one is visible and docked; otherwise
    // it goes to the right site.
    M->removeDockWidget(karte);
    if (PanelSichtbar(text) && M->dockWidgetArea(text) != Qt::NoDockWidgetArea) {
        M->addDockWidget(M->dockWidgetArea(text), karte);
        M->tabifyDockWidget(text, karte);
    } else {
        M->addDockWidget(Qt::RightDockWidgetArea, karte);
    }
    // removeDockWidget has hidden the panel, and adding it again does not show it.
    karte->show();
    if (IWidget *w = seitenWidget(wtKarte, karte, QStringLiteral("FrameKarte_NebenfensterKarte"))) {
        MFD->NebenfensterKarte = w;
        // The map starts with an empty reference that names only a work slot: the one found for
        // Bible number 346, or 0 without a handler.
        TVerweisInfo leer;
        leer.Clear();
        leer.St.U = GlobalBibHandler ? GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(346)
                                     : 0;
        w->WgZeigeVerweisInfo(leer);
    }
}

// Restores the standard arrangement: every panel setting is switched on, the availability decides
// what is really shown, and each site becomes one group of tabs.
void TMainForm::NebenfensterRuecksetzen()
{
    if (TKnfData *k = settings())
        for (const SeitenPanel &p : kSeitenPanels)
            k->SetBool(p.setting, true);
    // Must come before the loop below, which sorts the panels by the visibility that results from
    // this call.
    UpdateSymbolleisten();
    {
        Sperre sperre(MFD->BlockdxTabContainerDockSiteVisibleChanged);
        QList<QDockWidget *> links, rechts;
        for (int i = 0; i < int(std::size(kSeitenPanels)); ++i) {
            QDockWidget *d = seitenPanel(i);
            if (!d)
                continue;
            // Read before removeDockWidget, which hides the panel and would make each one look
            // closed.
            const bool sichtbar = PanelSichtbar(d);
            M->removeDockWidget(d);
            d->setFloating(false);
            // Hidden panels stay out of the layout; VisibleKfgToDockPanel adds one again when it
            // is needed.
            if (!sichtbar)
                continue;
            (i < kLinkeSeite ? links : rechts).append(d);
        }
        const std::pair<Qt::DockWidgetArea, QList<QDockWidget *> *> seiten[] = {
            {Qt::LeftDockWidgetArea, &links}, {Qt::RightDockWidgetArea, &rechts}};
        // The first panel of a site is docked and the others become tabs on it. With contents,
        // favourites and history visible, the last two are tabbed onto contents.
        for (const auto &[seite, liste] : seiten) {
            for (QDockWidget *d : *liste) {
                M->addDockWidget(seite, d);
                d->show();
                if (d != liste->first())
                    M->tabifyDockWidget(liste->first(), d);
            }
            if (liste->isEmpty())
                continue;
            // The first panel comes to the front, since adding tabs can leave another one on top.
            // Below, a width of 40 becomes 150, while 300 stays as it is.
            liste->first()->raise();
            // A site made very narrow gets back a usable width.
            M->resizeDocks({liste->first()}, {std::max(liste->first()->width(), 150)},
                           Qt::Horizontal);
        }
    }
    // Panels that the reset has opened may not have a widget yet, so the missing ones are created
    // now.
    ToolWindowNebenfensterVisibleChanged();
    M->PostCmDockPanelReset();
    MFD->todoNebenfensterAnordnen = false;
}

namespace {
// The contents structure lines of section "Inhalt-Struktur".
QStringList inhaltStrukturLesen()
{
    // Without a settings file the list stays empty. The section is selected first, because the
    // numbered list is read from the current one.
    QStringList zeilen;
    if (IVeskIni *i = settingsFile()) {
        TKnfData::SetzeIniAbschnitt(*i, iaInhaltStruktur);
        i->ReadNumberedList(zeilen, QString());
    }
    return zeilen;
}

} // namespace

void TMainForm::NebenfensterInhaltUndTaAuswahlSetzen()
{
    if (!GlobalTaAuswahlMgr)
        return;
    const QStringList zeilen = inhaltStrukturLesen();
    IReihenfolge *reihenfolge = settings() ? settings()->KfgData.Reihenfolgen[1].get() : nullptr;
    // Done before the contents window is looked up, so the edition choice gets its data even when
    // that window does not exist. Without settings the order passed on is null.
    GlobalTaAuswahlMgr->DatenUebernehmen(TextauswahlCombo(), reihenfolge, zeilen);
    auto *inhalt = dynamic_cast<IWidgetInhalt *>(MFD->NebenfensterInhalt);
    if (!inhalt || !settings())
        return;
    // The toolbar needs both the user's setting and the category availability;
    // NebenfensterInhaltEigenschaftenHolen has to allow for this when it reads the state back.
    inhalt->SetSymbolleisteVisible(settings()->GetBool(kbInhaltSymbolleiste)
                                   && GlobalVerfuegbar[vfgInhKat]);
    inhalt->SetZielDefault(settings()->GetInt(kiSsZielInhalt));
    // The stored lines, so that groupings of works not loaded now are kept.
    inhalt->SetLines(zeilen);
    // A change by the user goes to the edition choice and is stored at once.
    inhalt->SetOnChanged([this] { ComboTextauswahlOnChanged(*this); });
    // Last, so that the display is built from the lines and options set above.
    inhalt->Aktualisieren();
}

void TMainForm::NebenfensterInhaltEigenschaftenHolen()
{
    auto *inhalt = dynamic_cast<IWidgetInhalt *>(MFD->NebenfensterInhalt);
    if (!inhalt || !settings())
        return;
    // While vfgInhKat is off the toolbar is hidden whatever the setting says, so its state does
    // not show the user's choice; true is stored in that case.
    settings()->SetBool(kbInhaltSymbolleiste,
                        inhalt->GetSymbolleisteVisible() || !GlobalVerfuegbar[vfgInhKat]);
    settings()->SetInt(kiSsZielInhalt, inhalt->GetZielDefault());
}

void TMainForm::NebenfensterInhaltVerfuegbarSetzen()
{
    if (auto *inhalt = dynamic_cast<IWidgetInhalt *>(MFD->NebenfensterInhalt)) {
        inhalt->SetVfgIntTextv(GlobalVerfuegbar[vfgIntTextv]);
        inhalt->SetVfgExtTextv(GlobalVerfuegbar[vfgExtTextv]);
        inhalt->SetVfgAktNfTxt(GlobalVerfuegbar[vfgAktNfTxt]);
    }
}

// Resolves a reference into a result and shows it in the text side window. The early exits return
// whether Info already carries text; after that the return value tells whether resolving left no
// error.
bool TMainForm::VerweisStelleImNebenfenster(TVerweisInfo &Info)
{
    // Taken before the text of Info is changed further down.
    const bool mitText = !Info.FText.isEmpty();
    if (Info.St.U == 0 || !GlobalBibHandler || Info.St.U > GlobalBibHandler->AnzBibeln)
        return mitText;
    // A reference from a side window never re-displays in the side window.
    if (auto *quelle = dynamic_cast<IWidgetBase *>(Info.Widget);
        quelle && quelle->GetWgIsNebenfenster())
        return mitText;
    ZeilenumbruecheErsetzen(Info.FText);
    IErgebnisPtr erg = NeuesErgebnisStd();
    VerweisStellenErmitteln(Info, *erg);
    InfoWortlisteHolen(Info, *erg);
    // Read before anything is displayed, so the return value reflects the resolving and not the
    // display.
    const bool ok = HoleFehler() == 0;
    // For azMaushand the data in Info is enough, and the side window keeps what it shows.
    if (Info.tc == azMaushand)
        return ok;
    if (auto *t = dynamic_cast<TWidgetTextanzeige *>(MFD->NebenfensterAnzeige)) {
        // The style comes from kind 6 or 5 and the work, unless Info.Vn names a stored style from
        // 1 to kVorlageMax, which then takes precedence.
        const int art = Info.AnzTyp == 6 ? 6 : 5;
        TStil stil = VorlageFuer(art, Info.St.U);
        // Vn is unsigned: only its upper bound needs checking.
        if (Info.Vn != 0 && settings() && int(Info.Vn) <= kVorlageMax)
            stil = settings()->Vorlage(Info.Vn);
        t->SetzeInfoVerweiseGrafikAussetzen(Info.AutomatischeInfoVerweiseGrafikAussetzen);
        t->ParInitZV(&stil, erg, nullptr, 0);
        FkNachVorneBringen(t);
    }
    return ok;
}
