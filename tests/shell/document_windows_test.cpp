// Documents in word-processor windows: a window is found by its file name
// against the personal folder, a work's document always gets a new window
// on an extracted copy, and service-form documents are made from their
// templates; the MDI children each host one widget.

#include "tests/shell/text_window_fixture.h"

#include "shell/ui/document_windows.h"

#include "textengine/format/bib_stream.h"

#include <QBuffer>
#include <QFileInfo>

using namespace textfenster;

namespace {

// The word-processor widget as far as the shell sees it.
class TTestTextv : public TFrameWidgetBase, public IWidgetTextv {
public:
    using TFrameWidgetBase::TFrameWidgetBase;
    TWidgetType WgTyp() const override { return wtTextver; }
    QString WgFormname() const override { return QStringLiteral("TTextverForm"); }
    void NachCreateFile(QWidget *, int32_t ABibNr, uint16_t Fileformat, const QString &ADateiname,
                        const TStil &, bool ANurAnzeige) override
    {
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
    void Aktivieren(bool Aktivieren) override { Vorne.push_back(Aktivieren); }
    void AcTBegriffExecute() override {}
    void AcTStellenangabeExecute() override {}
    void AcTStichwortExecute() override {}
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
    int32_t BibNr = 0;
    uint16_t Format = 0;
    QString Datei, Inhalt;
    bool NurAnzeige = false;
    int Captions = 0, Status = 0, Ergebnisse = 0;
    std::vector<bool> Vorne;
};

class Dokumente : public TextFenster {
protected:
    void SetUp() override
    {
        TextFenster::SetUp();
        WidgetFactorySicherstellen();
    }
    void registrieren()
    {
        GlobalWidgetFactory->RegisterWidgetClass(
            wtTextver, [](QWidget *o) -> TFrameWidgetBase * { return new TTestTextv(o); });
    }
    void TearDown() override
    {
        if (GlobalWidgetFactory)
            GlobalWidgetFactory->RegisterWidgetClass(wtTextver, nullptr);
        GlobalNochNichtVerfuegbarHook = nullptr;
        TextFenster::TearDown();
    }
    QString personal() { return GlobalState.F->Get_V(vt5Personal); }
    void datei(const QString &pfad)
    {
        QFile f(pfad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{\\rtf1 x}");
    }
    static TTestTextv *als(IWidgetTextv *w) { return dynamic_cast<TTestTextv *>(w); }
};

} // namespace

TEST_F(Dokumente, AWindowIsFoundByItsNameRelativeOrAbsoluteInAnyCase)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    registrieren();
    IWidgetTextv *a = nullptr;
    mf.TextvOeffnen(0, 3, a, false, false, TStil(), QStringLiteral("Brief.rtf"));
    ASSERT_NE(a, nullptr);
    IWidgetTextv *gefunden = nullptr;
    mf.TextvFensterSuchen(personal() + QStringLiteral("/brief.RTF"), gefunden);
    EXPECT_EQ(gefunden, a);
    mf.TextvFensterSuchen(QStringLiteral("brief.rtf"), gefunden);
    EXPECT_EQ(gefunden, a);
    mf.TextvFensterSuchen(QString(), gefunden);
    EXPECT_EQ(gefunden, nullptr);
    mf.TextvFensterSuchen(QStringLiteral("anderer.rtf"), gefunden);
    EXPECT_EQ(gefunden, nullptr);
    // Opening it again brings the window forward instead of a second one.
    IWidgetTextv *b = nullptr;
    mf.TextvOeffnen(0, 3, b, true, false, TStil(), QStringLiteral("BRIEF.rtf"));
    EXPECT_EQ(b, a);
    EXPECT_EQ(als(a)->Vorne, std::vector<bool>({true}));
    EXPECT_EQ(mf.WidgetMDIChildCount(), 1);
    // Two files that differ in case, both on disk, are two documents.
    datei(personal() + QStringLiteral("/x.rtf"));
    datei(personal() + QStringLiteral("/X.rtf"));
    IWidgetTextv *x = nullptr, *grossX = nullptr;
    mf.TextvOeffnen(0, 3, x, false, false, TStil(), QStringLiteral("x.rtf"));
    mf.TextvOeffnen(0, 3, grossX, false, false, TStil(), QStringLiteral("X.rtf"));
    EXPECT_NE(x, grossX);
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
    EXPECT_EQ(als(a)->Inhalt, QStringLiteral("geladen"));
    EXPECT_TRUE(als(a)->NurAnzeige);
    EXPECT_EQ(als(a)->BibNr, bibNr);
    EXPECT_TRUE(QFileInfo::exists(imWerk));
    // A name the work does not have opens nothing.
    IWidgetTextv *c = nullptr;
    mf.TextvOeffnen(bibNr, 3, c, false, true, TStil(), QStringLiteral("fehlt.rtf"));
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(mf.WidgetMDIChildCount(), 2);
}

TEST_F(Dokumente, AServiceFormIsMadeFromItsTemplateUnlessTheUserOpensTheOldOne)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    registrieren();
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
    EXPECT_EQ(als(f)->Datei, dokument);
    EXPECT_EQ(als(f)->Inhalt, QStringLiteral("geladen"));
    EXPECT_EQ(als(f)->Captions, 1);
    EXPECT_EQ(als(f)->Status, 1);
    // Already open: said so and brought forward.
    IWidgetTextv *g = nullptr;
    dialoge->Aufrufe.clear();
    mf.FormularOeffnen(vorlage, dokument, g);
    EXPECT_EQ(g, nullptr);
    ASSERT_EQ(dialoge->Aufrufe.size(), 1u);
    EXPECT_EQ(dialoge->Aufrufe[0].Msg, QStringLiteral("Entsprechende Datei mit dem Namen \"")
                                           + dokument + QStringLiteral("\" bereits geöffnet."));
    EXPECT_EQ(als(f)->Vorne.size(), 1u);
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
    delete mf.GetWidgetMDIChildren(0);
    dialoge->Antworten = {mrNo};
    mf.FormularOeffnen(vorlage, dokument, g);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(als(g)->Datei, dokument);
    EXPECT_EQ(als(g)->Captions, 1);
}

TEST_F(Dokumente, ChildrenAreMaximisedWhenSetButNeverWhenRestored)
{
    ini(mitWerk());
    TVollMainForm &mf = starten();
    GlobalKfgObjekt->SetBool(kbChildVollbild, true);
    TMDIChild *k = mf.MdiCreate(wtTextanz);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->isMaximized());
    k->showNormal();
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    {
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
    EXPECT_EQ(mf.MdiCreate(wtTextver), nullptr);
    EXPECT_EQ(mf.MF->CreateTextvI(0, 4, QStringLiteral("a.rtf"), TStil(), false), nullptr);
    EXPECT_EQ(hinweise, QStringList({QStringLiteral("Die Textverarbeitung")}));
    const int vorher = mf.WidgetMDIChildCount();
    mf.TearDownMdiChilds();
    mf.MdiChildsFree();
    EXPECT_GT(vorher, 0);
    EXPECT_EQ(mf.WidgetMDIChildCount(), 0);
}
