// Documents in word-processor windows: a window is found by its file name
// against the personal folder, a work's document always gets a new window
// on an extracted copy, and service-form documents are made from their
// templates; the MDI children each host one widget.

#include "tests/shell/text_window_fixture.h"

#include "shell/ui/document_windows.h"
#include "shell/ui/service_form_hook.h"
#include "shell/ui/splash_window.h"

#include "textengine/format/bib_stream.h"

#include <QBuffer>
#include <QFileInfo>

using namespace textfenster;

namespace {

// The word-processor widget as far as the shell sees it.
class TTestTextv : public TFrameWidgetBase, public IWidgetTextv {
public:
    using TFrameWidgetBase::TFrameWidgetBase;
    // The same type is the key under which registrieren() puts this class into the widget factory,
    // so a wtTextver window hosts this double.
    TWidgetType WgTyp() const override { return wtTextver; }
    QString WgFormname() const override { return QStringLiteral("TTextverForm"); }
    // Stores the arguments for the tests to compare. Inhalt is decided here once: "geladen" if the
    // name given exists on disk at this moment, otherwise empty. A later SetDateiname() leaves it
    // alone, so a window can carry one name and still show that it was loaded from another file.
    void NachCreateFile(QWidget *, int32_t ABibNr, uint16_t Fileformat, const QString &ADateiname,
                        const TStil &AStil, bool ANurAnzeige) override
    {
        Vorlage = AStil.Bez;
        BibNr = ABibNr;
        Format = Fileformat;
        Datei = ADateiname;
        NurAnzeige = ANurAnzeige;
        Inhalt = QFileInfo::exists(ADateiname) ? QStringLiteral("geladen") : QString();
    }
    QString GetDateiname() const override { return Datei; }
    void SetDateiname(const QString &Name) override { Datei = Name; }
    void SetzeCaption() override { ++Captions; }
    void StatusAbfragen() override { ++Status; }
    void SetzeZoom(int) override {}
    bool GetNurAnzeige() const override { return NurAnzeige; }
    // Keeps each activation with its argument in order, so a test can compare the whole sequence
    // and not just the last state.
    void Aktivieren(bool Aktivieren) override { Vorne.push_back(Aktivieren); }
    void AcTBegriffExecute() override {}
    void AcTStellenangabeExecute() override {}
    void AcTStichwortExecute() override {}
    // There is no text engine behind this double: both control getters return null.
    TTavTXTextControl *TextControl() const override { return nullptr; }
    TTavTXTextControl *HoleTextControl() const override { return nullptr; }
    uint16_t GetTextFormat() const override { return Format; }
    void HoleErgebnis(bool, uint8_t, IErgebnis &, const QString &) override { ++Ergebnisse; }
    void LoadFromMemory(const QByteArray &) override {}
    void NachCreate() override {}
    void NachCreateReader() override {}
    void SetNurAnzeige(bool Wert) override { NurAnzeige = Wert; }
    void SetStil(const TStil &) override {}
    void SetTextFormat(uint16_t Wert) override { Format = Wert; }
    void SpeichernUnter() override {}
    void ZwischenablageInIntTextv() override {}
    // Logs the call as one line. The numbers are filled in first and the three texts in a single
    // arg() call, so a "%" followed by a digit inside a text is not taken for a place marker. The
    // unnamed parameters are not logged.
    void ZivOderRuRExecute(uint8_t U, bool VorlageAusgefuellt, uint8_t Typ, const QString &Kuerzel,
                           const QString &, const QString &Termin, const QString &Teile,
                           QDate) override
    {
        Aufrufe << QStringLiteral("Ziv %1 %2 %3 %4 %5 %6")
                       .arg(U)
                       .arg(VorlageAusgefuellt)
                       .arg(Typ)
                       .arg(Kuerzel, Termin, Teile);
    }
    void Formularerzeugen(uint8_t, const QString &, const QString &, TTavTXTextControl *) override
    {}
    void UebernehmeTermine(const QString &Termin, uint8_t Typ) override
    {
        Aufrufe << QStringLiteral("Termine %1 %2").arg(Termin).arg(Typ);
    }
    // Shares the log with UebernehmeTermine() and AnzeigeBugWorkaround(), which lets a test check
    // the order of the three.
    void AlleSuchFelderausfuellen() override { Aufrufe << QStringLiteral("Ausfuellen"); }
    void AnzeigeBugWorkaround() override { Aufrufe << QStringLiteral("Anzeige"); }
    // Calls made on this widget; the dialogs a test triggers are recorded separately in
    // dialoge->Aufrufe.
    QStringList Aufrufe;
    int32_t BibNr = 0;
    uint16_t Format = 0;
    QString Datei, Inhalt, Vorlage;
    bool NurAnzeige = false;
    int Captions = 0, Status = 0, Ergebnisse = 0;
    std::vector<bool> Vorne;
};

// Adds the word-processor double to the text window fixture. A test calls ini(), then starten(),
// and after that registrieren() if it wants document windows.
class Dokumente : public TextFenster {
protected:
    void SetUp() override
    {
        TextFenster::SetUp();
        // registrieren() uses GlobalWidgetFactory without a null check, so this has to come before
        // the test body.
        WidgetFactorySicherstellen();
    }
    // Not part of SetUp(), because ChildrenAreMaximisedWhenSetButNeverWhenRestored needs wtTextver
    // to have no widget class.
    void registrieren()
    {
        GlobalWidgetFactory->RegisterWidgetClass(
            wtTextver, [](QWidget *o) -> TFrameWidgetBase * { return new TTestTextv(o); });
    }
    void TearDown() override
    {
        // Takes the double out of the global factory again, so that the next test does not start
        // with it registered.
        if (GlobalWidgetFactory)
            GlobalWidgetFactory->RegisterWidgetClass(wtTextver, nullptr);
        // Tests set this hook to lambdas that hold their local lists by reference. Those lists are
        // gone by now, so the hook is dropped before the base class tears down the rest.
        GlobalNochNichtVerfuegbarHook = nullptr;
        TextFenster::TearDown();
    }
    QString personal() { return GlobalState.F->Get_V(vt5Personal); }
    // Creates or overwrites a small file; its folder must exist, since QFile creates none. The
    // content is the same for every extension because the double looks only at whether the file
    // exists. A failed ASSERT here leaves just this helper, not the calling test.
    void datei(const QString &pfad)
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 x}");
    }
    // Goes from the interface back to the double, and gives null for null or for another class.
    // The tests therefore assert the pointer before they read its fields.
    static TTestTextv *als(IWidgetTextv *w) { return dynamic_cast<TTestTextv *>(w); }
};

} // namespace

TEST_F(Dokumente, AWindowIsFoundByItsNameRelativeOrAbsoluteInAnyCase)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    registrieren();
    IWidgetTextv *a = nullptr;
    // The test does not create Brief.rtf, so the searches below have an open window to go by but
    // no file written here.
    mf.TextvOeffnen(0, 3, a, false, false, TStil(), QStringLiteral("Brief.rtf"));
    ASSERT_NE(a, nullptr);
    IWidgetTextv *gefunden = nullptr;
    mf.TextvFensterSuchen(personal() + QStringLiteral("/brief.RTF"), gefunden);
    EXPECT_EQ(gefunden, a);
    mf.TextvFensterSuchen(QStringLiteral("brief.rtf"), gefunden);
    EXPECT_EQ(gefunden, a);
    // gefunden still points to the window found before, so the null below shows that a failed
    // search also clears the out parameter.
    mf.TextvFensterSuchen(QString(), gefunden);
    EXPECT_EQ(gefunden, nullptr);
    mf.TextvFensterSuchen(QStringLiteral("anderer.rtf"), gefunden);
    EXPECT_EQ(gefunden, nullptr);
    // Opening it again brings the window forward instead of a second one.
    IWidgetTextv *b = nullptr;
    mf.TextvOeffnen(0, 3, b, true, false, TStil(), QStringLiteral("BRIEF.rtf"));
    EXPECT_EQ(b, a);
    // Exactly one activation: the first opening recorded none, the second one recorded this.
    EXPECT_EQ(als(a)->Vorne, std::vector<bool>({true}));
    EXPECT_EQ(mf.WidgetMDIChildCount(), 1);
    // Two files that differ in case, both on disk, are two documents.
    datei(personal() + QStringLiteral("/x.rtf"));
    // Needs a file system that tells the two names apart; on one that ignores case this call would
    // rewrite the first file.
    datei(personal() + QStringLiteral("/X.rtf"));
    IWidgetTextv *x = nullptr, *grossX = nullptr;
    mf.TextvOeffnen(0, 3, x, false, false, TStil(), QStringLiteral("x.rtf"));
    mf.TextvOeffnen(0, 3, grossX, false, false, TStil(), QStringLiteral("X.rtf"));
    EXPECT_NE(x, grossX);
    // Brief.rtf, x.rtf and X.rtf. The count also rules out that x and grossX differ merely because
    // one of them is null.
    EXPECT_EQ(mf.WidgetMDIChildCount(), 3);
}

TEST_F(Dokumente, AWorksDocumentAlwaysGetsANewWindowAndTheWorksFileStays)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    registrieren();
    const QString imWerk = dir.path() + QStringLiteral("/KompData/Bibel57/Einleitung.rtf");
    datei(imWerk);
    const int32_t bibNr = GlobalBibHandler->BibNrAnhandUebers(1);
    IWidgetTextv *a = nullptr, *b = nullptr;
    mf.TextvOeffnen(bibNr, 3, a, false, true, TStil(), QStringLiteral("Einleitung.rtf"));
    mf.TextvOeffnen(bibNr, 3, b, false, true, TStil(), QStringLiteral("Einleitung.rtf"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // The double sets this only for an existing path, so the window was handed a file it could
    // load and not just a name.
    EXPECT_EQ(als(a)->Inhalt, QStringLiteral("geladen"));
    EXPECT_TRUE(als(a)->NurAnzeige);
    EXPECT_EQ(als(a)->BibNr, bibNr);
    EXPECT_TRUE(QFileInfo::exists(imWerk));
    // A name the work does not have opens nothing.
    IWidgetTextv *c = nullptr;
    mf.TextvOeffnen(bibNr, 3, c, false, true, TStil(), QStringLiteral("fehlt.rtf"));
    EXPECT_EQ(c, nullptr);
    // Still the two windows from above; the failed opening left no empty child behind.
    EXPECT_EQ(mf.WidgetMDIChildCount(), 2);
}

// A document reference opens the file of its work or of the personal folder
// ("d": the personal folder only); one whose file is missing reports error 18,
// except when it is only shown as information, and opens nothing.
TEST_F(Dokumente, ADocumentReferenceOpensTheFileOfItsWorkOrReportsItMissing)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    registrieren();
    // The window counts below are absolute, so the children open after the start have to go first.
    ohneStartfenster(mf);
    const QString werk = dir.path() + QStringLiteral("/KompData/Bibel57");
    // Each file lies in one folder only: Einleitung.rtf in the work, the other two in the personal
    // folder. The path that gets opened thus tells which folder was used.
    datei(werk + QStringLiteral("/Einleitung.rtf"));
    datei(personal() + QStringLiteral("/Brief.rtf"));
    datei(personal() + QStringLiteral("/Alt.doc"));
    // One reference and its outcome. geoeffnet also gives the expected return value: FkParallel()
    // must return true exactly when a path is named here.
    struct Fall {
        QChar vTyp;
        TypSC tc;
        const char *text;
        QString geoeffnet; // empty: no window
        bool gemeldet;
    };
    // Brief.rtf under 'D' is not in the work and is taken from the personal folder. Alt.hed leads
    // to Alt.doc. Einleitung.rtf under 'd' is reported although the work has it, because the work
    // is not searched. The last three rows vary tc: azInfo and azMaushand stay silent where
    // azVerweis reports.
    const Fall faelle[] = {
        {u'D', azVerweis, "Einleitung.rtf", werk + QStringLiteral("/Einleitung.rtf"), false},
        {u'D', azVerweis, "Brief.rtf", personal() + QStringLiteral("/Brief.rtf"), false},
        {u'D', azVerweis, "Alt.hed", personal() + QStringLiteral("/Alt.doc"), false},
        {u'd', azVerweis, "Brief.rtf", personal() + QStringLiteral("/Brief.rtf"), false},
        {u'd', azVerweis, "Einleitung.rtf", QString(), true},
        {u'D', azVerweis, "fehlt.rtf", QString(), true},
        {u'D', azInfo, "fehlt.rtf", QString(), false},
        {u'D', azMaushand, "fehlt.rtf", QString(), false},
        {u'd', azInfo, "fehlt.rtf", QString(), false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.text);
        // Recorded dialogs pile up, and a message left from an earlier row would count for this
        // one.
        dialoge->Aufrufe.clear();
        TVerweisInfo info;
        info.Clear();
        info.tc = f.tc;
        info.VTyp = f.vTyp;
        info.FText = QString::fromUtf8(f.text);
        info.St = TStelle::Create(1, 53, 1, 1);
        info.AufSt = info.St;
        // A ".doc" goes to the internal word processor, not to the desktop.
        GlobalVerfuegbar[vfgTx4Ole] = true;
        GlobalVerfuegbar[vfgIntTextv] = true;
        const bool ergebnis = GlobalFensterKomm->FkParallel(info);
        // Lets queued events run first, so that windows and messages which arrive late are
        // included in the checks.
        processPendingEvents();
        EXPECT_EQ(ergebnis, !f.geoeffnet.isEmpty());
        // Only a message that names the file counts, so an unrelated dialog does not pass for the
        // report. The error number itself is not compared.
        bool meldung = false;
        for (const TTskDlgAufruf &a : dialoge->Aufrufe)
            meldung = meldung || a.Msg.contains(QString::fromUtf8(f.text));
        EXPECT_EQ(meldung, f.gemeldet);
        if (f.geoeffnet.isEmpty()) {
            EXPECT_EQ(mf.WidgetMDIChildCount(), 0);
            continue;
        }
        ASSERT_EQ(mf.WidgetMDIChildCount(), 1);
        auto *t = dynamic_cast<TTestTextv *>(mf.GetWidgetMDIChildren(0)->Widget());
        ASSERT_NE(t, nullptr);
        // Canonical paths are compared so that links or a different spelling of the same path do
        // not matter. For a file that does not exist the result is empty, which cannot equal the
        // expected path, as that file was written above.
        EXPECT_EQ(QFileInfo(t->Datei).canonicalFilePath(), QFileInfo(f.geoeffnet).canonicalFilePath());
        EXPECT_EQ(t->Inhalt, QStringLiteral("geladen"));
        // The kind of reference decides, not the folder: Brief.rtf is read-only when reached by
        // 'D' and editable when reached by 'd'.
        EXPECT_EQ(t->NurAnzeige, f.vTyp == u'D');
        // Leaves no child for the next row. Rows without a window skip this, having nothing to
        // close.
        ohneStartfenster(mf);
    }
    // A work that keeps its documents gives them read-only from itself.
    GlobalBibHandler->GetBibel(1)->GetDesc()->Ist.Einschliessen(tis2MitTvz);
    TVerweisInfo info;
    info.Clear();
    info.tc = azVerweis;
    info.VTyp = u'D';
    info.FText = QStringLiteral("Einleitung.rtf");
    info.St = TStelle::Create(1, 53, 1, 1);
    EXPECT_TRUE(GlobalFensterKomm->FkParallel(info));
    processPendingEvents();
    ASSERT_EQ(mf.WidgetMDIChildCount(), 1);
    auto *t = dynamic_cast<TTestTextv *>(mf.GetWidgetMDIChildren(0)->Widget());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->BibNr, GlobalBibHandler->BibNrAnhandUebers(1));
    EXPECT_TRUE(t->NurAnzeige);
    EXPECT_EQ(t->Inhalt, QStringLiteral("geladen"));
}

// A document opened by its name (from the favourites) opens as the kind its
// extension names, with the template assigned to documents.
TEST_F(Dokumente, ADocumentOpensAsTheKindOfItsExtension)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    registrieren();
    ohneStartfenster(mf);
    struct Fall {
        const char *name;
        uint16_t format;
    };
    // The last row is an extension without a kind of its own: "xyz" opens with format 1, the same
    // as "txt".
    for (const Fall &f : {Fall{"Brief.rtf", 3}, Fall{"Notiz.txt", 1}, Fall{"Seite.htm", 5},
                          Fall{"Daten.xyz", 1}}) {
        SCOPED_TRACE(f.name);
        const QString pfad = personal() + QLatin1Char('/') + QString::fromUtf8(f.name);
        datei(pfad);
        GlobalFensterKomm->FkTextdateiOeffnen(pfad);
        processPendingEvents();
        ASSERT_EQ(mf.WidgetMDIChildCount(), 1);
        auto *t = dynamic_cast<TTestTextv *>(mf.GetWidgetMDIChildren(0)->Widget());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Format, f.format);
        EXPECT_EQ(t->Vorlage, VorlageFuer(7, 0).Bez);
        EXPECT_FALSE(t->NurAnzeige);
        ohneStartfenster(mf);
    }
    // Without this the comparison in the loop would also hold if no template were assigned and
    // both names were empty.
    EXPECT_FALSE(VorlageFuer(7, 0).Bez.isEmpty());
}

TEST_F(Dokumente, AServiceFormIsMadeFromItsTemplateUnlessTheUserOpensTheOldOne)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    registrieren();
    // The template is given with its full path, the document below by its bare name.
    const QString vorlage = personal() + QStringLiteral("/Form_Haupt.txm");
    const QString dokument = QStringLiteral("GD2024-12-24.txm");
    IWidgetTextv *f = nullptr;
    // No template: the error names it, nothing opens.
    mf.FormularOeffnen(vorlage, dokument, f);
    EXPECT_EQ(f, nullptr);
    ASSERT_FALSE(dialoge->Aufrufe.empty());
    EXPECT_EQ(dialoge->Aufrufe.back().Msg,
              QStringLiteral("Fehler: Kann Formularvorlage mit dem Namen \"") + vorlage
                  + QStringLiteral("\" nicht finden."));
    EXPECT_EQ(mf.WidgetMDIChildCount(), 0);

    datei(vorlage);
    mf.FormularOeffnen(vorlage, dokument, f);
    ASSERT_NE(f, nullptr);
    // The document has not been written to disk in this test yet. The window bears its name, while
    // "geladen" shows that an existing file was read.
    EXPECT_EQ(als(f)->Datei, dokument);
    EXPECT_EQ(als(f)->Inhalt, QStringLiteral("geladen"));
    // Caption and status are each refreshed once for a newly made form; an old document opened
    // further down gets no caption call.
    EXPECT_EQ(als(f)->Captions, 1);
    EXPECT_EQ(als(f)->Status, 1);
    // Already open: said so and brought forward.
    IWidgetTextv *g = nullptr;
    dialoge->Aufrufe.clear();
    mf.FormularOeffnen(vorlage, dokument, g);
    // The window exists, yet the out parameter stays null. It is filled only when a form was
    // freshly made, as the Yes answer below shows too.
    EXPECT_EQ(g, nullptr);
    ASSERT_EQ(dialoge->Aufrufe.size(), 1u);
    EXPECT_EQ(dialoge->Aufrufe[0].Msg, QStringLiteral("Entsprechende Datei mit dem Namen \"")
                                           + dokument + QStringLiteral("\" bereits geöffnet."));
    EXPECT_EQ(als(f)->Vorne.size(), 1u);
    // Deleting a child takes it off the list, so index 0 is the next one each time. After this
    // loop f points to a deleted widget and must not be used.
    while (mf.WidgetMDIChildCount() > 0)
        delete mf.GetWidgetMDIChildren(0);

    // The document exists: Yes opens it, No makes a fresh one from the template.
    datei(personal() + QLatin1Char('/') + dokument);
    dialoge->Aufrufe.clear();
    dialoge->Antworten = {mrYes};
    mf.FormularOeffnen(vorlage, dokument, g);
    EXPECT_EQ(g, nullptr);
    ASSERT_FALSE(dialoge->Aufrufe.empty());
    EXPECT_TRUE(dialoge->Aufrufe[0].Msg.contains(QStringLiteral("existiert. Soll diese geöffnet")));
    ASSERT_EQ(mf.WidgetMDIChildCount(), 1);
    auto *offen = dynamic_cast<TTestTextv *>(mf.GetWidgetMDIChildren(0)->Widget());
    ASSERT_NE(offen, nullptr);
    EXPECT_EQ(offen->Datei, dokument);
    EXPECT_EQ(offen->Captions, 0);
    // With the window still open the next call would end at the "already open" message and never
    // get to the question.
    delete mf.GetWidgetMDIChildren(0);
    dialoge->Antworten = {mrNo};
    mf.FormularOeffnen(vorlage, dokument, g);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(als(g)->Datei, dokument);
    // The caption call tells the fresh form from the opened one, as both carry the same name.
    EXPECT_EQ(als(g)->Captions, 1);
}

TEST_F(Dokumente, ChildrenAreMaximisedWhenSetButNeverWhenRestored)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    // Stays on until after the restore, so that setting and stored placement contradict each other
    // there.
    GlobalKfgObjekt->SetBool(kbChildVollbild, true);
    TMDIChild *k = mf.MdiCreate(wtTextanz);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->isMaximized());
    // Makes the placement that gets stored differ from the setting.
    k->showNormal();
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    {
        // The stream lives in its own block so that it is finished before the buffer is closed.
        // Reopening the buffer then starts reading at its beginning.
        TBibStream s(&puffer, GlobalBibHandler->WerkRepository(), rwdWrite);
        k->Store(s);
    }
    puffer.close();
    puffer.open(QIODevice::ReadOnly);
    {
        TBibStream s(&puffer, GlobalBibHandler->WerkRepository(), rwdRead);
        // The stored placement decides: it was a normal window.
        TMDIChild *neu = mf.MdiCreateMitLoad(wtTextanz, s);
        ASSERT_NE(neu, nullptr);
        EXPECT_FALSE(neu->isMaximized());
    }
    GlobalKfgObjekt->SetBool(kbChildVollbild, false);
    // A kind without a widget class gives no child; the document notice is given.
    QStringList hinweise;
    GlobalNochNichtVerfuegbarHook = [&hinweise](const QString &w) { hinweise << w; };
    // registrieren() was not called in this test, so wtTextver has no class. The two failing calls
    // together must give exactly one notice.
    EXPECT_EQ(mf.MdiCreate(wtTextver), nullptr);
    EXPECT_EQ(mf.MF->CreateTextvI(0, 4, QStringLiteral("a.rtf"), TStil(), false), nullptr);
    EXPECT_EQ(hinweise, QStringList({QStringLiteral("Die Textverarbeitung")}));
    const int vorher = mf.WidgetMDIChildCount();
    mf.TearDownMdiChilds();
    mf.MdiChildsFree();
    // Makes sure there was something to close; otherwise the zero below would prove nothing.
    EXPECT_GT(vorher, 0);
    EXPECT_EQ(mf.WidgetMDIChildCount(), 0);
}

TEST_F(Dokumente, ServiceBookCommandMakesTheDocumentFromTheWorksTemplate)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    registrieren();
    QStringList hinweise;
    GlobalNochNichtVerfuegbarHook = [&](const QString &Was) { hinweise << Was; };
    // Without the planner dialog the command says that it is missing.
    ServicebuchFormularErzeugen(mf, TTerminDlgHook(), 136, QStringLiteral("GD"),
                                QStringLiteral("ZIv"), 1);
    LeseordnungFormularErzeugen(mf);
    EXPECT_EQ(hinweise, QStringList({QStringLiteral("Das Gottesdienstformular"),
                                     QStringLiteral("Das Gottesdienstformular")}));

    const int32_t nr = GlobalBibHandler->BibNrAnhandUebers(1);
    int gezeigt = 0;
    bool ok = false;
    // Fills in its result even when it returns false, so the cancelled call shows that the return
    // value alone decides. ok is held by reference: setting it to true later changes the answer of
    // this same hook.
    const TTerminDlgHook dialog = [&](QWidget *, TTerminDlgErgebnis &e) {
        ++gezeigt;
        e.VorlageAusgefuellt = true;
        // Ends in a blank. The expected log line therefore has two blanks before "F300.txt": this
        // one and the separator of the log format.
        e.Rueckgabe = QStringLiteral("20.12.2026|So|3|A|-|-|-|-|ZIv|-| ");
        e.FormulareTeile = QStringLiteral("F300.txt;F340.txt");
        e.TerminWahl = QDate(2026, 12, 20);
        return ok;
    };
    // Cancelled: nothing opens.
    ServicebuchFormularErzeugen(mf, dialog, nr, QStringLiteral("GD"), QStringLiteral("ZIv"), 1);
    EXPECT_EQ(gezeigt, 1);
    EXPECT_EQ(mf.WidgetMDIChildCount(), 0);

    ok = true;
    // Not needed for the cancelled call; from here on the form has a template to be made from.
    datei(personal() + QStringLiteral("/Form_Haupt.txm"));
    ServicebuchFormularErzeugen(mf, dialog, nr, QStringLiteral("GD"), QStringLiteral("ZIv"), 1);
    ASSERT_EQ(mf.WidgetMDIChildCount(), 1);
    auto *f = dynamic_cast<TTestTextv *>(mf.GetWidgetMDIChildren(0)->Widget());
    ASSERT_NE(f, nullptr);
    // Built from the "GD" of the call, the chosen date and the template's extension: 2026-12-20
    // gives GD2026-12-20.txm.
    EXPECT_EQ(QFileInfo(f->Datei).fileName(), QStringLiteral("GD2026-12-20.txm"));
    EXPECT_EQ(f->Inhalt, QStringLiteral("geladen"));
    const uint8_t u = GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(nr);
    // The whole list is compared, so this must be the only logged call. After the position u come
    // the filled-in flag as 1 and the 1 passed as last argument of the command.
    EXPECT_EQ(f->Aufrufe,
              QStringList({QStringLiteral("Ziv %1 1 1 ZIv 20.12.2026|So|3|A|-|-|-|-|ZIv|-|  "
                                          "F300.txt;F340.txt")
                               .arg(u)}));
    // The splash is gone again, and no notice came.
    EXPECT_EQ(GlobalSplash(), nullptr);
    // The two notices from the start of the test, with none added since.
    EXPECT_EQ(hinweise.size(), 2);
}

// The service form's template is the work's own file when the personal
// folder has no copy of it.
TEST_F(Dokumente, TheServiceFormTemplateComesFromTheWork)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    registrieren();
    ohneStartfenster(mf);
    // Written only into the work's folder; the personal folder gets no Form_Haupt.txm in this
    // test.
    datei(dir.path() + QStringLiteral("/KompData/Bibel57/Form_Haupt.txm"));
    const TTerminDlgHook dialog = [](QWidget *, TTerminDlgErgebnis &e) {
        // Only the date is set, which is enough for the file name. The other results keep their
        // defaults.
        e.TerminWahl = QDate(2026, 12, 20);
        return true;
    };
    ServicebuchFormularErzeugen(mf, dialog, GlobalBibHandler->BibNrAnhandUebers(1),
                                QStringLiteral("GD"), QStringLiteral("ZIv"), 1);
    ASSERT_EQ(mf.WidgetMDIChildCount(), 1);
    auto *f = dynamic_cast<TTestTextv *>(mf.GetWidgetMDIChildren(0)->Widget());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(QFileInfo(f->Datei).fileName(), QStringLiteral("GD2026-12-20.txm"));
    EXPECT_EQ(f->Aufrufe.size(), 1);
}

TEST_F(Dokumente, PeriodicalCommandMakesTheTemplatesDocumentAndFillsIt)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    registrieren();
    const int32_t nr = GlobalBibHandler->BibNrAnhandUebers(1);
    const QString termin = QStringLiteral("24.12.2025N|Mi|C|Weihnachten|Jes 9,1-6");
    TTerminDlgErgebnis gefragt;
    // Copies what the command passed in before overwriting it, so that the preset values can be
    // checked afterwards.
    GlobalTerminDlgAusfuehren = [&](QWidget *, TTerminDlgErgebnis &e) {
        gefragt = e;
        e.VorlageAusgefuellt = true;
        e.Vorlage = QStringLiteral("E7");
        e.Tageszeit = QStringLiteral("N");
        e.Rueckgabe = termin;
        e.TerminWahl = QDate(2025, 12, 24);
        return true;
    };
    // The name holds the template chosen in the dialog: "E7" leads to GDF_E7.txm.
    datei(personal() + QStringLiteral("/GDF_E7.txm"));
    dialoge->Aufrufe.clear();
    LeseordnungFormularErzeugen(mf, nr);
    // The hook refers to locals of this test, and the TearDown() of this fixture does not reset
    // it, so it is cleared as soon as the command is done.
    GlobalTerminDlgAusfuehren = nullptr;
    EXPECT_TRUE(gefragt.IsVorlagen);
    EXPECT_EQ(gefragt.Termin, QDate::currentDate());
    ASSERT_EQ(mf.WidgetMDIChildCount(), 1);
    auto *f = dynamic_cast<TTestTextv *>(mf.GetWidgetMDIChildren(0)->Widget());
    ASSERT_NE(f, nullptr);
    // Date, time of day and template in a row: 2025-12-24, "N" and "E7" give GD2025-12-24NE7.txm.
    EXPECT_EQ(QFileInfo(f->Datei).fileName(), QStringLiteral("GD2025-12-24NE7.txm"));
    // The order matters: the dates are taken over before the fields are filled, and
    // AnzeigeBugWorkaround() follows each of the two steps.
    EXPECT_EQ(f->Aufrufe, QStringList({QStringLiteral("Termine ") + termin + QStringLiteral(" 0"),
                                       QStringLiteral("Anzeige"), QStringLiteral("Ausfuellen"),
                                       QStringLiteral("Anzeige")}));
    ASSERT_FALSE(dialoge->Aufrufe.empty());
    EXPECT_EQ(
        dialoge->Aufrufe.back().Msg,
        QStringLiteral("Die Felder werden nun ausgefüllt. Bitte drücken Sie OK um fortzufahren."));
}
