#include "job/visual_correction.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/file_access.h"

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

// The whole format: four skipped blocks and eight tables of up to 256 pairs, each after its
// pairs of reals. A real file is a few hundred kilobytes; a longer one, or a longer token, is
// not a visual-correction file.
constexpr std::size_t kMaxFileBytes = 16u << 20;
constexpr std::size_t kMaxTokenBytes = 256;

// The file's whitespace-separated tokens, read as they are needed.
class TokenReader {
public:
    explicit TokenReader(std::FILE* file) : m_file(file) {}

    enum class Next { kToken, kEnd, kFailed };

    Next Read(std::string& token) {
        if (m_pushedBack) {
            m_pushedBack = false;
            token = m_last;
            return Next::kToken;
        }
        token.clear();
        int c;
        while ((c = Get()) != EOF && std::isspace(c)) {
        }
        while (c != EOF && !std::isspace(c)) {
            if (token.size() == kMaxTokenBytes) return Fail("a token longer than 256 bytes");
            token.push_back(static_cast<char>(c));
            c = Get();
        }
        if (m_failed) return Next::kFailed;
        if (token.empty()) return Next::kEnd;
        m_last = token;
        return Next::kToken;
    }
    // The last token is read again by the next Read.
    void PushBack() { m_pushedBack = true; }

    const char* Reason() const { return m_reason; }

private:
    int Get() {
        if (m_failed) return EOF;
        const int c = std::getc(m_file);
        if (c == EOF) {
            if (std::ferror(m_file)) Fail("visual-correction file cannot be read");
            return EOF;
        }
        if (++m_bytes > kMaxFileBytes) {
            Fail("visual-correction file is larger than 16 MiB");
            return EOF;
        }
        return c;
    }
    Next Fail(const char* why) {
        if (!m_failed) m_reason = why;
        m_failed = true;
        return Next::kFailed;
    }

    std::FILE* m_file;
    std::size_t m_bytes = 0;
    bool m_failed = false;
    const char* m_reason = "";
    bool m_pushedBack = false;
    std::string m_last;
};

enum class BlockRead { kDone, kEnd, kMalformed, kFailed };

// One block: a word, k, k real pairs, up to 256 (index, value) pairs, a word. The end of the
// file may cut it short; table (may be null) receives the low byte of each value.
BlockRead ReadBlock(TokenReader& in, uint8_t* table, int& filled) {
    filled = 0;
    std::string token;
    // The next token; kEnd at the end of the file, kFailed when the reader gave up.
    const auto next = [&]() {
        const TokenReader::Next r = in.Read(token);
        return r == TokenReader::Next::kToken ? BlockRead::kDone
               : r == TokenReader::Next::kEnd ? BlockRead::kEnd
                                              : BlockRead::kFailed;
    };
    BlockRead r = next();  // opening word
    if (r != BlockRead::kDone) return r;
    if ((r = next()) != BlockRead::kDone) return r;
    long k = 0;
    if (!ParseInt(token, k) || k < 0) return BlockRead::kMalformed;
    // A count near LONG_MAX is read like any other count the file cuts short: the file's
    // size bounds the loop.
    const unsigned long long reals = 2ull * static_cast<unsigned long long>(k);
    for (unsigned long long i = 0; i < reals; ++i) {
        if ((r = next()) != BlockRead::kDone) return r;
        if (!ParseReal(token)) return BlockRead::kMalformed;
    }
    for (int j = 0; j < CReadVCC::kTableSize; ++j) {
        long index = 0, value = 0;
        if ((r = next()) != BlockRead::kDone) return r;
        if (!ParseInt(token, index)) return BlockRead::kMalformed;
        if ((r = next()) != BlockRead::kDone) return r;
        if (!ParseInt(token, value)) return BlockRead::kMalformed;
        if (table) table[j] = static_cast<uint8_t>(value & 0xff);
        filled = j + 1;
    }
    if ((r = next()) == BlockRead::kFailed) return r;  // closing word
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
    // The ticket names the file: a FIFO or a device must not hold the job.
    file_access::FileStatus status;
    const file_access::UniqueFile file = file_access::OpenRegularFileStream(path, status);
    if (!file) {
        errorText = "visual-correction file " + status.reason;
        return 0;
    }
    struct stat info;
    if (::fstat(::fileno(file.get()), &info) == 0 && info.st_size > static_cast<off_t>(kMaxFileBytes)) {
        errorText = "visual-correction file is larger than 16 MiB";
        return 0;
    }
    {
        char magic[4] = {};
        const size_t got = std::fread(magic, 1, sizeof magic, file.get());
        if (got == 4 && std::memcmp(magic, "PLIN", 4) == 0) {
            errorText = "not a visual-correction file (PLIN linearization)";
            return 0;
        }
        std::rewind(file.get());
    }

    auto refuse = [&](const char* why) {
        bRead = 0;
        for (auto& t : luts) t.reset();
        errorText = why;
        return 0;
    };
    TokenReader in(file.get());
    std::string first;
    const TokenReader::Next got = in.Read(first);
    if (got == TokenReader::Next::kFailed) return refuse(in.Reason());
    if (got == TokenReader::Next::kEnd) return refuse("visual-correction file is empty");

    if (first == "BEGIN") {
        in.PushBack();  // the word opens the first of the skipped blocks
        for (int skip = 0; skip < 4; ++skip) {
            int filled = 0;
            const BlockRead r = ReadBlock(in, nullptr, filled);
            if (r == BlockRead::kMalformed) return refuse("malformed visual-correction file");
            if (r == BlockRead::kFailed) return refuse(in.Reason());
        }
    }
    // Blocks fill the tables in this order: the first and third change places.
    static constexpr int kOrder[kTableCount] = {2, 1, 0, 3, 4, 5, 6, 7};
    std::array<std::unique_ptr<uint8_t[]>, kTableCount> tables;
    for (auto& t : tables) t = std::make_unique<uint8_t[]>(kTableSize);  // zero-filled
    int entries = 0;
    // Whatever follows the eighth block is not read.
    for (int block = 0; block < kTableCount; ++block) {
        int filled = 0;
        const BlockRead r = ReadBlock(in, tables[kOrder[block]].get(), filled);
        if (r == BlockRead::kMalformed) return refuse("malformed visual-correction file");
        if (r == BlockRead::kFailed) return refuse(in.Reason());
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
