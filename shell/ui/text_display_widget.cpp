/*
 * Hosts a text view for passages together with its scroll bar, a read-only source line above it
 * and the commands that act on it. The constructor builds the frame and the command list; the view
 * itself appears with CreateMdi or CreateSame, and until then most methods return early or give a
 * neutral value. Results enter through TakeErg, ParInitZV or TakeList, which hand style and
 * passage list to the view's AO object, repaint, and record the state in the back/forward history.
 * The view reports back through two callbacks, for the title and for the context menu. Style
 * changes, history steps and loading all end in the same repaint pair, SetAllTo followed by
 * UpdateAll, and style also decides whether the source line is visible.
 */
#include "shell/ui/text_display_widget.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/ui/display_history.h"
#include "bibhandler/export/word_processor_transfer.h"
#include "core/configuration_io.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/ui/program_helpers_ui.h"
#include "shell/availability.h"
#include "shell/startup.h"
#include "shell/ui/data_module.h"
#include "shell/ui/window_communication.h"
#include "shell/ui/window_messages.h"
#include "textengine/format/bib_stream.h"
#include "core/vocabulary/last_error.h"
#include "textengine/lists/verse_list.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <climits>

namespace {

// The 96 commands of the text display, each named like its parent in TDM.
const QStringList &commandNames()
{
    // Built once on the first call and then shared, so every widget creates its actions in the
    // same order from the same names.
    static const QStringList l = [] {
        QStringList n = {
            // menu headers, no handlers
            "AcB_MenueBearbeiten", "AcN_MenueNotizen__________________", "AcS_MenueStellenliste",
            "AcM_MenueMarkierung", "AcA_MenueAnsicht__________", "AcW_MenueBewegen__________",
            "AcNH_MenueHervorhebung", "AcWZurueckVorSubListe", "AcWZurueckVorKlappListe",
            // moving
            "AcWNaechsteZeile", "AcWVorigeZeile", "AcWNaechsteSeite", "AcWVorigeSeite", "AcWN1",
            "AcWV1", "AcWN2", "AcWV2", "AcWN3", "AcWV3", "AcWNL", "AcWVL", "AcWAL", "AcWNT",
            "AcWVT", "AcWAT", "AcWZurueck", "AcWVor", "AcWZurueckVorEintrag",
            // templates and presentation
            "AcAVorlage", "AcATextdarstellung", "AcEDarstellung",
            // highlights
            "AcNhHervorhebung", "AcNHAlleLoeschen",
            // notes
            "AcNBearbeiten", "AcNLoeschen", "AcNThemen", "AcNSpeichern", "AcTNotizAuswerten",
            // copying and windows
            "AcBKopieren", "AcBZurInternenTextv", "AcBZurExternenTextv", "AcBKopieInNeuesFenster",
            "AcBParallelanzeige", "AcBaSynchronisierung", "AcBaDiagramm", "AcBaTextinfo",
            "AcBaOnlineTSK",
            // references and input
            "AcTStellenangabe", "AcTStichwort", "AcTBegriff", "AcBVerweiseAuswerten",
            "AcBaMarkierteVerweiseAuswerten", "AcBaVerweiseSynopse",
            // passage lists and markings
            "AcSUrsprungslisteSpeichern", "AcSUrsprungslisteLaden", "AcSUrsprungslisteOder",
            "AcSUrsprungslisteUnd", "AcSUrsprungslisteUndNicht", "AcSUrsprungslisteSortieren",
            "AcSMStellenlisteSpeichern", "AcSMStellenlisteLaden",
            "AcSMStellenlisteVereinigungsmengeOder", "AcSMStellenlisteSchnittmengeUnd",
            "AcSMStellenlisteKomplementaermengeUndNicht", "AcSMMarkierungAufheben",
            "AcSMAlleMarkieren",
            // test-only
            "AcBaInternInhaltsverzeichnisErzeugen", "AcBaInternVerweiseTesten"};
        // The number is padded to two digits, so 7 gives AcAVorlage07. Code that looks these
        // commands up builds the name with the same padding; a plain AcAVorlage7 would not be
        // found.
        for (int i = 1; i <= 18; ++i)
            n << QStringLiteral("AcAVorlage%1").arg(i, 2, 10, QLatin1Char('0'));
        for (int i = 1; i <= 5; ++i)
            n << QStringLiteral("AcNHAnlegen%1").arg(i, 2, 10, QLatin1Char('0'))
              << QStringLiteral("AcNHLoeschen%1").arg(i, 2, 10, QLatin1Char('0'));
        return n;
    }();
    return l;
}

// Gives the verse distance in the title an explicit sign: 3 becomes +3, -3 stays -3, and 0 gets a
// plus-minus sign.
QString signedNumber(int32_t d)
{
    if (d > 0)
        return QLatin1Char('+') + QString::number(d);
    // The escape takes exactly four hex digits, so this is the character U+00B1 followed by the
    // digit 0, not a longer code.
    if (d == 0)
        return QStringLiteral("\u00B10");
    return QString::number(d);
}

} // namespace

// Builds only the frame: the source line in the upper splitter part, an empty display panel in the
// lower one. The text view and its scroll bar are added to the panel's layout later by CreateSame.
TWidgetTextanzeige::TWidgetTextanzeige(QWidget *AOwner) : TFrameWidgetBase(AOwner)
{
    setObjectName(QStringLiteral("WidgetTextanzeige"));
    HelpContext = 12095;
    resize(400, height());

    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    haupt->setSpacing(0);
    cxSplitter1 = new QSplitter(Qt::Vertical, this);
    cxSplitter1->setObjectName(QStringLiteral("cxSplitter1"));
    // Neither part can be dragged down to nothing; the source line disappears only by hiding its
    // panel.
    cxSplitter1->setChildrenCollapsible(false);
    cxSplitter1->setOpaqueResize(true);
    haupt->addWidget(cxSplitter1);

    PanelKommentar = new QFrame(cxSplitter1);
    PanelKommentar->setObjectName(QStringLiteral("PanelKommentar"));
    static_cast<QFrame *>(PanelKommentar)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelKommentar->setMinimumHeight(15);
    auto *kl = new QVBoxLayout(PanelKommentar);
    kl->setContentsMargins(0, 0, 0, 0);
    KommentarMemo1 = new QPlainTextEdit(PanelKommentar);
    KommentarMemo1->setObjectName(QStringLiteral("KommentarMemo1"));
    KommentarMemo1->setReadOnly(true);
    KommentarMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    kl->addWidget(KommentarMemo1);

    ContainerpanelTextanzeige = new QWidget(cxSplitter1);
    ContainerpanelTextanzeige->setObjectName(QStringLiteral("ContainerpanelTextanzeige"));
    auto *cl = new QVBoxLayout(ContainerpanelTextanzeige);
    cl->setContentsMargins(0, 0, 0, 0);
    PanelAnzeige = new QWidget(ContainerpanelTextanzeige);
    PanelAnzeige->setObjectName(QStringLiteral("PanelAnzeige"));
    PanelAnzeige->setProperty("Tag", -1);
    PanelAnzeige->setFocusPolicy(Qt::StrongFocus);
    PanelAnzeige->setAutoFillBackground(true);
    cl->addWidget(PanelAnzeige);
    auto *pl = new QHBoxLayout(PanelAnzeige);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(0);
    // When the window grows, the display panel takes the extra height and the source line keeps
    // its own.
    cxSplitter1->setStretchFactor(0, 0);
    cxSplitter1->setStretchFactor(1, 1);
    cxSplitter1->setSizes({24, 400});
    // Hidden until SetSplitter finds a style that asks for the source line.
    PanelKommentar->hide();

    // Needs no text view: the actions can exist before it, and their handlers are reached by name
    // through Befehl.
    befehleAnlegen();
}

TWidgetTextanzeige::~TWidgetTextanzeige()
{
    // The view is a child of PanelAnzeige and is therefore destroyed by the base class, after this
    // body has run. Its callbacks capture this widget, so they are cleared here; a late caption
    // change would otherwise call into a half-destroyed object.
    if (TextAnzeige) {
        TextAnzeige->OnCaptionChanged = nullptr;
        TextAnzeige->OnDoKontext = nullptr;
    }
}

void TWidgetTextanzeige::AfterConstruction()
{
    TFrameWidgetBase::AfterConstruction();
    // The widget's own list comes first: the main window runs its commands
    // through the first list.
    if (TActionhandler *h = GetWgActionhandler())
        h->Actionlists.prepend(ActionListAnzeige);
}

// Creates one action per command name and links it to the data module's action of the same name,
// if there is one. Handlers are connected last, when the whole list exists.
void TWidgetTextanzeige::befehleAnlegen()
{
    ActionListAnzeige = new TActionList(this, QStringLiteral("ActionListAnzeige"));
    for (const QString &n : commandNames()) {
        auto *a = new TVeskAction(ActionListAnzeige, n);
        if (DM)
            if (TVeskAction *p = DM->Action(n)) {
                a->SetXParentAction(p);
                // Must come before the two resets below, so that an enabled state or shortcut
                // taken from the parent does not survive them.
                a->HoleDatenVonParentAction();
            }
        // Disabled and without a shortcut until the symbol refresh.
        a->setEnabled(false);
        a->setShortcut(QKeySequence());
    }
    befehleVerbinden();
}

// Returns null for an unknown name and also while no action list exists, so callers test the
// result.
TVeskAction *TWidgetTextanzeige::Befehl(const QString &Name) const
{
    return ActionListAnzeige ? ActionListAnzeige->Find(Name) : nullptr;
}

// Calls the handler directly and does not look at the enabled state. The result is false for an
// unknown name or a command without a handler, such as a menu header; true only says that a
// handler was called.
bool TWidgetTextanzeige::BefehlAusfuehren(const QString &Name)
{
    TVeskAction *a = Befehl(Name);
    if (!a || !a->OnExecute)
        return false;
    a->OnExecute(a);
    return true;
}

// Null both before the view exists and while the view has not yet received a result.
IErgebnisPtr TWidgetTextanzeige::ergebnis() const
{
    return TextAnzeige ? TextAnzeige->AO->ErgSL : nullptr;
}

TStelle TWidgetTextanzeige::WgAktStelle() const
{
    return TextAnzeige ? TextAnzeige->AO->goAkt.St : kStelleUndefiniert;
}

// The pointer refers to the style held by the view's AO object, so it follows later changes there.
// Copy the style if the old values are still needed.
const TStil *TWidgetTextanzeige::WgStil() const
{
    return TextAnzeige ? &TextAnzeige->AO->Stil() : nullptr;
}

void TWidgetTextanzeige::SetWgIsNebenfenster(bool V)
{
    // The view keeps its own copy of this flag. It is updated here if the view exists; otherwise
    // CreateSame reads the base value when it creates the view.
    TFrameWidgetBase::SetWgIsNebenfenster(V);
    if (TextAnzeige)
        TextAnzeige->isNebenfenster = V;
}

// --- creation and results -------------------------------------------------------------

void TWidgetTextanzeige::CreateMdi()
{
    if (IWidgetContainer *c = GetWgContainer())
        c->SetActiveControl(PanelAnzeige);
    CreateSame();
}

// May be called repeatedly: an existing view is kept, with its result and history. CreateMdi
// relies on this when a result or a stream arrives in a window that is already set up.
void TWidgetTextanzeige::CreateSame()
{
    if (TextAnzeige)
        return;
    if (GlobalKfgObjekt.get()) {
        QPalette pal = PanelAnzeige->palette();
        pal.setColor(QPalette::Window, ZuQColor(DarstellungsFarbe(22)));
        PanelAnzeige->setPalette(pal);
    }
    TextAnzeige = new TTextAnzeige(PanelAnzeige);
    TextAnzeige->setObjectName(QStringLiteral("TextAnzeige"));
    TextAnzeige->isNebenfenster = GetWgIsNebenfenster();
    MfScrollBar = new TUsedScrollBar(PanelAnzeige);
    MfScrollBar->setObjectName(QStringLiteral("MfScrollBar"));
    MfScrollBar->setOrientation(Qt::Vertical);
    MfScrollBar->setFixedWidth(17);
    MfScrollBar->setRange(0, 100);
    // Listens to the user's scroll actions rather than to value changes, so a value set by the
    // program while the view updates its scroll bar does not trigger another movement.
    connect(MfScrollBar, &QScrollBar::actionTriggered, this, [this](int a) { scrollen(a); });
    auto *pl = static_cast<QHBoxLayout *>(PanelAnzeige->layout());
    pl->addWidget(TextAnzeige, 1);
    pl->addWidget(MfScrollBar, 0);
    TextAnzeige->MfScroll = MfScrollBar;
    TextAnzeige->setFocusPolicy(Qt::StrongFocus);
    // The callbacks are set before SetSplitter and the first result, so the first caption change
    // already reaches UpdateTitel.
    TextAnzeige->OnCaptionChanged = [this](QObject *) { UpdateTitel(); };
    TextAnzeige->OnDoKontext = [this](QObject *) { kontextmenue(QCursor::pos()); };
    SetSplitter();
    SetzeZurueckVorEnabled();
}

void TWidgetTextanzeige::NachCreate() { VorlagenTexteSetzen(); }

// Passes a result to the view. The caller must have checked that both the view and Erg exist, as
// neither is tested here.
void TWidgetTextanzeige::initialisieren(const TStil *Stil, IErgebnisPtr &Erg, QWidget *Quelle,
                                        uint8_t AltU)
{
    // The source may be a text view or a whole widget of this kind; for the latter its inner view
    // is used. Any other source, or none, is passed on as null.
    auto *q = qobject_cast<TVorTextAnzeige *>(Quelle);
    if (!q)
        if (auto *w = dynamic_cast<TWidgetTextanzeige *>(Quelle))
            q = w->TextAnzeige;
    // Without a style the view is initialised with the one it already has.
    TextAnzeige->ParInit(Stil ? *Stil : TextAnzeige->AO->Stil(), *Erg, q, AltU);
    NachCreate();
}

// Path for the first result of a window. Unlike ParInitZV it has no earlier state to update in the
// history, so it only saves.
void TWidgetTextanzeige::NachCreateErg(const TStil *Stil, IErgebnisPtr &Erg, QWidget *Quelle,
                                       uint8_t AltU)
{
    if (!TextAnzeige || !Erg)
        return;
    initialisieren(Stil, Erg, Quelle, AltU);
    // The first entry of the history; the commands follow with the next refresh.
    TextAnzeige->ZVSpeichern();
    if (GlobalFensterKomm)
        GlobalFensterKomm->activeFormChanged(this);
    TextAnzeige->SetAllTo();
    TextAnzeige->UpdateAll();
    TextAnzeige->setFocus(Qt::OtherFocusReason);
}

// Replaces the content of a view that already has a history. The current entry is updated while
// the old state is still in place, and the new one is saved after the change; swapping the two
// calls would record the wrong state.
void TWidgetTextanzeige::ParInitZV(const TStil *Stil, IErgebnisPtr &Erg, QWidget *Quelle,
                                   uint8_t AltU)
{
    if (!TextAnzeige || !Erg)
        return;
    TextAnzeige->ZVUeberschreiben();
    initialisieren(Stil, Erg, Quelle, AltU);
    TextAnzeige->SetAllTo();
    TextAnzeige->UpdateAll();
    TextAnzeige->ZVSpeichern();
    SetzeZurueckVorEnabled();
}

void TWidgetTextanzeige::TakeErg(const TStil *Stil, IErgebnisPtr &Erg, QWidget *Quelle,
                                 uint8_t AltU)
{
    NachCreateErg(Stil, Erg, Quelle, AltU);
    AutomatischeInfoVerweise(0);
}

void TWidgetTextanzeige::WgSetzeErgebnis(IErgebnis *E)
{
    // A result handed over as a plain widget: the window shows a copy.
    if (!E)
        return;
    // Makes sure the view exists, which the access to TextAnzeige below depends on.
    CreateMdi();
    IErgebnisPtr erg = NeuesErgebnisStd();
    erg->Copy(*E);
    // A view without a result is fully initialised by TakeErg. Later results only exchange the
    // list through TakeList, which keeps the current style and continues the history.
    if (!TextAnzeige->AO->ErgSL)
        TakeErg(nullptr, erg, nullptr, 0);
    else
        TakeList(erg, nullptr);
}

// Exchanges the passage list, and the style if one is given. As in ParInitZV, the history calls
// enclose the change: one before the old state is touched, one after the new state is displayed.
void TWidgetTextanzeige::TakeList(IErgebnisPtr &Erg, const TStil *Stil)
{
    if (!TextAnzeige || !Erg)
        return;
    TextAnzeige->ZVUeberschreiben();
    SetzeZurueckVorEnabled();
    // The style is set before the list is taken, so the list is already handled under the new
    // style.
    if (Stil)
        TextAnzeige->AO->SetStil(*Stil);
    TextAnzeige->AO->TakeList(*Erg);
    TextAnzeige->AO->GoAList();
    TextAnzeige->SetAllTo();
    TextAnzeige->MouseDown = false;
    TextAnzeige->UpdateAll();
    // The style may have changed, and with it whether the source line is to be shown.
    SetSplitter();
    TextAnzeige->ZVSpeichern();
    SetzeZurueckVorEnabled();
}

// Like TakeList, but also brings the window to the front. The focus goes to the container first
// and to the view last, so the keyboard ends up in the text.
void TWidgetTextanzeige::ListToAnzeige(IErgebnisPtr &Erg, const TStil *Stil)
{
    TakeList(Erg, Stil);
    if (IWidgetContainer *c = GetWgContainer()) {
        c->SetFocus();
        c->BringToFront();
    }
    ZeigeLeeresFormular();
    AnzeigeFokussieren();
}

// --- refresh --------------------------------------------------------------------------

void TWidgetTextanzeige::Invalidate()
{
    update();
    if (TextAnzeige)
        TextAnzeige->update();
}

// Full refresh, also run after a history step and on a repaint message from another window. The
// splitter comes first because showing or hiding the source line changes the height left for the
// text.
void TWidgetTextanzeige::AnzeigeErneuern()
{
    SetSplitter();
    if (!TextAnzeige)
        return;
    TextAnzeige->SetAllTo();
    TextAnzeige->UpdateAll();
}

void TWidgetTextanzeige::AnzeigeSetAllTo()
{
    if (TextAnzeige)
        TextAnzeige->SetAllTo();
}

void TWidgetTextanzeige::AnzeigeUpdateAll()
{
    if (TextAnzeige)
        TextAnzeige->UpdateAll();
}

void TWidgetTextanzeige::AnzeigeUpdateCurs(int)
{
    if (TextAnzeige)
        TextAnzeige->UpdateCurs(true);
}

void TWidgetTextanzeige::AutomatischeInfoVerweise(int)
{
    if (TextAnzeige)
        TextAnzeige->AutomatischeInfoVerweise();
}

void TWidgetTextanzeige::SetzeInfoVerweiseGrafikAussetzen(bool Wert)
{
    if (TextAnzeige)
        TextAnzeige->AutomatischeInfoVerweiseGrafikAussetzen = Wert;
}

void TWidgetTextanzeige::SetzeInfoVerweiseKarteAussetzen(bool Wert)
{
    if (TextAnzeige)
        TextAnzeige->AutomatischeInfoVerweiseKarteAussetzen = Wert;
}

void TWidgetTextanzeige::SetFocus() { setFocus(Qt::OtherFocusReason); }

void TWidgetTextanzeige::AnzeigeFokussieren()
{
    if (TextAnzeige)
        TextAnzeige->setFocus(Qt::OtherFocusReason);
}

void TWidgetTextanzeige::Syncronisieren(QWidget *Sender)
{
    if (TextAnzeige)
        TextAnzeige->WMUser_Syncronize(reinterpret_cast<intptr_t>(Sender));
}

TWortListe *TWidgetTextanzeige::HoleWoerter()
{
    IErgebnisPtr e = ergebnis();
    return e ? e->GetWoerter() : nullptr;
}

QStringList TWidgetTextanzeige::HoleZVCaptions()
{
    return TextAnzeige ? TextAnzeige->ZurueckVor.ZVCaptions : QStringList();
}

void TWidgetTextanzeige::ZVHolen(int Index)
{
    if (!TextAnzeige)
        return;
    TextAnzeige->ZVHolen(Index);
    nachHistorie();
}

// Returns -1 without a view, so that it cannot be confused with position 0.
int TWidgetTextanzeige::HoleZVPosition()
{
    return TextAnzeige ? TextAnzeige->ZurueckVor.ZVPosition : -1;
}

// A history step can bring back another style along with the passage. The template buttons are
// therefore compared again, both here and in the main window.
void TWidgetTextanzeige::nachHistorie()
{
    SetzeZurueckVorEnabled();
    AnzeigeErneuern();
    if (TextAnzeige) {
        SetzeVorlagenSchaltflaechen(TextAnzeige->AO->Stil());
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkSetzeVorlagenSchaltflaechen(&TextAnzeige->AO->Stil());
    }
}

// Brings the back/forward commands into line with the history. Call it after every history change;
// without a view all four are disabled.
void TWidgetTextanzeige::SetzeZurueckVorEnabled()
{
    const bool zurueck = TextAnzeige && TextAnzeige->ZVEnabledZurueck();
    const bool vor = TextAnzeige && TextAnzeige->ZVEnabledVor();
    const bool liste = TextAnzeige && TextAnzeige->ZVEnabledListe();
    const std::pair<const char *, bool> zustaende[] = {{"AcWZurueck", zurueck},
                                                       {"AcWVor", vor},
                                                       {"AcWZurueckVorSubListe", liste},
                                                       {"AcWZurueckVorKlappListe", liste}};
    // Only the active window reports its actions to the main window. An inactive one would
    // otherwise overwrite the state that belongs to the active one.
    const bool aktiv = GlobalFensterKomm && GlobalFensterKomm->FkActive(this);
    for (const auto &[name, an] : zustaende)
        if (TVeskAction *a = Befehl(QString::fromLatin1(name))) {
            a->setEnabled(an);
            if (aktiv)
                GlobalFensterKomm->FkGeaendertAction(a);
        }
    if (aktiv)
        if (TVeskAction *a = Befehl(QStringLiteral("AcWZurueckVorEintrag"))) {
            a->setEnabled(true);
            GlobalFensterKomm->FkGeaendertAction(a);
        }
}

// --- title and comment line -----------------------------------------------------------

void TWidgetTextanzeige::UpdateTitel()
{
    if (!GlobalBibHandler || !TextAnzeige)
        return;
    LoescheFehler();
    QWidget *host = WgHost();
    const int knopf = QApplication::style()->pixelMetric(QStyle::PM_TitleBarButtonSize);
    // Width left for the caption after reserving four title bar buttons: with a host 800 wide and
    // buttons of 20, 720 remain.
    const int platz = (host ? host->width() : width()) - 4 * knopf;
    TAnzObj &ao = *TextAnzeige->AO;
    const TStelle akt = ao.goAkt.St;
    // A value other than zero in AndereUebers takes precedence over the translation of the current
    // passage, but only for the caption; the short form for secondary windows below still uses
    // akt.U.
    const uint8_t b = ao.AndereUebers != 0 ? ao.AndereUebers : akt.U;
    TOperatorenStellenListe *l = ao.ErgSL ? ao.ErgSL->GetListe() : nullptr;
    const int anzahl = l ? l->Count() : 0;
    int32_t d = 0;
    // The index is checked against both ends because GetVonBis needs an existing entry. Otherwise
    // the distance stays 0.
    if (l && anzahl > 0 && ao.goAkt.SLNr >= 0 && ao.goAkt.SLNr < anzahl) {
        TStelle von, bis;
        l->GetVonBis(von, bis, ao.goAkt.SLNr);
        d = GlobalBibHandler->VersAbstand(akt, von);
    }
    // SLNr counts from zero and is shown from one: index 2 of 12 entries at distance 4 ends the
    // title with 3/12 (+4).
    QString tail = QStringLiteral("  \u00B7  ") + QString::number(ao.goAkt.SLNr + 1)
                   + QLatin1Char('/') + QString::number(anzahl) + QStringLiteral(" (")
                   + signedNumber(d) + QLatin1Char(')');
    if (TextAnzeige->Syncronize)
        tail += QStringLiteral(" #");
    LongCaption = GlobalBibHandler->HoleTitelbezeichnung(b, akt, true) + tail;
    ShortCaption = GlobalBibHandler->HoleTitelbezeichnung(b, akt, false) + tail;
    LoescheFehler();
    // Before the display is ready no font is measured. The width then counts as too large, so a
    // normal window gets the short caption.
    int w = INT_MAX;
    if (GlobalAnzeigeBereit)
        w = QFontMetrics(QApplication::font()).horizontalAdvance(LongCaption);
    const bool normal = !host
                        || !(host->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
    // The long caption is used if it fits, and also in maximised or minimised windows, where the
    // measured host width is not consulted.
    AktCaption = (w < platz || !normal) ? LongCaption : ShortCaption;
    // The title is recomputed often, so tooltip, source line and window title are set only when
    // the caption differs from the last one.
    if (AktCaption != LastCaption) {
        const QString quelle = ao.ErgSL ? ao.ErgSL->GetQuelle() : QString();
        if (host)
            host->setToolTip(GlobalVerfuegbar[vfgKomment] ? AktCaption + QStringLiteral(" \u00B7 (")
                                                                + quelle + QLatin1Char(')')
                                                          : AktCaption);
        KommentarMemo1->setPlainText(quelle);
        LastCaption = AktCaption;
        if (GetWgIsNebenfenster())
            SetWgTitel(QStringLiteral("Text ") + GlobalBibHandler->HoleTextkuerzel(akt.U), true);
        else
            SetWgTitel(AktCaption, false);
    }
    ao.ToIndica = false;
}

// Shows the source line if the style asks for it and the feature is available. Call it after each
// style change; it also requests a symbol refresh through GlobalSymboleNeu.
void TWidgetTextanzeige::SetSplitter()
{
    if (!TextAnzeige)
        return;
    Splitter = (TextAnzeige->AO->Stil().Vers & kVersKommentar) != 0 && GlobalVerfuegbar[vfgKomment];
    PanelKommentar->setVisible(Splitter);
    // While hidden, the source line must not take the keyboard focus.
    KommentarMemo1->setFocusPolicy(Splitter ? Qt::StrongFocus : Qt::NoFocus);
    GlobalSymboleNeu = true;
}

void TWidgetTextanzeige::FormResize()
{
    // The width decides between the long and the short caption, so a resize needs a new title.
    if (TextAnzeige)
        TextAnzeige->UpdateTitel();
}

// --- templates ------------------------------------------------------------------------

void TWidgetTextanzeige::SetzeStil(const TStil *Stil)
{
    if (TextAnzeige && Stil) {
        TStil kopie = *Stil;
        // The flags are adjusted on a copy, as the caller's style is const.
        // SetzeVorlagenSchaltflaechen adjusts the templates in the same way; without that, a style
        // just chosen from a template might not compare equal to it.
        StilFlagsAnpassen(kopie);
        TextAnzeige->AO->SetStil(kopie);
        if (kopie.Vers & kVersListOnly)
            TextAnzeige->AO->GoAList();
        TextAnzeige->SetAllTo();
        TextAnzeige->update();
        TextAnzeige->UpdateAll();
        // Without its own presentation settings the transfer follows the display.
        if (!GlobalVerfuegbar[vfgTxtDarst] && GlobalTransferHandler) {
            GlobalTransferHandler->Stil = kopie;
            GlobalTransferHandler->KorrigiereStil();
        }
    }
    // This part also runs without a view or a style, so buttons and splitter are refreshed in
    // either case.
    SetSplitter();
    GlobalSymboleNeu = true;
    WgUpdateSymbole();
    if (TextAnzeige) {
        SetzeVorlagenSchaltflaechen(TextAnzeige->AO->Stil());
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkSetzeVorlagenSchaltflaechen(&TextAnzeige->AO->Stil());
    }
}

void TWidgetTextanzeige::SetzeVorlage(int n)
{
    if (TKnfData *k = GlobalKfgObjekt.get())
        if (n >= 1 && n <= 18) {
            const TStil s = k->Vorlage(n);
            SetzeStil(&s);
        }
}

void TWidgetTextanzeige::VorlagenTexteSetzen()
{
    TKnfData *k = GlobalKfgObjekt.get();
    for (int i = 1; i <= 18; ++i) {
        TVeskAction *a = Befehl(QStringLiteral("AcAVorlage%1").arg(i, 2, 10, QLatin1Char('0')));
        if (!a)
            continue;
        QString bez = k ? k->Vorlage(i).Bez : QString();
        if (bez.isEmpty())
            bez = TLang::HoleStringW(3000012);
        const QString text = QString::number(i) + QStringLiteral(". ") + bez;
        // The ampersand makes the digit the menu's access key. Entries from 10 on get none, since
        // their first digit would collide with entry 1.
        a->setText(i <= 9 ? QLatin1Char('&') + text : text);
        a->setToolTip(TLang::HoleStringW(3000014) + text);
    }
    SetSplitter();
}

// Labels the 18 template commands and checks those whose template equals S. Several can be checked
// at once if their templates are the same.
void TWidgetTextanzeige::SetzeVorlagenSchaltflaechen(const TStil &S)
{
    TKnfData *k = GlobalKfgObjekt.get();
    for (int i = 1; i <= 18; ++i) {
        const QString name = QStringLiteral("AcAVorlage%1").arg(i, 2, 10, QLatin1Char('0'));
        QString bez;
        if (!GlobalVerfuegbar[vfgTxtDarst])
            bez = TLang::HoleStringW(90200 + i).mid(16);
        else
            bez = k ? k->Vorlage(i).Bez : QString();
        if (bez.isEmpty())
            bez = TLang::HoleStringW(3000012);
        // Only the part before the first vertical bar is the label; a name without a bar stays
        // whole.
        bez = bez.section(QLatin1Char('|'), 0, 0);
        const QString text = QString::number(i) + QStringLiteral(". ") + bez;
        bool gleich = false;
        if (k) {
            TStil v = k->Vorlage(i);
            StilFlagsAnpassen(v);
            gleich = StilGleich(S, v);
        }
        // The widget's own action and the data module's action of the same name are set together,
        // so both show the same text and check mark. Either may be missing.
        for (TVeskAction *a : {Befehl(name), DM ? DM->Action(name) : nullptr}) {
            if (!a)
                continue;
            a->setText(i <= 9 ? QLatin1Char('&') + text : text);
            a->setToolTip(TLang::HoleStringW(3000014) + text);
            a->setCheckable(true);
            a->setChecked(gleich);
        }
    }
}

void TWidgetTextanzeige::WgActionsAktualisieren()
{
    // Ready is set by the first paint, so refreshes before the widget has been visible do nothing.
    if (!Ready || !TextAnzeige)
        return;
    SetzeVorlagenSchaltflaechen(TextAnzeige->AO->Stil());
    SetzeZurueckVorEnabled();
}

// --- focus, scrolling, desktop ----------------------------------------------------------

void TWidgetTextanzeige::WgFormActivate(QObject *)
{
    PanelAnzeige->setFocus(Qt::OtherFocusReason);
    if (TextAnzeige) {
        TextAnzeige->setFocus(Qt::OtherFocusReason);
        TextAnzeige->UpdateCurs(true);
    }
}

void TWidgetTextanzeige::WgFormDeactivate(QObject *)
{
    if (!TextAnzeige)
        return;
    // The flag is set before the repaint so that the repaint already sees it.
    TextAnzeige->AO->ToCursor = true;
    TextAnzeige->SetAllTo();
    TextAnzeige->UpdateAllButSyncronize();
}

void TWidgetTextanzeige::WgFocusVerlust()
{
    TFrameWidgetBase::WgFocusVerlust();
    // The main window's shortcuts apply while the widget is not active.
    if (ActionListAnzeige)
        for (TVeskAction *a : ActionListAnzeige->Actions)
            a->setShortcut(QKeySequence());
}

void TWidgetTextanzeige::scrollen(int Aktion)
{
    if (!TextAnzeige)
        return;
    switch (Aktion) {
    case QAbstractSlider::SliderSingleStepAdd:
        bewegen([this] { TextAnzeige->GoNZeile(); });
        break;
    case QAbstractSlider::SliderSingleStepSub:
        bewegen([this] { TextAnzeige->GoVZeile(); });
        break;
    case QAbstractSlider::SliderPageStepAdd:
        bewegen([this] { TextAnzeige->GoNSeite(); });
        break;
    case QAbstractSlider::SliderPageStepSub:
        bewegen([this] { TextAnzeige->GoVSeite(); });
        break;
    case QAbstractSlider::SliderMove: {
        // During this action the slider position is already the new one while the value still
        // holds the old one, hence sliderPosition.
        const int p = MfScrollBar->sliderPosition();
        TAnzObj &ao = *TextAnzeige->AO;
        // In list mode the position is an index into the passage list. Otherwise it is a passage
        // number, which the handler converts.
        if (ao.Stil().Vers & kVersListOnly) {
            if (p != ao.goAkt.SLNr) {
                ao.goAkt.SLNr = p;
                TextAnzeige->GoAList();
            }
        } else if (GlobalBibHandler) {
            TStelle st = ao.goAkt.St;
            // Clears an older error first, so the test below concerns this conversion alone. If it
            // fails, the display stays where it is.
            LoescheFehler();
            GlobalBibHandler->StelleAnhandNr(st, p);
            if (HoleFehler() == 0) {
                ao.GotoStelle(st);
                TextAnzeige->UpdateAll();
            }
        }
        break;
    }
    default:
        break;
    }
    LoescheFehler();
}

void TWidgetTextanzeige::WgFormMouseWheel(QObject *, Qt::KeyboardModifiers, int WheelDelta, QPoint,
                                          bool &Handled)
{
    Handled = true;
    // The loop below processes events and could lead back here; FImRad stops a nested run. A wheel
    // movement arriving then is dropped but still counts as handled.
    if (!TextAnzeige || FImRad)
        return;
    // One notch is 120; small deltas of touch pads add up.
    FRadRest += WheelDelta;
    // The division truncates toward zero and the remainder is kept. Three deltas of 50 add up to
    // 150, giving one notch and a rest of 30; -150 gives -1 and -30.
    const int raster = FRadRest / 120;
    if (raster == 0)
        return;
    FRadRest -= raster * 120;
    // At least one line per notch, even if the setting is zero or negative; three lines without a
    // configuration.
    const int proRaster = std::max(
        1, GlobalKfgObjekt.get() ? GlobalKfgObjekt.get()->GetInt(kiMausradAnzeige) : 3);
    const int zeilen = std::abs(raster) * proRaster;
    FImRad = true;
    // Moves line by line and lets pending repaints through, so the text visibly scrolls. User
    // input is held back meanwhile, and the view is checked again before each step because the
    // events may have changed it.
    for (int i = 0; i < zeilen && TextAnzeige; ++i) {
        if (raster < 0)
            TextAnzeige->GoNZeile();
        else
            TextAnzeige->GoVZeile();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    FImRad = false;
    LoescheFehler();
}

void TWidgetTextanzeige::wheelEvent(QWheelEvent *e)
{
    bool handled = false;
    WgFormMouseWheel(this, e->modifiers(), e->angleDelta().y(), e->position().toPoint(), handled);
    e->setAccepted(handled);
}

// Writes the view first and the container second. WgLoad reads in the same order, so the two must
// be changed together.
void TWidgetTextanzeige::WgStore(IBibStream &S)
{
    if (TextAnzeige)
        TextAnzeige->Store(S);
    WgStoreContainer(S);
}

void TWidgetTextanzeige::WgLoad(IBibStream &S)
{
    CreateMdi();
    // Hidden while loading, so that no half-loaded state is painted; the repaint follows when view
    // and container are both restored.
    TextAnzeige->hide();
    TextAnzeige->Load(S);
    WgLoadContainer(S);
    TextAnzeige->show();
    NachCreate();
    TextAnzeige->SetAllTo();
    TextAnzeige->UpdateAll();
}

bool TWidgetTextanzeige::event(QEvent *e)
{
    if (e->type() == TFensterNachricht::Typ()) {
        auto *n = static_cast<TFensterNachricht *>(e);
        if (n->Nr == WMUSER_SYNCRONIZE)
            Syncronisieren(n->Sender.data());
        else if (n->Nr == WMUSER_REPAINTANZEIGEN)
            AnzeigeErneuern();
        // Window messages end here, including numbers not handled above; they do not reach the
        // base class.
        return true;
    }
    return TFrameWidgetBase::event(e);
}

void TWidgetTextanzeige::paintEvent(QPaintEvent *e)
{
    // From the first paint on, WgActionsAktualisieren does its work.
    Ready = true;
    TFrameWidgetBase::paintEvent(e);
}

void RegistriereTextanzeigeWidget()
{
    // The factory must exist before the class is registered with it.
    WidgetFactorySicherstellen();
    GlobalWidgetFactory->RegisterWidgetClass(
        wtTextanz, [](QWidget *o) -> TFrameWidgetBase * { return new TWidgetTextanzeige(o); });
}
