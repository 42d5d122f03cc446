#pragma once
// The addresses of the maker's servers and the shop, read from the settings
// file each time they are needed, so that a changed setting takes effect in
// the next run of the online functions. Absent keys give the built-in
// defaults.
//
// Section "Online": "Programmserver" (plain HTTP, no trailing "/"),
// "Forum", "UpdateSchluessel" (the maker's public key for program updates,
// Base64 of its DER form). Section "OnlineKpv": "Shop", "Testserver",
// "ListeBenutzer" and "ListeKennwort" (the basic authentication of the
// article list).

#include <QString>

struct TOnlineAdressen {
    QString Programmserver;
    QString Forum;
    QString UpdateSchluessel;
    QString Shop;
    QString Testserver;
    QString ListeBenutzer;
    QString ListeKennwort;
};

TOnlineAdressen StandardOnlineAdressen();
// The settings of the program's settings file over the defaults.
TOnlineAdressen OnlineAdressen();

// "Hilfe können Sie erhalten über das Forum" and the forum address.
QString ForumZeile();
// The host of the shop's address, as the dialogs name the shop.
QString ShopName();
