#pragma once
// What the main window asks of the text-analysis widgets and pages, which sit
// above the shell: the interface of a text-information widget, and the hooks
// the program sets for the synopsis, the comparison page and their windows.
// While a hook is unset the main window shows its notice instead.
#include "core/vocabulary/link_info.h"
#include "core/vocabulary/verse_address.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class TOperatorenStellenListe;

class IWidgetTextinfo {
public:
    virtual ~IWidgetTextinfo() = default;
    virtual void SetFocus() = 0;
    virtual void AcNeuesFensterClick() = 0;
    // A page of the widget's own front end, handed on by the main window.
    virtual void NeueTextinfoEvent(const QString &Html) = 0;
    virtual void ZeigeAnStelle(const QString &Stelle) = 0;
    virtual void ZeigeAnTextinfo(const TTextinfoParameter &Info) = 0;
    // Restarts the delay; an empty request only stops a pending one.
    virtual void ZeigeAnTextinfoVerzoegert(const TTextinfoParameter &Info) = 0;
    virtual void ZeigeAnWort(const QString &Wort) = 0;
};

// The comparison page of the list for the Bible numbers of the four columns.
extern std::function<void(TOperatorenStellenListe &Liste, const std::array<int32_t, 4> &BibNr)>
    GlobalVergleichsfensterZeigen;
// The Gospel synopsis page of a synopsis link; empty when it cannot be built.
extern std::function<QString(const TVerweisInfo &Info)> GlobalSynopseZuHtml;
