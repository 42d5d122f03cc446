// Keys, mouse, navigation, synchronisation and hand-overs of the text display.

#include "bibhandler/ui/moving_text_display.h"

#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/passage_helpers.h"
#include "bibhandler/display/reference_actions.h"
#include "bibhandler/export/word_processor_transfer.h"
#include "core/code_pages.h"
#include "core/configuration_record.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/vocabulary/last_error.h"
#include "textengine/format/verse_text_buffer.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// One string for the whole program, so a change of the letters reaches every display at once.
QString &navigationLetters()
{
    static QString s = QStringLiteral("BKVZ");
    return s;
}

bool configFlag(TKfgBooleans K) { return GlobalState.FKfg && GlobalState.FKfg->GetBool(K); }

constexpr int kDragTimerMs = 30;

} // namespace

QString TMoveTextAnzeige::Navigationsbuchstaben() { return navigationLetters(); }

void TMoveTextAnzeige::SetzeNavigationsbuchstaben(const QString &S)
{
    // A text with fewer than four characters is ignored and the old letters stay. Upper case is
    // needed because tasteGedrueckt compares the letters with Qt key codes, which are those of the
    // capitals.
    if (S.size() >= 4)
        navigationLetters() = S.left(4).toUpper();
}

TMoveTextAnzeige::TMoveTextAnzeige(QWidget *AOwner) : TVorTextAnzeige(AOwner)
{
    Timer = false;
    TodoByTimer = 0;
    FTimer.setInterval(kDragTimerMs);
    connect(&FTimer, &QTimer::timeout, this, [this] { timerSchritt(); });
    // Without tracking, Qt reports moves only while a button is down, and the hover branch of
    // mouseMoveEvent would not run.
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
}

void TMoveTextAnzeige::DoPaint()
{
    if (!GlobalBibHandler)
        return;
    TVorTextAnzeige::DoPaint();
    // Runs after each paint but does its work only when the current passage has changed since the
    // last time.
    AutomatischeInfoVerweise();
    LoescheFehler();
}

bool TMoveTextAnzeige::event(QEvent *E)
{
    // Help requests belong to the display, not to its form.
    if (E->type() == QEvent::WhatsThis || E->type() == QEvent::QueryWhatsThis)
        return true;
    return TVorTextAnzeige::event(E);
}

// Common frame of the navigation commands: old errors are cleared and pending paints done before
// the step works on AO, and the display is updated afterwards. With FehlerLassen an error set by
// the step is not cleared here, so the caller can read it after the command.
template<typename F> void TMoveTextAnzeige::navigiere(F &&Schritt, bool FehlerLassen)
{
    LoescheFehler();
    PendingPaints();
    Schritt(*AO);
    if (!FehlerLassen)
        LoescheFehler();
    UpdateAll();
}

void TMoveTextAnzeige::GoAList()
{
    navigiere([](TAnzObj &a) { a.GoAList(); });
}
void TMoveTextAnzeige::GoNList(int n)
{
    navigiere([n](TAnzObj &a) { a.GoNList(n); });
}
void TMoveTextAnzeige::GoVList(int n)
{
    navigiere([n](TAnzObj &a) { a.GoVList(n); });
}
void TMoveTextAnzeige::GoNVers()
{
    navigiere([](TAnzObj &a) { a.GoNVers(); });
}
void TMoveTextAnzeige::GoVVers()
{
    navigiere([](TAnzObj &a) { a.GoVVers(); });
}
void TMoveTextAnzeige::GoNZeile()
{
    navigiere([](TAnzObj &a) { a.GoNZeile(); });
}
void TMoveTextAnzeige::GoVZeile()
{
    navigiere([](TAnzObj &a) { a.GoVZeile(); });
}
void TMoveTextAnzeige::GoNKapitel()
{
    navigiere([](TAnzObj &a) { a.GoNKapitel(); });
}
void TMoveTextAnzeige::GoVKapitel()
{
    navigiere([](TAnzObj &a) { a.GoVKapitel(); });
}
void TMoveTextAnzeige::GoNBuch()
{
    navigiere([](TAnzObj &a) { a.GoNBuch(); });
}
void TMoveTextAnzeige::GoVBuch()
{
    navigiere([](TAnzObj &a) { a.GoVBuch(); });
}
void TMoveTextAnzeige::GoNSeite()
{
    navigiere([](TAnzObj &a) { a.GoPgDn(); });
}
void TMoveTextAnzeige::GoVSeite()
{
    navigiere([](TAnzObj &a) { a.GoPgUp(); });
}
void TMoveTextAnzeige::GoTop()
{
    navigiere([](TAnzObj &a) { a.GoTop(); });
}
void TMoveTextAnzeige::GoBottom()
{
    navigiere([](TAnzObj &a) { a.GoBottom(); });
}
void TMoveTextAnzeige::GoNAusg()
{
    navigiere([](TAnzObj &a) { a.GoNAusg(); }, true);
}
void TMoveTextAnzeige::GoVAusg()
{
    navigiere([](TAnzObj &a) { a.GoVAusg(); }, true);
}
void TMoveTextAnzeige::GoDAusg()
{
    navigiere([](TAnzObj &a) { a.GoDAusg(); }, true);
}

void TMoveTextAnzeige::HervorhebungAnlegen(int Nr)
{
    AO->HervorhebungAnlegen(Nr);
    LoescheFehler();
    SetAllTo();
    UpdateAllButSyncronize();
}

void TMoveTextAnzeige::HervorhebungLoeschen(int Nr)
{
    AO->HervorhebungLoeschen(Nr);
    LoescheFehler();
    SetAllTo();
    UpdateAllButSyncronize();
}

void TMoveTextAnzeige::WMUser_Syncronize(intptr_t LParam)
{
    auto *sender = reinterpret_cast<TMoveTextAnzeige *>(LParam);
    // A display does not follow itself, and one with Syncronize off ignores the message.
    if (!Syncronize || !GlobalBibHandler || !sender || sender == this)
        return;
    TAnzObj &a = *AO;
    // The answer is kept in a variable so that an error set by the query can be cleared before the
    // early return.
    const bool nicht = GlobalBibHandler->IstTis(a.goAkt.St.U, tis2NSynchronize);
    LoescheFehler();
    if (nicht)
        return;
    // The sender's passage is converted into this display's translation, and U is then set to the
    // own one again, so following another display changes the place but not the translation shown.
    TStelle st = StelleInUebersetzung(sender->AO->goAkt.St, a.goAkt.St.U);
    st.U = a.goAkt.St.U;
    LoescheFehler();
    a.GotoStelle(st);
    LoescheFehler();
    UpdateAllButSyncronize();
}

void TMoveTextAnzeige::DoPopup(bool, QPoint Pos)
{
    (void)Pos;
    // The handler gets only the display, not the position; it can tell what was clicked from
    // PopupBalken, PopupText and PopupKey, so these must be set before this call.
    if (OnDoKontext)
        OnDoKontext(this);
}

// The menu is opened by the right button's release and by the menu key. Accepting the event here
// keeps Qt from passing it on to the parent widget.
void TMoveTextAnzeige::contextMenuEvent(QContextMenuEvent *E) { E->accept(); }

// --- keys ---------------------------------------------------------------------------

void TMoveTextAnzeige::nachBewegung(bool Shift)
{
    // Follows each handled key: the display is brought up to date, CMark then gets the Shift state
    // for the marking, and the second update shows the outcome.
    UpdateAll();
    AO->CMark(Shift);
    UpdateAll();
}

// Handles keys by their code, in this order: menu key, navigation letters, cursor keys, reference
// letters. True means that the caller still has to run nachBewegung; false lets it try the typed
// character next.
bool TMoveTextAnzeige::tasteGedrueckt(QKeyEvent *E)
{
    TAnzObj &a = *AO;
    const bool strg = E->modifiers() & Qt::ControlModifier;
    const bool shift = E->modifiers() & Qt::ShiftModifier;
    const int key = E->key();
    if (key == Qt::Key_Menu) {
        const QPoint p = mapToGlobal(CaretRect().topLeft());
        PopupBalken = false;
        PopupText = false;
        PopupKey = true;
        DoPopup(false, p);
        // The menu key moves nothing, so it reports false to keep nachBewegung from running;
        // keyPressEvent recognises the key itself and accepts it.
        return false;
    }
    const QString nav = Navigationsbuchstaben();
    for (int i = 0; i < 4 && i < nav.size(); ++i) {
        // The position in the string decides the unit, the letter only the key. With BKVZ, K goes
        // to the next chapter and Ctrl+K to the previous one. Since this loop comes first, a
        // navigation letter is not available as a reference letter below: B steps books and does
        // not reach the range A to I.
        if (key != nav[i].toUpper().unicode())
            continue;
        switch (i) {
        case 0:
            strg ? a.GoVBuch() : a.GoNBuch();
            break;
        case 1:
            strg ? a.GoVKapitel() : a.GoNKapitel();
            break;
        case 2:
            strg ? a.GoVVers() : a.GoNVers();
            break;
        default:
            strg ? a.GoVZeile() : a.GoNZeile();
            break;
        }
        return true;
    }
    // Scroll Lock is not read on this platform: the arrows move the cursor.
    const bool rollen = false;
    switch (key) {
    case Qt::Key_Space:
        a.MarkSingle(shift, strg);
        return true;
    case Qt::Key_PageUp:
        strg ? a.KapitelAnfang() : a.GoPgUp();
        return true;
    case Qt::Key_PageDown:
        strg ? a.KapitelEnde() : a.GoPgDn();
        return true;
    case Qt::Key_End:
        strg ? a.CLastLine() : a.CEnde();
        return true;
    case Qt::Key_Home:
        strg ? a.CFirstLine() : a.CPos1();
        return true;
    case Qt::Key_Left:
        strg ? a.WortLinks() : a.CLeft();
        return true;
    case Qt::Key_Right:
        strg ? a.WortRechts() : a.CRight();
        return true;
    case Qt::Key_Up:
        rollen ? a.GoVZeile() : a.CUp();
        return true;
    case Qt::Key_Down:
        rollen ? a.GoNZeile() : a.CDown();
        return true;
    default:
        break;
    }
    // Reference letters are passed on as two characters, a control character and the letter: A
    // gives code 3 and a small a, Shift+A gives code 5 and a capital A.
    if ((key >= Qt::Key_A && key <= Qt::Key_I) || key == Qt::Key_O || key == Qt::Key_R) {
        const QChar buchstabe = QChar(char16_t(key));
        if (shift)
            ParallelVerweis(QString(QChar(char16_t(5))) + buchstabe.toUpper());
        else
            ParallelVerweis(QString(QChar(char16_t(3))) + buchstabe.toLower());
        return true;
    }
    return false;
}

bool TMoveTextAnzeige::zeichenEingegeben(QKeyEvent *E)
{
    const QString t = E->text();
    // Keys without text, such as a modifier alone, and input of several characters are no commands
    // here.
    if (t.size() != 1)
        return false;
    const bool shift = E->modifiers() & Qt::ShiftModifier;
    // Shift turns a step through the list from one entry into ten.
    const int schritt = shift ? 10 : 1;
    TAnzObj &a = *AO;
    switch (t[0].unicode()) {
    case u'#': {
        // Sends the passage of the cursor line to the main window as a list with one entry. It
        // returns false because the cursor has not moved; keyPressEvent accepts the key by its
        // text instead.
        const TEZInfo &z = cursorZeile(ctMarke);
        auto erg = NeuesErgebnisStd();
        auto l = std::make_unique<TOperatorenStellenListe>();
        l->PutLastEinzel(a.Konvertiert(z.Stelle));
        erg->SetListe(std::move(l));
        sendeErgebnis(WM_USER + 2, 0, erg);
        return false;
    }
    case u'*':
    case u'j':
        a.GoAList();
        break;
    case u'+':
    case u'k':
        a.GoNList(schritt);
        break;
    case u'-':
    case u'm':
        a.GoVList(schritt);
        break;
    default:
        return false;
    }
    nachBewegung(shift);
    return true;
}

// Tries the key code first and the typed character second; only what neither takes goes to the
// base class. Errors are cleared between the stages, so a failed step at the edge of a text leaves
// nothing behind for the next command.
void TMoveTextAnzeige::keyPressEvent(QKeyEvent *E)
{
    LoescheFehler();
    PendingPaints();
    const bool shift = E->modifiers() & Qt::ShiftModifier;
    bool erledigt = tasteGedrueckt(E);
    if (erledigt) {
        nachBewegung(shift);
        LoescheFehler();
        E->accept();
        return;
    }
    if (E->key() == Qt::Key_Menu) {
        E->accept();
        return;
    }
    LoescheFehler();
    erledigt = zeichenEingegeben(E);
    LoescheFehler();
    if (erledigt || E->text() == QLatin1String("#"))
        E->accept();
    else
        TVorTextAnzeige::keyPressEvent(E);
}

// --- mouse --------------------------------------------------------------------------

namespace {
TWMMouse mouseOf(QMouseEvent *E)
{
    return TWMMouse{E->position().toPoint(), E->modifiers(), E->buttons()};
}
} // namespace

void TMoveTextAnzeige::stoppeTimer()
{
    FTimer.stop();
    Timer = false;
}

// A left press places the cursor, sets or changes the marking and then asks for the reference
// under it. The order matters: SetCursorToMouse fills Mouse, from which the marking below is made.
void TMoveTextAnzeige::mousePressEvent(QMouseEvent *E)
{
    if (E->button() != Qt::LeftButton) {
        TVorTextAnzeige::mousePressEvent(E);
        return;
    }
    activateWindow();
    setFocus(Qt::MouseFocusReason);
    PendingPaints();
    stoppeTimer();
    TodoByTimer = 0;
    const TWMMouse m = mouseOf(E);
    const bool rand = imRand(m.Pos);
    setCursor(rand ? Qt::ArrowCursor : Qt::IBeamCursor);
    SetCursorToMouse(msDown, m);
    // Set before Parallel is called below, because Parallel may end the drag again by clearing it.
    MouseDown = true;
    TAnzObj &a = *AO;
    const TEZInfo &z = cursorZeile(ctMarke);
    // A press in the margin marks whole passages, one in the text marks a stretch within it.
    a.Mark.SubTextMode = !rand;
    a.Mark.R2L = z.TB.XbR2L;
    const bool strg = m.Keys & Qt::ControlModifier;
    const bool shift = m.Keys & Qt::ShiftModifier;
    const TStelle st = a.Konvertiert(Mouse.Stelle);
    if (rand && strg) {
        // Ctrl in the margin toggles a single passage: if the marked list already answers for it
        // with something other than nicht, it is taken out, otherwise it is added.
        TOperatorenStellenListe *l = a.Mark.Erg ? a.Mark.Erg->GetListe() : nullptr;
        if (l && l->ContainsAME(st) != nicht)
            a.MarkStelleWeg(st);
        else
            a.MarkStelleDazu(st);
    } else if (shift) {
        a.MarkDazu(Mouse.Stelle, Mouse.Pos, Mouse.Nr);
    } else {
        a.MarkStart(!rand, Mouse.Stelle, Mouse.Nr, Mouse.Pos);
    }
    LoescheFehler();
    UpdateAll();
    Parallel(besitzerWidget(), azInfo);
    LoescheFehler();
    // Text info is asked for only in the text, not in the margin. With kbTextinfoStrg set it also
    // needs Ctrl; without it a plain click is enough.
    if (!rand && (strg || !configFlag(kbTextinfoStrg)))
        AufrufenTextinfo();
    LoescheFehler();
    a.OldXP = TTextPos{Mouse.Stelle, Mouse.Pos, Mouse.Nr};
}

void TMoveTextAnzeige::mouseMoveEvent(QMouseEvent *E)
{
    // Relaxed order is enough for a plain flag that does not announce other data.
    GlobalMausBewegt.store(true, std::memory_order_relaxed);
    const TWMMouse m = mouseOf(E);
    if (!MouseDown) {
        TodoByTimer = 0;
        if (!GlobalBibHandler || GlobalBibHandler->AnzBib() == 0)
            return;
        setCursor(imRand(m.Pos) ? Qt::ArrowCursor : Qt::IBeamCursor);
        if (configFlag(kbMaushand)) {
            TAnzObj &a = *AO;
            // Hovering borrows the cursor: CT is switched to the mouse so that the reference
            // lookup works at the pointer, and afterwards CT and the saved caret are put back.
            // Without this a mere mouse move could shift the caret of the marking.
            const TPoint alt = a.Curs[ctMarke];
            a.CT = ctMouse;
            SetCursorToMouse(msOther, m);
            if (Parallel(besitzerWidget(), azMaushand))
                setCursor(Qt::PointingHandCursor);
            // Holding Ctrl keeps the info from changing while the mouse travels over other
            // references.
            if (configFlag(kbNebenfBeiMaushand) && GlobalVfgMausHand
                && !(m.Keys & Qt::ControlModifier))
                Parallel(besitzerWidget(), azInfo);
            a.CT = ctMarke;
            a.Curs[ctMarke] = alt;
        }
        LoescheFehler();
        return;
    }
    // The button is up although the drag was not ended, so its release went elsewhere; the drag is
    // finished now as if it had arrived.
    if (!(m.Buttons & Qt::LeftButton)) {
        loslassen(m);
        return;
    }
    // Above the widget scrolls back (2), below it forward (1), inside not at all (0). At a height
    // of 400, y 399 is still inside and 400 already below.
    if (m.Pos.y() < 0)
        TodoByTimer = 2;
    else if (m.Pos.y() >= height())
        TodoByTimer = 1;
    else
        TodoByTimer = 0;
    if (TodoByTimer != 0) {
        // Starting a running QTimer begins its interval anew, so moves arriving faster than every
        // 30 ms would hold the scrolling off; the flag prevents that.
        if (!Timer) {
            FTimer.start();
            Timer = true;
        }
    } else {
        stoppeTimer();
    }
    SetCursorToMouse(msOther, m);
    AO->MarkDazu(Mouse.Stelle, Mouse.Pos, Mouse.Nr);
    LoescheFehler();
    UpdateAll();
}

// Scrolls one line per tick while the pointer is held outside, when no mouse events need arrive;
// LastMouseMsg takes their place.
void TMoveTextAnzeige::timerSchritt()
{
    SetCursorToMouse(msOther, LastMouseMsg);
    if (TodoByTimer == 1)
        AO->GoNZeile();
    else if (TodoByTimer == 2)
        AO->GoVZeile();
    else
        return;
    LoescheFehler();
    SetAllTo();
    PendingPaints();
    // After scrolling another line lies under the same pointer position, so the cursor is placed
    // anew before the marking is extended to it.
    SetCursorToMouse(msOther, LastMouseMsg);
    AO->MarkDazu(Mouse.Stelle, Mouse.Pos, Mouse.Nr);
    LoescheFehler();
    UpdateAll();
}

// Ends a drag, called by the release and by a move that finds the button already up. Stopping the
// timer first keeps a later tick from scrolling or extending the finished marking.
void TMoveTextAnzeige::loslassen(const TWMMouse &M)
{
    PendingPaints();
    stoppeTimer();
    TodoByTimer = 0;
    const bool war = MouseDown;
    SetCursorToMouse(msOther, M);
    TAnzObj &a = *AO;
    if (war && !imRand(M.Pos) && a.Mark.IstMarkiert)
        a.MarkDazu(Mouse.Stelle, Mouse.Pos, Mouse.Nr);
    // A text marking that starts and ends at the same place of the same passage is just a click.
    // It is dropped and its list emptied, so that PutStellenListe falls back to the display's own
    // list.
    if (a.Mark.SubTextMode && a.Mark.IstMarkiert && a.Mark.Von.Stelle == a.Mark.Bis.Stelle
        && a.Mark.Von.Pos.InTextOM == a.Mark.Bis.Pos.InTextOM) {
        a.Mark.SubTextMode = false;
        a.Mark.IstMarkiert = false;
        if (a.Mark.Erg)
            a.Mark.Erg->Clear();
        a.ToBalken = true;
        a.ToDraw = true;
    }
    MouseDown = false;
    LoescheFehler();
    UpdateAll();
}

void TMoveTextAnzeige::mouseReleaseEvent(QMouseEvent *E)
{
    const TWMMouse m = mouseOf(E);
    if (E->button() == Qt::LeftButton) {
        loslassen(m);
        return;
    }
    if (E->button() == Qt::RightButton) {
        const bool rand = imRand(m.Pos);
        setCursor(rand ? Qt::ArrowCursor : Qt::IBeamCursor);
        SetCursorToMouse(msOther, m);
        // Margin and text exclude each other here, and PopupKey is reset so that a previous menu
        // key does not count.
        PopupBalken = rand;
        PopupText = !rand;
        PopupKey = false;
        DoPopup(false, mapToGlobal(m.Pos));
        return;
    }
    TVorTextAnzeige::mouseReleaseEvent(E);
}

void TMoveTextAnzeige::mouseDoubleClickEvent(QMouseEvent *E)
{
    if (E->button() != Qt::LeftButton) {
        TVorTextAnzeige::mouseDoubleClickEvent(E);
        return;
    }
    // The first click of the pair may already have asked for text info, which is withdrawn before
    // the reference is followed.
    StoppenTextinfo();
    SetCursorToMouse(msOther, mouseOf(E));
    Parallel(besitzerWidget(), azVerweis);
    if (HoleFehler() != 0)
        ZeigeUndLoescheFehler(this);
}

// --- hand-overs ----------------------------------------------------------------------

IVerweisinfoWidget *TMoveTextAnzeige::besitzerWidget() const
{
    // Gives null when the parent is no IVerweisinfoWidget.
    return dynamic_cast<IVerweisinfoWidget *>(parent());
}

// LParam carries the address of the shared pointer itself, so the receiver has to read it as a
// pointer to std::shared_ptr and copy that if it wants to keep the result.
void TMoveTextAnzeige::sendeErgebnis(uint32_t Msg, uint32_t WParam, std::shared_ptr<IErgebnis> Erg)
{
    // The address is valid only while the message is handled.
    SendeAnHauptfenster(Msg, WParam, reinterpret_cast<intptr_t>(&Erg));
}

TVerweisInfo TMoveTextAnzeige::verweisBeiCaret(TypSC Tc) const
{
    TVerweisInfo info;
    info.Clear();
    info.Widget = besitzerWidget();
    info.tc = Tc;
    info.AnzTyp = 5;
    // Clear comes first and the request fields next, since the lookup gets them in the same record
    // that it fills.
    AO->HoleVerweisBeiCaret(info);
    return info;
}

// Looks up the reference at the caret and returns the host's answer; mouseMoveEvent shows the
// pointing hand when that is true. Without a host it is false.
bool TMoveTextAnzeige::Parallel(IVerweisinfoWidget *AWidget, TypSC atc)
{
    TVerweisInfo info = verweisBeiCaret(atc);
    info.Widget = AWidget;
    if (atc == azCursor)
        return false;
    // A secondary window passes on info requests only for references of type D.
    if (atc == azInfo && isNebenfenster && info.VTyp != QChar(u'D'))
        return false;
    if (MouseDown && info.FText.contains(QLatin1String(".lzk"))) {
        // A modal learning check follows: end the drag first.
        stoppeTimer();
        MouseDown = false;
        if (QWidget::mouseGrabber() == this)
            releaseMouse();
    }
    if (!GlobalTextDisplayHost)
        return false;
    return GlobalTextDisplayHost->FkParallel(info);
}

// Looks up the passages for the given marker string and sends them if there are any. Kinds 1 and 3
// go out as WM_USER + 1, kind 2 as WM_USER + 2; any other kind leaves msg at 0 and nothing is
// sent.
void TMoveTextAnzeige::ParallelVerweis(const QString &S)
{
    auto r = NeuesErgebnisStd();
    int art = 0;
    AO->HoleVerweisErg(art, *r, S);
    const int fehler = HoleFehler();
    uint32_t msg = 0;
    if (art == 1 || art == 3)
        msg = WM_USER + 1;
    else if (art == 2)
        msg = WM_USER + 2;
    TOperatorenStellenListe *l = r->GetListe();
    // Error 63 does not stop the hand-over. It is cleared before sending, so the receiver does not
    // find it set; any other error stays.
    if ((fehler == 0 || fehler == 63) && l && l->Count() > 0 && msg != 0) {
        if (fehler == 63)
            LoescheFehler();
        sendeErgebnis(msg, 0, r);
    }
    if (HoleFehler() == 63)
        LoescheFehler();
}

// Gathers the references found in all listed passages and opens them as one new result. The marked
// passages are taken if there are any, otherwise the display's own list.
void TMoveTextAnzeige::AlleVerweisstellenParallel()
{
    TBibHandler *h = GlobalBibHandler;
    if (!h)
        return;
    TAnzObj &a = *AO;
    TOperatorenStellenListe *l = nullptr;
    if (a.Mark.IstMarkiert && a.Mark.Erg)
        l = a.Mark.Erg->GetListe();
    else if (a.ErgSL)
        l = a.ErgSL->GetListe();
    if (!l || l->Count() == 0)
        return;
    if (!FrageBeiVielenStellen(this, *l, 50))
        return;
    LoescheFehler();
    // The passages are put out as text, converted to Unicode and freed of their markings; only the
    // references collected from that remain.
    const QByteArray bin = h->StellenlisteAsBinString(*l, nullptr, ArtMaske(4) | ArtMaske(15),
                                                      true);
    LoescheFehler();
    const QString text = VerweisstellenSammeln(MarkierungenEntfernen(ansiToUnicode(bin)));
    if (text.trimmed().isEmpty())
        return;
    uint8_t u = a.goAkt.St.U;
    // A translation with the flag tis2FremdParSt is not used for the new list; another one is
    // looked up, in a way that depends on its Bible number.
    if (h->IstTis(u, tis2FremdParSt)) {
        if (h->BibNrAnhandUebers(u) == 53)
            u = h->SucheUebersAnhandBibNr(1);
        else
            u = h->ErsteUebersIstTis(2, tisNVerweisBibel, false);
    }
    LoescheFehler();
    auto r = NeuesErgebnisStd();
    r->SetQuelle(QStringLiteral("#Stelle(") + text + QLatin1Char(')'));
    auto liste = std::make_unique<TOperatorenStellenListe>();
    QString angabe = text;
    TStelle def = TStelle::Create(u, 255, 255, 255);
    h->StellenAngabe2ListeU(angabe, def, *liste, 0);
    LoescheFehler();
    r->SetListe(std::move(liste));
    // History and main window get the same result object, so its source and list must be complete
    // before this point.
    if (GlobalTextDisplayHost)
        GlobalTextDisplayHost->FkAddVerlauf(r);
    sendeErgebnis(WM_USER + 1, 0, r);
}

void TMoveTextAnzeige::AutomatischeInfoVerweise()
{
    TBibHandler *h = GlobalBibHandler;
    const TStelle st = AO->goAkt.St;
    if (!h || st == AutomatischeInfoVerweiseLetzteStelle)
        return;
    // Remembered before the option is checked, so switching the option on takes effect only with
    // the next change of passage.
    AutomatischeInfoVerweiseLetzteStelle = st;
    if (!configFlag(kbAutoverweise))
        return;
    auto senden = [](TVerweisInfo &info) {
        if (!info.FText.isEmpty() && GlobalTextDisplayHost)
            GlobalTextDisplayHost->FkSendAppInfo(info);
    };
    // Each lookup starts with a fresh record, so nothing found for a picture can turn up in the
    // request for a map or a Bible.
    auto neu = [&]() {
        TVerweisInfo info;
        info.Clear();
        info.Widget = besitzerWidget();
        info.AufSt = st;
        info.St = st;
        return info;
    };
    if (!AutomatischeInfoVerweiseGrafikAussetzen) {
        LoescheFehler();
        TVerweisInfo info = neu();
        h->HoleInfoVerweisGrafik(st, info);
        senden(info);
    }
    // The two suspend flags hold for one round only. They are reset here, not when the passage is
    // unchanged or the option is off, and so wait for the next round that gets this far.
    AutomatischeInfoVerweiseGrafikAussetzen = false;
    if (!AutomatischeInfoVerweiseKarteAussetzen) {
        LoescheFehler();
        TVerweisInfo info = neu();
        h->HoleInfoVerweisKarte(st, info);
        senden(info);
    }
    AutomatischeInfoVerweiseKarteAussetzen = false;
    if (!isNebenfenster) {
        LoescheFehler();
        TVerweisInfo info = neu();
        h->HoleInfoVerweisBibel(st, info);
        senden(info);
    }
    LoescheFehler();
}

void TMoveTextAnzeige::AufrufenTextinfo()
{
    if (!configFlag(kbTextinfo) || !GlobalVfgRecherche)
        return;
    LoescheFehler();
    const TVerweisInfo info = verweisBeiCaret(azBegriff);
    TTextinfoParameter p;
    p.Stelle = info.AufSt;
    p.Wort = TextinfoWort(info);
    if (GlobalTextDisplayHost)
        GlobalTextDisplayHost->FkTextinfo(p);
}

void TMoveTextAnzeige::StoppenTextinfo()
{
    if (!configFlag(kbTextinfo) || !GlobalVfgRecherche)
        return;
    // Uses the same call as a real request, but with translation 0 and no word.
    TTextinfoParameter p;
    p.Stelle = TStelle::Create(0, 255, 255, 255);
    p.Wort.clear();
    if (GlobalTextDisplayHost)
        GlobalTextDisplayHost->FkTextinfo(p);
}

// Sends the marked passages, or without a marking the display's whole list, with AndereUebers as
// WParam. With neither, no message goes out.
void TMoveTextAnzeige::PutStellenListe(bool Extern)
{
    TAnzObj &a = *AO;
    const uint32_t msg = Extern ? WM_USER + 22 : WM_USER + 21;
    if (a.Mark.IstMarkiert && a.Mark.Erg) {
        if (a.Mark.SubTextMode) {
            // The list grew while dragging: hand over exactly the marked range.
            auto l = std::make_unique<TOperatorenStellenListe>();
            l->SetModeBereich(true);
            l->PutLastBereich(TStellenBereich::Create(a.Mark.Von.Stelle, a.Mark.Bis.Stelle));
            // Replaces the list in the marking itself, so whoever reads Mark.Erg afterwards also
            // finds the single range. Dragging from verse 3 to verse 7 leaves one range from 3 to
            // 7.
            a.Mark.Erg->SetListe(std::move(l));
        }
        sendeErgebnis(msg, a.AndereUebers, a.Mark.Erg);
        return;
    }
    if (a.ErgSL)
        sendeErgebnis(msg, a.AndereUebers, a.ErgSL);
}
