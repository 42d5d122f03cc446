#pragma once
// The song layout as the settings keep it. The song subsystem owns the layout
// record and its comma-separated text form; the settings only carry that
// text from the file and back, unchanged, so nothing of it is lost.

#include <QByteArray>
#include <cstdint>

// The page part of the song layout, in twips.
struct TSeitenlayout {
    int32_t PapierHoeheTwips = 0;
    int32_t PapierBreiteTwips = 0;
    int32_t RandOben = 0;
    int32_t RandUnten = 0;
    int32_t RandLinks = 0;
    int32_t RandRechts = 0;
};

// What the settings need of a song layout record: its text form (in the ANSI
// code page) and its page settings.
class IDimensions {
public:
    virtual ~IDimensions() = default;
    virtual void DimensionSetAsString(const QByteArray &Text) = 0;
    virtual QByteArray DimensionGetAsString() const = 0;
    virtual void SetSeitenlayout(const TSeitenlayout &Layout) = 0;
};

// A layout kept as its raw text.
class TDimensionsText : public IDimensions {
public:
    void DimensionSetAsString(const QByteArray &Text) override { FText = Text; }
    QByteArray DimensionGetAsString() const override { return FText; }
    void SetSeitenlayout(const TSeitenlayout &Layout) override { Seitenlayout = Layout; }

    TSeitenlayout Seitenlayout;
    bool operator==(const TDimensionsText &o) const { return FText == o.FText; }

private:
    QByteArray FText;
};
