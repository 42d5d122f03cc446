#pragma once
// Set-up shared by the Bible-handler tests: the application object of the
// widget tests, the German language table, and the messages recorded by the
// task-dialog fake.

#include "core/code_pages.h"
#include "core/language.h"
#include "core/message_dialogs.h"
#include "tests/support/test_application.h"

#include <QApplication>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// One QApplication for the whole test program (from SetUpTestSuite).
inline void stelleAnwendungSicher() { testApplication(); }

// A fresh language object holding the project's German table, its texts
// reached through the language hook. Call under ASSERT_NO_FATAL_FAILURE.
inline void ladeDeutscheSprache(std::unique_ptr<TLang> &lang)
{
    lang = std::make_unique<TLang>();
    QFile f(QStringLiteral(VESK_TEST_DATA "/../../core/data/Lang_Deu.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    GlobalLangStrings->SetText(ansiToUnicode(f.readAll()));
    InstalliereSprachTextHook();
}

// The message texts of the recorded task dialogs, in order.
inline QStringList aufgezeichneteMeldungen(const TTskDlgAufzeichnung &rec)
{
    QStringList r;
    for (const TTskDlgAufruf &a : rec.Aufrufe)
        r << a.Msg;
    return r;
}
