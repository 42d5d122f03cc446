/*
 * Checks the program's messages from the calling routines down to the Qt dialog. The fixture tests
 * register a recorder as the dialog service: it notes the arguments of each call and returns
 * prepared answers, so no window opens. Plain tests cover the mapping of message kinds to buttons
 * and the filling of %s, and the last group builds the real widgets, for which testApplication()
 * has to run first. Service container, text table, hooks and pending error are global, so tests
 * that change them must restore them.
 */
#include "core/message_dialogs.h"
#include "core/program_report.h"

#include "core/di_container.h"
#include "core/language.h"
#include "core/ui/task_dialog.h"
#include "core/vocabulary/engine_hooks.h"
#include "core/vocabulary/last_error.h"
#include "platform/desktop.h"
#include "tests/support/event_waits.h"
#include "tests/support/recording_opener.h"
#include "tests/support/test_application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCommandLinkButton>
#include <QFile>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using Knoepfe = std::vector<int>;

// Reduces a button set to the result codes of the buttons shown, in display order. Help and abort
// have no entry there, so tests that care about them have to check the set itself.
Knoepfe ergebnisse(TMsgDlgButtons b)
{
    Knoepfe r;
    for (const TTaskKnopf &k : TaskDialogKnoepfe(b))
        r.push_back(k.Result);
    return r;
}

class MessageDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // From here on the message routines reach this recorder, and a test reads in rec->Aufrufe
        // what a user would have seen.
        rec = RegistriereAufzeichnendeTaskDialoge();
        lang = std::make_unique<TLang>();
        // Error 18 finds its text under 2000018, but error 232 under 12000232. The row 3000099 has
        // codes other than %s, which must pass through unchanged.
        GlobalLangStrings->SetText(
            QStringLiteral("002000018Kann Datei <nl>'%s'<nl> nicht öffnen\r\n"
                           "012000232Datei '%s' nicht beschreibbar\r\n"
                           "003000003Es sind %s Stellen. Vorgang durchführen?\r\n"
                           "003000099Kaputt: %d %s %x %s\r\n"));
        // The message routines fetch numbered texts through this hook, so it has to be in place
        // before the first message.
        InstalliereSprachTextHook();
        // The pending error is global; one left by an earlier test would otherwise be shown here.
        LoescheFehler();
    }
    void TearDown() override
    {
        lang.reset();
        resetEngineHooks();
        LoescheFehler();
    }
    std::shared_ptr<TTskDlgAufzeichnung> rec;
    std::unique_ptr<TLang> lang;
};

TEST(MessageKinds, TypesAndButtonsPerKind)
{
    struct Fall {
        int kind;
        TMsgDlgType type;
        Knoepfe results;
        bool help;
    };
    // Kinds 0 to 5 come in pairs, without and with help. Numbers outside 0 to 7, here 8 and -1,
    // are treated like kind 1: an error with OK and help.
    const Fall faelle[] = {
        {0, mtError, {mrOk}, false},
        {1, mtError, {mrOk}, true},
        {2, mtInformation, {mrOk}, false},
        {3, mtInformation, {mrOk}, true},
        {4, mtConfirmation, {mrYes, mrNo}, false},
        {5, mtConfirmation, {mrYes, mrNo}, true},
        {6, mtConfirmation, {mrYes, mrNo, mrCancel}, true},
        {7, mtConfirmation, {mrOk, mrCancel}, true},
        {8, mtError, {mrOk}, true},
        {-1, mtError, {mrOk}, true},
    };
    for (const Fall &f : faelle) {
        const TMeldungsArt a = MeldungsArt(f.kind);
        EXPECT_EQ(a.DlgType, f.type) << f.kind;
        EXPECT_EQ(ergebnisse(a.Buttons), f.results) << f.kind;
        // Help is checked on the set, because ergebnisse() gives no entry for it.
        EXPECT_EQ(a.Buttons.Enthaelt(mbHelp), f.help) << f.kind;
    }
}

TEST(MessageKinds, ButtonOrderCaptionsAndCaptions)
{
    // Given in a mixed order, since the dialog's order must not depend on it. Nine buttons go in
    // and seven come out, without help and abort.
    const TMsgDlgButtons alle{mbHelp,   mbAll, mbIgnore, mbRetry, mbAbort,
                              mbCancel, mbOK,  mbNo,     mbYes};
    const auto k = TaskDialogKnoepfe(alle);
    // Must hold before the loop, which uses the index for the seven captions too.
    ASSERT_EQ(k.size(), 7u);
    const QStringList captions{"Ja",          "Nein",       "Ok",  "Abbrechen",
                               "Wiederholen", "Ignorieren", "Alle"};
    for (size_t i = 0; i < k.size(); ++i)
        EXPECT_EQ(k[i].Caption, captions[qsizetype(i)]);
    // The result codes are written as numbers here, so a changed constant shows up as well.
    EXPECT_EQ(ergebnisse(alle), (Knoepfe{6, 7, 1, 2, 4, 5, 12}));
    EXPECT_TRUE(TaskDialogKnoepfe({mbAbort}).empty());
    // Each button sets one bit: OK is bit 2 and help bit 8, so the set is 4 + 256 = 260.
    EXPECT_EQ(TMsgDlgButtons({mbOK, mbHelp}).Bits, (1u << 2) | (1u << 8));
    // OK with help can be closed without pressing a button; OK alone cannot, nor can a set that
    // also offers cancel.
    EXPECT_TRUE(TaskDialogSchliessbar({mbOK, mbHelp}));
    EXPECT_FALSE(TaskDialogSchliessbar({mbOK}));
    EXPECT_FALSE(TaskDialogSchliessbar({mbOK, mbCancel, mbHelp}));
    EXPECT_EQ(DialogTypTitel(mtWarning), QStringLiteral("Warnung"));
    EXPECT_EQ(DialogTypTitel(mtError), QStringLiteral("Fehler"));
    EXPECT_EQ(DialogTypTitel(mtInformation), QStringLiteral("Information"));
    EXPECT_EQ(DialogTypTitel(mtConfirmation), QStringLiteral("Bestätigung"));
    EXPECT_EQ(DialogTypTitel(mtCustom), QString());
}

TEST(LanguageFormat, FillsOnlyPercentS)
{
    EXPECT_EQ(SprachtextFormat(QStringLiteral("Es sind %s Stellen."), QStringLiteral("12")),
              QStringLiteral("Es sind 12 Stellen."));
    // The single argument fills the first %s and the second stays as it is. Other codes and the
    // lone percent sign after 100 use up no argument.
    EXPECT_EQ(SprachtextFormat(QStringLiteral("%d %x 100% %s %s"), QStringLiteral("a")),
              QStringLiteral("%d %x 100% a %s"));
    // Several arguments are used up from left to right.
    EXPECT_EQ(SprachtextFormat(QStringLiteral("'%s' in '%s:'"), QStringList{"CD", "E"}),
              QStringLiteral("'CD' in 'E:'"));
    // An argument without a place is dropped, and a percent sign at the very end is kept.
    EXPECT_EQ(SprachtextFormat(QStringLiteral("ohne"), QStringLiteral("x")),
              QStringLiteral("ohne"));
    EXPECT_EQ(SprachtextFormat(QStringLiteral("%"), QStringLiteral("x")), QStringLiteral("%"));
    // The argument is not read as a format again.
    EXPECT_EQ(SprachtextFormat(QStringLiteral("%s!"), QStringLiteral("%s")), QStringLiteral("%s!"));
}

TEST_F(MessageDialogsTest, RoutinesPassKindHelpAndText)
{
    // Answers are handed out in the order of the calls. Only the first two calls have one
    // prepared; the results of the other three are not looked at.
    rec->Antworten = {mrYes, mrNo};
    EXPECT_TRUE(FrageJaNein(QStringLiteral("Frage?")));
    // This routine returns the button's result code, while FrageJaNein above turns it into true or
    // false.
    EXPECT_EQ(FrageJaNeinNr(nullptr, 3000003), mrNo);
    MeldungInfoNrFormat(nullptr, 3000003, QStringLiteral("25"));
    FrageJaNeinAbbrechenNrFormat(nullptr, 3000099, QStringLiteral("x"));
    MeldungFehler(QStringLiteral("F"), QStringLiteral("mehr"));
    ASSERT_EQ(rec->Aufrufe.size(), 5u);
    EXPECT_EQ(rec->Aufrufe[0].Buttons, (TMsgDlgButtons{mbYes, mbNo}));
    // The help context depends on the routine and not only on the text: 3000003 gives 12067 as a
    // question and 12066 as an information.
    EXPECT_EQ(rec->Aufrufe[1].HelpCtx, 12067);
    EXPECT_EQ(rec->Aufrufe[1].Buttons, (TMsgDlgButtons{mbYes, mbNo, mbHelp}));
    EXPECT_EQ(rec->Aufrufe[2].Msg, QStringLiteral("Es sind 25 Stellen. Vorgang durchführen?"));
    EXPECT_EQ(rec->Aufrufe[2].HelpCtx, 12066);
    EXPECT_EQ(rec->Aufrufe[2].DlgType, mtInformation);
    // A table entry with other format codes does not break the message.
    EXPECT_EQ(rec->Aufrufe[3].Msg, QStringLiteral("Kaputt: %d x %x %s"));
    EXPECT_EQ(rec->Aufrufe[3].Buttons, (TMsgDlgButtons{mbYes, mbNo, mbCancel, mbHelp}));
    EXPECT_EQ(rec->Aufrufe[4].DlgType, mtError);
    EXPECT_EQ(rec->Aufrufe[4].Expanded, QStringLiteral("mehr"));
    // A message given as plain text has no help context, and so its error dialog is not tied to a
    // help page.
    EXPECT_EQ(rec->Aufrufe[4].HelpCtx, 0);
}

TEST_F(MessageDialogsTest, TheProgramsInformationRoutineShowsAnInformation)
{
    // A replaceable routine that can be null, so it is checked before the call.
    ASSERT_NE(GlobalInfoMeldung, nullptr);
    GlobalInfoMeldung(QStringLiteral("Es sind zuviele Stellen ausgewählt (maximal 2600)"));
    ASSERT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_EQ(rec->Aufrufe[0].Msg,
              QStringLiteral("Es sind zuviele Stellen ausgewählt (maximal 2600)"));
    EXPECT_EQ(rec->Aufrufe[0].DlgType, mtInformation);
    EXPECT_EQ(rec->Aufrufe[0].Buttons, (TMsgDlgButtons{mbOK}));
    EXPECT_EQ(rec->Aufrufe[0].HelpCtx, 0);
}

TEST_F(MessageDialogsTest, ErrorNumbersShowTheirTexts)
{
    // Set beforehand to show that error number 0 opens no dialog but still takes back the abort
    // flag.
    GlobalAbbruch = true;
    EXPECT_FALSE(ZeigeFehlerNr(nullptr, 0, QString()));
    EXPECT_FALSE(GlobalAbbruch);
    EXPECT_TRUE(rec->Aufrufe.empty());

    // The third argument fills the %s of the error text; the fourth becomes the expandable part of
    // the dialog.
    EXPECT_TRUE(ZeigeFehlerNr(nullptr, 18, QStringLiteral("a.bax"), QStringLiteral("x")));
    EXPECT_TRUE(ZeigeFehlerNr(nullptr, 232, QStringLiteral("vesk.ini")));
    ASSERT_EQ(rec->Aufrufe.size(), 2u);
    EXPECT_EQ(rec->Aufrufe[0].Msg, QStringLiteral("Kann Datei \r\n'a.bax'\r\n nicht öffnen"));
    // The help context is 19000 plus the error number, so 18 gives 19018 and 232 gives 19232.
    EXPECT_EQ(rec->Aufrufe[0].HelpCtx, 19018);
    EXPECT_EQ(rec->Aufrufe[0].Buttons, (TMsgDlgButtons{mbOK, mbHelp}));
    EXPECT_EQ(rec->Aufrufe[0].DlgType, mtError);
    EXPECT_EQ(rec->Aufrufe[0].Expanded, QStringLiteral("x"));
    EXPECT_EQ(rec->Aufrufe[1].Msg, QStringLiteral("Datei 'vesk.ini' nicht beschreibbar"));
    EXPECT_EQ(rec->Aufrufe[1].HelpCtx, 19232);

    // The help context is kept to 16 bits; a missing text gives an empty title.
    EXPECT_TRUE(ZeigeFehlerNr(nullptr, 70000, QString()));
    // 19000 + 70000 = 89000 does not fit into 16 bits; what is left is 89000 - 65536 = 23464.
    EXPECT_EQ(rec->Aufrufe[2].HelpCtx, (19000 + 70000) & 0xFFFF);
    EXPECT_EQ(rec->Aufrufe[2].Msg, QString());
}

TEST_F(MessageDialogsTest, PendingErrorIsShownAndCleared)
{
    EXPECT_FALSE(ZeigeUndLoescheFehler(nullptr));
    EXPECT_TRUE(rec->Aufrufe.empty());

    SetzeFehlerMitText(18, QStringLiteral("b.evt"));
    // Set by hand to show that showing the error clears the I/O code together with the number.
    GlobalFehlerIo = 5;
    EXPECT_TRUE(ZeigeUndLoescheFehler(nullptr));
    EXPECT_EQ(int32_t(GlobalFehlerNr), 0);
    EXPECT_EQ(int32_t(GlobalFehlerIo), 0);
    ASSERT_EQ(rec->Aufrufe.size(), 1u);
    EXPECT_EQ(rec->Aufrufe[0].Msg, QStringLiteral("Kann Datei \r\n'b.evt'\r\n nicht öffnen"));

    SetzeFehlerMitText(18, QStringLiteral("c.evt"));
    EXPECT_TRUE(ZeigeFehler(nullptr));
    EXPECT_EQ(int32_t(GlobalFehlerNr), 18); // shown, not cleared
    // Takes the number from the argument but the file name from the pending error. This works only
    // because ZeigeFehler above did not clear it.
    EXPECT_TRUE(ZeigeFehlerNrMitFehlertext(nullptr, 232));
    EXPECT_EQ(rec->Aufrufe.back().Msg, QStringLiteral("Datei 'c.evt' nicht beschreibbar"));
}

TEST_F(MessageDialogsTest, UpdateQuestionAndTip)
{
    // Three answers for four calls. The tip returns false for the answer 0 and true once the list
    // is used up.
    rec->Antworten = {mrYes, mrNo, 0};
    // The available version comes first, then the installed one; the text names them the other way
    // round.
    EXPECT_TRUE(FrageProgrammUpdate(nullptr, QStringLiteral("12.00"), QStringLiteral("11.00")));
    EXPECT_FALSE(FrageProgrammUpdate(nullptr, QStringLiteral("12.00"), QStringLiteral("11.00")));
    EXPECT_EQ(rec->Aufrufe[0].Expanded,
              QStringLiteral("Sie haben die Version \"11.00\". Verfügbar ist Version \"12.00\"."));
    EXPECT_FALSE(
        rec->TDDidYouKnow(nullptr, QStringLiteral("a"), QStringLiteral("t"), QStringLiteral("b")));
    EXPECT_TRUE(
        rec->TDDidYouKnow(nullptr, QStringLiteral("a"), QStringLiteral("t"), QStringLiteral("b")));
}

TEST(MessageWithoutService, AnswersNothing)
{
    // An earlier test may have left its recorder in the global container, so an empty one is
    // swapped in. The checks in between are EXPECTs, which do not leave the test, so the second
    // swap is reached and restores the services.
    TDiContainer leer;
    std::swap(GlobalDiContainer, leer);
    EXPECT_EQ(MeldungInfo(QStringLiteral("x")), mrNone);
    EXPECT_FALSE(FrageJaNein(QStringLiteral("x")));
    std::swap(GlobalDiContainer, leer);
}

// --- The Qt dialog, offscreen

QStringList beschriftungen(const TTavroTaskDialog &d)
{
    QStringList r;
    for (QAbstractButton *b : d.Buttons())
        r << b->text();
    return r;
}

TEST(TaskDialogWidget, ShowsButtonsInOrder)
{
    // A widget cannot be built without a QApplication, so this comes first.
    testApplication();
    // Of the five buttons three are shown: help becomes the link in the footer and abort has no
    // button.
    auto d = ErzeugeMeldungsDialog(nullptr, QStringLiteral("Titel"), 19018,
                                   {mbHelp, mbCancel, mbNo, mbYes, mbAbort}, mtConfirmation,
                                   QStringLiteral("Mehr"));
    // The positions compared below are valid only once the dialog has been shown and its layout
    // has run.
    d->show();
    QApplication::processEvents();
    EXPECT_EQ(beschriftungen(*d), (QStringList{"Ja", "Nein", "Abbrechen"}));
    for (QAbstractButton *b : d->Buttons()) {
        EXPECT_NE(qobject_cast<QCommandLinkButton *>(b), nullptr);
        EXPECT_TRUE(b->isVisible());
    }
    // Shown top to bottom in that order.
    const auto &b = d->Buttons();
    EXPECT_LT(b[0]->y(), b[1]->y());
    EXPECT_LT(b[1]->y(), b[2]->y());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Bestätigung"));
    EXPECT_EQ(d->TitleText(), QStringLiteral("Titel"));
    EXPECT_EQ(d->ExpandedText(), QStringLiteral("Mehr"));
    EXPECT_EQ(d->FooterText(), QStringLiteral("<a href=\"help\">Hilfe zu diesem Fenster</a>"));
    EXPECT_EQ(d->HelpContext, 19018);
    // This set includes cancel, so the dialog must be left through a button and the reject() below
    // has no effect.
    EXPECT_FALSE(d->Cancellable());
    d->reject(); // Esc does not close it
    EXPECT_TRUE(d->isVisible());
    // The second button is "Nein". The dialog hides but is not destroyed, so its result can still
    // be read.
    b[1]->click();
    EXPECT_EQ(d->result(), mrNo);
    EXPECT_FALSE(d->isVisible());
}

TEST(TaskDialogWidget, MessageRunsModallyAndReturnsTheButtonResult)
{
    testApplication();
    TTskDlg dlg;
    // TDMessage returns only when the dialog is closed. The timer is therefore set before the call
    // and fires inside the dialog's own event loop, where the dialog is the active modal widget.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TTavroTaskDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->Cancellable());
        d->Buttons().at(0)->click();
    });
    EXPECT_EQ(
        dlg.TDMessage(nullptr, QStringLiteral("Info"), 0, {mbOK, mbHelp}, mtInformation, QString()),
        mrOk);

    // Abort alone leaves a dialog without buttons, which can be ended only from code. The value
    // given to done() has to come back from TDMessage.
    QTimer::singleShot(0, [] {
        auto *d = qobject_cast<TTavroTaskDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->Buttons().empty());
        d->done(mrAbort);
    });
    EXPECT_EQ(
        dlg.TDMessage(nullptr, QStringLiteral("Nur Abbruch"), 0, {mbAbort}, mtWarning, QString()),
        mrAbort);
}

TEST(TaskDialogWidget, TipKeepsItsCheckBoxState)
{
    testApplication();
    auto d = ErzeugeDidYouKnowDialog(nullptr, QStringLiteral("Tipp"), QStringLiteral("thema"),
                                     QStringLiteral("Text"));
    // The check box is already ticked when the dialog opens.
    EXPECT_TRUE(d->VerificationChecked());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Wussten Sie schon?"));
    EXPECT_EQ(d->HelpTopic, QStringLiteral("thema"));
    EXPECT_EQ(d->FooterText(),
              QStringLiteral(
                  "<a href=\"help\">Weitere Hilfe</a>         <a href=\"forum\">Ins Forum</a>"));
    // The tip's button reads "OK", unlike the "Ok" of the message dialogs.
    EXPECT_EQ(beschriftungen(*d), QStringList{"OK"});
    auto u = ErzeugeProgrammUpdateDialog(nullptr, QStringLiteral("2"), QStringLiteral("1"));
    EXPECT_EQ(beschriftungen(*u), (QStringList{"Ja", "Nein"}));
    EXPECT_EQ(u->windowTitle(), QStringLiteral("Nachfrage"));
}

// The tip's forum link opens the forum page also when no routine for it was
// installed, through the desktop's opener.
TEST(TaskDialogWidget, ForumLinkOpensTheForumPage)
{
    testApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Stands in for the desktop's opener during this test and writes down in dir what it was asked
    // to open.
    const TOeffnerAufzeichnung oeffner(dir.path(), TOeffnerAufzeichnung::Art::Ganz);
    // The installed routine comes back also when an assertion ends the test.
    const QScopedValueRollback routineZurueck(GlobalOeffneForum);
    // Without an installed routine the dialog has to fall back on the desktop's opener.
    GlobalOeffneForum = nullptr;

    auto d = ErzeugeDidYouKnowDialog(nullptr, QStringLiteral("Tipp"), QStringLiteral("thema"),
                                     QStringLiteral("Text"));
    // The dialog does not hand out its footer label, so it is found among the child labels by its
    // text.
    QLabel *fuss = nullptr;
    for (QLabel *l : d->findChildren<QLabel *>())
        if (l->text() == d->FooterText())
            fuss = l;
    ASSERT_NE(fuss, nullptr);
    // Raises the label's signal directly, as a click on the link with the target "forum" would.
    emit fuss->linkActivated(QStringLiteral("forum"));

    // The opener runs on its own; wait for what it wrote.
    EXPECT_EQ(QString::fromLocal8Bit(oeffner.Naechstes()), GlobalWebAdressen.Forum + u'\n');
}

// Notes each help call with its arguments in the order kind, context, topic.
struct HilfeAufzeichnung : IHelpManager {
    std::vector<std::tuple<int, int, QString>> Aufrufe;
    void HilfeAufrufenData(int Kind, int Context, const QString &Topic) override
    {
        Aufrufe.emplace_back(Kind, Context, Topic);
    }
};

TEST(TaskDialogHelp, HelpLinkCallsTheHelpService)
{
    TaskDialogHilfeAufrufen(5, QString()); // no service: nothing happens
    // The test keeps its own reference, so the notes can still be read after the global one has
    // been given up.
    auto h = std::make_shared<HilfeAufzeichnung>();
    GlobalHelpManager = h;
    TaskDialogHilfeAufrufen(19018, QStringLiteral("t"));
    TaskDialogHilfeAufrufen(0, QStringLiteral("thema"));
    // Given up before the ASSERT below, which could end the test and leave the recorder installed
    // for others.
    GlobalHelpManager.reset();
    ASSERT_EQ(h->Aufrufe.size(), 2u);
    EXPECT_EQ(h->Aufrufe[0], std::make_tuple(1, 19018, QStringLiteral("t")));
    // Context 0 with a topic is passed on as -2, while a real context such as 19018 stays even if
    // there is a topic too.
    EXPECT_EQ(h->Aufrufe[1], std::make_tuple(1, -2, QStringLiteral("thema")));
}

} // namespace
