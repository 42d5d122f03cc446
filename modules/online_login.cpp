/*
 * Turns a shop login into one protected line of text and back, and trims the stored login before
 * the settings are saved. Name and password are framed by control characters, protected for the
 * current user and written as Base64; reading undoes these steps in reverse order.
 */
#include "modules/online_login.h"

#include "modules/online_protected_data.h"

#include "core/configuration_record.h"
#include "core/step_log.h"

#include <exception>
#include <stdexcept>

namespace online_lg {

constexpr char16_t kAnfang = u'\u0002';
constexpr char16_t kEnde = u'\u0003';

} // namespace online_lg

QString TextVerschluesseln(const QString &AText)
{
    const QByteArray geschuetzt = Protect(AText.toUtf8(), TDataProtectionScope::CurrentUser);
    return QString::fromLatin1(geschuetzt.toBase64());
}

QString TextEntschluesseln(const QString &AText)
{
    const auto b = QByteArray::fromBase64Encoding(AText.toLatin1(),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    // Empty text decodes without error to no bytes, so it needs a test of its own.
    if (!b || AText.isEmpty())
        throw std::runtime_error("Kein Base64-Text");
    return QString::fromUtf8(Unprotect(*b, TDataProtectionScope::CurrentUser));
}

QString LoginVerschluesseln(const QString &AName, const QString &APassword)
{
    // Only when both parts are empty is nothing stored; a name without a password is still written
    // with both frames.
    if (AName.isEmpty() && APassword.isEmpty())
        return QString();
    return TextVerschluesseln(QStringLiteral("Inhaltsverzeichnis") + QChar(online_lg::kAnfang)
                              + AName + QChar(online_lg::kEnde) + QChar(online_lg::kAnfang)
                              + APassword + QChar(online_lg::kEnde));
}

TLogin LoginEntschluesseln(const QString &AText)
{
    if (AText.isEmpty())
        return {};
    try {
        QString s = TextEntschluesseln(AText);
        qsizetype p = s.indexOf(QChar(online_lg::kAnfang));
        if (p < 0)
            return {};
        // For the name "anna" and the password "x" this leaves "anna" U+0003 U+0002 "x" U+0003,
        // and the next end mark is at 4, the length of the name. Neither part may contain U+0003,
        // because the first one found ends it.
        s.remove(0, p + 1);
        p = s.indexOf(QChar(online_lg::kEnde));
        if (p < 0)
            return {};
        TLogin l;
        l.Name = s.left(p);
        s.remove(0, p + 1);
        p = s.indexOf(QChar(online_lg::kAnfang));
        if (p < 0)
            return {};
        s.remove(0, p + 1);
        p = s.indexOf(QChar(online_lg::kEnde));
        if (p < 0)
            return {};
        l.Password = s.left(p);
        return l;
    } catch (const std::exception &) {
        // Text that cannot be decoded or unprotected is treated like a missing login, so callers
        // need no handling of their own.
        return {};
    }
}

void LoginFuerSpeichernErneuern(TKnfLowData &AKfg)
{
    TLogin l = LoginEntschluesseln(AKfg.GetString(ksOnlineKpvLogin));
    if (!AKfg.GetBool(kbOnlineKpvSaveName))
        l.Name.clear();
    if (!AKfg.GetBool(kbOnlineKpvSavePassword))
        l.Password.clear();
    try {
        // The new text is built before the setting is touched, so an exception leaves the old
        // value in place. With both parts dropped nothing is protected and the setting becomes
        // empty.
        AKfg.SetString(ksOnlineKpvLogin, LoginVerschluesseln(l.Name, l.Password));
    } catch (const std::exception &e) {
        LogText(QStringLiteral("#LoginFuerSpeichernErneuern: ") + QString::fromUtf8(e.what()));
    }
}
