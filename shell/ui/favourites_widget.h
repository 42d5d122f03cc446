#pragma once
// The favourites side widget: the folder of passage lists and its files.
// A passage list opens as a result in a target the user picks, text and map
// files in their windows, folders in the view; other documents go to the
// desktop's opener only when they are of a known document kind.
#include "shell/ui/widget_framework.h"

#include <QString>

class QComboBox;
class QFileSystemWatcher;
class QListWidget;
class QMenu;
class QToolButton;
class TActionList;
class TVeskAction;

class IWidgetFavoriten {
public:
    virtual ~IWidgetFavoriten() = default;
    virtual void SetzeOrdner(const QString &Ordner) = 0;
};

// What a double click on a file does, by its extension.
enum class TFavoritenAktion : uint8_t {
    stellenliste,
    karte,
    textdatei,
    ordner,
    dokument, // the desktop's opener
    keine,    // programs, scripts and unknown kinds are never started
};
TFavoritenAktion FavoritenAktion(const QString &Pfad);

class TWidgetFavoriten : public TFrameWidgetBase, public IWidgetFavoriten {
    Q_OBJECT
public:
    explicit TWidgetFavoriten(QWidget *AOwner);
    void AfterConstruction() override;

    QComboBox *cxShellComboBox = nullptr;
    QToolButton *ButtonShowFolder = nullptr;
    QListWidget *cxShellListView = nullptr;
    TActionList *ActionListFavoriten = nullptr;
    QMenu *dxBarPopupMenuWgFavoriten = nullptr;

    void SetzeOrdner(const QString &Ordner) override;
    // The folder the list shows.
    QString Ordner() const { return FOrdner; }
    void OrdnerZeigen(const QString &Ordner);
    // The path of the one selected item; empty unless exactly one is selected.
    QString AusgewaehlterPfad() const;
    // Double click or Enter on an item.
    void OeffneDatei(const QString &Pfad);
    TVeskAction *Befehl(const QString &Name) const;

    TWidgetType WgTyp() const override { return wtFavoriten; }
    TActiveContainerTyp WgActiveContainerTyp() const override { return actFavoriten; }
    QString WgFormname() const override { return QStringLiteral("TFavoritenForm"); }
    int WgIconIndex() const override { return 0; }
    void WgActionsAktualisieren() override;

    enum Ansicht { grosseSymbole, kleineSymbole, liste, details };
    Ansicht GetAnsicht() const { return FAnsicht; }

private:
    void fuellen();
    void ansichtSetzen(Ansicht A);
    void zielOeffnen(int Ziel);

    QString FWurzel;
    QString FOrdner;
    Ansicht FAnsicht = liste;
    QFileSystemWatcher *FWaechter = nullptr;
};

void RegistriereFavoritenWidget();
