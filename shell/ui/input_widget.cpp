/*
 * A frame widget with no content of its own stands in for the input line, so that code asking the
 * active widget for its passage gets the work chosen there.
 */
#include "shell/ui/input_widget.h"

#include "shell/input_line_work.h"
#include "shell/ui/contents_widget.h"
#include "shell/ui/favourites_widget.h"
#include "shell/ui/history_widget.h"
#include "shell/ui/html_widget.h"
#include "shell/ui/text_display_widget.h"

TActionList *TWidgetEingabe::HauptBefehle = nullptr;

TWidgetEingabe::TWidgetEingabe(QWidget *AOwner) : TFrameWidgetBase(AOwner)
{
    setObjectName(QStringLiteral("WidgetEingabe"));
    HelpContext = 12094;
    resize(width(), 238);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(13);
    setFont(f);
}

void TWidgetEingabe::AfterConstruction()
{
    TFrameWidgetBase::AfterConstruction();
    if (HauptBefehle && GetWgActionhandler())
        GetWgActionhandler()->AddList(HauptBefehle);
}

TStelle TWidgetEingabe::WgAktStelle() const
{
    // Only U is filled in, so callers can take the work from this but no place within it.
    TStelle s = kStelleUndefiniert;
    s.U = EingabeleisteUebers();
    return s;
}

void RegistriereTextfensterWidgets()
{
    // Must come first: GlobalWidgetFactory is dereferenced by the next statement, so the factory
    // has to exist by then.
    WidgetFactorySicherstellen();
    GlobalWidgetFactory->RegisterWidgetClass(
        wtEingabe, [](QWidget *o) -> TFrameWidgetBase * { return new TWidgetEingabe(o); });
    RegistriereTextanzeigeWidget();
    RegistriereInhaltWidget();
    RegistriereVerlaufWidget();
    RegistriereFavoritenWidget();
    RegistriereHtmlWidget();
}
