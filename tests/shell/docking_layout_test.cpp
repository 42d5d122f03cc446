// The docking layout "DockingManager.ini": written with a checksum beside
// the state, and a damaged state never handed to Qt, so that a broken file
// cannot crash the program at every start.
#include "shell/ui/main_window.h"
#include "tests/shell/program_folder_fixture.h"

#include <QCryptographicHash>
#include <QDockWidget>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class DockingLayout : public programmordner::LaufendesProgramm {
protected:
    QString dockDatei() const { return prog + QStringLiteral("/DockingManager.ini"); }
    void dockSchreiben(const QByteArray &text)
    {
        QFile f(dockDatei());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QByteArray dockLesen() const
    {
        QFile f(dockDatei());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    TVollMainForm &programmStarten()
    {
        lauf = std::make_unique<TProgrammLauf>();
        lauf->Start({programm}, programm);
        lauf->MainForm->show();
        return *lauf->MainForm;
    }
};

QByteArray sha256Hex(const QByteArray &b)
{
    return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
}

} // namespace

TEST(DockingLayoutText, StateAndChecksumRoundTrip)
{
    const QByteArray zustand("\x00\x00\x00\xff\x00\x00\x00\x00\xfd", 9);
    const QByteArray text = TVollMainForm::DockingLayoutText(zustand);
    EXPECT_EQ(text, "[DockingManager]\nZustand=" + zustand.toBase64()
                        + "\nPruefsumme=" + sha256Hex(zustand) + "\n");
    EXPECT_EQ(TVollMainForm::DockingLayoutZustand(text), zustand);
    // Line ends of another system and an upper-case checksum are read alike.
    QByteArray crlf = text;
    crlf.replace("\n", "\r\n");
    EXPECT_EQ(TVollMainForm::DockingLayoutZustand(crlf), zustand);
    EXPECT_EQ(TVollMainForm::DockingLayoutZustand("Zustand=" + zustand.toBase64()
                                                  + "\nPruefsumme=" + sha256Hex(zustand).toUpper()),
              zustand);
}

TEST(DockingLayoutText, DamagedOrUncheckedStatesAreRefused)
{
    const QByteArray zustand = QByteArray::fromBase64("AAAA/wAAAAD9UeAMingLType1ype1fwe1fw");
    const QByteArray gut = TVollMainForm::DockingLayoutText(zustand);
    QByteArray gekippt = gut;
    gekippt[gut.indexOf("Zustand=") + 12] ^= 0x01; // one character of the state changed
    const struct {
        const char *fall;
        QByteArray text;
    } faelle[] = {
        {"the damaged file of 43 bytes, written without a checksum",
         "Zustand=AAAA/wAAAAD9UeAMingLType1ype1fwe1fw"},
        {"a changed state", gekippt},
        {"a checksum of another state",
         "Zustand=" + zustand.toBase64() + "\nPruefsumme=" + sha256Hex("anders") + "\n"},
        {"an empty checksum", "Zustand=" + zustand.toBase64() + "\nPruefsumme=\n"},
        {"an empty state", "Zustand=\nPruefsumme=" + sha256Hex(QByteArray()) + "\n"},
        {"no state", "[DockingManager]\nPruefsumme=" + sha256Hex(zustand) + "\n"},
        {"nothing", QByteArray()},
    };
    for (const auto &f : faelle)
        EXPECT_TRUE(TVollMainForm::DockingLayoutZustand(f.text).isEmpty()) << f.fall;
}

TEST_F(DockingLayout, DamagedFileIsRemovedAndTheProgramStartsWithTheDesignLayout)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    dockSchreiben("Zustand=AAAA/wAAAAD9UeAMingLType1ype1fwe1fw");
    ASSERT_EQ(dockLesen().size(), 43);
    TVollMainForm &mf = programmStarten();
    EXPECT_FALSE(QFile::exists(dockDatei()));
    ASSERT_NE(mf.DockPanel(QStringLiteral("dxDockPanelInhalt")), nullptr);
    // A damaged state behind a matching checksum is Qt's to refuse; so is a
    // state of another program: both leave the design layout.
    programmBeenden();
    dockSchreiben(TVollMainForm::DockingLayoutText("kein Zustand eines Hauptfensters"));
    programmStarten();
    EXPECT_FALSE(QFile::exists(dockDatei()));
}

TEST_F(DockingLayout, SavedLayoutComesBackAtTheNextStart)
{
    ini(QStringLiteral("[Verschiedenes]\n"));
    TVollMainForm &mf = programmStarten();
    QDockWidget *recherche = mf.DockPanel(QStringLiteral("dxDockPanelRecherche"));
    ASSERT_NE(recherche, nullptr);
    // The design puts it on the right; the user moved it to the left.
    ASSERT_EQ(mf.dockWidgetArea(recherche), Qt::RightDockWidgetArea);
    mf.addDockWidget(Qt::LeftDockWidgetArea, recherche);
    programmBeenden();
    const QByteArray text = dockLesen();
    EXPECT_TRUE(text.startsWith("[DockingManager]\nZustand=")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nPruefsumme=")) << text.toStdString();
    ASSERT_FALSE(TVollMainForm::DockingLayoutZustand(text).isEmpty());

    TVollMainForm &wieder = programmStarten();
    EXPECT_TRUE(QFile::exists(dockDatei()));
    EXPECT_EQ(wieder.dockWidgetArea(wieder.DockPanel(QStringLiteral("dxDockPanelRecherche"))),
              Qt::LeftDockWidgetArea);
}
