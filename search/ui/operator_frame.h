#pragma once
// The operator frame beside the search dialog: one button per operator of
// the term expression, each with its description; a click hands the code on.

#include <QFrame>

#include <functional>
#include <map>

class QPushButton;
class QWidget;

class TFrameOperatoren : public QFrame {
public:
    explicit TFrameOperatoren(QWidget *parent = nullptr);
    // Shows the panels the availability flags allow.
    void Loaded();
    QPushButton *Button(int Code) const;
    QWidget *Panel(int Code) const;
    std::function<void(int Code)> OnClick;

private:
    std::map<int, QPushButton *> FButtons;
    std::map<int, QWidget *> FPanels;
};
