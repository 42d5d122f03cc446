#pragma once
// Working data of one word-index generation run (private to the engine).

#include "core/vocabulary/work_descriptor.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct TBawGenWort {
    uint32_t Nr = 0;
    uint32_t Anzahl = 0;
    uint32_t Offset = 0; // 0: no list
    uint32_t Gefuellt = 0;
};

struct TBawGenData {
    int Pass = 0;
    uint8_t KonNr = 0;
    TKonDesc Kon;
    uint8_t BMin = 0;
    uint8_t BMax = 0;
    QSet<QByteArray> Stopliste;
    int MinWortLen = 0;
    int64_t WoerterGezaehlt = 0;
    int LaengsteLaenge = 0;
    QByteArray LaengstesWort;
    int64_t VerseGelesen = 0;
    QHash<QByteArray, uint32_t> Pass1Liste;
    uint8_t BibelstellenUebers = 0;
    QStringList Lemmaliste;
    bool SpezialMarke = false;
    // The index being built, in memory until it is complete.
    QByteArray Bild;
    QHash<QByteArray, TBawGenWort> Woerter;
    std::vector<QByteArray> WortFolge; // words in index order
    int32_t BegListen = 0;
    int32_t BegOffsets = 0;
    uint16_t HeadFlags = 0;
};
