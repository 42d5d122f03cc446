/*
 * Shared building blocks for the dialogs: a dialog sets its help context first, then runs the
 * localisation pass that uses it, and the help button of the button row opens the page of the same
 * number.
 */
#include "bibhandler/ui/dialog_helpers.h"

#include "core/form_localisation.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/ui/form_localisation_ui.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>

QString DlgText(int32_t Nr, const QString &Vorgabe)
{
    const QString s = TLang::HoleStringW(Nr);
    return s.isEmpty() ? Vorgabe : s;
}

void DlgHilfeZeigen(int32_t HelpContext) { TaskDialogHilfeAufrufen(HelpContext, QString()); }

void DlgBildschirmMitte(QWidget *Fenster)
{
    QScreen *screen = Fenster->screen() ? Fenster->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect r = screen->availableGeometry();
    const QSize s = Fenster->frameGeometry().size().isValid() ? Fenster->size()
                                                              : Fenster->sizeHint();
    // Centres in the available area, which leaves out task bars; r.x() and r.y() keep the window
    // on its own monitor. A 400 by 300 window in a 1920 by 1040 area at the origin lands at 760,
    // 370.
    Fenster->move(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2);
}

QPushButton *DlgKnopf(QWidget *Parent, const char *Name, const QString &Text)
{
    auto *b = new QPushButton(Text, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    b->setAutoDefault(false);
    return b;
}

THandlerDialog::THandlerDialog(QWidget *parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void THandlerDialog::SetHelpContext(int32_t Wert)
{
    FHelpContext = Wert;
    setProperty(kHilfeKontextEigenschaft, Wert);
}

// Passes the help context as it stands now, so SetHelpContext has to come first.
void THandlerDialog::Lokalisieren() { LokalisiereKomponenten(this, FHelpContext); }

QHBoxLayout *DlgOkAbbruchHilfe(THandlerDialog *Dlg, QPushButton *Ok, QPushButton *Abbruch,
                               QPushButton *Hilfe)
{
    // The layout has no parent yet; the caller has to add it to the dialog's layout.
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(Ok);
    knoepfe->addWidget(Abbruch);
    knoepfe->addWidget(Hilfe);
    QObject::connect(Ok, &QPushButton::clicked, Dlg, &QDialog::accept);
    QObject::connect(Abbruch, &QPushButton::clicked, Dlg, &QDialog::reject);
    QObject::connect(Hilfe, &QPushButton::clicked, Dlg, [Dlg] { Dlg->HilfeZeigen(); });
    return knoepfe;
}
