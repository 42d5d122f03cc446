/*
 * Reads the shop's JSON answers into data objects and flattens an article list into component
 * names. Callers reach the two readers through replaceable function objects; KpvKomponenten does
 * so too, so a replacement also takes effect there. Missing or wrongly typed fields become empty
 * texts instead of errors.
 */
#include "modules/online_shop_data.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace online_sd {

std::shared_ptr<IKpvResult> resultAusJson(const QString &AText)
{
    auto r = std::make_shared<TKpvResult>();
    const QJsonDocument d = QJsonDocument::fromJson(AText.toUtf8());
    if (!d.isObject())
        return r;
    const QJsonObject o = d.object();
    r->FStatus = o.value(QLatin1String("sStatus")).toString() == QLatin1String("ok");
    // The first message is taken over whatever the status is.
    const QJsonArray m = o.value(QLatin1String("sErrorMessages")).toArray();
    if (!m.isEmpty())
        r->FErrorMessages = m.first().toString();
    return r;
}

IKpvArticles articlesAusJson(const QString &AText)
{
    const QJsonDocument d = QJsonDocument::fromJson(AText.toUtf8());
    // Null means an unreadable answer; "[]" gives a list without articles instead.
    if (!d.isArray())
        return nullptr;
    auto liste = std::make_shared<std::vector<std::shared_ptr<IKpvArticle>>>();
    const QJsonArray a = d.array();
    for (const QJsonValue &v : a) {
        // An element that is no object still adds an article, with all its fields empty.
        const QJsonObject o = v.toObject();
        auto art = std::make_shared<TKpvArticle>();
        art->FArticleID = o.value(QLatin1String("articleID")).toString();
        art->FArticleordernumber = o.value(QLatin1String("articleordernumber")).toString();
        art->FName = o.value(QLatin1String("name")).toString();
        art->FDownload = o.value(QLatin1String("download")).toString();
        const QJsonArray k = o.value(QLatin1String("components")).toArray();
        for (const QJsonValue &n : k)
            art->FComponents.append(n.toString().trimmed());
        liste->push_back(std::move(art));
    }
    return liste;
}

} // namespace online_sd

std::function<std::shared_ptr<IKpvResult>(const QString &)> KpvResultAusJson =
    online_sd::resultAusJson;
std::function<IKpvArticles(const QString &)> KpvArticlesAusJson = online_sd::articlesAusJson;

// The result is never null, even without an article list. Components "A", "" and then "A", "B"
// give A, A, B.
IKpvComponents KpvKomponenten(const QString &AArtikelJson)
{
    auto k = std::make_shared<QStringList>();
    if (const IKpvArticles a = KpvArticlesAusJson(AArtikelJson))
        for (const auto &art : *a)
            for (const QString &n : art->Components())
                if (!n.isEmpty())
                    k->append(n);
    return k;
}

// Resets every field, so that a reused record keeps nothing of an earlier request.
void THttpResult::Clear()
{
    Result.clear();
    ResponseText.clear();
    ErrorCode = 0;
    ExMessage.clear();
    ExErrorMessage.clear();
    Url.clear();
}
