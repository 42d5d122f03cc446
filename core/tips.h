#pragma once
// "Wussten Sie schon?" tips: short task-dialog messages that point the user
// to little-known functions. The main window shows at most one tip a while
// after start-up, chosen by date, weekday, hour and availability; the
// settings dialog shows a chosen tip on request. The days a tip was shown
// are kept in section "DidYouKnow" of the main settings file.

#include "core/message_dialogs.h"
#include "core/vesk_ini.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

enum class TDidYouKnowType : uint8_t {
    Beta,
    Online,
    Synopse,
    WebShop,
    Forum,
    OldProducts,
    Wuensche,
    LastDidYouKnow
};
inline constexpr int kDidYouKnowTypeAnzahl = int(TDidYouKnowType::LastDidYouKnow);

// The member name as used in the settings keys ("Forum").
QString DidYouKnowTypName(TDidYouKnowType t);

struct TDidYouKnowTexte {
    QString Titel;
    QString Text;
    QString HilfeThema;
};
TDidYouKnowTexte DidYouKnowTexte(TDidYouKnowType t);

struct TDidYouKnowTimeRecord {
    TDidYouKnowType typ = TDidYouKnowType::LastDidYouKnow;
    double time = 0; // days since 1899-12-30
};

class TDidYouKnowTimeRecordList : public std::vector<TDidYouKnowTimeRecord> {
public:
    void AddX(TDidYouKnowType typ, double time) { push_back({typ, time}); }
};

// The facts about the installation the tips depend on; answered by the
// shell's obtainer.
enum TObtainType : uint8_t { otBeta, otAnyBib, otWebShopNameAvailable, otTxCD, otTxLiturg, otLast };

class IDidYouKnowObtainer {
public:
    virtual ~IDidYouKnowObtainer() = default;
    virtual bool Obtain(TObtainType ATyp) = 0;
};
// Set by the shell; without one every fact is false.
extern std::shared_ptr<IDidYouKnowObtainer> GlobalDidYouKnowObtainer;

class IDidYouKnowPersistence {
public:
    virtual ~IDidYouKnowPersistence() = default;
    virtual double Get_LastShown(TDidYouKnowType AType) = 0;
    virtual bool Get_ShowAgain(TDidYouKnowType AType) = 0;
    virtual double GetLastSporadic() = 0;
    virtual void Set_LastShown(TDidYouKnowType AType, double Value) = 0;
    virtual void Set_ShowAgain(TDidYouKnowType AType, bool Value) = 0;
    virtual void SetLastSporadic(double Value) = 0;
};

// Dates are stored as "yyyy-mm-dd", so only the day is kept. A value that is
// no valid date (edited by hand) reads as never (0).
class TDidYouKnowPersistence : public IDidYouKnowPersistence {
public:
    explicit TDidYouKnowPersistence(std::shared_ptr<IVeskIni> AIni) : Ini(std::move(AIni)) {}
    double Get_LastShown(TDidYouKnowType AType) override;
    bool Get_ShowAgain(TDidYouKnowType AType) override;
    double GetLastSporadic() override;
    void Set_LastShown(TDidYouKnowType AType, double Value) override;
    void Set_ShowAgain(TDidYouKnowType AType, bool Value) override;
    void SetLastSporadic(double Value) override;

    std::shared_ptr<IVeskIni> Ini;

private:
    double datum(const QString &key);
    void setDatum(const QString &key, double value);
};

class IDidYouKnowHelper {
public:
    virtual ~IDidYouKnowHelper() = default;
    virtual bool HatCDs() = 0;
    virtual bool IstSamstag() = 0;
    virtual bool IstTagsueber() = 0;
    virtual bool IstPfarrer() = 0;
    virtual bool IstVerfuegbar(TDidYouKnowType ATyp) = 0;
    virtual TDidYouKnowTimeRecordList VerfuegbareTypen() = 0;
    virtual TDidYouKnowTimeRecordList
    SortierteTypenNachDatum(const TDidYouKnowTimeRecordList &AValue) = 0;
    virtual bool IstZeitOk() = 0;
    virtual TDidYouKnowType JetztSporadisch(const TDidYouKnowTimeRecordList &AValue) = 0;
};

class TDidYouKnowHelper : public IDidYouKnowHelper {
public:
    TDidYouKnowHelper(std::shared_ptr<IDidYouKnowPersistence> APersistence, const QDateTime &ANow)
        : Persistence(std::move(APersistence)), Now(ANow)
    {}
    bool HatCDs() override;
    bool IstSamstag() override;
    bool IstTagsueber() override;
    bool IstPfarrer() override;
    bool IstVerfuegbar(TDidYouKnowType ATyp) override;
    TDidYouKnowTimeRecordList VerfuegbareTypen() override;
    TDidYouKnowTimeRecordList
    SortierteTypenNachDatum(const TDidYouKnowTimeRecordList &AValue) override;
    bool IstZeitOk() override;
    TDidYouKnowType JetztSporadisch(const TDidYouKnowTimeRecordList &AValue) override;

    std::shared_ptr<IDidYouKnowPersistence> Persistence;
    QDateTime Now;
};

class IDidYouKnowManager {
public:
    virtual ~IDidYouKnowManager() = default;
    virtual void SetIni(std::shared_ptr<IVeskIni> AIni) = 0;
    virtual void CallUnconditional(QObject *AOwner, TDidYouKnowType AType) = 0;
    virtual void CallConditional(QObject *AOwner, TDidYouKnowType AType) = 0;
    virtual void CallSporadic(QObject *AOwner) = 0;
};

class TDidYouKnowManager : public IDidYouKnowManager {
public:
    explicit TDidYouKnowManager(std::shared_ptr<ITskDlg> ATskDlg);
    TDidYouKnowManager(std::shared_ptr<ITskDlg> ATskDlg, const QDateTime &ANow);

    // Must come before any Call operation.
    void SetIni(std::shared_ptr<IVeskIni> AIni) override;
    void CallUnconditional(QObject *AOwner, TDidYouKnowType AType) override;
    void CallConditional(QObject *AOwner, TDidYouKnowType AType) override;
    void CallSporadic(QObject *AOwner) override;

private:
    std::unique_ptr<TDidYouKnowHelper> helfer() const;

    QDateTime FNow;
    std::shared_ptr<IDidYouKnowPersistence> FDidYouKnowPersistence;
    std::shared_ptr<ITskDlg> FTskDlg;
};

// Registers the manager as IDidYouKnowManager (the task-dialog service of the
// container goes to its constructor) and builds the container.
void RegistriereDidYouKnow();
