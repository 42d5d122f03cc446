// The main window's own handlers of the document, window, help, settings,
// transfer and input-line commands; the ones whose work belongs to a part of
// the program that is not there yet show the one notice for that.
#include "shell/ui/splash_window.h"
#include "shell/ui/main_window.h"

#include "bibhandler/export/word_processor_transfer.h"
#include "bibhandler/handler/bib_handler.h"
#include "bibhandler/ui/template_choice_dialog.h"
#include "bibhandler/ui/text_presentation_dialog.h"
#include "core/configuration_io.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/program_report.h"
#include "core/program_state.h"
#include "core/string_routines.h"
#include "core/vocabulary/last_error.h"
#include "core/ui/file_dialog.h"
#include "core/ui/program_helpers_ui.h"
#include "core/vocabulary/last_error.h"
#include "platform/ui/ribbon.h"
#include "shell/ui/analysis_hooks.h"
#include "shell/input_line_work.h"
#include "shell/startup.h"
#include "shell/ui/input_line_ui.h"
#include "shell/ui/main_form_internal.h"
#include "shell/ui/mdi_child.h"
#include "shell/ui/olb_import_hook.h"
#include "shell/ui/text_display_widget.h"
#include "shell/ui/widget_framework.h"

#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QActionGroup>
#include <QFontComboBox>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QWidgetAction>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

using main_form::folder;

namespace {

// A left click on a status-bar panel runs its command.
class PanelKlick : public QObject {
public:
    // The parent owns the filter, so it goes away together with the panel it watches. Constructing
    // it is not enough: the caller must also pass it to the panel's installEventFilter.
    PanelKlick(QObject *Parent, std::function<void()> Befehl)
        : QObject(Parent), befehl(std::move(Befehl))
    {}

protected:
    // The command runs on the release, and the true result stops that event from reaching the
    // panel itself. Everything else, a right click for instance, takes the normal path.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
            befehl();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> befehl;
};

// A ribbon item's drop-down that holds one control for the command's value;
// it opens under the command's buttons.
template<class Feld>
Feld *feldImMenue(platform::Ribbon &Band, const QAction *Befehl, QWidget *Eltern,
                  const QString &Name)
{
    // The menu belongs to Eltern, the widget action to the menu, and setDefaultWidget hands the
    // field to the action, so deleting the menu removes all of it. The object name matters beyond
    // styling: the chord key's menu is later found again by its name and extended.
    auto *menue = new QMenu(Eltern);
    menue->setObjectName(Name);
    auto *feld = new Feld(menue);
    auto *eintrag = new QWidgetAction(menue);
    eintrag->setDefaultWidget(feld);
    menue->addAction(eintrag);
    Band.setButtonMenu(Befehl, menue);
    return feld;
}

} // namespace

// Adds the commands straight to aclMain, so that later lookups by name find them like the others.
void TVollMainForm::parentloseBefehleAnlegen()
{
    // The four commands of the main window without a twin in the data module.
    struct Eigener {
        const char *name;
        const char *category;
        const char *caption;
        // An empty sequence means the command has no shortcut; F2 is the only key given here.
        QKeySequence shortcut;
    };
    const Eigener eigene[] = {
        {"AcVWTextmarke", "VL", "AcVWTextmarke", {}},
        {"AcVLAbschnittAustauschen", "VL", "AcVLAbschnittAustauschen", {}},
        {"AcZEingabezeileEingabefeld", "VE", "AcZEingabezeileEingabefeld", {}},
        {"AcZEingabezeileSwitch", "", "AcZEingabezeileSwitch", QKeySequence(Qt::Key_F2)},
    };
    for (const Eigener &e : eigene) {
        // A name already in the list is left alone, so a second call creates no duplicates and an
        // existing command keeps its caption and key.
        if (aclMain->Find(QString::fromLatin1(e.name)))
            continue;
        auto *a = new TVeskAction(aclMain, QString::fromLatin1(e.name));
        a->Category = QString::fromLatin1(e.category);
        a->setText(QString::fromLatin1(e.caption));
        a->setShortcut(e.shortcut);
        // A Qt shortcut works only once its action belongs to a widget. Without this line F2 would
        // do nothing, since the action is not put into a menu or the ribbon here.
        addAction(a);
    }
}

// Minimised and hidden children keep their place and take no share of the area; the rest divide
// the viewport evenly among themselves.
void TVollMainForm::FensterKacheln(bool Nebeneinander)
{
    QList<QMdiSubWindow *> offen;
    for (QMdiSubWindow *w : MdiArea->subWindowList(QMdiArea::StackingOrder))
        if (!w->isMinimized() && w->isVisible())
            offen << w;
    if (offen.isEmpty())
        return;
    const QRect r = MdiArea->viewport()->rect();
    const int n = int(offen.size());
    for (int i = 0; i < n; ++i) {
        // StackingOrder lists the topmost window last, so counting from the end puts the topmost
        // window first, at the left or at the top.
        QMdiSubWindow *w = offen.at(n - 1 - i);
        // A maximised child must return to its normal state first, because the tile's geometry is
        // meant for a normal window.
        if (w->isMaximized())
            w->showNormal();
        if (Nebeneinander) {
            // Both edges come from the same formula, so neighbours meet without a gap and the last
            // one ends exactly at the border. With a width of 1000 and three windows the edges are
            // 0, 333, 666 and 1000, giving widths of 333, 333 and 334.
            const int x0 = r.width() * i / n, x1 = r.width() * (i + 1) / n;
            w->setGeometry(x0, 0, x1 - x0, r.height());
        } else {
            const int y0 = r.height() * i / n, y1 = r.height() * (i + 1) / n;
            w->setGeometry(0, y0, r.width(), y1 - y0);
        }
    }
}

void TVollMainForm::SymboleAnordnen()
{
    // Minimised children in a row along the bottom edge, the first on the left.
    const QRect r = MdiArea->viewport()->rect();
    // x is the next free left edge and y the bottom edge of the current row; rows grow upwards
    // from the lower border.
    int x = 0, y = r.height();
    // Creation order keeps the sequence steady, whichever window was activated last.
    for (QMdiSubWindow *w : MdiArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isMinimized())
            continue;
        const QSize s = w->size();
        // The test for x > 0 keeps a child that is wider than the area in the row it is in,
        // instead of leaving an empty row below it. With a width of 500 and children 200 wide, two
        // fit at 0 and 200; the third would end at 600 and starts a new row.
        if (x > 0 && x + s.width() > r.width()) {
            x = 0;
            y -= s.height();
        }
        w->move(x, y - s.height());
        x += s.width();
    }
}

// Works as a toggle: if a tool bar is the active container the focus goes back to the document,
// from anywhere else it goes to the input line.
void TVollMainForm::EingabezeileSwitch()
{
    if (MF->GetActiveContainer().Act == actDivWerkzeug) {
        ClientWindowSetFocus();
        return;
    }
    if (dxRibbon) {
        // The Start tab is brought forward before the input line gets the focus. A ribbon without
        // such a tab gives a negative index and the current tab stays.
        const int start = dxRibbon->tabIndex(QStringLiteral("Start"));
        if (start >= 0)
            dxRibbon->setCurrentTab(start);
    }
    if (QComboBox *c = Eingabezeile())
        c->setFocus(Qt::ShortcutFocusReason);
}

// Does nothing unless the active child is a text display (wtTextanz) or a word-processor document
// (wtTextver), so callers need not check the kind of window first.
void TVollMainForm::ClientWindowSetFocus()
{
    QMdiSubWindow *s = MdiArea ? MdiArea->activeSubWindow() : nullptr;
    IWidget *w = main_form::widgetOf(s);
    if (!w || (w->WgTyp() != wtTextanz && w->WgTyp() != wtTextver))
        return;
    // A text display chooses by itself which part takes the focus; a window without that interface
    // gets it on its outer widget. s cannot be null here, because w was obtained from it.
    if (auto *t = dynamic_cast<IWidgetTextanzeige *>(w))
        t->AnzeigeFokussieren();
    else
        s->widget()->setFocus();
    ZeigeLeeresFormular();
}

// Looks up the input line's text in a new text-information window. The checks run from general to
// particular, and the window is created only after all of them, so a rejected input leaves no
// empty window behind.
void TVollMainForm::AutoRecherche()
{
    if (!GlobalBibHandler || GlobalBibHandler->AnzBib() == 0) {
        ZeigeFehlerNrMitFehlertext(this, 1);
        return;
    }
    // Unlike the other checks this one ends without a message.
    if (!GlobalVerfuegbar[vfgEingabeZ])
        return;
    // An error left over from an earlier action is cleared before this one starts.
    LoescheFehler();
    const QString text = Eingabezeile() ? Eingabezeile()->currentText().trimmed() : QString();
    if (text.isEmpty()) {
        MeldungFehler(QStringLiteral("Es ist eine Angabe erforderlich."));
        return;
    }
    IWidget *w = MF->HoleObjekt()->mdiCreate(wtTextInfo);
    auto *info = dynamic_cast<IWidgetTextinfo *>(w);
    // The cast also gives null when no window was created, so this one test covers both a missing
    // window and one of another kind.
    if (!info) {
        NochNichtVerfuegbar(QStringLiteral("Die Auto-Recherche"), text);
        return;
    }
    w->SetWgTitel(QStringLiteral("Auto-Recherche ") + text, false);
    // The comma decides how the text is read: "Joh 3,16" is looked up as a passage, "Gnade" as a
    // word. Any comma counts, so a list of words separated by commas is treated as a passage too.
    if (text.contains(QLatin1Char(',')))
        info->ZeigeAnStelle(text);
    else
        info->ZeigeAnWort(text);
    MFD->AktWidgetTextInfo = w;
}

// Rounding comes before the limits: 2.5 gives 2, 3.5 gives 4, and 14 gives 11. nearbyint follows
// the current floating-point rounding mode, whose default is to the nearest even number.
int TonartAusSpinEdit(double Wert)
{
    // Half-way values go to the even number, as the spin edits always rounded.
    return int(std::clamp(std::nearbyint(Wert), -11.0, 11.0));
}

void TVollMainForm::HistoryComboEingabezeileEnterDX()
{
    MFD->MacheEingabezeileBlock = false;
    const TEingabehilfeFont f = MFD->EingabehilfeFont;
    // The bar is found by its object name, so it is built once at the first need and reused
    // afterwards; renaming it in one place only would produce a new bar on every call.
    auto *bar = findChild<QToolBar *>(QStringLiteral("dxBarSpezialEingabehilfe"));
    // For Latin the input help is reset before the bar is hidden. If the bar was never built there
    // is nothing to hide.
    if (f == efLateinisch) {
        if (MFD->Eingabehilfe)
            MFD->Eingabehilfe->EingabehilfeZuruecksetzen();
        if (bar)
            bar->hide();
        return;
    }
    QComboBox *c = Eingabezeile();
    // Without an input line or input help no bar is created, so no empty bar can appear.
    if (!c || !MFD->Eingabehilfe)
        return;
    if (!bar) {
        // The bar lies under the ribbon, so it needs no placing of its own.
        bar = new QToolBar(this);
        bar->setObjectName(QStringLiteral("dxBarSpezialEingabehilfe"));
        addToolBar(Qt::TopToolBarArea, bar);
        // A bar the user closes takes the input help with it.
        connect(bar, &QToolBar::visibilityChanged, this, [this](bool Sichtbar) {
            // visibilityChanged also fires when the program hides the bar, as in the Latin branch.
            // Testing Visible keeps the reset from being run for a help that is not showing.
            if (!Sichtbar && MFD->Eingabehilfe && MFD->Eingabehilfe->Visible)
                MFD->Eingabehilfe->EingabehilfeZuruecksetzen();
        });
    }
    // The bar is filled for the chosen script on every call, before it is shown, so a change from
    // Greek to Hebrew replaces its contents even when it already exists.
    MFD->Eingabehilfe->SetzeEingabehilfeDX(f, c, bar);
    bar->show();
}

// Gives the commands in aclMain their handlers and builds the ribbon's value controls. The
// commands and the ribbon must exist beforehand, since names that are not found and a missing
// ribbon are passed over silently. It is meant to run once: another call would create a second set
// of menus, boxes and click filters.
void TVollMainForm::weitereBefehleVerbinden()
{
    // The handlers live on in the commands after this method has returned, so they must capture
    // local values by copy, never by reference. Assigning OnExecute replaces whatever handler the
    // command had before.
    auto befehl = [this](const char *name, std::function<void()> f) {
        if (TVeskAction *a = aclMain->Find(QString::fromLatin1(name)))
            a->OnExecute = [f = std::move(f)](TVeskAction *) { f(); };
    };

    // --- documents
    befehl("AcDOeffnen", [this] {
        QString datei;
        int art = 0;
        DateiDialog(1, folder(vt5Textv), QString(), datei, &art, this);
        if (datei.isEmpty())
            return;
        // The dialog also reports the kind of the chosen file; kind 0 is the HED document, which
        // gets a notice instead of a window.
        if (art == 0) {
            NochNichtVerfuegbar(QStringLiteral("Die Umwandlung von HED-Dokumenten"), datei);
            return;
        }
        MF->CreateTextvI(0, uint16_t(art), datei, VorlageFuer(7, 0), false);
    });
    befehl("AcDKarteOeffnen", [this] {
        QString datei;
        DateiDialog(21, folder(vt5Personal), QString(), datei, nullptr, this);
        if (!datei.isEmpty())
            MF->FkMapdateiOeffnen(datei);
    });
    befehl("AcTStellenlisteLaden", [this] { MF->HoleObjekt()->AcTStellenlisteLadenExecute(); });

    // --- windows
    befehl("AcFNebeneinander", [this] { FensterKacheln(true); });
    befehl("AcFUntereinander", [this] { FensterKacheln(false); });
    befehl("AcFSymboleAnordnen", [this] { SymboleAnordnen(); });
    befehl("AcFExtTextv", [] {
        if (GlobalTransferHandler)
            GlobalTransferHandler->ExtTextv();
    });
    befehl("AcFZeichentabelle", [this] { MF->PrgExecS(QStringLiteral("gucharmap")); });
    befehl("AcFSpeichernUnter", [this] {
        QString datei;
        DateiDialog(5, folder(vt5Personal), QString(), datei, nullptr, this);
        if (!datei.isEmpty())
            MF->ArbeitsflaecheSpeichern(datei);
        // This also runs when the dialog was cancelled, so an error still pending at that point is
        // shown and cleared as well.
        ZeigeUndLoescheFehler(this);
    });
    befehl("AcFSpeichern", [this] {
        // With a configured name the workspace is saved without asking; otherwise the command
        // falls through to the one that asks for a file.
        const QString name = GlobalKfgObjekt ? GlobalKfgObjekt->GetString(ksDskName) : QString();
        if (!name.isEmpty()) {
            MF->ArbeitsflaecheSpeichern(name);
            ZeigeUndLoescheFehler(this);
        } else if (TVeskAction *a = aclMain->Find(QStringLiteral("AcFSpeichernUnter")))
            a->OnExecute(a);
    });
    befehl("AcFWiederherstellen", [this] {
        // Used in two ways: directly when no saved workspace is found, and as the first entry of
        // the menu otherwise. The menu entry keeps its own copy.
        auto oeffnen = [this] {
            QString datei;
            DateiDialog(4, folder(vt5Personal), QString(), datei, nullptr, this);
            if (!datei.isEmpty())
                MF->ArbeitsflaecheLaden(datei);
        };
        QStringList dateien;
        QDirIterator it(folder(vt5Personal), {QStringLiteral("*.f01")}, QDir::Files,
                        QDirIterator::Subdirectories);
        // The search includes subfolders and stops at ten files. They come in the order in which
        // the iterator meets them, not by name or date.
        while (it.hasNext() && dateien.size() < 10)
            dateien << it.next();
        if (dateien.isEmpty()) {
            oeffnen();
            return;
        }
        // The menu lives on the stack; exec waits until it closes, and its entries and their
        // connections end with it.
        QMenu menue(this);
        menue.setObjectName(QStringLiteral("PopupMenuDskSave"));
        QObject::connect(menue.addAction(QStringLiteral("Datei öffnen")), &QAction::triggered, this,
                         oeffnen);
        menue.addSeparator();
        // Entries show only the file name, so files of the same name in different folders look
        // alike; each handler holds its own copy of the full path.
        for (const QString &d : dateien)
            QObject::connect(menue.addAction(QFileInfo(d).fileName()), &QAction::triggered, this,
                             [this, d] { MF->ArbeitsflaecheLaden(d); });
        menue.exec(QCursor::pos());
    });

    // The history list's chosen entry for the active text display.
    befehl("AcWZurueckVorEintrag", [this] {
        TVeskAction *liste = aclMain->Find(QStringLiteral("AcWZurueckVorKlappListe"));
        if (!liste || !liste->menu())
            return;
        const QList<QAction *> eintraege = liste->menu()->actions();
        // The position of the checked entry in the menu is the number passed on, so the menu must
        // hold exactly the history entries in their order, with no separators or headings before
        // them.
        for (int i = 0; i < eintraege.size(); ++i)
            if (eintraege.at(i)->isChecked())
                ZurueckVorEintragExecute(*MF->HoleObjekt(), i);
    });

    // The status bar's topic panel runs the topics command.
    if (StatusThema)
        StatusThema->installEventFilter(new PanelKlick(StatusThema, [this] {
            // The command is looked up at each click, so a handler assigned after this point is
            // used too.
            if (TVeskAction *a = aclMain->Find(QStringLiteral("AcNThemen")); a && a->OnExecute)
                a->OnExecute(a);
        }));

    // --- help
    befehl("AcHInhaltsverzeichnis", [] { HilfeAufrufen(kHilfeInhalt, 0, QString()); });
    befehl("AcHHilfeAnwenden", [] { HilfeAufrufen(kHilfeZurHilfe, 0, QString()); });
    befehl("AcHKontexthilfe", [] {
        // The help topic depends on the widget that has the focus; a context of 0 means it has
        // none, and the contents page opens instead.
        const int32_t kontext = HilfeKontextVon(QApplication::focusWidget());
        HilfeAufrufen(kontext != 0 ? kHilfeKontext : kHilfeInhalt, kontext, QString());
    });
    befehl("AcHTextausgaben",
           [] { HilfeAufrufen(kHilfeKontext, -2, QStringLiteral("Textausgaben")); });
    befehl("AcHVorfuehrungen",
           [] { HilfeAufrufen(kHilfeKontext, -2, QStringLiteral("Vorführungen")); });
    // The support report: the program's state in sections, shown to the user.
    befehl("AcHReport", [] {
        const QString bericht = ProgrammBericht();
        BerichtNotieren(bericht);
        MeldungFehler(QStringLiteral("Bericht"), bericht);
    });

    // --- settings and transfer
    befehl("AcEVorlagen", [this] {
        VorlageAuswaehlen(this, nullptr, nullptr, 13000075);
        MF->SetzeCaptionVonVorlagenActions();
        MF->FkUnbedingtUpdateSymbole(false);
    });
    befehl("AcEOnlineBibel", [this] {
        if (GlobalOnlineBibelZeigen)
            GlobalOnlineBibelZeigen(this);
        else
            NochNichtVerfuegbar(QStringLiteral("Die Einbindung von Online-Bibeln"));
    });
    befehl("AcXKfgSchaltflaechen",
           [] { NochNichtVerfuegbar(QStringLiteral("Das Anpassen der Symbolleisten")); });
    befehl("AcRVorlageExt", [this] {
        if (!GlobalTransferHandler)
            return;
        // The dialog works on the transfer handler's own style through the pointer, so
        // KorrigiereStil must follow to bring the result into order before the next transfer.
        VorlageAuswaehlen(this, &GlobalTransferHandler->Stil, nullptr, 13000073);
        GlobalTransferHandler->KorrigiereStil();
    });
    befehl("AcRTextdarstellungExt", [this] {
        if (!GlobalTransferHandler)
            return;
        // A reference, not a copy: the changes made in the dialog act on the style the transfer
        // handler uses. The designation is cut to kVorlagenBezMax characters first.
        TStil &stil = GlobalTransferHandler->Stil;
        stil.Bez = TLang::HoleStringW(13000036).left(kVorlagenBezMax);
        TextdarstellungAendern(stil, true, nullptr, false, this);
        GlobalTransferHandler->KorrigiereStil();
    });
    // The template and presentation of the active word-processor document:
    // that window's command of the same name does the work.
    for (const char *n : {"AcRVorlageInt", "AcRTextdarstellungInt"})
        befehl(n, [this, n] {
            // n points to a string literal and so stays valid for as long as the handler exists.
            QMdiSubWindow *s = MdiArea ? MdiArea->currentSubWindow() : nullptr;
            IWidget *w = main_form::widgetOf(s);
            if (!w || w->WgTyp() != wtTextver || !w->GetWgActionhandler())
                return;
            // The search goes to the document window's own command list, not to aclMain; looking
            // in aclMain would find this very command and call it again without end.
            TVeskAction *a = w->GetWgActionhandler()->Find(QString::fromLatin1(n));
            if (a && a->OnExecute)
                a->OnExecute(a);
        });

    // --- the input line
    auto schrift = [this](TEingabehilfeFont Schrift) {
        // The script must be stored before the other calls, because
        // HistoryComboEingabezeileEnterDX reads it from MFD to decide between hiding and filling
        // the bar.
        MFD->EingabehilfeFont = Schrift;
        MF->SetzeLatGriHebrSymbole();
        MF->FkUnbedingtUpdateSymbole(false);
        // The letters of the script go to a bar of their own.
        HistoryComboEingabezeileEnterDX();
    };
    befehl("AcZEingabezeileFontLat", [schrift] { schrift(efLateinisch); });
    befehl("AcZEingabezeileFontHebr", [schrift] { schrift(efHebraeisch); });
    befehl("AcZEingabezeileFontGrie", [schrift] {
        // Greek has two fonts: a translation marked tisUnicode gets efSblGreek, any other gets
        // efGalatia, and so does the case without a handler.
        const uint8_t u = EingabeleisteUebers();
        schrift(GlobalBibHandler && GlobalBibHandler->IstTis(u, tisUnicode) ? efSblGreek
                                                                            : efGalatia);
    });
    befehl("AcZEingabezeileSwitch", [this] { EingabezeileSwitch(); });
    befehl("AcZEingabezeileOffeneSuche", [this] { AutoRecherche(); });
    // Each clipboard command is described by three steps, carried out in the order copy, empty,
    // insert. Cutting is therefore copy plus empty, and the copy must come first or the text would
    // be lost.
    struct Ablage {
        const char *name;
        bool kopieren;
        bool leeren;
        bool einfuegen;
    };
    static const Ablage ablage[] = {
        {"AcBKopieren", true, false, false},       {"AcBvAusschneiden", true, true, false},
        {"AcBvEinfuegen", false, false, true},     {"AcBvLoeschen", false, true, false},
        {"AcBvAllesLoeschen", false, true, false},
    };
    for (const Ablage &a : ablage)
        if (TVeskAction *ac = aclMain->Find(QString::fromLatin1(a.name)))
            ac->OnExecute = [this, a](TVeskAction *Sender) {
                // In the input line these commands act on the whole text, not on a selection:
                // copying takes all of it and inserting replaces all of it. If the input line was
                // not the last container, the command goes to StandardAktion.
                QComboBox *c = Eingabezeile();
                if (MFD->Last.Act != actEingabe || !c) {
                    StandardAktion(Sender);
                    return;
                }
                if (a.kopieren)
                    QGuiApplication::clipboard()->setText(c->currentText());
                if (a.leeren)
                    c->setEditText(QString());
                if (a.einfuegen)
                    c->setEditText(QGuiApplication::clipboard()->text());
            };

    // --- songs: the key, region and capo are shown, not run: their ribbon
    // items show the command's value from every change on.
    for (const char *n : {"AcZLAnzeigeTonart", "AcZLAnzeigeRegion", "AcZLAnzeigeTonartAkkord",
                          "AcZLAnzeigeCapo"})
        if (TVeskAction *a = aclMain->Find(QString::fromLatin1(n)); a && dxRibbon) {
            // The buttons are held by guarded pointers because the command may outlive them; a
            // deleted button reads as null and is skipped.
            QList<QPointer<QToolButton>> anzeigen;
            for (QToolButton *b : dxRibbon->buttonsOf(a)) {
                b->setProperty("statisch", true);
                anzeigen << b;
            }
            // Until a song is open the value of the data module's command shows.
            if (a->XValueStr().isEmpty() && a->XParentAction()) {
                a->BlockChange = true;
                a->SetXValueStr(a->XParentAction()->XValueStr());
                a->BlockChange = false;
            }
            // A button with its text under the icon gets the value broken into two lines, any
            // other button gets it unchanged.
            a->OnChange = [a, anzeigen](TVeskAction *) {
                for (QToolButton *b : anzeigen)
                    if (b)
                        b->setText(b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon
                                       ? platform::Ribbon::twoLineCaption(a->XValueStr())
                                       : a->XValueStr());
            };
            a->OnChange(a);
        }

    // --- songs: the keys of the notes and of the chords are set in a spin
    // box under their ribbon items; the command carries the value, kept
    // within -11 to 11 half tones, and its changes show in the box.
    for (const char *n : {"AcZLSpinEditTonart", "AcZLSpinEditTonartGE"})
        if (TVeskAction *a = aclMain->Find(QString::fromLatin1(n)); a && dxRibbon) {
            const QString name = QString::fromLatin1(n);
            // The names are cut from the command's name: AcZLSpinEditTonartGE without its first
            // two characters becomes dxrcZLSpinEditTonartGEMenue, the name under which the chord
            // menu is searched for further down.
            auto *feld = feldImMenue<QSpinBox>(
                *dxRibbon, a, this, QStringLiteral("dxrc") + name.mid(2) + QStringLiteral("Menue"));
            // The first twelve characters are AcZLSpinEdit, so the remainder is Tonart or
            // TonartGE.
            feld->setObjectName(QStringLiteral("dxrcZLSpinEdit") + name.mid(12));
            // The box accepts more than the allowed range; the handler below does the limiting.
            feld->setRange(-99, 99);
            // Typing 14 gives the command 11 and sets the box back to 11, and then the command
            // runs once with the limited value.
            QObject::connect(feld, &QSpinBox::valueChanged, this, [a, feld](int Wert) {
                const int tonart = TonartAusSpinEdit(Wert);
                a->SetXValueInt(tonart);
                if (feld->value() != tonart) {
                    // Without the blocker, putting the limited value into the box would raise
                    // valueChanged again and run the command twice.
                    const QSignalBlocker sperre(feld);
                    feld->setValue(tonart);
                }
                if (a->OnExecute)
                    a->OnExecute(a);
            });
            a->OnChange = [a, feld](TVeskAction *) {
                // A change coming from the command must only show in the box; unblocked, it would
                // run the command as if the user had turned the key.
                const QSignalBlocker sperre(feld);
                feld->setValue(a->XValueInt());
            };
        }

    // --- songs: the playing speed is set with a slider under its ribbon item;
    // the command carries the value and its changes move the slider.
    if (TVeskAction *a = aclMain->Find(QStringLiteral("AcZLTrackBarSpeed")); a && dxRibbon) {
        auto *regler = feldImMenue<QSlider>(*dxRibbon, a, this,
                                            QStringLiteral("dxrcZLTrackBarSpeedMenue"));
        regler->setOrientation(Qt::Horizontal);
        regler->setObjectName(QStringLiteral("dxrcZLTrackBarSpeed"));
        // The speeds a song plays at.
        regler->setRange(20, 180);
        regler->setMinimumWidth(160);
        // A slider reports each step while it is dragged, so the command can run many times in one
        // movement and should stay cheap.
        QObject::connect(regler, &QSlider::valueChanged, this, [a](int Wert) {
            a->SetXValueInt(Wert);
            if (a->OnExecute)
                a->OnExecute(a);
        });
        a->OnChange = [a, regler](TVeskAction *) {
            const QSignalBlocker sperre(regler);
            // Values outside the range are drawn at the nearest end; the command keeps its own
            // value because the signal is blocked.
            regler->setValue(a->XValueInt());
        };
    }

    // --- songs: the choice between sharp and flat keys, for the notes under
    // their ribbon item, for the chords with the chord key: a chosen entry
    // checks its command, clears the other and runs it; the commands' check
    // marks show in the entries.
    const auto vorzeichenwahl = [this](const char *Erste, const char *Zweite, QMenu *Menue) {
        TVeskAction *a1 = aclMain->Find(QString::fromLatin1(Erste));
        TVeskAction *a2 = aclMain->Find(QString::fromLatin1(Zweite));
        // If either command is missing, the menu gets no entries at all rather than half a choice.
        if (!a1 || !a2 || !Menue)
            return;
        auto *gruppe = new QActionGroup(Menue);
        QAction *e1 = Menue->addAction(a1->text());
        QAction *e2 = Menue->addAction(a2->text());
        for (QAction *e : {e1, e2}) {
            e->setCheckable(true);
            gruppe->addAction(e);
        }
        // The group's exclusiveness is lifted while the marks are copied, so both can also be off.
        // If both commands are checked, only the first entry shows a mark.
        const auto zeigen = [a1, a2, e1, e2, gruppe] {
            gruppe->setExclusive(false);
            e1->setChecked(a1->isChecked());
            e2->setChecked(!a1->isChecked() && a2->isChecked());
            gruppe->setExclusive(true);
        };
        zeigen();
        for (TVeskAction *a : {a1, a2})
            QObject::connect(a, &QAction::changed, Menue, zeigen);
        const auto waehlen = [Menue](QAction *Eintrag, TVeskAction *An, TVeskAction *Aus) {
            // triggered comes from a user's choice and not from setChecked, so copying the marks
            // cannot run a command.
            QObject::connect(Eintrag, &QAction::triggered, Menue, [An, Aus] {
                // The other command is cleared first. In the reverse order both would be checked
                // for a moment, and the entries would briefly show the first one even when the
                // second was chosen.
                Aus->setChecked(false);
                An->setChecked(true);
                if (An->OnExecute)
                    An->OnExecute(An);
            });
        };
        waehlen(e1, a1, a2);
        waehlen(e2, a2, a1);
    };
    if (TVeskAction *a = aclMain->Find(QStringLiteral("AcZLRadioButtonTonart1")); a && dxRibbon) {
        auto *menue = new QMenu(this);
        menue->setObjectName(QStringLiteral("dxrcZLRadioGroupTonart"));
        vorzeichenwahl("AcZLRadioButtonTonart1", "AcZLRadioButtonTonart2", menue);
        dxRibbon->setButtonMenu(a, menue);
    }
    // This finds the menu made for the chord key's spin box above, so it must come after that
    // loop; without that menu the choice for the chords is left out.
    if (auto *akkorde = findChild<QMenu *>(QStringLiteral("dxrcZLSpinEditTonartGEMenue"))) {
        akkorde->addSeparator();
        vorzeichenwahl("AcZLRadioButtonTonart1GE", "AcZLRadioButtonTonart2GE", akkorde);
    }

    // --- word processor: the font name and size boxes of the ribbon. A
    // chosen entry becomes the command's value and the command runs; the
    // command's changes show in the boxes.
    TVeskAction *schriftname = aclMain->Find(QStringLiteral("AcVZSchriftname"));
    TVeskAction *schriftgroesse = aclMain->Find(QStringLiteral("AcVZSchriftgroesse"));
    // Missing ribbon, tab or group all end in -1, and then neither box is built.
    const int textvTab = dxRibbon ? dxRibbon->tabIndex(QStringLiteral("Textverarbeitung")) : -1;
    const int formatGruppe =
        textvTab >= 0 ? int(dxRibbon->groupCaptions(textvTab).indexOf(QStringLiteral("Format")))
                      : -1;
    if (schriftname && schriftgroesse && formatGruppe >= 0) {
        auto *name = new QFontComboBox(this);
        name->setObjectName(QStringLiteral("dxBarFontNameComboVZSchriftname"));
        QObject::connect(name, &QFontComboBox::currentFontChanged, this,
                         [this, schriftname](const QFont &Schrift) {
                             // The flag stops the handler from entering itself when running the
                             // command changes the font box again. It must be cleared on every way
                             // out, or the box would stop responding.
                             if (MFD->dxBarFontNameComboVZSchriftnameCurChangeBlock)
                                 return;
                             MFD->dxBarFontNameComboVZSchriftnameCurChangeBlock = true;
                             schriftname->SetXValueStr(Schrift.family());
                             if (schriftname->OnExecute)
                                 schriftname->OnExecute(schriftname);
                             MFD->dxBarFontNameComboVZSchriftnameCurChangeBlock = false;
                         });
        schriftname->OnChange = [schriftname, name](TVeskAction *) {
            const QSignalBlocker sperre(name);
            // An empty name leaves the box as it is, since it has no blank state to show.
            if (!schriftname->XValueStr().isEmpty())
                name->setCurrentFont(QFont(schriftname->XValueStr()));
        };
        auto *groesse = new QComboBox(this);
        groesse->setObjectName(QStringLiteral("dxBarComboVZSchriftgroesse"));
        // Sizes outside the list can be typed but are not added to it. This must precede the use
        // of lineEdit below, which is null for a box that is not editable.
        groesse->setEditable(true);
        groesse->setInsertPolicy(QComboBox::NoInsert);
        for (int g : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
            groesse->addItem(QString::number(g));
        const auto groesseUebernehmen = [schriftgroesse, groesse] {
            const QString t = groesse->currentText();
            // The box is blank when the command's size is 0 or less, so leaving a blank box must
            // not set a size.
            if (t.trimmed().isEmpty())
                return;
            schriftgroesse->SetXValueInt(StrToIntTrim(t));
            if (schriftgroesse->OnExecute)
                schriftgroesse->OnExecute(schriftgroesse);
        };
        // activated covers an entry picked from the list, editingFinished a typed size confirmed
        // with Enter or by leaving the field.
        QObject::connect(groesse, &QComboBox::activated, this, groesseUebernehmen);
        QObject::connect(groesse->lineEdit(), &QLineEdit::editingFinished, this,
                         groesseUebernehmen);
        schriftgroesse->OnChange = [schriftgroesse, groesse](TVeskAction *) {
            const QSignalBlocker sperre(groesse);
            const int g = schriftgroesse->XValueInt();
            groesse->setEditText(g > 0 ? QString::number(g) : QString());
        };
        for (auto [a, w] : {std::pair<TVeskAction *, QWidget *>{schriftname, name},
                            std::pair<TVeskAction *, QWidget *>{schriftgroesse, groesse}}) {
            // The boxes are separate widgets and do not follow the command by themselves, so its
            // enabled state is copied on each change and once at the start.
            QObject::connect(a, &QAction::changed, w, [a = a, w = w] { w->setEnabled(a->isEnabled()); });
            w->setEnabled(a->isEnabled());
            dxRibbon->addWidget(textvTab, formatGruppe, w);
        }
    }

    // --- songs: the key and chord choices hand the command to the song window
    for (const char *n : {"AcZLRadioButtonTonart1", "AcZLRadioButtonTonart2"})
        if (TVeskAction *a = aclMain->Find(QString::fromLatin1(n)))
            a->OnExecute = [this](TVeskAction *Sender) {
                // A song window gets the command through StandardAktion. Elsewhere the notice
                // appears only if GlobalLiedVerweisOeffnen is not set; otherwise nothing happens.
                // The sharp and flat entries read OnExecute when they are chosen, so they use this
                // handler although it is assigned after them.
                if (MF->GetActiveContainer().Act == actLied)
                    StandardAktion(Sender);
                else if (!GlobalLiedVerweisOeffnen)
                    NochNichtVerfuegbar(QStringLiteral("Die Liedbearbeitung"));
            };
}
