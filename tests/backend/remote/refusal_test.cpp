// Jobs the x900, WT7900 and GS6000 classes refuse: the reason, with the ticket key and value, at
// level 0 in the log and in the ticket's error message, and nothing but the header sent.
#include <gtest/gtest.h>

#include <string>

#include "class_job_support.h"

namespace {

using remotejob::RemoteJob;
using remotejob::RemoteRun;

// Builds a one-page job from the values a case varies; fields not set here keep what RemoteJob
// starts with. The kln name follows from the image type, so 18 gives layout-18.kln and 30 gives
// layout-30.kln.
RemoteJob Job(const char* name, const char* ticket, int model, int x, int y, int imageType, int channels,
              int method) {
    RemoteJob c;
    c.name = name;
    c.ticket = ticket;
    c.model = model;
    c.resX = x;
    c.resY = y;
    c.imageType = imageType;
    c.channels = channels;
    c.method = method;
    c.kln = "layout-" + std::to_string(imageType) + ".kln";
    c.pages = 1;
    return c;
}

TEST(RemoteRefusals, ReasonWithKeyAndValueInTheLogAndTheTicket) {
    SKIP_WITHOUT_STUBS();
    // Both texts are searched for as substrings, so a message may stop early, as those that end
    // after the HalftoneMode value do.
    struct Case {
        RemoteJob job;
        const char* logLine;  // at level 0
        const char* message;  // part of the ticket's error message
    };
    // Each row spoils one value and leaves the others acceptable, so the refusal can have one
    // cause only. The 540 x 540 row keeps method 3 and image type 18, while the unknown-method
    // rows run at 720 x 720, a pair that each of these classes prints. Model 3207 is expected to
    // log under CSPx900 because it shares that class with model 146.
    const Case cases[] = {
        {Job("x900 540x540", "sp7900.ticket", 146, 540, 540, 18, 4, 3),
         "0 CSPx900::InitHalftone: resolution 540 x 540 dpi is not supported (Output/Prn/Printer/ResolutionX "
         "540, Output/Prn/Printer/ResolutionY 540)",
         "Resolution 540 x 540 dpi is not supported by this printer (Output/Prn/Printer/ResolutionX 540, "
         "Output/Prn/Printer/ResolutionY 540)"},
        {Job("4900 unknown method", "sp7900.ticket", 3207, 720, 720, 18, 4, 5),
         "0 CSPx900::InitHalftone: halftone method 5 gives this job no halftone mode "
         "(Output/Prn/ZRU/HalftoneMode 5, Output/Prn/Printer/OutputColorMode 18)",
         "Halftone method 5 is not supported by this printer (Output/Prn/ZRU/HalftoneMode 5"},
        {Job("WT7900 2880x720", "wt7900.ticket", 150, 2880, 720, 30, 7, 3),
         "0 CSPWT7900::InitHalftone: resolution 2880 x 720 dpi is not supported "
         "(Output/Prn/Printer/ResolutionX 2880, Output/Prn/Printer/ResolutionY 720)",
         "Resolution 2880 x 720 dpi is not supported by this printer"},
        {Job("WT7900 unknown method", "wt7900.ticket", 150, 720, 720, 30, 7, 4),
         "0 CSPWT7900::InitHalftone: halftone method 4 gives this job no halftone mode "
         "(Output/Prn/ZRU/HalftoneMode 4, Output/Prn/Printer/OutputColorMode 30)",
         "Halftone method 4 is not supported by this printer (Output/Prn/ZRU/HalftoneMode 4"},
        {Job("GS6000 360x360", "gs6000.ticket", 148, 360, 360, 30, 6, 3),
         "0 CGS6000::InitHalftone: resolution 360 x 360 dpi is not supported (Output/Prn/Printer/ResolutionX "
         "360, Output/Prn/Printer/ResolutionY 360)",
         "Resolution 360 x 360 dpi is not supported by this printer"},
        {Job("GS6000 eight-ink image type", "gs6000.ticket", 148, 720, 720, 18, 4, 3),
         "0 CGS6000::InitHalftone: image type 18 is not the orange/green ink set "
         "(Output/Prn/Printer/OutputColorMode 18)",
         "Color mode 18 is not supported by this printer, which prints the orange/green ink set "
         "(Output/Prn/Printer/OutputColorMode 18)"},
        {Job("GS6000 unknown method", "gs6000.ticket", 148, 720, 720, 30, 6, 5),
         "0 CGS6000::InitHalftone: halftone method 5 gives this job no halftone mode "
         "(Output/Prn/ZRU/HalftoneMode 5, Output/Prn/Printer/OutputColorMode 30)",
         "Halftone method 5 is not supported by this printer"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.job.name);
        // A new run for each row keeps the log and blocks of one job from answering for the next.
        RemoteRun r;
        // A fatal assertion inside the helper returns from the helper alone. The wrapper ends the
        // test there, so the checks below never read a half-filled run.
        ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(k.job, r));
        EXPECT_EQ(r.run.openJob, -1);
        EXPECT_NE(r.run.log.find(k.logLine), std::string::npos) << r.run.log;
        // Searching with the prefix ties the wording to the ticket's message; the same words in a
        // log line would not match.
        EXPECT_NE(r.run.error.find(std::string("ticket Output/ErrorMessage: ") + k.message),
                  std::string::npos)
            << r.run.error;
        // Counts data blocks only: blocks with other tags, such as the one that opens the job, may
        // still be recorded.
        EXPECT_EQ(r.run.recorder.Count(SPLTAG_DATA), 0u);
    }
}

// The resolution is one the class prints, so this job fails later than those above, when the
// halftoner opens.
TEST(RemoteRefusals, AHalftonerThatCannotOpenIsShownInTheTicket) {
    SKIP_WITHOUT_STUBS();
    // A spot file that is none: the halftoner's own log line names the file; the ticket says that
    // the job did not open and which method and resolution it had.
    RemoteJob c = Job("x900 not a spot file", "sp7900.ticket", 146, 720, 720, 4, 4, 6);
    c.spotFile = false;
    RemoteRun r;
    ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(c, r));
    EXPECT_EQ(r.run.openJob, -1);
    EXPECT_NE(r.run.error.find("ticket Output/ErrorMessage: "), std::string::npos) << r.run.error;
    EXPECT_NE(r.run.error.find("Output/Prn/ZRU/HalftoneMode"), std::string::npos) << r.run.error;
}

// A paper source that no class of the family feeds from is sent as the sheet feeder, with a
// warning that names the key: the job still prints.
TEST(RemoteRefusals, AnUnknownMediaSourceIsNamedAndTheSheetFeederUsed) {
    SKIP_WITHOUT_STUBS();
    // One unlisted positive number, zero and a negative number, which must all take the same
    // fallback.
    for (const int source : {77, 0, -1}) {
        RemoteJob c = Job("x900 media source", "sp7900.ticket", 146, 720, 720, 18, 4, 3);
        c.ints.push_back({"Output/Prn/Specific/MediaSource", source});
        c.pages = 1;
        RemoteRun r;
        ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(c, r));
        // The warning is logged at level 0 like a refusal, yet the job must open.
        EXPECT_EQ(r.run.openJob, 0);
        // The value appears twice, as the source and after the ticket key: -1 gives "media source
        // -1 is" and "MediaSource -1)".
        const std::string line = "0 OpenJobStylusPro: media source " + std::to_string(source) +
                                 " is no paper source of this printer (Output/Prn/Specific/MediaSource " +
                                 std::to_string(source) + "); the auto sheet feeder is used";
        EXPECT_NE(r.run.log.find(line), std::string::npos) << r.run.log;
    }
    // The counterpart: these sources must not raise the warning.
    for (const int source : {1, 9, 13, 19, 20}) {
        RemoteJob c = Job("x900 media source", "sp7900.ticket", 146, 720, 720, 18, 4, 3);
        c.ints.push_back({"Output/Prn/Specific/MediaSource", source});
        c.pages = 1;
        RemoteRun r;
        ASSERT_NO_FATAL_FAILURE(remotejob::RunRemoteJob(c, r));
        // The search leaves out the number, so a warning about any value fails the check. The
        // source is printed on failure because every pass uses the same job name.
        EXPECT_EQ(r.run.log.find("is no paper source"), std::string::npos) << source << r.run.log;
    }
}

}  // namespace
