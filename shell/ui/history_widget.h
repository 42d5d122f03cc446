#pragma once
// The history side widget: every result the program showed since its start,
// newest last; an entry shows again in a target, combines with the shown
// passage list or is saved as a passage-list file.
#include "shell/ui/widget_framework.h"
#include "shell/ui/window_communication.h"
#include "textengine/lists/search_result.h"

#include <QStringList>
#include <vector>

class QListWidget;
class QMenu;
class QPoint;
class TActionList;
class TVeskAction;

class TVerlaufsListe {
public:
    TVerlaufsListe() = default;
    void Add(const IErgebnis &Erg);
    QStringList ListStr;
    std::vector<IErgebnisPtr> ListErg;
};

class IWidgetVerlauf {
public:
    virtual ~IWidgetVerlauf() = default;
    virtual void Hinzufuegen(const IErgebnis &Erg) = 0;
};

class TWidgetVerlauf : public TFrameWidgetBase, public IWidgetVerlauf {
    Q_OBJECT
public:
    explicit TWidgetVerlauf(QWidget *AOwner);
    void AfterConstruction() override;

    QListWidget *ListBox = nullptr;
    TVerlaufsListe VerlaufsListe;
    TActionList *ActionListVerlauf = nullptr;
    QMenu *dxBarPopupMenuWgVerlauf = nullptr;

    void Hinzufuegen(const IErgebnis &Erg) override;
    TWidgetType WgTyp() const override { return wtVerlauf; }
    TActiveContainerTyp WgActiveContainerTyp() const override { return actVerlauf; }
    QString WgFormname() const override { return QStringLiteral("TVerlaufForm"); }
    int WgIconIndex() const override { return 0; }
    // The main window passes every result it shows.
    void WgSetzeErgebnis(IErgebnis *E) override;
    void WgActionsAktualisieren() override;
    TVeskAction *Befehl(const QString &Name) const;
    // A right click: the entry under the mouse (a point of the list) becomes
    // the selected one, then the popup opens there.
    void PopupZeigen(const QPoint &Pos);

private:
    IErgebnisPtr auswahl() const;
    void anzeigen(int Ziel);
};

void RegistriereVerlaufWidget();
