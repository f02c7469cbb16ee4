/*
 * Exercises the typed ticket accessors against a fake host: reads, writes and ticket opening go
 * through views of the host's function table, and the host then shows what was stored and which
 * calls reached it. Tests first plant keys, missing elements, false counts or refusals in the
 * host, then call an accessor and check its answer, its output and sometimes the recorded calls.
 * Records pile up within a test, so they are cleared before a step whose calls are counted. The
 * last test calls the table's function pointers directly, to pin down the fake that the other
 * tests rely on.
 */
#include "foundation/ticket_access.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

#include "support/fake_ticket_host.h"

namespace {

using prntest::FakeTicketHost;
using ::testing::ElementsAre;

constexpr int kJob = 3;
constexpr int kHandle = 17;

class TicketAccessTest : public ::testing::Test {
protected:
    // The three views cast the same table pointer, so what Modify() writes can be read back
    // through Read().
    const MTICKET_READ* Read() { return static_cast<const MTICKET_READ*>(host.table()); }
    const MTICKET_MODIFY* Modify() { return static_cast<const MTICKET_MODIFY*>(host.table()); }
    const MTICKET_ADMIN* Admin() { return static_cast<const MTICKET_ADMIN*>(host.table()); }

    // GoogleTest builds a new fixture for each test, so keys and refusals do not carry over
    // between tests; loops inside one test must reset the host themselves.
    FakeTicketHost host;
};

TEST(TicketTable, WordsSitAtTheirIndexes) {
    // The table is a run of pointer-sized words found by position, so adding or removing a member
    // shifts the ones behind it. With 8-byte pointers, word 31 starts at byte 248.
    EXPECT_EQ(sizeof(MTICKET_ACCESS), 79 * sizeof(void*));
    EXPECT_EQ(offsetof(MTICKET_ACCESS, pfnControl), 31 * sizeof(void*));
    EXPECT_EQ(sizeof(TICKET_BYTES), 16u);
    EXPECT_EQ(offsetof(MULTIPAR_ENTRY, index), 24u);
    EXPECT_EQ(sizeof(MULTIPAR_ENTRY), 32u);
    // 0x101 has low byte 0x01 and is true; 0x100 is nonzero as a whole, but its low byte is 0.
    EXPECT_TRUE(TicketResultTrue(0x101));
    EXPECT_FALSE(TicketResultTrue(0x100));  // only the low byte counts
}

// Read and write entries differ in the first index: reads number 0, 1, 2 and writes -1, 1, 2. The
// array holds one entry more than asked for, whose null key ends the list, and a negative count
// yields a null pointer.
TEST(Multipar, BuildersNumberTheEntries) {
    auto get = NewGetMultipar(3, "K", PARAM_TYPE_DOUBLE);
    auto set = NewSetMultipar(3, "K", PARAM_TYPE_INT);
    ASSERT_TRUE(get && set);
    const int getIndexes[] = {0, 1, 2};
    const int setIndexes[] = {-1, 1, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(get[i].index, getIndexes[i]);
        EXPECT_EQ(set[i].index, setIndexes[i]);
        EXPECT_EQ(get[i].type, PARAM_TYPE_DOUBLE);
        EXPECT_STREQ(set[i].key, "K");
        EXPECT_EQ(get[i].value, nullptr);
        EXPECT_EQ(get[i].done, 0);
    }
    EXPECT_EQ(get[3].key, nullptr);  // terminator
    EXPECT_EQ(set[3].key, nullptr);
    EXPECT_EQ(NewGetMultipar(-1, "K", 2), nullptr);
}

// Numeric reads close the gaps: with 1.5, 2.5, 3.5 stored and element 1 missing, the result is
// 1.5, 3.5, so positions in the vector need not match the host's indexes. One found element is
// enough for a true answer.
TEST_F(TicketAccessTest, VectorReadsKeepFoundElementsInOrder) {
    struct Case {
        const char* name;
        std::vector<double> stored;
        std::vector<int> missing;  // elements the host does not find
        bool result;
        std::vector<double> expected;
    };
    // The output starts non-empty so that the last case can tell an emptied vector from an
    // untouched one.
    const std::vector<double> before = {-1.0};
    const Case cases[] = {
        {"all found", {1.5, 2.5, 3.5}, {}, true, {1.5, 2.5, 3.5}},
        {"gap in the middle", {1.5, 2.5, 3.5}, {1}, true, {1.5, 3.5}},
        {"first missing", {1.5, 2.5, 3.5}, {0}, true, {2.5, 3.5}},
        {"all missing empties a numeric vector", {1.5, 2.5}, {0, 1}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Storing the vector anew also brings back the elements that the previous case removed.
        host.SetVector(kJob, kHandle, "V", c.stored);
        for (int m : c.missing) host.RemoveElement(kJob, kHandle, "V", m);
        std::vector<double> out = before;
        EXPECT_EQ(Read()->GetVectorParameter(kJob, kHandle, "V", out), c.result);
        EXPECT_EQ(out, c.expected);
    }
}

// A false answer has two meanings for a numeric vector: without a usable count the old content
// stays, while a usable count with no element found empties it.
TEST_F(TicketAccessTest, AbsentOrBogusCountLeavesVectorAlone) {
    struct Case {
        const char* name;
        bool present;
        int reportedCount;  // 0: the real count
    };
    const Case cases[] = {
        {"absent key", false, 0},
        {"count 0", true, 0},
        {"negative count", true, -5},
        {"count below int range", true, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops whatever count the previous case left, so the absent-key case and the bogus counts
        // start alike.
        host.RemoveKey(kJob, kHandle, "V");
        if (c.present) host.SetReportedCount(kJob, kHandle, "V", c.reportedCount);
        std::vector<int> ints = {4, 5};
        std::vector<std::string> strings = {"keep"};
        EXPECT_FALSE(Read()->GetVectorParameter(kJob, kHandle, "V", ints));
        EXPECT_FALSE(Read()->GetVectorParameter(kJob, kHandle, "V", strings));
        EXPECT_THAT(ints, ElementsAre(4, 5));
        EXPECT_THAT(strings, ElementsAre("keep"));
    }
}

// The reported count is limited before the entries are built, so INT32_MAX neither overflows when
// the terminator is added nor sets the size of the request. The two elements that exist are still
// returned.
TEST_F(TicketAccessTest, HugeCountIsCutNotTrusted) {
    host.SetVector(kJob, kHandle, "V", std::vector<int>{1, 2});
    host.SetReportedCount(kJob, kHandle, "V", INT32_MAX);  // count + 1 would overflow
    std::vector<int> out;
    EXPECT_TRUE(Read()->GetVectorParameter(kJob, kHandle, "V", out));
    EXPECT_THAT(out, ElementsAre(1, 2));
    const auto calls = host.Calls();
    // The multi-entry read is the last call made to the host, so its entry count shows the limit
    // that was applied.
    ASSERT_EQ(calls.back().kind, FakeTicketHost::CallKind::GetMulti);
    EXPECT_EQ(calls.back().entries, kTicketMaxVectorCount);
}

// An empty string is a found element and keeps its place; it is not treated as missing.
TEST_F(TicketAccessTest, StringVectors) {
    host.SetVector(kJob, kHandle, "S", std::vector<std::string>{"Cyan", "", "Black"});
    std::vector<std::string> out = {"old"};
    EXPECT_TRUE(Read()->GetVectorParameter(kJob, kHandle, "S", out));
    EXPECT_THAT(out, ElementsAre("Cyan", "", "Black"));

    host.RemoveElement(kJob, kHandle, "S", 0);
    EXPECT_TRUE(Read()->GetVectorParameter(kJob, kHandle, "S", out));
    EXPECT_THAT(out, ElementsAre("", "Black"));

    // A present key whose elements are all missing leaves a string vector unchanged.
    host.RemoveElement(kJob, kHandle, "S", 1);
    // Element 0 went earlier, so now all three are gone while the key remains. A numeric vector
    // would be emptied here; the string vector still holds the previous read's result.
    host.RemoveElement(kJob, kHandle, "S", 2);
    EXPECT_FALSE(Read()->GetVectorParameter(kJob, kHandle, "S", out));
    EXPECT_THAT(out, ElementsAre("", "Black"));

    // Elements of another type are not strings.
    host.SetVector(kJob, kHandle, "N", std::vector<int>{1});
    EXPECT_FALSE(Read()->GetVectorParameter(kJob, kHandle, "N", out));
}

// A failed scalar read empties the output, both for a missing key and for a value of another type,
// unlike a failed string vector read, which leaves it alone.
TEST_F(TicketAccessTest, ScalarStringIsCopiedAtOnce) {
    host.SetString(kJob, kHandle, "Job/Name", "poster");
    host.SetString(kJob, kHandle, "Other", "x");
    std::string out = "stale";
    EXPECT_TRUE(Read()->GetParameter(kJob, kHandle, "Job/Name", out));
    // The host's string is gone after its next call; the copy stays.
    std::string other;
    EXPECT_TRUE(Read()->GetParameter(kJob, kHandle, "Other", other));
    EXPECT_EQ(out, "poster");
    EXPECT_FALSE(Read()->GetParameter(kJob, kHandle, "Missing", out));
    EXPECT_EQ(out, "");
    host.SetInt(kJob, kHandle, "Number", 3);
    // The failed read above left the string empty, so it is filled again to show that this failure
    // clears it too.
    out = "stale";
    EXPECT_FALSE(Read()->GetParameter(kJob, kHandle, "Number", out));
    EXPECT_EQ(out, "");
}

// Array reads take the length from the caller and answer true when all the elements asked for are
// found. Those found are stored even when the answer is false.
TEST_F(TicketAccessTest, ArrayReads) {
    host.SetVector(kJob, kHandle, "A", std::vector<int>{10, 20, 30});
    int out[3] = {0, 0, 0};
    EXPECT_TRUE(Read()->GetArrayParameter(kJob, kHandle, "A", out, 3));
    EXPECT_THAT(out, ElementsAre(10, 20, 30));

    int more[4] = {0, 0, 0, 0};
    EXPECT_FALSE(Read()->GetArrayParameter(kJob, kHandle, "A", more, 4));  // element 3 missing
    EXPECT_THAT(more, ElementsAre(10, 20, 30, 0));

    // Clearing the records makes the count below cover just the zero-length read, which answers
    // false without asking the host.
    host.ClearRecords();
    EXPECT_FALSE(Read()->GetArrayParameter(kJob, kHandle, "A", out, 0));
    EXPECT_EQ(host.CallCount(), 0u);
}

TEST_F(TicketAccessTest, VectorWritesUseIndexesMinusOneThenOneOnwards) {
    EXPECT_TRUE(Modify()->SetVectorParameter(kJob, kHandle, "W", std::vector<int>{7, 8, 9}));
    const auto writes = host.WritesTo("W");
    // Fatal on a mismatch, because the loop below indexes three records.
    ASSERT_EQ(writes.size(), 3u);
    const int indexes[] = {-1, 1, 2};
    const int values[] = {7, 8, 9};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(writes[i].index, indexes[i]);
        EXPECT_EQ(writes[i].type, PARAM_TYPE_INT);
        // Throws if the record holds another type than int, so a wrong type fails the test here as
        // well.
        EXPECT_EQ(std::get<int>(*writes[i].value), values[i]);
        EXPECT_TRUE(writes[i].multi);
    }
    EXPECT_EQ(host.GetIntVector(kJob, kHandle, "W"), (std::vector<int>{7, 8, 9}));

    // A shorter vector replaces the longer one.
    EXPECT_TRUE(Modify()->SetVectorParameter(kJob, kHandle, "W", std::vector<int>{1}));
    // The one-element write carries index -1 alone, yet the old elements 1 and 2 are gone
    // afterwards.
    EXPECT_EQ(host.GetIntVector(kJob, kHandle, "W"), (std::vector<int>{1}));
}

TEST_F(TicketAccessTest, WritesOfEveryKindRoundTrip) {
    // Both values are exact in binary, so the round trip can be compared with plain equality.
    const std::vector<double> d = {0.25, -3.5};
    const std::vector<std::string> s = {"Process/A", "B"};
    const int a[] = {4, 5, 6};
    EXPECT_TRUE(Modify()->SetVectorParameter(kJob, kHandle, "D", d));
    EXPECT_TRUE(Modify()->SetVectorParameter(kJob, kHandle, "S", s));
    EXPECT_TRUE(Modify()->SetArrayParameter(kJob, kHandle, "A", a, 3));
    std::vector<double> dOut;
    std::vector<std::string> sOut;
    int aOut[3] = {};
    EXPECT_TRUE(Read()->GetVectorParameter(kJob, kHandle, "D", dOut));
    EXPECT_TRUE(Read()->GetVectorParameter(kJob, kHandle, "S", sOut));
    EXPECT_TRUE(Read()->GetArrayParameter(kJob, kHandle, "A", aOut, 3));
    EXPECT_EQ(dOut, d);
    EXPECT_EQ(sOut, s);
    EXPECT_THAT(aOut, ElementsAre(4, 5, 6));
}

// An empty vector becomes a single delete request: the query type, index -1 and no value. The
// answer is true even when the host refuses, so a caller cannot learn from it whether the key is
// gone.
TEST_F(TicketAccessTest, EmptyWriteDeletesAndAnswersTrue) {
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "host refuses the delete" : "host deletes");
        host.SetVector(kJob, kHandle, "E", std::vector<double>{1.0});
        host.SetRefuseDeletes(refuse);
        // Without this, the delete recorded in the first pass would make the second pass count two
        // writes.
        host.ClearRecords();
        EXPECT_TRUE(Modify()->SetVectorParameter(kJob, kHandle, "E", std::vector<double>{}));
        const auto writes = host.Writes();
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].type, PARAM_TYPE_QUERY);
        EXPECT_EQ(writes[0].index, -1);
        EXPECT_FALSE(writes[0].value.has_value());
        // The key survives exactly in the pass where the host refuses.
        EXPECT_EQ(host.Has(kJob, kHandle, "E"), refuse);
    }
    host.SetRefuseDeletes(false);
    EXPECT_TRUE(Modify()->SetVectorParameter(kJob, kHandle, "E", std::vector<std::string>{}));
    // A null array is accepted with length 0, which counts as an empty write; the negative length
    // below is rejected instead.
    EXPECT_TRUE(Modify()->SetArrayParameter(kJob, kHandle, "E", nullptr, 0));
    EXPECT_FALSE(Modify()->SetArrayParameter(kJob, kHandle, "E", nullptr, -1));
}

// Unlike a refused delete, a refused write of real elements is reported to the caller.
TEST_F(TicketAccessTest, RefusedWriteAnswersFalse) {
    host.SetRefuseWrites(true);
    EXPECT_FALSE(Modify()->SetVectorParameter(kJob, kHandle, "R", std::vector<int>{1, 2}));
    EXPECT_FALSE(host.Has(kJob, kHandle, "R"));
}

// The control call is tried first and the create slot serves as the fallback; with neither, the
// result is 0. The different handles, 55 and 77, show which path answered.
TEST_F(TicketAccessTest, CreateOrOpenTicket) {
    struct Case {
        const char* name;
        bool controlAnswers;
        bool createSlot;
        int expected;
    };
    const Case cases[] = {
        {"opened through control 102", true, true, 55},
        {"falls back to the create slot", false, true, 77},
        {"no create slot", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.SetControlAnswer(102, c.controlAnswers);
        host.SetOpenResult(55);
        // In the first case both paths could answer, so getting 55 proves that control takes
        // precedence.
        host.SetCreateTicketSlot(c.createSlot, 77);
        host.ClearRecords();
        EXPECT_EQ(Admin()->CreateOrOpenTicket(kJob, kHandle, nullptr), c.expected);
        // One control call per case: a refusal leads to the fallback and not to a second try.
        EXPECT_EQ(host.ControlCodes(), std::vector<int>{102});
    }
}

TEST_F(TicketAccessTest, SingleTicketIntVector) {
    host.SetVector(5, 141, "Output/Prn/Info/Resolutions", std::vector<int>{360, 720, 1440});
    host.RemoveElement(5, 141, "Output/Prn/Info/Resolutions", 1);
    // The single-ticket view is tied to job 5 and handle 141 when obtained, so its reads take just
    // the key. Gaps and absent keys behave as in the multi-ticket reads.
    const auto* single = static_cast<const STICKET_READ*>(host.SingleTicket(5, 141));
    std::vector<int> out;
    EXPECT_TRUE(single->GetVectorParameter("Output/Prn/Info/Resolutions", out));
    EXPECT_THAT(out, ElementsAre(360, 1440));
    EXPECT_FALSE(single->GetVectorParameter("Missing", out));
    EXPECT_THAT(out, ElementsAre(360, 1440));
}

// Calls the raw slots, where the fifth argument selects what is written through the untyped
// pointer; the variable passed must therefore match it, such as an int for the type query or a
// TICKET_BYTES for the blob.
TEST(FakeTicketHostRules, TypeQueryCountAndBytes) {
    FakeTicketHost host;
    MTICKET_ACCESS* t = host.table();
    host.SetDouble(0, 0, "System/X", 2.5);
    host.SetBytes(3, 1, "Blob", {1, 2, 3});
    // Above INT_MAX, so a value squeezed through a signed range would show.
    host.SetUnsigned(3, 1, "U", 0xFFFFFFF0u);
    int type = -1;
    EXPECT_EQ(t->pfnGetParameter(t->hostContext, 0, 0, "System/X", 0, &type, -1), 1);
    EXPECT_EQ(type, PARAM_TYPE_DOUBLE);
    TICKET_BYTES bytes{};
    EXPECT_EQ(t->pfnGetParameter(t->hostContext, 3, 1, "Blob", 5, &bytes, -1), 1);
    // Fatal on a mismatch, because the next line reads the third byte.
    ASSERT_EQ(bytes.length, 3u);
    EXPECT_EQ(static_cast<const uint8_t*>(bytes.data)[2], 3);
    unsigned u = 0;
    EXPECT_EQ(t->pfnGetParameter(t->hostContext, 3, 1, "U", 8, &u, -1), 1);
    EXPECT_EQ(u, 0xFFFFFFF0u);
    int count = 0;
    EXPECT_EQ(t->pfnGetParameter(t->hostContext, 3, 1, "Blob", 6, &count, -1), 1);
    // The count is in elements, not bytes: the three-byte blob counts as one.
    EXPECT_EQ(count, 1);
    int value = 9;
    EXPECT_EQ(t->pfnSetParameter(t->hostContext, 3, 1, "I", 2, &value, -1), 1);
    EXPECT_EQ(host.GetInt(3, 1, "I"), 9);
    EXPECT_EQ(t->pfnControl(t->hostContext, -3, -3, 0, nullptr), 1);
    EXPECT_EQ(t->pfnControl(t->hostContext, 5, 141, 2, nullptr), 1);
    EXPECT_EQ(t->pfnControl(t->hostContext, 0, 0, 7, nullptr), 0);
}

}  // namespace
