/*
 * Supplies the server addresses, the update key and the list login by laying the values of the
 * settings file over built-in defaults. Every call of OnlineAdressen reads the file's data again
 * and returns a copy, and the two text helpers at the end build on it. Reading moves the current
 * section of the shared settings object, which is put back before the result is returned.
 */
#include "modules/online_addresses.h"

#include "core/configuration_io.h"
#include "core/program_report.h"
#include "core/program_state.h"

#include <QUrl>

namespace online_adr {

IVeskIni *einstellungsDatei()
{
    // A missing settings object and one of another type both give null, and the defaults then
    // apply. The pointer is borrowed from the smart pointer behind it and must not be deleted.
    auto *k = dynamic_cast<TKnfData *>(GlobalState.FKfg);
    return k ? k->KfgIni().get() : nullptr;
}

QString lesen(IVeskIni &Ini, const QString &Abschnitt, const QString &Schluessel,
              const QString &Vorgabe)
{
    Ini.SetCurSubKey(Abschnitt);
    // A value of nothing but blanks counts as absent, so a setting cannot be used to empty an
    // address.
    const QString v = Ini.ReadString(Schluessel, QString()).trimmed();
    return v.isEmpty() ? Vorgabe : v;
}

QString ohneSchlussstrich(QString s)
{
    // Callers append paths that start with "/", such as the entry file's; a slash kept here would
    // be doubled.
    while (s.endsWith(u'/'))
        s.chop(1);
    return s;
}

} // namespace online_adr

TOnlineAdressen StandardOnlineAdressen()
{
    TOnlineAdressen a;
    a.Programmserver = QStringLiteral("http://update.tavro.example");
    a.Forum = GlobalWebAdressen.Forum;
    // The maker's key for program updates (ECDSA P-256).
    a.UpdateSchluessel = QStringLiteral(
        "MFkwEwYHKoZIzj0CAQYIKoZIzj0DAQcDQgAEHaBUzBBFuLdWz0nGE1xYebDUQuQZ3sHDeJ6fKI/1i0ZwL0ceYnTji"
        "INwDxCEedIuEaRRiwseFaAJCkkFEi3uEw==");
    a.Shop = QStringLiteral("https://shop.tavro.example");
    a.Testserver = QStringLiteral("https://testshop.tavro.example");
    a.ListeBenutzer = QStringLiteral("quib");
    a.ListeKennwort = QStringLiteral("quib");
    return a;
}

TOnlineAdressen OnlineAdressen()
{
    TOnlineAdressen a = StandardOnlineAdressen();
    IVeskIni *ini = online_adr::einstellungsDatei();
    if (!ini)
        return a;
    // Other code uses the same object and relies on its current section, so the section is
    // remembered before the first read.
    const QString alt = ini->CurSubKey();
    const QString online = QStringLiteral("Online");
    const QString kpv = QStringLiteral("OnlineKpv");
    a.Programmserver = online_adr::ohneSchlussstrich(
        online_adr::lesen(*ini, online, QStringLiteral("Programmserver"), a.Programmserver));
    a.Forum = online_adr::lesen(*ini, online, QStringLiteral("Forum"), a.Forum);
    a.UpdateSchluessel = online_adr::lesen(*ini, online, QStringLiteral("UpdateSchluessel"),
                                           a.UpdateSchluessel);
    a.Shop = online_adr::ohneSchlussstrich(
        online_adr::lesen(*ini, kpv, QStringLiteral("Shop"), a.Shop));
    a.Testserver = online_adr::ohneSchlussstrich(
        online_adr::lesen(*ini, kpv, QStringLiteral("Testserver"), a.Testserver));
    a.ListeBenutzer = online_adr::lesen(*ini, kpv, QStringLiteral("ListeBenutzer"),
                                        a.ListeBenutzer);
    a.ListeKennwort = online_adr::lesen(*ini, kpv, QStringLiteral("ListeKennwort"),
                                        a.ListeKennwort);
    ini->SetCurSubKey(alt);
    return a;
}

QString ForumZeile()
{
    return QStringLiteral("Hilfe können Sie erhalten über das Forum ") + OnlineAdressen().Forum;
}

QString ShopName()
{
    const QString s = OnlineAdressen().Shop;
    // An address without a scheme parses as a bare path and has no host; it is then shown as it
    // was entered.
    const QString host = QUrl(s).host();
    return host.isEmpty() ? s : host;
}
