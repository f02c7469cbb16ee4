// The host's raster channels against the ticket's components, for one fixture job of every
// family: a refusal comes before the job opens, with the reason in the log at level 0 and in the
// job's error list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "foundation/logger.h"
#include "job/vodra_prn.h"
#include "support/fake_ticket_host.h"
#include "support/test_dirs.h"
#include "support/ticket_fixture.h"

namespace {

constexpr int kJob = 7;

std::vector<std::pair<unsigned, std::string>> g_lines;

void Capture(unsigned code, const char* format, va_list args) {
    char buffer[4096];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    g_lines.emplace_back(code - 1, buffer);  // the host receives code + 1
}

bool AtLevelZero(const std::string& part) {
    for (const auto& [level, text] : g_lines)
        if (level == 0 && text.find(part) != std::string::npos) return true;
    return false;
}

std::string Dump() {
    std::string all;
    for (const auto& [level, text] : g_lines) all += std::to_string(level) + " " + text + "\n";
    return all;
}

int Write(void*, int, const void*, int) {
    return 0;
}

const char* const kFixtures[] = {
    "legacy/scs50600.ticket",           // SC-S50600 direct
    "surecolor/s30600_contone.ticket",  // SC-S30600 over the HTM2 library
    "contone/pro3800.ticket",           // contone plug-in
    "remote/sp3800.ticket",             // remote mode
    "remote/wt7900.ticket",             // remote mode with white
    "tickets/typical_job.ticket",       // legacy ESC/P2
};

struct ChannelCase {
    int channels, components;
    bool read;
};

// Channels a pixel against components a pixel: more components than channels are the spot
// channels of a white or metallic raster; fewer would step through the line at the wrong stride.
const ChannelCase kCases[] = {
    {5, 5, true}, {4, 5, true}, {4, 4, true}, {5, 4, false}, {6, 4, false}, {0, 4, false},
};

TEST(RasterChannels, ComponentsFewerThanTheRastersChannelsAreRefusedForEveryFamily) {
    for (const char* fixture : kFixtures) {
        for (const ChannelCase& c : kCases) {
            SCOPED_TRACE(std::string(fixture) + " channels " + std::to_string(c.channels) + " components " +
                         std::to_string(c.components));
            prntest::TempDir dir;
            prntest::FakeTicketHost host;
            ASSERT_EQ(prntest::LoadTicketFixture(host, std::string(PRN_TEST_DATA_DIR) + "/" + fixture, kJob,
                                                 {{"DIR", dir.path()}, {"KLN", dir.path()}}),
                      "");
            host.SetString(0, 0, "System/InstallFolder", dir.path());
            host.SetInt(3, kJob, "Process/OutWidthPixel", 16);
            host.SetInt(3, kJob, "Process/OutHeightPixel", 4);
            host.SetInt(3, kJob, "Output/Prn/Printer/InputColorMode", c.channels);
            host.SetInt(3, kJob, "Process/Components", c.components);
            g_lines.clear();
            CLogger logger(&Capture);
            auto prn = CVodraPrnFactory::CreateCVodraPrn(host.table(), kJob, &logger);
            ASSERT_TRUE(prn);
            if (c.read) {
                EXPECT_TRUE(prn->bTicketRead) << Dump();
                continue;
            }
            EXPECT_FALSE(prn->bTicketRead);
            EXPECT_EQ(prn->OpenJob(&Write, nullptr), -2);
            const std::string why =
                c.channels < 1 ? "Output/Prn/Printer/InputColorMode = " + std::to_string(c.channels) +
                                     " channels a pixel is not a raster"
                               : "a raster of " + std::to_string(c.channels) +
                                     " channels a pixel (Output/Prn/Printer/InputColorMode) cannot be printed as " +
                                     std::to_string(c.components) + " components a pixel (Process/Components)";
            EXPECT_TRUE(AtLevelZero(why)) << Dump();
            const std::vector<std::string> errors = host.GetStringVector(3, kJob, "Process/ErrorMessage");
            EXPECT_EQ(std::count(errors.begin(), errors.end(), why), 1);
        }
    }
}

}  // namespace
