#pragma once
// The contract between the settings dialog and its pages: the dialog hands a
// page its data with SetzeDaten, the page writes its controls back with
// Uebernehmen, and every user change is reported through OnKfgChanged so
// that the dialog can apply at once.

#include <QFrame>

#include <cstdint>
#include <functional>

class TDimensions;
class TKnfData;
class QWidget;

// One value per kind of page; the ordinal is stored in the settings
// ("kiKfgLastOpen") and gives the help context, so the order is fixed.
enum TNodeTyp : uint8_t {
    ntProgrammstart,
    ntStellenangabe,
    ntVerweisauswertungOpt,
    ntVerweisauswertungTxt,
    ntBenutzeroberflaeche,
    ntSymbolleisten,
    ntSchaltflaechen,
    ntNeu,
    ntHebraeisch,
    ntSynopse,
    ntTextanzeige,
    ntDarstellBereich1,
    ntDarstellBereich2,
    ntDarstellBereich3,
    ntDiagramm,
    ntDarstellEinzel,
    ntHervorhebung,
    ntTransfer,
    ntInfoVerweise,
    ntKarteVorlagen,
    ntKarteSonstiges,
    ntDruckeinstellungen,
    ntLiedGesamt,
    ntLiedAllgemein,
    ntLiedVorlagen,
    ntLiedLayout,
    ntLiedStimmen,
    ntLiedAbstaende,
    ntLiedUmbruch,
    ntLiedSchriften,
    ntLiedSchrift1,
    ntLiedSchrift2,
    ntLiedSchrift3,
    ntLiedSchrift4,
    ntLiedSchrift5,
    ntLiedSchrift6,
    ntLiedSchrift7,
    ntLiedAkkordRegion,
    ntLiedAkkordForm,
    ntVerzeichnisse,
    ntVerzeichnisseText,
    ntSonstiges,
    ntOnline,
    ntReihenfolgenGesamt,
    ntLiedGroessen,
    ntNix,
};
inline constexpr int kAnzahlNodeTypen = int(ntNix) + 1;

// Passed by value to SetzeDaten and Uebernehmen.
struct TKfgFrameData {
    TKnfData *Kfg = nullptr;             // empty when a piece's layout is edited
    TDimensions *Dimensions = nullptr;   // the song layout record
    int32_t Nr = 1;                      // song font 1 to 7
    int32_t ZusatzTextNr = 0;            // explanatory text, 0 for none
    int32_t Reihenfolge = 0;             // translation order 0 to 3
    int32_t FarbIndex = 0;               // font entry of the font page
};

class TFrameKfgBasis : public QFrame {
    Q_OBJECT
public:
    explicit TFrameKfgBasis(QWidget *Owner = nullptr);
    ~TFrameKfgBasis() override;

    virtual void EnabledUndVisible() {}
    // Keeps the data and applies the language texts again; pages call it
    // first, then fill their controls.
    virtual void SetzeDaten(TKfgFrameData Daten);
    virtual void Uebernehmen(TKfgFrameData Daten) { (void)Daten; }

    TKfgFrameData XKfgFrameData;
    int32_t LiedSchriftANr = 1;
    std::function<void(TFrameKfgBasis *Sender)> OnKfgChanged;

    // Bound to the controls' change and click signals.
    void Change(QObject *Sender = nullptr);
    // The focus left the page: its values go into the settings.
    void FrameExit();

protected:
    // Text fields below the page get no context menu; pages call it once
    // their controls exist.
    void KontextmenuesUnterdruecken();

private:
    bool FHatFokus = false;
    QMetaObject::Connection FFokus;
};

// The page class of a node type, created with the page panel as owner;
// nullptr for a type without a page. Each group of pages answers for its
// own types and nullptr for the others.
TFrameKfgBasis *ErzeugeKfgSeite(TNodeTyp Typ, QWidget *Owner);
TFrameKfgBasis *ErzeugeKfgSeiteAllgemein(TNodeTyp Typ, QWidget *Owner);   // start, surface, references
TFrameKfgBasis *ErzeugeKfgSeiteDarstellung(TNodeTyp Typ, QWidget *Owner); // display, export
TFrameKfgBasis *ErzeugeKfgSeiteLied(TNodeTyp Typ, QWidget *Owner);        // songs
TFrameKfgBasis *ErzeugeKfgSeiteSonstige(TNodeTyp Typ, QWidget *Owner);    // maps, print, folders, online
