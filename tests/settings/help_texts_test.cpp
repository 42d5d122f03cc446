// The program's own help texts: they compile, every help context the code
// uses has its topic, every command of the main window has its topic, and
// every link of a page leads to a topic.

#include "tests/settings/help_fixture.h"

#include "core/message_dialogs.h"
#include "settings/ui/help_manager.h"
#include "shell/command_model.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTextStream>

#include <map>
#include <set>

using namespace help_fixture;

namespace {

QString quellordner() { return qEnvironmentVariable("VESK_SOURCE_DIR"); }

// The context list kept beside the help sources: number -> identifier.
std::map<int, QString> kontextListe()
{
    std::map<int, QString> r;
    QFile f(quellordner() + QStringLiteral("/settings/help/help_contexts.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return r;
    QTextStream ts(&f);
    while (!ts.atEnd()) {
        const QString z = ts.readLine().trimmed();
        if (z.isEmpty() || z.startsWith(QLatin1Char('#')))
            continue;
        const QStringList teile = z.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (teile.size() == 2)
            r[teile[0].toInt()] = teile[1];
    }
    return r;
}

// Every help context number written in the program's code: the help
// context of forms, dialogs and widgets, the property of other controls,
// the named context constants and the contexts given with messages.
std::map<int, QString> kontexteImCode()
{
    static const QRegularExpression muster[] = {
        QRegularExpression(QStringLiteral(R"(HelpContext\s*=\s*([^;]+);)")),
        QRegularExpression(QStringLiteral(R"(setProperty\(\s*"HelpContext"\s*,\s*(\d+))")),
        QRegularExpression(QStringLiteral(R"(kHilfe\w*\s*=\s*(\d+))")),
        QRegularExpression(QStringLiteral(R"(Meldung\w*Hilfe\(\s*\w+\s*,\s*(\d+))")),
    };
    static const QRegularExpression zahl(QStringLiteral(R"(\b(\d{4,5})\b)"));
    std::map<int, QString> r;
    // The uninstaller is a program of its own that ships no help: the
    // context of its window needs no topic.
    for (const char *ordner :
         {"core", "platform", "textengine", "bibhandler", "shell", "songs", "textmodules", "search",
          "modules", "maps", "wordproc", "settings", "converter", "apps"}) {
        QDirIterator it(quellordner() + QLatin1Char('/') + QLatin1String(ordner),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString datei = it.next();
            QFile f(datei);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            for (const QRegularExpression &m : muster) {
                auto treffer = m.globalMatch(text);
                while (treffer.hasNext()) {
                    const QString teil = treffer.next().captured(1);
                    auto zahlen = zahl.globalMatch(teil);
                    while (zahlen.hasNext())
                        r[zahlen.next().captured(1).toInt()] = datei.mid(quellordner().size() + 1);
                }
            }
        }
    }
    for (const TCommandDefinition &d : CommandTable())
        if (d.HelpContext > 0)
            r[d.HelpContext] = QStringLiteral("shell/command_table.cpp ")
                               + QString::fromUtf8(d.Name);
    return r;
}

class HelpTexts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        umfeld = new THilfeUmfeld;
        dir = new QTemporaryDir;
        QFile f(quellordner() + QStringLiteral("/settings/help/Tavro_HilfeStd.ewf"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        quelle = new QByteArray(f.readAll());
        // The help for the widest availability: every topic.
        verfuegbar = new QByteArray(" VeskHelp Deutsch Neu KfgErw Lied Karte Notizen ");
        werk = kompiliere(dir->path(), *verfuegbar, *quelle).release();
    }
    static void TearDownTestSuite()
    {
        delete werk;
        delete quelle;
        delete verfuegbar;
        delete dir;
        delete umfeld;
    }
    static bool hatSeite(const QString &Kennung)
    {
        const QString html = werk->HilfeZuHTML(Kennung);
        return html.contains(QStringLiteral("<font color=\"#000080\""));
    }

    static inline THilfeUmfeld *umfeld = nullptr;
    static inline QTemporaryDir *dir = nullptr;
    static inline QByteArray *quelle = nullptr;
    static inline QByteArray *verfuegbar = nullptr;
    static inline TVeskHelpHtml *werk = nullptr;
};

} // namespace

TEST_F(HelpTexts, TheSourceIsTextAndCompiles)
{
    ASSERT_TRUE(werk);
    EXPECT_TRUE(quelle->startsWith("[EVT_Data]\r\nDateiname=VeskHelp.EVT\r\nBibNr=10022\r\n"));
    EXPECT_GT(werk->TopicListeKomplett.size(), 400);
    EXPECT_TRUE(hatSeite(QStringLiteral("OVERVIEW")));
    EXPECT_TRUE(hatSeite(QStringLiteral("hlp_Hilfe")));
}

TEST_F(HelpTexts, EveryContextOfTheCodeIsInTheListAndHasATopic)
{
    const std::map<int, QString> liste = kontextListe();
    ASSERT_FALSE(liste.empty());
    const std::map<int, QString> code = kontexteImCode();
    // A few that the scan must see, so that a broken pattern is noticed.
    for (int n : {12000, 12017, 12062, 12066, 12095, 12097, 14001, 15001, 19901})
        EXPECT_TRUE(code.count(n)) << n;
    for (const auto &[n, wo] : code)
        EXPECT_TRUE(liste.count(n)) << "context " << n << " of " << wo.toStdString()
                                    << " is not in settings/help/help_contexts.txt";
    for (const auto &[n, kennung] : liste) {
        EXPECT_TRUE(hatSeite(kennung)) << n << " " << kennung.toStdString();
        // The help manager's own table decides what a request shows; these
        // two have no entry there, so their requests show nothing.
        const bool ohneEintrag = n == 11403 || n == 12100;
        EXPECT_EQ(HilfeThemaAnhandKontext(n), ohneEintrag ? QString() : kennung)
            << "context " << n;
    }
}

TEST_F(HelpTexts, EveryCommandOfTheMainWindowHasATopic)
{
    int n = 0;
    for (const TCommandDefinition &d : CommandTable()) {
        if (d.Liste == clDialoge)
            continue;
        ++n;
        const QString kennung = QStringLiteral("cm_") + QString::fromUtf8(d.Name).mid(2);
        EXPECT_TRUE(hatSeite(kennung)) << kennung.toStdString();
    }
    EXPECT_GT(n, 300);
    // The topics the help commands name directly.
    for (const char *k : {"Textausgaben", "Vorführungen", "cm_HSuchen", "Future"})
        EXPECT_TRUE(hatSeite(QString::fromUtf8(k))) << k;
}

TEST_F(HelpTexts, EveryLinkLeadsToATopic)
{
    std::set<QByteArray> kennungen;
    for (const QByteArray &z : werk->TopicListeKomplett)
        kennungen.insert(TVeskHelpHtml::TopicZeileZuAuftrennen(z).Kennung);
    static const QRegularExpression link(QStringLiteral(R"(\|&#([^|]*)\|N)"));
    auto treffer = link.globalMatch(ansiToUnicode(*quelle));
    int n = 0;
    while (treffer.hasNext()) {
        const QString ziel = treffer.next().captured(1);
        ++n;
        EXPECT_EQ(HilfeLinkArt(ziel), THilfeLinkArt::Thema) << ziel.toStdString();
        EXPECT_TRUE(kennungen.count(unicodeToAnsi(ziel))) << ziel.toStdString();
    }
    EXPECT_GT(n, 400);
}

TEST_F(HelpTexts, TheSearchFindsTopicsByWord)
{
    QStringList woerter;
    QList<QByteArray> titel;
    werk->HilfeSuchen(QStringLiteral("Stellenangabe"), woerter, titel);
    EXPECT_TRUE(woerter.contains(QStringLiteral("STELLENANGABE")));
    EXPECT_FALSE(titel.isEmpty());
    werk->HilfeSuchen(QStringLiteral("Hervorheb*"), woerter, titel);
    EXPECT_GE(titel.size(), 10);
}
