/*
 * Gives forms and dialogs their shared behaviour: interface font and translated texts, context
 * help, and the enabling and numbering of controls. Help requests end in one function, which hands
 * them to the help manager or, if there is none, shows a notice. In a dialog F1 searches from the
 * focused control upwards, while a help button uses the form's own context. A dialog run with exec
 * hides the help window first and shows it again in its show event.
 */
#include "shell/ui/base_forms.h"

#include "core/command_line.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "core/ui/form_localisation_ui.h"
#include "shell/ui/data_module.h"
#include "shell/ui/main_form_data.h"
#include "shell/ui/main_form_logic.h"
#include "shell/ui/widget_framework.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QRadioButton>

QPointer<QWidget> GlobalHilfeFenster;

namespace {

// Looks at W alone, without its parents; 0 means none. The two form types answer with their own
// field even when it is 0, whereas a frame with 0 falls through to the property, which reads as 0
// if it was never set.
int32_t eigenerKontext(const QWidget *W)
{
    if (auto *f = qobject_cast<const TLanguageForm *>(W))
        return f->HelpContext;
    if (auto *d = qobject_cast<const TDialogForm *>(W))
        return d->HelpContext;
    if (auto *f = qobject_cast<const TFrameWidgetBase *>(W); f && f->HelpContext != 0)
        return f->HelpContext;
    return W->property(kHilfeKontextEigenschaft).toInt();
}

void formHilfe(int32_t Kontext)
{
    const bool inhalt = QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    HilfeAufrufen(inhalt ? kHilfeInhalt : kHilfeKontext, Kontext);
}

} // namespace

QString SprachFontName()
{
    const QString n = TLang::HoleStringW(70007);
    return n.isEmpty() ? QStringLiteral("Segoe UI") : n;
}

int SprachFontZeichensatz() { return TLang::HoleStringW(70008).toInt(); }

int32_t HilfeKontextVon(const QWidget *Control)
{
    for (const QWidget *w = Control; w; w = w->parentWidget())
        if (const int32_t k = eigenerKontext(w))
            return k;
    return 0;
}

void HilfeAufrufen(int Kind, int Kontext, const QString &Thema)
{
    // The window's request that follows a menu command's (the menu closing)
    // is dropped; a command's negative context names its "cm_" topic.
    auto *mf = dynamic_cast<TMainForm *>(GlobalFensterKomm.get());
    if (mf && mf->MFD) {
        // A context of 11005 sets the flag; if 12095 follows, that request clears it and is
        // dropped, and a second 12095 gets through. Any other context outside 11000 to 11999
        // clears the flag as well.
        if (mf->MFD->InMenuHelp && Kontext >= 12090 && Kontext <= 12099) {
            mf->MFD->InMenuHelp = false;
            return;
        }
        mf->MFD->InMenuHelp = Kontext >= 11000 && Kontext <= 11999;
    }
    QString thema = Thema;
    if (Kontext < 0) {
        const QString befehl = GlobalHilfeIdHandler.HoleName(Kontext);
        if (!befehl.isEmpty())
            thema = befehl;
    }
    if (GlobalHelpManager)
        GlobalHelpManager->HilfeAufrufenData(Kind, Kontext, thema);
    else
        NochNichtVerfuegbar(QStringLiteral("Die Hilfe"), thema);
}

void LoadTextFuer(QWidget *Form, int32_t HelpContext, int32_t Tag)
{
    QFont schrift = Form->font();
    schrift.setFamily(SprachFontName());
    Form->setFont(schrift);
    const int32_t t = TextNummerAnhandTag(HelpContext, 0);
    if (t <= 9999)
        return;
    // With t at 12000 the title is text 12000 and the tool tip text 12001. A negative Tag leaves
    // both alone, but the controls are still localised.
    if (Tag >= 0) {
        const QString caption = TLang::HoleStringW(t);
        if (!caption.isEmpty())
            Form->setWindowTitle(caption);
        // Without a hint text the form shows none.
        Form->setToolTip(TLang::HoleStringW(t + 1));
    }
    LokalisiereKomponenten(Form, HelpContext);
}

void TLanguageForm::EnableAll(bool State)
{
    // Direct children are enough: Qt also disables what lies inside a disabled widget.
    for (QObject *o : children())
        if (auto *w = qobject_cast<QWidget *>(o))
            w->setEnabled(State);
}

void TLanguageForm::Hilfe() { formHilfe(HelpContext); }

void TLanguageForm::HilfeBtnClick(QObject *) { Hilfe(); }

void TLanguageForm::HoleDatenVonParentAction()
{
    for (TVeskAction *a : findChildren<TVeskAction *>())
        a->HoleDatenVonParentAction();
}

TDialogForm::TDialogForm(QWidget *parent) : QDialog(parent), Actionhandler(new TActionhandler(this))
{}

void TDialogForm::Hilfe() { formHilfe(HelpContext); }

void TDialogForm::HilfeBtnClick(QObject *) { Hilfe(); }

int TDialogForm::exec()
{
    // Noted before hiding, since showEvent relies on it to bring the window back.
    FormVeskHelpShowState = GlobalHilfeFenster && GlobalHilfeFenster->isVisible();
    if (FormVeskHelpShowState)
        GlobalHilfeFenster->hide();
    return QDialog::exec();
}

void TDialogForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (GlobalHilfeFenster && FormVeskHelpShowState)
        GlobalHilfeFenster->show();
}

void TDialogForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_F1 || event->modifiers() != Qt::NoModifier) {
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    HilfeZuSteuerelement(focusWidget() ? focusWidget() : this);
}

void TDialogForm::HilfeZuSteuerelement(QWidget *Control)
{
    // The nearest control with a context or a keyword decides, the context first; if none up to
    // the dialog has either, no help is called.
    for (QWidget *w = Control; w; w = w->parentWidget()) {
        if (const int32_t k = eigenerKontext(w)) {
            const QPoint p = w->mapToGlobal(QPoint(0, 0));
            // The position goes ahead of the popup request, with y above the lower 16 bits and x
            // in them: x 300 and y 200 give 13107500.
            HilfeAufrufen(kHilfePopupPosition, p.y() * 65536 + p.x());
            HilfeAufrufen(kHilfeKontextPopup, k);
            return;
        }
        const QString stichwort = w->property("HelpKeyword").toString();
        if (!stichwort.isEmpty()) {
            HilfeAufrufen(kHilfeStichwort, 0, stichwort);
            return;
        }
        if (w == this)
            return;
    }
}

void TDialogForm::EnableAll(bool State)
{
    for (QObject *o : children())
        if (auto *w = qobject_cast<QWidget *>(o))
            w->setEnabled(State);
}

void TDialogForm::EnableAllButtons(bool State)
{
    for (QAbstractButton *b : findChildren<QAbstractButton *>())
        b->setEnabled(State);
}

void TDialogForm::ButtonImages()
{
    for (QDialogButtonBox *box : findChildren<QDialogButtonBox *>())
        for (QAbstractButton *b : box->buttons()) {
            switch (box->buttonRole(b)) {
            case QDialogButtonBox::AcceptRole:
                b->setIcon(CommandIcon(QStringLiteral("dialog-ok"), QStringLiteral("Ok")));
                break;
            case QDialogButtonBox::RejectRole:
                b->setIcon(CommandIcon(QStringLiteral("dialog-cancel"), QStringLiteral("Abbruch")));
                break;
            case QDialogButtonBox::HelpRole:
                b->setIcon(CommandIcon(QStringLiteral("help-contents"), QStringLiteral("Hilfe")));
                break;
            default:
                break;
            }
        }
}

int TDialogForm::IndexFromName(const QString &S)
{
    int i = int(S.size());
    // Steps back over trailing digits: for "Radio12" i goes from 7 to 5 and the result is 12. The
    // first character never counts as part of the number, so "42" gives 2; a name without trailing
    // digits gives 0.
    while (i > 1 && S.at(i - 1).isDigit())
        --i;
    if (i == S.size() || i < 1)
        return 0;
    return S.mid(i).toInt();
}

int TDialogForm::GetItemIndex(QGroupBox *Box)
{
    for (QObject *o : Box->children())
        if (auto *r = qobject_cast<QRadioButton *>(o); r && r->isChecked())
            return IndexFromName(r->objectName());
    // A checked button whose name ends in no digit also yields 0, so 0 alone doesn't prove that
    // nothing is chosen.
    return 0;
}

void TDialogForm::SetItemIndex(QGroupBox *Box, int Index)
{
    // Among several auto-exclusive radio buttons Qt ignores unchecking the current choice, so an
    // Index that matches none leaves the old choice in place.
    for (QObject *o : Box->children())
        if (auto *r = qobject_cast<QRadioButton *>(o))
            r->setChecked(IndexFromName(r->objectName()) == Index);
}
