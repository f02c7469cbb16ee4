/*
 * Rebuilds the sequence of spool blocks of a captured job. The ".list" file gives the order, tag
 * and length of each block, while the bytes lie end to end in the capture itself or, for cancel
 * blocks, in a separate ".cancel" file. ReadCapture walks the list and cuts each block from the
 * right stream.
 */
#include <fstream>
#include <iterator>
#include <sstream>

#include "prndecode/prndecode.h"

namespace prndecode {
namespace {

// Names must match exactly; tag is left untouched when none does.
bool TagFromName(const std::string& name, uint32_t& tag) {
    static const struct {
        const char* name;
        uint32_t tag;
    } kTags[] = {
        {"SPLTAG_DATA", kTagData},          {"SPLTAG_CANCEL", kTagCancel},
        {"SPLTAG_OPEN_JOB", kTagOpenJob},   {"SPLTAG_CLOSE_JOB", kTagCloseJob},
        {"SPLTAG_OPEN_PAGE", kTagOpenPage}, {"SPLTAG_CLOSE_PAGE", kTagClosePage},
        {"SPLTAG_PAGE_LINK", kTagPageLink}, {"SPLTAG_EOF", kTagEof},
    };
    for (const auto& t : kTags) {
        if (name == t.name) {
            tag = t.tag;
            return true;
        }
    }
    return false;
}

bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

bool ReadCapture(const std::string& prnPath, std::vector<Block>& blocks, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    std::vector<uint8_t> data, cancel;
    if (!ReadAll(prnPath, data)) return fail(prnPath + ": cannot be read");
    // The result is ignored on purpose: without the file cancel stays empty, and only a cancel
    // block with a length above zero then fails.
    ReadAll(prnPath + ".cancel", cancel);  // absent when the job handed over none
    std::ifstream list(prnPath + ".list");
    if (!list) return fail(prnPath + ".list: cannot be read");

    // Cleared only once the files are open. A failure further down leaves the blocks read so far
    // in the vector.
    blocks.clear();
    size_t at = 0, cancelAt = 0;
    std::string line;
    int lineNo = 0;
    while (std::getline(list, line)) {
        ++lineNo;
        std::istringstream words(line);
        std::string kind, name;
        long length = -1;
        // Other lines, blank ones included, are skipped but still counted, so messages give the
        // real line number.
        if (!(words >> kind) || kind != "block") continue;
        if (!(words >> name >> length) || length < 0) {
            return fail(prnPath + ".list line " + std::to_string(lineNo) + ": not a block line");
        }
        Block b;
        if (!TagFromName(name, b.tag)) {
            return fail(prnPath + ".list line " + std::to_string(lineNo) + ": unknown tag " + name);
        }
        // Each stream has its own read position, so cancel blocks can stand between the others
        // without shifting them.
        std::vector<uint8_t>& from = b.tag == kTagCancel ? cancel : data;
        size_t& pos = b.tag == kTagCancel ? cancelAt : at;
        // pos never exceeds the size, so the subtraction cannot wrap. With 10 bytes and pos 8, a
        // length of 3 fails and 2 passes.
        if (from.size() - pos < static_cast<size_t>(length)) {
            return fail(prnPath + ".list line " + std::to_string(lineNo) +
                        ": the block runs past the end of " +
                        (b.tag == kTagCancel ? prnPath + ".cancel" : prnPath));
        }
        b.bytes.assign(from.begin() + static_cast<long>(pos), from.begin() + static_cast<long>(pos) + length);
        pos += static_cast<size_t>(length);
        blocks.push_back(std::move(b));
    }
    if (at != data.size())
        return fail(prnPath + ": " + std::to_string(data.size() - at) + " bytes not in any block");
    return true;
}

}  // namespace prndecode
