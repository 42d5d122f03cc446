// Every command the main window handles itself either does its work, seen
// from outside, or shows the one notice for a part of the program that is
// not there yet; and the window commands arrange the windows as they say.

#include "tests/shell/text_window_fixture.h"

#include "core/configuration_io.h"
#include "core/font_registry.h"
#include "core/ui/file_dialog.h"
#include "platform/desktop.h"
#include "tests/support/recording_file_dialog.h"
#include "tests/support/recording_opener.h"
#include "platform/ui/ribbon.h"
#include "shell/ui/address_card_hook.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/bar_presentation.h"
#include "shell/ui/splash_window.h"
#include "wordproc/ui/address_card_dialog.h"
#include "wordproc/ui/word_processor_widget.h"

#include <optional>

#include <QClipboard>
#include <QDialog>
#include <QDockWidget>
#include <QGuiApplication>
#include <QMenu>
#include <QLabel>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QFontComboBox>
#include <QSlider>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

using namespace textfenster;

namespace {

// Closes every modal dialog as soon as it shows and counts them.
class ModalSchliesser : public QObject {
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            if (auto *d = qobject_cast<QDialog *>(o); d && d->isModal()) {
                ++anzahl;
                QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
            }
        return false;
    }
    int anzahl = 0;
};

class BefehleDesHauptfensters : public TextFenster {
protected:
    void SetUp() override
    {
        TextFenster::SetUp();
        dateien = std::make_shared<TDateiDialogAufzeichnung>();
        GlobalDateiDialogAnzeige = dateien;
        GlobalNochNichtVerfuegbarHook = [this](const QString &was) { hinweise << was; };
        RegistriereAdresskartei();
        qApp->installEventFilter(&schliesser);
        // The desktop's opener writes what it was asked to open into a file.
        oeffner.emplace(dir.path(), TOeffnerAufzeichnung::Art::Anhaengen);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&schliesser);
        GlobalNochNichtVerfuegbarHook = nullptr;
        GlobalAdresskarteiZeigen = nullptr;
        GlobalDateiDialogAnzeige.reset();
        oeffner.reset();
        TextFenster::TearDown();
    }
    int geoeffnet() const { return int(oeffner->Inhalt().count('\n')); }
    // What a command can change that a user sees or the program keeps.
    QStringList zustand(TVollMainForm &mf) const
    {
        QStringList z;
        z << QStringLiteral("hinweise %1").arg(hinweise.size())
          << QStringLiteral("meldungen %1").arg(dialoge->Aufrufe.size())
          << QStringLiteral("dateidialoge %1").arg(dateien->anfragen.size())
          << QStringLiteral("dialoge %1").arg(schliesser.anzahl)
          << QStringLiteral("sichtbar %1").arg(mf.isVisible());
        for (QMdiSubWindow *s : mf.MdiArea->subWindowList(QMdiArea::CreationOrder)) {
            const QRect g = s->geometry();
            z << QStringLiteral("fenster %1 %2,%3 %4x%5 %6 %7")
                     .arg(quintptr(s))
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(int(s->windowState()))
                     .arg(s == mf.MdiArea->activeSubWindow());
            if (auto *t = dynamic_cast<TWidgetTextanzeige *>(s->widget())) {
                const TStelle st = t->WgAktStelle();
                z << QStringLiteral("stelle %1 %2 %3 %4").arg(st.U).arg(st.B).arg(st.K).arg(st.V);
            }
        }
        for (TActionList *l : {mf.aclMain, mf.aclMainForm})
            for (TVeskAction *a : l->Actions)
                if (a->isCheckable())
                    z << a->objectName() + QString::number(a->isChecked());
        if (auto *t = dynamic_cast<TWidgetTextanzeige *>(mf.MFD->NebenfensterAnzeige)) {
            const TStelle st = t->WgAktStelle();
            z << QStringLiteral("neben %1 %2 %3 %4").arg(st.U).arg(st.B).arg(st.K).arg(st.V);
        }
        for (QDockWidget *d : mf.DockPanels)
            z << QStringLiteral("seite %1 %2").arg(d->isVisible()).arg(d->minimumHeight());
        z << QStringLiteral("ziel %1").arg(GlobalKfgObjekt->GetInt(kiSsEingabefeldZiel))
          << QStringLiteral("rtf %1").arg(GlobalKfgObjekt->GetBool(kbTransferRtf))
          << QStringLiteral("schrift %1").arg(int(mf.MFD->EingabehilfeFont))
          << QStringLiteral("tab %1").arg(mf.dxRibbon->currentTab())
          << QStringLiteral("fokus %1").arg(quintptr(QApplication::focusWidget()))
          << QStringLiteral("eingabe ") + Eingabezeile()->currentText()
          << QStringLiteral("ablage ") + QGuiApplication::clipboard()->text();
        QFile ini(GlobalKfgObjekt->KfgIni()->FileName());
        if (ini.open(QIODevice::ReadOnly))
            z << QString::fromUtf8(ini.readAll());
        return z;
    }

    // Cancels every file dialog: it has no answer.
    std::shared_ptr<TDateiDialogAufzeichnung> dateien;
    ModalSchliesser schliesser;
    QStringList hinweise;
    std::optional<TOeffnerAufzeichnung> oeffner;
};

// A command's body replaced for the scope; its own comes back at the end,
// also when an assertion ends the test early.
using BefehlErsetzt = QScopedValueRollback<std::function<void(TVeskAction *)>>;

// Counts the runs of a command in place of its own body.
class Ausfuehrungen {
public:
    explicit Ausfuehrungen(TVeskAction *Befehl)
        : FErsetzt(Befehl->OnExecute, [this](TVeskAction *) { ++Anzahl; })
    {}

    int Anzahl = 0;

private:
    BefehlErsetzt FErsetzt;
};

} // namespace

// Every command listed with a handler of the main window, in an order in
// which each finds something to do.
TEST_F(BefehleDesHauptfensters, EachCommandDoesItsWorkOrShowsTheNotice)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    mf.resize(1400, 900);
    ZielSetzen(*mf.MF->HoleObjekt(), zielNeueAnzeige);
    eingeben(QStringLiteral("Joh 1,1"));
    eingeben(QStringLiteral("Joh 2,1"));
    ASSERT_EQ(anzeigen(mf).size(), 2);
    Eingabezeile()->setEditText(QStringLiteral("Joh 3,16"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Ablage"));
    GlobalHelpManager.reset();
    // The character map is no program on this path.
    const QByteArray pfad = qgetenv("PATH");
    qputenv("PATH", dir.path().toLocal8Bit());

    const char *const befehle[] = {
        "AcHVorfuehrungen",
        "AcHKpvWebShop",
        "AcHForum",
        "AcHHomepage",
        "AcRNurText",
        "AcR_MenueTransfeR__________",
        "AcRRtf",
        "AcTTermin_Ziv",
        "AcTTermin_RuR",
        "AcTTermin_Gv",
        "AcTEkkwAgendeG",
        "AcTEkkwAgendeB",
        "AcETransfer",
        "AcREinstellungen",
        "AcTAdresskartei",
        "AcTStellenangabe",
        "AcTStichwort",
        "AcTBegriff",
        "AcTNotizAuswerten",
        "AcTLemmasuche",
        "AcTThemStichwortsuche",
        "AcTStellenlisteLaden",
        "AcTEinbindung",
        "AcETextausgabenEinbindung",
        "AcDOeffnen",
        "AcDNeu",
        "AcDKarteOeffnen",
        "AcZZielDefAktAnz",
        "AcZEingabezeileOk",
        "AcZZielDefNeuAnz",
        "AcZEingabezeileFontHebr",
        "AcZEingabezeileFontLat",
        "AcZEingabezeileFontGrie",
        "AcZEingabezeileOffeneSuche",
        "AcZZielAktAnz",
        "AcZZielNeuAnz",
        "AcZZielAktTxt",
        "AcZZielNeuTxt",
        "AcZZielExt",
        "AcZZielListe",
        "AcZZielNeben",
        "AcZZielDefNeuTxt",
        "AcZZielDefAktTxt",
        "AcZZielDefExt",
        "AcZZielDefNeben",
        "AcZZielDefNeuAnz",
        "AcRVorlageExt",
        "AcRTextdarstellungExt",
        "AcEKonfiguration",
        "AcXKfgSchaltflaechen",
        "AcEDarstellung",
        "AcESprache",
        "AcEVorlagen",
        "AcEVorlagenzuordnung",
        "AcEOnlineBibel",
        "AcEVerzeichnisse",
        "AcEWiederherstellen",
        "AcESpeichern",
        "AcFUeberlappend",
        "AcFNebeneinander",
        "AcFUntereinander",
        "AcFAlleVerkleinern",
        "AcFSymboleAnordnen",
        "AcFAlleVergroessern",
        "AcFExtTextv",
        "AcHInhaltsverzeichnis",
        "AcFZeichentabelle",
        "AcFWiederherstellen",
        "AcFSpeichern",
        "AcFSpeichernUnter",
        "AcHKontexthilfe",
        "AcHHilfeAnwenden",
        "AcHTextausgaben",
        "AcHProgramminformationen",
        "AcBKopieren",
        "AcBvAusschneiden",
        "AcBvEinfuegen",
        "AcBvLoeschen",
        "AcBvAllesLoeschen",
        "AcHReport",
        "AcNhHervorhebung",
        "AcFNebenfensterAnordnen",
        "AcZLRadioButtonTonart1",
        "AcZLRadioButtonTonart2",
        "AcZEingabezeileSwitch",
        "AcFAlleSchliessen",
        "AcTExit",
    };
    // The edition takes Greek and Hebrew input, so each script command changes the script.
    TBibDesc *desc = GlobalBibHandler->GetBibel(1)->GetDesc();
    ASSERT_NE(desc, nullptr);
    const TTextausgabenIstSet altIst = desc->Ist;
    desc->Ist.Einschliessen(tisEingabeGriechisch);
    desc->Ist.Einschliessen(tisEingabeHebraeisch);
    int n = 0;
    for (const char *name : befehle) {
        SCOPED_TRACE(name);
        // A new passage for each command, so that a search shows something new.
        Eingabezeile()->setEditText(QStringLiteral("Joh 2,%1").arg(++n % 20 + 1));
        if (QByteArray(name) == "AcFSymboleAnordnen")
            mf.MdiArea->subWindowList().first()->move(40, 40);
        if (QByteArray(name) == "AcFNebenfensterAnordnen")
            mf.DockPanels.first()->setMinimumHeight(60);
        // The transfer menu shows the format in force: a stale check shows it.
        if (QByteArray(name) == "AcR_MenueTransfeR__________")
            if (TVeskAction *nurText = mf.aclMain->Find(QStringLiteral("AcRNurText")))
                nurText->setChecked(!nurText->isChecked());
        TVeskAction *a = mf.aclMain->Find(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->OnExecute) << name << " has no handler";
        const int vorherGeoeffnet = geoeffnet();
        const QStringList vorher = zustand(mf);
        // The clipboard commands work on the input line while it is the last container.
        const bool ablage = QByteArray(name).startsWith("AcBv")
                            || QByteArray(name) == "AcBKopieren";
        if (ablage)
            mf.MFD->Last.Act = actEingabe;
        a->OnExecute(a);
        const QStringList sofort = zustand(mf);
        processPendingEvents();
        if (QByteArray(name).startsWith("AcH") && QByteArray(name) != "AcHReport")
            waitUntil([&] { return geoeffnet() > vorherGeoeffnet || zustand(mf) != vorher; });
        const bool getan = sofort != vorher || zustand(mf) != vorher
                           || geoeffnet() > vorherGeoeffnet;
        EXPECT_TRUE(getan) << name << " did nothing a user could see";
    }
    desc->Ist = altIst;
    qputenv("PATH", pfad);
    // Every notice names what is not there yet.
    for (const QString &h : hinweise)
        EXPECT_FALSE(h.trimmed().isEmpty());
    // The address card is there: its command opened the dialog.
    EXPECT_FALSE(hinweise.contains(QStringLiteral("Die Adresskartei")));
    EXPECT_FALSE(mf.isVisible());
}

// The menu headers and the test commands keep an empty handler of their own.
TEST_F(BefehleDesHauptfensters, MenuHeadersHaveAnEmptyHandler)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    for (const char *name :
         {"AcH_MenueHilfe__________", "AcT_MenueText__________", "AcEinstellungenMenue__________",
          "AcFensterMenue__________", "AcETextausgaben", "AcHTest1", "AcHTestVerfuegbar"}) {
        TVeskAction *a = mf.aclMain->Find(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        EXPECT_TRUE(a->OnExecute) << name;
    }
}

// "Nebeneinander" puts the windows side by side, "Untereinander" one above
// the other, each sharing the whole work space.
TEST_F(BefehleDesHauptfensters, TilingSideBySideAndOneAboveTheOther)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    mf.resize(1400, 900);
    ZielSetzen(*mf.MF->HoleObjekt(), zielNeueAnzeige);
    for (const char *s : {"Joh 1,1", "Joh 2,1", "Joh 3,1"})
        eingeben(QString::fromLatin1(s));
    processPendingEvents();
    const QRect raum = mf.MdiArea->viewport()->rect();
    auto geometrien = [&] {
        QList<QRect> r;
        for (QMdiSubWindow *s : mf.MdiArea->subWindowList(QMdiArea::CreationOrder))
            r << s->geometry();
        std::sort(r.begin(), r.end(), [](const QRect &a, const QRect &b) {
            return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
        });
        return r;
    };
    mf.aclMain->Find(QStringLiteral("AcFNebeneinander"))->OnExecute(nullptr);
    QList<QRect> g = geometrien();
    ASSERT_EQ(g.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g[i].height(), raum.height());
        EXPECT_EQ(g[i].y(), 0);
        EXPECT_NEAR(g[i].width(), raum.width() / 3, 1);
    }
    EXPECT_EQ(g[2].right(), raum.right());

    mf.aclMain->Find(QStringLiteral("AcFUntereinander"))->OnExecute(nullptr);
    g = geometrien();
    ASSERT_EQ(g.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g[i].width(), raum.width());
        EXPECT_EQ(g[i].x(), 0);
        EXPECT_NEAR(g[i].height(), raum.height() / 3, 1);
    }
    EXPECT_EQ(g[2].bottom(), raum.bottom());
}

// The history list of the ribbon: filled from the active display when it
// opens; its chosen entry takes the display back there.
TEST_F(BefehleDesHauptfensters, HistoryListTakesTheDisplayToTheChosenEntry)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    ZielSetzen(*mf.MF->HoleObjekt(), zielAktAnzeige);
    eingeben(QStringLiteral("Joh 1,1"));
    eingeben(QStringLiteral("Joh 2,1"));
    ASSERT_EQ(anzeigen(mf).size(), 1);
    TWidgetTextanzeige *t = anzeigen(mf)[0];
    ASSERT_EQ(t->WgAktStelle(), TStelle::Create(1, 53, 2, 1));
    QMenu *liste = mf.aclMain->Find(QStringLiteral("AcWZurueckVorKlappListe"))->menu();
    ASSERT_NE(liste, nullptr);
    emit liste->aboutToShow();
    ASSERT_EQ(liste->actions().size(), 2);
    for (QAction *a : liste->actions())
        a->setChecked(a->text() != liste->actions().at(t->HoleZVPosition())->text());
    mf.aclMain->Find(QStringLiteral("AcWZurueckVorEintrag"))->OnExecute(nullptr);
    EXPECT_EQ(t->WgAktStelle(), TStelle::Create(1, 53, 1, 1));
}

// Restoring the settings drops the fonts made from the display settings
// before, so the displays measure with the restored ones.
TEST_F(BefehleDesHauptfensters, RestoringTheSettingsMakesTheFontsAfresh)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    ASSERT_TRUE(GlobalFonts);
    const uint32_t nr = SchriftNummer(1);
    GlobalFonts->GetDesc(nr)->Font.Name = QStringLiteral("Veraltet");
    dialoge->Antworten = {mrYes};
    mf.aclMain->Find(QStringLiteral("AcEWiederherstellen"))->OnExecute(nullptr);
    EXPECT_NE(GlobalFonts->GetDesc(nr)->Font.Name, QStringLiteral("Veraltet"));
}

namespace {

// A window with unsaved work whose user cancels the close.
class BleibtOffen : public TFrameWidgetBase {
public:
    using TFrameWidgetBase::TFrameWidgetBase;
    TWidgetType WgTyp() const override { return wtGrafik; }
    void WgFormCloseQuery(QObject *, bool &CanClose) override
    {
        ++gefragt;
        CanClose = false;
    }
    static inline int gefragt = 0;
};

// Opens a picture window that refuses to close; later picture windows are
// ordinary again.
QPointer<TMDIChild> bleibtOffenOeffnen(TVollMainForm &mf)
{
    TWidgetFactory::TWidgetClass alt;
    GlobalWidgetFactory->GetWidgetClass(wtGrafik, alt);
    GlobalWidgetFactory->RegisterWidgetClass(
        wtGrafik, [](QWidget *o) -> TFrameWidgetBase * { return new BleibtOffen(o); });
    BleibtOffen::gefragt = 0;
    QPointer<TMDIChild> bleibt = mf.MdiCreate(wtGrafik);
    GlobalWidgetFactory->RegisterWidgetClass(wtGrafik, alt);
    return bleibt;
}

} // namespace

// "Alle Fenster schließen" asks each window first: one that refuses stays open.
TEST_F(BefehleDesHauptfensters, ClosingAllWindowsKeepsAWindowThatRefuses)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    QPointer<TMDIChild> bleibt = bleibtOffenOeffnen(mf);
    ASSERT_TRUE(bleibt);
    dialoge->Antworten = {mrYes};
    mf.aclMain->Find(QStringLiteral("AcFAlleSchliessen"))->OnExecute(nullptr);
    processPendingEvents();
    EXPECT_EQ(BleibtOffen::gefragt, 1);
    EXPECT_TRUE(bleibt);
    EXPECT_TRUE(mf.MdiArea->subWindowList().contains(bleibt.data()));
    BleibtOffen::gefragt = 0;
    delete bleibt.data();
}

// The template and presentation commands of the export tab work on the
// active word-processor document; with a text display active they do nothing.
TEST_F(BefehleDesHauptfensters, DocumentTemplateCommandsWorkOnTheActiveDocument)
{
    ini(mitWerk());
    RegistriereTextverarbeitungWidget();
    TVollMainForm &mf = starten();
    eingeben(QStringLiteral("Joh 1,1"));
    mf.aclMain->Find(QStringLiteral("AcDNeu"))->OnExecute(nullptr);
    processPendingEvents();
    QMdiSubWindow *dokument = nullptr, *anzeige = nullptr;
    for (QMdiSubWindow *s : mf.MdiArea->subWindowList())
        if (auto *w = dynamic_cast<IWidget *>(s->widget()))
            (w->WgTyp() == wtTextver ? dokument : anzeige) = s;
    ASSERT_NE(dokument, nullptr);
    ASSERT_NE(anzeige, nullptr);
    for (const char *name : {"AcRVorlageInt", "AcRTextdarstellungInt"}) {
        SCOPED_TRACE(name);
        TVeskAction *a = mf.aclMain->Find(QString::fromLatin1(name));
        mf.MdiArea->setActiveSubWindow(anzeige);
        int vorher = schliesser.anzahl;
        a->OnExecute(a);
        processPendingEvents();
        EXPECT_EQ(schliesser.anzahl, vorher);
        mf.MdiArea->setActiveSubWindow(dokument);
        vorher = schliesser.anzahl;
        a->OnExecute(a);
        processPendingEvents();
        EXPECT_EQ(schliesser.anzahl, vorher + 1);
    }
    EXPECT_TRUE(hinweise.isEmpty()) << hinweise.join(QStringLiteral("; ")).toStdString();
    GlobalWidgetFactory->RegisterWidgetClass(wtTextver, nullptr);
}

// The character input help follows the script: 23 Hebrew letters, back
// when the input line gets the focus again, gone for Latin.
TEST_F(BefehleDesHauptfensters, InputHelpFollowsTheScriptAndComesBackWithTheInputLine)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TBibDesc *desc = GlobalBibHandler->GetBibel(1)->GetDesc();
    ASSERT_NE(desc, nullptr);
    const TTextausgabenIstSet altIst = desc->Ist;
    desc->Ist.Einschliessen(tisEingabeGriechisch);
    desc->Ist.Einschliessen(tisEingabeHebraeisch);
    const auto bar = [&] {
        return mf.findChild<QToolBar *>(QStringLiteral("dxBarSpezialEingabehilfe"));
    };
    const auto sichtbar = [&] { return bar() && bar()->isVisible(); };
    const auto knoepfe = [&] {
        int n = 0;
        for (const TButtonInfo &b : mf.MFD->Eingabehilfe->ButtonInfos)
            n += b.Button != nullptr;
        return n;
    };
    const auto ausfuehren = [&](const char *name) {
        TVeskAction *a = mf.aclMain->Find(QString::fromLatin1(name));
        a->OnExecute(a);
        processPendingEvents();
    };
    ausfuehren("AcZEingabezeileFontHebr");
    EXPECT_TRUE(sichtbar());
    EXPECT_EQ(knoepfe(), 23);
    // The edition choice takes the help away while it has the focus.
    mf.activateWindow();
    mf.MdiArea->setFocus();
    processPendingEvents();
    mf.MFD->Eingabehilfe->EingabehilfeZuruecksetzen();
    ASSERT_FALSE(sichtbar());
    Eingabezeile()->setFocus();
    EXPECT_TRUE(waitUntil([&] { return sichtbar(); }));
    EXPECT_EQ(knoepfe(), 23);
    ausfuehren("AcZEingabezeileFontGrie");
    EXPECT_TRUE(sichtbar());
    EXPECT_EQ(knoepfe(), 24);
    ausfuehren("AcZEingabezeileFontLat");
    EXPECT_FALSE(sichtbar());
    EXPECT_FALSE(mf.MFD->Eingabehilfe->Visible);
    desc->Ist = altIst;
}

// The song's key, region and capo items of the ribbon show the command's
// value ("-" until a song is open), after each change and each refresh.
TEST_F(BefehleDesHauptfensters, SongDisplaysShowTheCommandsValue)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // Large items carry their caption on two lines.
    const auto text = [](QToolButton *b) { return b->text().replace(QLatin1Char('\n'), u' '); };
    const auto knopf = [&](TVeskAction *a) { return mf.dxRibbon->buttonsOf(a).value(0); };
    const struct {
        const char *name;
        const char *anfang;
        const char *wert;
    } faelle[] = {
        {"AcZLAnzeigeTonart", "-", "G-Dur"},
        {"AcZLAnzeigeRegion", "(Anzeige Region)", "Refrain"},
        {"AcZLAnzeigeTonartAkkord", "-", "D"},
        {"AcZLAnzeigeCapo", "Capo: n.m.", "Capo: 2"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        TVeskAction *a = mf.aclMain->Find(QString::fromLatin1(f.name));
        ASSERT_NE(a, nullptr);
        QToolButton *b = knopf(a);
        ASSERT_NE(b, nullptr);
        BarsAnhandActions(*mf.dxRibbon);
        EXPECT_EQ(text(b), QString::fromUtf8(f.anfang));
        a->SetXValueStr(QString::fromUtf8(f.wert));
        EXPECT_EQ(text(b), QString::fromUtf8(f.wert));
        BarsAnhandActions(*mf.dxRibbon);
        EXPECT_EQ(text(b), QString::fromUtf8(f.wert));
    }
}

// Ending the program asks each window first: a window that refuses keeps
// the program running.
TEST_F(BefehleDesHauptfensters, EndingTheProgramAsksEachWindowFirst)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    QPointer<TMDIChild> bleibt = bleibtOffenOeffnen(mf);
    ASSERT_TRUE(bleibt);
    dialoge->Antworten = {mrYes, mrYes, mrYes};
    mf.aclMain->Find(QStringLiteral("AcTExit"))->OnExecute(nullptr);
    processPendingEvents();
    EXPECT_EQ(BleibtOffen::gefragt, 1);
    EXPECT_TRUE(mf.isVisible());
    EXPECT_TRUE(mf.MFD->Running);
    EXPECT_TRUE(bleibt);
    BleibtOffen::gefragt = 0;
    delete bleibt.data();
}

// A left click on the status bar's topic panel runs the topics command.
TEST_F(BefehleDesHauptfensters, TheTopicPanelRunsTheTopicsCommand)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TVeskAction *themen = mf.aclMain->Find(QStringLiteral("AcNThemen"));
    ASSERT_NE(themen, nullptr);
    Ausfuehrungen ausgefuehrt(themen);
    const auto klick = [&](Qt::MouseButton Taste) {
        const QPointF p(5, 5);
        QMouseEvent druck(QEvent::MouseButtonPress, p, mf.StatusThema->mapToGlobal(p), Taste,
                          Taste, Qt::NoModifier);
        QCoreApplication::sendEvent(mf.StatusThema, &druck);
        QMouseEvent los(QEvent::MouseButtonRelease, p, mf.StatusThema->mapToGlobal(p), Taste,
                        Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(mf.StatusThema, &los);
    };
    klick(Qt::LeftButton);
    EXPECT_EQ(ausgefuehrt.Anzahl, 1);
    klick(Qt::RightButton);
    EXPECT_EQ(ausgefuehrt.Anzahl, 1);
}

// The key spin edits round to half tones and keep within -11 to 11.
TEST(TonartAusSpinEdit, RoundsAndLimits)
{
    const struct {
        double wert;
        int tonart;
    } faelle[] = {{15, 11}, {-20, -11}, {11, 11}, {-11, -11}, {0, 0},
                  {2.6, 3}, {2.5, 2},   {-3.5, -4}, {11.4, 11}, {-11.6, -11}};
    for (const auto &f : faelle)
        EXPECT_EQ(TonartAusSpinEdit(f.wert), f.tonart) << f.wert;
}

// The ribbon's key boxes hand the limited value to the command and run it;
// the command's changes show in the box without running it.
TEST_F(BefehleDesHauptfensters, KeySpinBoxesCarryTheLimitedValue)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    for (const char *name : {"AcZLSpinEditTonart", "AcZLSpinEditTonartGE"}) {
        SCOPED_TRACE(name);
        TVeskAction *a = mf.aclMain->Find(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr);
        auto *feld = mf.findChild<QSpinBox *>(QStringLiteral("dxrcZLSpinEdit")
                                              + QString::fromLatin1(name).mid(12));
        ASSERT_NE(feld, nullptr);
        Ausfuehrungen ausgefuehrt(a);
        feld->setValue(15);
        EXPECT_EQ(a->XValueInt(), 11);
        EXPECT_EQ(feld->value(), 11);
        EXPECT_EQ(ausgefuehrt.Anzahl, 1);
        feld->setValue(-3);
        EXPECT_EQ(a->XValueInt(), -3);
        EXPECT_EQ(ausgefuehrt.Anzahl, 2);
        a->SetXValueInt(5);
        EXPECT_EQ(feld->value(), 5);
        EXPECT_EQ(ausgefuehrt.Anzahl, 2);
    }
}

// The ribbon's speed slider hands its value to the command and runs it; the
// command's changes move the slider without running it.
TEST_F(BefehleDesHauptfensters, SpeedSliderCarriesItsValue)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    TVeskAction *a = mf.aclMain->Find(QStringLiteral("AcZLTrackBarSpeed"));
    ASSERT_NE(a, nullptr);
    auto *regler = mf.findChild<QSlider *>(QStringLiteral("dxrcZLTrackBarSpeed"));
    ASSERT_NE(regler, nullptr);
    Ausfuehrungen ausgefuehrt(a);
    regler->setValue(120);
    EXPECT_EQ(a->XValueInt(), 120);
    EXPECT_EQ(ausgefuehrt.Anzahl, 1);
    a->SetXValueInt(60);
    EXPECT_EQ(regler->value(), 60);
    EXPECT_EQ(ausgefuehrt.Anzahl, 1);
}

// The sharp and flat choices of the notes and the chords: a chosen entry
// checks its command, clears the other and runs the chosen one; the
// commands' check marks show in the entries.
TEST_F(BefehleDesHauptfensters, SharpOrFlatChoiceChecksOneCommandAndRunsIt)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    const struct {
        const char *menue;
        const char *erste;
        const char *zweite;
    } faelle[] = {
        {"dxrcZLRadioGroupTonart", "AcZLRadioButtonTonart1", "AcZLRadioButtonTonart2"},
        {"dxrcZLSpinEditTonartGEMenue", "AcZLRadioButtonTonart1GE", "AcZLRadioButtonTonart2GE"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.menue);
        auto *menue = mf.findChild<QMenu *>(QString::fromLatin1(f.menue));
        ASSERT_NE(menue, nullptr);
        TVeskAction *a1 = mf.aclMain->Find(QString::fromLatin1(f.erste));
        TVeskAction *a2 = mf.aclMain->Find(QString::fromLatin1(f.zweite));
        QList<QAction *> eintraege;
        for (QAction *e : menue->actions())
            if (e->text() == a1->text() || e->text() == a2->text())
                eintraege << e;
        ASSERT_EQ(eintraege.size(), 2);
        QStringList gelaufen;
        BefehlErsetzt e1(a1->OnExecute, [&](TVeskAction *) { gelaufen << QStringLiteral("1"); });
        BefehlErsetzt e2(a2->OnExecute, [&](TVeskAction *) { gelaufen << QStringLiteral("2"); });
        eintraege[1]->trigger();
        EXPECT_FALSE(a1->isChecked());
        EXPECT_TRUE(a2->isChecked());
        eintraege[0]->trigger();
        EXPECT_TRUE(a1->isChecked());
        EXPECT_FALSE(a2->isChecked());
        EXPECT_EQ(gelaufen, (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
        // The song window's state comes back into the entries.
        a1->setChecked(false);
        a2->setChecked(true);
        EXPECT_FALSE(eintraege[0]->isChecked());
        EXPECT_TRUE(eintraege[1]->isChecked());
        a2->setChecked(false);
        EXPECT_FALSE(eintraege[0]->isChecked());
        EXPECT_FALSE(eintraege[1]->isChecked());
    }
}

// The word processor's font boxes of the ribbon: a chosen font or size
// becomes the command's value and the command runs; the command's values
// show in the boxes, a size of 0 or less as an empty box.
TEST_F(BefehleDesHauptfensters, FontBoxesCarryTheirValuesToTheCommands)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    auto *name = mf.findChild<QFontComboBox *>(QStringLiteral("dxBarFontNameComboVZSchriftname"));
    auto *groesse = mf.findChild<QComboBox *>(QStringLiteral("dxBarComboVZSchriftgroesse"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(groesse, nullptr);
    TVeskAction *aName = mf.aclMain->Find(QStringLiteral("AcVZSchriftname"));
    TVeskAction *aGroesse = mf.aclMain->Find(QStringLiteral("AcVZSchriftgroesse"));
    Ausfuehrungen namen(aName), groessen(aGroesse);

    ASSERT_GE(name->count(), 2) << "the test needs two installed fonts";
    const int neu = name->currentIndex() == 1 ? 0 : 1;
    name->setCurrentIndex(neu);
    EXPECT_EQ(aName->XValueStr(), name->currentFont().family());
    EXPECT_EQ(namen.Anzahl, 1);
    const QString andere = name->itemText(neu == 1 ? 0 : 1);
    aName->SetXValueStr(andere);
    EXPECT_EQ(name->currentText(), andere);
    EXPECT_EQ(namen.Anzahl, 1);

    groesse->setEditText(QStringLiteral(" 14"));
    emit groesse->lineEdit()->editingFinished();
    EXPECT_EQ(aGroesse->XValueInt(), 14);
    EXPECT_EQ(groessen.Anzahl, 1);
    const int achtzehn = groesse->findText(QStringLiteral("18"));
    groesse->setCurrentIndex(achtzehn);
    emit groesse->activated(achtzehn);
    EXPECT_EQ(aGroesse->XValueInt(), 18);
    EXPECT_EQ(groessen.Anzahl, 2);
    aGroesse->SetXValueInt(0);
    EXPECT_EQ(groesse->currentText(), QString());
    aGroesse->SetXValueInt(11);
    EXPECT_EQ(groesse->currentText(), QStringLiteral("11"));
    EXPECT_EQ(groessen.Anzahl, 2);
}

// Leaving the input line stores its history in the settings.
TEST_F(BefehleDesHauptfensters, LeavingTheInputLineStoresItsHistory)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    mf.activateWindow();
    Eingabezeile()->setFocus();
    ASSERT_TRUE(waitUntil([] { return Eingabezeile()->isAncestorOf(QApplication::focusWidget())
                                      || QApplication::focusWidget() == Eingabezeile(); }));
    const auto gespeichert = [] {
        QStringList l;
        GlobalKfgObjekt->KfgIni()->LoadMruStringsFromIni(
            l, QStringLiteral("HistoryComboEingabezeile"), 20);
        return l;
    };
    Eingabezeile()->setEditText(QStringLiteral("Joh 2,1"));
    QKeyEvent druck(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(Eingabezeile(), &druck);
    processPendingEvents();
    mf.MdiArea->setFocus();
    EXPECT_TRUE(waitUntil([&] { return gespeichert().value(0) == QStringLiteral("Joh 2,1"); }));
}
