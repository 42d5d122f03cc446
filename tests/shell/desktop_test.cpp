// Desktops: every MDI window with its content saved to a desktop file in the
// personal folder and restored from it, also after a restart; the caption
// shows the desktop's name; a damaged or newer file is refused with its
// error, and a damaged window record fails only that window.

#include "tests/shell/text_window_fixture.h"

#include "core/configuration_io.h"
#include "shell/ui/html_widget.h"
#include "shell/ui/picture_widget.h"
#include "textengine/format/bib_stream.h"
#include "textengine/lists/verse_list.h"

#include <QBuffer>
#include <QImage>

using namespace textfenster;

namespace {

// Opens windows in a running program, saves them as a desktop file and loads that file again,
// either in the same run or after a restart. The helpers create windows with known content, so the
// tests can recognise each one by its passage, picture size or geometry. The damage tests save a
// good file first and then change single bytes of it. The running program, the recorded dialogs
// and the personal folder are shared state: after a restart, references to the old main form and
// its windows must not be used.
class Arbeitsflaeche : public TextFenster {
protected:
    QString einstellungen() { return mitWerk(QStringLiteral("[Verschiedenes]\nErweitert=1\n")); }
    // Builds a result holding the single verse k,v of book 53 and opens it in a new display. The
    // passage later identifies the window. Returns null if no display is open afterwards.
    TWidgetTextanzeige *anzeigeAuf(TVollMainForm &mf, uint8_t k, uint8_t v)
    {
        IErgebnisPtr e = NeuesErgebnisStd();
        e->GetListe()->StelleBereichDazu(
            {TStelle::Create(1, 53, k, v), TStelle::Create(1, 53, k, v)});
        e->SetQuelle(QStringLiteral("Joh %1,%2").arg(k).arg(v));
        mf.MF->PutErgebnis(1, zielNeueAnzeige, false, 0, e, QString());
        return anzeigen(mf).isEmpty() ? nullptr : anzeigen(mf).last();
    }
    QString bildDatei()
    {
        // The size 80 by 40 is checked again after the restart, which shows that the picture
        // itself was loaded and not just an empty window.
        QImage bild(80, 40, QImage::Format_RGB32);
        bild.fill(Qt::darkGreen);
        const QString datei = dir.filePath(QStringLiteral("karte.png"));
        bild.save(datei);
        return datei;
    }
    QString personal() { return GlobalState.F->Get_V(vt5Personal); }
    // The MDI children, top first.
    static QList<TMDIChild *> kinder(TVollMainForm &mf)
    {
        QList<TMDIChild *> l;
        for (int i = 0; i < mf.WidgetMDIChildCount(); ++i)
            l << mf.GetWidgetMDIChildren(i);
        return l;
    }
    void neuStarten()
    {
        // The old run is ended before the new one is built, because make_unique constructs the new
        // object before the assignment releases the old one. Clearing the dialog list means that
        // later checks see only the messages of the new start.
        programmBeenden();
        dialoge->Aufrufe.clear();
        lauf = std::make_unique<TProgrammLauf>();
        lauf->Start({programm}, programm);
        lauf->MainForm->show();
        processPendingEvents();
    }
};

} // namespace

TEST_F(Arbeitsflaeche, ThreeWindowsComeBackInOrderAfterARestart)
{
    ini(einstellungen());
    TVollMainForm &mf = starten();
    ASSERT_TRUE(GlobalVerfuegbar[vfgDskSaveL]);
    ASSERT_NE(anzeigeAuf(mf, 1, 1), nullptr);
    TVerweisInfo bild;
    bild.VTyp = u'D';
    bild.FText = bildDatei();
    bild.Beschreibung = QStringLiteral("Karte");
    mf.MF->DateiVerweisOeffnen(bild);
    ASSERT_NE(anzeigeAuf(mf, 3, 16), nullptr);
    // The list runs from the top down, so index 0 is the display of 3,16 opened last, 1 the
    // picture and 2 the display of 1,1.
    QList<TMDIChild *> vorher = kinder(mf);
    ASSERT_EQ(vorher.size(), 3);
    vorher[0]->setGeometry(30, 40, 300, 200);
    vorher[1]->setGeometry(60, 70, 250, 180);
    vorher[2]->setGeometry(90, 100, 320, 210);
    processPendingEvents();
    // The geometry is read back instead of expecting 250 by 180, as that size does not have the
    // picture's 2:1 proportions and the window may adjust it.
    const QRect vorher1 = vorher[1]->geometry();
    QStringList typen;
    for (TMDIChild *k : vorher)
        typen << k->Widget()->WgFormname();
    EXPECT_EQ(typen, QStringList({"TBibWinForm", "TGrafikForm", "TBibWinForm"}));

    mf.MF->ArbeitsflaecheSpeichern(QStringLiteral("arbeit.f01"));
    EXPECT_EQ(HoleFehler(), 0);
    EXPECT_TRUE(QFileInfo::exists(personal() + QStringLiteral("/arbeit.f01")));
    EXPECT_EQ(mf.windowTitle(), QStringLiteral("Orvada - arbeit.f01"));

    // The desktop named at the end comes back when the program starts again.
    neuStarten();
    TVollMainForm &neu = *lauf->MainForm;
    QList<TMDIChild *> nachher = kinder(neu);
    ASSERT_EQ(nachher.size(), 3);
    QStringList typen2;
    for (TMDIChild *k : nachher)
        typen2 << k->Widget()->WgFormname();
    EXPECT_EQ(typen2, typen);
    EXPECT_EQ(nachher[0]->geometry(), QRect(30, 40, 300, 200));
    // The picture's window keeps the picture's proportions.
    EXPECT_EQ(nachher[1]->geometry(), vorher1);
    EXPECT_EQ(nachher[2]->geometry(), QRect(90, 100, 320, 210));
    EXPECT_EQ(nachher[0]->Widget()->WgAktStelle(), TStelle::Create(1, 53, 3, 16));
    EXPECT_EQ(nachher[2]->Widget()->WgAktStelle(), TStelle::Create(1, 53, 1, 1));
    auto *g = dynamic_cast<TWidgetGrafik *>(nachher[1]->Widget());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Bild().size(), QSize(80, 40));
    // Each window's tag is its record; the top one (the last record) has the focus.
    EXPECT_EQ(nachher[0]->property("Tag").toInt(), 2);
    EXPECT_EQ(nachher[2]->property("Tag").toInt(), 0);
    EXPECT_EQ(neu.MdiArea->activeSubWindow(), nachher[0]);
    EXPECT_EQ(neu.windowTitle(), QStringLiteral("Orvada - arbeit.f01"));
    EXPECT_TRUE(dialoge->Aufrufe.empty());
}

TEST_F(Arbeitsflaeche, AMissingNewerOrDamagedFileIsRefusedWithItsError)
{
    ini(einstellungen());
    TVollMainForm &mf = starten();
    ASSERT_TRUE(GlobalVerfuegbar[vfgDskSaveL]);
    // The saved file therefore holds one record, and one window is open when the first case
    // starts.
    anzeigeAuf(mf, 1, 1);
    mf.MF->ArbeitsflaecheSpeichern(QStringLiteral("gut.f01"));
    QFile f(personal() + QStringLiteral("/gut.f01"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray gut = f.readAll();
    f.close();
    auto schreiben = [this](const char *name, const QByteArray &daten) {
        QFile d(personal() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(d.open(QIODevice::WriteOnly));
        d.write(daten);
    };
    // A newer program version's signature.
    QByteArray neuer = gut;
    // Old and new signature are both 11 bytes long, so everything behind them keeps its offset.
    const int pos = int(neuer.indexOf("11.00.07.01"));
    ASSERT_GT(pos, 0);
    neuer.replace(pos, 11, "99.00.00.00");
    schreiben("neuer.f01", neuer);
    // The missing 7 bytes come off the end, which leaves the only record incomplete.
    schreiben("kurz.f01", gut.left(gut.size() - 7));
    QByteArray riesig = gut;
    // The window count after the header: far more windows than the file holds.
    const int nachKopf = 1 + int(uint8_t(gut.at(0)));
    riesig[nachKopf + 3] = char(0x7f);
    schreiben("riesig.f01", riesig);

    const struct {
        const char *datei;
        int fehler;
        int fensterDanach;
    } faelle[] = {
        {"fehlt.f01", 18, 1}, // nothing is closed for a file that is not there
        {"neuer.f01", 211, 1},
        {"riesig.f01", 211, 0},
        {"kurz.f01", 211, 0}, // the one record was cut: its window does not stay
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.datei);
        processPendingEvents();
        // A name is set before each load so that the empty setting and the bare caption below
        // prove that a refused file clears it.
        mf.MF->SetDskName(QStringLiteral("vorher.f01"));
        dialoge->Aufrufe.clear();
        mf.MF->ArbeitsflaecheLaden(QString::fromLatin1(fall.datei));
        processPendingEvents();
        // The message number is the error plus a base chosen by its range: 18 gives 2000018 and
        // 211 gives 12000211.
        EXPECT_TRUE(
            meldungGezeigt(fall.fehler < 200 ? 2000000 + fall.fehler : 12000000 + fall.fehler));
        // A missing file and a newer signature are refused before the open window is closed. The
        // other two cases fail later, when it is already gone.
        EXPECT_EQ(mf.WidgetMDIChildCount(), fall.fensterDanach);
        EXPECT_EQ(mf.windowTitle(), QStringLiteral("Orvada"));
        EXPECT_TRUE(GlobalKfgObjekt->GetString(ksDskName).isEmpty());
        EXPECT_EQ(HoleFehler(), 0);
        // Every case needs an open window at its start. Without this the last case would begin
        // with none, and its expected 0 would not show that anything was closed.
        if (mf.WidgetMDIChildCount() == 0)
            anzeigeAuf(mf, 1, 1);
    }
}

TEST_F(Arbeitsflaeche, ARecordOfAnUnknownFormEndsTheLoadAfterTheWindowsBefore)
{
    ini(einstellungen());
    TVollMainForm &mf = starten();
    anzeigeAuf(mf, 1, 1);
    anzeigeAuf(mf, 2, 1);
    mf.MF->ArbeitsflaecheSpeichern(QStringLiteral("zwei.f01"));
    QFile f(personal() + QStringLiteral("/zwei.f01"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray daten = f.readAll();
    f.close();
    // The second record's form name becomes one no desktop knows.
    const int zweiter = int(daten.lastIndexOf("TBibWinForm"));
    // Two different positions prove that the file has two records, so the replacement hits the
    // second and leaves the first intact.
    ASSERT_GT(zweiter, int(daten.indexOf("TBibWinForm")));
    daten.replace(zweiter, 11, "TXyzWinForm");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(daten);
    f.close();
    mf.MF->ArbeitsflaecheLaden(QStringLiteral("zwei.f01"));
    processPendingEvents();
    EXPECT_TRUE(meldungGezeigt(12000211));
    // Two windows were open before the load, so a count of 1 also shows that they were closed. The
    // one left is the display of 1,1, opened first and therefore stored first.
    ASSERT_EQ(mf.WidgetMDIChildCount(), 1);
    EXPECT_EQ(mf.GetWidgetMDIChildren(0)->Widget()->WgAktStelle(), TStelle::Create(1, 53, 1, 1));
}

TEST_F(Arbeitsflaeche, TheCaptionShowsANameInThePersonalFolderWithoutIt)
{
    ini(einstellungen());
    TVollMainForm &mf = starten();
    mf.MF->SetDskName(personal() + QStringLiteral("/Projekte/a.f01"));
    EXPECT_EQ(mf.windowTitle(), QStringLiteral("Orvada - Projekte/a.f01"));
    EXPECT_EQ(GlobalState.Programmtitel, mf.windowTitle());
    // A path outside the personal folder stays whole, both in the caption and in the stored
    // setting.
    mf.MF->SetDskName(QStringLiteral("/anderswo/b.f01"));
    EXPECT_EQ(mf.windowTitle(), QStringLiteral("Orvada - /anderswo/b.f01"));
    EXPECT_EQ(GlobalKfgObjekt->GetString(ksDskName), QStringLiteral("/anderswo/b.f01"));
    // Without desktops the caption shows no name.
    GlobalVerfuegbar[vfgDskSaveL] = false;
    mf.MF->SetDskName(QStringLiteral("c.f01"));
    EXPECT_EQ(mf.windowTitle(), QStringLiteral("Orvada"));
    // Nor is one loaded or saved.
    mf.MF->ArbeitsflaecheSpeichern(QStringLiteral("d.f01"));
    EXPECT_FALSE(QFileInfo::exists(personal() + QStringLiteral("/d.f01")));
}

TEST_F(Arbeitsflaeche, AnHtmlPageAndTheWindowAfterItComeBack)
{
    ini(einstellungen());
    TVollMainForm &mf = starten();
    mf.MF->FkZeigeHtml(QStringLiteral("<html><body><p>Eine Seite</p></body></html>"),
                       QStringLiteral("Synopse"), QString());
    processPendingEvents();
    // This window is opened after the page, so its record follows the page's in the file. It can
    // only come back if reading the page stops exactly at the end of its record.
    ASSERT_NE(anzeigeAuf(mf, 3, 16), nullptr);
    QStringList typen;
    for (TMDIChild *k : kinder(mf))
        typen << k->Widget()->WgFormname();
    ASSERT_EQ(typen.size(), 2);
    mf.MF->ArbeitsflaecheSpeichern(QStringLiteral("seite.f01"));
    ASSERT_EQ(HoleFehler(), 0);

    neuStarten();
    QList<TMDIChild *> nachher = kinder(*lauf->MainForm);
    QStringList typen2;
    for (TMDIChild *k : nachher)
        typen2 << k->Widget()->WgFormname();
    EXPECT_EQ(typen2, typen);
    EXPECT_TRUE(dialoge->Aufrufe.empty());
    // The page is found by its type, so the check does not depend on its place in the window
    // order. Its text shows that the content was restored along with the window.
    for (TMDIChild *k : nachher)
        if (auto *h = dynamic_cast<TWidgetHtml *>(k->Widget())) {
            EXPECT_TRUE(h->HTMLViewer->toPlainText().contains(QStringLiteral("Eine Seite")));
        }
}
