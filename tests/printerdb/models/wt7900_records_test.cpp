// The two Stylus Pro WT7900 model records in full under each OEM ID: resolutions and their
// quality indices, qualities, colour modes with their inks and halftones, halftone modes and
// every option with every value, the model records written out by hand.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "printerdb/models/model_test_support.h"
#include "printerdb/vodra_printer.h"
#include "support/test_dirs.h"

namespace {

using Ints = std::vector<int>;

struct Value {
    int index;
    std::string name;
    int value1, value2 = -1, factor = -1, step = -1;
};

struct Option {
    int id;
    std::string name;
    int defaultValue;
    std::vector<Value> values;
};

std::string Render(const std::vector<Option>& options) {
    std::ostringstream s;
    for (const Option& o : options) {
        s << "option " << o.id << " " << o.name << " " << o.defaultValue << "\n";
        for (const Value& v : o.values)
            s << "  " << v.index << " " << v.name << " " << v.value1 << " " << v.value2 << " " << v.factor << " "
              << v.step << "\n";
    }
    return s.str();
}

std::string Render(const PrinterType& r) {
    std::ostringstream s;
    for (const OptionListType& o : r.options) {
        s << "option " << o.id << " " << o.name << " " << o.defaultValue << "\n";
        for (const OptionValueType& v : o.values)
            s << "  " << v.index << " " << v.name << " " << v.value1 << " " << v.value2 << " " << v.factor << " "
              << v.step << "\n";
    }
    return s.str();
}

// The options in the order the records list them; model 149 takes "Opacity Simulation" after "Tinted
// White", and the "Automatic calibration" option is not offered under OEM ID 11.
std::vector<Option> Options(int model, int oem) {
    const Option opacity = {95, "Opacity Simulation", 0, {{95, "Opacity Simulation", 0, 200, 10, 1}}};
    const Value empty = {0, "", 0, 0, 0, 0};
    std::vector<Option> o = {
        {1, "Print direction", 0, {{23, "Unidirectional", 1}, {24, "Bidirectional", 0}}},
        {3, "Cutting", 0, {{21, "Autocut on", 1}, {22, "Autocut off", 0}, {4, "Print horizontal line", 2}}},
        {19, "Dry time", 0, {{19, "Dry time", 0, 60, 1, 1}}},
        {51, "Status", 0, {empty}},
        {59, "Fixed print mode", 0, {}},
        {52, "Supplies", 0, {empty}},
    };
    if (oem != 11) o.push_back({63, "Automatic calibration", 0, {}});
    o.push_back({65, "Measure device", 0, {}});
    o.push_back({96, "Control strip with white", 0, {}});
    if (model == 150) o.push_back(opacity);
    o.push_back({54,
                 "Print mode",
                 0,
                 {{419, "Spot color WHITE_INK", 0}, {420, "Inked image", 1}, {421, "Bounding box", 2}, {422, "Off", 3}}});
    o.push_back({55, "Printing order", 0, {{423, "Color on white", 0}, {424, "White on color", 1}}});
    o.push_back({56,
                 "White ink coverage",
                 4,
                 {{429, "+40%", 40},
                  {428, "+30%", 30},
                  {427, "+20%", 20},
                  {426, "+10%", 10},
                  {425, "Standard", 0},
                  {431, "-5%", -5},
                  {432, "-10%", -10},
                  {433, "-15%", -15},
                  {434, "-20%", -20},
                  {435, "-25%", -25}}});
    o.push_back({91, "Tinted White", 0, {{91, "Tinted White", 0, 200, 10, 1}}});
    if (model == 149) o.push_back(opacity);
    if (model == 150)
        o.push_back({9,
                     "Paper suction",
                     0,
                     {{200, "Standard", 0}, {201, "-1", 43}, {202, "-2", 34}, {203, "-3", 26}, {204, "-4", 18}}});
    else
        o.push_back({9,
                     "Paper suction",
                     0,
                     {{200, "Standard", 100}, {201, "-1", 84}, {202, "-2", 66}, {203, "-3", 50}, {204, "-4", 34}}});
    return o;
}

struct Color {
    std::string name;
    int value, linMode;
    Ints inks, halftones;
};

std::vector<Color> Colors(int model, int oem) {
    if (model == 149) return {{"CMYK", 4, 4, {244}, {}}};
    std::vector<Color> c;
    if (oem != 11) c.push_back({"CMYKcm", 6, 6, {244}, {3}});
    c.push_back({"CMYKOGcm", 30, 30, {244}, {3}});
    if (oem != 5 && oem != 11 && oem != 12) c.push_back({"CMYK", 4, 4, {244}, {6, -1, -1}});
    return c;
}

class Wt7900Records : public ::testing::Test {
protected:
    prntest::TempDir dir;
    prntest::ScopedCwd inDir{dir.path()};
};

TEST_F(Wt7900Records, BothModelsUnderEveryOemID) {
    for (const int oem : {0, 5, 7, 11, 12, 19, 21}) {
        const CVodraPrinter db(modeltest::Start(oem));
        for (const int model : {149, 150}) {
            SCOPED_TRACE(testing::Message() << "model " << model << ", OEM " << oem);
            const PrinterType& r = db.models.at(model);
            EXPECT_EQ(Render(r), Render(Options(model, oem)));

            std::vector<std::pair<std::pair<int, int>, Ints>> resolutions;
            for (const ResolutionType& res : r.resolutions) resolutions.push_back({{res.x, res.y}, res.qualityIndices});
            using Res = std::vector<std::pair<std::pair<int, int>, Ints>>;
            if (model == 150) {
                EXPECT_EQ(resolutions, (Res{{{720, 720}, {0, 1}}, {{720, 1440}, {0, -1}}, {{1440, 1440}, {1, -1}}}));
                EXPECT_EQ((Ints{r.defaultResX, r.defaultResY}), (Ints{720, 1440}));
            } else {
                EXPECT_EQ(resolutions, (Res{{{360, 360}, {1, 4, -1, -1, -1, -1, -1}},
                                            {{720, 720}, {1, 4, 5, -1, -1, -1, -1}},
                                            {{1440, 1440}, {5, -1, -1, -1, -1, -1, -1}}}));
                EXPECT_EQ((Ints{r.defaultResX, r.defaultResY}), (Ints{720, 720}));
            }

            std::vector<std::pair<std::string, int>> qualities;
            for (const QualityType& q : r.qualities) qualities.push_back({q.name, q.value});
            using Q = std::vector<std::pair<std::string, int>>;
            const Q q150 = {{"Normal", 0}, {"Super", 1}};
            const Q q149 = {{"720 x 360 dpi/Normal", 0},  {"720 x 720 dpi/Normal", 1},  {"720 x 720 dpi/Super", 2},
                            {"720 x 1440 dpi/Normal", 3}, {"720 x 1440 dpi/Super", 4}, {"1440 x 1440 dpi/Super", 5},
                            {"2880 x 1440 dpi/Super", 6}};
            EXPECT_EQ(qualities, model == 150 ? q150 : q149);

            const std::vector<Color> colors = Colors(model, oem);
            ASSERT_EQ(r.colorModes.size(), colors.size());
            auto want = colors.begin();
            for (const ColorType& got : r.colorModes) {
                SCOPED_TRACE(want->name);
                EXPECT_EQ(got.name, want->name);
                EXPECT_EQ(got.value, want->value);
                EXPECT_EQ(got.linMode, want->linMode);
                EXPECT_EQ(got.validInks, want->inks);
                EXPECT_EQ(got.validHalftoneModes, want->halftones);
                ++want;
            }

            std::vector<std::tuple<std::string, int, int>> halftones;
            for (const _HALFTONE& h : r.halftones) halftones.emplace_back(h.name, h.value, h.version);
            using H = std::vector<std::tuple<std::string, int, int>>;
            if (model == 149) {
                EXPECT_EQ(halftones, (H{{"Epson AccuPhoto HDR", 7, 100}}));
                EXPECT_EQ(r.defaultHalftone, 7);
            } else {
                H h = {{"Error diffusion (SE1)", 3, 300}};
                if (oem != 5 && oem != 11 && oem != 12) h.emplace_back("Screening", 6, 100);
                EXPECT_EQ(halftones, h);
                EXPECT_EQ(r.defaultHalftone, 3);
            }

            EXPECT_EQ(std::vector<int>(r.inkIDs.begin(), r.inkIDs.end()), Ints{244});
            EXPECT_EQ(r.spotColorInks, std::vector<std::string>{"WHITE_INK"});
            EXPECT_EQ(r.manufacturerID, 6);
            EXPECT_EQ(r.manufacturerName, "EPSON");
            EXPECT_EQ(r.prnType, 3);
            EXPECT_TRUE(r.exportMediaModes);
            EXPECT_EQ((Ints{r.portType[0], r.portType[1]}), (Ints{6, 2}));
            EXPECT_EQ((Ints{r.portIpProtocol[0], r.portIpProtocol[1]}), (Ints{1, 1}));
            EXPECT_EQ(r.portPluginName, "EpsonPort");
            EXPECT_EQ(r.portSpecialType, 6);
        }
    }
}

}  // namespace
