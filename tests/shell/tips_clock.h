#pragma once
// The tips service with a fixed clock, so that a start shows a tip only where
// a test asks for one (at night none is due).
#include "core/di_container.h"
#include "core/message_dialogs.h"
#include "core/tips.h"

#include <QDateTime>

inline QDateTime NachtsOhneTipp() { return QDateTime(QDate(2024, 1, 3), QTime(3, 0)); }

inline void TippsUm(const QDateTime &Jetzt)
{
    GlobalDiContainer.RegisterType<IDidYouKnowManager>([Jetzt] {
        return std::make_shared<TDidYouKnowManager>(GlobalDiContainer.Resolve<ITskDlg>(), Jetzt);
    });
}
