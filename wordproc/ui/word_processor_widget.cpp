/*
 * Runs a word processor window: a text control with ruler and status bar, and the commands that
 * edit, load, save and print its text or fill service forms in it. The constructor builds the
 * controls and ties command names to handlers; NachCreateFile or WgLoad then loads a document and
 * calls NachCreate, which sets CreateFertig. Until then StatusAbfragen does nothing and changes
 * reported by the control do not set Dirty. Commands act on TX, and StatusAbfragen writes its
 * state back into the actions. Dirty, FDateiname and FTextFormat tie loading, saving and closing
 * together.
 */
#include "wordproc/ui/word_processor_widget.h"

#include "bibhandler/display/passage_text_fetcher.h"
#include "bibhandler/export/calendar_texts.h"
#include "bibhandler/export/rtf_export.h"
#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/handler/passage_helpers.h"
#include "bibhandler/ui/template_choice_dialog.h"
#include "bibhandler/ui/text_presentation_dialog.h"
#include "core/configuration_record.h"
#include "core/file_dialog_kinds.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_helpers.h"
#include "core/program_state.h"
#include "core/string_routines.h"
#include "core/ui/file_dialog.h"
#include "core/ui/program_helpers_ui.h"
#include "core/vocabulary/document_kind.h"
#include "core/vocabulary/last_error.h"
#include "shell/ui/contents_widget.h"
#include "shell/ui/data_module.h"
#include "shell/ui/html_import_hook.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/service_form_hook.h"
#include "shell/ui/splash_window.h"
#include "shell/ui/vesk_action.h"
#include "shell/ui/window_communication.h"
#include "textengine/format/bib_stream.h"
#include "textengine/format/file_access.h"
#include "wordproc/ui/address_card_dialog.h"
#include "wordproc/ui/field_actions.h"
#include "wordproc/ui/field_dialog.h"
#include "wordproc/ui/frame_dialog.h"
#include "wordproc/ui/html_to_text_control.h"
#include "wordproc/ui/insert_table_dialog.h"
#include "wordproc/ui/page_dialog.h"
#include "wordproc/ui/picture_dialog.h"
#include "wordproc/ui/print_preview_dialog.h"
#include "wordproc/ui/planner_date_dialog.h"
#include "wordproc/ui/service_form_documents.h"
#include "wordproc/ui/service_book_choice_dialog.h"
#include "wordproc/ui/service_form_generator.h"

#include <QApplication>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

namespace {

// The window constructed last, whichever has the focus. The QPointer turns null by itself when
// that window is destroyed, so LetztesFenster() then gives null even while older windows are still
// open.
QPointer<TWidgetTextverarbeitung> gLetztesFenster;

// Numbers of message texts, resolved by TLang::HoleStringW or the numbered question functions when
// they are needed.
inline constexpr int32_t kTextUnbenannt = 13040033;
inline constexpr int32_t kFrageUeberschreiben = 13000053;
inline constexpr int32_t kFrageGeaendertSichern = 200000002;
inline constexpr int32_t kFrageUnbenanntSichern = 200000003;
// Length of a filler block in the desktop record. WgStore writes it as zeros and WgLoad reads past
// it; another value would shift the fields behind it in records already stored.
inline constexpr int kDesktopLeerBytes = 1023;
// A bit, not a count: it is ORed into Stil.Vers after a load or a style change, so that the other
// bits keep their values.
inline constexpr uint16_t kVersTextverarbeitung = 8;

// What a text format number means in two places: the ending of the window title and the format
// code given to the text control for loading and saving.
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

// The pointer is handed on unchecked and may be null; the callers here test it before they read a
// setting and fall back to a default or leave the layout alone.
TKnfLowData *kfg() { return GlobalState.FKfg; }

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
        // Sets the arrow, not the cursor that was there before. Nested objects therefore do not
        // stack: the end of the inner one already removes the hourglass.
        if (GlobalFensterKomm)
            GlobalFensterKomm->FkMainCursor(QCursor(Qt::ArrowCursor));
    }
    // A copy would run the destructor a second time and reset the cursor while the file operation
    // still runs.
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

// Two spellings of "no name": an empty string, and the placeholder title itself, which a stored
// record may carry as if it were a file name.
bool istUnbenannt(const QString &Name)
{
    return Name.isEmpty() || Name == TLang::HoleStringW(kTextUnbenannt);
}

inline constexpr int32_t kFrageGanzenTextLoeschen = 13000090;
inline constexpr int32_t kHinweisVorlageInt = 13000072;
inline constexpr int32_t kTextStilInt = 13000034;

const QString kFilterTextEinfuegen = QStringLiteral(
    "Text (*.txt)|*.txt|Word Format (*.doc)|*.doc|Word Format (*.docx)|*.docx|RTF Format "
    "(*.rtf)|*.rtf|HTML Format(*.htm), (*.html)|*.htm;*.html");

// A filter of description and pattern pairs between "|" in the form of the
// file dialog: the description, with the patterns in brackets unless it
// ends with them already.
QStringList dialogFilter(const QString &Filter)
{
    QStringList r;
    const QStringList teile = Filter.split(u'|');
    // Walks in steps of two. A last description without a pattern is dropped, and an empty filter,
    // which splits into one empty piece, gives an empty list.
    for (qsizetype i = 0; i + 1 < teile.size(); i += 2) {
        // "*.htm;*.html" becomes "(*.htm *.html)". "Text (*.txt)" with "*.txt" already ends with
        // "(*.txt)" and stays as it is, while "HTML Format(*.htm), (*.html)" does not end with the
        // joined form and gets it appended.
        const QString muster = QStringLiteral("(") + QString(teile[i + 1]).replace(u';', u' ')
                               + u')';
        r << (teile[i].endsWith(muster) ? teile[i] : teile[i] + u' ' + muster);
    }
    return r;
}

// The control's colours are 0x00BBGGRR.
QColor textvFarbeAusBgr(int Farbe)
{
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(Farbe & 0xFF, (Farbe >> 8) & 0xFF, (Farbe >> 16) & 0xFF);
}

int textvBgrAusFarbe(const QColor &Farbe)
{
    // The reverse of textvFarbeAusBgr: red 0, green 128, blue 255 give 0x00FF8000 again. The top
    // byte stays zero, so a result can never equal the -1 that FarbeWaehlen treats as "no single
    // colour".
    return Farbe.red() | (Farbe.green() << 8) | (Farbe.blue() << 16);
}

// The hourglass over the program for the time of a command.
class WarteCursor {
public:
    // Qt keeps override cursors on a stack, so these objects may nest, but each set needs its
    // restore. The destructor supplies it even when an exception leaves the command.
    WarteCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~WarteCursor() { QApplication::restoreOverrideCursor(); }
    WarteCursor(const WarteCursor &) = delete;
    WarteCursor &operator=(const WarteCursor &) = delete;
};

} // namespace

QString TextFormatTitelZusatz(uint16_t TextFormat)
{
    // A number outside the table gives no ending, just like numbers 7 and 8, whose ending is
    // empty.
    return TextFormat < kTextFormate.size() ? QString::fromLatin1(kTextFormate[TextFormat].Zusatz)
                                            : QString();
}

int TextFormatKomponentenFormat(uint16_t TextFormat)
{
    // Several numbers may share a code: ANSI (1) and OEM (2) both give 1. A number outside the
    // table gives 0, the code of format 0.
    return TextFormat < kTextFormate.size() ? kTextFormate[TextFormat].Komponente : 0;
}

int TextFormatFilterIndex(uint16_t TextFormat)
{
    // Searches the list backwards from format to position: format 9 is found at index 2. Formats 7
    // and 8 have no filter and fall back to index 0, the filter of format 4.
    for (size_t i = 0; i < kFilterFormate.size(); ++i)
        if (kFilterFormate[i] == TextFormat)
            return int(i);
    return 0;
}

int TextvZoomGroesser(int Zoom)
{
    // At or above the limit the value comes back unchanged, which the caller reads as "nothing to
    // do".
    if (Zoom >= 400)
        return Zoom;
    // The step grows with the zoom: 35 becomes 40, 40 becomes 50, 80 becomes 100. From 390 the
    // step of 20 would reach 410 and is cut to 400.
    return std::min(400, Zoom + (Zoom < 40 ? 5 : Zoom < 80 ? 10 : 20));
}

int TextvZoomKleiner(int Zoom)
{
    if (Zoom <= 10)
        return Zoom;
    // The thresholds lie higher than those for enlarging, so the two are not exact opposites: 100
    // becomes 80, 99 becomes 89, 50 becomes 40. From 12 the step of 5 would reach 7 and is held at
    // 10.
    return std::max(10, Zoom - (Zoom < 50 ? 5 : Zoom < 100 ? 10 : 20));
}

int TextvEinfuegeFormat(const QString &Datei)
{
    // Three letters are enough to tell the endings apart: ".docx" yields "OCX" and ".doc" yields
    // "DOC", ".html" yields "TML" and ".htm" yields "HTM". The upper case makes the comparison
    // independent of how the name is written.
    const QString endung = Datei.right(3).toUpper();
    if (endung == u"OCX")
        return txfDocx;
    if (endung == u"DOC")
        return txfDoc;
    if (endung == u"RTF")
        return txfRtf;
    if (endung == u"HTM" || endung == u"TML")
        return txfHtml;
    // Whatever has another ending, or none, is read as plain text.
    return txfAnsiText;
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
    // The stretch factor gives the text the height that ruler and status bar leave over.
    layout->addWidget(TX, 1);
    layout->addWidget(TXStatusBar1);
    // Both bars stay hidden until NachCreate, where it is known whether the document is read-only.
    TXRuler1->hide();
    TXStatusBar1->hide();

    Dirty = false;
    TX->SetFormatSelection(true);
    // German editions take the paper of the settings, the others Letter.
    const TKnfLowData *k = kfg();
    // Both paper sizes must be set; a single zero would give a page without area, so the pair is
    // then replaced by the default below.
    if (TLang::IstDeutsch() && k && k->GetInt(kiPapierBreite) > 0 && k->GetInt(kiPapierHoehe) > 0) {
        TX->SetPageWidth(k->GetInt(kiPapierBreite));
        TX->SetPageHeight(k->GetInt(kiPapierHoehe));
    } else {
        // Letter in twips, 1440 to the inch: 12240 is 8.5 inches and 15840 is 11 inches.
        TX->SetPageWidth(12240);
        TX->SetPageHeight(15840);
    }
    TX->SetHeaderFooter(txhfKopf | txhfKopfSeite1 | txhfFuss | txhfFussSeite1);

    // Loading and the first layout also fire OnChange. The two flags keep those, and changes
    // during destruction, from marking the document as edited.
    connect(TX, &TTXTextControl::OnChange, this, [this] {
        if (CreateFertig && !IsDestroying)
            Dirty = true;
    });
    connect(TX, &TTXTextControl::OnPosChange, this, [this] { StatusAbfragen(); });
    // AktHeaderFooter holds the bit of the area being edited and is 0 in the body. StatusAbfragen
    // offers the page number command by it.
    connect(TX, &TTXTextControl::OnHeaderFooterActivated, this, [this](int Bit) {
        AktHeaderFooter = Bit;
        StatusAbfragen();
    });
    connect(TX, &TTXTextControl::OnHeaderFooterDeactivated, this, [this](int) {
        AktHeaderFooter = 0;
        StatusAbfragen();
    });
    // Whether a printer exists and which pages to print are asked through replaceable functions.
    // Drucken prints nothing when one of them is empty or answers no.
    DruckerPruefen = [] { return DruckerVorhanden(); };
    DruckDialog = [this](QPrinter &Drucker, int Seiten) {
        QPrintDialog d(&Drucker, this);
        d.setMinMax(1, Seiten);
        d.setOption(QAbstractPrintDialog::PrintPageRange, true);
        return d.exec() == QDialog::Accepted;
    };

    // The list has to exist before the first befehl() call below, which registers its action in
    // it.
    ActionListStandard = new TActionList(this, QStringLiteral("ActionListStandard"));
    befehl("AcDSpeichern", [this] { Speichern(); });
    befehl("AcDSpeichernUnter", [this] { SpeichernUnter(); });
    befehl("AcTStellenangabe", [this] { DoAngabe(1); });
    befehl("AcTStichwort", [this] { DoAngabe(2); });
    befehl("AcTBegriff", [this] { DoAngabe(3); });
    befehl("AcBVerweiseAuswerten", [this] { DoAngabe(4); });
    befehleVerbinden();
    // A command of the window's kind without a body of its own says so
    // instead of doing nothing.
    if (DM)
        for (TVeskAction *m : DM->aclMain->Actions) {
            // Passes over commands of other window kinds, menu headings and names registered
            // above. The loop must follow befehleVerbinden(): a name not yet in the list at this
            // point gets the handler that reports it as not available.
            if (!(m->XVisibleBei() & avb(childTextv)) || m->Category == u"_Menü"
                || ActionListStandard->Find(m->objectName()))
                continue;
            // text() returns a copy, so removing the mnemonic ampersand for the message leaves the
            // menu entry itself as it is.
            const QString was = m->text().remove(QLatin1Char('&'));
            befehl(m->objectName().toLatin1().constData(), [was] {
                NochNichtVerfuegbar(QStringLiteral("Die Bearbeitungsbefehle der Textverarbeitung"),
                                    was);
            });
        }
    // The field commands, and what clicks on fields do.
    FeldAktionenEinrichten(*this);

    dxBarPopupMenuWgTextverarbeitung = new QMenu(this);
    dxBarPopupMenuWgTextverarbeitung->setObjectName(
        QStringLiteral("dxBarPopupMenuWgTextverarbeitung"));
    // An empty name stands for a separator, and a name the list does not know is left out without
    // a word. The menu is therefore built after the commands have been registered.
    for (const char *n :
         {"AcRVorlageInt", "AcRTextdarstellungInt", "", "AcBvRueckgaengig", "", "AcBvAusschneiden",
          "AcBKopieren", "AcBvEinfuegen", "", "AcVLFeldinhaltloeschen"}) {
        if (!*n)
            dxBarPopupMenuWgTextverarbeitung->addSeparator();
        else if (TVeskAction *a = ActionListStandard->Find(QString::fromLatin1(n)))
            dxBarPopupMenuWgTextverarbeitung->addAction(a);
    }
    if (QTextEdit *e = TX->Editor()) {
        // With this policy Qt emits a signal instead of showing the editor's own context menu.
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint &P) {
            // Visibility and states are brought up to date before the menu opens, since the caret
            // or selection may have changed what the entries can do.
            ParentDatenHolenAlle(GetWgActionhandler());
            SetzeActionlistSichtbarkeit(ActionListStandard, actTextver);
            WgActionsAktualisieren();
            StatusAbfragen();
            dxBarPopupMenuWgTextverarbeitung->popup(e->mapToGlobal(P));
        });
    }
}

TWidgetTextverarbeitung::~TWidgetTextverarbeitung()
{
    // Set first: child controls still live and may send signals, and the flag makes the handlers
    // for changes, states and resizing ignore them. The button bar's callback holds this pointer
    // and is cut for the same reason, as the bar is destroyed after this class's own members.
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
    // NachCreate makes the same attempt again, for a window that has no action handler yet at this
    // point. The contains() test keeps the list from being added twice.
    if (TActionhandler *h = GetWgActionhandler(); h && !h->Actionlists.contains(ActionListStandard))
        h->AddList(ActionListStandard);
}

TWidgetTextverarbeitung *TWidgetTextverarbeitung::LetztesFenster()
{
    return gLetztesFenster.data();
}

TVeskAction *TWidgetTextverarbeitung::befehl(const char *Name, std::function<void()> Handler)
{
    // The single way a handler gets its command name here. An action without a text takes its name
    // as text, so it does not show up blank in a menu.
    TVeskAction *a = SeitenBefehl(ActionListStandard, Name, std::move(Handler));
    if (a->text().isEmpty())
        a->setText(QString::fromLatin1(Name));
    return a;
}

TVeskAction *TWidgetTextverarbeitung::aktion(const char *Name) const
{
    // Gives null for an unknown name, and also before the list exists; the setters below turn that
    // into doing nothing.
    return ActionListStandard ? ActionListStandard->Find(QString::fromLatin1(Name)) : nullptr;
}

void TWidgetTextverarbeitung::setzeChecked(const char *Name, bool Wert)
{
    if (TVeskAction *a = aktion(Name)) {
        // Qt drops setChecked() on an action that is not checkable, so this comes first. It also
        // means that Qt flips the mark on a click; the state set after the command puts the true
        // value back.
        a->setCheckable(true);
        a->setChecked(Wert);
    }
}

void TWidgetTextverarbeitung::setzeEnabled(const char *Name, bool Wert)
{
    if (TVeskAction *a = aktion(Name))
        a->setEnabled(Wert);
}

void TWidgetTextverarbeitung::befehleVerbinden()
{
    // A failing control call leaves the text as it is (the control has set
    // its error); the states follow every command.
    auto amText = [this](std::function<void()> Tun) {
        // Wraps a command body: run it, swallow and clear an error, then refresh the states. An
        // early return inside the body leaves only that body, so the refresh still follows.
        return [this, Tun = std::move(Tun)] {
            try {
                Tun();
            } catch (const std::exception &) {
                LoescheFehler();
            }
            StatusAbfragen();
        };
    };
    befehl("AcDDrucken", [this] { Drucken(); });
    befehl("AcBDrucken", [this] { Drucken(); });
    befehl("AcDDruckvorschau", [this] { Druckvorschau(); });

    befehl("AcBvRueckgaengig", amText([this] { TX->Undo(); }));
    befehl("AcBvWiederholen", amText([this] { TX->Redo(); }));
    // Clip() takes the operation as a number: 1 cuts, 2 copies, 3 pastes and 4 deletes the
    // selection.
    befehl("AcBvAusschneiden", amText([this] { TX->Clip(1); }));
    befehl("AcBKopieren", amText([this] { TX->Clip(2); }));
    befehl("AcBvEinfuegen", amText([this] { TX->Clip(3); }));
    befehl("AcBvLoeschen", amText([this] { TX->Clip(4); }));
    befehl("AcBvAllesLoeschen", amText([this] {
               if (FrageJaNeinNr(this, kFrageGanzenTextLoeschen) != mrYes)
                   return;
               // Start 0 with length -1 selects the whole text, which Clip(4) then deletes. The
               // start must be set before the length, since the length counts from it.
               TX->SetSelStart(0);
               TX->SetSelLength(-1);
               TX->Clip(4);
           }));
    befehl("AcBvAllesMarkieren", amText([this] {
               WarteCursor warten;
               TX->SetSelStart(0);
               TX->SetSelLength(-1);
           }));
    befehl("AcBvSuchen", amText([this] { TX->FindReplace(1); }));
    befehl("AcBvErsetzen", amText([this] { TX->FindReplace(2); }));
    befehl("AcBvTabelleZeileLoeschen", amText([this] {
               // Dirty is set only when the control reports that rows went; a refused deletion
               // leaves the document unchanged.
               if (TX->TableDeleteLines())
                   Dirty = true;
           }));
    befehl("AcBvTabelleSpalteLoeschen", amText([this] {
               if (TX->TableDeleteColumn())
                   Dirty = true;
           }));

    befehl("AcAvLineal", amText([this] {
               // The member, not the widget, holds the wanted visibility; StatusAbfragen shows it
               // as the check mark of the command.
               TXLineal_Visible = !TXLineal_Visible;
               TXRuler1->setVisible(TXLineal_Visible);
           }));
    befehl("AcAvStatuszeile", amText([this] {
               TXStatuszeile_Visible = !TXStatuszeile_Visible;
               TXStatusBar1->setVisible(TXStatuszeile_Visible);
           }));
    befehl("AcAvSteuerzeichen", amText([this] { TX->SetControlChars(!TX->ControlChars()); }));
    // Flips between view modes 0 and 2: 2 - 2 gives 0 and 2 - 0 gives 2.
    befehl("AcAvSeitenansicht", amText([this] { TX->SetViewMode(2 - TX->ViewMode()); }));
    const std::pair<const char *, int> zooms[] = {{"AcAvZ30", 30},   {"AcAvZ50", 50},
                                                  {"AcAvZ75", 75},   {"AcAvZ100", 100},
                                                  {"AcAvZ200", 200}, {"AcAOriginal", 100}};
    // The handler needs its own copy of the number, because it runs long after the loop. The form
    // zoom = zoom is used since a structured binding cannot be captured by name before C++20.
    for (const auto &[name, zoom] : zooms)
        befehl(name, [this, zoom = zoom] { SetzeZoom(zoom); });
    befehl("AcAGanzeSeite", [this] { SetzeZoom(ZoomGanzeSeite()); });
    befehl("AcASeitenbreite", [this] { SetzeZoom(ZoomSeitenbreite()); });
    befehl("AcAGross", [this] {
        // At the upper limit the new value equals the old one, and the text is not laid out again
        // for nothing.
        if (const int z = TextvZoomGroesser(TX->ZoomFactor()); z != TX->ZoomFactor())
            SetzeZoom(z);
    });
    befehl("AcAKlein", [this] {
        if (const int z = TextvZoomKleiner(TX->ZoomFactor()); z != TX->ZoomFactor())
            SetzeZoom(z);
    });

    befehl("AcVEText", [this] { TextEinfuegen(); });
    befehl("AcVEGBeiDerEinfuegemarke", [this] { GrafikEinfuegen(true); });
    befehl("AcVEGAlsFestesObjekt", [this] { GrafikEinfuegen(false); });
    befehl("AcVEOBeiDerEinfuegemarke", amText([this] { TX->InsertObject(true, 0, 0); }));
    befehl("AcVEOAlsFestesObjekt", amText([this] { TX->InsertObject(false, 1000, 1000); }));
    befehl("AcVETabelle", amText([this] {
               TTxInsertTabDlg d(this, TX);
               d.exec();
           }));
    befehl("AcVFDokument", amText([this] {
               TTxSeiteDlg d(this, TX);
               d.exec();
           }));
    befehl("AcVFRahmen", amText([this] {
               TTxRahmenDlg d(this, TX);
               d.exec();
           }));
    befehl("AcVWFeld", amText([this] {
               TTxFeldDlg d(this, TX);
               d.exec();
           }));
    befehl("AcVFGrafik", [this] {
        bool gezeigt = false;
        // The dialog works on the marked object, so it is not even built when the control reports
        // object 0. A dialog that throws leaves gezeigt false as well and ends in the same
        // message.
        if (TX->ObjectCurrent() != 0) {
            try {
                TTxGrafikDlg d(this, TX);
                d.exec();
                gezeigt = true;
            } catch (const std::exception &) {
                LoescheFehler();
            }
        }
        if (!gezeigt)
            MeldungInfo(QStringLiteral("Keine Grafik markiert."));
        StatusAbfragen();
    });
    befehl("AcVFTabelle", amText([this] {
               if (TX->TableCanChangeAttr())
                   TX->TableAttrDialog();
           }));
    befehl("AcVESeitennummer", amText([this] {
               // A result of 0 means that no field was inserted. Setting the type without this
               // test would hit whatever field is current.
               if (TX->FieldInsert(QString()) != 0)
                   TX->SetFieldType(3);
           }));
    befehl("AcVFZeichen", amText([this] { TX->FontDialog(); }));
    befehl("AcVFTabulator", amText([this] { TX->TabDialog(); }));
    befehl("AcVFAbsatz", amText([this] { TX->ParagraphDialog(); }));
    befehl("AcVFTextFarbe", [this] { FarbeWaehlen(false); });
    befehl("AcVFHintergrund", [this] { FarbeWaehlen(true); });
    befehl("AcVFKKopfzeile", amText([this] { KopfFusszeile(txhfKopf); }));
    befehl("AcVFKKopfzeileSeite1", amText([this] { KopfFusszeile(txhfKopfSeite1); }));
    befehl("AcVFKFusszeile", amText([this] { KopfFusszeile(txhfFuss); }));
    befehl("AcVFKFusszeileSeite1", amText([this] { KopfFusszeile(txhfFussSeite1); }));

    // Any value other than 1, such as one for a mixed selection, counts as "not bold": the first
    // click makes the whole selection bold, the next one takes it off. Italic and underline below
    // work alike.
    befehl("AcVZFett", amText([this] { TX->SetFontBold(TX->FontBold() == 1 ? 0 : 1); }));
    befehl("AcVZKursiv", amText([this] { TX->SetFontItalic(TX->FontItalic() == 1 ? 0 : 1); }));
    befehl("AcVZUnterstrichen",
           amText([this] { TX->SetFontUnderline(TX->FontUnderline() == 1 ? 0 : 1); }));
    // The numbers are the control's alignment values; StatusAbfragen compares against the same
    // ones to set the check marks, so both places must change together.
    const std::pair<const char *, int> ausrichtungen[] = {{"AcVZLinksbuendig", 0},
                                                          {"AcVZRechtsbuendig", 1},
                                                          {"AcVZZentriert", 2},
                                                          {"AcVZBlocksatz", 3}};
    for (const auto &[name, wert] : ausrichtungen)
        befehl(name, amText([this, wert = wert] { TX->SetAlignment(wert); }));
    befehl("AcVZNummerierung", amText([this] { Nummerierung(); }));
    befehl("AcVZAufzaehlung", amText([this] { Aufzaehlung(); }));
    const std::pair<const char *, int> tabs[] = {
        {"AcVZTabLinks", 1}, {"AcVZTabRechts", 2}, {"AcVZTabZentriert", 3}, {"AcVZTabDezi", 4}};
    // Nothing in the text changes here. The choice is kept until the ruler sets a tab, when the
    // control asks for it through the hidden button bar's callback.
    for (const auto &[name, wert] : tabs)
        befehl(name, amText([this, wert = wert] { AktuellerTabulator = wert; }));
    befehl("AcVZSchriftname", [this] { SchriftAusMainForm(false); });
    befehl("AcVZSchriftgroesse", [this] { SchriftAusMainForm(true); });
    befehl("AcRVorlageInt", [this] { VorlageInt(); });
    befehl("AcRTextdarstellungInt", [this] { TextdarstellungInt(); });
    // Headings of submenus: they only open their menu.
    for (const char *n : {"AcVEGrafik", "AcVEOleObject", "AcVFKopfUndFusszeilen"})
        befehl(n, [] {});
}

// --- Zoom ------------------------------------------------------------------------------

void TWidgetTextverarbeitung::SetzeZoom(int Prozent)
{
    // The one place where the zoom is bounded. The page and width calculations below may return
    // values outside 10 to 400 and rely on this.
    TX->SetZoomFactor(std::clamp(Prozent, 10, 400));
    // The ruler is drawn to the zoom of the text and has to be repainted with it.
    TXRuler1->update();
    StatusAbfragen();
}

int TWidgetTextverarbeitung::ZoomGanzeSeite() const
{
    // The area inside the margins is fitted, not the whole sheet, so the margins may lie outside
    // the view.
    const int breite = TX->PageWidth() - TX->PageMarginL() - TX->PageMarginR();
    const int hoehe = TX->PageHeight() - TX->PageMarginT() - TX->PageMarginB();
    // Margins as wide as the page leave nothing to fit.
    if (breite <= 0 || hoehe <= 0)
        return TX->ZoomFactor();
    // The smaller ratio wins, so that both directions fit. With a text area of 9000 by 13000 twips
    // in a control of 800 by 900 pixels, the height decides: 900 / 13000 * 1350 is about 93.5 and
    // gives 93 percent.
    const double f = std::min(double(TX->width()) / breite, double(TX->height()) / hoehe);
    return int(std::nearbyint(f * 1350));
}

int TWidgetTextverarbeitung::ZoomSeitenbreite() const
{
    const int breite = TX->PageWidth() - TX->PageMarginL() - TX->PageMarginR();
    if (breite <= 0)
        return TX->ZoomFactor();
    // Measures the window itself, not the text control, and ignores the height. A window 720
    // pixels wide with a text area of 9000 twips gives 720 / 9000 * 1300 = 104 percent.
    return int(std::nearbyint(double(width()) / breite * 1300));
}

// --- Inserting ---------------------------------------------------------------------------

void TWidgetTextverarbeitung::TextEinfuegen()
{
    TDateiDialogAnfrage anfrage;
    anfrage.Titel = QStringLiteral("Text einfügen");
    // Starts in the word processor's folder, or in the personal folder when that one is not set.
    anfrage.Ordner = GlobalState.folder(vt5Textv);
    if (anfrage.Ordner.isEmpty())
        anfrage.Ordner = GlobalState.folder(vt5Personal);
    anfrage.Filter = dialogFilter(kFilterTextEinfuegen);
    QString datei;
    int index = 0;
    if (!DateiDialogAnfrageZeigen(anfrage, datei, index, this) || datei.isEmpty())
        return;
    bool ok;
    {
        // The inner block ends the busy cursor before a message box can open. The format comes
        // from the file's ending, so the filter picked in the dialog has no influence.
        BusyCursor busy;
        ok = dateiEinfuegen(datei, TextvEinfuegeFormat(datei), true);
    }
    if (!ok)
        MeldungFehler(QStringLiteral("Kann Datei nicht importieren: ") + datei);
    StatusAbfragen();
}

void TWidgetTextverarbeitung::GrafikEinfuegen(bool AlsZeichen)
{
    QString datei;
    // A cancelled dialog leaves datei empty, which is the only sign of it here.
    DateiDialog(16, QString(), QString(), datei, nullptr, this);
    if (datei.isEmpty())
        return;
    int id = 0;
    try {
        // In the text the picture goes in as a character; as a fixed object its vertical position
        // is counted from the document's start, so the scroll position is added to land in the
        // visible part. Scrolled to 5000, it is placed at 6000.
        id = AlsZeichen ? TX->ObjectInsertAsChar(1, datei, -1, 100, 100)
                        : TX->ObjectInsertFixed(1, datei, 1000, TX->ScrollPosY() + 1000, 100, 100);
    } catch (const std::exception &) {
        id = 0;
    }
    // Both ways of failing, an exception and an id of 0, meet here, so the user gets one message
    // for either.
    if (id == 0) {
        LoescheFehler();
        MeldungFehler(QStringLiteral("Kann Grafik nicht einfügen: ") + datei + u'.');
    }
    StatusAbfragen();
}

// --- Format ------------------------------------------------------------------------------

void TWidgetTextverarbeitung::FarbeWaehlen(bool Hintergrund)
{
    TX->SetFormatSelection(true);
    const int alt = Hintergrund ? TX->TextBkColor() : TX->ForeColor();
    // -1 means that the selection has no single colour. The dialog then starts with black, and the
    // comparison further down is skipped, so choosing black in it is still applied to the text.
    QColorDialog dlg(alt == -1 ? QColor(Qt::black) : textvFarbeAusBgr(alt), this);
    dlg.setObjectName(QStringLiteral("ColorDialog"));
    if (dlg.exec() != QDialog::Accepted || !dlg.selectedColor().isValid())
        return;
    const int neu = textvBgrAusFarbe(dlg.selectedColor());
    if (alt != -1 && neu == alt)
        return;
    try {
        if (Hintergrund)
            TX->SetTextBkColor(neu);
        else
            TX->SetForeColor(neu);
    } catch (const std::exception &) {
        LoescheFehler();
    }
    StatusAbfragen();
}

void TWidgetTextverarbeitung::KopfFusszeile(int Bit)
{
    const int bits = TX->HeaderFooter();
    // Remembered before the flip, because it decides afterwards whether the area is opened for
    // editing or left.
    const bool warAn = bits & Bit;
    // XOR flips this one area and leaves the other three as they are.
    TX->SetHeaderFooter(bits ^ Bit);
    // A header switched on gets the document's top margin back.
    if (Bit == txhfKopf && !warAn)
        TX->SetPageMarginT(TX->DocData.lTopMargin);
    // An area switched on is edited at once; one switched off returns to
    // the body.
    TX->HeaderFooterActivate(warAn ? 0 : Bit);
}

void TWidgetTextverarbeitung::Nummerierung()
{
    // List type 4 is the numbered list, 2 the bulleted one and 1 no list, so a second call takes
    // the numbering away. From a bulleted list the command switches straight to numbering.
    if (TX->ListType() == 4) {
        TX->SetListType(1);
        return;
    }
    // The attributes are set before the list type, so that the list starts out with them.
    TX->SetNumberingAttribute(1, 3);
    TX->SetNumberingAttribute(2, 32);
    TX->SetNumberingAttribute(3, 1);
    TX->SetListType(4);
}

void TWidgetTextverarbeitung::Aufzaehlung()
{
    if (TX->ListType() == 2) {
        TX->SetListType(1);
        return;
    }
    const int werte[] = {183, 9, 1, 0, -1, 0};
    // The position in the array is the attribute's number, 0 to 5; reordering the values would
    // assign them to other attributes.
    for (int i = 0; i < 6; ++i)
        TX->SetBulletAttribute(i, werte[i]);
    TX->SetListType(2);
}

void TWidgetTextverarbeitung::SchriftAusMainForm(bool Groesse)
{
    // The value lives in the main window's counterpart of the command, where the user picked it.
    // Without such a counterpart there is nothing to read, and the text keeps its font.
    TVeskAction *a = aktion(Groesse ? "AcVZSchriftgroesse" : "AcVZSchriftname");
    TVeskAction *m = a ? a->XMainFmAction() : nullptr;
    if (!m)
        return;
    try {
        // An empty box gives no font; the text keeps its own.
        if (Groesse && m->XValueInt() > 0)
            TX->SetFontSize(m->XValueInt());
        else if (!Groesse && !m->XValueStr().isEmpty())
            TX->SetFontName(m->XValueStr());
    } catch (const std::exception &) {
        LoescheFehler();
    }
    // The user came from a box in the main window; the focus goes back to the text so that typing
    // continues there.
    if (QTextEdit *e = TX->Editor())
        e->setFocus();
    ZeigeLeeresFormular();
    StatusAbfragen();
}

void TWidgetTextverarbeitung::VorlageInt()
{
    if (FNurAnzeige)
        return;
    // A negative result means that no template was taken. Otherwise the call has written the
    // chosen one into TX->Stil.
    if (VorlageAuswaehlen(this, &TX->Stil, nullptr, kHinweisVorlageInt) < 0)
        return;
    // The bit is set again because the chosen style comes with its own Vers value.
    TX->Stil.Vers |= kVersTextverarbeitung;
    Dirty = true;
}

void TWidgetTextverarbeitung::TextdarstellungInt()
{
    if (FNurAnzeige)
        return;
    // The name is cut to kVorlagenBezMax characters before the dialog works on the style.
    TX->Stil.Bez = TLang::HoleStringW(kTextStilInt).left(kVorlagenBezMax);
    if (!TextdarstellungAendern(TX->Stil, true, nullptr, false, this))
        return;
    TX->Stil.Vers |= kVersTextverarbeitung;
    Dirty = true;
}

// --- Printing ----------------------------------------------------------------------------

void TWidgetTextverarbeitung::NichtDruckFelderLeeren()
{
    try {
        // The call reports whether it changed a field; Dirty is left alone when there was nothing
        // to empty.
        if (NichtDruckFelderLeerenIn(*TX))
            Dirty = true;
    } catch (const ETXTextControl &e) {
        LoescheFehler();
        MeldungFehler(e.Meldung());
    }
    // The flag tells Drucken and Druckvorschau that the fields are empty already and disables the
    // command for emptying them.
    NichtDruckFelderGeleert = true;
    StatusAbfragen();
}

void TWidgetTextverarbeitung::NichtDruckFelderFuellen()
{
    try {
        // The counterpart of NichtDruckFelderLeeren: contents come back, and the flag falls so
        // that the next printing empties them again.
        if (NichtDruckFelderFuellenIn(*TX))
            Dirty = true;
    } catch (const ETXTextControl &e) {
        LoescheFehler();
        MeldungFehler(e.Meldung());
    }
    NichtDruckFelderGeleert = false;
    StatusAbfragen();
}

void TWidgetTextverarbeitung::Drucken()
{
    if (!DruckerPruefen || !DruckerPruefen())
        return;
    // Contents the user hid stay hidden after printing.
    const bool warGeleert = NichtDruckFelderGeleert;
    // Emptied before the pages are counted, since the text may become shorter without these
    // contents.
    if (!warGeleert)
        NichtDruckFelderLeeren();
    const int seiten = TX->CurrentPages();
    QPrinter drucker(QPrinter::HighResolution);
    // With the full page as drawing area the origin is the corner of the paper, and the margins
    // are those of the document rather than the printer's.
    drucker.setFullPage(true);
    // Twips to points, 20 to one: a page of 12240 by 15840 becomes 612 by 792 points.
    drucker.setPageSize(
        QPageSize(QSizeF(TX->PageWidth() / 20.0, TX->PageHeight() / 20.0), QPageSize::Point));
    drucker.setCopyCount(1);
    drucker.setFromTo(1, seiten);
    if (DruckDialog && DruckDialog(drucker, seiten)) {
        int von = 1, bis = seiten;
        if (drucker.printRange() == QPrinter::PageRange && drucker.fromPage() > 0) {
            // Bounds the chosen range to the document. With 5 pages, "3 to 9" prints 3 to 5; "7 to
            // 9" gives von 7 and bis 5, and the test below then prints nothing.
            von = std::max(1, drucker.fromPage());
            bis = std::min(seiten, std::max(von, drucker.toPage()));
        }
        // The copies are printed here, page by page; the printer must not
        // repeat each of them once more.
        const int kopien = std::max(1, drucker.copyCount());
        drucker.setCopyCount(1);
        QPainter maler;
        if (von <= bis && maler.begin(&drucker)) {
            TX->SetPrintDevice(&maler);
            try {
                for (int kopie = 1; kopie <= kopien; ++kopie)
                    for (int seite = von; seite <= bis; ++seite) {
                        TX->PrintPage(seite);
                        // The painter starts on a fresh page, so a new one is needed between pages
                        // but not after the last of the last copy, where it would come out blank.
                        // Two copies of two pages call newPage() three times.
                        if (!(kopie == kopien && seite == bis))
                            drucker.newPage();
                    }
            } catch (const ETXTextControl &e) {
                LoescheFehler();
                MeldungFehler(e.Meldung());
            }
            // The painter is local to this block. The control has to let go of it before it is
            // destroyed, and standing behind the catch this also happens after a failed page.
            TX->SetPrintDevice(nullptr);
            maler.end();
        }
    }
    // Restores only what this call emptied, whether the dialog was accepted, cancelled or printing
    // failed.
    if (!warGeleert)
        NichtDruckFelderFuellen();
    StatusAbfragen();
}

void TWidgetTextverarbeitung::Druckvorschau()
{
    // Kept for the end, where the zoom is set back after the detour that forces a new layout.
    const int zoom = TX->ZoomFactor();
    const bool warGeleert = NichtDruckFelderGeleert;
    if (!warGeleert)
        NichtDruckFelderLeeren();
    TTxDruckvorschauDlg *dlg = TxDruckvorschauDlg(this);
    // The dialog does not own the control; it borrows this window's text for the time of exec()
    // and loses it again right after.
    dlg->TextControl = TX;
    try {
        dlg->exec();
    } catch (const std::exception &) {
        LoescheFehler();
    }
    // The dialog outlives this window when another one made it.
    dlg->TextControl = nullptr;
    if (!warGeleert)
        NichtDruckFelderFuellen();
    // Another zoom first, so that the text is laid out afresh.
    SetzeZoom(99);
    SetzeZoom(zoom);
}

void TWidgetTextverarbeitung::tabsSetzen()
{
    // Stop 1 at 5 mm, then every centimetre.
    try {
        for (int n = 1; n <= 14; ++n) {
            TX->SetTabCurrent(n);
            TX->SetTabType(1);
            // Positions in twips, 567 to the centimetre: stop 1 at 283, stop 2 at 567, stop 3 at
            // 1134, up to stop 14 at 13 * 567 = 7371.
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
    // Margins are stored in another unit and converted here; the paper sizes below are taken as
    // they are and apply only as a pair. Without settings the page keeps its present layout.
    TX->SetPageMarginL(DlgZehntel2Twips(k->GetInt(kiLinkerRand)));
    TX->SetPageMarginT(DlgZehntel2Twips(k->GetInt(kiObererRand)));
    TX->SetPageMarginR(DlgZehntel2Twips(k->GetInt(kiRechterRand)));
    TX->SetPageMarginB(DlgZehntel2Twips(k->GetInt(kiUntererRand)));
    if (k->GetInt(kiPapierBreite) > 0 && k->GetInt(kiPapierHoehe) > 0) {
        TX->SetPageWidth(k->GetInt(kiPapierBreite));
        TX->SetPageHeight(k->GetInt(kiPapierHoehe));
    }
}

// The second half of construction, shared by new, opened and restored windows. FNurAnzeige must be
// set before the call, because the visibility of the bars and the edit mode follow from it.
void TWidgetTextverarbeitung::NachCreate()
{
    if (TActionhandler *h = GetWgActionhandler(); h && !h->Actionlists.contains(ActionListStandard))
        h->AddList(ActionListStandard);
    // Made once and kept; a second call leaves the existing fetcher in place.
    if (!GetObj)
        GetObj = std::make_unique<TRtfGetObj>();
    TXLineal_Visible = TXStatuszeile_Visible = !FNurAnzeige;
    TXRuler1->setVisible(TXLineal_Visible);
    TXStatusBar1->setVisible(TXStatuszeile_Visible);
    if (FNurAnzeige)
        TX->SetEditMode(1);
    UebernehmeMainFmActionVonParent(ActionListStandard);
    // From here on edits count and states are shown. The flag must rise before StatusAbfragen,
    // which would otherwise return at once.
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
    // Order matters: page and tabs first, then the read-only flag that NachCreate needs, then the
    // file, whose own layout may replace the defaults.
    LayoutAusKfgNehmen();
    tabsSetzen();
    FNurAnzeige = ANurAnzeige;
    TX->SetViewMode(2);
    TX->Stil = AStil;
    const QString datei = ADateiname.isEmpty() ? QString() : AbsolutZuPersoenlich(ADateiname);
    // Without a name the window starts as a new document holding a single blank, with the caret in
    // front of it.
    if (datei.isEmpty()) {
        TX->SetText(QStringLiteral(" "));
        TX->SetSelStart(0);
    }
    NachCreate();
    if (!datei.isEmpty()) {
        FTextFormat = Fileformat;
        const int format = TextFormatKomponentenFormat(Fileformat);
        bool geladen;
        // A plain text file that begins with a UTF-8 byte order mark would be misread as ANSI, so
        // it takes a path of its own.
        if (format == txfAnsiText && HatUtf8Bom(datei)) {
            geladen = ladeUnicodeText(datei);
            // A failed attempt gets the caller's style again; the other loader is not followed by
            // this step.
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
    // Loading happens after NachCreate and therefore reports changes like typing does. Without
    // this line a freshly opened document would ask to be saved on closing.
    Dirty = false;
    TX->Stil.Vers |= kVersTextverarbeitung;
    // Names the inner editor as the active control, so that the keyboard goes to the text and not
    // to the frame.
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
    // The three mark bytes go before decoding, or they would stand as an invisible character at
    // the start of the text.
    if (daten.startsWith("\xEF\xBB\xBF"))
        daten.remove(0, 3);
    QString text = QString::fromUtf8(daten);
    // Line ends are brought to a single line feed, so that no stray carriage returns enter the
    // text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    try {
        TX->SetSelText(text);
    } catch (const std::exception &) {
        MeldungFehler(QStringLiteral("Fehler beim Laden der Datei ") + Datei);
        return false;
    }
    // Set only after the text is in; on the failing paths above the window keeps its earlier name.
    FDateiname = Datei;
    return true;
}

void TWidgetTextverarbeitung::NachCreateReader()
{
    TX->Stil.Vers |= kVersTextverarbeitung;
    // The name is copied because FDateiname is cleared below. Only a successful load writes it
    // again, so a document that has vanished leaves an untitled window.
    const QString gespeichert = FDateiname;
    if (!istUnbenannt(gespeichert)) {
        // The whole stored name: extensions of four letters and folders with
        // dots reopen as they were saved.
        const QString datei = AbsolutZuPersoenlich(gespeichert);
        TDateiArt art;
        // The stored format number is replaced by the one that fits the file's ending, since that
        // decides how the file is read.
        DateiArtAnhandExtension(datei, art);
        FTextFormat = uint16_t(art.Art);
        FDateiname.clear();
        if (!LoadFileTxLaden(datei, TextFormatKomponentenFormat(FTextFormat), false))
            FTextFormat = 4;
        TX->SetSelStart(0);
    } else {
        // The placeholder title must not remain as a name, or saving would write to a file called
        // that instead of asking.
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
            // The program's own formats start from the page layout of the settings, which is put
            // in place before the file is read. The other formats bring page size and margins
            // along, which the two attributes below ask for.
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
        // std::bad_alloc derives from std::exception, so its handler has to come first to be
        // reached at all. It reports through the error number instead of naming the file.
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
    // Brings a file into the present document: unlike LoadFileTxLaden it leaves FDateiname alone,
    // so a later save does not go to the inserted file. The window is shown even when the file
    // could not be read.
    const bool ok = dateiEinfuegen(Datei, Format, Auswahl);
    if (!ok)
        MeldungFehler(QStringLiteral("Fehler beim öffnen von ") + Datei);
    show();
    return ok;
}

bool TWidgetTextverarbeitung::dateiEinfuegen(const QString &Datei, int Format, bool Auswahl)
{
    bool ok = false;
    try {
        // Foreign formats go through the control's general loader, which fails by throwing. Every
        // other code is treated as one of the program's own formats, whose loader answers with
        // true or false.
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
    // Clears the error but shows nothing; the message is left to the callers, which word it
    // differently.
    if (!ok)
        LoescheFehler();
    return ok;
}

void TWidgetTextverarbeitung::LoadFromMemory(const QByteArray &Daten)
{
    try {
        // Reads the bytes as the program's own format. Name and format number of the window stay
        // as they are, as no file stands behind the data.
        TX->LoadFromMemory(Daten, txfEigen, true);
    } catch (const std::exception &) {
        MeldungFehler(QStringLiteral("Fehler beim Laden der Datei ")
                      + TLang::HoleStringW(kTextUnbenannt));
    }
}

// --- Saving ------------------------------------------------------------------------

void TWidgetTextverarbeitung::Speichern()
{
    // A document without a name has no target yet, so the call turns into "save as", which may end
    // without saving.
    if (FDateiname.isEmpty()) {
        SpeichernUnter();
        return;
    }
    // The stored name is resolved against the personal folder before use. It is also put into
    // GlobalFehlerText, so that an error message can name the file.
    const QString datei = AbsolutZuPersoenlich(FDateiname);
    GlobalFehlerText = datei;
    TxSpeichern(datei, TextFormatKomponentenFormat(FTextFormat));
}

void TWidgetTextverarbeitung::SpeichernUnter()
{
    const TKnfLowData *k = kfg();
    // The setting that disables saving is checked here too, not just in the action's state,
    // because Speichern reaches this method directly.
    if (k && k->GetBool(kbSaveDisabled))
        return;
    constexpr int kArt = 2;
    const TDateidialogDesc *desc = DateidialogDesc(kArt);
    if (!desc)
        return;
    TDateiDialogAnfrage anfrage;
    anfrage.Titel = DateiDialogTitel(kArt);
    anfrage.Ordner = GlobalState.folder(vt5Textv);
    if (anfrage.Ordner.isEmpty())
        anfrage.Ordner = GlobalState.folder(vt5Personal);
    anfrage.Dateiname = QFileInfo(FDateiname).fileName();
    anfrage.Filter = DateiDialogFilter(kArt);
    // The dialog opens on the filter of the present format: format 9 preselects index 2.
    anfrage.FilterIndex = TextFormatFilterIndex(FTextFormat);
    anfrage.Speichern = desc->Speichern;
    QString gewaehlt;
    int index = anfrage.FilterIndex;
    if (!DateiDialogAnfrageZeigen(anfrage, gewaehlt, index, this) || gewaehlt.isEmpty())
        return;
    // Starts as the present format and is passed by address, so it keeps that value unless the
    // call settles on another one.
    int art = FTextFormat;
    const QString name = DateiDialogErgebnis(kArt, index, gewaehlt, &art);
    if (name.isEmpty())
        return;
    // Only a clear yes overwrites; after any other answer name and format of the window are still
    // the old ones.
    if (QFileInfo::exists(name) && FrageJaNeinNrFormat(this, kFrageUeberschreiben, name) != mrYes)
        return;
    // Must change before the save, as the control's format code is derived from it in the call
    // below.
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
            // The caret is put back after the export, so that saving does not move it under the
            // user's hands.
            const int caret = TX->SelStart();
            const QByteArray daten = TX->SaveToMemory(Format);
            TX->SetSelStart(caret);
            // Beside the old file and renamed over it: a failed write leaves
            // the old document whole.
            QSaveFile f(Datei);
            // Each step must succeed: opening, a write of the full length, and the commit that
            // puts the new file in place. A short write skips the commit, and the old file stays.
            ok = f.open(QIODevice::WriteOnly) && f.write(daten) == daten.size() && f.commit();
        }
    } catch (const std::exception &) {
        ok = false;
    }
    // Dirty falls only after a successful write. WgFormCloseQuery relies on this to tell a saved
    // document from a failed or cancelled save.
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
    // The name is given relative to the word processor's folder and followed by the format's
    // ending, for instance " (TXM)" for format 4. An untitled window shows no format.
    const QString titel = FDateiname.isEmpty()
                              ? TLang::HoleStringW(kTextUnbenannt)
                              : RelativerDateiname(FDateiname, GlobalState.folder(vt5Textv))
                                    + TextFormatTitelZusatz(FTextFormat);
    SetWgTitel(titel, false);
}

void TWidgetTextverarbeitung::StatusAbfragen()
{
    // Control signals reach this method while the window is still being built or already going;
    // the actions and the main window are left alone then.
    if (!CreateFertig || IsDestroying)
        return;
    const TKnfLowData *k = kfg();
    // Without settings "save as" is allowed; only an explicit setting turns it off.
    const bool speichernUnter = !(k && k->GetBool(kbSaveDisabled));
    setzeEnabled("AcDSpeichern", !FNurAnzeige);
    setzeEnabled("AcDSpeichernUnter", !FNurAnzeige && speichernUnter);
    // A read-only document gets no style of its own.
    if (FNurAnzeige) {
        setzeEnabled("AcRVorlageInt", false);
        setzeEnabled("AcRTextdarstellungInt", false);
    }

    // Stays false outside a field, in a field of another kind and after an error, so the command
    // for deleting a section is offered only when the caret is in one.
    bool imAbschnitt = false;
    try {
        if (const int id = TX->FieldAtInputPos(); id != 0) {
            TTxFeldData d;
            TX->HoleFeldDaten(d, id);
            imAbschnitt = d.VerweisTyp == vtAbschnitt;
        }
    } catch (const std::exception &) {
        LoescheFehler();
    }
    setzeEnabled("AcVLAbschnittLoeschen", imAbschnitt);
    setzeEnabled("AcBvTabelleZeileLoeschen", TX->TableCanDeleteLines());
    setzeEnabled("AcBvTabelleSpalteLoeschen", TX->TableCanDeleteColumn());
    setzeEnabled("AcVESeitennummer", AktHeaderFooter != 0);
    setzeEnabled("AcVLNichtDruckFelderLeeren", !NichtDruckFelderGeleert);
    setzeEnabled("AcVFTabelle", TX->TableCanChangeAttr());

    setzeChecked("AcAvLineal", TXLineal_Visible);
    setzeChecked("AcAvStatuszeile", TXStatuszeile_Visible);
    setzeChecked("AcAvSteuerzeichen", TX->ControlChars());
    // Any mode other than 0 counts as page view.
    setzeChecked("AcAvSeitenansicht", TX->ViewMode() != 0);
    const int zoom = TX->ZoomFactor();
    setzeChecked("AcAvZ30", zoom == 30);
    setzeChecked("AcAvZ50", zoom == 50);
    setzeChecked("AcAvZ75", zoom == 75);
    setzeChecked("AcAvZ100", zoom == 100);
    setzeChecked("AcAvZ200", zoom == 200);
    setzeChecked("AcAOriginal", zoom == 100);
    const int bits = TX->HeaderFooter();
    setzeChecked("AcVFKKopfzeile", bits & txhfKopf);
    setzeChecked("AcVFKKopfzeileSeite1", bits & txhfKopfSeite1);
    setzeChecked("AcVFKFusszeile", bits & txhfFuss);
    setzeChecked("AcVFKFusszeileSeite1", bits & txhfFussSeite1);
    // Only 1 shows as pressed; a mixed selection appears as off, matching the toggle that then
    // switches bold on.
    setzeChecked("AcVZFett", TX->FontBold() == 1);
    setzeChecked("AcVZKursiv", TX->FontItalic() == 1);
    setzeChecked("AcVZUnterstrichen", TX->FontUnderline() == 1);
    const int ausrichtung = TX->Alignment();
    setzeChecked("AcVZLinksbuendig", ausrichtung == 0);
    setzeChecked("AcVZRechtsbuendig", ausrichtung == 1);
    setzeChecked("AcVZZentriert", ausrichtung == 2);
    setzeChecked("AcVZBlocksatz", ausrichtung == 3);
    const int liste = TX->ListType();
    setzeChecked("AcVZAufzaehlung", liste == 2);
    setzeChecked("AcVZNummerierung", liste == 4);
    setzeChecked("AcVZTabLinks", AktuellerTabulator == 1);
    setzeChecked("AcVZTabRechts", AktuellerTabulator == 2);
    setzeChecked("AcVZTabZentriert", AktuellerTabulator == 3);
    setzeChecked("AcVZTabDezi", AktuellerTabulator == 4);
    // Passes the font at the caret on as the value of the command, so that the main window's box
    // can follow the caret.
    if (TVeskAction *a = aktion("AcVZSchriftname"))
        a->SetXValueStr(TX->FontName());
    if (TVeskAction *a = aktion("AcVZSchriftgroesse"))
        a->SetXValueInt(TX->FontSize());

    // With a handler its lists are passed on to the main window together. Without one this
    // window's own actions do it one by one.
    if (TActionhandler *h = GetWgActionhandler())
        SetzeCheckedInMainFormAlle(h);
    else
        for (TVeskAction *a : ActionListStandard->Actions)
            a->SetzeCheckedInMainForm();
}

void TWidgetTextverarbeitung::WgActionsAktualisieren()
{
    // Zoom to page and to width are commands of their own, never a state.
    for (const char *n : {"AcAGanzeSeite", "AcASeitenbreite", "AcAGross", "AcAKlein"}) {
        // setzeChecked makes an action checkable, and Qt then marks it on each click. These
        // commands have no lasting state, so the mark is taken off again here.
        setzeChecked(n, false);
        setzeEnabled(n, true);
    }
    setzeChecked("AcAOriginal", TX->ZoomFactor() == 100);
}

void TWidgetTextverarbeitung::Aktivieren(bool AktivierenFlag)
{
    // Brings the window to the top in either case; the focus moves only when the flag asks for
    // activation.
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
    // Closing is allowed by default, which covers read-only documents and unchanged ones.
    // Answering "No" also leaves this value standing and gives the changes up.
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
        // An answer outside the known ones asks the question again instead of being taken as
        // consent.
        if (antwort != mrYes)
            continue;
        Speichern();
        // A pending error is shown and cleared, and the window stays open so that the user can try
        // another way.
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
    // Layout during construction also sends resize events; the main window hears of them only for
    // a finished window.
    if (GlobalFensterKomm && CreateFertig && !IsDestroying)
        GlobalFensterKomm->FkMdiChildResize();
}

// --- The desktop record --------------------------------------------------------------

void TWidgetTextverarbeitung::WgStore(IBibStream &S)
{
    // A window without a container writes a default placement, so the record keeps its shape. The
    // fields have no labels: WgLoad must read them in exactly this order and with these lengths.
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
    // Reads past the filler block to bring the stream to the next field; the bytes are not used.
    S.ReadB(leer.data(), int32_t(leer.size()));
    const bool nurAnzeige = S.ReadByte() != 0;
    p.WindowState = S.ReadInt();
    QByteArray stil(kStilBytes, '\0');
    // A style block shorter than expected is not applied, and the control then keeps the style it
    // has.
    const bool stilGelesen = S.ReadB(stil.data(), kStilBytes) == kStilBytes;
    const QString name = S.ReadStringM();
    // The number later serves as a table index, so a stored value outside 0 to 11 is replaced by
    // 4.
    FTextFormat = format >= 0 && format < int32_t(kTextFormate.size()) ? uint16_t(format) : 4;
    FNurAnzeige = nurAnzeige;
    if (stilGelesen)
        StilAusBytes(stil, TX->Stil);
    FDateiname = name;
    if (IWidgetContainer *c = GetWgContainer())
        c->SetPlacement(p);
    // Loading comes before NachCreate here: CreateFertig is still false, so the load does not
    // count as an edit, and the read-only mode is set on the finished text. FDateiname and
    // FTextFormat must be in place by now.
    NachCreateReader();
    NachCreate();
}

// --- Service forms ----------------------------------------------------------------------

namespace {

const QString kFelderWerdenAusgefuellt = QStringLiteral(
    "Die Felder werden ausgefüllt, bitte haben Sie einen Moment Geduld.");
const QString kFelderWerdenUebernommen = QStringLiteral(
    "Die Felder werden übernommen, bitte haben Sie einen Moment Geduld.");
const QString kFormularWirdErzeugtTextv = QStringLiteral(
    "Das Formular wird erzeugt, bitte haben Sie einen Moment Geduld.");
constexpr int32_t kBibNrPeriodikumFormular = 133;

// The splash closes however the work ends.
class TextvSplash {
public:
    explicit TextvSplash(const QString &Text) { ZeigeSplash(Text, true); }
    ~TextvSplash() { SchliesseSplash(); }
    TextvSplash(const TextvSplash &) = delete;
    TextvSplash &operator=(const TextvSplash &) = delete;
};

// Paint requests and other queued work run; the user's input waits, so that
// nobody closes the window while its form is being built.
void ausstehendesVerarbeiten()
{
    // Called between steps of building a form, when the control needs its queued layout and paint
    // events to be handled.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Field contents are lists of words between "|"; Nr counts from 1, so word 2 of "a|b|c" is "b".
QString kontrollWort(const QString &Inhalt, int Nr) { return ExtractWordL(Nr, Inhalt, u"|"); }

int dokumentEnde(TTavTXTextControl &TX)
{
    // Qt counts the closing paragraph mark as a character, so an empty document has 1 and the last
    // caret position is one less than the count. The lower bound keeps it from going negative.
    return std::max(0, TX.AktivesDokument()->characterCount() - 1);
}

// A copy extracted from a work's archive goes when the work is done.
class ModulDatei {
public:
    // The lookup fills both members: the path of the file, and whether it had to be extracted for
    // this use. An empty path means that nothing was found, and the destructor then removes
    // nothing.
    ModulDatei(uint8_t U, const QString &Name) { SucheModulDatei(U, Name, FExtrahiert, FPfad); }
    ~ModulDatei()
    {
        if (FExtrahiert && !FPfad.isEmpty())
            QFile::remove(FPfad);
    }
    // A copy would delete the extracted file while the other object still hands out its path.
    ModulDatei(const ModulDatei &) = delete;
    ModulDatei &operator=(const ModulDatei &) = delete;
    const QString &Pfad() const { return FPfad; }

private:
    bool FExtrahiert = false;
    QString FPfad;
};

} // namespace

void TWidgetTextverarbeitung::ZivOderRuRExecute(uint8_t U, bool VorlageAusgefuellt, uint8_t Typ,
                                                const QString &Kuerzel, const QString &,
                                                const QString &Termin, const QString &Teile, QDate)
{
    // Builds the form behind any text already present. The order is fixed: the sections must exist
    // before dates and numbers can be written into their fields, and the search fields are filled
    // last, with those values in place.
    TX->SetSelStart(dokumentEnde(*TX));
    Formularerzeugen(U, Teile, QString(), nullptr);
    UebernehmeTermine(Termin, Typ);
    UebernehmeUnterformularnummern(Kuerzel, Teile);
    ausstehendesVerarbeiten();
    if (VorlageAusgefuellt)
        AlleSuchFelderausfuellen();
    // Run once the content is complete; it restores the caret, which is then moved to the start of
    // the form.
    AnzeigeBugWorkaround();
    TX->SetSelStart(0);
}

void TWidgetTextverarbeitung::Formularerzeugen(uint8_t U, const QString &Teile,
                                               const QString &UName, TTavTXTextControl *TXH)
{
    const QString kuerzel = GlobalBibHandler ? GlobalBibHandler->HoleTextkuerzel(U) : QString();
    try {
        TX->SetSelStart(dokumentEnde(*TX));
        int k = 0;
        // Empty parts are skipped and do not count: "a;;b;" gives part "a" number 1 and part "b"
        // number 2.
        for (const QString &teil : Teile.split(u';', Qt::SkipEmptyParts)) {
            ++k;
            // Lives for one round of the loop, so an extracted copy is still there while its
            // section is built and is removed before the next part.
            const ModulDatei datei(U, teil);
            FormularErzeugenAusDatei(kuerzel, datei.Pfad(), teil, k, TXH, TX, UName);
        }
    } catch (const ETXTextControl &e) {
        LoescheFehler();
        MeldungFehler(e.Meldung());
    }
    StatusAbfragen();
}

void TWidgetTextverarbeitung::UebernehmeTermine(const QString &Termin, uint8_t Typ)
{
    try {
        // Types up to tttRuR are passed on; a larger value falls back to tttKath, so the cast does
        // not produce a value beyond the known range.
        TermineUebernehmen(*TX, Termin, TTerminTexttyp(Typ <= tttRuR ? Typ : int(tttKath)));
    } catch (const ETXTextControl &e) {
        LoescheFehler();
        MeldungFehler(e.Meldung());
    }
    ausstehendesVerarbeiten();
}

void TWidgetTextverarbeitung::UebernehmeUnterformularnummern(const QString &Kuerzel,
                                                             const QString &Teile)
{
    UnterformularnummernUebernehmen(*TX, Kuerzel, Teile);
}

void TWidgetTextverarbeitung::TauscheUnterformularnummern(const QString &Alt, const QString &Neu)
{
    UnterformularnummernTauschen(*TX, Alt, Neu);
}

void TWidgetTextverarbeitung::UebernehmeDateinameHauptformular(const QString &Name)
{
    DateinameHauptformularUebernehmen(*TX, Name);
}

QString TWidgetTextverarbeitung::HoleTerminKomplett() { return TerminKomplett(*TX); }

// Fetches the complete date text anew on each call and picks the N-th word, counted from 1.
QString TWidgetTextverarbeitung::HoleTermin(int N) { return kontrollWort(HoleTerminKomplett(), N); }

QString TWidgetTextverarbeitung::LeeresFeldWennLeer(const QString &Text)
{
    // The leading "::" calls the free function of the same name; without it the method would call
    // itself without end.
    return ::LeeresFeldWennLeer(Text);
}

void TWidgetTextverarbeitung::AlleSuchFelderausfuellen()
{
    TextvSplash splash(kFelderWerdenAusgefuellt);
    // The search is supplied from outside as a function. Without it the fields stay as they are
    // and the user is told so.
    if (!FeldSucheAusfuehren) {
        NochNichtVerfuegbar(QStringLiteral("Das Ausfüllen der Suchfelder"));
        return;
    }
    try {
        // The ids are collected before the first field is filled, so that new text in one field
        // does not disturb the walk through the others.
        for (int id : FelderDerArt(*TX, vtSuche)) {
            TX->SetFieldCurrent(id);
            // The search works at the caret, so it is placed at the field with nothing selected.
            // FieldStart() counts one higher than the caret does: a field starting at 5 puts it at
            // 4.
            TX->SetSelStart(TX->FieldStart() - 1);
            TX->SetSelLength(0);
            TTxFeldData d;
            TX->HoleFeldDaten(d, id);
            FeldSucheAusfuehren(d, true, true, true);
        }
    } catch (const std::exception &) {
        // A field that cannot be filled leaves the others as they are.
        LoescheFehler();
    }
}

void TWidgetTextverarbeitung::AnzeigeBugWorkaround()
{
    // Makes the control draw itself afresh by selecting everything and dropping the selection
    // again. The events are handled after each step, since the steps would otherwise merge and
    // nothing would be redrawn in between.
    const int caret = TX->SelStart();
    const int scroll = TX->ScrollPosY();
    TX->SetSelStart(0);
    ausstehendesVerarbeiten();
    TX->SetSelLength(-1);
    ausstehendesVerarbeiten();
    TX->SetSelLength(0);
    ausstehendesVerarbeiten();
    // Bounded in case the text became shorter while events were handled; the old position might
    // then lie behind the end.
    TX->SetSelStart(std::min(caret, dokumentEnde(*TX)));
    TX->SetScrollPosY(scroll);
    ausstehendesVerarbeiten();
}

void TWidgetTextverarbeitung::AbschnittAustauschen(const QString &Kuerzel,
                                                   const QString &Formulardatei)
{
    // Nothing to do for the same form file, without a clicked field, or without the handler that
    // knows the works.
    if (Formulardatei == AktFormulardatei || FeldBeiMausklick == 0 || !GlobalBibHandler)
        return;
    try {
        TX->SetFieldCurrent(FeldBeiMausklick);
        const uint8_t u = GlobalBibHandler->UebersetzungAnhandKuerzelMaEg(Kuerzel);
        if (u == 0)
            return;
        const ModulDatei datei(u, Formulardatei);
        // Tested before the old section is deleted, so a form that cannot be found does not cost
        // the user the one that is there.
        if (datei.Pfad().isEmpty())
            return;
        // The number of the deleted section is handed to the new one, which thereby takes its
        // place in the count.
        const int m = TX->AbschnittLoeschen();
        // Only a section is exchanged; another field deletes nothing.
        if (m == 0)
            return;
        FormularErzeugenAusDatei(GlobalBibHandler->HoleTextkuerzel(u), datei.Pfad(), Formulardatei,
                                 m, nullptr, TX, QString());
        // Follows the successful exchange, so that references to the old file name in the document
        // now name the new one.
        TauscheUnterformularnummern(AktFormulardatei, Formulardatei);
    } catch (const ETXTextControl &e) {
        LoescheFehler();
        MeldungFehler(e.Meldung());
    }
    StatusAbfragen();
}

void TWidgetTextverarbeitung::DatumAustauschenKomplex(const QString &Kuerzel,
                                                      const QString &Proprium, const QString &)
{
    QString verweis = Proprium, art;
    // The part behind the first colon is the kind of text: "a:b:c" gives the reference "a" and the
    // kind "b:c". Without a colon the kind stays empty.
    if (const qsizetype p = Proprium.indexOf(u':'); p >= 0) {
        verweis = Proprium.left(p);
        art = Proprium.mid(p + 1);
    }
    const QString text = VerweisTextFuerExport(Kuerzel, verweis, art);
    try {
        // Only a field under the caret is changed; outside a field the text is dropped.
        if (const int id = TX->FieldAtInputPos(); id != 0) {
            TX->SetFieldCurrent(id);
            TX->SetFieldText(text);
        }
    } catch (const ETXTextControl &e) {
        LoescheFehler();
        MeldungFehler(e.Meldung());
    }
}

TMyMainFormMFD *TWidgetTextverarbeitung::hauptfenster() const
{
    // A supplied function has the last word, even when it returns null. Otherwise the parents are
    // searched first, so that with several main windows the one holding this window is found, and
    // then the top-level windows.
    if (Hauptfenster)
        return Hauptfenster();
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *m = qobject_cast<TMyMainFormMFD *>(w))
            return m;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *m = qobject_cast<TMyMainFormMFD *>(w))
            return m;
    return nullptr;
}

void TWidgetTextverarbeitung::UnterformularOeffnen(int FeldId)
{
    TTxFeldData d;
    TX->HoleFeldDaten(d, FeldId);
    // Other kinds of field carry different contents, so their words must not be read in the way
    // below.
    if (d.VerweisTyp != vtUnterformular)
        return;
    TMyMainFormMFD *m = hauptfenster();
    if (!m)
        return;
    const QString &c = d.VerweisInhalt;
    // Word 1 tells the two kinds apart. Anything but "1" names an ordinary document in word 3,
    // which is opened as it is.
    if (kontrollWort(c, 1) != u"1") {
        IWidgetTextv *f = nullptr;
        m->TextvOeffnen(0, 4, f, false, false, VorlageFuer(7, 0), kontrollWort(c, 3));
        if (f) {
            f->Aktivieren(true);
            // The interface is not a QWidget by type, so a cross cast finds the widget behind it;
            // it gives null if there is none.
            ZuAktivierendesFenster = dynamic_cast<QWidget *>(f);
        }
        return;
    }
    // With "1|A|B<Datum>|K|x;y" the template is "A.txm", the new document is "B" plus the date
    // plus ".txm", K selects the work and x and y are the parts to insert.
    const QString unterformular = kontrollWort(c, 2);
    QString name = kontrollWort(c, 3);
    // Replaces the first placeholder, 7 characters long, with the converted second word of this
    // document's date.
    if (const qsizetype p = name.indexOf(u"<Datum>"); p >= 0)
        name.replace(p, 7, DatumstextZuIso(HoleTermin(2)));
    name += QStringLiteral(".txm");
    const QString vorlage = unterformular + QStringLiteral(".txm");
    // The names come from the document: they stay inside the personal folder.
    if (!IstSichererModulDateiname(name)) {
        SetzeFehlerMitText(feNichtDefiniert, name);
        ZeigeUndLoescheFehler(this);
        return;
    }
    if (!GlobalBibHandler)
        return;
    // The work named in the field comes first; if it is not available, a fixed number with its
    // alternatives is tried before giving up.
    uint8_t u = GlobalBibHandler->UebersetzungAnhandKuerzelMaEg(kontrollWort(c, 4));
    if (u == 0)
        u = GlobalBibHandler->SucheUebersAnhandBibNrMitAlternative(kBibNrPeriodikumFormular);
    if (u == 0)
        return;
    IWidgetTextv *f = nullptr;
    {
        // The block keeps an extracted template alive until the new window has read it, and
        // removes it before the slower work below begins.
        const ModulDatei datei(u, vorlage);
        if (datei.Pfad().isEmpty()) {
            MeldungFehler(QStringLiteral("Fehler: Kann Formularvorlage mit dem Namen \"") + vorlage
                          + QStringLiteral("\" nicht finden."));
            return;
        }
        m->FormularOeffnen(datei.Pfad(), name, f);
    }
    // The steps below need methods that the interface does not offer, so a window of another class
    // ends here.
    auto *neu = dynamic_cast<TWidgetTextverarbeitung *>(f);
    if (!neu)
        return;
    const QString teile = kontrollWort(c, 5);
    // A form without parts consists of its template alone. Otherwise this window's control is
    // passed along as the source for the new sections.
    if (!teile.isEmpty()) {
        TextvSplash splash(kFormularWirdErzeugtTextv);
        neu->Formularerzeugen(u, teile, unterformular, TX);
    }
    // Name first, fields later: UebernehmeFelderHauptformular finds this window through the file
    // name written into the new document here.
    neu->UebernehmeDateinameHauptformular(RelativZuPersoenlich(FDateiname));
    const QString termin = DatumsfeldTermin(HoleTerminKomplett());
    neu->UebernehmeTermine(termin, TerminTexttypAusTermin(termin));
    neu->UebernehmeFelderHauptformular();
    neu->Aktivieren(true);
    ZuAktivierendesFenster = neu;
}

void TWidgetTextverarbeitung::UebernehmeFelderHauptformular()
{
    TextvSplash splash(kFelderWerdenUebernommen);
    QString name;
    // Tells a document without such a field from one whose field is empty, since each needs a
    // different message.
    switch (HauptformularName(*TX, name)) {
    case THauptformularFeld::KeinFeld:
        MeldungFehler(QStringLiteral("Dokument enthält kein Feld für ein Hauptformular."));
        return;
    case THauptformularFeld::KeinName:
        MeldungFehler(QStringLiteral("Feld für ein Hauptformular enthält keinen Dateinamen."));
        return;
    case THauptformularFeld::Gefunden:
        break;
    }
    IWidgetTextv *haupt = nullptr;
    // The main form may be open and not saved yet; a missing file would only
    // give an empty window to take nothing from.
    if (TMyMainFormMFD *m = hauptfenster())
        m->TextvFensterSuchen(name, haupt);
    // Opens the file only when no open window was found, so that unsaved entries in an open main
    // form take precedence over what is on disk.
    if (!haupt && GlobalFensterKomm && QFileInfo(AbsolutZuPersoenlich(name)).isFile())
        haupt = dynamic_cast<IWidgetTextv *>(
            GlobalFensterKomm->FkTextverFormCreate(0, 4, name, VorlageFuer(9, 0), false));
    // Covers a missing file and a window that offers no text control; there is nothing to copy
    // from in either case.
    if (!haupt || !haupt->HoleTextControl()) {
        MeldungFehler(QStringLiteral("Hauptformular in Datei \"") + name
                      + QStringLiteral("\" nicht gefunden."));
        return;
    }
    try {
        const TKnfLowData *k = kfg();
        // Without settings the contents go over without the RTF transfer. Only this document
        // receives values.
        FelderAusHauptformular(*TX, *haupt->HoleTextControl(), k && k->GetBool(kbTransferRtf));
    } catch (const ETXTextControl &e) {
        LoescheFehler();
        MeldungFehler(e.Meldung());
    }
    // Set even after an error, as some fields may have been filled before it.
    Dirty = true;
}

void TWidgetTextverarbeitung::AlleFelderZurueck()
{
    // A refusal ends here, before a field is touched and before Dirty is set.
    if (!FrageJaNein(QStringLiteral("Wenn Sie alle Felder zurücksetzen, so kann dies nicht\r\n"
                                    "rückgängig gemacht werden. Trotzdem fortsetzen?")))
        return;
    try {
        AlleFelderZuruecksetzenIn(*TX);
    } catch (const ETXTextControl &e) {
        LoescheFehler();
        MeldungFehler(e.Meldung());
    }
    Dirty = true;
}

void TWidgetTextverarbeitung::AlleFelderAusfuellen()
{
    AlleSuchFelderausfuellen();
    // The filling itself does not set the flag, as it also runs while a form is first built;
    // started as a command it counts as an edit.
    Dirty = true;
}

void TWidgetTextverarbeitung::FelderAusHauptformularUebernehmen()
{
    UebernehmeFelderHauptformular();
    // Fetching the fields may have opened the main form's window in front, so this one is brought
    // back.
    Aktivieren(true);
    Dirty = true;
}

void RegistriereTextverarbeitungWidget()
{
    // The factory must exist before a class can be registered with it.
    WidgetFactorySicherstellen();
    GlobalWidgetFactory->RegisterWidgetClass(wtTextver, [](QWidget *AOwner) -> TFrameWidgetBase * {
        // The Qt parent takes ownership of the new window.
        return new TWidgetTextverarbeitung(AOwner);
    });
    // These function pointers let other parts of the program import HTML and ask for dates without
    // depending on the word processor; they must be set before such a call is made.
    GlobalHtmlZuTxTextcontrol = HtmlInTextControl;
    GlobalTerminDlgAusfuehren = TerminDlgAusfuehren;
    RegistriereServicebuchDialoge();
    // The address card comes with the word processor that fills address fields from it.
    RegistriereAdresskartei();
}
