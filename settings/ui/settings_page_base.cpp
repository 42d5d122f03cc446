/*
 * Shared behaviour of the settings pages and the choice of a page for a node type. SetzeDaten
 * stores the record that FrameExit later hands to Uebernehmen, so until it runs a focus loss
 * passes default data with null pointers.
 */
#include "settings/ui/settings_page_base.h"

#include "core/ui/form_localisation_ui.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

TFrameKfgBasis::TFrameKfgBasis(QWidget *Owner)
    : QFrame(Owner)
{
    // A page the user leaves keeps its changes: the focus moving out of it
    // writes its controls back.
    FFokus = QObject::connect(qApp, &QApplication::focusChanged, this,
                              [this](QWidget *, QWidget *Neu) {
                                  const bool drin = Neu && isAncestorOf(Neu);
                                  // Moving between two controls of the page writes nothing; a null
                                  // Neu, as when the application loses focus, counts as leaving.
                                  if (FHatFokus && !drin)
                                      FrameExit();
                                  FHatFokus = drin;
                              });
}

TFrameKfgBasis::~TFrameKfgBasis()
{
    // ~QWidget can still move the focus, after this class's members are gone.
    QObject::disconnect(FFokus);
}

void TFrameKfgBasis::SetzeDaten(TKfgFrameData Daten)
{
    XKfgFrameData = Daten;
    LokalisiereKomponenten(this, 0);
}

void TFrameKfgBasis::Change(QObject *Sender)
{
    (void)Sender;
    if (OnKfgChanged)
        OnKfgChanged(this);
}

void TFrameKfgBasis::FrameExit()
{
    Uebernehmen(XKfgFrameData);
}

void TFrameKfgBasis::KontextmenuesUnterdruecken()
{
    // NoContextMenu defers to the parent, so a spin box needs it as well as its inner line edit.
    for (QWidget *w : findChildren<QWidget *>()) {
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QTextEdit *>(w)
            || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            w->setContextMenuPolicy(Qt::NoContextMenu);
    }
}

TFrameKfgBasis *ErzeugeKfgSeite(TNodeTyp Typ, QWidget *Owner)
{
    // The first group returning a page ends the search.
    for (auto *fabrik : {ErzeugeKfgSeiteAllgemein, ErzeugeKfgSeiteDarstellung,
                         ErzeugeKfgSeiteLied, ErzeugeKfgSeiteSonstige}) {
        if (TFrameKfgBasis *s = fabrik(Typ, Owner))
            return s;
    }
    return nullptr;
}
