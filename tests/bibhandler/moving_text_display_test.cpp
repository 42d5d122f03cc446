// Keys and mouse move the text display; synchronised displays follow one
// another through the posted message; the hand-overs reach the main window.

#include "tests/bibhandler/display_fixture.h"

#include "bibhandler/display/reference_actions.h"
#include "bibhandler/ui/display_history.h"
#include "core/configuration_record.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "tests/support/event_waits.h"

#include <QApplication>

namespace {

// The main window as the displays see it: records what it gets and passes
// the synchronise message on to every display it knows.
struct Hauptfenster : TextDisplayHost {
    // Held as raw pointers and not owned. A display in this list must still exist when WM_USER + 3
    // is delivered, which is why TearDown runs the event queue before it destroys d and e.
    std::vector<TTextAnzeige *> anzeigen;
    struct Nachricht {
        uint16_t msg;
        uint16_t wparam;
        // The ranges are copied out of the result's list while the message is being handled, so a
        // test can compare them later without keeping the result itself.
        std::vector<TStellenBereich> bereiche;
        QString quelle;
    };
    std::vector<Nachricht> nachrichten;
    std::vector<TVerweisInfo> parallel;
    std::vector<TTextinfoParameter> textinfo;
    std::vector<TVerweisInfo> appInfo;
    int verlauf = 0;
    // One answer for whichever widget asks: either both displays count as active at once or
    // neither does.
    bool mdiAktiv = false;
    // Becomes the return value of FkParallel; the hover test switches it to tell the display that
    // a reference is being shown.
    bool zeigt = false;

    // Puts this object into two globals, one for direct calls and one for messages. The lambda
    // captures this, so the destructor has to clear both, and a second instance would take over
    // from the first.
    Hauptfenster()
    {
        GlobalTextDisplayHost = this;
        GlobalHauptfensterNachricht = [this](uint16_t Msg, uint16_t W, intptr_t L) -> intptr_t {
            // Here L goes to the displays untouched and is not read as a result pointer. All
            // listed displays get it, the sender included, so ignoring one's own message is up to
            // the display. The entry is recorded after the displays have reacted.
            if (Msg == WM_USER + 3) {
                for (auto *a : anzeigen)
                    a->WMUser_Syncronize(L);
                nachrichten.push_back({Msg, W, {}, {}});
                return 0;
            }
            Nachricht n{Msg, W, {}, {}};
            // L holds the address of a shared pointer, not of the result. A zero L, an empty
            // pointer and a result without a list are all accepted and leave the remaining fields
            // empty.
            if (L) {
                auto *e = reinterpret_cast<std::shared_ptr<IErgebnis> *>(L);
                if (*e)
                    n.quelle = (*e)->GetQuelle();
                if (*e && (*e)->GetListe())
                    for (int i = 0; i < (*e)->GetListe()->Count(); ++i)
                        n.bereiche.push_back((*e)->GetListe()->GetAlsBereich(i));
            }
            nachrichten.push_back(n);
            return 0;
        };
    }
    ~Hauptfenster() override
    {
        GlobalTextDisplayHost = nullptr;
        GlobalHauptfensterNachricht = nullptr;
    }
    bool FkParallel(TVerweisInfo Info) override
    {
        parallel.push_back(Info);
        return zeigt;
    }
    bool FkSendAppInfo(TVerweisInfo &Info) override
    {
        appInfo.push_back(Info);
        return true;
    }
    bool FkTextinfo(TTextinfoParameter &Info) override
    {
        textinfo.push_back(Info);
        return true;
    }
    void FkAddVerlauf(const std::shared_ptr<IErgebnis> &) override { ++verlauf; }
    bool IstAktivesMdiKind(const QWidget *) override { return mdiAktiv; }
    // Counts one message number in the record, so a test can ignore the other messages that a key
    // press causes.
    int anzahl(uint16_t Msg) const
    {
        return int(std::count_if(nachrichten.begin(), nachrichten.end(),
                                 [Msg](auto &n) { return n.msg == Msg; }));
    }
};

// Adds a recording main window and room for a second display to the base fixture. The tests drive
// d with keys and mouse events and then read its AO state and what hf recorded.
class MovingDisplay : public TextDisplayTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base class leaves just that one function. The wrapper ends this
        // SetUp too, so nothing is built on a half-prepared fixture.
        ASSERT_NO_FATAL_FAILURE(TextDisplayTest::SetUp());
        hf = std::make_unique<Hauptfenster>();
    }
    void TearDown() override
    {
        // The order matters: waiting messages are delivered while the displays and the window
        // still exist, then the displays go, and hf goes last, so a display being destroyed still
        // finds the host globals set.
        QApplication::processEvents();
        d.reset();
        e.reset();
        hf.reset();
        TextDisplayTest::TearDown();
    }
    // Loads a result made of the given ranges and paints at once. grab() renders the widget
    // without showing it, so tests can read positions and line data that depend on a paint right
    // after this call.
    static void zeige(TTextAnzeige &A, std::initializer_list<TStellenBereich> Bereiche,
                      uint16_t Vers = 0)
    {
        TStil s;
        s.Arten = 1;
        s.Vers = Vers;
        A.ParInit(s, *ergebnis(Bereiche), nullptr, 0);
        A.grab();
    }

    std::unique_ptr<Hauptfenster> hf;
    // Stays null except in the synchronisation test, which creates it with neu().
    std::unique_ptr<TTextAnzeige> e;
};

// Create takes slot, book, chapter and verse. From Ps 23,1 the letter V leads to 23,2 and K to
// 24,1, while B opens the next book, 20, at 1,1. With Ctrl the step goes back: V reaches 22,3, the
// end of the psalm before, and K reaches 22,1.
TEST_F(MovingDisplay, NavigationLettersMoveByVerseChapterBookAndLine)
{
    struct Fall {
        int key;
        Qt::KeyboardModifiers mod;
        TStelle erwartet;
        uint16_t zOffset;
    } faelle[] = {
        {Qt::Key_V, Qt::NoModifier, ps(23, 2), 0},
        {Qt::Key_V, Qt::ControlModifier, ps(22, 3), 0},
        {Qt::Key_K, Qt::NoModifier, ps(24, 1), 0},
        {Qt::Key_K, Qt::ControlModifier, ps(22, 1), 0},
        {Qt::Key_B, Qt::NoModifier, TStelle::Create(1, 20, 1, 1), 0},
    };
    for (const auto &f : faelle) {
        // The display is loaded afresh for each case, so that one step does not become the
        // starting point of the next.
        zeige(*d, {{ps(23, 3), ps(23, 3)}});
        // The list holds just Ps 23,3, yet the top moves to 23,1. The steps that follow therefore
        // run through the work and are not bound to the listed passages.
        d->AO->GotoStelle(ps(23, 1));
        d->grab();
        taste(d.get(), f.key, f.mod);
        EXPECT_EQ(oben(), f.erwartet) << f.key << " " << int(f.mod);
        EXPECT_EQ(d->AO->ZOffset, f.zOffset);
    }
    // Z steps lines within the top passage.
    zeige(*d, {{TStelle::Create(1, 19, 119, 1), TStelle::Create(1, 19, 119, 3)}});
    // At this small width the text wraps, which gives the top passage a second line for Z to step
    // to. ZOffset counts the lines of that passage scrolled off the top.
    d->resize(150, 300);
    d->grab();
    taste(d.get(), Qt::Key_Z);
    EXPECT_EQ(d->AO->ZOffset, 1);
    taste(d.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(d->AO->ZOffset, 0);
}

// The letters are static and shared by all displays. Their position gives the meaning, in the
// order book, chapter, verse, line, so with "bcvl" the second letter C does what K did before.
TEST_F(MovingDisplay, TheLanguageReplacesTheNavigationLetters)
{
    const QString alt = TMoveTextAnzeige::Navigationsbuchstaben();
    EXPECT_EQ(alt, QStringLiteral("BKVZ"));
    TMoveTextAnzeige::SetzeNavigationsbuchstaben(QStringLiteral("bcvl"));
    zeige(*d, {{ps(23, 1), ps(23, 6)}});
    taste(d.get(), Qt::Key_C);
    EXPECT_EQ(oben(), ps(24, 1));
    TMoveTextAnzeige::SetzeNavigationsbuchstaben(QStringLiteral("xy")); // too short: kept
    // The letters were given in lower case and come back in upper case. The two-letter string has
    // changed nothing.
    EXPECT_EQ(TMoveTextAnzeige::Navigationsbuchstaben(), QStringLiteral("BCVL"));
    // Puts the old letters back. The static value outlives this test, and the other tests press K,
    // V and Z.
    TMoveTextAnzeige::SetzeNavigationsbuchstaben(alt);
}

// With kVersListOnly the steps go from one list entry to the next, not to the neighbouring verse.
// SLNr is the zero-based index, so four entries give 0 to 3.
TEST_F(MovingDisplay, PlusMinusAndStarStepThroughTheList)
{
    zeige(*d,
          {{ps(21, 1), ps(21, 1)},
           {ps(22, 1), ps(22, 1)},
           {ps(23, 1), ps(23, 1)},
           {ps(24, 1), ps(24, 1)}},
          kVersListOnly);
    taste(d.get(), Qt::Key_Plus, Qt::NoModifier, QStringLiteral("+"));
    EXPECT_EQ(d->AO->goAkt.SLNr, 1);
    EXPECT_EQ(oben(), ps(22, 1));
    taste(d.get(), Qt::Key_Minus, Qt::NoModifier, QStringLiteral("-"));
    EXPECT_EQ(d->AO->goAkt.SLNr, 0);
    // Shift: ten entries, at most to the last.
    taste(d.get(), Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+"));
    // Ten steps from entry 0 would give 10; the index stops at 3, the last of the four entries.
    EXPECT_EQ(d->AO->goAkt.SLNr, 3);
    // m steps back; j returns to the start of the current entry.
    taste(d.get(), Qt::Key_M, Qt::NoModifier, QStringLiteral("m"));
    EXPECT_EQ(d->AO->goAkt.SLNr, 2);
    // Set by hand so that the display stands one line inside entry 2. Without this j would have
    // nothing to undo, and its reset of ZOffset could not be seen.
    d->AO->ZOffset = 1;
    taste(d.get(), Qt::Key_J, Qt::NoModifier, QStringLiteral("j"));
    EXPECT_EQ(d->AO->goAkt.SLNr, 2);
    EXPECT_EQ(oben(), ps(23, 1));
    EXPECT_EQ(d->AO->ZOffset, 0);
}

// Curs[ctMarke] is the text cursor, with the display line in Y and the place within it in X, both
// from 0. The keys build on one another, so each check depends on where the previous step left the
// cursor.
TEST_F(MovingDisplay, ArrowsMoveTheCursorAndShiftMarksText)
{
    zeige(*d, {{ps(23, 1), ps(23, 6)}});
    taste(d.get(), Qt::Key_Down);
    EXPECT_EQ(d->AO->Curs[ctMarke].Y, 1);
    taste(d.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(d->AO->Curs[ctMarke], (TPoint{0, 0}));
    taste(d.get(), Qt::Key_Right);
    EXPECT_EQ(d->AO->Curs[ctMarke].X, 1);
    taste(d.get(), Qt::Key_Right, Qt::ControlModifier);
    // Ctrl+Right has to go further than one place, but the exact column depends on the text, so
    // just the direction is checked.
    EXPECT_GT(d->AO->Curs[ctMarke].X, 1);
    EXPECT_FALSE(d->AO->Mark.IstMarkiert);
    taste(d.get(), Qt::Key_Right, Qt::ShiftModifier);
    taste(d.get(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(d->AO->Mark.IstMarkiert);
    // SubTextMode tells the two kinds of marking apart: true for a stretch of characters, as here,
    // and false for whole passages, as after the Space key below.
    EXPECT_TRUE(d->AO->Mark.SubTextMode);
    EXPECT_LT(d->AO->Mark.Von.Pos.InTextOM, d->AO->Mark.Bis.Pos.InTextOM);
    // Moving without Shift drops a text marking.
    taste(d.get(), Qt::Key_Left);
    EXPECT_FALSE(d->AO->Mark.IstMarkiert);
    // Space marks the cursor line's passage, Space again clears it.
    taste(d.get(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_TRUE(d->AO->Mark.IstMarkiert);
    EXPECT_FALSE(d->AO->Mark.SubTextMode);
    taste(d.get(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    EXPECT_FALSE(d->AO->Mark.IstMarkiert);
}

// The 176 verses do not fit on one page, so there is room to scroll. Paging down and up again must
// end at the same top passage.
TEST_F(MovingDisplay, PageDownMovesTheTop)
{
    zeige(*d, {{TStelle::Create(1, 19, 119, 1), TStelle::Create(1, 19, 119, 176)}});
    const TStelle vorher = oben();
    taste(d.get(), Qt::Key_PageDown);
    EXPECT_NE(oben(), vorher);
    taste(d.get(), Qt::Key_PageUp);
    d->grab();
    EXPECT_EQ(oben(), vorher);
}

// Follows one step through both displays. d goes from verse 1 to 2 and e catches up once the event
// loop runs; then e goes to 3 and d follows. Afterwards e steps back twice, to 2 and to 1, while d
// stays at 3, first because the form is inactive and then because d has lost its flag.
TEST_F(MovingDisplay, TwoSynchronisedDisplaysFollowEachOtherThroughAPostedMessage)
{
    // Slot 1 and slot 2 both have Proverbs 1.
    const TStelle spr = TStelle::Create(1, 20, 1, 1);
    zeige(*d, {{spr, spr}});
    e = neu();
    zeige(*e, {{TStelle::Create(2, 20, 1, 1), TStelle::Create(2, 20, 1, 1)}});
    hf->anzeigen = {d.get(), e.get()};
    d->Syncronize = true;
    e->Syncronize = true;
    hf->mdiAktiv = true; // both forms count as active
    // Loading the passages and setting the flags may already have queued messages. They are
    // delivered and dropped here, so that the counts below start at zero.
    QApplication::processEvents();
    hf->nachrichten.clear();

    taste(d.get(), Qt::Key_V);
    EXPECT_EQ(oben(), TStelle::Create(1, 20, 1, 2));
    // Posted, not sent: nothing has arrived yet.
    EXPECT_EQ(hf->anzahl(WM_USER + 3), 0);
    EXPECT_EQ(e->AO->goAkt.St, TStelle::Create(2, 20, 1, 1));
    QApplication::processEvents();
    // At least one, not exactly one: a single step may post more than once, and what matters is
    // that the message arrives.
    EXPECT_GE(hf->anzahl(WM_USER + 3), 1);
    EXPECT_EQ(e->AO->goAkt.St, TStelle::Create(2, 20, 1, 2));
    // The receiver followed without posting again.
    const int n = hf->anzahl(WM_USER + 3);
    // If the receiver had answered with a post of its own, this extra round would deliver it and
    // the count would rise. Two displays echoing each other would never come to rest.
    QApplication::processEvents();
    EXPECT_EQ(hf->anzahl(WM_USER + 3), n);

    // And the other way round.
    taste(e.get(), Qt::Key_V);
    QApplication::processEvents();
    EXPECT_EQ(oben(), TStelle::Create(1, 20, 1, 3));

    // A display in an inactive form drives nobody.
    hf->mdiAktiv = false;
    hf->nachrichten.clear();
    taste(e.get(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(hf->anzahl(WM_USER + 3), 0);
    EXPECT_EQ(oben(), TStelle::Create(1, 20, 1, 3));

    // A display without the flag neither follows.
    hf->mdiAktiv = true;
    d->Syncronize = false;
    taste(e.get(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(oben(), TStelle::Create(1, 20, 1, 3));
}

// The key press queues a message and the display dies before the event loop runs. The queued call
// must vanish with its sender, since running it would touch a destroyed object.
TEST_F(MovingDisplay, ADestroyedSenderPostsNothing)
{
    zeige(*d, {{ps(23, 1), ps(23, 1)}});
    d->Syncronize = true;
    hf->mdiAktiv = true;
    QApplication::processEvents();
    hf->nachrichten.clear();
    taste(d.get(), Qt::Key_V);
    // Must come after the key press and before processEvents, the gap in which the message is
    // still waiting.
    d.reset();
    QApplication::processEvents();
    EXPECT_EQ(hf->anzahl(WM_USER + 3), 0);
}

TEST_F(MovingDisplay, DraggingBelowTheWindowScrollsAndExtendsTheMarking)
{
    zeige(*d, {{TStelle::Create(1, 19, 119, 1), TStelle::Create(1, 19, 119, 176)}});
    maus(QEvent::MouseButtonPress, QPoint(30, 8), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(d->MouseDown);
    maus(QEvent::MouseMove, QPoint(30, 320), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(d->TodoByTimer, 1);
    EXPECT_TRUE(d->Timer);
    // Both values are needed as a baseline: scrolling inside a wrapped passage raises ZOffset
    // while the top passage stays the same.
    const TStelle start = oben();
    const uint16_t z0 = d->AO->ZOffset;
    // The timer scrolls on its own.
    waitUntil([&] { return oben() != start || d->AO->ZOffset > z0; });
    EXPECT_TRUE(oben() != start || d->AO->ZOffset > z0);
    EXPECT_TRUE(d->AO->Mark.IstMarkiert);
    maus(QEvent::MouseButtonRelease, QPoint(30, 320), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(d->Timer);
    EXPECT_FALSE(d->MouseDown);
    // Once the button is up, another round of events must not move the text, so no timer call may
    // be left over.
    const TStelle danach = oben();
    QApplication::processEvents();
    EXPECT_EQ(oben(), danach);
}

// x 3 lies in the margin, while the other tests use x 30 and more for the text. A margin click
// marks the whole passage, and Ctrl on the same spot takes it out of the marking list again.
TEST_F(MovingDisplay, MarginClicksMarkWholePassagesAndCtrlTogglesThem)
{
    zeige(*d, {{ps(23, 1), ps(23, 6)}});
    klick(QPoint(3, 8));
    ASSERT_TRUE(d->AO->Mark.IstMarkiert);
    EXPECT_FALSE(d->AO->Mark.SubTextMode);
    EXPECT_EQ(d->AO->Mark.Erg->GetListe()->ContainsAME(ps(23, 1)), einzel);
    klick(QPoint(3, 8), Qt::ControlModifier);
    // Mark.Erg is read even after its one passage was taken out, so the result and its list have
    // to survive being emptied.
    EXPECT_EQ(d->AO->Mark.Erg->GetListe()->ContainsAME(ps(23, 1)), nicht);
}

// The request comes with the release of the right button. x 3 sets PopupBalken for the margin and
// x 100 sets PopupText. With the menu key, which sets PopupKey, the callback has run three times.
TEST_F(MovingDisplay, RightClickAndTheMenuKeyAskForTheContextMenu)
{
    zeige(*d, {{ps(23, 1), ps(23, 6)}});
    int kontext = 0;
    d->OnDoKontext = [&](QObject *) { ++kontext; };
    maus(QEvent::MouseButtonRelease, QPoint(3, 8), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(kontext, 1);
    EXPECT_TRUE(d->PopupBalken);
    EXPECT_FALSE(d->PopupText);
    maus(QEvent::MouseButtonRelease, QPoint(100, 8), Qt::RightButton, Qt::NoButton);
    EXPECT_TRUE(d->PopupText);
    taste(d.get(), Qt::Key_Menu);
    EXPECT_EQ(kontext, 3);
    EXPECT_TRUE(d->PopupKey);
}

TEST_F(MovingDisplay, HashSendsTheCursorLinesPassageAsANotesList)
{
    zeige(*d, {{ps(23, 1), ps(23, 6)}});
    taste(d.get(), Qt::Key_Down);
    hf->nachrichten.clear();
    taste(d.get(), Qt::Key_NumberSign, Qt::NoModifier, QStringLiteral("#"));
    ASSERT_EQ(hf->anzahl(WM_USER + 2), 1);
    ASSERT_EQ(hf->nachrichten.back().bereiche.size(), 1u);
    EXPECT_EQ(hf->nachrichten.back().bereiche[0].Von, d->AO->ZInfo[1].Stelle);
}

// The marking starts at Ps 23,2, grows to 23,5 and shrinks to 23,4. The hand-over must follow the
// last position and contain one range from 2 to 4, with nothing left of verse 5.
TEST_F(MovingDisplay, ASelectionSpanningThreeVersesHandsOverExactlyThem)
{
    zeige(*d, {{ps(23, 1), ps(23, 6)}});
    TAnzObj &a = *d->AO;
    a.MarkStart(true, ps(23, 2), 0, TMousePos{3, 3, 2});
    a.MarkDazu(ps(23, 5), TMousePos{4, 4, 3}, 0); // the list grows while dragging
    a.MarkDazu(ps(23, 4), TMousePos{4, 4, 3}, 0);
    a.AndereUebers = 2;
    hf->nachrichten.clear();
    d->PutStellenListe(true);
    ASSERT_EQ(hf->nachrichten.size(), 1u);
    EXPECT_EQ(hf->nachrichten[0].msg, WM_USER + 22);
    // This is the value of AndereUebers, which travels with the list as wParam. The flag passed to
    // PutStellenListe picks the message: WM_USER + 22 for true, WM_USER + 21 for false.
    EXPECT_EQ(hf->nachrichten[0].wparam, 2);
    ASSERT_EQ(hf->nachrichten[0].bereiche.size(), 1u);
    EXPECT_EQ(hf->nachrichten[0].bereiche[0].Von, ps(23, 2));
    EXPECT_EQ(hf->nachrichten[0].bereiche[0].Bis, ps(23, 4));
    // Without a selection the whole result goes to the internal one.
    a.MarkClear();
    d->PutStellenListe(false);
    EXPECT_EQ(hf->nachrichten.back().msg, WM_USER + 21);
    EXPECT_EQ(hf->nachrichten.back().bereiche[0].Bis, ps(23, 6));
}

// The references found in Ps 24,1 to 24,3 are gathered into a new result with a readable source
// text. They stay two separate single-verse ranges, because 23,1 and 23,3 are not adjacent.
TEST_F(MovingDisplay, AllReferencesOfTheShownPassagesGoToAParallelDisplay)
{
    zeige(*d, {{ps(24, 1), ps(24, 3)}});
    hf->nachrichten.clear();
    // Showing the passages may already have added to the history, so the rise by one is measured
    // from here.
    const int verlauf = hf->verlauf;
    d->AlleVerweisstellenParallel();
    ASSERT_EQ(hf->anzahl(WM_USER + 1), 1);
    const auto &n = hf->nachrichten.back();
    EXPECT_EQ(n.quelle, QStringLiteral("#Stelle(Ps 23,1; 23,3)"));
    ASSERT_EQ(n.bereiche.size(), 2u);
    EXPECT_EQ(n.bereiche[0].Von, ps(23, 1));
    EXPECT_EQ(n.bereiche[1].Von, ps(23, 3));
    EXPECT_EQ(hf->verlauf, verlauf + 1);
    // A selection takes the place of the whole list: Ps 24,1 has no references.
    d->AO->MarkStart(false, ps(24, 1), 0, TMousePos{});
    hf->nachrichten.clear();
    d->AlleVerweisstellenParallel();
    EXPECT_EQ(hf->anzahl(WM_USER + 1), 0);
}

// An unusable reference is dropped quietly: no message goes out and no error code stays behind,
// whether the letter exists with an unknown target or does not exist at all.
TEST_F(MovingDisplay, AReferenceLetterThatNamesNothingParsableSendsNothing)
{
    zeige(*d, {{ps(22, 1), ps(22, 1)}});
    hf->nachrichten.clear();
    // «a) Mt 27,46»: the work has no Matthew.
    taste(d.get(), Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // No such letter at all.
    taste(d.get(), Qt::Key_G, Qt::NoModifier, QStringLiteral("g"));
    EXPECT_EQ(hf->anzahl(WM_USER + 1), 0);
    EXPECT_EQ(HoleFehler(), 0);
}

// The single press asks with azInfo and the double click with azVerweis. The host can thus tell a
// mere look at the reference from a request to follow it.
TEST_F(MovingDisplay, APressInTheTextAsksTheMainWindowForTheReference)
{
    zeige(*d, {{ps(23, 1), ps(23, 6)}});
    klick(QPoint(30, 8));
    // Has to be an ASSERT, because back() on an empty vector is undefined and the test must stop
    // first.
    ASSERT_FALSE(hf->parallel.empty());
    EXPECT_EQ(hf->parallel.back().tc, azInfo);
    EXPECT_EQ(hf->parallel.back().AufSt.V, 1);
    maus(QEvent::MouseButtonDblClick, QPoint(30, 8), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(hf->parallel.back().tc, azVerweis);
}

TEST_F(MovingDisplay, CyclingTheWorkOfANonSynchronisingWorkLeavesError23)
{
    // The display goes before the installation it was built on, and the old installation goes
    // before the new one is created.
    d.reset();
    inst.reset();
    inst = std::make_unique<DisplayInstallation>(true);
    ASSERT_TRUE(inst->ok);
    d = neu();
    const TStelle lit = TStelle::Create(2, 1, 1, 1);
    // Makes sure that slot 2 really holds a work with this flag; with any other work the error
    // check below would prove nothing.
    ASSERT_TRUE(GlobalBibHandler->IstTis(2, tis2NSynchronize));
    zeige(*d, {{lit, lit}});
    d->Syncronize = true;
    hf->mdiAktiv = true;
    d->GoNAusg();
    EXPECT_EQ(HoleFehler(), 23);
    // The error code stays set until it is cleared, so 23 would otherwise still be there for later
    // checks.
    LoescheFehler();
    // Nor does it send the synchronise message.
    hf->nachrichten.clear();
    d->GoNVers();
    QApplication::processEvents();
    EXPECT_EQ(hf->anzahl(WM_USER + 3), 0);
}

// The settings the mouse handling reads.
class MovingDisplaySettings : public MovingDisplay {
protected:
    void SetUp() override
    {
        MovingDisplay::SetUp();
        // The global takes the address of a fixture member and owns nothing. Settings changed in a
        // test thus take effect at once, and TearDown must reset the pointer before kfg
        // disappears.
        GlobalState.FKfg = &kfg;
    }
    void TearDown() override
    {
        GlobalState.FKfg = nullptr;
        GlobalVfgRecherche = false;
        MovingDisplay::TearDown();
    }
    TKnfLowData kfg;
};

// The display asks the host with azMaushand on each of the two moves over the text. The answer
// decides the cursor: false keeps the I-beam and true gives the hand. In the margin, at x 5, it is
// the arrow.
TEST_F(MovingDisplaySettings, HoveringAShownReferenceShowsTheHand)
{
    kfg.SetBool(kbMaushand, true);
    zeige(*d, {{ps(23, 1), ps(23, 6)}});
    // Cleared first, so that the true below can only come from this mouse move.
    GlobalMausBewegt = false;
    maus(QEvent::MouseMove, QPoint(60, 8), Qt::NoButton, Qt::NoButton);
    EXPECT_TRUE(GlobalMausBewegt.load());
    ASSERT_FALSE(hf->parallel.empty());
    EXPECT_EQ(hf->parallel.back().tc, azMaushand);
    EXPECT_EQ(d->cursor().shape(), Qt::IBeamCursor);
    hf->zeigt = true;
    maus(QEvent::MouseMove, QPoint(61, 8), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(d->cursor().shape(), Qt::PointingHandCursor);
    // Hovering moves neither the cursor nor the marking.
    EXPECT_EQ(d->AO->Curs[ctMarke], (TPoint{0, 0}));
    EXPECT_EQ(d->AO->CT, ctMarke);
    hf->zeigt = false;
    maus(QEvent::MouseMove, QPoint(5, 8), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(d->cursor().shape(), Qt::ArrowCursor); // the margin
}

// The click needs three things here: kbTextinfo, the Ctrl key because of kbTextinfoStrg, and
// GlobalVfgRecherche. If one is missing, the host is not asked.
TEST_F(MovingDisplaySettings, AClickAsksForTextInformationAndADoubleClickStopsIt)
{
    kfg.SetBool(kbTextinfo, true);
    kfg.SetBool(kbTextinfoStrg, true); // only with Ctrl
    GlobalVfgRecherche = true;
    zeige(*d, {{ps(23, 1), ps(23, 6)}});
    klick(QPoint(60, 8));
    EXPECT_TRUE(hf->textinfo.empty());
    klick(QPoint(60, 8), Qt::ControlModifier);
    ASSERT_EQ(hf->textinfo.size(), 1u);
    EXPECT_EQ(hf->textinfo[0].Stelle, ps(23, 1));
    // A double click sends a second request even without Ctrl. Its passage 0, 255, 255, 255 and
    // its empty word name no real text and serve as the signal to stop.
    maus(QEvent::MouseButtonDblClick, QPoint(60, 8), Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(hf->textinfo.size(), 2u);
    EXPECT_EQ(hf->textinfo[1].Stelle, TStelle::Create(0, 255, 255, 255));
    EXPECT_TRUE(hf->textinfo[1].Wort.isEmpty());
    // Without the availability flag nothing is asked.
    GlobalVfgRecherche = false;
    klick(QPoint(60, 8), Qt::ControlModifier);
    EXPECT_EQ(hf->textinfo.size(), 2u);
}

TEST_F(MovingDisplaySettings, AutomaticInfoReferencesRunOncePerPassageAndResumeAfterASkip)
{
    kfg.SetBool(kbAutoverweise, true);
    zeige(*d, {{ps(23, 1), ps(23, 6)}});
    // Already set by the paint inside zeige, so the references of Ps 23,1 have had their turn
    // before the test sets the flags.
    EXPECT_EQ(d->AutomatischeInfoVerweiseLetzteStelle, ps(23, 1));
    d->AutomatischeInfoVerweiseGrafikAussetzen = true;
    d->AutomatischeInfoVerweiseKarteAussetzen = true;
    d->grab(); // the same passage: nothing runs, the flags stay
    EXPECT_TRUE(d->AutomatischeInfoVerweiseGrafikAussetzen);
    // A new top passage is what triggers the next run. The paint after it stores Ps 23,2 and uses
    // up both skip flags, so the skip holds for one passage.
    d->GoNVers();
    d->grab();
    EXPECT_EQ(d->AutomatischeInfoVerweiseLetzteStelle, ps(23, 2));
    EXPECT_FALSE(d->AutomatischeInfoVerweiseGrafikAussetzen);
    EXPECT_FALSE(d->AutomatischeInfoVerweiseKarteAussetzen);
    // The fixture work has no pictures, maps or Bible references to send.
    EXPECT_TRUE(hf->appInfo.empty());
    EXPECT_EQ(HoleFehler(), 0);
}

} // namespace
