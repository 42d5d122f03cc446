#pragma once
// Integers read from text the way the original reader did: optional blanks
// before, an optional sign, decimal digits or hexadecimal after "$" (or "0x"),
// nothing after the number, and the 32-bit range. Hexadecimal values up to
// $FFFFFFFF wrap into the signed range.

#include <QByteArrayView>
#include <QStringView>
#include <cstdint>
#include <optional>

std::optional<int32_t> parseDelphiInt(QStringView text);
std::optional<int32_t> parseDelphiInt(QByteArrayView text);

// The tolerant form: anything that is not a number reads as `def`.
int32_t parseDelphiIntDef(QStringView text, int32_t def);
int32_t parseDelphiIntDef(QByteArrayView text, int32_t def);
