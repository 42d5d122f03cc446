/*
 * Keeps a typed-text history behind an editable combo box and provides input helpers for
 * right-to-left text. FHistoryList holds the history, and the drop-down items are a copy that
 * UpdateList rebuilds. Leaving the field calls Take, which adds the text and refreshes the items;
 * the destructor writes the list back. The section must be set before Laden, which does nothing
 * without one.
 */
#include "core/ui/history_combo.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>
#include <algorithm>

namespace {

QString umgekehrt(QString s)
{
    std::reverse(s.begin(), s.end());
    return s;
}

} // namespace

THistoryCombo::THistoryCombo(QWidget *AOwner) : QComboBox(AOwner)
{
    setEditable(true);
    // Keeps Qt from adding entries on Enter, so that items come only from FHistoryList.
    setInsertPolicy(QComboBox::NoInsert);
}

THistoryCombo *NeueHistoryCombo(QWidget *Owner, const QString &Name, const QString &Abschnitt)
{
    auto *h = new THistoryCombo(Owner);
    h->setObjectName(Name);
    h->SetIniSection(Abschnitt);
    h->Laden();
    return h;
}

THistoryCombo::~THistoryCombo()
{
    // From here on Take does nothing, so the list stays as it is while it is saved.
    FDestroying = true;
    if (!FIniSection.isEmpty())
        FHistoryList.SaveToIni(FIniFileName, FIniSection);
}

void THistoryCombo::Laden()
{
    if (FIniSection.isEmpty())
        return;
    FHistoryList.LoadFromIni(FIniFileName, FIniSection);
    UpdateList();
}

void THistoryCombo::Take()
{
    if (FDestroying)
        return;
    FHistoryList.AddString(currentText());
    UpdateList();
}

void THistoryCombo::UpdateList()
{
    // Refilling changes the edit text, so it is saved and put back; signals are blocked so that
    // the combo box does not report the steps in between.
    const QString text = currentText();
    blockSignals(true);
    clear();
    addItems(FHistoryList.Strings());
    setEditText(text);
    blockSignals(false);
}

void THistoryCombo::focusOutEvent(QFocusEvent *e)
{
    QComboBox::focusOutEvent(e);
    // A focus change into the combo box's own pop-up is no leaving.
    if (e->reason() != Qt::PopupFocusReason)
        Take();
}

void THistoryCombo::ZeichenRechtsLinksEinfuegen(int &key, const QString &text)
{
    EditZeichenRechtsLinksEinfuegen(lineEdit(), key, text);
}

void THistoryCombo::ZwischenablageRechtsLinks(int &key, Qt::KeyboardModifiers shift)
{
    EditZwischenablageRechtsLinks(lineEdit(), key, shift);
}

void EditZeichenRechtsLinksEinfuegen(QLineEdit *item, int &key, const QString &text)
{
    if (!item || text.isEmpty() || text.at(0).unicode() < 32)
        return;
    if (item->hasSelectedText())
        item->del();
    // Read after the deletion, which moves the caret. The caret then stays put: "abc" with the
    // caret at 1 becomes "axbc" after x and "ayxbc" after y.
    const int pos = item->cursorPosition();
    QString t = item->text();
    t.insert(pos, text);
    item->setText(t);
    item->setCursorPosition(pos);
    key = 0;
}

void EditZwischenablageRechtsLinks(QLineEdit *item, int &key, Qt::KeyboardModifiers shift)
{
    // The keypad flag is ignored, but Ctrl with Shift or Alt is left to the caller with key
    // unchanged.
    if (!item || (shift & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return;
    QClipboard *cb = QApplication::clipboard();
    switch (key) {
    case Qt::Key_C:
        cb->setText(umgekehrt(item->selectedText()));
        key = 0;
        break;
    case Qt::Key_V:
        item->insert(umgekehrt(cb->text()));
        key = 0;
        break;
    case Qt::Key_X:
        cb->setText(umgekehrt(item->selectedText()));
        // Without a selection, del() would remove the character after the caret.
        if (item->hasSelectedText())
            item->del();
        key = 0;
        break;
    default:
        break;
    }
}
