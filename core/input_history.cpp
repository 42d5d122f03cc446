/*
 * Keeps a list of recent entries and hands it to the global settings object for storing and
 * loading. Without that object saving does nothing and loading leaves the list empty.
 */
#include "core/input_history.h"

#include "core/vesk_ini.h"

void THistoryList::SetMaxLen(int Value)
{
    if (Value < 1 || Value > 100)
        return;
    FMaxLen = Value;
    while (FStrings.size() > FMaxLen)
        FStrings.removeLast();
}

void THistoryList::AddString(const QString &s)
{
    // Runs backwards because removeAt shifts later entries down, which would make a forward loop
    // skip one.
    for (qsizetype i = FStrings.size() - 1; i >= 0; --i)
        if (FStrings.at(i).compare(s, Qt::CaseInsensitive) == 0)
            FStrings.removeAt(i);
    FStrings.prepend(s);
    if (FStrings.size() > FMaxLen)
        FStrings.removeLast();
}

void THistoryList::SaveToIni(const QString &IniName, const QString &IniSection) const
{
    Q_UNUSED(IniName);
    if (!GlobalVeskIni || GlobalVeskIni->WriteDisabled())
        return;
    GlobalVeskIni->SaveMruStringsToIni(FStrings, IniSection);
}

void THistoryList::LoadFromIni(const QString &IniName, const QString &IniSection)
{
    Q_UNUSED(IniName);
    FStrings.clear();
    if (!GlobalVeskIni)
        return;
    GlobalVeskIni->LoadMruStringsFromIni(FStrings, IniSection, FMaxLen);
}
