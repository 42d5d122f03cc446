#pragma once
// Works stored as scrambled 16-bit text, as the study editions and the
// critical Greek text keep them: records of UTF-16 characters after the
// byte-order mark and a header record, and a verse index made from their
// positions.

#include "core/text_codec.h"
#include "core/vocabulary/last_error.h"
#include "core/vocabulary/verse_address.h"
#include "textengine/format/text_import.h"
#include "textengine/format/verse_index.h"

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Writes <folder>/<kompname>.evt as scrambled UTF-16 records (after the
// byte-order mark and a header record) and its .bax.
inline bool baueSechzehnBitWerk(const QString &Folder, const QString &Kompname,
                                const std::vector<std::pair<TStelle, QString>> &Verse)
{
    QByteArray klar("\xFF\xFE", 2);
    auto anhaengen = [&](const QString &T) {
        for (QChar c : T) {
            klar.append(char(c.unicode() & 0xFF));
            klar.append(char(c.unicode() >> 8));
        }
        klar.append(2, '\0');
    };
    anhaengen(QStringLiteral("Version=1 Kritischer Text"));
    QByteArray pass;
    for (const auto &[st, text] : Verse) {
        pass += QByteArray::number(st.B) + ' ' + QByteArray::number(st.K) + ' '
                + QByteArray::number(st.V) + ' ' + QByteArray::number(klar.size()) + "\r\n";
        anhaengen(text);
    }
    const QString base = Folder + QLatin1Char('/') + Kompname;
    if (!writeFileAtomic(base + QStringLiteral(".ps2"), pass)
        || !writeFileAtomic(base + QStringLiteral(".evt"), verwuerfeln(klar, true)))
        return false;
    LoescheFehler();
    TBax bax;
    bax.Generate(base + QStringLiteral(".ps2"), 0);
    if (HoleFehler() == 0)
        bax.WriteFile(base + QStringLiteral(".bax"));
    return HoleFehler() == 0;
}
