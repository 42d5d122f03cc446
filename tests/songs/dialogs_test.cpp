// The song dialogs over the sample song book: the chord set with its own
// chord text, the verse arrangement with extra verses, and the cleaning of a
// verse for display.
#include "songs/ui/song_dialogs.h"
#include "tests/songs/window_fixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

namespace liedfenster {
namespace {

// Hyphen plus blank joins two syllables, but "-_" keeps its hyphen and turns the underscore into a
// blank. A blank is put before every slash even where one already stands, which explains the
// double blank in "danket  / alle". The byte \xFF checks that characters outside ASCII survive.
TEST(SilbenRaus, SyllableMarksAndMarkUpGo)
{
    struct Fall {
        const char *ein, *aus;
    };
    for (const Fall &f : {Fall{"  Lo- be den Her- ren  ", "Lobe den Herren"},
                          Fall{"$ Nun dan- ket / al- le", "Nun danket  / alle"},
                          Fall{"<k>Ein</k> fe-_ste \xA7\xA7 Burg", "Ein fe- ste Burg"},
                          Fall{"a/b//c", "a /b / /c"}, Fall{"\xFF/", "\xFF /"}, Fall{"", ""}}) {
        std::string s = f.ein;
        SilbenRaus(s);
        EXPECT_EQ(s, f.aus) << f.ein;
    }
}

TEST_F(LiedFenster, TheChordDialogOffersTheSetsWithChordsAndAppliesAtOnce)
{
    TWidgetLied &l = oeffne(QStringLiteral("1"));
    // Stops the test before the pointers behind LRV are used.
    ASSERT_TRUE(l.Running);
    // Region 0 matches none of the sets checked here, so Init has to choose one and store it, as
    // the next check on the settings shows.
    l.LRV->LiedIni->SetAsRegion(0);
    TAkkordsymboleDlg d(&l);
    d.Init(l.LRV->LiedIni, l.LRV->LiedDatenMusik.get(), &l);
    EXPECT_EQ(l.LRV->LiedIni->GetAsRegion(), 1);
    EXPECT_TRUE(d.RadioButton[1]->isChecked());
    EXPECT_EQ(d.RadioButton[1]->text(), QStringLiteral("Aus Buch"));
    EXPECT_EQ(d.RadioButton[7]->text(), QStringLiteral("Eigene Akkordsymbole"));
    EXPECT_TRUE(d.RadioButton[1]->isEnabled());
    EXPECT_TRUE(d.RadioButton[7]->isEnabled());
    // The button index is the region number; sets 2 to 6 have no chords in this song and can't be
    // chosen.
    for (int r = 2; r <= 6; ++r)
        EXPECT_FALSE(d.RadioButton[std::size_t(r)]->isEnabled()) << r;
    EXPECT_EQ(d.GewaehlteRegion(), 1);

    // Copying the book's chords into the own text selects set 7.
    d.BitBtnKopierenClick();
    // Copying changes the selection in the dialog; the settings are checked after the apply button
    // has been clicked.
    EXPECT_EQ(d.GewaehlteRegion(), 7);
    EXPECT_EQ(d.MemoEigene->toPlainText().toStdString(), l.LRV->LiedDatenMusik->Gitarren(1));
    EXPECT_FALSE(d.BitBtnKopieren->isEnabled());
    d.MemoEigene->setPlainText(QStringLiteral("g g g g | d g"));
    d.BitBtnUebernehmen->click();
    EXPECT_EQ(l.LRV->LiedIni->GetAsRegion(), 7);
    EXPECT_EQ(l.LRV->LiedIni->GetAsEigene(), "g g g g | d g");
    // Read from the finished song and not from the settings, so it proves that applying also
    // rebuilt the song from the new text.
    EXPECT_EQ(akkorde(*l.LRV->LiedImFertigFormat).front(), "G");
    // Cancel keeps what was applied.
    d.BitBtnAbbruch->click();
    EXPECT_EQ(l.LRV->LiedIni->GetAsRegion(), 7);
    // With "Übernehmen" ticked every choice rebuilds the song.
    d.CheckBoxAuto->setChecked(true);
    // setChecked sends no click, so the dialog has to react to the change of state itself. The
    // first chord goes back from G to the book's F without the apply button.
    d.RadioButton[1]->setChecked(true);
    EXPECT_EQ(l.LRV->LiedIni->GetAsRegion(), 1);
    EXPECT_EQ(akkorde(*l.LRV->LiedImFertigFormat).front(), "F");
}

TEST_F(LiedFenster, TheVerseDialogArrangesBookAndExtraVerses)
{
    TWidgetLied &l = oeffne(QStringLiteral("1"));
    ASSERT_TRUE(l.Running);
    const uint32_t buch = l.LRV->LiedDatenStrophen->VersAnzahl();
    ASSERT_EQ(buch, 3u);
    l.LRV->LiedIni->GetZusatzStrophen() = {"4. Vier- te Stro- phe", "5. F\xFCnf- te"};
    TStrophenDlg d(&l);
    QStringList eingaben;
    // Replaces the editor window with queued answers, taken from the front. The list is captured
    // by reference, so texts added later in the test are seen; an empty queue returns false and
    // leaves Text alone.
    d.StropheBearbeiten = [&eingaben](QString &Text) {
        if (eingaben.isEmpty())
            return false;
        Text = eingaben.takeFirst();
        return true;
    };
    d.Init(l.LRV->LiedIni, l.LRV->LiedDatenStrophen.get());
    EXPECT_EQ(d.Anzahl, 5u);
    // The marker starts on the last book verse. From there a verse can be added, but there is no
    // extra verse to edit, delete or move.
    EXPECT_EQ(d.Marke, 3u);
    EXPECT_TRUE(d.BitBtnHinzufuegen->isEnabled());
    EXPECT_FALSE(d.BitBtnBearbeiten->isEnabled());
    EXPECT_FALSE(d.BitBtnLoeschen->isEnabled());
    EXPECT_FALSE(d.BitBtnAufPfeil->isEnabled());
    EXPECT_FALSE(d.BitBtnAbPfeil->isEnabled());
    EXPECT_EQ(d.ZeilenText(4)->text(), QStringLiteral("4. Vierte Strophe"));
    EXPECT_EQ(d.ZeilenBox('Z', 1)->geometry(), QRect(8, 5, 21, 21));
    EXPECT_EQ(d.ZeilenText(2)->geometry(), QRect(48, 25, 404, 17));
    d.CheckBoxClick(4);
    EXPECT_TRUE(d.BitBtnBearbeiten->isEnabled());
    EXPECT_TRUE(d.BitBtnLoeschen->isEnabled());
    EXPECT_TRUE(d.BitBtnAbPfeil->isEnabled());
    EXPECT_FALSE(d.BitBtnAufPfeil->isEnabled());
    d.CheckBoxClick(5);
    EXPECT_TRUE(d.BitBtnAufPfeil->isEnabled());
    EXPECT_FALSE(d.BitBtnAbPfeil->isEnabled());
    // The marker never stands on a book verse but the last.
    d.CheckBoxClick(1);
    EXPECT_EQ(d.Marke, 3u);

    // "»" copies the raw verse with its syllable marks.
    d.HinzufuegenClick(4);
    // The label for the same line showed "Vierte Strophe", so the clipboard text must come from
    // the stored verse and not from the cleaned display. The call also marks the line.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("4. Vier- te Stro- phe"));
    EXPECT_EQ(d.Marke, 4u);
    // Adding while a middle verse is marked appends and moves the marker.
    eingaben << QStringLiteral("6. Sech- ste");
    d.BitBtnHinzufuegenClick();
    ASSERT_EQ(l.LRV->LiedIni->GetZusatzStrophen().size(), 3u);
    EXPECT_EQ(l.LRV->LiedIni->GetZusatzStrophen()[2], "6. Sech- ste");
    EXPECT_EQ(d.Marke, 5u);
    EXPECT_EQ(d.Anzahl, 6u);
    d.BitBtnAufPfeilClick();
    EXPECT_EQ(l.LRV->LiedIni->GetZusatzStrophen()[0], "5. F\xFCnf- te");
    EXPECT_EQ(d.Marke, 4u);
    eingaben << QStringLiteral("5. Neu");
    d.BitBtnBearbeitenClick();
    EXPECT_EQ(l.LRV->LiedIni->GetZusatzStrophen()[0], "5. Neu");
    d.BitBtnLoeschenClick();
    EXPECT_EQ(l.LRV->LiedIni->GetZusatzStrophen().size(), 2u);
    EXPECT_EQ(d.Anzahl, 5u);

    // The switches reach the settings at "Schließen".
    d.ZeilenBox('Z', 2)->setChecked(true);
    d.ZeilenBox('N', 4)->setChecked(true);
    // Ticking a box changes the dialog alone; the stored switches keep their old value until the
    // OK button is clicked.
    EXPECT_EQ(l.LRV->LiedIni->GetStueck().StrIn.At(2), '-');
    d.BitBtnOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The switches grew with the lines, to six while six lines stood there.
    EXPECT_EQ(l.LRV->LiedIni->GetStueck().StrIn.Text(), "++----");
    EXPECT_EQ(l.LRV->LiedIni->GetStueck().StrNach.Text(), "---+--");

    // Twelve lines: the box shows 171 pixels over a range of 250.
    l.LRV->LiedIni->GetZusatzStrophen().resize(9, "Zusatz");
    TStrophenDlg gross(&l);
    gross.Init(l.LRV->LiedIni, l.LRV->LiedDatenStrophen.get());
    EXPECT_EQ(gross.Anzahl, 12u);
    EXPECT_EQ(gross.ScrollBox->height(), 171);
    EXPECT_EQ(gross.Zeilen->height(), 250);
}

// The cases share one dialog and run in order, so each starts from the marker the previous one
// left. The fourth expects 6 because its focus reason must not move the marker from the third
// case. The last clicks a book verse and ends up on 3.
TEST_F(LiedFenster, EnteringACheckBoxOrClickingALabelMarksItsLine)
{
    TWidgetLied &l = oeffne(QStringLiteral("1"));
    ASSERT_TRUE(l.Running);
    ASSERT_EQ(l.LRV->LiedDatenStrophen->VersAnzahl(), 3u);
    l.LRV->LiedIni->GetZusatzStrophen() = {"4. Vier", "5. F\xFCnf", "6. Sechs"};
    TStrophenDlg d(&l);
    d.Init(l.LRV->LiedIni, l.LRV->LiedDatenStrophen.get());
    ASSERT_EQ(d.Anzahl, 6u);
    enum Art { Label, Zwischen, Nach };
    // grund matters for the check boxes alone; label cases send a mouse press and ignore it.
    struct Fall {
        Art art;
        uint32_t zeile;
        Qt::FocusReason grund;
        uint32_t marke;
    };
    // Focus that the program moves (other reason) leaves the marker.
    for (const Fall &f : {Fall{Label, 5, Qt::OtherFocusReason, 5},
                          Fall{Zwischen, 4, Qt::TabFocusReason, 4},
                          Fall{Nach, 6, Qt::MouseFocusReason, 6},
                          Fall{Nach, 5, Qt::OtherFocusReason, 6},
                          Fall{Label, 1, Qt::OtherFocusReason, 3}}) {
        if (f.art == Label) {
            QLabel *t = d.ZeilenText(f.zeile);
            ASSERT_NE(t, nullptr);
            QMouseEvent klick(QEvent::MouseButtonPress, QPointF(5, 5), t->mapToGlobal(QPointF(5, 5)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(t, &klick);
        } else {
            QCheckBox *c = d.ZeilenBox(f.art == Zwischen ? 'Z' : 'N', f.zeile);
            ASSERT_NE(c, nullptr);
            QFocusEvent fokus(QEvent::FocusIn, f.grund);
            // sendEvent delivers at once, so the event may live on the stack and the marker can be
            // checked straight after the call.
            QCoreApplication::sendEvent(c, &fokus);
        }
        EXPECT_EQ(d.Marke, f.marke) << "line " << f.zeile;
    }
}

TEST_F(LiedFenster, TheVerseEditorTakesLineBreaksOnlyWithControlEnter)
{
    TStrophe1Dlg d(nullptr);
    d.show();
    d.Memo->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(d.Memo, &enter);
    // The plain Return must be swallowed, not just ignored at the end: the field stays empty.
    EXPECT_EQ(d.Memo->toPlainText(), QString());
    d.Memo->setPlainText(QStringLiteral("eins"));
    // setPlainText leaves the cursor at the start, where the line breaks would land in front of
    // "eins".
    d.Memo->moveCursor(QTextCursor::End);
    // Key_Enter is the key on the number pad; each of the two adds one break, hence two at the
    // end.
    for (Qt::Key taste : {Qt::Key_Return, Qt::Key_Enter}) {
        QKeyEvent strgEnter(QEvent::KeyPress, taste, Qt::ControlModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(d.Memo, &strgEnter);
    }
    EXPECT_EQ(d.Memo->toPlainText(), QStringLiteral("eins\n\n"));
    d.Memo->setPlainText(QString(5000, QLatin1Char('x')));
    // The length limit also holds for text set by the program: of 5000 characters 3999 remain.
    EXPECT_EQ(d.Memo->toPlainText().size(), 3999);
}

} // namespace
} // namespace liedfenster
