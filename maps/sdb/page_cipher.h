#pragma once
// The page cipher of enciphered spatial database files: the first Block TEA
// (not the corrected XXTEA), applied to each page as one block.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

class TGSDBCrypt {
public:
    virtual ~TGSDBCrypt() = default;
    virtual uint32_t CheckSum(const uint8_t *block, size_t size) const = 0;
    virtual void Decrypt(uint8_t *block, size_t size) const = 0;
    virtual void Encrypt(uint8_t *block, size_t size) const = 0;
};

class TGSDBTeaCrypt : public TGSDBCrypt {
public:
    // The key text is a comma text of four integers; anything else raises
    // EGException "TGSDBTeaCrypt: Passed invalid Key".
    explicit TGSDBTeaCrypt(const std::string &keyText);

    uint32_t CheckSum(const uint8_t *block, size_t size) const override;
    void Decrypt(uint8_t *block, size_t size) const override;
    void Encrypt(uint8_t *block, size_t size) const override;

    const std::array<uint32_t, 4> &Key() const { return FKey; }

private:
    std::array<uint32_t, 4> FKey{};
};
