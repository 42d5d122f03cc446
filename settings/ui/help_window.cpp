/*
 * Shows help topics as HTML and keeps the trail of visited topics for the back command. A request
 * from outside enters through ZeigeHilfeAnAddHistoryMitFu, which brings the compiled help up to
 * date in FHilfedaten and then takes the same path as links, contents and search:
 * ZeigeHilfeAnAddHistory, then ZeigeHilfeAn. Back and the text size call ZeigeHilfeAn directly,
 * since they must not lengthen the history. FHilfedaten can be null, before the first request or
 * after HilfeGeaendert, and its users check for that. The surrounding window supplies the help
 * folder in NachCreate, without which an outside request does nothing.
 */
#include "settings/ui/help_window.h"

#include "bibhandler/handler/bib_handler.h"
#include "core/language.h"
#include "core/program_state.h"
#include "core/vocabulary/last_error.h"
#include "settings/help_html.h"
#include "settings/help_work.h"
#include "settings/ui/help_index_dialog.h"
#include "settings/ui/help_manager.h"
#include "settings/ui/language_text.h"
#include "shell/availability.h"
#include "shell/ui/help_hooks.h"
#include "shell/ui/html_widget.h"
#include "shell/ui/window_communication.h"
#include "textengine/format/file_access.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

TFrameOnlineHilfe::TFrameOnlineHilfe(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameOnlineHilfe1"));
    setFocusPolicy(Qt::StrongFocus);
    AcHInhaltsverzeichnis = aktion("AcHInhaltsverzeichnis", QStringLiteral("&Inhalt"),
                                   &TFrameOnlineHilfe::AcHInhaltsverzeichnisExecute);
    AcHHilfeAnwenden = aktion("AcHHilfeAnwenden", QStringLiteral("Hilfe zur &Hilfe"),
                              &TFrameOnlineHilfe::AcHHilfeAnwendenExecute);
    AcHZurueck = aktion("AcHZurueck", QStringLiteral("&Zurück"),
                        &TFrameOnlineHilfe::AcHZurueckExecute);
    AcBKopieren = aktion("AcBKopieren", QStringLiteral("&Kopieren"),
                         &TFrameOnlineHilfe::AcBKopierenExecute);
    AcBDrucken = aktion("AcBDrucken", QStringLiteral("&Drucken"),
                        &TFrameOnlineHilfe::AcBDruckenExecute);
    AcHSuchen = aktion("AcHSuchen", QStringLiteral("&Suchen"),
                       &TFrameOnlineHilfe::AcHSuchenExecute);
    // The three size actions get no method here, because GroesseSetzen has to know which of them
    // was triggered; the loop below connects them with that action as argument.
    AcAOriginal = aktion("AcAOriginal", QStringLiteral("&Normale Größe"), nullptr);
    AcAGross = aktion("AcAGross", QStringLiteral("&Groß"), nullptr);
    AcAKlein = aktion("AcAKlein", QStringLiteral("K&lein"), nullptr);
    for (QAction *a : {AcAOriginal, AcAGross, AcAKlein})
        connect(a, &QAction::triggered, this, [this, a] { GroesseSetzen(a); });
    AcHZurueck->setEnabled(false);

    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(0, 0, 0, 0);
    auto *leiste = new QHBoxLayout;
    haupt->addLayout(leiste);
    auto knopf = [this, leiste](const char *Name, QAction *A) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(Name));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setDefaultAction(A);
        leiste->addWidget(b);
        return b;
    };
    BitBtnInhaltsverzeichnis = knopf("BitBtnInhaltsverzeichnis", AcHInhaltsverzeichnis);
    BitBtnSuche = knopf("BitBtnSuche", AcHSuchen);
    BitBtnZurueck = knopf("BitBtnZurueck", AcHZurueck);
    BitBtnDrucken = knopf("BitBtnDrucken", AcBDrucken);
    BitBtnKopieren = knopf("BitBtnKopieren", AcBKopieren);
    BitBtnHilfeZurHilfe = knopf("BitBtnHilfeZurHilfe", AcHHilfeAnwenden);
    leiste->addStretch();
    // The French caption of the search button needs the room.
    if (TLang::IstFranzoesisch())
        BitBtnSuche->setStyleSheet(QStringLiteral("QToolButton { margin: 2px; padding: 2px; }"));

    HTMLViewer = new THTMLViewer(this);
    HTMLViewer->document()->setDefaultFont(QFont(QStringLiteral("Segoe UI")));
    HTMLViewer->OnHotSpotClick = [this](const QString &Src, bool &Handled) {
        HTMLViewerHotSpotClick(Src, Handled);
    };
    HTMLViewer->OnImageRequest = [this](const QString &Src) { return HTMLViewerImageRequest(Src); };
    // The filter catches the menu key and the focus change, which arrive at the viewer and not at
    // the frame.
    HTMLViewer->installEventFilter(this);
    haupt->addWidget(HTMLViewer, 1);
    setFocusProxy(HTMLViewer);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addActions({AcHInhaltsverzeichnis, AcHHilfeAnwenden, AcHZurueck});
    PopupMenu->addSeparator();
    PopupMenu->addActions({AcBKopieren, AcBDrucken, AcHSuchen});
    PopupMenu->addSeparator();
    PopupMenu->addActions({AcAOriginal, AcAGross, AcAKlein});
    HTMLViewer->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(HTMLViewer, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &P) { PopupMenu->popup(HTMLViewer->mapToGlobal(P)); });
    groessenAktualisieren();
}

TFrameOnlineHilfe::~TFrameOnlineHilfe() = default;

// Makes an action owned by the frame. The method runs first and nachBefehl after it, so the
// buttons show the state the command left behind. With a null method the action stays unconnected
// and the caller connects it.
QAction *TFrameOnlineHilfe::aktion(const char *Name, const QString &Text,
                                   void (TFrameOnlineHilfe::*Ausfuehren)())
{
    auto *a = new QAction(Text, this);
    a->setObjectName(QString::fromLatin1(Name));
    if (Ausfuehren)
        connect(a, &QAction::triggered, this, [this, Ausfuehren] {
            (this->*Ausfuehren)();
            nachBefehl();
        });
    return a;
}

// Gives the focus back to the page after a click on a button or link, so that the keyboard works
// on the text again.
void TFrameOnlineHilfe::nachBefehl()
{
    HTMLViewer->setFocus();
    KnoepfeAktualisieren();
}

// The page on display and the history stay. Until the next ZeigeHilfeAnAddHistoryMitFu opens the
// help again, ZeigeHilfeAn returns at once and pictures without a component come back empty.
void TFrameOnlineHilfe::HilfeGeaendert() { FHilfedaten.reset(); }

void TFrameOnlineHilfe::ZeigeHilfeAnAddHistoryMitFu(const QString &Topic,
                                                    const QByteArray &Verfuegbarkeit, bool AlsTitel)
{
    if (HilfeVerzeichnis.isEmpty())
        return;
    // FHilfedaten is passed along to be filled or renewed and may still be null afterwards, hence
    // the check below.
    HilfeKompilieren(HilfeVerzeichnis, Verfuegbarkeit, FHilfedaten);
    QString topic = Topic;
    if (FHilfedaten) {
        FHilfedaten->SetFunktionsstufe(Verfuegbarkeit);
        // The new symbols need all three: a configuration, a symbol design above 0 and the
        // availability flag.
        FHilfedaten->NeueSymbole = GlobalState.FKfg && GlobalState.FKfg->GetInt(kiSymbolDesign) > 0
                                   && GlobalVerfuegbar[vfgWindowsNT];
        if (AlsTitel) {
            // A title that is not found leaves the given text in place, which is then tried as a
            // topic identifier.
            const QString kennung = FHilfedaten->TopicAnhandTitel(Topic);
            if (!kennung.isEmpty())
                topic = kennung;
        }
    }
    ZeigeHilfeAnAddHistory(topic);
}

// Renders the topic at the size held in FHilfedaten and leaves the history alone. Without help
// data the viewer keeps its present page.
void TFrameOnlineHilfe::ZeigeHilfeAn(const QString &Topic)
{
    if (!FHilfedaten)
        return;
    QString html = FHilfedaten->HilfeZuHTML(Topic);
    if (TLang::IstLangSchweizerisch()) {
        html = TLang::Schweizerisch(html);
        html.replace(QLatin1String("&szlig"), QLatin1String("ss"));
    }
    HTMLViewer->setHtml(html);
}

void TFrameOnlineHilfe::ZeigeHilfeAnAddHistory(const QString &Topic)
{
    ZeigeHilfeAn(Topic);
    // Showing the same topic twice in a row adds one entry: A, B, B gives [A, B], whereas A, B, A
    // gives [A, B, A]. The last entry is thus the topic on display, which GroesseSetzen relies on.
    if (History.isEmpty() || History.last() != Topic)
        History.append(Topic);
    AcHZurueck->setEnabled(History.size() > 1);
    KnoepfeAktualisieren();
}

// Setting the default action again copies its current text and enabled state to the button, even
// though the pairing never changes.
void TFrameOnlineHilfe::KnoepfeAktualisieren()
{
    const std::pair<QToolButton *, QAction *> knoepfe[] = {
        {BitBtnInhaltsverzeichnis, AcHInhaltsverzeichnis},
        {BitBtnSuche, AcHSuchen},
        {BitBtnZurueck, AcHZurueck},
        {BitBtnDrucken, AcBDrucken},
        {BitBtnKopieren, AcBKopieren},
        {BitBtnHilfeZurHilfe, AcHHilfeAnwenden}};
    for (const auto &[b, a] : knoepfe)
        b->setDefaultAction(a);
}

void TFrameOnlineHilfe::AcHInhaltsverzeichnisExecute()
{
    ZeigeHilfeAnAddHistory(HilfeThemaAnhandKontext(0));
}

void TFrameOnlineHilfe::AcHHilfeAnwendenExecute()
{
    ZeigeHilfeAnAddHistory(HilfeThemaAnhandKontext(1));
}

// Shows the entry before the last and then drops the last: [A, B, C] shows B and leaves [A, B].
// Going through ZeigeHilfeAnAddHistory would append B instead, and the next step back would return
// to C. The first topic is never removed, so there is always a page to show.
void TFrameOnlineHilfe::AcHZurueckExecute()
{
    if (History.size() < 2)
        return;
    ZeigeHilfeAn(History.at(History.size() - 2));
    History.removeLast();
    AcHZurueck->setEnabled(History.size() > 1);
}

void TFrameOnlineHilfe::AcBDruckenExecute()
{
    // The HTML view's printing: the print dialog, then the chosen pages or all.
    THtmlHelper(HTMLViewer, this).AcBDruckenExecute();
}

// Copies the selection, or the whole page when nothing is selected. In the second case the cursor
// is put back afterwards, which also removes the selection made by selectAll.
void TFrameOnlineHilfe::AcBKopierenExecute()
{
    QTextCursor c = HTMLViewer->textCursor();
    if (c.hasSelection()) {
        HTMLViewer->copy();
        return;
    }
    const int position = c.position();
    HTMLViewer->selectAll();
    HTMLViewer->copy();
    c.setPosition(position);
    HTMLViewer->setTextCursor(c);
}

void TFrameOnlineHilfe::AcHSuchenExecute()
{
    THilfeIndexDlg dlg(this);
    dlg.setWindowIcon(window()->windowIcon());
    // The dialog only borrows the help data; the frame remains the owner, and the pointer may be
    // null.
    dlg.Hilfedaten = FHilfedaten.get();
    dlg.setWindowTitle(HilfeFensterTitel + QStringLiteral(" - ")
                       + SprachtextOderVorgabe(120800000, dlg.windowTitle()));
    // A help request from inside the dialog opens a window of its own.
    const QPointer<QWidget> fenster = GlobalHilfeFenster;
    // While this is null, the HilfeGeaendert hook does not find this frame either, so the data
    // lent to the dialog is not freed through it.
    GlobalHilfeFenster = nullptr;
    const int r = dlg.exec();
    GlobalHilfeFenster = fenster;
    // OK shows the chosen topic, Retry the topic of context 2; any other result leaves the page as
    // it is.
    if (r == mrOk)
        ZeigeHilfeAnAddHistory(dlg.GewaehlerterTopic);
    else if (r == mrRetry)
        ZeigeHilfeAnAddHistory(HilfeThemaAnhandKontext(2));
}

// Stores the size in the help data and renders the last topic again. Without help data there is
// nowhere to keep the size, and groessenAktualisieren goes back to normal.
void TFrameOnlineHilfe::GroesseSetzen(QAction *Gewaehlt)
{
    if (FHilfedaten)
        FHilfedaten->Size = Gewaehlt == AcAGross ? sGross : Gewaehlt == AcAKlein ? sKlein : sNormal;
    groessenAktualisieren();
    if (!History.isEmpty())
        ZeigeHilfeAn(History.last());
    nachBefehl();
}

// The action of the size in use is disabled, which also tells the user which one is active.
void TFrameOnlineHilfe::groessenAktualisieren()
{
    const THilfeSize s = FHilfedaten ? FHilfedaten->Size : sNormal;
    AcAOriginal->setEnabled(s != sNormal);
    AcAGross->setEnabled(s != sGross);
    AcAKlein->setEnabled(s != sKlein);
}

void TFrameOnlineHilfe::HTMLViewerHotSpotClick(const QString &Src, bool &Handled)
{
    // Set before the kind of link is known, so the viewer is told for every link that it was dealt
    // with here.
    Handled = true;
    switch (HilfeLinkArt(Src)) {
    case THilfeLinkArt::Programm:
    case THilfeLinkArt::WindowsHilfe:
        // Help pages never start programs or the Windows help.
        ExterneHilfeNichtVerfuegbar(Src.section(QLatin1Char('/'), -1));
        break;
    case THilfeLinkArt::Dokument: {
        // Only the document itself is opened, never a file that merely
        // carries ".pdf" in its name.
        const QString datei = Src.section(QLatin1Char('/'), 1);
        // The part before the first slash is the component, the rest the file: "Abc/Band.pdf"
        // gives "Abc" and "Band.pdf". A link without a slash gives an empty file name, so the
        // message shows the whole link.
        if (!datei.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            ExterneHilfeNichtVerfuegbar(datei.isEmpty() ? Src : datei);
        else if (GlobalFensterKomm)
            GlobalFensterKomm->FkExterneHilfeAufrufen(Src.section(QLatin1Char('/'), 0, 0), datei);
        break;
    }
    case THilfeLinkArt::Thema:
        ZeigeHilfeAnAddHistory(Src.trimmed());
        break;
    }
    nachBefehl();
}

QByteArray TFrameOnlineHilfe::HTMLViewerImageRequest(const QString &Src)
{
    // Splits at the first slash: "Abc/bild.png" asks the component "Abc" for "bild.png", and plain
    // "bild.png" is looked up in the open help. With "Abc/x/bild.png" the name still holds a slash
    // and is refused below.
    const qsizetype schraeg = Src.indexOf(QLatin1Char('/'));
    const QString komponente = schraeg < 0 ? QString() : Src.left(schraeg);
    const QString name = schraeg < 0 ? Src : Src.mid(schraeg + 1);
    // A picture is a file of one folder or archive, named by the page.
    if (!isSafeRelativeName(name) || name.contains(QLatin1Char('/'))
        || name.contains(QLatin1Char('\\')))
        return {};
    QByteArray bild;
    if (komponente.isEmpty()) {
        if (FHilfedaten)
            FHilfedaten->HoleTvzDatei2Stream(name, bild);
    } else if (TBibHandler *h = GlobalBibHandler) {
        // Number 0 means that no component of this name was found; like a null work, it leaves the
        // picture empty.
        if (const uint8_t u = h->SucheUebersAnhandKompname(komponente))
            if (IWerk *w = h->Get_Werk(u))
                w->HoleTvzDatei2Stream(name, bild);
    }
    // A picture that cannot be found is no failure of the help page, so an error left by the
    // lookup is cleared.
    LoescheFehler();
    // The list and the returned array share the same bytes, as QByteArray copies only on write.
    if (!bild.isEmpty())
        ImageStreams.push_back(bild);
    return bild;
}

void TFrameOnlineHilfe::focusInEvent(QFocusEvent *E)
{
    QFrame::focusInEvent(E);
    HTMLViewer->setFocus();
    groessenAktualisieren();
}

bool TFrameOnlineHilfe::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == HTMLViewer && Event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Menu) {
        // The menu key opens the menu at the mouse pointer; the key is consumed so that the viewer
        // does not act on it as well.
        PopupMenu->popup(QCursor::pos());
        return true;
    }
    // The help data may have been replaced since the last visit, so the size actions are read
    // afresh. The event itself goes on to the viewer.
    if (Watched == HTMLViewer && Event->type() == QEvent::FocusIn)
        groessenAktualisieren();
    return QFrame::eventFilter(Watched, Event);
}

// --- the window --------------------------------------------------------------------------------

TFormVeskHelp::TFormVeskHelp(QWidget *parent) : TLanguageForm(parent)
{
    setObjectName(QStringLiteral("FormVeskHelp"));
    // A window of its own with a taskbar button, also when it has an owner.
    setWindowFlag(Qt::Window);
    // Closing just hides the window, so the history, the text size and the open help data are
    // still there when it is shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    FrameOnlineHilfe1 = new TFrameOnlineHilfe(this);
    setCentralWidget(FrameOnlineHilfe1);
    resize(720, 640);
}

// Has to run before the first topic is requested: ZeigeHilfeAnAddHistoryMitFu returns without
// showing anything while HilfeVerzeichnis is empty.
void TFormVeskHelp::NachCreate()
{
    FrameOnlineHilfe1->HilfeVerzeichnis = GlobalState.folder(vt7Hilfe);
    FrameOnlineHilfe1->KnoepfeAktualisieren();
}

void TFormVeskHelp::keyPressEvent(QKeyEvent *E)
{
    // Escape closes the window only without a modifier; other keys go to the base form.
    if (E->key() == Qt::Key_Escape && E->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    TLanguageForm::keyPressEvent(E);
}
