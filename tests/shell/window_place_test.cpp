// Where the main window and the first text windows appear at start: the
// saved place of the main window, kept under maximising, and a passage named
// on the command line in front of the start display.

#include "tests/shell/text_window_fixture.h"

#include "core/vesk_ini.h"

#include <QGuiApplication>
#include <QScreen>

using namespace textfenster;

namespace {

class WindowPlace : public TextFenster {
protected:
    void startenMit(const QStringList &argumente)
    {
        lauf = std::make_unique<TProgrammLauf>();
        lauf->Start(QStringList{programm} + argumente, programm);
        lauf->MainForm->show();
        processPendingEvents();
    }
    QString iniText()
    {
        QFile f(prog + QStringLiteral("/vesk.ini"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

const QRect kLageGespeichert(40, 30, 500, 360);

QString iniMitLage(bool vollbild)
{
    return QStringLiteral("[Verschiedenes]\nLageSpeichern=1\nVollbild=%1\n[Sonstiges]\n"
                          "LageLeft=40\nLageTop=30\nLageWidth=500\nLageHeight=360\n")
        .arg(vollbild ? 1 : 0);
}

} // namespace

TEST_F(WindowPlace, SavedPlaceIsUsedAndAMaximisedWindowReturnsToIt)
{
    ini(iniMitLage(false));
    startenMit({});
    EXPECT_EQ(lauf->MainForm->geometry(), kLageGespeichert);
    EXPECT_FALSE(lauf->MainForm->isMaximized());
    lauf->MainForm->close();
    lauf->Ende();
    lauf.reset();

    ini(iniMitLage(true));
    startenMit({});
    TVollMainForm &mf = *lauf->MainForm;
    EXPECT_TRUE(mf.isMaximized());
    EXPECT_EQ(mf.normalGeometry(), kLageGespeichert);
    // Closing a maximised window keeps the place it returns to.
    dialoge->Antworten = {mrYes, mrYes, mrYes};
    mf.close();
    lauf->Ende();
    lauf.reset();
    const QString ini = iniText();
    for (const char *zeile : {"LageLeft=40", "LageTop=30", "LageWidth=500", "LageHeight=360"})
        EXPECT_TRUE(ini.contains(QString::fromLatin1(zeile))) << zeile << "\n" << ini.toStdString();
}

TEST_F(WindowPlace, APassageOnTheCommandLineComesInFrontOfTheStartDisplay)
{
    ini(mitWerk());
    startenMit({QStringLiteral("/bs:Joh 3,16")});
    QMdiArea &a = *lauf->MainForm->MdiArea;
    const QList<QMdiSubWindow *> fenster = a.subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(fenster.size(), 2) << trace.join(QLatin1Char('\n')).toStdString();
    auto stelle = [](QMdiSubWindow *s) {
        return dynamic_cast<TWidgetTextanzeige *>(s->widget())->WgAktStelle();
    };
    // The start display opens after the passage, as the start runs.
    EXPECT_EQ(stelle(fenster[0]), TStelle::Create(1, 53, 3, 16));
    EXPECT_EQ(stelle(fenster[1]), TStelle::Create(1, 53, 1, 1));
    EXPECT_EQ(a.activeSubWindow(), fenster[0]);
    EXPECT_EQ(a.subWindowList(QMdiArea::StackingOrder).last(), fenster[0]);
}
