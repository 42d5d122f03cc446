#pragma once
// The settings dialog: a tree of setting pages, the page of the selected
// node and, optionally, the settings assistant in a third column. It decides
// which pages exist, creates each page on first use, applies on demand or at
// once, tells the main window what to refresh and on cancel brings the
// settings back to their state at opening.
#include "core/song_dimensions.h"
#include "settings/ui/settings_page_base.h"
#include "shell/ui/base_forms.h"
#include "shell/ui/window_communication.h"

#include <QString>
#include <QTreeWidgetItem>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class TFrameKfgAssistent;
class TKnfData;
class TKnfLowData;

// What every tree node carries.
class TKfgNodeData {
public:
    static TKfgNodeData CreateTyp(TNodeTyp Typ, const QString &Bez);
    static TKfgNodeData CreateTypFarbe(TNodeTyp Typ, int32_t FarbIndex, const QString &Bez);

    TNodeTyp Typ = ntNix;
    int32_t FarbIndex = 0;
    QString Bez;
    int32_t Reihenfolge = 0;
    int32_t ZusatzTextNr = 0;
};

// A tree node owns its data, so deleting the node frees it.
class TKfgNode : public QTreeWidgetItem {
public:
    explicit TKfgNode(const TKfgNodeData &Daten);
    TKfgNodeData Data;
};

// The page name of a node in the settings assistant: the node type without
// "nt", and for the font and colour nodes the name of their entry; empty
// for an entry without one.
QString NodeTypAsString(TNodeTyp Typ, int32_t FarbIndex);

// Makes a page for a node type; the page groups' factory unless a test
// puts its own pages in.
extern std::function<TFrameKfgBasis *(TNodeTyp Typ, QWidget *Owner)> GlobalKfgSeiteErzeugen;
// Whether Ctrl and Shift are both held, which allows the beta page.
extern std::function<bool()> GlobalKfgBetaTastenGedrueckt;

class TKonfigurationDlg : public TDialogForm {
    Q_OBJECT
public:
    explicit TKonfigurationDlg(QWidget *Owner = nullptr);
    ~TKonfigurationDlg() override;

    void FormShow();
    void BitBtnUebernehmenClick(QObject *Sender);
    void OKBtnClick(QObject *Sender);
    void Aktualisieren(QObject *Sender);
    void cxTreeView1Change(QTreeWidgetItem *Node);
    void FormClose(int ModalResult);
    void AcDlgHilfeExecute();

    // The link to the settings assistant.
    void BtnAssistentClick();
    void KfgAssistentChange(const QString &KfgSeite, bool Rueckwaerts);
    QString KfgSeitePruefen(const QString &KfgSeite, bool Rueckwaerts, int32_t &FarbIndex);
    TKfgNode *SucheNodeS(const QString &KfgSeite, int32_t FarbIndex) const;
    TKfgNode *SucheNode(TNodeTyp Typ) const;
    void AssistentLayout();

    TKnfData *XKfg = nullptr;
    TKnfLowData *XKfgL = nullptr;
    std::function<void(TKonfigurationDlg *Sender)> OnChanged;
    TDimensions *XLiedDimensions = nullptr;
    TDimensions SaveDimensions;
    TKonfigurationsDlgTyp DlgTyp = kdtKfg;
    QString DlgTitelZusatz;

    TNodeTyp AktTyp = ntProgrammstart;
    int32_t AktFarbIndex = 0;
    int32_t AktLiedSchriftNr = 1;
    TKfgNode *AktNode = nullptr;
    TKfgNodeData *AktNodeData = nullptr;
    TFrameKfgBasis *AktFrame = nullptr;
    std::array<TFrameKfgBasis *, kAnzahlNodeTypen> Frames{};
    std::array<bool, kAnzahlNodeTypen> Visible{};
    TKfgNode *LastNode = nullptr;
    TKfgNode *NodeKonfiguration = nullptr;
    TKfgNode *NodeDarstellung = nullptr;
    TKfgNode *NodeReihen = nullptr;
    TKfgNode *NodeSymbole = nullptr;
    TKfgNode *NodeLied = nullptr;
    TKfgNode *NodeHervor = nullptr;
    TKfgNode *NodeKarte = nullptr;
    TKfgNode *NodeTransfer = nullptr;
    TKfgNode *NodeOnline = nullptr;
    TKfgNode *NodeVerzText = nullptr;
    bool AktualisierenEnabled = false;
    bool BlockUebernehmen = false;
    bool cxTreeView1ChangeEnabled = false;

    QTreeWidget *cxTreeView1;
    QWidget *PanelSeite;
    QPushButton *BitBtnOk;
    QPushButton *BitBtnAbbruch;
    QPushButton *BitBtnHilfe;
    QPushButton *BitBtnUebernehmen;
    QCheckBox *CheckBoxAutomatisch;
    QPushButton *BtnAssistent;
    QWidget *PanelAssistent;
    TFrameKfgAssistent *FrameKfgAssistent;

    void done(int r) override;
    // The first showing prepares the dialog before it appears.
    void setVisible(bool visible) override;

private:
    void baumAufbauen();
    TKfgNode *neuerNode(TKfgNode *Parent, const TKfgNodeData &Daten);
    void textartNodes(TKfgNode *Parent, int32_t Versatz);
    // The settings of the program, where the assistant and the last page are kept.
    TKnfLowData *programmKfg() const;

    int32_t FLetzteSeite = 0;
    int32_t FLetzteFarbe = 0;
    bool FGezeigt = false;
    bool FAssistentWechsel = false;
    bool FAngewendet = false; // the main window has seen an Apply
};

// Lets the main window and the song window open the dialog; the program
// calls this once at start-up.
void EinstellungsdialogAnmelden();
