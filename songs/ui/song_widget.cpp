/*
 * Runs the song window: it loads a song through LRV, turns commands and ribbon values into changes
 * of LRV->InfoLied and LiedIni, and rebuilds the view from them. LiedOeffnen creates the view and
 * calls DataChange, which writes InfoLied into the settings and lets LiedAufbauen read the score,
 * transpose it, lay it out and place it. WgAktionenAktualisieren carries the state back to the
 * actions. Running, OnBlock and OnBlock2 hold DataChange off while a song is being opened or
 * rebuilt. ErzeugteDateien lists the files the window made itself, so that only those are deleted.
 */
#include "songs/ui/song_widget.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/code_pages.h"
#include "core/message_dialogs.h"
#include "core/program_state.h"
#include "core/vocabulary/last_error.h"
#include "shell/ui/data_module.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/print_preview_dialog.h"
#include "shell/ui/settings_dialog_hook.h"
#include "shell/ui/window_communication.h"
#include "songs/assembly/chord_symbols.h"
#include "songs/assembly/midi_copy.h"
#include "songs/ui/song_dialogs.h"
#include "textengine/format/bib_stream.h"
#include "textengine/works/bible_work.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QPicture>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Scores chosen by the user as another melody are read whole; a file
// beyond this size is no score.
constexpr qint64 kMaxPartiturGroesse = 64 * 1024 * 1024;

// One action is created for each name here. Befehl looks actions up by these strings and its
// callers skip a null result, so a name that is bound below but missing from this table has no
// effect and gives no message.
const char *const kBefehle[] = {"AcB_MenueBearbeiten",
                                "AcBKopieren",
                                "AcBZurInternenTextv",
                                "AcBZurExternenTextv",
                                "AcBDrucken",
                                "AcBLAkkorde",
                                "AcBLStrophen",
                                "AcBLDarstellung",
                                "AcBLAndereMelodie",
                                "AcBLPause",
                                "AcBLAbspielen",
                                "AcBLStop",
                                "AcA_MenueAnsicht__________",
                                "AcAGanzeSeite",
                                "AcASeitenbreite",
                                "AcAOriginal",
                                "AcAGross",
                                "AcBLAkkordeRegion",
                                "AcAKlein",
                                "AcBLAbspielen1",
                                "AcZLTrackBarSpeed",
                                "AcZLProgressBarPlay",
                                "AcZLSpinEditTonart",
                                "AcZLAnzeigeTonart",
                                "AcZLRadioButtonTonart1",
                                "AcZLRadioButtonTonart2",
                                "AcZLAnzeigeRegion",
                                "AcZLAnzeigeTonartAkkord",
                                "AcZLSpinEditTonartGE",
                                "AcZLRadioButtonTonart1GE",
                                "AcZLRadioButtonTonart2GE",
                                "AcZLAnzeigeCapo"};

QString tempOrdner()
{
    const QString t = GlobalState.folder(vt2Temp);
    return t.isEmpty() ? QDir::tempPath() : t;
}

// Without a configuration each of these settings counts as off.
bool kfgBool(TKfgBooleans b) { return GlobalState.FKfg && GlobalState.FKfg->GetBool(b); }

// A song-book record may only name a file of the work, never a path.
bool schlichterName(const QString &n)
{
    // "123.cap" passes, while "a/123.cap", "..\\123.cap" and "c:123.cap" do not. An empty name is
    // refused as well.
    return !n.isEmpty() && n.size() <= 255 && !n.contains(QLatin1Char('/'))
           && !n.contains(QLatin1Char('\\')) && !n.contains(QLatin1String(".."))
           && !n.contains(QLatin1Char(':'));
}

QString ausAnsi(const std::string &s) { return ansiToUnicode(QByteArray::fromStdString(s)); }

void zeigeInfo(QWidget *owner, const QString &text) { MeldungInfoHilfe(owner, 0, text); }

// The ribbon shows the chord set's caption on the main window's action.
void regionTitelWeitergeben(TVeskAction *Region)
{
    if (Region && Region->XMainFmAction())
        Region->XMainFmAction()->setText(Region->text());
}

} // namespace

TMyScrollBox::TMyScrollBox(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setBackgroundRole(QPalette::Dark);
    // The box scrolls its content itself; only a new size re-places the view.
    setWidgetResizable(false);
}

void TMyScrollBox::resizeEvent(QResizeEvent *e)
{
    QScrollArea::resizeEvent(e);
    // LiedOeffnen sets the callback once the view exists, and WgAufraeumen clears it; in between,
    // each new size re-places the song.
    if (OnResize)
        OnResize();
}

TWidgetLied::TWidgetLied(QWidget *AOwner) : TFrameWidgetBase(AOwner)
{
    setObjectName(QStringLiteral("WidgetLied"));
    HelpContext = 12097;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ScrollBox = new TMyScrollBox(this);
    layout->addWidget(ScrollBox);
    Flaeche = new QWidget;
    ScrollBox->setWidget(Flaeche);
    LRV = std::make_unique<TLiedReadView>();
    MediaPlayer = new TLiedMediaPlayer(this);
    Timer1 = new QTimer(this);
    // Four times a second the timer refreshes the play position and looks for the end of the
    // piece. It runs only after a successful start.
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // A light paper tone as the background tile.
    ImageHintergrund = QImage(16, 16, QImage::Format_RGB32);
    ImageHintergrund.fill(QColor(0xFF, 0xFD, 0xF5));
    befehleAnlegen();
}

TWidgetLied::~TWidgetLied()
{
    // The settings are saved first, while LRV is still complete. Stopping then closes the media
    // file before the loop deletes the files the window has made.
    WgAufraeumen();
    AcBLStopExecute();
    for (const QString &f : std::as_const(ErzeugteDateien))
        QFile::remove(f);
}

void TWidgetLied::AfterConstruction()
{
    TFrameWidgetBase::AfterConstruction();
    if (TActionhandler *h = GetWgActionhandler())
        h->Actionlists.prepend(ActionListLied);
}

TVeskAction *TWidgetLied::Befehl(const QString &Name) const
{
    return ActionListLied ? ActionListLied->Find(Name) : nullptr;
}

void TWidgetLied::befehleAnlegen()
{
    ActionListLied = new TActionList(this, QStringLiteral("ActionListLied"));
    for (const char *n : kBefehle) {
        auto *a = new TVeskAction(ActionListLied, QString::fromLatin1(n));
        // Without DM, or without an action of the same name there, the window's action has no
        // parent, and the value commands bound below then do nothing.
        if (DM)
            if (TVeskAction *p = DM->Action(a->objectName())) {
                a->SetXParentAction(p);
                a->HoleDatenVonParentAction();
            }
    }
    // Binds a command that needs no value; a name without an action is passed over.
    auto bind = [this](const char *n, std::function<void()> f) {
        if (TVeskAction *a = Befehl(QString::fromLatin1(n)))
            a->OnExecute = [f = std::move(f)](TVeskAction *) { f(); };
    };
    bind("AcBKopieren", [this] { AcBKopierenExecute(); });
    bind("AcBZurInternenTextv", [this] {
        AcBKopierenExecute();
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkZwischenablageInIntTextv();
    });
    bind("AcBZurExternenTextv", [this] {
        AcBKopierenExecute();
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkZwischenablageInExtTextv();
    });
    bind("AcBDrucken", [this] { AcBDruckenExecute(); });
    bind("AcBLAkkorde", [this] { AcBLAkkordeExecute(); });
    bind("AcBLStrophen", [this] { AcBLStrophenExecute(); });
    bind("AcBLDarstellung", [this] { AcBLDarstellungExecute(); });
    bind("AcBLAndereMelodie", [this] { AcBLAndereMelodieExecute(); });
    bind("AcBLAkkordeRegion", [this] { AcBLAkkordeRegionExecute(); });
    bind("AcBLPause", [this] { AcBLPauseExecute(); });
    bind("AcBLAbspielen", [this] { AcBLAbspielenExecute(); });
    bind("AcBLAbspielen1", [this] { AcBLAbspielen1Execute(); });
    bind("AcBLStop", [this] { AcBLStopExecute(); });
    bind("AcAGanzeSeite", [this] { AcAGanzeSeiteExecute(); });
    bind("AcASeitenbreite", [this] { AcASeitenbreiteExecute(); });
    bind("AcAOriginal", [this] { AcAOrginalExecute(); });
    bind("AcAGross", [this] { AcAGrossExecute(); });
    bind("AcAKlein", [this] { AcAKleinExecute(); });
    // The ribbon controls: the value comes from the main window's action.
    auto haupt = [](TVeskAction *a) -> TVeskAction * {
        TVeskAction *p = a->XParentAction();
        return p ? p->XMainFmAction() : nullptr;
    };
    // The path runs from the window's action to its parent and on to the main window's action,
    // which holds the value the user has set. If either link is absent, the command is ignored.
    auto wert = [this, haupt](const char *n, std::function<void(TVeskAction &)> f) {
        if (TVeskAction *a = Befehl(QString::fromLatin1(n)))
            a->OnExecute = [haupt, f = std::move(f)](TVeskAction *s) {
                if (TVeskAction *m = haupt(s))
                    f(*m);
            };
    };
    wert("AcZLSpinEditTonart", [this](TVeskAction &m) { NotenTransponieren(m.XValueInt()); });
    wert("AcZLSpinEditTonartGE", [this](TVeskAction &m) { AkkordeTransponieren(m.XValueInt()); });
    wert("AcZLRadioButtonTonart1",
         [this](TVeskAction &m) { VorzeichenWaehlen(false, true, m.isChecked()); });
    wert("AcZLRadioButtonTonart2",
         [this](TVeskAction &m) { VorzeichenWaehlen(false, false, m.isChecked()); });
    wert("AcZLRadioButtonTonart1GE",
         [this](TVeskAction &m) { VorzeichenWaehlen(true, true, m.isChecked()); });
    wert("AcZLRadioButtonTonart2GE",
         [this](TVeskAction &m) { VorzeichenWaehlen(true, false, m.isChecked()); });
    wert("AcZLTrackBarSpeed", [this](TVeskAction &m) {
        // Only stored here. It takes effect when abspielen next makes a MIDI copy, so a running
        // piece keeps its speed.
        LRV->InfoLied.NSpeedPosition = std::clamp(m.XValueInt(), 20, 180);
    });

    dxBarPopupMenuWgLied = ActionlistPopup(ActionListLied, actLied,
                                           QStringLiteral("dxBarPopupMenuWgLied"), false);
    auto eintraege = [this](QMenu *m, std::initializer_list<const char *> namen) {
        for (const char *n : namen)
            if (TVeskAction *a = Befehl(QString::fromLatin1(n)))
                m->addAction(a);
    };
    TVeskAction *ansicht = Befehl(QStringLiteral("AcA_MenueAnsicht__________"));
    QMenu *zoom = dxBarPopupMenuWgLied->addMenu(
        ansicht && !ansicht->text().isEmpty() ? ansicht->text() : QStringLiteral("Ansicht"));
    eintraege(zoom, {"AcAGanzeSeite", "AcASeitenbreite", "AcAOriginal", "AcAGross", "AcAKlein"});
    dxBarPopupMenuWgLied->addSeparator();
    eintraege(dxBarPopupMenuWgLied,
              {"AcBKopieren", "AcBZurInternenTextv", "AcBZurExternenTextv", "AcBDrucken"});
    dxBarPopupMenuWgLied->addSeparator();
    eintraege(dxBarPopupMenuWgLied, {"AcBLDarstellung", "AcBLStrophen", "AcBLAndereMelodie"});
    dxBarPopupMenuWgLied->addSeparator();
    eintraege(dxBarPopupMenuWgLied, {"AcBLAbspielen", "AcBLAbspielen1", "AcBLPause", "AcBLStop"});
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { dxBarPopupMenuWgLied->popup(mapToGlobal(p)); });
}

// --- opening

void TWidgetLied::WgOeffneVerweis(const TVerweisInfo &Info)
{
    // Kept before the work is looked up, so WgStore can save the reference even if the song cannot
    // be opened now.
    OrgInfo = Info;
    TBibel *b = GlobalBibHandler ? GlobalBibHandler->GetBibel(uint8_t(Info.St.U)) : nullptr;
    // The cast gives null both for an unknown work and for one that is no song book. The window
    // then stays empty and Running keeps its value.
    auto *lw = dynamic_cast<ILiedWerk *>(b);
    if (!lw)
        return;
    QString name, ordner;
    lw->HoleNotenAusgabe(name, ordner);
    LiedOeffnen(Info, b->DescIst(tisEinstLiedErweitert), ordner, name, Info.FText);
}

void TWidgetLied::LiedOeffnen(const TVerweisInfo &Info, bool Erweitert, const QString &Verzeichnis,
                              const QString &DataName, const QString &Nr)
{
    // Blocks DataChange until the song, the view and InfoLied belong together.
    OnBlock = true;
    OrgInfo = Info;
    fErweitert = Erweitert;
    LRV->InitNachCreate(Verzeichnis, DataName, unicodeToAnsi(Nr).toStdString());
    // On a loading error no view is created and Running is not set; RegistriereLiedWidget's
    // callback passes that on to its caller.
    if (HoleFehler() != 0) {
        OnBlock = false;
        return;
    }
    LiedEditView = new TLiedEditView(Flaeche);
    // The view shares the settings object with LRV, so a changed dimension reaches both without
    // copying.
    LiedEditView->LiedIni = LRV->LiedIni;
    LiedEditView->move(5, 5);
    LiedEditView->Hintergrundbild = &ImageHintergrund;
    TitelSetzen();
    InfoAusEinstellungen();
    ScrollBox->OnResize = [this] {
        AnsichtPlatzieren();
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkMdiChildResize();
    };
    // Both flags must be switched before DataChange, which otherwise returns at once and leaves
    // the view without a song.
    Running = true;
    OnBlock = false;
    DataChange();
    // DataChange has cleared the block at its end, so it is set again while the symbols are
    // updated.
    OnBlock = true;
    WgUpdateSymbole();
    LRV->InfoLied.GRegion = unicodeToAnsi(RegionText()).left(80).toStdString();
    ZoomHinweisSetzen();
    OnBlock = false;
    if (IWidgetContainer *c = GetWgContainer())
        c->SetActiveControl(this);
}

// --- state between ribbon and settings

void TWidgetLied::InfoAusEinstellungen()
{
    TFrameInfoLied &i = LRV->InfoLied;
    ILiedEditIni &ini = *LRV->LiedIni;
    i.NTransp = ini.GetNoTransp();
    // Bit 1 stands for NKreuz and bit 2 for NB: a stored 2 gives NKreuz false and NB true. The
    // chord flags from GetAsKB are split in the same way.
    i.NKreuz = (ini.GetNoKB() & 1) != 0;
    i.NB = (ini.GetNoKB() & 2) != 0;
    i.GAus = !ini.GetStueckAsEin();
    i.GEin = ini.GetStueckAsEin();
    i.GTransp = ini.GetAsTransp();
    i.GKreuz = (ini.GetAsKB() & 1) != 0;
    i.GB = (ini.GetAsKB() & 2) != 0;
    i.GRegion = unicodeToAnsi(RegionText()).toStdString();
}

// The way back from InfoAusEinstellungen, with 2 * NB + NKreuz as the stored number. GEin and
// GRegion are not written here; the chord switch and the chord set are changed in LiedIni
// directly.
void TWidgetLied::InfoInEinstellungen()
{
    const TFrameInfoLied &i = LRV->InfoLied;
    ILiedEditIni &ini = *LRV->LiedIni;
    ini.SetNoTransp(i.NTransp);
    ini.SetNoKB(int(i.NKreuz) + 2 * int(i.NB));
    ini.SetAsTransp(i.GTransp);
    ini.SetAsKB(int(i.GKreuz) + 2 * int(i.GB));
}

QString TWidgetLied::RegionText()
{
    ILiedEditIni &ini = *LRV->LiedIni;
    // A chord set of 0 is replaced by 1 and stored, so asking for the text can change the
    // settings.
    if (ini.GetAsRegion() == 0)
        ini.SetAsRegion(1);
    const int r = ini.GetAsRegion();
    const QString &praefix = GlobalLiedEditionsDaten.RegionalPraefix;
    QString t;
    // The titles apply only to editions whose data name starts with the configured prefix. As two
    // characters are compared with the whole prefix, a prefix of another length matches no longer
    // name. A number outside the title list gives an empty text.
    if (!praefix.isEmpty() && LRV->DataName.left(2).compare(praefix, Qt::CaseInsensitive) == 0)
        t = r >= 0 && r < int(GlobalLiedEditionsDaten.RegionTitel.size())
                ? GlobalLiedEditionsDaten.RegionTitel[std::size_t(r)]
                : QString();
    else
        t = QStringLiteral("Aus Buch");
    // The ampersands mark shortcut keys in captions: "&Nord" is shown as "Nord".
    return t.remove(QLatin1Char('&'));
}

void TWidgetLied::DataChange()
{
    // Without the block, updating the symbols below could come back here through a command and
    // start a rebuild within the rebuild.
    if (!Running || OnBlock || OnBlock2)
        return;
    OnBlock = true;
    LoescheFehler();
    TFrameInfoLied &i = LRV->InfoLied;
    auto [bar, voll] = TransponiereAkkordName(LRV->Orginaltonart, i.NTransp, i.NB, i.NKreuz);
    LRV->TransponierteTonart = bar;
    i.NTonart = voll.substr(0, 8);
    i.GRegion = unicodeToAnsi(RegionText()).toStdString();
    int32_t kapo = 0, region = 0;
    LRV->HoleAkkordeUndCapo(kapo, LRV->Gitarrengriff, region, 255);
    // A capo raises the sound, so the chords are named lower by its frets: with the notes up 2,
    // GTransp 0 and the capo at 2, the sum is 0 and the chord key is the original one.
    auto [gbar, gvoll] = TransponiereAkkordName(LRV->Orginaltonart, i.NTransp + i.GTransp - kapo,
                                                i.GB, i.GKreuz);
    (void)gbar;
    // Keeps what stands before the first hyphen, eight bytes at most. Without a hyphen, find gives
    // npos and substr takes the whole text.
    i.GTonart = gvoll.substr(0, gvoll.find('-')).substr(0, 8);
    // Written before the rebuild, so LiedIni and InfoLied agree while the song is laid out.
    InfoInEinstellungen();
    LiedAufbauen();
    TitelSetzen();
    WgUpdateSymbole();
    regionTitelWeitergeben(Befehl(QStringLiteral("AcZLAnzeigeRegion")));
    OnBlock = false;
}

void TWidgetLied::NotenTransponieren(int32_t Halbtoene)
{
    // Eleven semitones either way reach every key; twelve would be the same key an octave away.
    LRV->InfoLied.NTransp = std::clamp(Halbtoene, -11, 11);
    TransponierungGeaendert();
}

void TWidgetLied::AkkordeTransponieren(int32_t Halbtoene)
{
    LRV->InfoLied.GTransp = std::clamp(Halbtoene, -11, 11);
    TransponierungGeaendert();
}

void TWidgetLied::VorzeichenWaehlen(bool Akkorde, bool Kreuze, bool Ein)
{
    TFrameInfoLied &i = LRV->InfoLied;
    // The two references pick the flag that was clicked and its partner in the same pair.
    // Switching one on clears the partner, switching it off leaves the partner alone, so both can
    // be off. Notes and chords do not affect each other.
    bool &dies = Akkorde ? (Kreuze ? i.GKreuz : i.GB) : (Kreuze ? i.NKreuz : i.NB);
    bool &andere = Akkorde ? (Kreuze ? i.GB : i.GKreuz) : (Kreuze ? i.NB : i.NKreuz);
    dies = Ein;
    if (Ein)
        andere = false;
    TransponierungGeaendert();
}

void TWidgetLied::TransponierungGeaendert()
{
    DataChange();
    TitelSetzen();
}

// --- building and placing

IWerk *TWidgetLied::melodieWerk() const
{
    // Null without melody data or when its work offers no IWerk; the callers test for that.
    return LRV->LiedDatenMusik ? dynamic_cast<IWerk *>(LRV->LiedDatenMusik->Werk) : nullptr;
}

// Builds the whole song anew: it gets the score, creates the streams, decides which texts appear,
// transposes, lays out and places. Commands call it after any change that affects the picture, and
// it relies on LiedIni and InfoLied being up to date.
void TWidgetLied::LiedAufbauen()
{
    if (!LiedEditView || !LRV->LiedDatenMusik)
        return;
    LiedDiagnose = 0;
    QByteArray partitur;
    const std::string andere = LRV->LiedIni->GetAndereMel();
    // The stored answer is a song number, optionally followed by a bar and the path of a score:
    // "12|/tmp/a.cap" reads /tmp/a.cap, while "12" takes the score from the work.
    const std::size_t strich = andere.find('|');
    if (strich != std::string::npos) {
        const QString pfad = ausAnsi(andere.substr(strich + 1));
        const QFileInfo fi(pfad);
        // A file that is absent, too large or unreadable leaves the score empty; the build goes on
        // with it and does not fall back to the work's own score.
        if (fi.isFile() && fi.size() <= kMaxPartiturGroesse) {
            QFile f(pfad);
            if (f.open(QIODevice::ReadOnly))
                partitur = f.readAll();
        }
        CapDatei = fi.fileName();
    } else {
        IWerk *w = melodieWerk();
        ILiedWerk *lw = LRV->LiedDatenMusik->Liedwerk;
        const QString name = ausAnsi(LRV->LiedDatenMusik->Steuer(1)) + QLatin1Char('.')
                             + (lw ? lw->GetScoreFileExtension() : QStringLiteral("cap"));
        // If the work cannot deliver the score, the view keeps its last picture and its last error
        // text.
        if (!w || !schlichterName(name) || !w->HoleTvzDatei2Stream(name, partitur))
            return;
        CapDatei = name;
    }
    LRV->StrophenNurNachNoten = LRV->LiedDatenMusik->HoleStringAnhandAnfangOA(
                                    "\x10StrophenNurNachNoten=", 1)
                                >= std::string("1");
    if (LRV->StrophenNurNachNoten)
        LRV->LiedIni->StrophenNurNachNoten();
    LiedEditView->Error = LRV->ErzeugeStreams(partitur, CapDatei);
    TLiedImFertigFormatTransp &L = *LRV->LiedImFertigFormat;
    TDimensions *d = LRV->LiedIni->PtrDaDimensions();
    auto &s = d->LiedSchrift;
    // SollEin is the user's choice, IstEin what is really set. Entries 1 to 3 follow the choice
    // alone; 4 to 7 also need a text, so that no empty line is laid out.
    for (int n = 1; n <= 3; ++n)
        s[std::size_t(n)].IstEin = s[std::size_t(n)].SollEin;
    s[4].IstEin = s[4].SollEin && !L.Titel.empty();
    s[5].IstEin = s[5].SollEin && !L.Nummer.empty();
    s[6].IstEin = s[6].SollEin && !L.Dichter.empty();
    s[7].IstEin = (s[7].SollEin || !copyrightWahlFamilie()) && !L.Copyright.empty();
    d->MitRand = kfgBool(kbLiedAllgRand);
    // MitRand has to be set before this call, which computes the measures from the settings.
    d->MasseBerechnen();
    L.Transponierung = LRV->InfoLied.NTransp;
    try {
        L.TransponierenAlles();
    } catch (const std::exception &e) {
        // An error from ErzeugeStreams came first and is kept; the later one is dropped.
        if (LiedEditView->Error.empty())
            LiedEditView->Error = std::string(e.what()).substr(0, 255);
    }
    LiedEditView->LiedImFertigFormat = &L;
    LiedEditView->CalcDone = false;
    LiedEditView->update();
    // Calculated now instead of at the next paint, because AnsichtPlatzieren needs the page size.
    LiedEditView->Calc();
    AnsichtPlatzieren();
}

bool TWidgetLied::copyrightWahlFamilie() const
{
    const QString &p = GlobalLiedEditionsDaten.CopyrightWahlPraefix;
    return !p.isEmpty() && LRV->MelodieKompname().left(2) == p;
}

// Gives the view its size in pixels from the page size, the zoom mode and the room in ScrollBox.
// In the two fitting modes it also derives ZoomFaktor from the result, so that a later zoom step
// starts from the size on the screen.
void TWidgetLied::AnsichtPlatzieren()
{
    if (!LRV || !LRV->LiedIni || !LiedEditView || !GlobalState.FKfg)
        return;
    TDimensions *d = LRV->LiedIni->PtrDaDimensions();
    d->MitRand = kfgBool(kbLiedAllgRand);
    d->MasseBerechnen();
    // The page sides are divisors below, so neither may be 0.
    if (d->XSize == 0)
        d->XSize = 100;
    if (d->YSize == 0)
        d->YSize = 100;
    const int dpi = screen() ? int(screen()->logicalDotsPerInchX()) : 96;
    // Whole pixels per centimetre: 96 dpi gives 37. A page of 21000 hundredths of a millimetre, 21
    // cm, is then 37 * 21000 / 1000 = 777 pixels wide at 100 %.
    const int64_t c = int64_t(dpi) * 100 / 254;
    const int64_t bw = std::max<int64_t>(1, c * d->XSize / 1000);
    const int64_t bh = c * d->YSize / 1000;
    const int W = ScrollBox->width(), H = ScrollBox->height();
    const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int64_t w = 0, h = 0;
    switch (LRV->ZoomMode) {
    case TZoomMode::seite:
        // Fits the height first and falls back to the width if the page gets too broad. With a box
        // of 814 by 614 and a page of 21000 by 29700, h is 600 and w 424, which fits; the zoom
        // becomes 424 * 100 / 777 = 54.
        h = H - 14;
        w = h * d->XSize / d->YSize;
        if (w > W - 14) {
            w = W - 14;
            h = w * d->YSize / d->XSize;
        }
        LRV->ZoomFaktor = double(w * 100 / bw);
        break;
    case TZoomMode::breite:
        // Room for the vertical scroll bar is taken off whether or not it shows, so the width does
        // not change when the bar appears.
        w = W - s - 11;
        h = w * d->YSize / d->XSize;
        LRV->ZoomFaktor = double(w * 100 / bw);
        break;
    case TZoomMode::zoom:
        w = std::llround(double(bw) * LRV->ZoomFaktor / 100);
        h = std::llround(double(bh) * LRV->ZoomFaktor / 100);
        break;
    }
    // With the margin of 10 added below, the surface stays within 32767 pixels.
    w = std::clamp<int64_t>(w, 1, 32757);
    h = std::clamp<int64_t>(h, 1, 32757);
    // A direction that the mode has already fitted gets no scroll bar; only free zoom can need the
    // horizontal one.
    ScrollBox->setHorizontalScrollBarPolicy(
        LRV->ZoomMode == TZoomMode::zoom ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    ScrollBox->setVerticalScrollBarPolicy(
        LRV->ZoomMode == TZoomMode::seite ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    // Five pixels on each side of the song, which matches the position given to the view.
    Flaeche->resize(int(w) + 10, int(h) + 10);
    LiedEditView->setGeometry(5, 5, int(w), int(h));
}

void TWidgetLied::TitelSetzen()
{
    if (LRV->LiedDatenStrophen && LRV->LiedDatenMusik)
        SetWgTitel(LRV->GetCaption(), true);
}

// --- zoom

void TWidgetLied::ZoomAnwenden()
{
    WgUpdateSymbole();
    AnsichtPlatzieren();
    ZoomHinweisSetzen();
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkUpdateSymbole();
}

void TWidgetLied::ZoomHinweisSetzen()
{
    QString t;
    switch (LRV->ZoomMode) {
    case TZoomMode::seite:
        t = QStringLiteral("Ganze Seite");
        break;
    case TZoomMode::breite:
        t = QStringLiteral("Seitenbreite");
        break;
    case TZoomMode::zoom:
        t = QString::number(std::lround(LRV->ZoomFaktor)) + QLatin1Char('%');
        break;
    }
    setToolTip(QStringLiteral("Zoom: ") + t);
}

void TWidgetLied::AcAGanzeSeiteExecute()
{
    // Only a starting value here: AnsichtPlatzieren replaces it with the percentage that fits the
    // page.
    LRV->ZoomFaktor = 100;
    LRV->ZoomMode = TZoomMode::seite;
    ZoomAnwenden();
}

void TWidgetLied::AcASeitenbreiteExecute()
{
    LRV->ZoomFaktor = 100;
    LRV->ZoomMode = TZoomMode::breite;
    ZoomAnwenden();
}

void TWidgetLied::AcAOrginalExecute()
{
    LRV->ZoomFaktor = 100;
    LRV->ZoomMode = TZoomMode::zoom;
    ZoomAnwenden();
}

void TWidgetLied::AcAGrossExecute()
{
    LRV->ZoomMode = TZoomMode::zoom;
    // Two steps double the size: 100, 141.4, 200. After a fitted page the step starts from the
    // percentage computed for it, for example from 54 to 76.
    LRV->ZoomFaktor = std::min(LRV->ZoomFaktor * std::sqrt(2.0), 3200.0);
    ZoomAnwenden();
    // Repeated steps by the square root of 2 leave rounding errors. The factor is snapped to
    // exactly 100 because the check mark of AcAOriginal compares with ==.
    if (std::abs(LRV->ZoomFaktor - 100) < 0.1)
        LRV->ZoomFaktor = 100;
}

void TWidgetLied::AcAKleinExecute()
{
    LRV->ZoomMode = TZoomMode::zoom;
    // Below 2 % the factor is no longer reduced, so the page cannot shrink away to nothing.
    if (LRV->ZoomFaktor >= 2)
        LRV->ZoomFaktor /= std::sqrt(2.0);
    ZoomAnwenden();
    if (std::abs(LRV->ZoomFaktor - 100) < 0.1)
        LRV->ZoomFaktor = 100;
}

// --- commands

void TWidgetLied::AcBKopierenExecute()
{
    if (!GlobalState.FKfg)
        return;
    const bool rand = GlobalState.FKfg->GetBool(kbLiedAllgRand);
    // LiedAufbauen reads the margin from the global configuration, so it is switched off there for
    // the copy. Afterwards the old value is put back and the song built again for the screen.
    GlobalState.FKfg->SetBool(kbLiedAllgRand, false);
    LiedAufbauen();
    if (LiedEditView)
        LiedEditView->ClipboardCopyWmf();
    GlobalState.FKfg->SetBool(kbLiedAllgRand, rand);
    LiedAufbauen();
}

void TWidgetLied::AcBDruckenExecute()
{
    if (!LiedEditView || !LRV->LiedImFertigFormat)
        return;
    // Declared before the preview, which keeps a pointer to it, and so destroyed after it.
    QPicture bild;
    DruckvorschauTexteSetzen();
    TDlgDruckvorschau vorschau(this);
    vorschau.Typ = dvLied;
    TDimensions *d = LRV->LiedIni->PtrDaDimensions();
    const TSeitenlayout &s = d->Seitenlayout;
    // The margins go to the print job, so the picture itself is laid out without them; otherwise
    // they would be added twice.
    vorschau.PrintJob->setPageMargins(QMarginsF(s.RandLinks, s.RandOben, s.RandRechts, s.RandUnten),
                                      QPageLayout::Millimeter);
    vorschau.Titel = LRV->GetDruckname();
    d->MitRand = false;
    d->MasseBerechnen();
    TLiedImFertigFormatTransp &L = *LRV->LiedImFertigFormat;
    L.MitRandIst = false;
    // A song that asks for a margin has a different layout without it, so the view has to
    // calculate again, both here and after the recording.
    if (L.MitRandSoll)
        LiedEditView->CalcDone = false;
    try {
        LiedEditView->MakeEmfSpeicher(bild);
    } catch (const std::exception &e) {
        // The preview still opens after an error, with whatever the picture holds by then.
        MeldungFehler(QString::fromLocal8Bit(e.what()));
    }
    vorschau.MetaFile = &bild;
    L.MitRandIst = L.MitRandSoll;
    if (L.MitRandSoll)
        LiedEditView->CalcDone = false;
    vorschau.exec();
    // Printing has changed MitRand in the settings shared with the view. The rebuild sets it from
    // the configuration again.
    LiedAufbauen();
}

void TWidgetLied::AkkordeUmgeschaltet()
{
    if (TVeskAction *a = Befehl(QStringLiteral("AcBLAkkorde")))
        a->setChecked(LRV->LiedIni->GetStueckAsEin());
    LRV->InfoLied.GEin = LRV->LiedIni->GetStueckAsEin();
    LRV->InfoLied.GAus = !LRV->InfoLied.GEin;
    // The melody data is fetched again before the rebuild, which reads its control fields.
    LRV->HoleLiedDatenMusik();
    LiedAufbauen();
    WgUpdateSymbole();
}

void TWidgetLied::AcBLAkkordeExecute()
{
    // Switched in LiedIni directly, since InfoInEinstellungen does not carry GEin.
    // AkkordeUmgeschaltet then brings the button and InfoLied into line.
    LRV->LiedIni->SetStueckAsEin(!LRV->LiedIni->GetStueckAsEin());
    AkkordeUmgeschaltet();
}

void TWidgetLied::AcBLAkkordeRegionExecute()
{
    if (!LRV->LiedDatenMusik)
        return;
    TAkkordsymboleDlg dlg(this);
    dlg.Init(LRV->LiedIni, LRV->LiedDatenMusik.get(), this);
    if (dlg.exec() == QDialog::Accepted) {
        // The dialog works on LiedIni. InfoLied must be read from it first, or DataChange would
        // write the old values back over the user's choice.
        InfoAusEinstellungen();
        DataChange();
    }
}

void TWidgetLied::AcBLStrophenExecute()
{
    if (!LRV->LiedDatenStrophen || LRV->LiedDatenStrophen->VersAnzahl() == 0)
        return;
    TStrophenDlg dlg(this);
    dlg.Init(LRV->LiedIni, LRV->LiedDatenStrophen.get());
    if (dlg.exec() == QDialog::Accepted) {
        // Saved at once after OK, while other changes are saved when the window is cleared up.
        LRV->LiedIni->IniWrite();
        LiedAufbauen();
    }
}

void TWidgetLied::AcBLDarstellungExecute()
{
    TDimensions *d = LRV->LiedIni ? LRV->LiedIni->PtrDaDimensions() : nullptr;
    if (!GlobalKonfigurationsDialogZeigen || !d) {
        NochNichtVerfuegbar(QStringLiteral("Der Einstellungsdialog"), LRV->DlgTitelZusatz);
    } else {
        // A schema with strophes or texts among its elements leaves no choice of voices.
        const std::string schema =
            LRV->LiedImFertigFormat ? LRV->LiedImFertigFormat->Systemschema : std::string();
        d->StimmenauswahlDeaktiviert = std::any_of(schema.begin(), schema.end(),
                                                   [](char c) { return c >= 'a' && c <= 'z'; });
        d->SystemSchema = schema;
        TKonfigurationsDlgAufruf aufruf;
        aufruf.Owner = this;
        aufruf.DlgTyp = kdtLied;
        // The dialog gets the live dimensions and not a copy, so OnChanged only has to rebuild to
        // show a change while the dialog is open.
        aufruf.XLiedDimensions = d;
        aufruf.DlgTitelZusatz = LRV->DlgTitelZusatz;
        aufruf.OnChanged = [this] { LiedAufbauen(); };
        GlobalKonfigurationsDialogZeigen(aufruf);
    }
    LiedAufbauen();
    AkkordeUmgeschaltet();
}

void TWidgetLied::AcBLAndereMelodieExecute()
{
    QString nr = ausAnsi(LRV->OrgTextNr).toUpper();
    // For the title only: a space goes in front of the first digit that follows another character,
    // so "EG12" becomes "EG 12".
    for (int i = 1; i < nr.size(); ++i)
        if (nr[i].isDigit() && !nr[i - 1].isDigit()) {
            nr.insert(i, QLatin1Char(' '));
            break;
        }
    const QString titel = QStringLiteral("Für das Lied ") + nr + QStringLiteral(" andere Melodie");
    QString antwort = ausAnsi(LRV->LiedIni->GetAndereMel());
    bool ok = false;
    if (GlobalEingabeAbfrage)
        ok = GlobalEingabeAbfrage(titel, QStringLiteral("Liednummer"), antwort);
    else
        antwort = QInputDialog::getText(this, titel, QStringLiteral("Liednummer"),
                                        QLineEdit::Normal, antwort, &ok);
    if (ok)
        AcBLAndereMelodie(antwort);
}

void TWidgetLied::AcBLAndereMelodie(const QString &Antwort)
{
    std::string nr = unicodeToAnsi(Antwort.trimmed()).toStdString();
    // The whole answer is stored, including a path behind the bar, because LiedAufbauen takes the
    // file from it. Only the part before the bar selects the melody data.
    LRV->LiedIni->SetAndereMel(nr);
    if (nr.empty())
        nr = LRV->OrgTextNr;
    nr = nr.substr(0, nr.find('|'));
    // An answer like "|/tmp/a.cap" has no number, so the song's own number is used together with
    // the foreign score. An empty answer goes back to the song's own melody.
    if (nr.empty())
        nr = LRV->OrgTextNr;
    LRV->LiedDatenMusik->SetLiedNr(nr);
    // A number that is not found is tried once more as its first variant: "12" becomes "12a". If
    // that fails too, the error remains and is shown at the end.
    if (HoleFehler() != 0) {
        LoescheFehler();
        LRV->LiedDatenMusik->SetLiedNr(nr + "a");
    }
    LRV->HoleLiedDatenMusik();
    TitelSetzen();
    LiedAufbauen();
    ZeigeUndLoescheFehler(this);
}

// --- playback

QString TWidgetLied::werkDatei(const QString &Name)
{
    IWerk *w = melodieWerk();
    if (!w || !schlichterName(Name))
        return {};
    const QString ordner = tempOrdner();
    // The work may hand out a file where it lies or extract it into the folder. The path
    // comparison below records only the second kind, so a work's own file is not deleted even when
    // the work is kept in the temporary folder.
    const QString datei = w->HoleTvzDatei(ordner, Name, true);
    if (datei.isEmpty())
        return {};
    // Extracted into the temporary folder by this call: the window's own file.
    if (QFileInfo(datei).absolutePath() == QFileInfo(ordner).absoluteFilePath()
        && QFileInfo(datei).absoluteFilePath()
               != QFileInfo(w->Dateisuchen(Name)).absoluteFilePath())
        ErzeugteDateien.insert(QFileInfo(datei).absoluteFilePath());
    return datei;
}

void TWidgetLied::loescheWennErzeugt(const QString &Datei)
{
    const QString f = QFileInfo(Datei).absoluteFilePath();
    // remove tells whether the path was listed, so a file of the work is left alone. Paths are
    // entered in absolute form and have to be looked up the same way.
    if (ErzeugteDateien.remove(f))
        QFile::remove(f);
}

// Fetches the file of the work and starts it. A MIDI file is first rewritten as a temporary copy
// with the current transposition and speed; other audio plays as it is. The timer is started or
// stopped according to the result.
void TWidgetLied::abspielen(const QString &Name, bool MitMeldungen)
{
    QString datei = werkDatei(Name);
    if (!datei.isEmpty()
        && QFileInfo(datei).suffix().compare(QLatin1String("mid"), Qt::CaseInsensitive) == 0) {
        // The name must end in .mid, since the player picks its back end by the suffix. Automatic
        // removal is off because the file has to outlive this block; ErzeugteDateien takes over
        // its deletion.
        QTemporaryFile kopie(QDir(tempOrdner()).filePath(QStringLiteral("liedXXXXXX.mid")));
        kopie.setAutoRemove(false);
        QString ziel;
        if (kopie.open()) {
            ziel = QFileInfo(kopie.fileName()).absoluteFilePath();
            kopie.close();
            ErzeugteDateien.insert(ziel);
        }
        bool ok = false;
        if (!ziel.isEmpty()) {
            try {
                const uint8_t r = TransponiereMidiDatei(
                    datei, ziel, int8_t(LRV->LiedIni->GetNoTransp()), LRV->InfoLied.NSpeedPosition);
                // Notes folded by octaves into the MIDI range still play.
                ok = (r & ~MidiNoteGefaltet) == 0;
            } catch (...) {
                ok = false;
            }
        }
        // An extracted original has done its work once the copy has been tried, whether or not the
        // copy succeeded.
        loescheWennErzeugt(datei);
        // A copy of four bytes or fewer counts as failed even if no error was reported.
        if (ok && QFileInfo(ziel).size() > 4) {
            datei = ziel;
        } else {
            loescheWennErzeugt(ziel);
            // After a failed copy, the unchanged file is played only if it belongs to the work. An
            // extracted one has just been deleted, so the name is cleared and the second message
            // below applies.
            if (ErzeugteDateien.contains(QFileInfo(datei).absoluteFilePath())
                || !QFileInfo::exists(datei))
                datei.clear();
        }
    }
    bool gestartet = false;
    if (!datei.isEmpty() && QFileInfo::exists(datei)) {
        MediaPlayer->FileName = datei;
        if (MediaPlayer->Open() && MediaPlayer->Play())
            gestartet = true;
        else {
            // Closing frees the device and the file, so that the copy can be deleted.
            MediaPlayer->Close();
            loescheWennErzeugt(datei);
            if (MitMeldungen)
                zeigeInfo(this, QStringLiteral(
                                    "Bitte beenden Sie erst das Abspielen im anderen Fenster."));
        }
    } else if (MitMeldungen) {
        zeigeInfo(this,
                  QStringLiteral(
                      "Aus technischen Gründen ist eine akustische Wiedergabe nicht möglich."));
    }
    WgUpdateSymbole();
    if (gestartet)
        Timer1->start();
    else
        Timer1->stop();
}

void TWidgetLied::AcBLAbspielenExecute()
{
    if (!LRV->LiedDatenMusik)
        return;
    ILiedWerk *lw = LRV->LiedDatenMusik->Liedwerk;
    // Without a song work the extension falls back to "mid", and with it to the transposed copy in
    // abspielen.
    const QString ext = lw ? lw->GetAudioFileExtension() : QStringLiteral("mid");
    abspielen(ausAnsi(LRV->LiedDatenMusik->Steuer(1)) + QLatin1Char('.') + ext, true);
}

void TWidgetLied::AcBLAbspielen1Execute()
{
    if (!LRV->LiedDatenMusik)
        return;
    abspielen(ausAnsi(LRV->LiedDatenMusik->Steuer(1)) + QStringLiteral("_1.mid"), true);
}

void TWidgetLied::AcBLPauseExecute()
{
    MediaPlayer->Pause();
    WgUpdateSymbole();
}

void TWidgetLied::AcBLStopExecute()
{
    if (!MediaPlayer)
        return;
    // The name is copied because the file can be deleted only after Close, and FileName is cleared
    // at the end.
    const QString datei = MediaPlayer->FileName;
    MediaPlayer->Stop();
    MediaPlayer->Close();
    if (LRV) {
        WgUpdateSymbole();
        LRV->InfoLied.NPlayPosition = 0;
    }
    Timer1->stop();
    if (!datei.isEmpty())
        loescheWennErzeugt(datei);
    MediaPlayer->FileName.clear();
}

void TWidgetLied::Timer1Timer()
{
    // A length of 0 ends playback at once; it is also what a closed player reports.
    if (MediaPlayer->Length() == 0) {
        AcBLStopExecute();
        return;
    }
    // A finished MIDI file reports its full length as its position, so this test covers the
    // natural end.
    if (MediaPlayer->Position() >= MediaPlayer->Length()) {
        AcBLStopExecute();
    } else if (TVeskAction *a = Befehl(QStringLiteral("AcZLTrackBarSpeed"))) {
        a->setVisible(false);
    }
    WgUpdateSymbole();
}

// --- states

void TWidgetLied::WgAktionenAktualisieren()
{
    if (!LRV || !LRV->LiedIni)
        return;
    TFrameInfoLied &i = LRV->InfoLied;
    i.GRegion = unicodeToAnsi(RegionText()).toStdString();
    const bool familie = copyrightWahlFamilie();
    const TMpMode mode = MediaPlayer->Mode();
    // A paused piece counts as busy: the play commands stay disabled, and Pause is the command
    // that resumes.
    const bool busy = mode == TMpMode::mpPlaying || mode == TMpMode::mpPaused;
    const bool offen = MediaPlayer->DeviceID() != 0;
    i.NEnabledPlay = !busy;
    i.NEnabledPlay1 = !busy && LRV->KannMelodieAbspielen;
    i.NEnabledPause = offen && busy;
    i.NDownPause = offen && mode == TMpMode::mpPaused;
    i.NEnabledStop = offen && busy;
    i.NSpeedVisible = !offen || !busy;
    const int64_t laenge = MediaPlayer->Length();
    // A percentage, formed in 64 bits before it is narrowed: tick 480 of 1920 gives 25. The test
    // for a positive length prevents a division by zero.
    i.NPlayPosition = offen && laenge > 0 ? int32_t(MediaPlayer->Position() * 100 / laenge) : 0;
    auto a = [this](const char *n) { return Befehl(QString::fromLatin1(n)); };
    auto check = [&](const char *n, bool c) {
        if (TVeskAction *x = a(n)) {
            x->setCheckable(true);
            x->setChecked(c);
        }
    };
    auto enable = [&](const char *n, bool e) {
        if (TVeskAction *x = a(n))
            x->setEnabled(e);
    };
    auto text = [&](const char *n, const std::string &t) {
        if (TVeskAction *x = a(n))
            x->SetXValueStr(ausAnsi(t));
    };
    auto zahl = [&](const char *n, int32_t v) {
        if (TVeskAction *x = a(n))
            x->SetXValueInt(v);
    };
    check("AcAGanzeSeite", LRV->ZoomMode == TZoomMode::seite);
    check("AcASeitenbreite", LRV->ZoomMode == TZoomMode::breite);
    check("AcAOriginal", LRV->ZoomMode == TZoomMode::zoom && LRV->ZoomFaktor == 100);
    // Larger and smaller are steps and not states, so they are not shown as pressed.
    check("AcAGross", false);
    check("AcAKlein", false);
    // Enables everything first; the exceptions have to follow this loop or it would undo them.
    for (const char *n : kBefehle)
        enable(n, true);
    enable("AcBLAbspielen", i.NEnabledPlay);
    enable("AcBLAbspielen1", i.NEnabledPlay1);
    enable("AcBLPause", i.NEnabledPause);
    check("AcBLPause", i.NDownPause);
    if (TVeskAction *p = a("AcBLPause"))
        p->SetzeCheckedInMainForm();
    enable("AcBLStop", i.NEnabledStop);
    check("AcBLAkkorde", i.GEin);
    text("AcZLAnzeigeCapo", i.GCapo);
    text("AcZLAnzeigeRegion", i.GRegion);
    if (TVeskAction *r = a("AcZLAnzeigeRegion"))
        r->setText(ausAnsi(i.GRegion));
    text("AcZLAnzeigeTonart", i.NTonart);
    text("AcZLAnzeigeTonartAkkord", i.GTonart);
    check("AcZLRadioButtonTonart1", i.NKreuz);
    check("AcZLRadioButtonTonart2", i.NB);
    check("AcZLRadioButtonTonart1GE", i.GKreuz);
    check("AcZLRadioButtonTonart2GE", i.GB);
    zahl("AcZLSpinEditTonart", i.NTransp);
    zahl("AcZLSpinEditTonartGE", i.GTransp);
    zahl("AcZLProgressBarPlay", i.NPlayPosition);
    if (TVeskAction *p = a("AcZLProgressBarPlay")) {
        p->setVisible(true);
        p->setEnabled(!familie && !i.NSpeedVisible);
    }
    zahl("AcZLTrackBarSpeed", i.NSpeedPosition);
    if (TVeskAction *t = a("AcZLTrackBarSpeed")) {
        t->setVisible(true);
        t->setEnabled(!familie && i.NSpeedVisible);
    }
}

void TWidgetLied::WgFocusErhalten()
{
    TFrameWidgetBase::WgFocusErhalten();
    // The main window's controls show the window in use, so on getting the focus this one hands
    // over its own state again.
    WgAktionenAktualisieren();
    WgUpdateSymbole();
    regionTitelWeitergeben(Befehl(QStringLiteral("AcZLAnzeigeRegion")));
}

void TWidgetLied::WgAufraeumen()
{
    // A window that never opened a song has nothing to save.
    if (!LRV || !LRV->LiedIni || !Running)
        return;
    InfoInEinstellungen();
    LRV->LiedIni->IniWrite();
    LRV->InfoLied.NSpeedVisible = true;
    WgAktionenAktualisieren();
    // The callback places the view through this object; clearing it keeps a late resize from
    // reaching a window that is being closed.
    ScrollBox->OnResize = nullptr;
    // The score is read into memory and never written to the temporary
    // folder; the window's files go when it does.
    CapDatei.clear();
}

// Saves the container and the reference, not the song itself; WgLoad opens the song again from the
// reference.
void TWidgetLied::WgStore(IBibStream &S)
{
    WgStoreContainer(S);
    WgStoreVerweisInfo(S, OrgInfo);
}

void TWidgetLied::WgLoad(IBibStream &S)
{
    if (!S.CheckVersion(QStringLiteral("11.00.05.04")))
        return;
    // The order has to match WgStore: first the container, then the reference. If the version test
    // fails, neither is read.
    WgLoadContainer(S);
    TVerweisInfo info;
    WgLoadVerweisInfo(S, info);
    WgOeffneVerweis(info);
}

void TWidgetLied::wheelEvent(QWheelEvent *e)
{
    QScrollBar *v = ScrollBox->verticalScrollBar();
    // Each event moves by one single step, however far the wheel was turned; a negative delta
    // scrolls down.
    v->setValue(v->value() + (e->angleDelta().y() < 0 ? v->singleStep() : -v->singleStep()));
    AnsichtPlatzieren();
    e->accept();
}

void TWidgetLied::mousePressEvent(QMouseEvent *e)
{
    setFocus();
    if (GlobalFensterKomm)
        GlobalFensterKomm->FkKorrigiereFocus();
    TFrameWidgetBase::mousePressEvent(e);
}

void RegistriereLiedWidget()
{
    WidgetFactorySicherstellen();
    GlobalWidgetFactory->RegisterWidgetClass(
        wtLied, [](QWidget *AOwner) -> TFrameWidgetBase * { return new TWidgetLied(AOwner); });
    // The callback gives false for a widget that is no song window. Otherwise it returns Running,
    // which LiedOeffnen sets after loading without an error.
    GlobalLiedVerweisOeffnen = [](IWidget &Widget, const TVerweisInfo &Info) {
        auto *w = dynamic_cast<TWidgetLied *>(&Widget);
        if (!w)
            return false;
        w->WgOeffneVerweis(Info);
        return w->Running;
    };
}
