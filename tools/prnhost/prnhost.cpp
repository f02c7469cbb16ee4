// prnhost: a stand-in for the RIP server that hosts the output module. It
// loads the module with dlopen, hands it a job ticket and raster pages, and
// keeps every block the module writes. See README.md beside this file.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "job.h"
#include "module.h"
#include "ticket_file.h"

namespace {

using namespace prnhost;

// Scripts tell the outcomes apart by these values, and the usage text repeats them, so both have
// to change together.
constexpr int kExitOk = 0;
constexpr int kExitJobFailed = 1;
constexpr int kExitSetup = 2;
constexpr int kExitCancelled = 3;

// Takes the stream because a request for help prints to stdout, while an unknown argument prints
// the same text to stderr. The number ranges and defaults named here are enforced elsewhere, in
// main and JobOptions, and have to be kept in step by hand.
void Usage(std::FILE* f) {
    std::fprintf(
        f,
        "usage: prnhost [run|info|models] [options]\n"
        "  run (default)  print a job: the built-in test page on the built-in ticket\n"
        "                 unless --ticket and --image say otherwise\n"
        "  info           ask the module to describe its printers\n"
        "  models         print the table of every model ID (family, back-end, OEM IDs, resolutions,\n"
        "                 colour modes, whether it prints), models.md beside the module\n"
        "options:\n"
        "  --module PATH        output module to load (default: libprnbase.so of this build)\n"
        "  --ticket FILE        job ticket file (default: the built-in ticket); ${KLN} in it names\n"
        "                       the stand-in linearization fixtures, ${STUBS} the stand-in folder,\n"
        "                       ${DIR} the folder of the printer file\n"
        "  --set LINE           one more ticket line, e.g. --set 'job Output/Prn/Printer/Model int 104'\n"
        "  --image FILE         TIFF image to print, every page of it (default: the test page)\n"
        "  --pages N            send the page sequence N times (default 1)\n"
        "  --out FILE           printer file (default out/job.prn); FILE.cancel holds the\n"
        "                       cancel block, FILE.list the listing of blocks and ticket writes\n"
        "                       (info writes only FILE.list, and only when --out is given)\n"
        "  --log FILE           the module's log lines into FILE (default: stderr)\n"
        "  --log-level N        the module's log level (0 errors .. 4 detail)\n"
        "  --abort-after N      cancel the job after N lines (Abort, then CloseJob); SIGINT (Ctrl-C)\n"
        "                       and SIGTERM cancel it the same way, a second one ends prnhost\n"
        "  --refuse-after BYTES answer -1 to every block from the first one that would take the\n"
        "                       blocks kept past BYTES bytes, and keep nothing of them (a full disk)\n"
        "  --quiet              no summary\n"
        "  --print-default-ticket  print the built-in ticket and exit\n"
        "  -h, --help           this text\n"
        "exit status: 0 the job printed, 1 the module failed the job, 2 the job could not start,\n"
        "             3 the job was cancelled (--abort-after, SIGINT, SIGTERM) and the module took the "
        "cancel\n");
}

// Accepts a whole decimal number within min and max, both included. On failure value is left
// untouched, so the caller's variable keeps what it held.
bool ParseInt(const char* text, long long min, long long max, long long& value) {
    if (!text || !*text) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    // When there are no digits, end stays at the start of the text, so "abc" fails on the same
    // test as the trailing letter of "12x". A number too large for long long is clamped by strtoll
    // and shows only in errno, which is why errno is cleared before the call.
    if (*end != '\0' || errno != 0 || v < min || v > max) return false;
    value = v;
    return true;
}

// Prints to stdout, apart from the warnings and failures on stderr, so the summary can be piped on
// its own. It follows report.recorder, so it may only be called once a run got past its setup;
// main returns on setupError before reaching it.
void PrintSummary(const JobOptions& options, const JobReport& report) {
    std::printf("prnhost: module %s: \"%s\" version %d.%d\n", options.modulePath.c_str(),
                report.moduleName.c_str(), report.versionMajor, report.versionMinor);
    // An information run sends no pages, so infoResult is shown as the model count and the job's
    // block and progress figures are skipped.
    if (options.info) {
        std::printf("info: the module describes %d printer model(s)\n", report.infoResult);
        std::fputs(report.infoListing.c_str(), stdout);
        // The listing is named only when the recorder has a path for it, as an information run may
        // go without an output file.
        if (!report.recorder->listPath.empty())
            std::printf("listing: %s\n", report.recorder->listPath.c_str());
    } else {
        std::printf("job: model %d \"%s\", %s, %d x %d pixels, %d channel(s)%s\n", report.modelID,
                    report.modelName.c_str(), report.input.c_str(), report.width, report.height,
                    report.channels, report.planar ? ", planar bands" : "");
        // A width of 0 means the ticket gave no usable resolution; the line is then left out
        // instead of showing a size of 0 mm.
        if (report.printedWidthMm > 0.0)
            std::printf("printed size: %.1f x %.1f mm (at %g x %g dpi)\n", report.printedWidthMm,
                        report.printedHeightMm, report.rasterDpiX, report.rasterDpiY);
        std::printf("sent: %d page(s), %llu line(s)%s\n", report.pagesSent,
                    static_cast<unsigned long long>(report.linesSent),
                    report.aborted ? ", then cancelled" : "");
        const JobRecorder& rec = *report.recorder;
        // Totals the bytes for the printer file's line below. The cancel block has a file of its
        // own, so its bytes appear in the table but not in this sum: blocks of 500 and 300 bytes
        // and a cancel block of 20 give 800.
        uint64_t printerBytes = 0;
        std::printf("blocks:\n");
        for (const auto& [tag, stats] : rec.tags) {
            const char* name = SplTagName(tag);
            // A tag without a name still gets its row, so output under an unexpected tag is not
            // lost from the summary.
            std::printf("  %-18s %6llu block(s) %12llu bytes\n", name ? name : "(unknown)",
                        static_cast<unsigned long long>(stats.blocks),
                        static_cast<unsigned long long>(stats.bytes));
            if (tag != SPLTAG_CANCEL) printerBytes += stats.bytes;
        }
        if (rec.tags.empty()) std::printf("  (none)\n");
        std::printf("progress: %d post(s)", rec.progressPosts);
        // The percentage starts at -1, so it is shown only after a post has set it; 0% is a real
        // value and is printed.
        if (rec.lastPercent >= 0) std::printf(", last %d%%", rec.lastPercent);
        if (!rec.lastProgressMessage.empty())
            std::printf(", message \"%s\"", rec.lastProgressMessage.c_str());
        std::printf("\n");
        std::printf("output: %s (%llu bytes), %s, %s\n", rec.outPath.c_str(),
                    static_cast<unsigned long long>(printerBytes), rec.cancelPath.c_str(),
                    rec.listPath.c_str());
        for (const std::string& m : report.infoMessages) std::printf("info message: %s\n", m.c_str());
        for (const std::string& m : report.errorMessages) std::printf("error message: %s\n", m.c_str());
        if (!report.outputErrorMessage.empty())
            std::printf("output error message: %s\n", report.outputErrorMessage.c_str());
        for (const std::string& p : rec.problems) std::printf("problem: %s\n", p.c_str());
        if (rec.refusedBlocks > 0)
            std::printf("refused: %llu block(s), %llu bytes (--refuse-after %lld)\n",
                        static_cast<unsigned long long>(rec.refusedBlocks),
                        static_cast<unsigned long long>(rec.refusedBytes), rec.refuseAfterBytes);
    }
    // Shared by both kinds of run. The list holds OpenJob and CloseJob whatever they answered, and
    // other calls only when their answer was not 0.
    for (const CallResult& c : report.calls) std::printf("call: %s returned %d\n", c.call.c_str(), c.result);
    std::printf("time: %.3f s (processor %.3f s)\n", report.seconds, report.cpuSeconds);
    // A cancelled job in which a call also failed is reported as failed, the same precedence main
    // uses for the exit status.
    if (report.aborted && !report.failed)
        std::printf("result: %d (cancelled %safter %llu line(s); not a printed job)\n", report.jobResult,
                    report.cancelSignal == SIGINT    ? "by SIGINT "
                    : report.cancelSignal == SIGTERM ? "by SIGTERM "
                                                     : "",
                    static_cast<unsigned long long>(report.linesSent));
    else
        std::printf("result: %d (%s)\n", report.jobResult, report.failed ? "failed" : "ok");
}

// Gathers on stderr each source that may explain the failure: the failed call, the module's own
// error lines, the ticket's messages and the blocks the recorder could not take. It runs even with
// --quiet, which silences only the summary.
void PrintFailure(const JobReport& report) {
    std::fprintf(stderr, "prnhost: the job failed: %s\n", report.failure.c_str());
    bool unsupported = false;
    for (const std::string& e : report.moduleErrors) {
        std::fprintf(stderr, "  module: %s\n", e.c_str());
        // The hint about a missing back-end hangs on this exact wording in the module's error
        // line; if the module words it differently, the hint no longer appears. The flag makes it
        // print once, however many lines match.
        unsupported = unsupported || e.find("Unsupported Printer Model") != std::string::npos;
    }
    if (unsupported)
        std::fprintf(stderr, "  (the module has no back-end for printer model %d yet)\n", report.modelID);
    for (const std::string& m : report.errorMessages)
        std::fprintf(stderr, "  ticket error message: %s\n", m.c_str());
    if (!report.outputErrorMessage.empty())
        std::fprintf(stderr, "  ticket output error: %s\n", report.outputErrorMessage.c_str());
    if (report.recorder)
        for (const std::string& p : report.recorder->problems)
            std::fprintf(stderr, "  problem: %s\n", p.c_str());
}

// The build writes the model table beside the module (target model_table).
int PrintModelTable(const std::string& modulePath) {
    // The folder comes from the module's path, so --module also moves the place where the table is
    // looked for. A bare "libprnbase.so" has no folder and gives "./models.md".
    const std::string path = DirectoryOf(modulePath) + "/models.md";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        std::fprintf(stderr, "prnhost: no model table at %s (build the target model_table): %s\n",
                     path.c_str(), std::strerror(errno));
        return kExitSetup;
    }
    char buf[4096];
    // Copies in blocks of up to 4096 bytes and writes just the n bytes read, as the last block is
    // usually shorter.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) std::fwrite(buf, 1, n, stdout);
    std::fclose(f);
    return kExitOk;
}

}  // namespace

// Parses the arguments, runs the job once and turns the report into messages and an exit status.
// Argument errors end the program before the log file is opened or a signal handler is set.
int main(int argc, char** argv) {
    JobOptions options;
    std::string logPath;
    bool quiet = false;
    bool models = false;
    int i = 1;
    // The command word is recognised only as the first argument; after an option, "info" would be
    // refused as an unknown argument. Without a command word i stays at 1 and parsing starts with
    // the options.
    if (i < argc && std::strcmp(argv[i], "run") == 0) {
        ++i;
    } else if (i < argc && std::strcmp(argv[i], "info") == 0) {
        options.info = true;
        ++i;
    } else if (i < argc && std::strcmp(argv[i], "models") == 0) {
        models = true;
        ++i;
    }
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it. In "--pages 3"
        // the 3 is consumed here and never examined as an option. The next argument is taken as it
        // is, even when it begins with a dash.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "prnhost: %s needs a value\n", name);
                std::exit(kExitSetup);
            }
            return argv[++i];
        };
        long long n = 0;
        // Help and the default ticket answer at once, so arguments after them are not checked,
        // while a bad one before them has already ended the run.
        if (arg == "-h" || arg == "--help") {
            Usage(stdout);
            return kExitOk;
        } else if (arg == "--print-default-ticket") {
            std::fputs(DefaultTicketText().c_str(), stdout);
            return kExitOk;
        } else if (arg == "--module") {
            options.modulePath = value("--module");
        } else if (arg == "--ticket") {
            options.ticketFile = value("--ticket");
        } else if (arg == "--set") {
            options.setLines.push_back(value("--set"));
        } else if (arg == "--image") {
            options.imagePath = value("--image");
        } else if (arg == "--out") {
            options.outPath = value("--out");
            options.outGiven = true;
        } else if (arg == "--log") {
            logPath = value("--log");
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--pages") {
            if (!ParseInt(value("--pages"), 1, 100000, n)) {
                std::fprintf(stderr, "prnhost: --pages takes a count from 1 to 100000\n");
                return kExitSetup;
            }
            // The upper bound of 100000 fits an int, so the cast cannot change the number.
            options.copies = static_cast<int>(n);
        } else if (arg == "--log-level") {
            if (!ParseInt(value("--log-level"), 0, 4, n)) {
                std::fprintf(stderr, "prnhost: --log-level takes 0 to 4\n");
                return kExitSetup;
            }
            options.logLevel = static_cast<int>(n);
        } else if (arg == "--abort-after") {
            // Zero is valid and differs from leaving the option out: the field's default of -1
            // means no abort at all.
            if (!ParseInt(value("--abort-after"), 0, 1LL << 40, n)) {
                std::fprintf(stderr, "prnhost: --abort-after takes a line count\n");
                return kExitSetup;
            }
            options.abortAfterLines = n;
        } else if (arg == "--refuse-after") {
            if (!ParseInt(value("--refuse-after"), 0, 1LL << 60, n)) {
                std::fprintf(stderr, "prnhost: --refuse-after takes a byte count\n");
                return kExitSetup;
            }
            options.refuseAfterBytes = n;
        } else {
            std::fprintf(stderr, "prnhost: unknown argument '%s'\n", arg.c_str());
            Usage(stderr);
            return kExitSetup;
        }
    }
    // Filled in after the loop so that --module wins, and before the table is printed because its
    // path is derived from the module's.
    if (options.modulePath.empty()) options.modulePath = DefaultModulePath();
    if (models) return PrintModelTable(options.modulePath);

    std::FILE* log = nullptr;
    if (!logPath.empty()) {
        log = std::fopen(logPath.c_str(), "w");
        if (!log) {
            std::fprintf(stderr, "prnhost: cannot write the log file %s: %s\n", logPath.c_str(),
                         std::strerror(errno));
            return kExitSetup;
        }
        // Set before RunJob, so that lines the module logs while it loads also land in the file.
        HostLogSink::Instance().SetStream(log);
    }

    // The report refers to the recorder through a plain pointer that the printing functions follow
    // after the run, so the recorder has to live as long as the report.
    JobRecorder recorder;
    JobReport report;
    // Has to come before RunJob: a signal that arrives earlier has its default action and ends the
    // process without Abort and CloseJob.
    CancelOnSignals();
    RunJob(options, recorder, report);
    // The sink outlives this file. It goes back to stderr before fclose, or a later log line would
    // be written to a closed stream.
    HostLogSink::Instance().SetStream(stderr);
    if (log) std::fclose(log);

    // Tested first because the module's job was never reached, so there is no result to summarise.
    if (!report.setupError.empty()) {
        std::fprintf(stderr, "prnhost: %s\n", report.setupError.c_str());
        return kExitSetup;
    }
    for (const std::string& w : report.warnings) std::fprintf(stderr, "prnhost: warning: %s\n", w.c_str());
    if (!quiet) PrintSummary(options, report);
    // A warning, not an error: a misspelt optional key takes its default without a word otherwise.
    for (const std::string& key : report.unreadKeys)
        std::fprintf(stderr, "prnhost: warning: the job never read the ticket key %s (misspelt?)\n",
                     key.c_str());
    // Failure goes before cancellation: if a call fails in a cancelled job, the status is 1 and
    // not 3.
    if (report.failed) {
        PrintFailure(report);
        return kExitJobFailed;
    }
    // A cancelled job is not a printed one: a script must not take its file for a whole job.
    if (report.aborted) return kExitCancelled;
    return kExitOk;
}
