#pragma once
// Pulling markups, references and fields out of verse text, removing
// markers, folding letters for the word index, the OEM table, German number
// words and small text-correction command lists. Positions handed out are
// 1-based, 0 meaning "not found", like the string layer's.

#include "core/vocabulary/work_descriptor.h"
#include "textengine/format/verse_text_buffer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>

class TTextExtractor {
public:
    static void ExtraktAuszeichnung(const TTextAnsi &Daten, const TAuszeichnung &Auszeichnung,
                                    QByteArray &Result);
    static void ExtraktAuszeichnungU(const TTextUni &Daten, const TAuszeichnung &Auszeichnung,
                                     QString &Result);
    static void ExtraktStellenangabe(const TTextAnsi &Daten, QByteArray &Result);
    // P walks a zero-terminated text and ends on the character that ended
    // the reference (on the terminator when there is none).
    static void ExtraktStellenangabeP(const char *&P, QByteArray &Result);
    static void ExtraktStellenangabePU(const char16_t *&P, QString &Result);
    static void ExtraktVerweis(const TTextAnsi &Daten, QByteArray &Result);
    static void ExtraktVerweisU(const TTextUni &Daten, QString &Result);
    static void ExtraktVerweisU_Ex(const TTextUni &Daten, QString &Result);
    static void OneControlAfterChar(const TTextUni &Daten, QChar AStartChar, QString &Result);
};

// The end markers 31 + "§", 31 + "Þ", 31 + "¬".
void EntferneMarkenA(QByteArray &S);     // every occurrence
void EntferneMarken(QString &S);         // the first of each
void EntferneMarkenShort(QByteArray &S); // the first of each
// The smallest 1-based position at or after Offset of code 29 or an end
// marker; 2147483643 when there is none.
int NaechsteMarke(const QString &S, int Offset);
QString EntferneCodes30und31(const QString &S);

// Field N (from 1), split at "," or "|", whichever comes first in S; one
// trailing, then one leading quote removed; Dest only set for a non-empty field.
void HoleFeldKA(QByteArray &Dest, int MaxLen, int N, const QByteArray &S);
void HoleFeldKAW(QString &Dest, int N, const QString &S);
void HoleFeldMitTrenner(QString &Dest, int N, const QString &S, QChar Trenner);
void HoleFeldMitTrennerA(QByteArray &Dest, int N, const QByteArray &S, char Trenner);
void HoleTabFeld(QString &Dest, int N, const QString &S);
void HoleTabFeldA(QByteArray &Dest, int N, const QByteArray &S);

// Packed tables of fixed-width names, each ending early at the filler 183.
QByteArray HoleTabellenEintrag(QByteArrayView Table, int Index, int Width);
QByteArray HoleTabellenEintragShort(QByteArrayView Table, int Index, int Width);
void HoleTabellenEintragAb(QByteArray &Dest, QByteArrayView Table, int Offset, int Width,
                           int Index);
uint8_t HoleTabellenByte(QByteArrayView Table, int Width, int Index, int Offset);

char GrossbuchstabeA(char C);
char16_t GrossbuchstabeW(char16_t W);
void GrossschreibenA(QByteArray &S);
void GrossschreibenW(QString &S);
void GrossschreibenPChar(char *P);
uint8_t OemZeichenUebersetzen(uint8_t B);

bool IstNurZiffern(QByteArrayView S);
int ErsteJokerPosition(QByteArrayView S);
bool ErsetzeErstesA(QByteArray &S, const QByteArray &Alt, const QByteArray &Neu);
QString EntferneStellenVorDoppelpunkt(QString S);
QString TextNachZahlenklammer(const QString &S);

int HoleFremdtextTyp(const TBibDesc &Desc);
void SetzeFremdtextTyp(int Typ, TBibDesc &Desc);

QByteArray HoleSpeicher(int Size);
bool SpeicherGleich(const void *A, const void *B, int Count);

void ZahlInWorte(QString &S);
QString ZahlWort(int64_t N);

void AbschnittBefehleAnwenden(const QString &Abschnitt, const QStringList &Befehle,
                              QStringList &Zeilen);
