// The learning-check dialog, shown without a modal loop: the sample question
// file taken to the end, the judging of each kind of task, the gap layout,
// the ordering list and the closing message.
#include "search/ui/learning_check_dialog.h"

#include "core/message_dialogs.h"
#include "search/learning_check_tasks.h"
#include "tests/support/event_waits.h"
#include "tests/support/test_application.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollArea>
#include <set>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Used in place rather than copied; the results go to the temporary folder, so the sample stays as
// it is.
const QString kSampleLzk = QStringLiteral(VESK_TEST_DATA
                                          "/../../tools/sample_learning_check/KJV_Bibelkunde.lzk");

QString dialogLeseDatei(const QString &Pfad)
{
    QFile f(Pfad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Takes the order from the list box itself, so it reflects drags and button moves that the
// question's own data does not show.
QStringList listenZeilen(const TLernzielkontrolleDlg &D)
{
    QStringList r;
    for (int i = 0; i < D.Typ3ListBox->count(); ++i)
        r.append(D.Typ3ListBox->item(i)->text());
    return r;
}

// Fills in the current task, rightly or with a wrong choice.
void beantworte(TLernzielkontrolleDlg &D, bool Richtig)
{
    // Works on the question now loaded, so the dialog has to stand on a task and not on the note.
    const QString loesung = D.SAntwort;
    switch (D.LZKD->AktTyp) {
    case 1: {
        // Letters count from 1, while the button array starts at 0.
        int n = LzkOptionNummer(loesung.at(0));
        // Picks option 1 unless that is the solution, then option 2, so the choice differs from
        // the right one in both cases.
        if (!Richtig)
            n = n == 1 ? 2 : 1;
        D.RadioButtonTyp1[size_t(n - 1)]->click();
        break;
    }
    case 2:
        for (QChar c : loesung)
            D.CheckBoxTyp2[size_t(LzkOptionNummer(c) - 1)]->click();
        // Another click on the first box flips it, which spoils the answer whether or not "a"
        // belongs to the solution.
        if (!Richtig)
            D.CheckBoxTyp2[0]->click();
        break;
    case 3: {
        // The solution letters are turned into the texts in their target order, from the options
        // and the rows as they now stand.
        const QStringList ziel = LzkOrdnenLoesung(loesung, D.Typ3Liste, listenZeilen(D));
        // Each row is dragged up to its place.
        for (int i = 0; i < ziel.size(); ++i) {
            // Rows above i are already in place. Searching from i on finds a row still to be
            // moved, even if the same text occurs twice.
            const int j = int(listenZeilen(D).indexOf(ziel.at(i), i));
            D.Typ3ListBox->setCurrentRow(j);
            D.Typ3ListBox->ZiehenBeginnen();
            // Three pixels below the upper edge of row i, so the point lies inside that row.
            D.Typ3ListBox->ZiehenUeber(i * TLzkOrdnenListe::kZeilenHoehe + 3);
        }
        // Starts from the finished right order and moves the first row down by one, so just two
        // neighbours are swapped.
        if (!Richtig) {
            D.Typ3ListBox->setCurrentRow(0);
            D.AbClick();
        }
        break;
    }
    case 4:
        for (int i = 0; i < D.Typ4EditListe.size(); ++i)
            D.Typ4EditListe.at(i)->setText(
                Richtig ? LueckeLoesungAnzeigen(D.Typ4LoesungsListe.at(i)) : QStringLiteral("?"));
        break;
    default:
        // This leaves only the helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE so that the test
        // stops as well.
        FAIL() << "no task";
    }
}

class LearningCheckDialog : public ::testing::Test {
protected:
    // Runs once, before the first dialog is built, because widgets need an application object.
    static void SetUpTestSuite() { testApplication(); }
    void SetUp() override
    {
        rec = RegistriereAufzeichnendeTaskDialoge();
        ASSERT_TRUE(dir.isValid());
        ergebnisse = dir.filePath(QStringLiteral("lzk.ini"));
    }
    // Question comes before section in the arguments. The follow-up question after a wrong answer
    // is replaced before the dialog is shown: it counts the call and returns nachfrageAntwort.
    // That member is read at the time of the call, so a test may change it later. The lambda holds
    // the fixture, so the dialog must not outlive it.
    std::unique_ptr<TLernzielkontrolleDlg> oeffne(const QString &Daten, int Frage, int Abschnitt)
    {
        auto d = std::make_unique<TLernzielkontrolleDlg>(nullptr, ergebnisse, Daten, Frage,
                                                         Abschnitt);
        d->Nachfrage = [this] {
            ++nachfragen;
            return nachfrageAntwort;
        };
        d->show();
        return d;
    }
    // Writes to the same name each time, so a second call in one test replaces the file. EXPECT is
    // used because ASSERT cannot stand in a function that returns a value.
    QString schreibe(const QString &Text)
    {
        const QString p = dir.filePath(QStringLiteral("test.lzk"));
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // With a byte-order mark: without one the file is read as ANSI text.
        f.write("\xEF\xBB\xBF" + Text.toUtf8());
        return p;
    }
    // The message texts in the order they were shown, read from the recorder that takes the place
    // of real message boxes.
    QStringList meldungen() const
    {
        QStringList r;
        for (const TTskDlgAufruf &a : rec->Aufrufe)
            r.append(a.Msg);
        return r;
    }

    std::shared_ptr<TTskDlgAufzeichnung> rec;
    QTemporaryDir dir;
    QString ergebnisse;
    int nachfragen = 0;
    // mrRetry leaves the task open for another try; mrYes has the solution shown.
    int nachfrageAntwort = mrRetry;
};

TEST_F(LearningCheckDialog, SampleTakenToTheEndKeepsTheScore)
{
    auto d = oeffne(kSampleLzk, 0, 1);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Lernzielkontrolle"));
    EXPECT_EQ(d->size(), QSize(830, 425));
    EXPECT_EQ(d->ComboBoxAbschnittVon->count(), 2);
    EXPECT_EQ(d->ComboBoxAbschnittVon->currentText(), QStringLiteral("Genesis"));
    EXPECT_EQ(d->LabelBlaettern->text(), QStringLiteral("Blä&ttern in den Aufgaben (4)"));
    EXPECT_TRUE(d->PanelVorbemerkung->isVisible());
    EXPECT_FALSE(d->LabelTitelFrage->isVisible());
    // The dialog opens on the note, where there is nothing to confirm.
    EXPECT_FALSE(d->ButtonBestaetigen->isEnabled());

    // The bar's value is the index in the selection, so 1 is the first task after the note.
    d->ScrollBarFrage->setValue(1);
    EXPECT_TRUE(d->LabelTitelFrage->isVisible());
    EXPECT_TRUE(d->LabelTitelFrage->text().startsWith(
        QStringLiteral("Aufgabe 1 von 4   (Abschnitt Genesis)")));
    // Tasks are shuffled unless that is switched off, so the loop goes by the kind of task it
    // meets and not by its position.
    std::set<int> typen;
    bool einmalFalsch = false;
    for (int runde = 0; runde < 4; ++runde) {
        ASSERT_EQ(d->LZKD->AktuelleFrage, runde + 1);
        ASSERT_TRUE(d->ButtonBestaetigen->isEnabled());
        typen.insert(d->LZKD->AktTyp);
        // The ordering task is first answered wrongly, once. With mrRetry it stays open and 0 is
        // on disk at once; the right answer then follows in the same round.
        if (d->LZKD->AktTyp == 3 && !einmalFalsch) {
            ASSERT_NO_FATAL_FAILURE(beantworte(*d, false));
            d->ButtonBestaetigen->click();
            einmalFalsch = true;
            EXPECT_EQ(nachfragen, 1);
            EXPECT_EQ(d->LZKD->AktuelleFrage, runde + 1); // still open
            EXPECT_TRUE(dialogLeseDatei(ergebnisse).contains(QStringLiteral("=0")));
        }
        ASSERT_NO_FATAL_FAILURE(beantworte(*d, true));
        d->ButtonBestaetigen->click();
    }
    EXPECT_EQ(typen, (std::set<int>{1, 2, 3, 4}));
    EXPECT_TRUE(einmalFalsch);
    // The right answer on the last entry stays there.
    EXPECT_EQ(d->LZKD->AktuelleFrage, 4);
    // Attempts are counted, not tasks: four right answers and one wrong one make 4 of 5, which
    // gives the 80 percent in the closing message.
    EXPECT_EQ(d->LabelErgebnis->text(), QStringLiteral("Richtig: 4 von 5"));
    EXPECT_EQ(meldungen().count(QStringLiteral("Die Antwort war richtig")), 4);
    // Emptied so that the message on closing is the only one left to compare.
    rec->Aufrufe.clear();
    d->ButtonBeenden->click();
    EXPECT_EQ(d->result(), mrOk);
    EXPECT_EQ(meldungen(), QStringList{QStringLiteral(
                               "Sie haben 80 Prozent der bearbeiteten Aufgaben vollständig "
                               "richtig gelöst.")});
    // The later right answer has replaced the 0 of the ordering task, so all four questions stand
    // at 1.
    const QString ini = dialogLeseDatei(ergebnisse);
    EXPECT_TRUE(ini.contains(QStringLiteral("[Abschnitt001]")));
    for (const char *k : {"F001=1", "F002=1", "F003=1", "F004=1"})
        EXPECT_TRUE(ini.contains(QLatin1String(k))) << k;

    // Opened again, nothing of the section is left unsolved.
    auto wieder = oeffne(kSampleLzk, 0, 1);
    // Unsolved only is on when the dialog opens, which leaves just the note. The click below
    // switches it off and brings the four tasks back.
    EXPECT_EQ(wieder->ScrollBarFrage->maximum(), 0);
    EXPECT_FALSE(wieder->ButtonBestaetigen->isEnabled());
    wieder->cxCheckBoxUngeloest->click();
    EXPECT_EQ(wieder->ScrollBarFrage->maximum(), 4);
}

TEST_F(LearningCheckDialog, SolutionShownAfterAWrongAnswer)
{
    // Solution letter first, then the options. In the first question "b" is y; the empty third
    // option still keeps its place, so z remains the fourth button.
    const QString p = schreibe(QStringLiteral(
        "[Abschnitte]\n001=3|Eins\n[Frage001-001]\nTyp=1\nF=Frage<nl>zwei\nA=b|x|y||z\n"
        "[Frage001-002]\nTyp=2\nA=ac|x|y|z\n[Frage001-003]\nTyp=1\nA=q|x|y\n"));
    nachfrageAntwort = mrYes;
    auto d = oeffne(p, 1, 1);
    // Switches shuffling off, so that positions 1 to 3 are the questions in file order.
    d->cxCheckBoxMischen->click();
    d->ScrollBarFrage->setValue(1);
    EXPECT_EQ(d->LabelTyp1->text(), QStringLiteral("Frage\nzwei"));
    EXPECT_TRUE(d->RadioButtonTyp1[1]->isVisible());
    EXPECT_FALSE(d->RadioButtonTyp1[2]->isVisible()); // an empty option is not shown
    EXPECT_TRUE(d->RadioButtonTyp1[3]->isVisible());
    EXPECT_FALSE(d->RadioButtonTyp1[4]->isVisible());
    d->RadioButtonTyp1[0]->click();
    d->ButtonBestaetigen->click();
    // After mrYes the dialog marks the solution itself. Confirming is locked and counting is off,
    // so a solution that was shown cannot be scored as a right answer.
    EXPECT_TRUE(d->RadioButtonTyp1[1]->isChecked());
    EXPECT_FALSE(d->ButtonBestaetigen->isEnabled());
    EXPECT_FALSE(d->LZKD->RichtigZaehlenErlaubt);
    EXPECT_TRUE(dialogLeseDatei(ergebnisse).contains(QStringLiteral("F001=0")));
    // Paging back to it allows answering again.
    d->ScrollBarFrage->setValue(2);
    // The detour over 2 is needed: setting the bar to the value it already has sends no signal,
    // and the question would not be loaded again.
    d->ScrollBarFrage->setValue(1);
    EXPECT_TRUE(d->ButtonBestaetigen->isEnabled());
    EXPECT_FALSE(d->RadioButtonTyp1[1]->isChecked());

    // Multiple choice: the solution's boxes only.
    d->ScrollBarFrage->setValue(2);
    // The solution is "ac" and the click picks b, so showing it has to clear that box as well as
    // set the other two.
    d->CheckBoxTyp2[1]->click();
    d->ButtonBestaetigen->click();
    EXPECT_TRUE(d->CheckBoxTyp2[0]->isChecked());
    EXPECT_FALSE(d->CheckBoxTyp2[1]->isChecked());
    EXPECT_TRUE(d->CheckBoxTyp2[2]->isChecked());

    // A letter that names no option is judged wrong and reaches nothing.
    d->ScrollBarFrage->setValue(3);
    d->RadioButtonTyp1[0]->click();
    d->ButtonBestaetigen->click();
    // Each of the three wrong answers counts as an attempt and brings the follow-up question once.
    EXPECT_EQ(d->LZKD->AnzahlRichtig, 0);
    EXPECT_EQ(d->LZKD->AnzahlVersuche, 3);
    EXPECT_EQ(nachfragen, 3);
}

TEST_F(LearningCheckDialog, GapTextLayoutAndJudging)
{
    // The first line has two gaps, so three lines give four fields. In the third line "§"
    // separates the answers that are accepted.
    const QString p = schreibe(QStringLiteral(
        "[Abschnitte]\n001=1|Eins\n[Frage001-001]\nTyp=4\nF=Ergänzen\n"
        "01=Johannes {3}, Vers {16}.\n02=his only begotten {Son}\n03=Buch {1kor§1korinther}\n"));
    auto d = oeffne(p, 1, 1);
    ASSERT_EQ(d->LZKD->AktuelleFrage, 1);
    ASSERT_EQ(d->Typ4EditListe.size(), 4);
    EXPECT_TRUE(d->PanelTyp4->isVisible());
    // The width follows the expected answer: 30 for "3" and 80 for "Son".
    EXPECT_EQ(d->Typ4EditListe.at(0)->width(), 30);
    EXPECT_EQ(d->Typ4EditListe.at(2)->width(), 80);
    EXPECT_EQ(d->Typ4EditListe.at(0)->height(), 18);
    // The number kept on the field starts at 1, so the second field has 2.
    EXPECT_EQ(d->Typ4EditListe.at(1)->property("Tag").toInt(), 2);
    EXPECT_EQ(d->Typ4EditListe.at(0)->palette().color(QPalette::Base), QColor(255, 255, 128));
    // Rows are 24 high below a margin of 5, and a field sits 2 lower: 7, 31 and 55.
    EXPECT_EQ(d->Typ4EditListe.at(0)->y(), 5 + 2);
    EXPECT_EQ(d->Typ4EditListe.at(2)->y(), 5 + 24 + 2);
    EXPECT_EQ(d->Typ4EditListe.at(3)->y(), 5 + 48 + 2);
    // Focus can only be checked if the window is active, which a test run without a real desktop
    // may not grant.
    EXPECT_TRUE(d->Typ4EditListe.at(0)->hasFocus() || !d->isActiveWindow());

    // Spaces, case and the full stop are forgiven: "3 ", "son" and "1 Kor." pass. 17 is the only
    // wrong entry, and one wrong gap makes the whole task wrong.
    d->Typ4EditListe.at(0)->setText(QStringLiteral("3 "));
    d->Typ4EditListe.at(1)->setText(QStringLiteral("17"));
    d->Typ4EditListe.at(2)->setText(QStringLiteral("son"));
    d->Typ4EditListe.at(3)->setText(QStringLiteral("1 Kor."));
    d->ButtonBestaetigen->click();
    EXPECT_EQ(nachfragen, 1);
    // Fields are coloured one by one, green for right and red for wrong, so the learner sees which
    // gap to correct.
    EXPECT_EQ(d->Typ4EditListe.at(0)->palette().color(QPalette::Base), QColor(128, 255, 128));
    EXPECT_EQ(d->Typ4EditListe.at(1)->palette().color(QPalette::Base), QColor(255, 128, 128));
    EXPECT_EQ(d->Typ4EditListe.at(3)->palette().color(QPalette::Base), QColor(128, 255, 128));
    // The other entries were kept after the retry, so correcting this one is enough. The label
    // then shows one right answer in two attempts.
    d->Typ4EditListe.at(1)->setText(QStringLiteral("16"));
    d->ButtonBestaetigen->click();
    EXPECT_EQ(d->LabelErgebnis->text(), QStringLiteral("Richtig: 1 von 2"));
}

TEST_F(LearningCheckDialog, LongGapLinesWrapInsideTheBox)
{
    QString zeile;
    for (int i = 0; i < 30; ++i)
        zeile += QStringLiteral("Wort {Lücke} ");
    const QString p = schreibe(
        QStringLiteral("[Abschnitte]\n001=1|Eins\n[Frage001-001]\nTyp=4\n01=") + zeile
        + QLatin1Char('\n'));
    auto d = oeffne(p, 1, 1);
    // The right limit for the fields: the inner width of the box less 21 pixels.
    const int grenze = d->Typ4ScrollBox->width() - 21;
    int zeilen = 0;
    for (QLineEdit *e : d->Typ4EditListe) {
        EXPECT_LE(e->x() + e->width(), grenze);
        // 7 is the top of a field in the first row, so a whole multiple of 24 must remain;
        // otherwise a field would stand between two rows.
        EXPECT_EQ((e->y() - 7) % 24, 0);
        // The row comes from the height: y 31 gives (31 - 7) / 24 + 1 = 2.
        zeilen = std::max(zeilen, (e->y() - 7) / 24 + 1);
    }
    EXPECT_GT(zeilen, 1);
}

TEST_F(LearningCheckDialog, OrderingRowFollowsTheDrag)
{
    // The empty option is dropped before the letters are applied, so "c" is drei, the third text
    // left, although it is the fourth in the file.
    const QString p = schreibe(
        QStringLiteral("[Abschnitte]\n001=1|Eins\n[Frage001-001]\nTyp=3\nA=cab|eins||zwei|drei\n"));
    auto d = oeffne(p, 1, 1);
    EXPECT_EQ(listenZeilen(*d), (QStringList{QStringLiteral("eins"), QStringLiteral("zwei"),
                                             QStringLiteral("drei")}));
    d->Typ3ListBox->setCurrentRow(2);
    d->Typ3ListBox->ZiehenBeginnen();
    // Height 1 lies in the first row. The dragged row goes there, the others move down, and the
    // selection goes with it.
    d->Typ3ListBox->ZiehenUeber(1);
    EXPECT_EQ(listenZeilen(*d), (QStringList{QStringLiteral("drei"), QStringLiteral("eins"),
                                             QStringLiteral("zwei")}));
    EXPECT_EQ(d->Typ3ListBox->currentRow(), 0);
    // Refreshes the two arrow buttons, which depend on the selected row: in the first row there is
    // no way up.
    d->KnoepfeSetzen();
    EXPECT_FALSE(d->ButtonAuf->isEnabled());
    EXPECT_TRUE(d->ButtonAb->isEnabled());
    d->AbClick();
    EXPECT_EQ(d->Typ3ListBox->currentRow(), 1);
    EXPECT_TRUE(d->ButtonAuf->isEnabled());
    // Far below the last row is the last row.
    d->Typ3ListBox->ZiehenBeginnen();
    // Before this the order is eins, drei, zwei with drei selected, so moving it to the end
    // restores the order of the file.
    d->Typ3ListBox->ZiehenUeber(500);
    EXPECT_EQ(listenZeilen(*d), (QStringList{QStringLiteral("eins"), QStringLiteral("zwei"),
                                             QStringLiteral("drei")}));
    // One pixel into the third row, where the dragged row already is, so nothing moves and the way
    // down stays closed.
    d->Typ3ListBox->ZiehenUeber(2 * TLzkOrdnenListe::kZeilenHoehe + 1); // rests on its row
    EXPECT_FALSE(d->ButtonAb->isEnabled());
    // "cab" names drei, eins, zwei; judged wrong, then the solution is shown.
    nachfrageAntwort = mrYes;
    d->ButtonBestaetigen->click();
    EXPECT_EQ(listenZeilen(*d), (QStringList{QStringLiteral("drei"), QStringLiteral("eins"),
                                             QStringLiteral("zwei")}));
    EXPECT_EQ(d->Typ3ListBox->currentRow(), 0);
}

TEST_F(LearningCheckDialog, ChoiceControlsAndPaging)
{
    // Sections 2 and 3 announce five questions each without describing them. The announced counts
    // alone decide how far one can page.
    QString s = QStringLiteral("[Abschnitte]\n001=30|Eins\n002=5|Zwei\n003=5|Drei\n");
    for (int j = 1; j <= 30; ++j)
        s += QStringLiteral("[Frage001-%1]\nTyp=1\nA=a|x\n").arg(j, 3, 10, QLatin1Char('0'));
    const QString p = schreibe(s);
    // A position beyond the selection shows its last entry; negative means
    // the section's question count.
    auto d = oeffne(p, 99, 1);
    EXPECT_EQ(d->LZKD->AktuelleFrage, 30);
    EXPECT_EQ(d->ScrollBarFrage->value(), 30);
    EXPECT_TRUE(d->LabelTitelFrage->text().startsWith(QStringLiteral("Aufgabe 30 von 30")));
    auto negativ = oeffne(p, -1, 1);
    // This holds for the question given on opening; a negative position set later on the data
    // object goes to the note instead.
    EXPECT_EQ(negativ->LZKD->AktuelleFrage, 30);

    d->cxCheckBoxMaxAnzahl->click();
    EXPECT_TRUE(d->cxSpinEditMaxAnzahl->isEnabled());
    // Ticking the box applies the preset maximum of 25, and the position falls back to the note.
    EXPECT_EQ(d->ScrollBarFrage->maximum(), 25);
    EXPECT_EQ(d->LabelBlaettern->text(), QStringLiteral("Blä&ttern in den Aufgaben (25)"));
    EXPECT_EQ(d->LZKD->AktuelleFrage, 0);
    EXPECT_FALSE(d->ButtonLueckentext->isEnabled()); // 26 entries > 25
    d->cxSpinEditMaxAnzahl->setValue(40);
    EXPECT_TRUE(d->ButtonLueckentext->isEnabled());
    d->LueckentextClick();
    // Jumps to the end of the selection, which is 30 again now that the maximum of 40 no longer
    // cuts it.
    EXPECT_EQ(d->LZKD->AktuelleFrage, 30);

    d->cxCheckBoxAbschnittBis->click();
    EXPECT_TRUE(d->ComboBoxAbschnittBis->isEnabled());
    EXPECT_FALSE(d->ButtonLueckentext->isEnabled());
    EXPECT_EQ(d->ComboBoxAbschnittBis->count(), 3);
    d->ComboBoxAbschnittBis->setCurrentIndex(2);
    // 30 + 5 + 5 questions, exactly the maximum set above.
    EXPECT_EQ(d->ScrollBarFrage->maximum(), 40);
    d->ComboBoxAbschnittVon->setCurrentIndex(1);
    // The list for the last section starts at the first one chosen, so with section 2 it holds
    // sections 2 and 3. Index 0 is then section 2 itself, and its five questions remain.
    EXPECT_EQ(d->ComboBoxAbschnittBis->count(), 2);
    EXPECT_EQ(d->ComboBoxAbschnittBis->currentIndex(), 0);
    EXPECT_EQ(d->LZKD->AktuellerAbschnitt, 2);
    EXPECT_EQ(d->ScrollBarFrage->maximum(), 5);
}

TEST_F(LearningCheckDialog, ClosingWithoutAnswersShowsNoPercentage)
{
    auto d = oeffne(kSampleLzk, 0, 2);
    // Without an attempt there is nothing to take a percentage of, so neither closing the window
    // nor the button may bring up the message.
    d->close();
    EXPECT_TRUE(rec->Aufrufe.empty());
    auto e = oeffne(kSampleLzk, 0, 2);
    e->ButtonBeenden->click();
    EXPECT_EQ(e->result(), mrOk);
    EXPECT_TRUE(rec->Aufrufe.empty());
    // A missing question file: only the note, nothing to answer.
    auto leer = oeffne(dir.filePath(QStringLiteral("fehlt.lzk")), 0, 1);
    EXPECT_EQ(leer->ScrollBarFrage->maximum(), 0);
    EXPECT_FALSE(leer->ButtonBestaetigen->isEnabled());
    // Calls the handler directly, past the disabled button: on the note it must not count an
    // attempt.
    leer->BestaetigenClick();
    EXPECT_EQ(leer->LZKD->AnzahlVersuche, 0);
}

} // namespace
