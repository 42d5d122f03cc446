#pragma once
// The slot <-> Bible number map of the loaded works. Verse addresses carry the
// slot of their work; anything persisted names the work by Bible number, and
// this repository translates between the two.

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

class IWerkRepository {
public:
    virtual ~IWerkRepository() = default;
    // Bible number -> slot and slot -> Bible number, both added or replaced.
    virtual void Add(int32_t BibNr, uint8_t U) = 0;
    // The slot of a Bible number; 0 when the number is unknown.
    virtual uint8_t Get(int32_t BibNr) const = 0;
    // The Bible number in a slot; 0 when the slot holds no work.
    virtual int32_t Get(uint8_t Uebers) const = 0;
};

class TWerkRepository : public IWerkRepository {
public:
    TWerkRepository();
    void Add(int32_t BibNr, uint8_t U) override;
    uint8_t Get(int32_t BibNr) const override;
    int32_t Get(uint8_t Uebers) const override;

private:
    std::array<int32_t, 256> UebersBibNrArray{};
    std::unordered_map<int32_t, uint8_t> BibNrUebersDict;
};

std::shared_ptr<IWerkRepository> NeuesWerkRepository();
