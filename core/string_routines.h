#pragma once
// The string layer of the whole program. The suffix of a name tells the flavour:
// none = 16-bit text (QString), A = 8-bit ANSI text (QByteArray of Windows-1252
// bytes), S = short string (QByteArray of at most 255 bytes; longer results are
// cut), L = the QString twin of an S routine. Positions are 1-based where a
// routine hands one out, 0 meaning "not found".

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <stdexcept>

// The runtime's conversion error, raised by IsoStrToDate and UnescapeStrA.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr int kShortStringMax = 255;

// --- Conversions and numbers ---------------------------------------------

QByteArray UniToAnsi(QStringView s);
QString AnsiToUni(QByteArrayView s);
QByteArray UniToShort(QStringView s);
QString ShortToUni(QByteArrayView s);
char WideToAnsiCharDef(QChar c, char def);
char CharToAnsiHash(QChar c);
int PosCharA(QByteArrayView s, char c);
bool IsDigit(QChar c);
bool IsDigitA(char c);
int32_t StrToIntTrim(QStringView s);
int32_t StrToIntTrimA(QByteArrayView s);
int32_t StrToIntTrimE(QStringView s);
QDate IsoStrToDate(QStringView s); // raises EConvertError for an impossible date
QString DateToIsoStr(QDate d);
QString AddPathDelimiter(const QString &p);
int32_t TwipsToMm(int32_t twips);
inline void NoOp() {}
int HexDigitValue(QChar c);
QByteArray HexByteS(uint8_t b);
QByteArray HexWordS(uint16_t w);
QByteArray HexLongS(uint32_t l);
QByteArray BinaryLongS(uint32_t l);
bool StrToWordS(QByteArrayView s, uint16_t &w);

// --- Search and test -------------------------------------------------------

bool IsInString(QStringView sub, QStringView s);
bool IsAtStart(QStringView sub, QStringView s);
bool BeginsWith(QStringView s, QStringView prefix);
bool BeginsWithS(QByteArrayView s, QByteArrayView prefix);
bool HasLowerCaseA(QByteArrayView s);
bool HasWildcards(QStringView s);
bool IsAllDigitsA(QByteArrayView s);
QString TrailingDigits(QStringView s);
QByteArray LeadingDigitsS(QByteArrayView s);
QChar FirstChar(QStringView s);
// `set` holds the member characters as bytes; characters above 255 never belong.
int FirstPosInSet(QStringView s, QByteArrayView set);
int IsSubsequence(QStringView a, QStringView b);
bool CharExistsL(QStringView s, QChar c);
bool CharPosL(QStringView s, QChar c, int &p);
bool CharPosS(QByteArrayView s, char c, int &p);
bool CharInSetS(QByteArrayView set, char c);
bool HasExtensionL(QStringView name, int &p);

// --- Delete, replace and translate ---------------------------------------

bool RemoveSubStr(QString &s, QStringView sub);
bool RemoveSubStrA(QByteArray &s, QByteArrayView sub);
bool RemoveSubStrS(QByteArray &s, QByteArrayView sub);
bool RemoveSubStrOS(QByteArray &s, int maxLen, QByteArrayView sub);
// These restart the search after each deletion or replacement; a replacement
// that contains the searched text is done in one left-to-right pass instead
// of looping forever.
bool RemoveAllSubStr(QString &s, QStringView sub);
bool RemoveAllSubStrA(QByteArray &s, QByteArrayView sub);
bool RemoveAllSubStrS(QByteArray &s, QByteArrayView sub);
void DeleteAllSubStr(QString &s, QStringView sub);
void DeleteAllSubStrA(QByteArray &s, QByteArrayView sub);
QString StrReplaceAll(const QString &s, const QString &oldText, const QString &newText);
QString StrReplaceFirst(const QString &s, const QString &oldText, const QString &newText);
QString StrReplaceAllNoCase(const QString &s, const QString &oldText, const QString &newText);
bool ReplaceFirstStr(QString &s, QStringView sub, QStringView rep);
bool ReplaceFirstStrA(QByteArray &s, QByteArrayView sub, QByteArrayView rep);
bool ReplaceFirstStrA2(QByteArray &s, QByteArrayView sub, QByteArrayView rep);
bool ReplaceFirstStrS(QByteArray &s, QByteArrayView sub, QByteArrayView rep);
bool ReplaceFirstStrOS(QByteArray &s, int maxLen, QByteArrayView sub, QByteArrayView rep);
bool ReplaceAllStr(QString &s, QStringView sub, QStringView rep);
bool ReplaceAllStrA(QByteArray &s, QByteArrayView sub, QByteArrayView rep);
bool ReplaceAllStrS(QByteArray &s, QByteArrayView sub, QByteArrayView rep);
void ReplaceCharA(QByteArray &s, char a, char b);
QString SlashToBackslash(const QString &s);
QString TranslateChars(const QString &s, QStringView from, QStringView to);
QByteArray TranslateCharsS(const QByteArray &s, QByteArrayView from, QByteArrayView to);
QString RemoveChars(QStringView s, QStringView set);
QString FilterChars(QStringView s, QStringView set);
QString FilterL(QStringView s, QStringView set);
QByteArray FilterS(QByteArrayView s, QByteArrayView set);
QString RemoveControlChars(QStringView s);
void DeleteTrailingChar(QString &s, QChar c);
void DeleteTrailingCharA(QByteArray &s, char c);
void RemoveTagElement(QString &s, QStringView tag);
void RemoveTagElementS(QByteArray &s, QByteArrayView tag);
bool StripParentheses(QString &s);
bool StripParenthesesA(QByteArray &s);
bool DeleteBetweenA(QByteArray &s, QByteArrayView open, QByteArrayView close);
QByteArray DeleteAllBetweenA(const QByteArray &s, QByteArrayView open, QByteArrayView close);
void UnquoteStr(QString &s);
void UnquoteStrS(QByteArray &s);
void ReverseStr(QString &s);

// --- Trim, pad and split ---------------------------------------------------

QString TrimL(QStringView s); // characters up to code 32 at both ends
QByteArray TrimS(QByteArrayView s);
QString TrimSpacesL(QStringView s); // blanks only
QByteArray TrimSpacesS(QByteArrayView s);
QByteArray TrimLeadCharA(QByteArrayView s, char c);
QString TrimTrailChar(QStringView s, QChar c);
QByteArray TrimTrailCharA(QByteArrayView s, char c);
QString PadRight(const QString &s, int n);
QByteArray PadRightA(const QByteArray &s, int n);
QByteArray PadS(const QByteArray &s, int n);
QString PadRightChar(const QString &s, QChar c, int n);
QByteArray PadRightCharA(const QByteArray &s, char c, int n);
QString FillUpRight(const QString &s, QChar c, int n);
QByteArray PadCharS(const QByteArray &s, char c, int n);
QByteArray LeftPadS(const QByteArray &s, int n);
QByteArray LeftPadCharS(const QByteArray &s, char c, int n);
QString PadLeftChar(const QString &s, QChar c, int n);
QByteArray LeftS(QByteArrayView s, int n, int maxLen = kShortStringMax);
QString ConcatSep(const QString &a, const QString &sep, const QString &b);
bool SplitAtChar(QStringView s, QChar c, QString *before = nullptr, QString *after = nullptr);
bool SplitAtChar2(QStringView s, QChar c, QString *before = nullptr, QString *after = nullptr);
bool SplitAtCharA(QByteArrayView s, char c, QByteArray *before = nullptr,
                  QByteArray *after = nullptr);
bool SplitAtCharS(QByteArrayView s, char c, QByteArray *before = nullptr,
                  QByteArray *after = nullptr);
QString AfterChar(QStringView s, QChar c);
void TakeFieldUpToComma(QString &s, QString &field);
int32_t TakeLeadingNumber(QString &s);
int WordCountL(QStringView s, QStringView delims);
bool WordPositionL(int n, QStringView s, QStringView delims, int &p);
bool WordPositionS(int n, QByteArrayView s, QByteArrayView delims, int &p);
QString ExtractWord(int n, QStringView s, QStringView delims);
QString ExtractWordL(int n, QStringView s, QStringView delims);
QByteArray ExtractWordS(int n, QByteArrayView s, QByteArrayView delims);
bool WordPositionQuotedS(int n, QByteArrayView s, QByteArrayView delims, int &p, char quote);
QByteArray ExtractWordQuotedS(int n, QByteArrayView s, QByteArrayView delims, char quote);
QString ForceExtensionL(const QString &name, const QString &ext);
QString JustFilenameL(QStringView path);
QString JustExtensionL(QStringView name);

// --- Escaping for the map data files and CSV lines -------------------------

void AppendQuotedFieldA(QByteArray &line, QByteArrayView value);
QByteArray EscapeStrA(QByteArrayView s);
// Raises EConvertError; `out` is cleared before the error propagates.
void UnescapeStrA(QByteArrayView s, QByteArray &out);
QByteArray UnescapeStrA(QByteArrayView s);
