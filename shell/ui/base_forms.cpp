#include "shell/ui/base_forms.h"

#include "core/language.h"
#include <QGroupBox>
#include <QRadioButton>

void LoadTextFuer(QWidget *Form, int32_t HelpContext, int32_t Tag)
{
    const int32_t t = TextNummerAnhandTag(HelpContext, 0);
    if (t <= 9999 || Tag < 0)
        return;
    const QString caption = TLang::HoleStringW(t);
    if (!caption.isEmpty())
        Form->setWindowTitle(caption);
    const QString hint = TLang::HoleStringW(t + 1);
    Form->setToolTip(hint);
}

void TLanguageForm::EnableAll(bool State)
{
    for (QObject *o : children())
        if (auto *w = qobject_cast<QWidget *>(o))
            w->setEnabled(State);
}

TDialogForm::TDialogForm(QWidget *parent) : QDialog(parent), Actionhandler(new TActionhandler(this))
{}

int TDialogForm::IndexFromName(const QString &S)
{
    int i = int(S.size());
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
    return 0;
}

void TDialogForm::SetItemIndex(QGroupBox *Box, int Index)
{
    for (QObject *o : Box->children())
        if (auto *r = qobject_cast<QRadioButton *>(o))
            r->setChecked(IndexFromName(r->objectName()) == Index);
}
