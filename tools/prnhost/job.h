// One run of the stand-in host: tickets, raster, the module's calls in the
// host's order, and everything the module handed back.
#pragma once

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "abi/plugin_abi.h"
#include "ticket_store.h"

namespace prnhost {

struct JobOptions {
    std::string modulePath;
    std::string ticketFile;             // empty: the built-in ticket
    std::vector<std::string> setLines;  // extra ticket lines, applied last
    std::string imagePath;              // empty: the built-in test page
    int copies = 1;                     // the page sequence is sent this many times
    std::string outPath = "out/job.prn";
    bool outGiven = false;           // --out was given: an info run writes its listing there
    int logLevel = -1;               // >= 0: overrides the ticket's log level
    long long abortAfterLines = -1;  // >= 0: Abort after that many lines, then CloseJob
    long long refuseAfterBytes = -1;  // >= 0: refuse every block from the first that goes past it
    bool info = false;               // describe the printers instead of printing
};

struct TagStats {
    uint64_t blocks = 0;
    uint64_t bytes = 0;
};

// The output of one job: the printer file, the cancel block's file and the
// listing of blocks, ticket writes and calls, in the order they happened.
// Each file is written under a temporary name beside its own (".<name>.XXXXXX", made
// exclusively) and takes its name only when it is whole, at Close: a host stopped on the way
// leaves the files of the job before as they were.
class JobRecorder {
public:
    ~JobRecorder();
    // Opens <out>, <out>.cancel and <out>.list (creating the folder of out); with listingOnly
    // only <out>.list.
    bool Open(const std::string& outPath, std::string& error, bool listingOnly = false);
    // Flushes and closes the files and gives them their names; false when a write failed (then
    // none is kept: an incomplete file must not pass for a whole one).
    bool Close(std::string& error);

    // The write callback handed to OpenJob; context is the recorder.
    static int WritePrnData(void* context, int tag, const void* data, int length);

    void OnTicketWrite(const TicketWrite& write);
    void OnControl(const TicketControl& control);
    // A line of its own in the listing (calls and their results).
    void Note(const std::string& text);

    std::map<uint32_t, TagStats> tags;  // by tag, unknown tags included
    std::vector<uint32_t> sequence;     // tag of every block, in order
    std::vector<std::string> problems;  // blocks the host could not take
    // A host whose output fills up: from the first block that would take the blocks kept past
    // refuseAfterBytes bytes, every block is answered -1 and nothing of it kept (-1: never).
    long long refuseAfterBytes = -1;
    uint64_t refusedBlocks = 0;
    uint64_t refusedBytes = 0;
    // Set when stderr is a terminal: each progress post is shown there on one line that the next
    // post overwrites ("page 2: 40% Creating print data"); EndProgress ends the line.
    std::FILE* progressStream = nullptr;
    std::atomic<int> page{0};  // the page the host has open, for the progress line
    void EndProgress();

    int progressPosts = 0;
    int lastPercent = -1;
    std::string lastProgressMessage;
    std::string outPath, cancelPath, listPath;

private:
    int Write(uint32_t tag, const void* data, int length);
    void List(const std::string& line);

    std::mutex m_mutex;
    std::FILE* m_prn = nullptr;
    std::FILE* m_cancel = nullptr;
    std::FILE* m_list = nullptr;
    std::string m_prnTemp, m_cancelTemp, m_listTemp;  // where they are written until Close
    bool m_writeFailed = false;
    bool m_eofSeen = false;
    bool m_refusing = false;
    uint64_t m_keptBytes = 0;
    bool m_progressShown = false;
    void ShowProgress();
};

struct CallResult {
    std::string call;
    int result = 0;
};

struct JobReport {
    // Set when the run could not start (bad ticket file, image, module, files):
    // nothing was asked of the module's job.
    std::string setupError;

    std::string moduleName;
    int versionMajor = 0, versionMinor = 0;
    int modelID = -1;
    std::string modelName;
    std::string input;  // what was printed
    int width = 0, height = 0, channels = 0;
    bool planar = false;
    // The size the module prints the raster at, in millimetres (0: the ticket gives no usable
    // resolution), and the resolution the pixels print at: the ticket's RIP resolution
    // ("Output/Input/RipResolutionX/Y", else the printer's) where the module scales by it.
    double printedWidthMm = 0.0, printedHeightMm = 0.0;
    double rasterDpiX = 0.0, rasterDpiY = 0.0;
    std::vector<std::string> warnings;  // said on stderr, the job goes on

    int pagesSent = 0;
    uint64_t linesSent = 0;
    bool aborted = false;
    int cancelSignal = 0;           // SIGINT or SIGTERM when a signal cancelled the job
    int infoResult = 0;             // GetOutputInfo's answer (info runs)
    std::string infoListing;        // what the export wrote, model by model (info runs)
    std::vector<CallResult> calls;  // every call that did not answer 0, and OpenJob and CloseJob
    bool failed = false;
    std::string failure;  // the first call that failed, with its result
    int jobResult = 0;
    std::vector<std::string> moduleErrors;
    std::vector<std::string> errorMessages;  // "Process/ErrorMessage"
    std::vector<std::string> infoMessages;   // "Process/InfoMessage"
    std::string outputErrorMessage;          // "Output/ErrorMessage"
    // Keys of the ticket file (or built-in ticket) and the --set lines nothing read:
    // "job <key> of <file>", "job <key> of --set #2 '<line>'", ...
    std::vector<std::string> unreadKeys;
    double seconds = 0.0;
    double cpuSeconds = 0.0;
    JobRecorder* recorder = nullptr;
};

// Runs the job (or the information request) the options describe.
void RunJob(const JobOptions& options, JobRecorder& recorder, JobReport& report);

// Takes SIGINT and SIGTERM as the host's cancel: the handler only notes the signal, and the job
// cancels as --abort-after does (Abort, then CloseJob) before its next line or page. A second
// signal has its default action again. A signal the host was started with ignored stays ignored.
void CancelOnSignals();

// The default module: libprnbase.so of the build tree the executable lies in.
std::string DefaultModulePath();

}  // namespace prnhost
