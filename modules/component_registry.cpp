/*
 * Reads and writes the component section of the settings file and parses its lines. TEinbIni
 * reaches the section through ini(), while the free functions fetch the current TEinbIni from
 * EinbIni() and have to cope with null. EinbindungsdatumZerlegen is the common parser for
 * HoleSprachkomponenten, HoleEinbindungsdaten and KomponenteUmschalten, so whatever is written
 * must keep the form it expects.
 */
#include "modules/component_registry.h"

#include "core/configuration_io.h"
#include "core/program_state.h"
#include "core/vesk_ini.h"
#include "core/vocabulary/work_catalogue.h"
#include "platform/paths.h"

#include <exception>

std::unique_ptr<TEinbIni> GlobalEinbIni;

namespace {

bool istKommentarOderLeer(const QString &Zeile)
{
    return Zeile.isEmpty() || Zeile.startsWith(QLatin1Char(';'));
}

} // namespace

TEinbIni::TEinbIni(TKnfData &Kfg) : FKfg(Kfg) {}

IVeskIni &TEinbIni::ini()
{
    IVeskIni &i = *FKfg.KfgIni();
    // The current sub key is state of the shared settings object, so it is set again on every
    // access and does not depend on what other code selected before.
    i.SetCurSubKey(QString::fromLatin1(kKomponentenAbschnitt));
    return i;
}

QString TEinbIni::ComponentDirectory(TBibPfadeIndex Index) const
{
    return platform::folderPath(FKfg.Get_BibPfade(Index));
}

QString TEinbIni::ReadComponentValue(const QString &Name)
{
    return ini().ReadString(Name, QString());
}

void TEinbIni::WriteComponent(const QString &Komponente, const QString &Value)
{
    IVeskIni &i = ini();
    i.WriteString(Komponente, Value);
    i.FlushFile();
}

void TEinbIni::DeleteComponent(const QString &Name)
{
    IVeskIni &i = ini();
    i.DeleteValue(Name);
    i.FlushFile();
}

void TEinbIni::ReadComponentSection(QStringList &Liste)
{
    Liste.clear();
    ini().ReadSectionValues(Liste);
}

IStringList TEinbIni::ReadComponentSection()
{
    IStringList l = NewStringList();
    ReadComponentSection(*l);
    return l;
}

QString TEinbIni::GetOemLetztesProdukt() const
{
    return FKfg.GetString(ksOemLetztesProdukt);
}

QString TEinbIni::GetOemLetztesCheckfile() const
{
    return FKfg.GetString(ksOemLetztesCheckfile);
}

QString TEinbIni::GetOemLetztesVollProdukt() const
{
    return FKfg.GetString(ksOemLetztesVollProdukt);
}

QString TEinbIni::GetOemLetztesVollCheckfile() const
{
    return FKfg.GetString(ksOemLetztesVollCheckfile);
}

QString TEinbIni::GetOemSymbolDesktop() const
{
    return FKfg.GetString(ksOemSymbolDesktop);
}

void TEinbIni::HoleSprachkomponenten(TSprachkomponentenArray &Liste)
{
    Liste.clear();
    QStringList zeilen;
    ReadComponentSection(zeilen);
    for (const QString &z : zeilen) {
        if (istKommentarOderLeer(z))
            continue;
        TEinbindungsdatum d;
        EinbindungsdatumZerlegen(z, d);
        if (!d.Komponente.startsWith(QLatin1String("XLg")))
            continue;
        TBibDesc *desc = GlobalDescHandler->SucheDescAnhandKompname(d.Komponente);
        // The lookup gives the reference index when nothing matches.
        if (desc && desc->BibNr != kBibNrReferenz && desc->Kompname == d.Komponente)
            Liste.push_back(desc);
    }
}

TEinbIni *EinbIni()
{
    auto *kfg = dynamic_cast<TKnfData *>(GlobalState.FKfg);
    // Without a settings object in use an older registry object may refer
    // to one that is gone.
    if (!kfg)
        return nullptr;
    // Comparing addresses detects a replaced settings object. The old registry object is destroyed
    // then, so callers should ask EinbIni() each time and not store the pointer.
    if (!GlobalEinbIni || &GlobalEinbIni->Kfg() != kfg)
        GlobalEinbIni = std::make_unique<TEinbIni>(*kfg);
    return GlobalEinbIni.get();
}

QString Komponentenwert(const QString &Komponente)
{
    // Nothing is kept in the value string so far; it is read back only as
    // the opaque RegStr.
    Q_UNUSED(Komponente);
    return QString();
}

bool KomponenteEintragen(const QString &Komponente)
{
    TEinbIni *ini = EinbIni();
    if (!ini || Komponente.isEmpty())
        return false;
    QString wert = Komponentenwert(Komponente);
    wert.remove(QLatin1Char(','));
    wert.remove(QLatin1Char('\r'));
    wert.remove(QLatin1Char('\n'));
    // An empty value would make IstKomponenteEingetragen report the component as missing, so "%"
    // is written instead. The test follows the removals because a value made up only of commas and
    // line breaks also ends up empty.
    if (wert.isEmpty())
        wert = QStringLiteral("%");
    try {
        ini->WriteComponent(Komponente, wert);
    } catch (const std::exception &) {
        // Standard exceptions become false here, whereas KomponentenwertSchreiben and
        // KomponenteAustragen let them through to the caller.
        return false;
    }
    return true;
}

bool IstKomponenteEingetragen(const QString &Komponente)
{
    TEinbIni *ini = EinbIni();
    // A switched-off component still counts as registered, because a value such as "%,0" is not
    // empty.
    return ini && !ini->ReadComponentValue(Komponente).isEmpty();
}

void KomponenteAustragen(const QString &Komponente)
{
    if (TEinbIni *ini = EinbIni())
        ini->DeleteComponent(Komponente);
}

void KomponentenwertSchreiben(const QString &Komponente, const QString &Value)
{
    // The value goes on unfiltered, since KomponenteUmschalten sends the comma and the flag along
    // with it.
    if (TEinbIni *ini = EinbIni())
        ini->WriteComponent(Komponente, Value);
}

void EinbindungsdatumZerlegen(const QString &Zeile, TEinbindungsdatum &Datum)
{
    // 1-based positions. A missing "=" or "," counts as lying just behind
    // the line, so that long lines are never cut.
    const qsizetype ende = Zeile.size() + 1;
    qsizetype e = Zeile.indexOf(QLatin1Char('=')) + 1;
    const bool hatGleich = e > 0;
    if (!hatGleich)
        e = ende;
    qsizetype c = Zeile.indexOf(QLatin1Char(',')) + 1;
    const bool hatKomma = c > 0;
    if (!hatKomma)
        c = ende;
    // For "AB=%,0" e is 3 and c is 5, so the name is the first 2 characters, n is 1 and RegStr is
    // "%"; index 5 holds "0", so Enabled becomes false. For "AB" both e and c are 3, n is -1 and
    // RegStr is empty.
    Datum.Komponente = Zeile.left(e - 1);
    const qsizetype n = c - e - 1;
    Datum.RegStr = n > 0 ? Zeile.mid(e, n) : QString();
    // The character right after the comma (1-based c + 1) is at index c.
    Datum.Enabled = !(hatKomma && c < Zeile.size() && Zeile.at(c) == QLatin1Char('0'));
}

IEinbindungsdaten HoleEinbindungsdaten()
{
    // The result is never null; without a settings object it is an empty vector.
    auto daten = std::make_shared<TEinbindungsdaten>();
    TEinbIni *ini = EinbIni();
    if (!ini)
        return daten;
    QStringList zeilen;
    ini->ReadComponentSection(zeilen);
    for (const QString &z : zeilen) {
        if (istKommentarOderLeer(z))
            continue;
        TEinbindungsdatum d;
        EinbindungsdatumZerlegen(z, d);
        daten->push_back(d);
    }
    return daten;
}

void KomponenteUmschalten(const QString &Komponente)
{
    TEinbIni *ini = EinbIni();
    if (!ini)
        return;
    TEinbindungsdatum d;
    // Name and value are joined into a full line so that the common parser can split off the flag.
    // "%" is then written back as "%,0", and "%,0" as "%".
    EinbindungsdatumZerlegen(Komponente + u'=' + ini->ReadComponentValue(Komponente), d);
    KomponentenwertSchreiben(Komponente, d.Enabled ? d.RegStr + QStringLiteral(",0") : d.RegStr);
}

QString OrdnerUnter(const QString &Ordner, const QString &Name)
{
    return platform::withoutTrailingSlash(Ordner) + QLatin1Char('/') + Name;
}
