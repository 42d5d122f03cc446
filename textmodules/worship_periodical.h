#pragma once
// The worship-planning periodical: a calendar work whose compact occasion
// file is turned into the item lines of the church-year calendar, whose flat
// text gets a book, chapter and verse structure while its index is built,
// and whose passages are found by the words of their text.

#include "textmodules/church_calendar.h"

class TWorshipPeriodical : public TTerminTxkp {
public:
    TTextausgabenIstSet HoleZusatzFlags() const override;
    QString HoleStelleBezeichnung(const TStelle &St) override;
    void HoleTitelBezeichnung(QString &Titel, int MaxLen, bool Lang, const TStelle &St, int Len,
                              QString &Stelle) override;
    uint8_t Symbole(const TStelle &) override { return 4; }
    int GetFileNr(uint8_t, uint8_t, uint8_t) override { return 1; }
    void BAXp1Stelle(TPassDatei &F, TStelle &St, TGenBaxData &Daten) override;
    void AnsiStAngabe2Liste(QByteArray &S, TStelle &Default, int Kv,
                            TOperatorenStellenListe &SL) override;
    void HoleVerweisAc(const TTextAnsi &Daten, TVerweisInfo &Info, int P, int R, int A,
                       char TA) override;
    QString KategorieSuchstringUeberarbeiten(const QString &S, uint8_t KonNr) override;
    void MakeInhVers() override;
    void EingabeListeUeberarbeiten() override;

    QString KategorieDatum;

private:
    int32_t FKapitelStart = 0; // text position where the chapter being indexed began
};

// The periodical's occasion lines as the calendar reads them.
QStringList PeriodikumTermineUeberarbeiten(const QStringList &Zeilen);
// A volume heading of the contents with its year written in full.
QString BandUeberschrift(const QString &Ueberschrift);
// The hymnal number of a reference text holding "GL"; empty when it holds
// none.
QString GesangbuchNummer(const QString &Text);
