#pragma once
// Liturgy books: numbered texts (orders of service, prayers, readings) whose
// entry n with sub-number s is stored as book (n / 100) + 1, chapter
// (n % 100) + 1, verse s + 1. Typed references are such numbers; entries are
// titled by the kind of service or the section they belong to, and the
// references inside them name Bible passages, songs of the regional hymnal or
// other entries.

#include "textmodules/adapter_registry.h"

#include "textengine/works/extended_works.h"

#include <QByteArray>
#include <QString>

#include <vector>

class TLiturgyBook : public TExtBibel {
public:
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St, int Len,
                              QString &Stelle) override;
    uint8_t Symbole(const TStelle &) override { return 2; }
    int GetFileNr(uint8_t, uint8_t, uint8_t) override { return 1; }
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    bool EinzelStAngabe2Liste(QByteArray &S, const TStelle &Default, TStelle &St) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;

    // The number text of the entry at St ("1234-2"); empty when it has none.
    QByteArray EintragsNummer(const TStelle &St);

protected:
    // The kind-of-service part of the title for the entry's number text.
    virtual QString eintragsTitel(const QByteArray &Nummer, const TStelle &St);
    // The section title after key letter X in the entry's text.
    QString abschnittsTitel(const TStelle &St, char X);
    // A song reference of the regional hymnal: type code 135, and a number
    // of the regional part written with the region code (and a blank unless
    // Ohne).
    bool liedVerweis(TVerweisInfo &Info, bool OhneLeerstelle);
};

class TLiturgyBookRevised : public TLiturgyBook {
public:
    void HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St, int Len,
                              QString &Stelle) override;

protected:
    QString eintragsTitel(const QByteArray &Nummer, const TStelle &St) override;
};

class TServiceLiturgy : public TLiturgyBook {
public:
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    QString BibelstelleUmkodieren(const QString &W) override { return BibelstelleUmkodieren2(W); }
    QByteArray KtgBibSaeubern(const QByteArray &S) override;
    static QString KlammernAusVerweisWeg(const QString &AVerweis);
};

class TFuneralLiturgy : public TLiturgyBook {
public:
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    QString BibelstelleUmkodieren(const QString &W) override { return BibelstelleUmkodieren2(W); }
    QByteArray KtgBibSaeubern(const QByteArray &S) override;
};

// Edition data of the liturgy books: the regional hymnal's abbreviation, the
// code of its regional part and the title of its psalms.
inline constexpr char kLiturgieLiederbuch[] = "LB";
inline constexpr char kLiturgieRegionalcode[] = "NO";
inline constexpr char16_t kLiturgiePsalmen[] = u"Psalmen aus dem Liederbuch";

// The classes of this unit, in registration order.
std::vector<TAdapterKlasse> LiturgieKlassen();
