#pragma once
// A passage or search result: the verses found, the words searched or found,
// the query it came from and a few flags. Handed around as a shared IErgebnis.

#include "textengine/lists/verse_list.h"
#include "textengine/lists/word_list.h"

#include <QString>

#include <cstdint>
#include <memory>

class IBibStream;

class IErgebnis {
public:
    virtual ~IErgebnis() = default;
    virtual bool GetAnyLemmatisierung() const = 0;
    virtual uint32_t GetId() const = 0;
    virtual TOperatorenStellenListe *GetListe() const = 0;
    virtual QString GetQuelle() const = 0;
    virtual uint32_t GetTextarten() const = 0;
    virtual void SetAnyLemmatisierung(bool Value) = 0;
    virtual void SetId(uint32_t Value) = 0;
    // Replaces the verse list; the result owns the new one.
    virtual void SetListe(std::unique_ptr<TOperatorenStellenListe> Value) = 0;
    virtual void SetQuelle(const QString &Value) = 0;
    virtual void SetTextarten(uint32_t Value) = 0;
    virtual TWortListe *GetWoerter() const = 0;
    virtual void SetWoerter(std::unique_ptr<TWortListe> Value) = 0;
    virtual void Done() = 0;
    // A damaged stream leaves its error (17, 19) in the last error.
    virtual void Load(IBibStream &S) = 0;
    virtual void Clear() = 0;
    virtual void Copy(const IErgebnis &Org) = 0;
    virtual void CopyC(const IErgebnis &Org) = 0;
    virtual void Oder(const IErgebnis &Hilfsliste) = 0;
    virtual void Store(IBibStream &S) const = 0;
};

class TErgebnisClass : public IErgebnis {
public:
    TErgebnisClass();
    // The sizes have no effect.
    TErgebnisClass(int WLimit, int A, int B, int C);
    ~TErgebnisClass() override;

    bool GetAnyLemmatisierung() const override { return FAnyLemmatisierung; }
    uint32_t GetId() const override { return FId; }
    TOperatorenStellenListe *GetListe() const override { return FListe.get(); }
    QString GetQuelle() const override { return FQuelle; }
    uint32_t GetTextarten() const override { return FTextarten; }
    void SetAnyLemmatisierung(bool Value) override { FAnyLemmatisierung = Value; }
    void SetId(uint32_t Value) override { FId = Value; }
    void SetListe(std::unique_ptr<TOperatorenStellenListe> Value) override;
    void SetQuelle(const QString &Value) override { FQuelle = Value; }
    void SetTextarten(uint32_t Value) override { FTextarten = Value; }
    TWortListe *GetWoerter() const override { return FWoerter.get(); }
    void SetWoerter(std::unique_ptr<TWortListe> Value) override;
    void Done() override;
    void Load(IBibStream &S) override;
    void Clear() override;
    void Copy(const IErgebnis &Org) override;
    void CopyC(const IErgebnis &Org) override;
    void Oder(const IErgebnis &Hilfsliste) override;
    void Store(IBibStream &S) const override;

private:
    std::unique_ptr<TWortListe> FWoerter;
    bool FAnyLemmatisierung = false;
    uint32_t FId = 0;
    std::unique_ptr<TOperatorenStellenListe> FListe;
    QString FQuelle;
    uint32_t FTextarten = 0;
};

std::shared_ptr<IErgebnis> NeuesErgebnisStd();
// The four sizes have no effect.
std::shared_ptr<IErgebnis> NeuesErgebnis(int WLimit, int A = 1000, int B = 0, int C = 100);
