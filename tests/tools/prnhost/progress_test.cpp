// prnhost's progress line: each percent post of the module is shown with the host's page and the
// last progress message, overwriting the line before; the line is ended once after the job.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "job.h"

namespace {

std::string Contents(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
    return out;
}

prnhost::TicketWrite Post(const char* key, const prnhost::TicketValue& value) {
    prnhost::TicketWrite w;
    w.address = {3, 1, key};
    w.value = value;
    return w;
}

TEST(ProgressLine, EachPercentPostRewritesTheLineWithPageAndMessage) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    prnhost::JobRecorder rec;
    rec.progressStream = f;
    rec.page = 2;
    rec.OnTicketWrite(Post("Output/Progress/Message", prnhost::TicketValue::String("Creating print data")));
    rec.OnTicketWrite(Post("Output/Progress/Percent", prnhost::TicketValue::Int(40)));
    rec.OnTicketWrite(Post("Output/Progress/Percent", prnhost::TicketValue::Int(100)));
    rec.EndProgress();
    rec.EndProgress();  // ended once
    EXPECT_EQ(Contents(f),
              "\r\033[Kprnhost: page 2: 40% Creating print data\r\033[Kprnhost: page 2: 100% Creating print "
              "data\n");
    // The summary's counts stay as they were.
    EXPECT_EQ(rec.progressPosts, 2);
    EXPECT_EQ(rec.lastPercent, 100);
    std::fclose(f);
}

TEST(ProgressLine, NothingIsShownWithoutAStream) {
    prnhost::JobRecorder rec;
    rec.OnTicketWrite(Post("Output/Progress/Percent", prnhost::TicketValue::Int(40)));
    rec.EndProgress();
    EXPECT_EQ(rec.progressPosts, 1);
}

}  // namespace
