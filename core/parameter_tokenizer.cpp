/*
 * Splits a text into fields from left to right, with FPos as the one piece of state that the
 * Extract methods move forward. The typed methods fetch a comma (KA) or tab (TA) field through
 * ExtractNextParameterString and convert it, so the calls must follow the order of the fields.
 */
#include "core/parameter_tokenizer.h"

#include "core/int_parse.h"
#include "core/string_routines.h"

TExtractParameter::TExtractParameter(const QString &text) : FParameters(text) {}

void TExtractParameter::SetParameters(const QString &text)
{
    FParameters = text;
    FPos = 0;
}

QString TExtractParameter::ExtractNextParameterString(QChar Delimiter, QChar Quote)
{
    const qsizetype n = FParameters.size();
    if (FPos >= n)
        return {};
    const bool startsQuoted = FParameters[FPos] == Quote;

    // Walks the field once; with `out` null it only counts, so the result is
    // allocated once.
    auto walk = [&](QChar *out, qsizetype &end) {
        qsizetype len = 0;
        bool inQuotes = false, pendingQuote = false;
        qsizetype i = FPos;
        for (; i < n; ++i) {
            const QChar c = FParameters[i];
            // Each quote character toggles the quoted state, and one that directly follows another
            // is written out: "a""b" in quotes gives a"b. Delimiters count only outside quotes.
            if (c == Quote) {
                if (pendingQuote) {
                    if (out)
                        out[len] = c;
                    ++len;
                    pendingQuote = false;
                } else {
                    pendingQuote = true;
                }
                inQuotes = !inQuotes;
            } else if (c == Delimiter && !inQuotes) {
                break;
            } else {
                if (out)
                    out[len] = c;
                ++len;
                pendingQuote = false;
            }
        }
        end = i;
        return len;
    };

    qsizetype end = 0;
    const qsizetype len = walk(nullptr, end);
    QString field(len, Qt::Uninitialized);
    walk(field.data(), end);
    // Steps over the delimiter, or stops at the end of the text.
    FPos = end < n ? end + 1 : n;
    // A field of just two quote characters is walked as a doubled quote; it stands for an empty
    // text.
    if (startsQuoted && field.size() == 1 && field[0] == Quote)
        return {};
    return field;
}

int32_t TExtractParameter::ExtractNextParameterIntegerKA()
{
    return StrToIntTrim(ExtractNextParameterStringKA());
}

int32_t TExtractParameter::ExtractNextParameterIntegerTA()
{
    return parseDelphiIntDef(QStringView(ExtractNextParameterStringTA()), 0);
}

bool TExtractParameter::ExtractNextParameterBooleanKA()
{
    return ExtractNextParameterIntegerKA() > 0;
}

bool TExtractParameter::ExtractNextParameterBooleanKADef(bool Def)
{
    const QString field = ExtractNextParameterStringKA();
    // Def applies to an empty field or an exhausted text; a field that is no number gives false.
    if (field.isEmpty())
        return Def;
    return parseDelphiIntDef(QStringView(field), 0) > 0;
}

int32_t TExtractParameter::ExtractNextParameterHexKA()
{
    // The '$' marks a hexadecimal number, so the field 1F gives 31.
    return parseDelphiIntDef(QStringView(u'$' + ExtractNextParameterStringKA()), 0);
}

QString TExtractParameter::Rest() const
{
    return FParameters.sliced(std::min(FPos, FParameters.size()));
}
