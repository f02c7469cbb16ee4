// A contone driver wrapper over the stand-in plug-in, writing into a host callback that records
// every block, with the helpers the wrapper tests share: the open-job record of a plain job,
// test lines and the bands they should make, and the stand-in's reports read back per block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/contone/contone_wrapper.h"
#include "contone_stub/contone_report.h"
#include "support/contone_plugins.h"

namespace contonetest {

struct Block {
    uint32_t tag = 0;
    std::string bytes;
    bool nullData = false;  // the block came with null bytes
};

struct BlockHost {
    std::vector<Block> blocks;
    bool refuse = false;  // answer -1 to every block

    static int Write(void* context, int tag, const void* data, int length) {
        auto* self = static_cast<BlockHost*>(context);
        Block b;
        b.tag = static_cast<uint32_t>(tag);
        b.nullData = data == nullptr;
        if (data != nullptr && length > 0) b.bytes.assign(static_cast<const char*>(data), length);
        self->blocks.push_back(std::move(b));
        return self->refuse ? -1 : 0;
    }
    std::vector<uint32_t> Tags() const {
        std::vector<uint32_t> tags;
        for (const Block& b : blocks) tags.push_back(b.tag);
        return tags;
    }
};

// A stand-in report with the tag of the block that carried it.
struct TaggedReport {
    uint32_t tag;
    contone_stub::Report report;
};

// Pixel p of test line l: four bytes that differ per line and pixel.
inline std::vector<unsigned char> TestLine(int line, int width) {
    std::vector<unsigned char> px(static_cast<size_t>(width) * 4);
    for (int p = 0; p < width; ++p) {
        px[p * 4 + 0] = static_cast<unsigned char>(line + 1);
        px[p * 4 + 1] = static_cast<unsigned char>(p + 1);
        px[p * 4 + 2] = 0xA0;
        px[p * 4 + 3] = static_cast<unsigned char>((line * 7) ^ p);
    }
    return px;
}

// Rows of a band as the plug-in should see them: stride bytes each, zero where nothing is put.
struct ExpectedBand {
    int stride;
    std::vector<unsigned char> bytes;
    ExpectedBand(int rows, int strideBytes)
        : stride(strideBytes), bytes(static_cast<size_t>(rows) * strideBytes) {}
    // Puts pixels (4 bytes each) into a row at a pixel position.
    void Put(int row, int pixel, const std::vector<unsigned char>& px) {
        std::copy(px.begin(), px.end(), bytes.begin() + static_cast<long>(row) * stride + pixel * 4);
    }
    std::string Crc(int rows) const {
        return contone_stub::Hex8(contone_stub::Crc32(bytes.data(), static_cast<size_t>(rows) * stride));
    }
};

struct WrapperRig {
    prntest::ContonePluginFolder folder;
    BlockHost host;
    OPENJOBSTRUCT ojs;
    std::unique_ptr<CECHO> echo;
    int model;

    explicit WrapperRig(int modelId, const std::string& config = std::string(), int inkSet = -1)
        : model(modelId) {
        folder.Install(modelId, PRN_CONTONE_STUB, config);
        echo = std::make_unique<CECHO>(folder.folder(), modelId, inkSet);
        ojs.xResolution = 360;
        ojs.yResolution = 720;
        ojs.quality = 1;
        ojs.imageWidth = 10;
        ojs.imageHeight = 20;
        ojs.paperWidth = 2100;
        ojs.paperHeight = 2970;
        ojs.paperSizeId = 163;
        ojs.mediaTypeId = 5;
        ojs.mediaSource = 9;
        ojs.printDirection = 1;
        ojs.jobName = "Job A";
        ojs.userName = "Ann";
        ojs.writePrnData = &BlockHost::Write;
        ojs.writePrnContext = &host;
        Text(ojs.osVersion, sizeof ojs.osVersion, "OSX 10.6");
        Text(ojs.vendor, sizeof ojs.vendor, "Qor ZK Tervo 1.0");
        Text(ojs.platform, sizeof ojs.platform, "Mac PC");
    }

    static void Text(char* field, size_t n, const std::string& text) {
        for (size_t i = 0; i < n; ++i) field[i] = i < text.size() ? text[i] : ' ';
    }

    int Open(EPSONJOBTAG* jobTag = nullptr) { return echo->OpenJob(&ojs, jobTag); }

    // Test lines first .. first + count - 1 of the image width.
    void Lines(int first, int count) {
        for (int l = first; l < first + count; ++l) {
            std::vector<unsigned char> px = TestLine(l, ojs.imageWidth);
            EXPECT_EQ(echo->Print(px.data()), 0);
        }
    }

    // One page of `lines` test lines; the ClosePage result.
    int Page(int lines, int firstLine = 0) {
        EXPECT_EQ(echo->OpenPage(), 0);
        Lines(firstLine, lines);
        return echo->ClosePage();
    }

    std::vector<TaggedReport> Reports() const {
        std::vector<TaggedReport> out;
        for (const Block& b : host.blocks)
            for (contone_stub::Report& r : contone_stub::ParseReports(b.bytes)) out.push_back({b.tag, r});
        return out;
    }
    std::vector<contone_stub::Report> Reports(const std::string& kind) const {
        std::vector<contone_stub::Report> out;
        for (const TaggedReport& t : Reports())
            if (t.report.kind == kind) out.push_back(t.report);
        return out;
    }
    contone_stub::Report InitJob() const {
        auto r = Reports("InitJob");
        return r.empty() ? contone_stub::Report{} : r.front();
    }
};

}  // namespace contonetest
