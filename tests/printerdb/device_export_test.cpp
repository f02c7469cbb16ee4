// Heaters, the print-head speed, page-spacing and cutter ranges, head heights and the port of
// one model.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "export_writer_fixture.h"

namespace {

using namespace prntest;

// The order of these keys is the order in which the heater writer touches them, so the tests below
// compare it entry by entry. The types array in the Heaters test runs parallel to it, and a new
// key has to go into both at the same place.
constexpr const char* kHeaterKeys[] = {
    "Output/Prn/Info/Heater/Name",        "Output/Prn/Info/Heater/Type",
    "Output/Prn/Info/Heater/CelsiusMin",  "Output/Prn/Info/Heater/CelsiusMax",
    "Output/Prn/Info/Heater/CelsiusStep", "Output/Prn/Info/Heater/CelsiusDefault"};
constexpr const char* kSpeedMin = "Output/Prn/Info/Printheadspeed/PrintheadspeedMin";
constexpr const char* kSpeedMax = "Output/Prn/Info/Printheadspeed/PrintheadspeedMax";
constexpr const char* kSpeedDefault = "Output/Prn/Info/Printheadspeed/PrintheadspeedDefault";
constexpr const char* kSpaceMin = "Output/Prn/Info/Pagespacing/PagespaceMin";
constexpr const char* kSpaceMax = "Output/Prn/Info/Pagespacing/PagespaceMax";
constexpr const char* kSpace = "Output/Prn/Info/Pagespacing/Pagespace";
// Only a prefix; Cutter() appends the last part of the key.
constexpr const char* kCutter = "Output/Prn/Info/CutterParameters/";
constexpr const char* kHeadMin = "Output/Prn/Info/Head/HeightMMMin";
constexpr const char* kHeadMax = "Output/Prn/Info/Head/HeightMMMax";
constexpr const char* kHeadAlarm = "Output/Prn/Info/Head/HeightMMMinMediaAlarm";
constexpr const char* kHeadSteps = "Output/Prn/Info/Head/HeightMMInSteps";
constexpr const char* kPortType = "Output/Prn/Info/Port/Type";
constexpr const char* kPortProtocol = "Output/Prn/Info/Port/Ip/Protocol";
constexpr const char* kPortPlugin = "Output/Prn/Info/Port/Plugin/Name";
constexpr const char* kPortSpecial = "Output/Prn/Info/Port/Special/Type";

// Builds a full cutter key, for example Cutter("ForceMin") gives
// "Output/Prn/Info/CutterParameters/ForceMin". It returns a std::string, so that a test can go on
// appending, as in Cutter("Force") + "Min".
std::string Cutter(const char* name) {
    return std::string(kCutter) + name;
}

// Each test fills record(), calls a writer with kModel and a ticket table, and then checks two
// things: Trace() for which keys were written or deleted and in what order, and the host's getters
// for the stored values. In Scalar and Vec the first number is the value type, which the getters
// confirm as 2 for int, 3 for double and 4 for string; the second number of Vec is the element
// count.
class DeviceExport : public ExportWriterTest {};

TEST_F(DeviceExport, TicketTableCheckGatesAllButThePort) {
    CVodraPrinter::addHeater(record(), "Pre Heater", 1, 20, 50, 1, 40);
    // Gives the speed, spacing and cutter writers something to write. With their defaults unset
    // they write nothing even for a good table, and the check for zero host calls would prove
    // nothing.
    record().headSpeedDefault = record().pageSpaceDefault = record().cutterForceDefault = 1;
    const MTICKET_ADMIN broken = brokenTable();
    // The refusal value differs by writer: -1 for heaters, false for speed, spacing and cutter, 0
    // for the head.
    EXPECT_EQ(GetPrinterHeater(kModel, broken), -1);
    EXPECT_FALSE(GetPrintHeadSpeed(kModel, broken));
    EXPECT_FALSE(GetPageSpacing(kModel, broken));
    EXPECT_FALSE(GetCutterParameters(kModel, broken));
    EXPECT_EQ(GetPrinterHeadInfo(kModel, broken), 0);
    // Has to come before the port call, which reaches the host even with the broken table.
    EXPECT_EQ(host.CallCount(), 0u);
    EXPECT_EQ(GetPrinterPortXML(kModel, broken), 1);
    EXPECT_TRUE(host.Has(5, kModel, kPortType));
}

TEST_F(DeviceExport, ANewRecordWithEveryValueUnset) {
    EXPECT_TRUE(GetPrintHeadSpeed(kModel, table()));
    EXPECT_TRUE(GetPageSpacing(kModel, table()));
    EXPECT_TRUE(GetCutterParameters(kModel, table()));
    // These three writers report success yet neither write nor delete. The check stands before the
    // next calls because those do leave entries in the trace.
    EXPECT_TRUE(host.Writes().empty());

    EXPECT_EQ(GetPrinterHeater(kModel, table()), 0);
    EXPECT_EQ(GetPrinterHeadInfo(kModel, table()), 1);
    EXPECT_EQ(GetPrinterPortXML(kModel, table()), 1);
    // The expected trace follows the order of the three calls: six heater deletions, then three
    // head heights and the deleted steps, then the port type and three deleted port keys, 14
    // entries in all.
    std::vector<KeyWrite> expected;
    for (const char* key : kHeaterKeys) expected.push_back(Deleted(key));
    // Unset heights are still written, as 0.0, while an empty list of steps deletes its key.
    for (const char* key : {kHeadMin, kHeadMax, kHeadAlarm}) expected.push_back(Scalar(key, 3));
    expected.push_back(Deleted(kHeadSteps));
    expected.push_back(Vec(kPortType, 2, 2));
    for (const char* key : {kPortProtocol, kPortPlugin, kPortSpecial}) expected.push_back(Deleted(key));
    EXPECT_EQ(Trace(), expected);
    EXPECT_EQ(host.GetDouble(5, kModel, kHeadMin), 0.0);
    EXPECT_EQ(host.GetDouble(5, kModel, kHeadAlarm), 0.0);
    // With mask and type both unset the port type is still written, as the pair 55 and 2. This one
    // written key is why the port writer returns 1.
    EXPECT_EQ(host.GetIntVector(5, kModel, kPortType), (std::vector<int>{55, 2}));
}

TEST_F(DeviceExport, Heaters) {
    // The numbers after the name are type, minimum, maximum, step and default. The writer turns
    // these rows into columns, one vector per key, so the minimum key holds 20, 25 and 30, and one
    // index picks out the same heater in all six vectors.
    CVodraPrinter::addHeater(record(), "Pre Heater", 1, 20, 50, 1, 40);
    CVodraPrinter::addHeater(record(), "Platen Heater", 2, 25, 55, 0.5, 45);
    CVodraPrinter::addHeater(record(), "After Heater", 3, 30, 60, 2, 50);
    EXPECT_EQ(GetPrinterHeater(kModel, table()), 3);
    const int types[] = {4, 2, 3, 3, 3, 3};
    std::vector<KeyWrite> expected;
    for (int i = 0; i < 6; ++i) expected.push_back(Vec(kHeaterKeys[i], types[i], 3));
    EXPECT_EQ(Trace(), expected);
    EXPECT_EQ(host.GetStringVector(5, kModel, kHeaterKeys[0]),
              (std::vector<std::string>{"Pre Heater", "Platen Heater", "After Heater"}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kHeaterKeys[1]), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(host.GetDoubleVector(5, kModel, kHeaterKeys[2]), (std::vector<double>{20, 25, 30}));
    EXPECT_EQ(host.GetDoubleVector(5, kModel, kHeaterKeys[3]), (std::vector<double>{50, 55, 60}));
    EXPECT_EQ(host.GetDoubleVector(5, kModel, kHeaterKeys[4]), (std::vector<double>{1, 0.5, 2}));
    EXPECT_EQ(host.GetDoubleVector(5, kModel, kHeaterKeys[5]), (std::vector<double>{40, 45, 50}));
}

TEST_F(DeviceExport, HeadSpeedAndPageSpacing) {
    record().headSpeedMin = 1;
    record().headSpeedMax = 3;
    record().headSpeedDefault = 2;
    record().pageSpaceMin = 0;
    record().pageSpaceMax = 50;
    record().pageSpaceDefault = 0;  // only -1 means unset
    EXPECT_TRUE(GetPrintHeadSpeed(kModel, table()));
    EXPECT_TRUE(GetPageSpacing(kModel, table()));
    EXPECT_EQ(Trace(),
              (std::vector<KeyWrite>{Scalar(kSpeedMin, 2), Scalar(kSpeedMax, 2), Scalar(kSpeedDefault, 2),
                                     Scalar(kSpaceMin, 2), Scalar(kSpaceMax, 2), Scalar(kSpace, 2)}));
    EXPECT_EQ(host.GetInt(5, kModel, kSpeedMax), 3);
    EXPECT_EQ(host.GetInt(5, kModel, kSpeedDefault), 2);
    EXPECT_EQ(host.GetInt(5, kModel, kSpaceMax), 50);
    EXPECT_EQ(host.GetInt(5, kModel, kSpace), 0);

    // An unset default leaves the keys as they are.
    record().headSpeedDefault = -1;
    // Drops the recorded writes but keeps the stored keys, so the default of 2 from the first
    // export can still be read below.
    host.ClearRecords();
    EXPECT_TRUE(GetPrintHeadSpeed(kModel, table()));
    EXPECT_TRUE(host.Writes().empty());
    EXPECT_EQ(host.GetInt(5, kModel, kSpeedDefault), 2);
}

TEST_F(DeviceExport, CutterGroupsFollowTheirDefaults) {
    record().cutterForceDefault = 100;  // minimum and maximum unset
    EXPECT_TRUE(GetCutterParameters(kModel, table()));
    // A set default brings its whole group along: the unset minimum and maximum are written as -1
    // rather than left out. The other three groups have no default yet and add nothing to the
    // trace.
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Scalar(Cutter("ForceMin"), 2), Scalar(Cutter("ForceMax"), 2),
                                              Scalar(Cutter("ForceDefault"), 2)}));
    EXPECT_EQ(host.GetInt(5, kModel, Cutter("ForceMin")), -1);
    EXPECT_EQ(host.GetInt(5, kModel, Cutter("ForceMax")), -1);
    EXPECT_EQ(host.GetInt(5, kModel, Cutter("ForceDefault")), 100);

    record().cutterVelocityMin = 1;
    record().cutterVelocityMax = 9;
    record().cutterVelocityDefault = 5;
    // A negative limit is an ordinary value here, since the default alone decides whether the
    // group is written.
    record().cutterOffsetMin = -2.5;
    record().cutterOffsetMax = 2.5;
    record().cutterOffsetDefault = 0.25;
    record().cutterRepetitionsDefault = 2;
    host.ClearRecords();
    EXPECT_TRUE(GetCutterParameters(kModel, table()));
    std::vector<KeyWrite> expected;
    // Four groups of three keys give 12 writes. Offset is the one group stored as double (3), the
    // others as int (2). Repetitions has just its default set and still gets all three keys.
    for (const char* group : {"Force", "Velocity", "Offset", "Repetitions"})
        for (const char* part : {"Min", "Max", "Default"})
            expected.push_back(Scalar(Cutter(group) + part, std::string(group) == "Offset" ? 3 : 2));
    EXPECT_EQ(Trace(), expected);
    EXPECT_EQ(host.GetDouble(5, kModel, Cutter("OffsetMin")), -2.5);
    EXPECT_EQ(host.GetDouble(5, kModel, Cutter("OffsetDefault")), 0.25);
    EXPECT_EQ(host.GetInt(5, kModel, Cutter("VelocityMax")), 9);
    EXPECT_EQ(host.GetInt(5, kModel, Cutter("RepetitionsDefault")), 2);

    // A NaN offset default counts as set.
    record() = PrinterType{};
    record().cutterOffsetDefault = std::numeric_limits<double>::quiet_NaN();
    host.ClearRecords();
    GetCutterParameters(kModel, table());
    // Stops the test before the pointer-like result of GetDouble is dereferenced if the group was
    // not written. The next check uses isnan because NaN compares unequal even to itself.
    ASSERT_EQ(Trace().size(), 3u);
    EXPECT_TRUE(std::isnan(*host.GetDouble(5, kModel, Cutter("OffsetDefault"))));
    EXPECT_EQ(host.GetDouble(5, kModel, Cutter("OffsetMin")), -1.0);
}

TEST_F(DeviceExport, HeadHeights) {
    record().headHeightMin = 1.5;
    record().headHeightMax = 2.5;
    record().headHeightMinMediaAlarm = 1.25;
    record().headHeightSteps = {1.5, 2.0, 2.5};
    // The result is 1 here and also for a record with no heights set, so it does not count the
    // keys written.
    EXPECT_EQ(GetPrinterHeadInfo(kModel, table()), 1);
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Scalar(kHeadMin, 3), Scalar(kHeadMax, 3), Scalar(kHeadAlarm, 3),
                                              Vec(kHeadSteps, 3, 3)}));
    EXPECT_EQ(host.GetDouble(5, kModel, kHeadMax), 2.5);
    EXPECT_EQ(host.GetDouble(5, kModel, kHeadAlarm), 1.25);
    EXPECT_EQ(host.GetDoubleVector(5, kModel, kHeadSteps), (std::vector<double>{1.5, 2.0, 2.5}));
}

TEST_F(DeviceExport, PortTypePair) {
    struct Case {
        int mask, type;
        std::vector<int> pair;
    };
    // An unset mask (-1) becomes 55 and an unset type (-1) becomes 2, each on its own. A mask that
    // is set loses the bit of value 8: 12 becomes 4, 8 becomes 0 and 255 becomes 247, while 6
    // lacks that bit and stays 6. A type of 0 counts as set.
    const Case cases[] = {
        {-1, -1, {55, 2}}, {12, 4, {4, 4}}, {6, 2, {6, 2}},
        {-1, 4, {55, 4}},  {8, -1, {0, 2}}, {255, 0, {247, 0}},
    };
    for (const Case& c : cases) {
        record().portType = {c.mask, c.type};
        host.ClearRecords();
        EXPECT_EQ(GetPrinterPortXML(kModel, table()), 1);
        EXPECT_EQ(host.GetIntVector(5, kModel, kPortType), c.pair) << c.mask << " " << c.type;
    }
}

TEST_F(DeviceExport, EveryPortKeySet) {
    record().portIpProtocol = {1, 1};
    record().portPluginName = "EpsonPort";
    record().portSpecialType = 6;
    // The result counts the keys that got a value: 4 here, 2 further down where the plug-in name
    // and special type are deleted, and 1 when the type pair stands alone.
    EXPECT_EQ(GetPrinterPortXML(kModel, table()), 4);
    EXPECT_EQ(Trace(), (std::vector<KeyWrite>{Vec(kPortType, 2, 2), Vec(kPortProtocol, 2, 2),
                                              Scalar(kPortPlugin, 4), Scalar(kPortSpecial, 2)}));
    EXPECT_EQ(host.GetIntVector(5, kModel, kPortProtocol), (std::vector<int>{1, 1}));
    EXPECT_EQ(host.GetString(5, kModel, kPortPlugin), "EpsonPort");
    EXPECT_EQ(host.GetInt(5, kModel, kPortSpecial), 6);

    // One number set is enough for the protocol pair.
    record().portIpProtocol = {-1, 1};
    record().portPluginName.clear();
    record().portSpecialType = 0;
    host.ClearRecords();
    EXPECT_EQ(GetPrinterPortXML(kModel, table()), 2);
    EXPECT_EQ(host.GetIntVector(5, kModel, kPortProtocol), (std::vector<int>{-1, 1}));
    // Both keys were stored by the first export, so their absence shows that an empty name and a
    // special type of 0 delete what was there before.
    EXPECT_FALSE(host.Has(5, kModel, kPortPlugin));
    EXPECT_FALSE(host.Has(5, kModel, kPortSpecial));
}

}  // namespace
