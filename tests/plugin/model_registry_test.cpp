// The model-dispatch registry: the ID set of every family, the aliases, and
// the functions attached to single models.
#include "plugin/model_registry.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

namespace {

int DummyOpenJob(CVodraPrn*) {
    return 0;
}

TEST(ModelRegistry, EveryFamilyClaimsItsModelsOnce) {
    std::map<int, std::string> owner;
    for (const ModelFamilyRow& row : ModelFamilies()) {
        ASSERT_FALSE(row.ids.empty()) << row.openJobName;
        for (const ModelIdRange& r : row.ids) {
            ASSERT_LE(r.first, r.last) << row.openJobName;
            for (int id = r.first; id <= r.last; ++id) {
                EXPECT_TRUE(owner.emplace(id, row.openJobName).second)
                    << id << " claimed by " << owner[id] << " and " << row.openJobName;
            }
        }
    }
    struct Case {
        int id;
        const char* name;
    };
    const Case cases[] = {
        {104, "OpenJobC3000"},       {105, "OpenJobC3000"},       {106, "OpenJobPro5000"},
        {107, "OpenJobPro5500"},     {129, "OpenJobPhoto2100"},   {130, "OpenJobPhoto2100"},
        {131, "OpenJobPro4000"},     {133, "OpenJobPro4000"},     {160, "OpenJobPro4000"},
        {163, "OpenJobPro4000"},     {134, "OpenJobPhoto2400"},   {151, "OpenJobPro9xxx"},
        {154, "OpenJobPro9xxx"},     {155, "OpenJobPro10xxx"},    {156, "OpenJobPro10xxx"},
        {159, "OpenJobPro10xxx"},    {157, "OpenJobPro7696"},     {158, "OpenJobPro7696"},
        {135, "OpenJobStylusPro"},   {141, "OpenJobStylusPro"},   {143, "OpenJobStylusPro"},
        {146, "OpenJobStylusPro"},   {148, "OpenJobStylusPro"},   {150, "OpenJobStylusPro"},
        {180, "OpenJobStylusPro"},   {182, "OpenJobStylusPro"},   {191, "OpenJobStylusPro"},
        {198, "OpenJobStylusPro"},   {199, "OpenJobStylusPro"},   {3201, "OpenJobStylusPro"},
        {3204, "OpenJobStylusPro"},  {3207, "OpenJobStylusPro"},  {136, "Pro3800OpenJob"},
        {139, "Pro3800OpenJob"},     {164, "Pro3800OpenJob"},     {170, "Pro3800OpenJob"},
        {183, "Pro3800OpenJob"},     {186, "Pro3800OpenJob"},     {189, "Pro3800OpenJob"},
        {190, "Pro3800OpenJob"},     {192, "Pro3800OpenJob"},     {197, "Pro3800OpenJob"},
        {200, "Pro3800OpenJob"},     {144, "OpenJobProContone"},  {145, "OpenJobProContone"},
        {149, "OpenJobProContone"},  {187, "OpenJobProContone"},  {188, "OpenJobProContone"},
        {3200, "OpenJobProContone"}, {3202, "OpenJobProContone"}, {3203, "OpenJobProContone"},
        {3205, "OpenJobProContone"}, {3206, "OpenJobProContone"}, {3208, "OpenJobProContone"},
        {3222, "SCTSeriesOpenJob"},  {3227, "SCTSeriesOpenJob"},  {3209, "OpenJobSureColor"},
        {3212, "OpenJobSureColor"},  {3210, "OpenJobHTM2"},       {3213, "OpenJobHTM2"},
        {3217, "OpenJobHTM2"},       {3230, "OpenJobHTM2"},       {3231, "OpenJobHTM2"},
        {1152, "OpenJobPro9xxx"},    {1604, "OpenJobPro10xxx"},   {1156, "OpenJobPro7696"},
        {1600, "OpenJobPro7696"},    {1157, "OpenJobPro7696"},    {1601, "OpenJobPro7696"},
    };
    for (const Case& c : cases) {
        const ModelFamilyRow* row = FindModelFamily(c.id);
        ASSERT_NE(row, nullptr) << c.id;
        EXPECT_STREQ(row->openJobName, c.name) << c.id;
    }
    // 23 legacy, 17 remote-mode, 24 + 11 + 6 vendor contone, 2 + 5 SureColor models.
    EXPECT_EQ(owner.size(), 88u);
    for (int id : {-1, 0, 103, 108, 128, 140, 171, 179, 201, 999, 3199, 3211, 3214, 3221, 3228, 3232, 1153})
        EXPECT_EQ(FindModelFamily(id), nullptr) << id;
}

TEST(ModelRegistry, AliasesAndOverrides) {
    const std::pair<int, int> aliases[] = {{1152, 152}, {1604, 159}, {1156, 158},
                                           {1600, 158}, {1157, 157}, {1601, 157}};
    for (auto [alias, base] : aliases) EXPECT_EQ(ResolveModelAlias(alias), base);
    EXPECT_EQ(ResolveModelAlias(152), 152);
    EXPECT_EQ(ResolveModelAlias(999), 999);

    EXPECT_EQ(LookupOpenJob(999), nullptr);
    EXPECT_EQ(SetModelOpenJob(999, &DummyOpenJob), nullptr);
    EXPECT_EQ(LookupOpenJob(999), &DummyOpenJob);
    EXPECT_EQ(SetModelOpenJob(999, nullptr), &DummyOpenJob);
    EXPECT_EQ(LookupOpenJob(999), nullptr);
    // An alias attaches to its base model.
    SetModelOpenJob(1601, &DummyOpenJob);
    EXPECT_EQ(LookupOpenJob(157), &DummyOpenJob);
    EXPECT_EQ(LookupOpenJob(1157), &DummyOpenJob);
    SetModelOpenJob(157, nullptr);
    EXPECT_EQ(LookupOpenJob(1157), FindModelFamily(157)->openJob);
}

}  // namespace
