#include "wordproc/ui/word_processor_widget.h"

#include "bibhandler/display/passage_text_fetcher.h"
#include "bibhandler/export/rtf_export.h"
#include "core/configuration_record.h"
#include "core/file_dialog_kinds.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/ui/file_dialog.h"
#include "core/vocabulary/document_kind.h"
#include "core/vocabulary/last_error.h"
#include "shell/ui/contents_widget.h"
#include "shell/ui/data_module.h"
#include "shell/ui/html_import_hook.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/vesk_action.h"
#include "shell/ui/window_communication.h"
#include "textengine/format/bib_stream.h"
#include "textengine/format/file_access.h"
#include "wordproc/ui/address_card_dialog.h"
#include "wordproc/ui/html_to_text_control.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QTextEdit>
#include <QVBoxLayout>

#include <array>
#include <new>

namespace {

QPointer<TWidgetTextverarbeitung> gLetztesFenster;

inline constexpr int32_t kTextUnbenannt = 13040033;
inline constexpr int32_t kFrageUeberschreiben = 13000053;
inline constexpr int32_t kFrageGeaendertSichern = 200000002;
inline constexpr int32_t kFrageUnbenanntSichern = 200000003;
inline constexpr int kDesktopLeerBytes = 1023;
inline constexpr uint16_t kVersTextverarbeitung = 8;

struct TextFormatZeile {
    const char *Zusatz;
    int Komponente;
};
// By text format number 0..11.
constexpr std::array<TextFormatZeile, 12> kTextFormate{{
    {" (HED)", 0},
    {" (ANSI)", 1},
    {" (OEM)", 1},
    {" (RTF)", 5},
    {" (TXM)", 3},
    {" (HTML)", 4},
    {" (DOC)", 9},
    {"", 0},
    {"", 0},
    {" (DOCX)", 13},
    {" (Unicode)", 7},
    {" (TXU)", 8},
}};

// The text formats in the order of the save dialog's filters.
constexpr std::array<uint16_t, 10> kFilterFormate{4, 11, 9, 6, 3, 1, 10, 2, 5, 0};

TKnfLowData *kfg() { return GlobalState.FKfg; }

QString ordner(TVerzeichnistyp Typ)
{
    return GlobalState.F ? GlobalState.F->Get_V(Typ) : QString();
}

// The main window's busy cursor for the time of a file operation.
class BusyCursor {
public:
    BusyCursor()
    {
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkMainCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyCursor()
    {
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkMainCursor(QCursor(Qt::ArrowCursor));
    }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

bool istUnbenannt(const QString &Name)
{
    return Name.isEmpty() || Name == TLang::HoleStringW(kTextUnbenannt);
}

} // namespace

QString TextFormatTitelZusatz(uint16_t TextFormat)
{
    return TextFormat < kTextFormate.size() ? QString::fromLatin1(kTextFormate[TextFormat].Zusatz)
                                            : QString();
}

int TextFormatKomponentenFormat(uint16_t TextFormat)
{
    return TextFormat < kTextFormate.size() ? kTextFormate[TextFormat].Komponente : 0;
}

int TextFormatFilterIndex(uint16_t TextFormat)
{
    for (size_t i = 0; i < kFilterFormate.size(); ++i)
        if (kFilterFormate[i] == TextFormat)
            return int(i);
    return 0;
}

// --- Construction -------------------------------------------------------------------

TWidgetTextverarbeitung::TWidgetTextverarbeitung(QWidget *AOwner) : TFrameWidgetBase(AOwner)
{
    setObjectName(QStringLiteral("WidgetTextverarbeitung"));
    gLetztesFenster = this;
    TXRuler1 = new TTXRuler(this);
    TXRuler1->setObjectName(QStringLiteral("TXRuler1"));
    TX = new TTavTXTextControl(this);
    TX->setObjectName(QStringLiteral("TX"));
    TXStatusBar1 = new TTXStatusBar(this);
    TXStatusBar1->setObjectName(QStringLiteral("TXStatusBar1"));
    TXButtonBarDummy = new TTXButtonBar(this);
    TXButtonBarDummy->setObjectName(QStringLiteral("TXButtonBarDummy"));
    TXButtonBarDummy->hide();
    // The control asks the hidden button bar which tab type the ruler sets.
    TXButtonBarDummy->TabTypAnfrage = [this] { return AktuellerTabulator; };
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TXRuler1);
    layout->addWidget(TX, 1);
    layout->addWidget(TXStatusBar1);
    TXRuler1->hide();
    TXStatusBar1->hide();

    Dirty = false;
    TX->SetFormatSelection(true);
    // German editions take the paper of the settings, the others Letter.
    const TKnfLowData *k = kfg();
    if (TLang::IstDeutsch() && k && k->GetInt(kiPapierBreite) > 0 && k->GetInt(kiPapierHoehe) > 0) {
        TX->SetPageWidth(k->GetInt(kiPapierBreite));
        TX->SetPageHeight(k->GetInt(kiPapierHoehe));
    } else {
        TX->SetPageWidth(12240);
        TX->SetPageHeight(15840);
    }
    TX->SetHeaderFooter(txhfKopf | txhfKopfSeite1 | txhfFuss | txhfFussSeite1);

    connect(TX, &TTXTextControl::OnChange, this, [this] {
        if (CreateFertig && !IsDestroying)
            Dirty = true;
    });

    ActionListStandard = new TActionList(this, QStringLiteral("ActionListStandard"));
    befehl("AcDSpeichern", [this] { Speichern(); });
    befehl("AcDSpeichernUnter", [this] { SpeichernUnter(); });
    befehl("AcTStellenangabe", [this] { DoAngabe(1); });
    befehl("AcTStichwort", [this] { DoAngabe(2); });
    befehl("AcTBegriff", [this] { DoAngabe(3); });
    befehl("AcBVerweiseAuswerten", [this] { DoAngabe(4); });
    // The clipboard and undo commands of the ribbon act on the text.
    auto amText = [this](std::function<void()> Tun) {
        return [this, Tun = std::move(Tun)] {
            try {
                Tun();
            } catch (const std::exception &) {
                // The control has set the error; the window stays as it is.
            }
            StatusAbfragen();
        };
    };
    befehl("AcBvAusschneiden", amText([this] { TX->Clip(1); }));
    befehl("AcBKopieren", amText([this] { TX->Clip(2); }));
    befehl("AcBvEinfuegen", amText([this] { TX->Clip(3); }));
    befehl("AcBvLoeschen", amText([this] { TX->Clip(4); }));
    befehl("AcBvRueckgaengig", amText([this] { TX->Undo(); }));
    befehl("AcBvWiederholen", amText([this] { TX->Redo(); }));
    befehl("AcBvAllesMarkieren", amText([this] {
               TX->SetSelStart(0);
               TX->SetSelLength(-1);
           }));
    // The other editing, view and print commands of the word processor are
    // not built yet: they say so instead of doing nothing.
    if (DM)
        for (TVeskAction *m : DM->aclMain->Actions) {
            if (!(m->XVisibleBei() & avb(childTextv)) || m->Category == u"_Menü"
                || ActionListStandard->Find(m->objectName()))
                continue;
            const QString was = m->text().remove(QLatin1Char('&'));
            befehl(m->objectName().toLatin1().constData(), [was] {
                NochNichtVerfuegbar(QStringLiteral("Die Bearbeitungsbefehle der Textverarbeitung"),
                                    was);
            });
        }

    dxBarPopupMenuWgTextverarbeitung = new QMenu(this);
    dxBarPopupMenuWgTextverarbeitung->setObjectName(
        QStringLiteral("dxBarPopupMenuWgTextverarbeitung"));
    for (const char *n : {"AcTStellenangabe", "AcTStichwort", "AcTBegriff", "AcBVerweiseAuswerten",
                          "", "AcDSpeichern", "AcDSpeichernUnter"}) {
        if (!*n)
            dxBarPopupMenuWgTextverarbeitung->addSeparator();
        else if (TVeskAction *a = ActionListStandard->Find(QString::fromLatin1(n)))
            dxBarPopupMenuWgTextverarbeitung->addAction(a);
    }
    if (QTextEdit *e = TX->Editor()) {
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint &P) {
            StatusAbfragen();
            dxBarPopupMenuWgTextverarbeitung->popup(e->mapToGlobal(P));
        });
    }
}

TWidgetTextverarbeitung::~TWidgetTextverarbeitung()
{
    IsDestroying = true;
    if (TXButtonBarDummy)
        TXButtonBarDummy->TabTypAnfrage = nullptr;
    try {
        GetObj.reset();
    } catch (...) {
        // Freeing the fetcher never stops the window from going.
    }
}

void TWidgetTextverarbeitung::AfterConstruction()
{
    TFrameWidgetBase::AfterConstruction();
    if (TActionhandler *h = GetWgActionhandler(); h && !h->Actionlists.contains(ActionListStandard))
        h->AddList(ActionListStandard);
}

TWidgetTextverarbeitung *TWidgetTextverarbeitung::LetztesFenster()
{
    return gLetztesFenster.data();
}

TVeskAction *TWidgetTextverarbeitung::befehl(const char *Name, std::function<void()> Handler)
{
    TVeskAction *a = SeitenBefehl(ActionListStandard, Name, std::move(Handler));
    if (a->text().isEmpty())
        a->setText(QString::fromLatin1(Name));
    return a;
}

void TWidgetTextverarbeitung::tabsSetzen()
{
    // Stop 1 at 5 mm, then every centimetre.
    try {
        for (int n = 1; n <= 14; ++n) {
            TX->SetTabCurrent(n);
            TX->SetTabType(1);
            TX->SetTabPos(n == 1 ? 283 : (n - 1) * 567);
        }
    } catch (const std::exception &) {
        // A document without tab stops is still a document.
    }
}

void TWidgetTextverarbeitung::LayoutAusKfgNehmen()
{
    const TKnfLowData *k = kfg();
    if (!k)
        return;
    TX->SetPageMarginL(DlgZehntel2Twips(k->GetInt(kiLinkerRand)));
    TX->SetPageMarginT(DlgZehntel2Twips(k->GetInt(kiObererRand)));
    TX->SetPageMarginR(DlgZehntel2Twips(k->GetInt(kiRechterRand)));
    TX->SetPageMarginB(DlgZehntel2Twips(k->GetInt(kiUntererRand)));
    if (k->GetInt(kiPapierBreite) > 0 && k->GetInt(kiPapierHoehe) > 0) {
        TX->SetPageWidth(k->GetInt(kiPapierBreite));
        TX->SetPageHeight(k->GetInt(kiPapierHoehe));
    }
}

void TWidgetTextverarbeitung::NachCreate()
{
    if (TActionhandler *h = GetWgActionhandler(); h && !h->Actionlists.contains(ActionListStandard))
        h->AddList(ActionListStandard);
    if (!GetObj)
        GetObj = std::make_unique<TRtfGetObj>();
    TXLineal_Visible = TXStatuszeile_Visible = !FNurAnzeige;
    TXRuler1->setVisible(TXLineal_Visible);
    TXStatusBar1->setVisible(TXStatuszeile_Visible);
    if (FNurAnzeige)
        TX->SetEditMode(1);
    UebernehmeMainFmActionVonParent(ActionListStandard);
    CreateFertig = true;
    StatusAbfragen();
    TX->SetButtonBarHandle(TXButtonBarDummy);
    TX->SetRulerHandle(TXRuler1);
    TX->SetStatusBarHandle(TXStatusBar1);
}

void TWidgetTextverarbeitung::NachCreateFile(QWidget *, int32_t, uint16_t Fileformat,
                                             const QString &ADateiname, const TStil &AStil,
                                             bool ANurAnzeige)
{
    LayoutAusKfgNehmen();
    tabsSetzen();
    FNurAnzeige = ANurAnzeige;
    TX->SetViewMode(2);
    TX->Stil = AStil;
    const QString datei = ADateiname.isEmpty() ? QString() : AbsolutZuPersoenlich(ADateiname);
    if (datei.isEmpty()) {
        TX->SetText(QStringLiteral(" "));
        TX->SetSelStart(0);
    }
    NachCreate();
    if (!datei.isEmpty()) {
        FTextFormat = Fileformat;
        const int format = TextFormatKomponentenFormat(Fileformat);
        bool geladen;
        if (format == txfAnsiText && HatUtf8Bom(datei)) {
            geladen = ladeUnicodeText(datei);
            if (!geladen)
                TX->Stil = AStil;
        } else {
            geladen = LoadFileTxLaden(datei, format, false);
        }
        TX->SetSelStart(0);
        // A document that did not load leaves an untitled window.
        if (!geladen)
            FTextFormat = 4;
        SetzeCaption();
    } else {
        FTextFormat = 4;
        SetzeCaption();
    }
    Dirty = false;
    TX->Stil.Vers |= kVersTextverarbeitung;
    if (IWidgetContainer *c = GetWgContainer())
        c->SetActiveControl(TX->Editor());
}

bool TWidgetTextverarbeitung::ladeUnicodeText(const QString &Datei)
{
    QFile f(Datei);
    if (!f.open(QIODevice::ReadOnly)) {
        MeldungFehler(QStringLiteral("Fehler beim Laden der Datei ") + Datei);
        return false;
    }
    QByteArray daten = f.readAll();
    if (daten.startsWith("\xEF\xBB\xBF"))
        daten.remove(0, 3);
    QString text = QString::fromUtf8(daten);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    try {
        TX->SetSelText(text);
    } catch (const std::exception &) {
        MeldungFehler(QStringLiteral("Fehler beim Laden der Datei ") + Datei);
        return false;
    }
    FDateiname = Datei;
    return true;
}

void TWidgetTextverarbeitung::NachCreateReader()
{
    TX->Stil.Vers |= kVersTextverarbeitung;
    const QString gespeichert = FDateiname;
    if (!istUnbenannt(gespeichert)) {
        // The whole stored name: extensions of four letters and folders with
        // dots reopen as they were saved.
        const QString datei = AbsolutZuPersoenlich(gespeichert);
        TDateiArt art;
        DateiArtAnhandExtension(datei, art);
        FTextFormat = uint16_t(art.Art);
        FDateiname.clear();
        if (!LoadFileTxLaden(datei, TextFormatKomponentenFormat(FTextFormat), false))
            FTextFormat = 4;
        TX->SetSelStart(0);
    } else {
        FDateiname.clear();
    }
    Dirty = false;
    SetzeCaption();
}

bool TWidgetTextverarbeitung::LoadFileTxLaden(const QString &Datei, int Format, bool Auswahl)
{
    BusyCursor busy;
    bool ok = false;
    try {
        if (Format == txfEigen || Format == txfEigenUnicode) {
            LayoutAusKfgNehmen();
            ok = TX->LoadFileTxm(Datei, Auswahl, Format);
            if (!ok)
                MeldungFehler(QStringLiteral("Fehler beim öffnen von ") + Datei);
        } else {
            TX->SetLoadSaveAttribute(txlsSeitengroesse, true);
            TX->SetLoadSaveAttribute(txlsSeitenraender, true);
            TX->Load(Datei, 0, Format, Auswahl);
            TX->SetSelStart(0);
            ok = true;
        }
    } catch (const std::bad_alloc &) {
        ok = false;
        SetzeFehler(feKeinSpeicher);
        ZeigeFehlerNrMitFehlertext(this, feKeinSpeicher);
    } catch (const std::exception &) {
        ok = false;
        MeldungFehler(QStringLiteral("Fehler beim Laden der Datei ") + Datei);
    }
    // The control reports through the box above; its error is not left for
    // the next caller.
    if (!ok)
        LoescheFehler();
    // A failed load keeps no name, so that saving never writes the empty
    // window over the file.
    if (ok)
        FDateiname = Datei;
    return ok;
}

bool TWidgetTextverarbeitung::LoadFile(const QString &Datei, int Format, bool Auswahl)
{
    BusyCursor busy;
    bool ok = false;
    try {
        switch (Format) {
        case txfAnsiText:
        case txfHtml:
        case txfRtf:
        case txfUnicodeText:
        case txfDoc:
        case txfDocx:
            TX->Load(Datei, 0, Format, Auswahl);
            ok = true;
            break;
        default:
            LayoutAusKfgNehmen();
            ok = TX->LoadFileTxm(Datei, Auswahl, Format);
            break;
        }
    } catch (const std::exception &) {
        ok = false;
    }
    if (!ok) {
        LoescheFehler();
        MeldungFehler(QStringLiteral("Fehler beim öffnen von ") + Datei);
    }
    show();
    return ok;
}

void TWidgetTextverarbeitung::LoadFromMemory(const QByteArray &Daten)
{
    try {
        TX->LoadFromMemory(Daten, txfEigen, true);
    } catch (const std::exception &) {
        MeldungFehler(QStringLiteral("Fehler beim Laden der Datei ")
                      + TLang::HoleStringW(kTextUnbenannt));
    }
}

// --- Saving ------------------------------------------------------------------------

void TWidgetTextverarbeitung::Speichern()
{
    if (FDateiname.isEmpty()) {
        SpeichernUnter();
        return;
    }
    const QString datei = AbsolutZuPersoenlich(FDateiname);
    GlobalFehlerText = datei;
    TxSpeichern(datei, TextFormatKomponentenFormat(FTextFormat));
}

void TWidgetTextverarbeitung::SpeichernUnter()
{
    const TKnfLowData *k = kfg();
    if (k && k->GetBool(kbSaveDisabled))
        return;
    constexpr int kArt = 2;
    const TDateidialogDesc *desc = DateidialogDesc(kArt);
    if (!desc)
        return;
    TDateiDialogAnfrage anfrage;
    anfrage.Titel = DateiDialogTitel(kArt);
    anfrage.Ordner = ordner(vt5Textv);
    if (anfrage.Ordner.isEmpty())
        anfrage.Ordner = ordner(vt5Personal);
    anfrage.Dateiname = QFileInfo(FDateiname).fileName();
    anfrage.Filter = DateiDialogFilter(kArt);
    anfrage.FilterIndex = TextFormatFilterIndex(FTextFormat);
    anfrage.Speichern = desc->Speichern;
    QString gewaehlt;
    int index = anfrage.FilterIndex;
    if (!DateiDialogAnfrageZeigen(anfrage, gewaehlt, index, this) || gewaehlt.isEmpty())
        return;
    int art = FTextFormat;
    const QString name = DateiDialogErgebnis(kArt, index, gewaehlt, &art);
    if (name.isEmpty())
        return;
    if (QFileInfo::exists(name) && FrageJaNeinNrFormat(this, kFrageUeberschreiben, name) != mrYes)
        return;
    FTextFormat = uint16_t(art);
    const QString datei = AbsolutZuPersoenlich(name);
    GlobalFehlerText = datei;
    TxSpeichern(datei, TextFormatKomponentenFormat(FTextFormat));
    FDateiname = name;
    SetzeCaption();
}

bool TWidgetTextverarbeitung::TxSpeichern(const QString &Datei, int Format)
{
    BusyCursor busy;
    bool ok = false;
    try {
        if (Format == txfEigen || Format == txfEigenUnicode) {
            ok = TX->SaveFileTxm(Datei, Format);
        } else {
            const int caret = TX->SelStart();
            const QByteArray daten = TX->SaveToMemory(Format);
            TX->SetSelStart(caret);
            // Beside the old file and renamed over it: a failed write leaves
            // the old document whole.
            QSaveFile f(Datei);
            ok = f.open(QIODevice::WriteOnly) && f.write(daten) == daten.size() && f.commit();
        }
    } catch (const std::exception &) {
        ok = false;
    }
    if (ok) {
        Dirty = false;
    } else {
        LoescheFehler();
        MeldungFehler(QStringLiteral("Fehler beim speichern der Datei ") + Datei);
    }
    FDateiname = Datei;
    return ok;
}

// --- Title, state, closing ------------------------------------------------------------

void TWidgetTextverarbeitung::SetzeCaption()
{
    const QString titel = FDateiname.isEmpty() ? TLang::HoleStringW(kTextUnbenannt)
                                               : RelativerDateiname(FDateiname, ordner(vt5Textv))
                                                     + TextFormatTitelZusatz(FTextFormat);
    SetWgTitel(titel, false);
}

void TWidgetTextverarbeitung::StatusAbfragen()
{
    if (IsDestroying)
        return;
    const TKnfLowData *k = kfg();
    const bool speichernUnter = !(k && k->GetBool(kbSaveDisabled));
    if (TVeskAction *a = ActionListStandard->Find(QStringLiteral("AcDSpeichern")))
        a->setEnabled(!FNurAnzeige);
    if (TVeskAction *a = ActionListStandard->Find(QStringLiteral("AcDSpeichernUnter")))
        a->setEnabled(!FNurAnzeige && speichernUnter);
}

void TWidgetTextverarbeitung::Aktivieren(bool AktivierenFlag)
{
    raise();
    if (!AktivierenFlag)
        return;
    if (IWidgetContainer *c = GetWgContainer()) {
        c->BringToFront();
        c->SetFocus();
    }
}

void TWidgetTextverarbeitung::WgFormCloseQuery(QObject *, bool &CanClose)
{
    CanClose = true;
    if (FNurAnzeige)
        return;
    while (Dirty) {
        const int antwort = FrageJaNeinAbbrechenNrFormat(
            this, FDateiname.isEmpty() ? kFrageUnbenanntSichern : kFrageGeaendertSichern,
            FDateiname);
        // A box closed without a choice counts as Cancel.
        if (antwort == mrCancel || antwort == mrNone) {
            CanClose = false;
            return;
        }
        if (antwort == mrNo)
            return;
        if (antwort != mrYes)
            continue;
        Speichern();
        if (ZeigeUndLoescheFehler(this)) {
            CanClose = false;
            return;
        }
        // A cancelled save dialog or a failed save keeps the changes and
        // the window.
        CanClose = !Dirty;
        return;
    }
}

void TWidgetTextverarbeitung::resizeEvent(QResizeEvent *E)
{
    TFrameWidgetBase::resizeEvent(E);
    if (GlobalFensterKomm && CreateFertig && !IsDestroying)
        GlobalFensterKomm->FkMdiChildResize();
}

// --- The desktop record --------------------------------------------------------------

void TWidgetTextverarbeitung::WgStore(IBibStream &S)
{
    const TContainerPlatzierung p = GetWgContainer() ? GetWgContainer()->GetPlacement()
                                                     : TContainerPlatzierung();
    S.WriteInt(p.Height);
    S.WriteInt(p.Top);
    S.WriteInt(p.Left);
    S.WriteInt(p.Width);
    S.WriteInt(FTextFormat);
    const QByteArray leer(kDesktopLeerBytes, '\0');
    S.WriteB(leer.constData(), int32_t(leer.size()));
    S.WriteByte(FNurAnzeige ? 1 : 0);
    S.WriteInt(p.WindowState);
    const QByteArray stil = StilAlsBytes(TX->Stil);
    S.WriteB(stil.constData(), int32_t(stil.size()));
    // The name in the stream's string form, whole whatever its length.
    S.WriteStringUtf8(FDateiname);
}

void TWidgetTextverarbeitung::WgLoad(IBibStream &S)
{
    TContainerPlatzierung p;
    p.Height = S.ReadInt();
    p.Top = S.ReadInt();
    p.Left = S.ReadInt();
    p.Width = S.ReadInt();
    const int32_t format = S.ReadInt();
    QByteArray leer(kDesktopLeerBytes, '\0');
    S.ReadB(leer.data(), int32_t(leer.size()));
    const bool nurAnzeige = S.ReadByte() != 0;
    p.WindowState = S.ReadInt();
    QByteArray stil(kStilBytes, '\0');
    const bool stilGelesen = S.ReadB(stil.data(), kStilBytes) == kStilBytes;
    const QString name = S.ReadStringM();
    FTextFormat = format >= 0 && format < int32_t(kTextFormate.size()) ? uint16_t(format) : 4;
    FNurAnzeige = nurAnzeige;
    if (stilGelesen)
        StilAusBytes(stil, TX->Stil);
    FDateiname = name;
    if (IWidgetContainer *c = GetWgContainer())
        c->SetPlacement(p);
    NachCreateReader();
    NachCreate();
}

void RegistriereTextverarbeitungWidget()
{
    WidgetFactorySicherstellen();
    GlobalWidgetFactory->RegisterWidgetClass(wtTextver, [](QWidget *AOwner) -> TFrameWidgetBase * {
        return new TWidgetTextverarbeitung(AOwner);
    });
    GlobalHtmlZuTxTextcontrol = HtmlInTextControl;
    // The address card comes with the word processor that fills address fields from it.
    RegistriereAdresskartei();
}
