// Visual correction: eight 256-entry byte tables read from a text file named by the ticket.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

// Visual-correction tables.
class CReadVCC {
public:
    static constexpr int kTableCount = 8;
    static constexpr int kTableSize = 256;

    CReadVCC() = default;
    ~CReadVCC() = default;
    CReadVCC(const CReadVCC&) = delete;
    CReadVCC& operator=(const CReadVCC&) = delete;

    // Reads the file: 1 when it was accepted, 0 when it is refused (ErrorText() tells why).
    int Read(const std::string& path);
    // Table VCCLin (0..7), null when no file was accepted.
    const uint8_t* GetLUT(int VCCLin) const;
    // Why the last Read refused its file; empty after an accepted one.
    const std::string& ErrorText() const { return errorText; }

    uint8_t bRead = 0;
    std::array<std::unique_ptr<uint8_t[]>, kTableCount> luts;

private:
    std::string errorText;
};

// Reads the visual-correction file at path into reader: 1 accepted, 0 refused (or no reader).
int ReadVisualCorrection(CReadVCC* reader, const std::string& path);
