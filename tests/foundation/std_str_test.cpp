#include "foundation/std_str.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAreArray;

TEST(Tokenize, Rules) {
    struct Case {
        const char* name;
        std::string input, delimiters, kept, quotes, escapes;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"delimiters, no empty tokens", "a,b;;c", ",;", "", "", "", {"a", "b", "c"}},
        {"kept delimiter is a token", "key=value", " ", "=", "", "", {"key", "=", "value"}},
        {"kept delimiters in a row", "a==b=", "", "=", "", "", {"a", "=", "=", "b", "="}},
        {"quoted blank", "\"a b\" c", " ", "", "\"", "", {"a b", "c"}},
        {"escaped delimiter", "a\\ b c", " ", "", "", "\\", {"a b", "c"}},
        {"escape inside quotes", "\"a\\\"b\" c", " ", "", "\"", "\\", {"a\"b", "c"}},
        {"other quote taken literally", "\"it's\" x", " ", "", "\"'", "", {"it's", "x"}},
        {"kept delimiter inside quotes", "'a=b'=c", "", "=", "'", "", {"a=b", "=", "c"}},
        {"empty quotes add nothing", "a \"\" b", " ", "", "\"", "", {"a", "b"}},
        {"trailing escape adds nothing", "ab\\", " ", "", "", "\\", {"ab"}},
        {"quote joins halves", "x\"y z\"w", " ", "", "\"", "", {"xy zw"}},
        {"empty input", "", ",", "", "", "", {}},
        {"only delimiters", ",,,", ",", "", "", "", {}},
        {"no rules", "a b", "", "", "", "", {"a b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> tokens = {"stale"};
        tokenize(c.input, tokens, c.delimiters, c.kept, c.quotes, c.escapes);
        EXPECT_THAT(tokens, ElementsAreArray(c.expected));
    }
}

TEST(Fmt, GrowsThroughTheScheduleAndFormatsAfreshEachTime) {
    struct Case {
        std::size_t expansion;  // characters the %s argument adds
        std::size_t expected;   // length of the result
    };
    // Format "%s|%d|%s" (8 characters): the last attempt has a buffer of
    // 8 + 43008 characters and the formatter is given one less, so the result
    // is cut to 8 + 43006 characters.
    const Case cases[] = {
        {10, 10 + 4 + 3},       {2000, 2000 + 4 + 3},  // fits the first buffer (2056)
        {3000, 3000 + 4 + 3},                          // second attempt
        {40000, 40000 + 4 + 3},                        // sixth attempt
        {50000, 8 + 43006},                            // cut by the last attempt
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expansion);
        const std::string big(c.expansion, 'x');
        CStdStr<char> s("previous content");
        s.Fmt("%s|%d|%s", big.c_str(), 42, "end");
        ASSERT_EQ(s.size(), c.expected);
        EXPECT_EQ(s.compare(0, std::min(c.expansion, s.size()), big, 0, std::min(c.expansion, s.size())), 0);
        if (c.expected == c.expansion + 7) {
            EXPECT_EQ(s.substr(c.expansion), "|42|end");
        }
        EXPECT_EQ(std::strlen(s.c_str()), s.size());
    }
    CStdStr<char> empty("x");
    empty.Fmt("%s", "");
    EXPECT_EQ(empty, "");
}

TEST(AppendFormat, AppendsOnlyOneTo1022Characters) {
    struct Case {
        std::size_t length;
        bool appended;
    };
    const Case cases[] = {{0, false}, {1, true}, {1022, true}, {1023, false}, {2000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        CStdStr<char> s("head:");
        const std::string text(c.length, 'y');
        s.AppendFormat("%s", text.c_str());
        EXPECT_EQ(s, c.appended ? "head:" + text : std::string("head:"));
    }
}

TEST(Ssasn, NullOwnTailAndCopy) {
    std::string target = "abcdef";
    ssasn(target, target.c_str() + 2);
    EXPECT_EQ(target, "cdef");
    ssasn(target, target.c_str() + target.size());  // its terminating zero
    EXPECT_EQ(target, "");
    target = "xyz";
    ssasn(target, target.c_str());
    EXPECT_EQ(target, "xyz");
    ssasn(target, "other");
    EXPECT_EQ(target, "other");
    ssasn(target, nullptr);
    EXPECT_EQ(target, "");
}

TEST(DBCS, ReplaceAllAndLastPosition) {
    std::string path = "C:\\dir\\file";
    CharSets::DBCS::ReplaceAll(path, '\\', '/');
    EXPECT_EQ(path, "C:/dir/file");
    EXPECT_EQ(CharSets::DBCS::LastAsciiPos("abc/"), 3u);
    EXPECT_EQ(CharSets::DBCS::LastAsciiPos(""), static_cast<std::size_t>(-1));
}

TEST(StrError, TextsOfErrorNumbers) {
    EXPECT_EQ(StringOfErrno(EINVAL), std::string(std::strerror(EINVAL)) + " [22]");
    EXPECT_EQ(StringOfErrno(987654), "Unknown error [987654]");
    EXPECT_EQ(StrError("open x", EACCES), "open x: " + std::string(std::strerror(EACCES)) + " [13]");
    const StrErrorException e(StrError("step", EFAULT));
    EXPECT_STREQ(e.what(), ("step: " + std::string(std::strerror(EFAULT)) + " [14]").c_str());
    EXPECT_EQ(e.sWhat(), e.what());
}

}  // namespace
