#pragma once
// The shop's answers as data objects, their JSON readers, and the result
// record of one shop request.
//
// Login answer: an object whose "sStatus" is "ok" (exactly) on success, with
// "sErrorMessages", an array of texts whose first is shown on failure.
// Article list: an array of objects with the texts "articleID",
// "articleordernumber", "name", "download" and the array of texts
// "components". Anything that is not valid JSON of that form counts as a
// failed login or as no article list.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IDataTransferObjectBase {
public:
    virtual ~IDataTransferObjectBase() = default;
};

class IKpvResult : public virtual IDataTransferObjectBase {
public:
    virtual bool Status() const = 0;
    virtual QString ErrorFlag() const = 0;
    virtual QString ErrorMessages() const = 0;
};

class IKpvArticle : public virtual IDataTransferObjectBase {
public:
    virtual QString ArticleID() const = 0;
    virtual QString Articleordernumber() const = 0;
    virtual QString Name() const = 0;
    virtual QString Download() const = 0;
    virtual const QStringList &Components() const = 0;
};

using IKpvArticles = std::shared_ptr<std::vector<std::shared_ptr<IKpvArticle>>>;
using IKpvComponents = std::shared_ptr<QStringList>;
using TComponentnames = QStringList;

class TDataTransferObjectBase : public virtual IDataTransferObjectBase {};

class TKpvResult : public TDataTransferObjectBase, public IKpvResult {
public:
    bool Status() const override { return FStatus; }
    QString ErrorFlag() const override { return FErrorFlag; }
    QString ErrorMessages() const override { return FErrorMessages; }

    bool FStatus = false;
    QString FErrorFlag;
    QString FErrorMessages;
};

class TKpvArticle : public TDataTransferObjectBase, public IKpvArticle {
public:
    QString ArticleID() const override { return FArticleID; }
    QString Articleordernumber() const override { return FArticleordernumber; }
    QString Name() const override { return FName; }
    QString Download() const override { return FDownload; }
    const QStringList &Components() const override { return FComponents; }

    QString FArticleID;
    QString FArticleordernumber;
    QString FName;
    QString FDownload;
    TComponentnames FComponents;
};

// Never empty: an answer that is no JSON object gives a failed status.
extern std::function<std::shared_ptr<IKpvResult>(const QString &AText)> KpvResultAusJson;
// Empty (no list) when the text is not a JSON array.
extern std::function<IKpvArticles(const QString &AText)> KpvArticlesAusJson;

// The component names of an article list, article by article, each in its
// order; empty names are left out, duplicates stay.
IKpvComponents KpvKomponenten(const QString &AArtikelJson);

struct THttpResult {
    QString Result;         // body of a request that succeeded
    QString ResponseText;   // its status line
    int32_t ErrorCode = 0;  // HTTP status of an error answer
    QString ExMessage;      // status line of an error answer, else the failure's text
    QString ExErrorMessage; // body of an error answer
    QString Url;

    void Clear();
};
