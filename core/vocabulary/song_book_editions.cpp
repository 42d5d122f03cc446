/*
 * Reads three edition letters from the catalogue JSON, either from given text or from the built-in
 * resource. The result is all letters or all zeros, never a mix.
 */
#include "core/vocabulary/song_book_editions.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

std::array<char, 3> LadeMusicXmlSorten(const QByteArray &Json, QStringList *Probleme)
{
    std::array<char, 3> out{};
    const QJsonObject root = QJsonDocument::fromJson(Json).object();
    // Text that is not valid JSON also ends here, unreported, because its root object is empty.
    if (!root.contains(QLatin1String("musicXmlSorten")))
        return out;
    const QString b = root.value(QLatin1String("musicXmlSorten")).toString();
    bool gut = b.size() == 3;
    // Testing `gut` first keeps at() within bounds when the length is not 3.
    for (int i = 0; gut && i < 3; ++i)
        gut = b.at(i) >= u'A' && b.at(i) <= u'Z';
    if (!gut) {
        if (Probleme)
            Probleme->append(QStringLiteral("musicXmlSorten: three upper-case letters expected"));
        return out;
    }
    for (int i = 0; i < 3; ++i)
        out[size_t(i)] = char(b.at(i).unicode());
    return out;
}

std::array<char, 3> StandardMusicXmlSorten()
{
    QFile f(QStringLiteral(":/core/work_descriptors.json"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return LadeMusicXmlSorten(f.readAll());
}
