#pragma once
// The contents side widget: every loaded edition in a tree, in groups the
// user makes, each expanding into its help and its table of contents or
// books; a node opens in a target the user picks.
#include "core/configuration_record.h"
#include "shell/ui/widget_framework.h"

#include <QStringList>
#include <QTreeWidget>
#include <functional>

class QMenu;
class QToolBar;
class TActionList;
class TVeskAction;

enum TNodeTyp : uint8_t {
    ihNix,
    ihKategorie,
    ihTextausgabe,
    ihHelp,
    ihInhalt0,
    ihInhaltN,
    ihBuch,
    ihKapitel,
    ihVers,
    ihXHelp
};

// The target commands of the side widgets: the command that opens once,
// the one that sets the default (nullptr: none) and the target code.
struct TZielBefehl {
    const char *einmal;
    const char *vorgabe;
    int ziel;
};
extern const TZielBefehl kZielBefehle[7];
// Word-processor, external and side-window targets show only where they exist.
bool ZielBefehlSichtbar(int Ziel, bool IntTextv, bool ExtTextv, bool AktNfTxt);

// A command of a side widget's own list, with its data from the command of
// the same name in the data module.
TVeskAction *SeitenBefehl(TActionList *Liste, const char *Name, std::function<void()> Handler);
// The target commands of a list side widget: the once-commands open in
// their target, the default commands store theirs in Vorgabe; and the three
// combinations with the shown passage list (12 union, 13 intersection, 14
// difference).
void SeitenZielBefehle(TActionList *Liste, const std::function<void(int Ziel)> &Oeffnen,
                       TKfgIntegers Vorgabe, const std::function<void()> &Aktualisieren);
void SeitenVerknuepfungsBefehle(TActionList *Liste,
                                const std::function<void(int Code)> &Verknuepfen);
// Enter and Return on a control run Aktion.
void EnterTasteBinden(QWidget *Control, std::function<void()> Aktion);
// Enabled, checked by the default target and shown where the target exists.
void ZielBefehleAktualisieren(TActionList *Liste, bool Enabled, int Vorgabe, bool IntTextv,
                              bool ExtTextv, bool AktNfTxt);

enum TInhaltMode : uint8_t { imInhalt, imEinzelauswahl, imMehrfachauswahl };

// Where a dropped node goes relative to the node under the mouse.
enum class TAblageModus : uint8_t { davor, alsKind, dahinter };

struct TInhaltNodeData {
    uint8_t ImageIndex = 0;
    TNodeTyp Typ = ihNix;
    int32_t BibNr = 0;
    TStelle Stelle = kStelleUndefiniert;
    QString Caption;
    QString Ziel;
};

class IWidgetInhalt {
public:
    virtual ~IWidgetInhalt() = default;
    virtual void Aktualisieren() = 0;
    virtual TActionList *HoleActionList() const = 0;
    virtual QStringList GetLines() = 0;
    virtual std::function<void()> GetOnChanged() const = 0;
    virtual bool GetSymbolleisteVisible() const = 0;
    virtual bool GetVfgAktNfTxt() const = 0;
    virtual bool GetVfgExtTextv() const = 0;
    virtual bool GetVfgIntTextv() const = 0;
    virtual int GetZielDefault() const = 0;
    virtual void SetLines(const QStringList &Lines) = 0;
    virtual void SetOnChanged(const std::function<void()> &OnChanged) = 0;
    virtual void SetSymbolleisteVisible(bool V) = 0;
    virtual void SetVfgAktNfTxt(bool V) = 0;
    virtual void SetVfgExtTextv(bool V) = 0;
    virtual void SetVfgIntTextv(bool V) = 0;
    virtual void SetZielDefault(int Ziel) = 0;
};

class TWidgetInhalt : public TFrameWidgetBase, public IWidgetInhalt {
    Q_OBJECT
public:
    explicit TWidgetInhalt(QWidget *AOwner);
    void AfterConstruction() override;

    QTreeWidget *VST2 = nullptr;
    TActionList *ActionListInhalt = nullptr;
    QToolBar *dxBarManagerWgInhalt = nullptr;
    QMenu *dxBarPopupMenuWgInhalt = nullptr;
    TInhaltMode InhaltMode = imInhalt;

    // --- IWidgetInhalt
    void Aktualisieren() override;
    TActionList *HoleActionList() const override { return ActionListInhalt; }
    QStringList GetLines() override;
    std::function<void()> GetOnChanged() const override { return FOnChanged; }
    bool GetSymbolleisteVisible() const override;
    bool GetVfgAktNfTxt() const override { return FVfgAktNfTxt; }
    bool GetVfgExtTextv() const override { return FVfgExtTextv; }
    bool GetVfgIntTextv() const override { return FVfgIntTextv; }
    int GetZielDefault() const override { return FZielDefault; }
    void SetLines(const QStringList &Lines) override;
    void SetOnChanged(const std::function<void()> &OnChanged) override { FOnChanged = OnChanged; }
    void SetSymbolleisteVisible(bool V) override;
    void SetVfgAktNfTxt(bool V) override;
    void SetVfgExtTextv(bool V) override;
    void SetVfgIntTextv(bool V) override;
    void SetZielDefault(int Ziel) override;

    // --- widget hooks
    TWidgetType WgTyp() const override { return wtInhalt; }
    TActiveContainerTyp WgActiveContainerTyp() const override { return actInhalt; }
    QString WgFormname() const override { return QStringLiteral("TInhaltForm"); }
    int WgIconIndex() const override { return 0; }
    void WgActionsAktualisieren() override;
    void WgFocusErhalten() override;
    void WgFocusVerlust() override;

    // The node data of a tree item; nullptr for none.
    static TInhaltNodeData *Daten(QTreeWidgetItem *Item);
    TVeskAction *Befehl(const QString &Name) const;
    // Opens a node in a target (1 to 7).
    void KnotenOeffnen(QTreeWidgetItem *Item, int Ziel);
    // Builds the children of an edition node once.
    void KinderAufbauen(QTreeWidgetItem *Item);

    // Drag and drop inside the tree: groups go above or below a top-level
    // node, editions on, above or below a group and above or below an edition.
    static bool AblageErlaubt(QTreeWidgetItem *Quelle, QTreeWidgetItem *Ziel, TAblageModus Modus);
    // Moves (or with Kopieren copies) the nodes in tree order; false when
    // nothing could be placed.
    bool Ablegen(QList<QTreeWidgetItem *> Knoten, QTreeWidgetItem *Ziel, TAblageModus Modus,
                 bool Kopieren);
    // The popup menu of the tree at a position of the tree's viewport.
    void PopupZeigen(const QPoint &Pos);

private:
    void befehleAnlegen();
    QTreeWidgetItem *neuerKnoten(QTreeWidgetItem *Eltern, const TInhaltNodeData &D,
                                 bool MitKindern);
    QTreeWidgetItem *werkKnoten(QTreeWidgetItem *Eltern, uint8_t U);
    void inhaltsverzeichnis(QTreeWidgetItem *Item, uint8_t U);
    void buchliste(QTreeWidgetItem *Item, uint8_t U);
    int vorkommen(int32_t BibNr) const;
    void geaendert();
    void popupAktualisieren();
    QList<QTreeWidgetItem *> sichtbareOben() const;
    void beiseiteKnoten(QTreeWidgetItem *Eltern, int32_t BibNr);
    void loeschen();
    void enter();

    QStringList FLines;
    int FZielDefault = 1;
    bool FVfgIntTextv = false;
    bool FVfgExtTextv = false;
    bool FVfgAktNfTxt = false;
    bool FImEditieren = false;
    std::function<void()> FOnChanged;
};

void RegistriereInhaltWidget();
