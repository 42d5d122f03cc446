#pragma once
// The tokenizer behind every comma- or tab-separated value of the settings,
// the language tables and the work descriptors: '"' quotes a field, a doubled
// quote character inside gives one, and a final delimiter yields no empty field.

#include <QString>
#include <cstdint>

class TExtractParameter {
public:
    explicit TExtractParameter(const QString &text = {});

    const QString &Parameters() const { return FParameters; }
    void SetParameters(const QString &text); // also moves the read position back to the start

    QString ExtractNextParameterString(QChar Delimiter, QChar Quote);
    QString ExtractNextParameterStringKA() { return ExtractNextParameterString(u',', u'"'); }
    QString ExtractNextParameterStringTA() { return ExtractNextParameterString(u'\t', u'"'); }
    int32_t ExtractNextParameterIntegerKA();
    int32_t ExtractNextParameterIntegerTA();
    bool ExtractNextParameterBooleanKA();
    bool ExtractNextParameterBooleanKADef(bool Def);
    int32_t ExtractNextParameterHexKA();

    QString Rest() const;
    bool Ende() const { return FPos >= FParameters.size(); }

private:
    QString FParameters;
    qsizetype FPos = 0; // 0-based index of the next character to read
};
