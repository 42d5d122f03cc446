#pragma once
// The stored shop login: one line of Base64 text in the setting
// ksOnlineKpvLogin, the protected UTF-8 bytes of the plain text
// "Inhaltsverzeichnis" U+0002 name U+0003 U+0002 password U+0003. The
// leading word is a marker that is written and skipped, never compared.

#include <QString>

class TKnfLowData;

struct TLogin {
    QString Name;
    QString Password;
};

// UTF-8, protected for the current user, Base64 without line breaks; a
// protection failure raises to the caller.
QString TextVerschluesseln(const QString &AText);
// The reverse; raises on bad Base64 or bytes the user cannot unprotect.
QString TextEntschluesseln(const QString &AText);

// The stored form of a login; an empty login is stored as empty text,
// which reads back as the same empty login.
QString LoginVerschluesseln(const QString &AName, const QString &APassword);
// Never raises: any failure gives an empty name and password.
TLogin LoginEntschluesseln(const QString &AText);

// Before the settings are written: the name is dropped unless
// kbOnlineKpvSaveName is set, the password unless kbOnlineKpvSavePassword
// is set. When the login cannot be protected the setting keeps its value.
void LoginFuerSpeichernErneuern(TKnfLowData &AKfg);
