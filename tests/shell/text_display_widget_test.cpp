// The text-display widget: the title with its position tail, the comment
// line, the mouse wheel, the desktop storage and the answers to the widget
// base.

#include "tests/shell/text_window_fixture.h"

#include "core/configuration_io.h"
#include "textengine/format/bib_stream.h"
#include "textengine/lists/verse_list.h"

#include <QBuffer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWheelEvent>

using namespace textfenster;

namespace {

// The tests share one list whose first entry spans three verses and whose other two span one each,
// so that moving by verse and moving by entry give different results.
class TextDisplayWidget : public TextFenster {
protected:
    // A text window on Joh 1,1-3; Joh 2,1; Joh 3,1.
    TWidgetTextanzeige &dreiEintraege(TVollMainForm &mf)
    {
        IErgebnisPtr e = NeuesErgebnisStd();
        e->GetListe()->StelleBereichDazu(
            {TStelle::Create(1, 53, 1, 1), TStelle::Create(1, 53, 1, 3)});
        e->GetListe()->StelleBereichDazu(
            {TStelle::Create(1, 53, 2, 1), TStelle::Create(1, 53, 2, 1)});
        e->GetListe()->StelleBereichDazu(
            {TStelle::Create(1, 53, 3, 1), TStelle::Create(1, 53, 3, 1)});
        e->SetQuelle(QStringLiteral("Joh 1,1-3;2,1;3,1"));
        mf.MF->PutErgebnis(1, zielNeueAnzeige, false, 0, e, QString());
        auto l = anzeigen(mf);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns a reference. The check also means that no display may be
        // open before the call.
        EXPECT_EQ(l.size(), 1);
        return *l.last();
    }
};

} // namespace

TEST_F(TextDisplayWidget, AnswersToTheWidgetBase)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextanzeige &t = dreiEintraege(mf);
    EXPECT_EQ(t.WgTyp(), wtTextanz);
    EXPECT_EQ(t.WgActiveContainerTyp(), actTextanz);
    EXPECT_EQ(t.WgFormname(), QStringLiteral("TBibWinForm"));
    EXPECT_EQ(t.WgIconIndex(), 1);
    EXPECT_TRUE(t.WgHoleTitel().isEmpty());
    ASSERT_NE(t.WgStil(), nullptr);
    EXPECT_EQ(t.HelpContext, 12095);
    // 96 commands, the widget's list first in its handler.
    EXPECT_EQ(t.ActionListAnzeige->Actions.size(), 96);
    EXPECT_EQ(t.GetWgActionhandler()->FirstActionList(), t.ActionListAnzeige);
    // Counts the actions whose parent action bears the same name. The total must equal the number
    // of actions, so one without a parent, or tied to a wrong one, shows up.
    int mitParent = 0;
    for (TVeskAction *a : t.ActionListAnzeige->Actions)
        if (a->XParentAction() && a->XParentAction()->objectName() == a->objectName())
            ++mitParent;
    EXPECT_EQ(mitParent, 96);
    // The setter has to pass the value on to the text display inside the widget, which is where it
    // is read back; then it is undone.
    t.SetWgIsNebenfenster(true);
    EXPECT_TRUE(t.TextAnzeige->isNebenfenster);
    t.SetWgIsNebenfenster(false);
}

TEST_F(TextDisplayWidget, TitleTailCountsEntriesAndVerses)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextanzeige &t = dreiEintraege(mf);
    // The tail reads current entry, number of entries, and in brackets the verses past the start
    // of the entry. At Joh 1,1 this is entry 1 of 3 with no offset.
    EXPECT_TRUE(t.LongCaption.endsWith(QStringLiteral("  \u00B7  1/3 (\u00B10)")))
        << t.LongCaption.toStdString();
    ASSERT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcWN1")));
    ASSERT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcWN1")));
    EXPECT_EQ(t.WgAktStelle(), TStelle::Create(1, 53, 1, 3));
    // Two verses on, Joh 1,3 still lies in the first entry, so the entry stays 1 and the offset
    // becomes +2.
    EXPECT_TRUE(t.LongCaption.endsWith(QStringLiteral("  \u00B7  1/3 (+2)")))
        << t.LongCaption.toStdString();
    ASSERT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcWNL")));
    EXPECT_EQ(t.WgAktStelle(), TStelle::Create(1, 53, 2, 1));
    // Moving by entry reaches Joh 2,1, the start of the second, and the offset falls back to zero.
    EXPECT_TRUE(t.LongCaption.endsWith(QStringLiteral("  \u00B7  2/3 (\u00B10)")))
        << t.LongCaption.toStdString();
    // A synchronising display says so.
    ASSERT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcBaSynchronisierung")));
    EXPECT_TRUE(t.TextAnzeige->Syncronize);
    // The mark comes after the position tail, so it is the very end of the title that changes.
    EXPECT_TRUE(t.LongCaption.endsWith(QStringLiteral(" #"))) << t.LongCaption.toStdString();
    // The window's title is the chosen caption, the short or the long one.
    const QString titel = static_cast<QWidget *>(t.WgHost())->windowTitle();
    // Which of the two captions is shown is left open, so either is accepted.
    EXPECT_TRUE(titel == t.LongCaption || titel == t.ShortCaption) << titel.toStdString();
    // The comment memo holds the result's source text.
    EXPECT_EQ(t.KommentarMemo1->toPlainText(), QStringLiteral("Joh 1,1-3;2,1;3,1"));
}

TEST_F(TextDisplayWidget, CommentLineNeedsTheStyleBitAndTheAvailability)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TWidgetTextanzeige &t = dreiEintraege(mf);
    // The availability is global, so its value is kept and put back at the end.
    const bool alt = GlobalVerfuegbar[vfgKomment];
    struct Fall {
        bool bit;
        bool vfg;
        bool sichtbar;
    };
    // Either condition alone is not enough: the line shows only in the third case, where the style
    // bit is set and the comment is available.
    for (const Fall &f :
         {Fall{false, true, false}, Fall{true, false, false}, Fall{true, true, true}}) {
        GlobalVerfuegbar[vfgKomment] = f.vfg;
        // A copy of the style, so the change reaches the display only through SetzeStil. The
        // availability is set before that call because the result is read straight after it.
        TStil s = *t.WgStil();
        s.Vers = f.bit ? uint16_t(s.Vers | kVersKommentar) : uint16_t(s.Vers & ~kVersKommentar);
        t.SetzeStil(&s);
        EXPECT_EQ(t.Splitter, f.sichtbar) << f.bit << f.vfg;
        // isVisibleTo asks about the panel relative to the widget, so the answer does not depend
        // on whether the windows around it are on screen.
        EXPECT_EQ(t.PanelKommentar->isVisibleTo(&t), f.sichtbar) << f.bit << f.vfg;
    }
    GlobalVerfuegbar[vfgKomment] = alt;
}

// One display gets the wheel event and a twin gets the line command three times. Both must end at
// the same place, so no line positions have to be written into the test.
TEST_F(TextDisplayWidget, OneWheelNotchMovesTheSetNumberOfLines)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    GlobalKfgObjekt->SetInt(kiMausradAnzeige, 3);
    IErgebnisPtr e = NeuesErgebnisStd();
    e->GetListe()->StelleBereichDazu({TStelle::Create(1, 53, 1, 1), TStelle::Create(1, 53, 1, 1)});
    IErgebnisPtr e2 = NeuesErgebnisStd();
    // The second display gets its own copy of the result, so moving in one cannot act on the other
    // through a shared object.
    e2->Copy(*e);
    mf.MF->PutErgebnis(1, zielNeueAnzeige, false, 0, e, QString());
    mf.MF->PutErgebnis(1, zielNeueAnzeige, false, 0, e2, QString());
    auto l = anzeigen(mf);
    ASSERT_EQ(l.size(), 2);
    TWidgetTextanzeige &rad = *l[0];
    TWidgetTextanzeige &zeilen = *l[1];
    // Both laid out alike.
    rad.WgHost()->setGeometry(0, 0, 420, 300);
    zeilen.WgHost()->setGeometry(0, 0, 420, 300);
    processPendingEvents();
    ASSERT_EQ(rad.TextAnzeige->size(), zeilen.TextAnzeige->size());
    // Brings both layouts up to date before moving, as the line steps need the lines to be laid
    // out.
    rad.TextAnzeige->PendingPaints();
    zeilen.TextAnzeige->PendingPaints();
    // An angle of 120 is one notch; the negative sign scrolls towards the end of the text.
    QWheelEvent ev(QPointF(5, 5), rad.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&rad, &ev);
    for (int i = 0; i < 3; ++i)
        zeilen.BefehlAusfuehren(QStringLiteral("AcWNaechsteZeile"));
    EXPECT_EQ(rad.WgAktStelle(), zeilen.WgAktStelle());
    EXPECT_EQ(rad.TextAnzeige->AO->ZOffset, zeilen.TextAnzeige->AO->ZOffset);
    // Guards against an empty success: if neither display had moved, the two comparisons above
    // would hold as well.
    EXPECT_FALSE(rad.WgAktStelle() == TStelle::Create(1, 53, 1, 1)
                 && rad.TextAnzeige->AO->ZOffset == 0);
    // Back up again.
    QWheelEvent hoch(QPointF(5, 5), rad.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&rad, &hoch);
    EXPECT_EQ(rad.WgAktStelle(), TStelle::Create(1, 53, 1, 1));
}

TEST_F(TextDisplayWidget, DesktopStorageRestoresPassageAndPlacement)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    mf.resize(1000, 800);
    TWidgetTextanzeige &t = dreiEintraege(mf);
    // Leaves the first passage, so a restored display that merely opened at the start of its list
    // would be noticed.
    t.BefehlAusfuehren(QStringLiteral("AcWNL"));
    auto *kind = qobject_cast<TMDIChild *>(t.WgHost());
    ASSERT_NE(kind, nullptr);
    // An unusual position and size that a newly made window would hardly have by itself.
    kind->setGeometry(15, 25, 333, 222);
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    {
        // The stream has its own block so that it is gone before the buffer under it is closed.
        TBibStream s(&puffer, GlobalBibHandler->WerkRepository(), rwdWrite);
        t.WgStore(s);
    }
    puffer.close();
    // Loading needs a child window that already has a widget of the stored kind and a place in the
    // main window, so it is created, added and shown first.
    TMDIChild *neu = TMDIChild::CreateWithWidget(&mf, wtTextanz);
    ASSERT_NE(neu, nullptr);
    mf.MdiArea->addSubWindow(neu);
    neu->show();
    // Opening the buffer again starts at its beginning, where the stored data lie.
    puffer.open(QIODevice::ReadOnly);
    {
        TBibStream s(&puffer, GlobalBibHandler->WerkRepository(), rwdRead);
        neu->Load(s);
    }
    auto *t2 = dynamic_cast<TWidgetTextanzeige *>(neu->Widget());
    ASSERT_NE(t2, nullptr);
    EXPECT_EQ(t2->WgAktStelle(), TStelle::Create(1, 53, 2, 1));
    // The history came along.
    EXPECT_EQ(t2->HoleZVCaptions(), t.HoleZVCaptions());
    EXPECT_EQ(neu->geometry(), QRect(15, 25, 333, 222));
    EXPECT_TRUE(t2->TextAnzeige->isVisible());
}

TEST_F(TextDisplayWidget, HistoryGoesBackAndForwardBetweenResults)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // Sends each input to the current display. With a new display for each one there would be
    // three windows and no history to walk.
    ZielSetzen(*mf.MF->HoleObjekt(), zielAktAnzeige);
    eingeben(QStringLiteral("Joh 1,1"));
    eingeben(QStringLiteral("Joh 2,5"));
    eingeben(QStringLiteral("Joh 3,16"));
    auto l = anzeigen(mf);
    ASSERT_EQ(l.size(), 1);
    TWidgetTextanzeige &t = *l[0];
    EXPECT_EQ(t.HoleZVCaptions().size(), 3);
    // Positions count from 0, so 2 is the newest of three results. That is why going back is
    // possible here and going forward is not.
    EXPECT_EQ(t.HoleZVPosition(), 2);
    EXPECT_TRUE(t.Befehl(QStringLiteral("AcWZurueck"))->isEnabled());
    EXPECT_FALSE(t.Befehl(QStringLiteral("AcWVor"))->isEnabled());
    ASSERT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcWZurueck")));
    EXPECT_EQ(t.WgAktStelle(), TStelle::Create(1, 53, 2, 5));
    EXPECT_TRUE(t.Befehl(QStringLiteral("AcWVor"))->isEnabled());
    // Jumps straight to the oldest result without dropping the newer ones; the way forward stays
    // open and leads to Joh 2,5.
    t.ZVHolen(0);
    EXPECT_EQ(t.WgAktStelle(), TStelle::Create(1, 53, 1, 1));
    EXPECT_FALSE(t.Befehl(QStringLiteral("AcWZurueck"))->isEnabled());
    ASSERT_TRUE(t.BefehlAusfuehren(QStringLiteral("AcWVor")));
    EXPECT_EQ(t.WgAktStelle(), TStelle::Create(1, 53, 2, 5));

    // The ribbon's history list shows the captions and jumps.
    QMenu liste;
    // The list is filled from the main form and not from the display, so the display must be the
    // active window first.
    mf.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(t.WgHost()));
    ZurueckVorListeFuellen(*mf.MF->HoleObjekt(), liste);
    ASSERT_EQ(liste.actions().size(), 3);
    // After going forward once from 0 the position is 1, and that entry carries the check mark.
    EXPECT_TRUE(liste.actions()[1]->isChecked());
    liste.actions()[2]->trigger();
    EXPECT_EQ(t.WgAktStelle(), TStelle::Create(1, 53, 3, 16));
}
