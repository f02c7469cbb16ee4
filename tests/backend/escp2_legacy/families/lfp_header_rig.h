// A job driver without ticket, with a legacy block and a recording host, on which one page
// open of a printer-weaving family is run; its header is decoded with the stream decoder so a
// test can look at single commands.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/escp2_legacy/legacy_frame.h"
#include "legacy_test_support.h"

namespace lfptest {

struct Rig : legacytest::BlockDriver {
    Rig() {
        CVodraPrn& p = *prn;
        p.printerResX = p.printerResY = 720;
        p.colorMode = 6;
        p.planeCount = 6;
        p.printWidth = 700;
        p.printHeight = 500;
        p.planeLineBytes = 176;
        p.mediaWidth = 2100;
        p.mediaHeight = 2970;
        p.mediaSource = 13;
        p.printDirection = 1;
        p.verticalLine = -1;
        p.cuttingMode = -1;
        p.paperFeedAdjust = 1.0;
    }

    // Runs the open-page hook; the header it sent (empty when none).
    std::vector<uint8_t> OpenPage(PrnHook open, int expected = 0) {
        rec.blocks.clear();
        EXPECT_EQ(open(prn.get()), expected) << log.Dump();
        const auto headers = rec.OfTag(SPLTAG_OPEN_PAGE);
        return headers.empty() ? std::vector<uint8_t>{} : headers.back()->bytes;
    }
};

// The decoded commands of a header (one page); the decode must succeed.
inline prndecode::Result Decode(const std::vector<uint8_t>& header) {
    std::vector<prndecode::Block> blocks(1);
    blocks[0].tag = prndecode::kTagOpenPage;
    blocks[0].bytes = header;
    prndecode::Result r = prndecode::DecodeBlocks(blocks);
    EXPECT_TRUE(r.ok) << (r.errors.empty() ? "" : r.errors[0]);
    return r;
}

// Parameter bytes of every command of that name ("remote SN", "ESC ( i", ...), in order, as hex.
inline std::vector<std::string> Params(const prndecode::Result& r, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& c : r.commands)
        if (c.name == name) out.push_back(legacytest::ToHex(c.params));
    return out;
}

// The only command of that name, as hex ("missing" / "repeated" otherwise).
inline std::string Param(const prndecode::Result& r, const std::string& name) {
    const auto all = Params(r, name);
    if (all.empty()) return "missing";
    if (all.size() > 1) return "repeated";
    return all[0];
}

inline std::string H(const std::string& text) {
    return legacytest::ToHex(legacytest::Hex(text));
}

// The page end of the 7000-9500 and 10000/10600: FF, reset, remote mode with "LD".
inline constexpr char kPageEnd[] = "0C 1B 40 1B 28 52 08 00 00 \"REMOTE1\" \"LD\" 00 00 1B 00 00 00";

// A page-end builder writes `length` bytes, `hex`, and refuses a null buffer.
inline void ExpectPageEndBuilder(int (*build)(void*), int length, const std::string& hex) {
    uint8_t buffer[64] = {};
    EXPECT_EQ(build(buffer), length);
    EXPECT_EQ(legacytest::ToHex(std::vector<uint8_t>(buffer, buffer + length)), H(hex));
    EXPECT_EQ(build(nullptr), -1);
}

// Sets the rig's driver to one halftoner case: colour mode, resolution and setting, on a page of
// 40 x 2 dots.
inline void HalftoneCase(Rig& rig, int colorMode, int x, int y, int setting) {
    CVodraPrn& p = *rig.prn;
    p.colorMode = colorMode;
    p.printerResX = x;
    p.printerResY = y;
    p.halftoneSetting = setting;
    p.printWidth = 40;
    p.printHeight = 2;
}

// Position of `part` in `whole`, or npos.
inline size_t Find(const std::vector<uint8_t>& whole, const std::vector<uint8_t>& part) {
    if (part.empty() || part.size() > whole.size()) return std::string::npos;
    for (size_t i = 0; i + part.size() <= whole.size(); ++i)
        if (std::equal(part.begin(), part.end(), whole.begin() + static_cast<long>(i))) return i;
    return std::string::npos;
}

}  // namespace lfptest

namespace lfptest {

// Prepares the rig's driver for a halftoner set-up against the stand-in linearization library
// (what the ticket reading would have given) and runs `init`.
inline int SetUpHalftone(Rig& rig, int (*init)(CVodraPrn*), const std::string& kln) {
    CVodraPrn& p = *rig.prn;
    p.applicationFolder = legacytest::StubFolder();
    p.linearizationPath = kln.find('/') == std::string::npos ? legacytest::KlnFixture(kln) : kln;
    p.channelsPerPixel = 4;
    p.horizontalFactor = 1;
    p.totalInkPercent = 400;
    p.inkLimits.fill(10000);
    return init(rig.prn.get());
}

}  // namespace lfptest
