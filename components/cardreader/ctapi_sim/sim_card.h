#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Parses hex digits, ignoring blanks; nullopt for anything else or an odd count.
std::optional<Bytes> ParseHex(const std::string& text);
std::string ToHex(const uint8_t* data, size_t size);

// One simulated card: a memory card (256 bytes, optional insurance application, PIN) or an
// electronic health card (application with EF.PD and EF.VD). Answers ISO 7816 commands.
class SimCard {
public:
    enum class Kind { Memory, Processor };

    static std::optional<SimCard> FromImage(const std::string& image, std::string* error);

    Kind kind() const { return m_kind; }
    const Bytes& memory() const { return m_memory; }
    std::string description() const;
    void setLabel(const std::string& label) { m_label = label; }

    // Activation by REQUEST ICC: selection and PIN state start afresh.
    void activate();
    // The answer with its status word.
    Bytes command(const uint8_t* apdu, size_t length);

private:
    enum class Selected { None, MasterFile, KVK, EGKApp, PD, VD };

    Bytes memoryCommand(const uint8_t* apdu, size_t length);
    Bytes processorCommand(const uint8_t* apdu, size_t length);
    Bytes readFile(const Bytes& file, size_t start, size_t offset, size_t le) const;

    Kind m_kind = Kind::Memory;
    std::string m_label;
    Bytes m_memory;
    int m_kvkOffset = -1;
    std::array<uint8_t, 3> m_pin{0xFF, 0xFF, 0xFF};
    int m_pinRetries = 3;
    Bytes m_pd;
    Bytes m_vd;
    bool m_verified = false;
    Selected m_selected = Selected::None;
};

Bytes StatusWord(uint16_t sw);
