#pragma once
// The description of a link the user can follow in a text, and the lists
// of additional information per passage.

#include "core/vocabulary/verse_address.h"

#include <QChar>
#include <QString>

#include <cstdint>

enum class TypSC : uint8_t {
    azUndefiniert,
    azStelle,
    azStichwort,
    azBegriff,
    azVerweis,
    azInfo,
    azCursor,
    azMaushand,
    azTest,
    azHtml,
};
using enum TypSC;

// Marker of the widget a link belongs to.
class IVerweisinfoWidget {
public:
    virtual ~IVerweisinfoWidget() = default;
};

struct TVerweisInfo {
    uint16_t cm = 0; // command or message number the link triggers
    TypSC tc = azUndefiniert;
    int32_t AnzTyp = 5;
    QChar VTyp;          // 'W', 'D', 'S', 'B', or the codes 134, 165, 9312
    char TextArt = '\1'; // text kind
    TStelle AufSt;       // passage where the link was found
    TStelle St = TStelle::Create(0, 255, 255, 255);
    int32_t BibNr = 0;
    QString FText;
    QString Zusatz1;
    QString Beschreibung;
    int32_t PosX = 0;
    int32_t PosY = 0;
    uint8_t Vn = 0;
    IVerweisinfoWidget *Widget = nullptr;
    bool isTitel = false;
    bool Zusatzinfo = false;
    bool AutomatischeInfoVerweiseGrafikAussetzen = false;
    bool AutomatischeInfoVerweiseKarteAussetzen = false;

    void Clear();
    void DeleteFirstFromText();
    bool ChangeAll(const QString &Sub, const QString &New);
    bool Elim(const QString &Sub);
    void Delete(int Index, int Count);
    void SetzeFText(const QString &S) { FText = S; }
    QChar FTextZeichen(int I) const;
    void SetzeFTextZeichen(int I, QChar C);
    bool SetzeFTextMitTyp(const QString &S);
    void PositionAusFText();
};

class TCustomZusatzInfosListe {
public:
    virtual ~TCustomZusatzInfosListe() = default;
    virtual int Anzahl() const { return 0; }
    virtual QString Bezeichnung(int I) const { return {}; }
    virtual QString Items(int I, const TStelle &St) const { return {}; }
    virtual void ZusatzVerweisBearbeiten(QString &S) {}
};
