/*
 * Finds commands by name, works out whether a command is shown and enabled, and prepares ribbon
 * captions, all without touching a widget. The visibility rule maps the container kind to a bit of
 * the command's set, reads the availability table, then lets the vfgByChild values override the
 * outcome. It only returns its result; applying it is up to the caller.
 */
#include "shell/command_model.h"

#include <cstring>
#include <unordered_map>
#include <string>

void TMainPlace::Assign(const TMainPlace &Source)
{
    Module = Source.Module;
    MenueSelector = Source.MenueSelector;
    MenueOrder = Source.MenueOrder;
    IconbarSelector = Source.IconbarSelector;
    IconbarOrder = Source.IconbarOrder;
    Checkable = Source.Checkable;
    Explicit = Source.Explicit;
}

const TCommandDefinition *FindeCommand(const char *Name)
{
    // Built once, on the first call. The pointers lead into CommandTable(), so its rows must stay
    // in place; for a duplicate name the first row wins.
    static const std::unordered_map<std::string, const TCommandDefinition *> index = [] {
        std::unordered_map<std::string, const TCommandDefinition *> m;
        for (const TCommandDefinition &d : CommandTable())
            m.emplace(d.Name, &d);
        return m;
    }();
    const auto it = index.find(Name);
    return it == index.end() ? nullptr : it->second;
}

bool VisibleBeiHat(TAcVisibleBeiSet Set, TActiveContainerTyp Kind)
{
    TAcVisibleBei m;
    switch (Kind) {
    case actTextanz:
        m = childAnzeige;
        break;
    case actTextver:
        m = childTextv;
        break;
    case actGrafik:
        m = childGrafik;
        break;
    case actDiagramm:
        m = childDiagramm;
        break;
    case actLied:
        m = childLied;
        break;
    case actHtml:
        m = childHtml;
        break;
    case actEingabe:
        m = avbEingabe;
        break;
    case actKarte:
        m = childKarte;
        break;
    case actRecherche:
        m = childRecherche;
        break;
    // Kinds without a bit, such as actInhalt, match no set.
    default:
        return false;
    }
    return (Set & avb(m)) != 0;
}

TSichtbarkeit SichtbarkeitBerechnen(TAcVisibleBeiSet VisibleBei, TVerfuegbar VisibleVfg,
                                    TVerfuegbar EnabledVfg, TActiveContainerTyp Kind,
                                    bool EnabledBisher, bool FunktionenTest,
                                    const TVerfuegbarTabelle &Verfuegbar)
{
    TSichtbarkeit s;
    const bool m = VisibleBeiHat(VisibleBei, Kind);
    bool e = false;
    // An early return leaves the remaining fields false, but the overrides below still run.
    [&] {
        if ((VisibleBei & avb(Test)) && !FunktionenTest)
            return;
        if (VisibleVfg != vfgImmer && !Verfuegbar[VisibleVfg])
            return;
        s.Tool = true;
        s.Kfg = true;
        // In the wrong container only Menu goes false; Tool and Kfg stay true. An empty set fits
        // every container.
        if (VisibleBei != 0 && !m) {
            s.Menu = false;
            e = false;
            return;
        }
        s.Menu = true;
        e = Verfuegbar[EnabledVfg];
    }();
    if (VisibleVfg == vfgByChildOn) {
        s.Tool = true;
        s.Menu = m;
        s.Kfg = false;
    } else if (VisibleVfg == vfgByChildOf) {
        s.Tool = s.Menu = s.Kfg = false;
    }
    // Reads s.Menu, so this must follow the overrides above.
    if (EnabledVfg == vfgByChild)
        s.Enabled = s.Menu ? EnabledBisher : false;
    else if (EnabledVfg == vfgAktInhalt)
        s.Enabled = Kind == actInhalt ? EnabledBisher : false;
    else
        s.Enabled = e;
    return s;
}

QString RibbonCaption(const QString &Caption, QString &KeyTip)
{
    QString c = Caption;
    const int amp = c.indexOf(QLatin1Char('&'));
    if (amp >= 0) {
        // Must precede the removal, which shifts the characters: "Speichern &unter..." gives key
        // tip "u" and caption "Speichern unter".
        if (KeyTip.isEmpty() && amp + 1 < c.size())
            KeyTip = c.at(amp + 1);
        c.remove(amp, 1);
    }
    const int dots = c.indexOf(QStringLiteral("..."));
    if (dots >= 0)
        c.remove(dots, 3);
    return c;
}
