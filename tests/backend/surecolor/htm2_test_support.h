// The HTM2 back-ends over the stand-in HTM2 and print-mode libraries: the host's blocks, the
// print-mode records served, what each library page was given as its call log shows it, and a
// fixture of the layered back-ends with their job fields, bundles and temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "backend/surecolor/fake_bundles.h"
#include "backend/surecolor/htm2/htm2.h"
#include "epmc_stub.h"
#include "htm2_stub.h"
#include "job/vodra_prn.h"
#include "support/log_capture.h"
#include "support/test_dirs.h"

namespace htm2test {

struct Block {
    uint32_t tag;
    std::string bytes;
    bool null;
};

inline int Record(void* context, int tag, const void* data, int length) {
    static_cast<std::vector<Block>*>(context)->push_back(
        {static_cast<uint32_t>(tag),
         data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(length)) : "",
         data == nullptr});
    return 0;
}

// Host blocks from the first page link on, page data runs folded into one.
inline std::vector<uint32_t> PageTags(const std::vector<Block>& blocks) {
    std::vector<uint32_t> tags;
    bool on = false;
    for (const Block& b : blocks) {
        on = on || b.tag == SPLTAG_PAGE_LINK;
        if (on && (tags.empty() || tags.back() != b.tag || b.tag != SPLTAG_DATA)) tags.push_back(b.tag);
    }
    return tags;
}

// A print-mode library record of medium printModeID / 10, media type 4000.
inline epmcstub::Mode PrintModeRecord(int32_t index, int32_t id, int32_t resX, int32_t resY, int32_t pass,
                                      int32_t white, int32_t metallic, int32_t kind, int32_t method) {
    epmcstub::Mode m;
    m.index = index;
    m.printModeID = id;
    m.mediaType = 4000;
    m.resX = resX;
    m.resY = resY;
    m.passCode = pass;
    m.useWhite = white;
    m.useMetallic = metallic;
    m.layerKind = kind;
    m.layerMethod = method;
    return m;
}

// One library page as the call log shows it: the settings before its StartPage, its records
// and the bytes of each band bitmap, lines one after the other.
struct LibraryPage {
    int printMode = -1;
    int feedAfterPrint = -1;  // value of 716, -1 when not sent
    bool useWhite = false;    // 422 was sent
    htm2stub::StartPageCopy records;
    std::vector<std::string> bitmaps;
    std::vector<int> bandTops;
    std::vector<std::vector<int32_t>> values;  // every SetValue before the StartPage: id, values
};

inline std::vector<LibraryPage> LibraryPages(const std::vector<htm2stub::LogEntry>& log) {
    std::vector<LibraryPage> pages;
    LibraryPage current;
    bool started = false;
    for (const auto& e : log) {
        if (e.name == "EPHR_StartJob") started = true;
        if (!started) continue;
        if (e.name == "EPHR_SetValue" && e.ints.size() >= 3) {
            std::vector<int32_t> v{e.ints[0]};
            v.insert(v.end(), e.ints.begin() + 2, e.ints.end());
            current.values.push_back(v);
            if (e.ints[0] == 102) current.printMode = e.ints[2];
            if (e.ints[0] == 716) current.feedAfterPrint = e.ints[2];
            if (e.ints[0] == 422) current.useWhite = true;
        } else if (e.name == "EPHR_StartPage") {
            current.records = e.page;
        } else if (e.name == "EPHR_BandOut" && e.result == 0) {
            current.bitmaps.resize(std::max(current.bitmaps.size(), e.bands.size()));
            for (std::size_t b = 0; b < e.bands.size(); ++b) current.bitmaps[b] += e.bands[b].bytes;
            if (!e.bands.empty()) current.bandTops.push_back(e.bands[0].area.page.top);
        } else if (e.name == "EPHR_EndPage") {
            pages.push_back(current);
            current = LibraryPage{};
        }
    }
    return pages;
}

// The calls that shape a page, in their order.
inline std::vector<std::string> PageCalls(const std::vector<htm2stub::LogEntry>& log) {
    std::vector<std::string> out;
    for (const auto& e : log) {
        const std::string n = e.name.substr(5);
        if (n == "StartRepeatMode" || n == "DoRepeat" || n == "EndRepeatMode" || n == "StartPage" ||
            n == "EndPage")
            out.push_back(n);
    }
    return out;
}

// The job fields the back-end tests share: CMYK at 720x720, unidirectional, no feed adjustment,
// the job information, and the host's blocks kept in `blocks`.
inline void SetJobFields(CVodraPrn& prn, std::vector<Block>& blocks) {
    prn.colorMode = 4;
    prn.channelsPerPixel = 4;  // CMYK input
    prn.printerResX = 720;
    prn.printerResY = 720;
    prn.printDirection = 1;
    prn.paperFeedAdjustTicket = 1.0;
    prn.jobName = "doc";
    prn.userName = "me";
    prn.osVersion = "OSX 10.15";
    prn.driverVersion = "1.0.5.15";
    prn.platformName = "Mac PC";
    prn.pfnWritePrnData = &Record;
    prn.writePrnContext = &blocks;
}

// A layered back-end's job over the stand-ins: the print-mode library's bundle, the records it
// serves (`modes`), the HTM2 library's configuration and a temporary folder of the job's own.
// The printer's HTM2 bundle and job fields are the test's.
class LayeredFixture : public ::testing::Test {
protected:
    void SetUp() override {
        htm2stub::Stub().Reset();
        epmcstub::Stub().Reset();
        std::filesystem::create_directories(temp);
        registry.Add(plugins + "HTM2/Mac/EPMC.plugin", epmcstub::Exports());
        config.getValues = {{200, 360}, {201, 360}};
        prn.pluginFolder = plugins;
        prn.tempFolder = temp;
        SetJobFields(prn, blocks);
    }
    void TearDown() override {
        if (prn.pIntern) CloseJobHTM2(&prn);
        htm2stub::Stub().Reset();
        epmcstub::Stub().Reset();
    }
    int Open() {
        epmcstub::Config e;
        e.modes = modes;
        epmcstub::Stub().SetConfig(e);
        htm2stub::Stub().SetDefaultConfig(config);
        // The host's line holds CMYK and a byte per white or metallic ink of the printer.
        if (prn.outputComponents == 0) prn.outputComponents = LineComponents(prn.modelID);
        return OpenJobHTM2(&prn);
    }
    static int LineComponents(int model) {
        switch (model) {
            case 3213:  // white
            case 3230:
                return 5;
            case 3217:  // white and metallic
                return 6;
            default:
                return 4;
        }
    }
    std::vector<htm2stub::LogEntry> Log() const {
        return htm2stub::Stub().Log(htm2stub::Stub().LastHandle());
    }
    std::vector<uint32_t> PageTags() const { return htm2test::PageTags(blocks); }

    prntest::TempDir root;
    const std::string plugins = root.path() + "/PlugIns/";
    const std::string temp = root.path() + "/tmp";
    prntest::FakeBundleRegistry registry;
    prntest::ScopedBundleLoader scoped{registry};
    std::vector<epmcstub::Mode> modes;
    htm2stub::Config config;
    prntest::CapturingLogger logger;
    CVodraPrn prn{nullptr, 0, logger.get()};
    std::vector<Block> blocks;
};

}  // namespace htm2test
