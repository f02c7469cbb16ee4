#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base_driver.h"
#include "job/vodra_prn.h"
#include "support/fake_ticket_host.h"
#include "support/log_capture.h"

namespace {

constexpr int kJob = 4;
using Strings = std::vector<std::string>;
using Ints = std::vector<int>;

using drivertest::Driver;

struct Case {
    const char* name;
    Strings inputs;
    bool hasNames;
    Strings names;
    bool hasChannels;
    Ints channels;
    // Results
    Ints index;
    Strings namesAfter;  // field, upper-cased
    bool namesWritten;
    Strings namesInTicket;  // when written
    bool channelsWritten;
    Ints channelsInTicket;  // empty: the key was deleted
    Ints channelsAfter;     // field
};

const Strings kCmykSpot = {"Cyan", "Magenta", "Yellow", "Black", "PANTONE 300 C"};
const Strings kCmykSpotUpper = {"CYAN", "MAGENTA", "YELLOW", "BLACK", "PANTONE 300 C"};

const Case kCases[] = {
    {"input colours only: names taken from them, name search",
     kCmykSpot,
     false,
     {},
     false,
     {},
     {0, 1, 2, 3, 3},
     kCmykSpotUpper,
     true,
     kCmykSpot,
     true,
     {},
     {}},
    {"names without channels: channels generated, walk",
     kCmykSpot,
     true,
     kCmykSpot,
     false,
     {},
     {0, 1, 2, 3, 0},
     kCmykSpotUpper,
     false,
     {},
     true,
     {0, 1, 2, 3, 0},
     {0, 1, 2, 3, 0}},
    {"names and channels from the host",
     {"Cyan", "Black", "Orange"},
     true,
     {"cyan", "orange"},
     true,
     {6, 7},
     {6, 7},
     {"CYAN", "ORANGE"},
     false,
     {},
     false,
     {},
     {6, 7}},
    {"a name out of order holds the cursor",
     {"CYAN", "MAGENTA", "YELLOW", "BLACK"},
     true,
     {"BLACK", "CYAN"},
     false,
     {},
     {0},
     {"BLACK", "CYAN"},
     false,
     {},
     true,
     {0, 1},
     {0, 1}},
    {"a colour with two process names",
     {"LIGHT CYAN BLACK", "Spot"},
     false,
     {},
     false,
     {},
     {0, 3, 3},
     {"LIGHT CYAN BLACK", "SPOT"},
     true,
     {"LIGHT CYAN BLACK", "Spot"},
     true,
     {},
     {}},
    {"short channel list replaced and removed",
     {"Cyan", "Magenta", "Yellow"},
     true,
     {"Cyan", "Magenta", "Yellow"},
     true,
     {5},
     {0, 1, 2},
     {"CYAN", "MAGENTA", "YELLOW"},
     false,
     {},
     true,
     {},
     {0, 1, 2}},
    // Fewer input colours than names, as many as channels: the names follow the inputs.
    {"names replaced by the input colours",
     {"Cyan", "Black"},
     true,
     {"Cyan", "Magenta", "Black"},
     true,
     {2, 3},
     {2, 3},
     {"CYAN", "BLACK"},
     true,
     {"Cyan", "Black"},
     false,
     {},
     {2, 3}},
    // Nothing matches: the process channels, then black for the rest.
    {"no match",
     {"X"},
     true,
     {"A", "B", "C", "D", "E", "F"},
     true,
     {1, 1, 1, 1, 1, 1},
     {0, 1, 2, 3, 3, 3},
     {"A", "B", "C", "D", "E", "F"},
     false,
     {},
     false,
     {},
     {1, 1, 1, 1, 1, 1}},
    // The empty name list is written too, which removes the key.
    {"nothing at all", {}, false, {}, false, {}, {0, 1, 2, 3}, {}, true, {}, true, {}, {}},
};

TEST(Separations, ChannelTables) {
    for (const Case& tc : kCases) {
        SCOPED_TRACE(tc.name);
        prntest::FakeTicketHost host;
        Driver d(host.table(), kJob, nullptr);
        host.SetInt(3, kJob, "Process/PrintSeparations", 1);
        if (!tc.inputs.empty()) host.SetVector(3, kJob, "Input/Colors", tc.inputs);
        if (tc.hasNames) host.SetVector(3, kJob, "Process/SeparationNames", tc.names);
        if (tc.hasChannels) host.SetVector(3, kJob, "Process/ColorsforDotcreatorID", tc.channels);

        d.GetSeparations();

        EXPECT_TRUE(d.bPrintSeparations);
        EXPECT_EQ(tc.index, d.separationIndex);
        EXPECT_EQ(tc.namesAfter, d.separationNames);
        EXPECT_EQ(tc.channelsAfter, d.dotCreatorIDs);

        EXPECT_EQ(tc.namesWritten, !host.WritesTo("Process/SeparationNames").empty());
        if (tc.namesWritten) {
            EXPECT_EQ(tc.namesInTicket, host.GetStringVector(3, kJob, "Process/SeparationNames"));
        }

        const auto channelWrites = host.WritesTo("Process/ColorsforDotcreatorID");
        EXPECT_EQ(tc.channelsWritten, !channelWrites.empty());
        if (tc.channelsWritten) {
            EXPECT_EQ(tc.channelsInTicket, host.GetIntVector(3, kJob, "Process/ColorsforDotcreatorID"));
            if (tc.channelsInTicket.empty()) {
                EXPECT_FALSE(host.Has(3, kJob, "Process/ColorsforDotcreatorID"));
            }
        }
    }
}

TEST(Separations, AnEmptyChannelListCountsAsAbsent) {
    prntest::FakeTicketHost host;
    Driver d(host.table(), kJob, nullptr);
    host.SetInt(3, kJob, "Process/PrintSeparations", 1);
    host.SetVector(3, kJob, "Input/Colors", Strings{"Cyan", "Magenta"});
    host.SetVector(3, kJob, "Process/SeparationNames", Strings{"Cyan", "Magenta"});
    host.SetVector(3, kJob, "Process/ColorsforDotcreatorID", Ints{});
    d.GetSeparations();
    EXPECT_EQ((Ints{0, 1}), d.dotCreatorIDs);
    EXPECT_EQ((Ints{0, 1}), host.GetIntVector(3, kJob, "Process/ColorsforDotcreatorID"));
    EXPECT_EQ((Ints{0, 1}), d.separationIndex);
}

TEST(Separations, SwitchedOffReadsNothingElse) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present ? "value 0" : "absent");
        prntest::FakeTicketHost host;
        Driver d(host.table(), kJob, nullptr);
        if (present) host.SetInt(3, kJob, "Process/PrintSeparations", 0);
        host.SetInt(3, kJob, "Workflow/SeparationsBlack", 1);
        host.SetVector(3, kJob, "Input/Colors", Strings{"Cyan"});
        host.ClearRecords();
        d.GetSeparations();
        EXPECT_FALSE(d.bPrintSeparations);
        EXPECT_FALSE(d.bSeparationsBlack);
        EXPECT_TRUE(d.separationNames.empty());
        EXPECT_TRUE(d.separationIndex.empty());
        EXPECT_TRUE(host.Writes().empty());
        EXPECT_EQ(1u, host.CallCount());
    }
    Driver noTicket(nullptr, kJob, nullptr);
    noTicket.GetSeparations();
    EXPECT_FALSE(noTicket.bPrintSeparations);
}

TEST(Separations, BlackFlagAndLogLines) {
    prntest::FakeTicketHost host;
    prntest::CapturingLogger log;
    Driver d(host.table(), kJob, log.get());
    host.SetInt(3, kJob, "Process/PrintSeparations", 2);
    host.SetInt(3, kJob, "Workflow/SeparationsBlack", 1);
    host.SetVector(3, kJob, "Input/Colors", Strings{"Cyan", "Black"});
    host.SetVector(3, kJob, "Process/SeparationNames", Strings{"Black"});
    host.SetVector(3, kJob, "Input/SpotColors", Strings{"gold"});
    host.SetVector(3, kJob, "Process/ColorsforDotcreatorID", Ints{3});
    d.GetSeparations();
    EXPECT_TRUE(d.bSeparationsBlack);
    const Strings expected = {"\tInput->Colors",
                              "\t\tCYAN",
                              "\t\tBLACK",
                              "\tProcess->PrintSeparations",
                              "\t\tBLACK",
                              "\tInput->Spotcolors",
                              "\t\tGOLD",
                              "Process->PrintSeparations 2.6 mode",
                              "BLACK->3",
                              "\tSeparation Index",
                              "\t\t3"};
    EXPECT_EQ(expected, log.Texts());
}

}  // namespace
