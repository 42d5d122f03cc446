#pragma once
// The two 8-bit code pages of the installed data: Windows-1252 is the "ANSI"
// code page of settings, module texts and notes; CP850 is the "OEM" code page
// of old DOS-era imports.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>

char16_t ansiCharToUnicode(uint8_t c);
char16_t oemCharToUnicode(uint8_t c);

// Returns false and leaves `out` unchanged when the character has no byte in
// the code page.
bool unicodeCharToAnsi(char16_t c, uint8_t &out);
bool unicodeCharToOem(char16_t c, uint8_t &out);

QString ansiToUnicode(QByteArrayView bytes);
QString oemToUnicode(QByteArrayView bytes);

// Characters without a byte in the code page become `replacement`.
QByteArray unicodeToAnsi(QStringView text, char replacement = '?');
QByteArray unicodeToOem(QStringView text, char replacement = '?');

QByteArray oemToAnsi(QByteArrayView bytes);
QByteArray ansiToOem(QByteArrayView bytes);
