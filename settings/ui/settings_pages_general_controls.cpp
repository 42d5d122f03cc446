/*
 * Creates the named widgets that settings pages are assembled from and converts between QColor and
 * the packed integer colours of the settings. Each builder gives its widget a Qt parent, appends
 * it to the layout passed in and returns a raw pointer, so the parent owns the widget and the
 * caller must not delete it. FarbeWaehlen, HintergrundSetzen and Hintergrund share one pair of
 * conversions, so a 24-bit colour set on a field is read back as the same number.
 */
#include "settings/ui/settings_pages_general_controls.h"

#include "core/ui/form_localisation_ui.h"
#include "settings/ui/language_text.h"
#include "shell/ui/main_form_dialogs.h"
#include "wordproc/ui/tav_radio_panel.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

namespace kfgseiten {

QLabel *Erklaerung(QWidget *Seite, QBoxLayout *Layout, int32_t Nr, const QString &Vorgabe)
{
    auto *l = new QLabel(SprachtextOderVorgabe(Nr, Vorgabe), Seite);
    l->setObjectName(QStringLiteral("LabelErklaerung"));
    l->setProperty(kTagEigenschaft, Nr);
    l->setWordWrap(true);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMargin(6);
    Layout->addWidget(l);
    return l;
}

QCheckBox *KontrollKaestchen(QWidget *Eltern, QBoxLayout *Layout, const char *Name,
                             const QString &Text)
{
    auto *c = new QCheckBox(Text, Eltern);
    c->setObjectName(QString::fromLatin1(Name));
    Layout->addWidget(c);
    return c;
}

QPushButton *Knopf(QWidget *Eltern, QBoxLayout *Layout, const char *Name, const QString &Text)
{
    auto *b = new QPushButton(Text, Eltern);
    b->setObjectName(QString::fromLatin1(Name));
    // Inside a QDialog push buttons are auto-default, so without this Enter could press the button
    // instead of the dialog's default one.
    b->setAutoDefault(false);
    Layout->addWidget(b);
    return b;
}

TTavRadioPanel *RadioGruppe(QWidget *Eltern, QBoxLayout *Layout, const char *GruppenName,
                            const QString &Titel, const char *PanelName,
                            std::initializer_list<std::pair<int, QString>> Knoepfe,
                            QGroupBox **Gruppe, bool Nebeneinander)
{
    auto *g = new QGroupBox(Titel, Eltern);
    g->setObjectName(QString::fromLatin1(GruppenName));
    auto *gl = new QVBoxLayout(g);
    auto *p = new TTavRadioPanel(g);
    p->setObjectName(QString::fromLatin1(PanelName));
    QBoxLayout *pl = Nebeneinander ? static_cast<QBoxLayout *>(new QHBoxLayout(p))
                                   : static_cast<QBoxLayout *>(new QVBoxLayout(p));
    pl->setContentsMargins(0, 0, 0, 0);
    // Object names count from 1 in list order, independent of Nummer: a panel P with the numbers 5
    // and 9 gets PRadio1 and PRadio2.
    int i = 1;
    for (const auto &[nummer, text] : Knoepfe) {
        auto *b = new TTavRadioButton(text, p);
        b->setObjectName(QString::fromLatin1(PanelName) + QStringLiteral("Radio")
                         + QString::number(i++));
        b->Nummer = nummer;
        pl->addWidget(b);
    }
    gl->addWidget(p);
    Layout->addWidget(g);
    if (Gruppe)
        *Gruppe = g;
    return p;
}

uint32_t FarbeAusQColor(const QColor &Farbe)
{
    // Red is the lowest byte: red 255, green 128, blue 0 gives 255 + 128 x 256 = 33023. Alpha is
    // dropped.
    return uint32_t(Farbe.red()) | (uint32_t(Farbe.green()) << 8) | (uint32_t(Farbe.blue()) << 16);
}

QColor QColorAusFarbe(uint32_t Farbe)
{
    return QColor(int(Farbe & 0xFF), int((Farbe >> 8) & 0xFF), int((Farbe >> 16) & 0xFF));
}

bool FarbeWaehlen(QWidget *Eltern, uint32_t &Farbe)
{
    QColorDialog dlg(QColorAusFarbe(Farbe), Eltern);
    dlg.setObjectName(QStringLiteral("ColorDialog"));
    const int ergebnis = GlobalDialogAusfuehren ? GlobalDialogAusfuehren(dlg) : dlg.exec();
    if (ergebnis != QDialog::Accepted)
        return false;
    // selectedColor is set only when the dialog itself is accepted. A runner may report Accepted
    // without that, and then the colour currently shown counts.
    const QColor c = dlg.selectedColor().isValid() ? dlg.selectedColor() : dlg.currentColor();
    if (!c.isValid())
        return false;
    Farbe = FarbeAusQColor(c);
    return true;
}

void HintergrundSetzen(QWidget *Feld, uint32_t Farbe)
{
    if (!Feld)
        return;
    QPalette p = Feld->palette();
    const QColor c = QColorAusFarbe(Farbe);
    // Base is the role that Hintergrund reads back; Window is what autoFillBackground paints for
    // plain widgets such as labels.
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    Feld->setPalette(p);
    Feld->setAutoFillBackground(true);
}

uint32_t Hintergrund(const QWidget *Feld)
{
    // A null field gives 0, which is also the value of black.
    return Feld ? FarbeAusQColor(Feld->palette().color(QPalette::Base)) : 0;
}

} // namespace kfgseiten
