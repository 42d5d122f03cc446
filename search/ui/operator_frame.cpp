/*
 * Builds a column of operator buttons from the table kOperatorKommandos, a button and its
 * description per row. The constructor files button and row under the operator's code in two maps,
 * which Loaded() then uses to show or hide rows by availability flag and the two getters to look
 * them up. A click passes the code to OnClick, if one is set.
 */
#include "search/ui/operator_frame.h"

#include "search/operators.h"
#include "shell/availability.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrameOperatoren::TFrameOperatoren(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameOperatoren"));
    setFrameShape(QFrame::StyledPanel);
    auto *l = new QVBoxLayout(this);
    for (const TOperatorKommando &k : kOperatorKommandos) {
        auto *panel = new QWidget(this);
        auto *h = new QHBoxLayout(panel);
        h->setContentsMargins(0, 0, 0, 0);
        auto *b = new QPushButton(QString::fromUtf16(k.Caption), panel);
        b->setObjectName(QStringLiteral("BitBtnOperator%1").arg(k.Code));
        // The first part of a "short|long" hint is the short one.
        b->setToolTip(QString::fromUtf16(k.Hint).section(QLatin1Char('|'), 0, 0));
        b->setAutoDefault(false);
        b->setFixedWidth(110);
        auto *text = new QLabel(QString::fromUtf16(k.Beschreibung), panel);
        text->setWordWrap(true);
        text->setTextFormat(Qt::PlainText);
        h->addWidget(b);
        h->addWidget(text, 1);
        l->addWidget(panel);
        const int code = k.Code;
        connect(b, &QPushButton::clicked, this, [this, code] {
            if (OnClick)
                OnClick(code);
        });
        FButtons[code] = b;
        FPanels[code] = panel;
    }
    l->addStretch(1);
    Loaded();
}

void TFrameOperatoren::Loaded()
{
    // These rows must exist before Loaded() runs: operator[] adds a null pointer for a missing
    // code, so the table has to contain 105 and 108 to 110.
    FPanels[108]->setVisible(GlobalVerfuegbar[vfgLemmati]);
    FPanels[109]->setVisible(GlobalVerfuegbar[vfgNamensli]);
    FPanels[110]->setVisible(GlobalVerfuegbar[vfgGroKlein]);
    FPanels[105]->setVisible(GlobalVerfuegbar[vfgStListe]);
}

QPushButton *TFrameOperatoren::Button(int Code) const
{
    // An unknown code gives a null pointer.
    const auto it = FButtons.find(Code);
    return it == FButtons.end() ? nullptr : it->second;
}

QWidget *TFrameOperatoren::Panel(int Code) const
{
    const auto it = FPanels.find(Code);
    return it == FPanels.end() ? nullptr : it->second;
}
