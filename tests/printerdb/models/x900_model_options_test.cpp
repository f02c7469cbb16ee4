// The options of the Stylus Pro x900 and x890 models, halftone, contone and RGB, as their records
// hold them: option IDs in order under each OEM ID that changes them, the paper-suction choices
// with their values and default, and the dry-time and colour-density ranges. The sister models
// (147 and 3207, 3204, 145, 3203, 188 and 3208, 3205) carry the options of the model built before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printerdb/models/model_test_support.h"
#include "printerdb/vodra_printer.h"

namespace {

using Ints = std::vector<int>;
using modeltest::Start;

const OptionListType* FindOption(const PrinterType& r, int id) {
    for (const OptionListType& o : r.options)
        if (o.id == id) return &o;
    return nullptr;
}

// One choice: index, name and value1; value2, factor and step are -1.
struct Choice {
    int index;
    std::string name;
    int value1;
};

std::vector<Choice> Choices(const OptionListType& o) {
    std::vector<Choice> out;
    for (const OptionValueType& v : o.values) {
        EXPECT_EQ(v.value2, -1) << o.name << " " << v.index;
        EXPECT_EQ(v.factor, -1) << o.name << " " << v.index;
        EXPECT_EQ(v.step, -1) << o.name << " " << v.index;
        out.push_back({v.index, v.name, v.value1});
    }
    return out;
}

bool operator==(const Choice& a, const Choice& b) {
    return a.index == b.index && a.name == b.name && a.value1 == b.value1;
}
void PrintTo(const Choice& c, std::ostream* os) {
    *os << "{" << c.index << ", \"" << c.name << "\", " << c.value1 << "}";
}

// The halftone models' suction, listed fifth: percentages of the printer's suction.
const std::vector<Choice> kSuctionPercent = {{200, "Use printer settings", 0},
                                             {201, "100%", 100},
                                             {202, "84%", 84},
                                             {203, "66%", 66},
                                             {204, "50%", 50},
                                             {205, "34%", 34}};
// The x890, contone and RGB models' suction, listed last: steps down from the printer's.
std::vector<Choice> SuctionSteps(const std::string& first) {
    return {{200, first, 100}, {201, "-1", 84}, {202, "-2", 66}, {203, "-3", 50}, {204, "-4", 34}};
}

struct ModelOptions {
    std::vector<int> models;
    int oem;
    Ints ids;
    int suctionDefault;
    std::vector<Choice> suction;
    bool colorDensity;
};

// Option IDs: 1 print direction, 15 borderless, 3 cutting, 19 dry time, 66 colour density,
// 9 paper suction, 51 status, 59 fixed print mode, 52 supplies, 63 automatic calibration,
// 64 label printing, 65 measure device.
const ModelOptions kOptions[] = {
    {{146, 147, 3207}, 0, {1, 15, 3, 19, 9, 51, 59, 52, 63, 64, 65}, 0, kSuctionPercent, false},
    {{146, 147, 3207}, 11, {1, 15, 3, 19, 9, 51, 59, 52, 64, 65}, 0, kSuctionPercent, false},
    {{146, 147, 3207}, 19, {1, 15, 3, 19, 9, 51, 59, 52, 63, 64, 65}, 4, kSuctionPercent, false},
    {{3201, 3204},
     0,
     {1, 15, 3, 19, 51, 59, 52, 63, 64, 65, 9},
     0,
     SuctionSteps("Use printer settings"),
     false},
    {{3201, 3204}, 11, {1, 15, 3, 19, 51, 59, 52, 64, 65, 9}, 0, SuctionSteps("Use printer settings"), false},
    {{3201, 3204},
     19,
     {1, 15, 3, 19, 51, 59, 52, 63, 64, 65, 9},
     0,
     SuctionSteps("Use printer settings"),
     false},
    {{144, 145, 3200, 3203},
     0,
     {1, 15, 3, 19, 51, 59, 52, 63, 64, 65, 9},
     0,
     SuctionSteps("Use printer settings"),
     false},
    {{144, 145, 3200, 3203},
     11,
     {1, 15, 3, 19, 51, 59, 52, 64, 65, 9},
     0,
     SuctionSteps("Use printer settings"),
     false},
    {{3206}, 0, {1, 15, 3, 19, 51, 59, 52, 63, 64, 65, 9}, 0, SuctionSteps("Standard"), false},
    {{3206}, 11, {1, 15, 3, 19, 51, 59, 52, 64, 65, 9}, 0, SuctionSteps("Standard"), false},
    {{187, 188, 3208, 3202, 3205},
     0,
     {1, 15, 3, 19, 66, 51, 59, 52, 63, 64, 65, 9},
     0,
     SuctionSteps("Use printer settings"),
     true},
    {{187, 188, 3208, 3202, 3205},
     11,
     {1, 15, 3, 19, 66, 51, 59, 52, 64, 65, 9},
     0,
     SuctionSteps("Use printer settings"),
     true},
};

TEST(X900ModelOptions, IdsSuctionAndRangesByModelAndOem) {
    for (const ModelOptions& c : kOptions) {
        CVodraPrinter db(Start(c.oem));
        for (int model : c.models) {
            SCOPED_TRACE(testing::Message() << "model " << model << " OEM " << c.oem);
            ASSERT_EQ(db.models.count(model), 1u);
            const PrinterType& r = db.models.at(model);
            Ints ids;
            for (const OptionListType& o : r.options) ids.push_back(o.id);
            EXPECT_EQ(ids, c.ids);

            const OptionListType* suction = FindOption(r, 9);
            ASSERT_NE(suction, nullptr);
            EXPECT_EQ(suction->name, "Paper suction");
            EXPECT_EQ(suction->defaultValue, c.suctionDefault);
            EXPECT_EQ(Choices(*suction), c.suction);

            const OptionListType* dry = FindOption(r, 19);
            ASSERT_NE(dry, nullptr);
            ASSERT_EQ(dry->values.size(), 1u);
            const OptionValueType& d = dry->values.front();
            EXPECT_EQ((Ints{d.value1, d.value2, d.factor, d.step}), (Ints{0, 60, 1, 1}));

            if (c.colorDensity) {
                const OptionListType* density = FindOption(r, 66);
                ASSERT_NE(density, nullptr);
                ASSERT_EQ(density->values.size(), 1u);
                const OptionValueType& v = density->values.front();
                EXPECT_EQ((Ints{v.value1, v.value2, v.factor, v.step}), (Ints{-80, 50, 1, 1}));
            }

            // Status and supplies hold one empty value; the switches hold none.
            struct Plain {
                int id;
                const char* name;
                size_t values;
            };
            for (const Plain& p : {Plain{51, "Status", 1}, Plain{59, "Fixed print mode", 0},
                                   Plain{52, "Supplies", 1}, Plain{63, "Automatic calibration", 0},
                                   Plain{64, "Label printing", 0}, Plain{65, "Measure device", 0}}) {
                const OptionListType* o = FindOption(r, p.id);
                if (o == nullptr) continue;  // the ID list above says which are there
                EXPECT_EQ(o->name, p.name);
                EXPECT_EQ(o->defaultValue, 0) << p.name;
                EXPECT_EQ(o->values.size(), p.values) << p.name;
            }
        }
    }
}

}  // namespace
