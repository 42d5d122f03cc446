#pragma once
// The command refresh for the active container: which window the ribbon
// commands act on, the entries of the availability table that follow it,
// the navigation captions, and handing the state of the active widget's
// commands to the main window's commands and bars.
//
// The refresh reaches the main window only through ISymbolHost, which the
// main-window logic implements; what a host leaves at its default does
// nothing, so a partial main window can still refresh its commands.
#include "shell/availability.h"
#include "shell/ui/main_form_data.h"

#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QToolButton;
class QWidget;

class ISymbolHost {
public:
    virtual ~ISymbolHost() = default;

    // The shared state: Running, Symbolsatz, Last, Akt, the main handler.
    virtual TMainFormData &MFD() = 0;
    virtual QWidget *MainForm() = 0;

    // One update bracket of the bar manager; the end runs on every path.
    virtual void BarBeginUpdate() {}
    virtual void BarEndUpdate() {}
    // False before the Bible handler exists (GlobalBibHandler by default).
    virtual bool BibHandlerDa() const;
    // The control that has the focus, or nullptr (the main form is used then).
    virtual QWidget *ScreenActiveControl() const;
    virtual bool EingabehilfeSichtbar() const { return false; }

    virtual void FensterleisteAktualisieren() {}
    virtual void FkSetFunktionenVoll() {}
    virtual void FenstermenueEntfernen() {}
    virtual bool MdiChildDa() const { return false; }
    // The widgets of the MDI children, the active child's first (nullptr when none).
    virtual std::vector<IWidget *> MdiWidgets() const { return {}; }
    virtual IWidget *AktiverMdiWidget() const { return nullptr; }
    // The input frame of the main window; the input line's controls stand for it.
    virtual QWidget *Eingabeframe() const { return nullptr; }
    virtual TActionhandler *EingabeframeActionhandler() const { return nullptr; }
    // The side widgets whose commands follow the kind (contents, favourites,
    // history, side text display, the side frame's picture and HTML
    // widgets, side map, side text information); missing ones are left out.
    virtual std::vector<IWidget *> SeitenWidgets() const { return {}; }
    // The slot of the work chosen in the ribbon's edition choice, 0 for none.
    virtual uint8_t EditionswahlSlot() const { return 0; }
    // The command of the main window of that name (the ten navigation commands).
    virtual TVeskAction *MainFormAction(const QString &Name) const;

    virtual void FkDoComponentsTB() {}
    // Every bar whose tag is not -1 takes the state of its items' commands.
    virtual void BarsAnhandActions() {}
    virtual void SchriftnameboxEnabled(bool) {}
    virtual void UpdateSymbolleisten() {}
    // "dxBarNotizenHervorhebung", "dxBarExportFormat".
    virtual void BarSichtbar(const QString &Name, bool Visible) {}
    virtual bool NebenfensterTextSichtbar() const { return false; }
    virtual void FkSetzeVorlagenSchaltflaechen(const TStil *Stil) {}
    virtual void HandleContexts(const TActControlInfo &OldInfo, const TActControlInfo &NewInfo) {}
};

// The kind and control of the window the focus is in.
void GetActiveContainer(const ISymbolHost &Host, TActiveContainerTyp &Act, QWidget *&WinControl);
void GetActiveContainerPrim(const ISymbolHost &Host, TActiveContainerTyp &Act, QWidget *&WinControl,
                            QWidget *Control);
// The control's widget, or nullptr.
IWidget *WidgetVonControl(QWidget *Control);

// The symbol set of the passage's work: 1 Bible (book, chapter, verse), 2
// numbers, 3 letters, 4 blocks; 1 with error 15 for a slot beyond the
// loaded works.
uint8_t SymbolsatzVonWerk(const TStelle &St);

struct TNavigationsAktion {
    const char *Name;
    int Nummer;     // 1..10
    int Textoffset; // -1: the caption stays
};
// The ten navigation commands in the order of the data model.
const std::array<TNavigationsAktion, 10> &NavigationsAktionen();
// Caption text number 1001000 + 10 * Symbolsatz + Textoffset; the hint
// number is 100 higher.
int NavigationsTextNummer(uint8_t Symbolsatz, int Textoffset);
// The theme icon of navigation command Nummer.
QString NavigationsIconName(int Nummer, uint8_t Symbolsatz, int Sprache, int SymbolDesign);
// Icon, caption and hint of a navigation command and of its parent.
void NavigationsSymbolSetzen(TVeskAction *Action, int Nummer, int Textoffset, uint8_t Symbolsatz);

// The refresh for the active container. It alone records the container in
// MFD().Last (others may only clear it); a control gone since then is never
// touched and reaches the ribbon contexts as actDestroyed.
void UpdateSymbole(ISymbolHost &Host, bool MitDialog);
// The refresh that recomputes everything, as if the program were running.
void UnbedingtUpdateSymbole(ISymbolHost &Host, bool MitDialog);

// The window bar: when the active MDI child's widget has a button there,
// every button is down exactly when it is that one.
void FensterleisteAktualisieren(const std::vector<QAbstractButton *> &Buttons,
                                const IWidget *AktiverMdiWidget);

// A control or a bar item takes the command's state.
void UebernehmeAction(TVeskAction *Action, QWidget *Control);
void UebernehmeAction(TVeskAction *Action, QToolButton *Item);
// Every command of the main window's list that has a parent becomes the
// parent's main-window command.
void AktionenSetzenAcDmMainFmAction(TActionList *aclMain);
// Runs the command of the container of the last refresh whose parent is the
// sender's parent; exceptions are swallowed.
void StandardAktion(ISymbolHost &Host, TVeskAction *Sender);

// "1. Name" ("&" before the number up to 9) and "Darstellungsformat: 1. Name";
// an empty name reads "<unbelegt>".
QString VorlagenActionCaption(int Nr, const QString &Vorlagenname);
QString VorlagenActionHint(int Nr, const QString &Vorlagenname);
// The captions and hints of the 18 template commands "AcAVorlage01" ..
// "AcAVorlage18" in every handler given, from the templates of the
// configuration.
void SetzeCaptionVonVorlagenActions(const std::vector<TActionhandler *> &Handler);
// Stores a bar item's visibility under its command's settings number.
void LinkChanged(TVeskAction *Action, bool Visible);
