#pragma once
// An input field that remembers what the user typed: a combo box whose list
// is the history, newest first, kept in a section of the main settings file.
// Beside it the key handlers for right-to-left (Hebrew) input: typed
// characters go in front of the caret, and copy, cut and paste reverse the
// text.

#include "core/input_history.h"

#include <QComboBox>
#include <Qt>

class QLineEdit;

class THistoryCombo : public QComboBox {
    Q_OBJECT
public:
    explicit THistoryCombo(QWidget *AOwner = nullptr);
    // Saves the history when a section is set.
    ~THistoryCombo() override;

    QString IniFileName() const { return FIniFileName; }
    void SetIniFileName(const QString &Value) { FIniFileName = Value; }
    QString IniSection() const { return FIniSection; }
    void SetIniSection(const QString &Value) { FIniSection = Value; }
    THistoryList &HistoryList() { return FHistoryList; }

    // After the form is set up: loads the history when a section is set.
    void Loaded() { Laden(); }
    void Laden();
    // Takes the current text into the history.
    void Take();
    // The drop-down items become the history.
    void UpdateList();

    // For a character of code 32 or above: replaces the selection by it and
    // leaves the caret in front of it; the key is consumed (set to 0).
    void ZeichenRechtsLinksEinfuegen(int &key, const QString &text);
    // With Ctrl alone: C, V and X copy, paste and cut reversed; consumed.
    void ZwischenablageRechtsLinks(int &key, Qt::KeyboardModifiers shift);

protected:
    void focusOutEvent(QFocusEvent *e) override;

private:
    QString FIniFileName;
    QString FIniSection;
    THistoryList FHistoryList;
    bool FDestroying = false;
};

// A history field named Name with the history of section Abschnitt, read
// before its first entry is taken (which would save over it).
THistoryCombo *NeueHistoryCombo(QWidget *Owner, const QString &Name, const QString &Abschnitt);

// The same right-to-left insertion for a plain line editor (the main
// window's input line).
void EditZeichenRechtsLinksEinfuegen(QLineEdit *item, int &key, const QString &text);
// The reversed clipboard operations for a plain line editor.
void EditZwischenablageRechtsLinks(QLineEdit *item, int &key, Qt::KeyboardModifiers shift);
