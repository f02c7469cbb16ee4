#include "job/visual_correction.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

bool ParseInt(const std::string& token, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(token.c_str(), &end, 10);
    return errno == 0 && end != token.c_str() && *end == '\0';
}

bool ParseReal(const std::string& token) {
    char* end = nullptr;
    std::strtod(token.c_str(), &end);
    return end != token.c_str() && *end == '\0';
}

enum class BlockRead { kDone, kEnd, kMalformed };

// One block: a word, k, k real pairs, up to 256 (index, value) pairs, a word. The end of the
// file may cut it short; table (may be null) receives the low byte of each value.
BlockRead ReadBlock(const std::vector<std::string>& tokens, size_t& pos, uint8_t* table, int& filled) {
    filled = 0;
    if (pos >= tokens.size()) return BlockRead::kEnd;
    ++pos;  // opening word
    long k = 0;
    if (pos >= tokens.size()) return BlockRead::kEnd;
    if (!ParseInt(tokens[pos++], k) || k < 0) return BlockRead::kMalformed;
    // The count comes from the file: never more pairs than the tokens left can hold, so that
    // a count near LONG_MAX is read like any other count the file cuts short.
    const size_t pairs = std::min(static_cast<size_t>(k), (tokens.size() - pos) / 2 + 1);
    for (size_t i = 0; i < 2 * pairs; ++i) {
        if (pos >= tokens.size()) return BlockRead::kEnd;
        if (!ParseReal(tokens[pos++])) return BlockRead::kMalformed;
    }
    for (int j = 0; j < CReadVCC::kTableSize; ++j) {
        long index = 0, value = 0;
        if (pos >= tokens.size()) return BlockRead::kEnd;
        if (!ParseInt(tokens[pos++], index)) return BlockRead::kMalformed;
        if (pos >= tokens.size()) return BlockRead::kEnd;
        if (!ParseInt(tokens[pos++], value)) return BlockRead::kMalformed;
        if (table) table[j] = static_cast<uint8_t>(value & 0xff);
        filled = j + 1;
    }
    if (pos < tokens.size()) ++pos;  // closing word
    return BlockRead::kDone;
}

}  // namespace

int CReadVCC::Read(const std::string& path) {
    errorText.clear();
    if (path.empty()) {
        bRead = 0;
        errorText = "no visual-correction file given";
        return 0;
    }
    {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) {
            errorText = "visual-correction file cannot be opened";
            return 0;
        }
        char magic[4] = {};
        const size_t got = std::fread(magic, 1, sizeof magic, f);
        std::fclose(f);
        if (got == 4 && std::memcmp(magic, "PLIN", 4) == 0) {
            errorText = "not a visual-correction file (PLIN linearization)";
            return 0;
        }
    }
    std::ifstream text(path);
    if (!text) {
        bRead = 0;
        errorText = "visual-correction file cannot be reopened as text";
        return 0;
    }
    std::vector<std::string> tokens;
    for (std::string token; text >> token;) tokens.push_back(std::move(token));

    auto refuse = [&](const char* why) {
        bRead = 0;
        for (auto& t : luts) t.reset();
        errorText = why;
        return 0;
    };
    if (tokens.empty()) return refuse("visual-correction file is empty");

    size_t pos = 1;
    if (tokens[0] == "BEGIN") {
        pos = 0;
        for (int skip = 0; skip < 4; ++skip) {
            int filled = 0;
            if (ReadBlock(tokens, pos, nullptr, filled) == BlockRead::kMalformed)
                return refuse("malformed visual-correction file");
        }
    }
    // Blocks fill the tables in this order: the first and third change places.
    static constexpr int kOrder[kTableCount] = {2, 1, 0, 3, 4, 5, 6, 7};
    std::array<std::unique_ptr<uint8_t[]>, kTableCount> tables;
    for (auto& t : tables) t = std::make_unique<uint8_t[]>(kTableSize);  // zero-filled
    int entries = 0;
    for (int block = 0; block < kTableCount && pos < tokens.size(); ++block) {
        int filled = 0;
        const BlockRead r = ReadBlock(tokens, pos, tables[kOrder[block]].get(), filled);
        if (r == BlockRead::kMalformed) return refuse("malformed visual-correction file");
        entries += filled;
        if (r == BlockRead::kEnd) break;
    }
    if (entries == 0) return refuse("visual-correction file holds no table");
    luts = std::move(tables);
    bRead = 1;
    return bRead;
}

const uint8_t* CReadVCC::GetLUT(int VCCLin) const {
    if (!bRead || VCCLin < 0 || VCCLin >= kTableCount) return nullptr;
    return luts[VCCLin].get();
}

int ReadVisualCorrection(CReadVCC* reader, const std::string& path) {
    return reader ? reader->Read(path) : 0;
}
