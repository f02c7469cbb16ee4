/*
 * Runs one print job, or one capability export, through a loaded printer module and records what
 * it produces. RunJob fills a ticket store, chooses the raster, opens the recorder and drives the
 * module from Initialize to Terminate. On the way the module sends blocks to JobRecorder through a
 * callback, while store observers list its ticket writes and ReadTracker notes the keys it asks
 * for. Output goes to temporary files that get their real names only in JobRecorder::Close.
 * Failures are gathered in JobReport, where the first one is kept, and a signal flag stops the job
 * between lines.
 */
#include "job.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <set>

#include "info_listing.h"
#include "module.h"
#include "raster.h"
#include "ticket_file.h"

namespace prnhost {

namespace {

constexpr int kJobHandle = 1;
constexpr int kInfoHandle = 1;

// Set by the signal handler and polled by RunJob before each page and each step of lines. A
// handler may write an object of this type without a lock.
volatile std::sig_atomic_t gCancelSignal = 0;

extern "C" void NoteCancelSignal(int signal) {
    gCancelSignal = signal;
}

// A new file beside `path` for its contents until they are whole: made exclusively (never
// through a link) with the permissions a created file gets.
std::FILE* CreateTemporary(const std::string& path, std::string& temp) {
    // The temporary file shares the folder of its target, so the rename in Close stays within one
    // file system and replaces the target in one step. Folder out and name a.prn give the pattern
    // out/.a.prn.XXXXXX.
    const std::string dir = DirectoryOf(path);
    const std::string name = std::filesystem::path(path).filename().string();
    std::string pattern = (dir.empty() ? std::string(".") : dir) + "/." + name + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return nullptr;
    // mkstemp gives access to the owner alone, and umask tells the old mask only by setting a new
    // one, so it is set and put back at once. A mask of 022 gives permissions 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return nullptr;
    }
    // Set only on success: an empty name tells Open and Close that there is no temporary file to
    // deal with.
    temp = pattern;
    return f;
}

TicketAddress Job(const char* key) {
    return {3, kJobHandle, key};
}
TicketAddress System(const char* key) {
    return {0, 0, key};
}

std::string TagLabel(uint32_t tag) {
    if (const char* name = SplTagName(tag)) return name;
    char buf[32];
    std::snprintf(buf, sizeof buf, "tag 0x%08x", tag);
    return buf;
}

// Leaves value untouched when it returns false, so callers can preset a default. Doubles are not
// accepted, even whole ones.
bool ReadInt(const TicketStore& store, const TicketAddress& a, int& value) {
    const TicketValue* v = store.Get(a);
    if (!v || (v->type != PARAM_TYPE_INT && v->type != PARAM_TYPE_UINT)) return false;
    value = static_cast<int>(v->integer);
    return true;
}

std::vector<std::string> ReadStrings(const TicketStore& store, const TicketAddress& a) {
    std::vector<std::string> out;
    for (const TicketValue& v : store.List(a))
        if (v.type == PARAM_TYPE_STRING) out.push_back(v.text);
    return out;
}

std::string Absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// Folders the host supplies in the system ticket; a ticket file may replace them. The
// variables of the ticket files name the same folders.
void SetHostFolders(TicketStore& store, const JobOptions& options, TicketScopes& scopes) {
    const std::string outDir = Absolute(DirectoryOf(options.outPath));
    const std::string tempDir = outDir + "/tmp";
    std::error_code ec;
    // The export prints nothing: it leaves the folder of a job's output as it finds it.
    if (!options.info) std::filesystem::create_directories(tempDir, ec);
    store.Set(System("System/InstallFolder"), -1, TicketValue::String(outDir));
    store.Set(System("System/Folders/Temp"), -1, TicketValue::String(tempDir));
    store.Set(System("System/Folders/Print"), -1, TicketValue::String(outDir));
    // The linearization library is found in the application folder: the
    // build's folder of stand-in libraries when it lies beside the module.
    const std::string moduleDir = Absolute(DirectoryOf(options.modulePath));
    // The module's own folder is the fallback; of the two subfolders the first that holds kln.dll
    // wins. The KLN and STUBS variables below follow this choice.
    std::string appDir = moduleDir;
    for (const char* sub : {"/stubs", "/tools/kln_stub"}) {
        if (std::filesystem::exists(moduleDir + sub + "/kln.dll", ec)) {
            appDir = moduleDir + sub;
            break;
        }
    }
    store.Set(System("System/Folders/ApplicationFolder"), -1, TicketValue::String(appDir));
    // The build copies the stand-in linearization fixtures beside the stand-in library.
    scopes.variables = {{"KLN", appDir + "/fixtures"}, {"STUBS", appDir}, {"DIR", outDir}};
}

// Takes int and double entries alike, so 720 may be written either way. Like ReadInt it leaves
// value alone on failure, which NoteTheSize uses for its fallback to the printer's resolution.
bool ReadNumber(const TicketStore& store, const TicketAddress& a, double& value) {
    const TicketValue* v = store.Get(a);
    if (!v) return false;
    if (v->type == PARAM_TYPE_DOUBLE) {
        value = v->real;
        return true;
    }
    if (v->type != PARAM_TYPE_INT && v->type != PARAM_TYPE_UINT) return false;
    value = static_cast<double>(v->integer);
    return true;
}

std::string Dpi(double x, double y) {
    char text[64];
    std::snprintf(text, sizeof text, "%g x %g dpi", x, y);
    return text;
}

std::string Millimetres(double w, double h) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f x %.1f mm", w, h);
    return text;
}

// How the module scales the raster: each pixel becomes printer / raster dots when that is a
// whole number (and at least 1), else one dot; so the printed size follows from the ticket alone.
double DotsPerPixel(double printerDpi, double rasterDpi) {
    // The comparisons are negated so that a NaN resolution also ends here with one dot per pixel.
    if (!(rasterDpi > 0.0) || !(rasterDpi <= printerDpi)) return 1.0;
    const double r = printerDpi / rasterDpi, n = std::floor(r);
    // The tolerance takes up rounding in the division only. 720 over 360 gives 2 dots; 720 over
    // 500 gives 1.44, which is no whole number, so 1.
    return std::fabs(r - n) <= r * 0x1p-43 && n >= 1.0 ? n : 1.0;
}

// The printed size, and a warning when the image's own resolution is not the one it is sent at:
// the host sends the pixels as the RIP rendered them, the ticket says at what resolution.
void NoteTheSize(const TicketStore& store, const RasterPage& page, const std::string& image,
                 JobReport& report) {
    const TicketAddress printerX{3, kJobHandle, "Output/Prn/Printer/ResolutionX"};
    const TicketAddress printerY{3, kJobHandle, "Output/Prn/Printer/ResolutionY"};
    double resX = 0.0, resY = 0.0;
    if (!ReadNumber(store, printerX, resX) || !ReadNumber(store, printerY, resY) || !(resX > 0.0) ||
        !(resY > 0.0) || !std::isfinite(resX) || !std::isfinite(resY))
        return;
    double ripX = resX, ripY = resY;
    ReadNumber(store, {3, kJobHandle, "Output/Input/RipResolutionX"}, ripX);
    ReadNumber(store, {3, kJobHandle, "Output/Input/RipResolutionY"}, ripY);
    // The effective resolution of the pixels: 720 dpi with a RIP resolution of 360 puts 2 dots on
    // each pixel, so 1440 pixels measure 1440 / 360 * 25.4 = 101.6 mm. With 500 each pixel is one
    // dot and the result is 720 dpi.
    report.rasterDpiX = resX / DotsPerPixel(resX, ripX);
    report.rasterDpiY = resY / DotsPerPixel(resY, ripY);
    report.printedWidthMm = page.Width() / report.rasterDpiX * 25.4;
    report.printedHeightMm = page.Height() / report.rasterDpiY * 25.4;
    double ownX = 0.0, ownY = 0.0;
    if (image.empty() || !page.DotsPerInch(ownX, ownY)) return;
    // Differences up to a thousandth pass, so an image tagged 719.9 dpi draws no warning against
    // 720.
    auto differs = [](double a, double b) { return std::fabs(a - b) > 1e-3 * b; };
    if (!differs(ownX, ripX) && !differs(ownY, ripY)) return;
    report.warnings.push_back(
        "the image " + image + " is " + Dpi(ownX, ownY) + " by its resolution tags, but the ticket's RIP " +
        "resolution (Output/Input/RipResolutionX/Y, else the printer's) is " + Dpi(ripX, ripY) +
        ": it prints at " + Millimetres(report.printedWidthMm, report.printedHeightMm) + ", not at its own " +
        Millimetres(page.Width() / ownX * 25.4, page.Height() / ownY * 25.4) +
        " (the host sends the pixels as they are; give the ticket the image's resolution to print it "
        "at its own size)");
}

// Returns the ticket's integer as it stands, zero and negative values included; the fallback
// serves only a key that is missing or not an integer. Callers therefore clamp the result or check
// its range.
int Positive(const TicketStore& store, const char* key, int fallback) {
    int v = 0;
    return ReadInt(store, Job(key), v) ? v : fallback;
}

// The ticket table the module gets: the store's own, with every key the module asks for noted
// on the way, so that the keys of the ticket file nothing read can be listed after the job.
class ReadTracker {
public:
    // m_inner keeps the store's own functions and context, and m_table is a copy whose entries are
    // redirected here with this object as context. m_inner is declared first because m_table is
    // initialized from it. The module gets a pointer into this object, so it must outlive every
    // call the module makes.
    explicit ReadTracker(TicketStore& store) : m_inner(*store.Table()), m_table(m_inner) {
        m_table.hostContext = this;
        m_table.pfnGetParameter = &Get;
        m_table.pfnGetMultiParameter = &GetMulti;
        m_table.pfnWalkTickets = &Walk;
        m_table.pfnSetParameter = &Set;
        m_table.pfnSetMultiParameter = &SetMulti;
        m_table.pfnControl = &Control;
    }
    MTICKET_ACCESS* Table() { return &m_table; }
    void Note(int scope, int handle, const char* key) {
        if (!key) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_read.insert({scope, handle, key});
    }
    bool WasRead(const TicketAddress& a) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_read.count(a) != 0;
    }

private:
    static ReadTracker& Of(void* context) { return *static_cast<ReadTracker*>(context); }
    static int Get(void* c, int scope, int handle, const char* key, int type, void* value, int index) {
        // The key is noted before the lookup, so one the store does not have counts as asked for
        // too. The call goes on with the store's context, not this object's.
        ReadTracker& t = Of(c);
        t.Note(scope, handle, key);
        return t.m_inner.pfnGetParameter(t.m_inner.hostContext, scope, handle, key, type, value, index);
    }
    static int GetMulti(void* c, int scope, int handle, MULTIPAR_ENTRY* entries) {
        ReadTracker& t = Of(c);
        // The entry list ends at the first null key; a null list notes nothing and is passed on as
        // it is.
        for (MULTIPAR_ENTRY* e = entries; e && e->key; ++e) t.Note(scope, handle, e->key);
        return t.m_inner.pfnGetMultiParameter(t.m_inner.hostContext, scope, handle, entries);
    }
    static int Walk(void* c, PFN_TICKET_WALKCALLBACK callback, void* user, int depth) {
        ReadTracker& t = Of(c);
        return t.m_inner.pfnWalkTickets(t.m_inner.hostContext, callback, user, depth);
    }
    // A write is not a read: a key the module only sets can still appear among the unread ones.
    static int Set(void* c, int scope, int handle, const char* key, int type, void* value, int index) {
        ReadTracker& t = Of(c);
        return t.m_inner.pfnSetParameter(t.m_inner.hostContext, scope, handle, key, type, value, index);
    }
    static int SetMulti(void* c, int scope, int handle, MULTIPAR_ENTRY* entries) {
        ReadTracker& t = Of(c);
        return t.m_inner.pfnSetMultiParameter(t.m_inner.hostContext, scope, handle, entries);
    }
    static int Control(void* c, int scope, int handle, int code, int* result) {
        ReadTracker& t = Of(c);
        return t.m_inner.pfnControl(t.m_inner.hostContext, scope, handle, code, result);
    }

    MTICKET_ACCESS m_inner;
    MTICKET_ACCESS m_table;
    std::mutex m_mutex;
    std::set<TicketAddress> m_read;
};

std::string ScopeText(const TicketAddress& a, int jobHandle) {
    if (a.scope == 0 && a.handle == 0) return "system";
    if (a.scope == 3 && a.handle == jobHandle) return "job";
    if (a.scope == 5) return "info:" + std::to_string(a.handle);
    return std::to_string(a.scope) + ":" + std::to_string(a.handle);
}

}  // namespace

// ---- recorder ----

JobRecorder::~JobRecorder() {
    // Covers a recorder that goes out of use without a Close, where nobody is left to take the
    // error. After an earlier Close the streams are null and the temporary names empty, so this
    // renames nothing.
    std::string ignored;
    Close(ignored);
}

bool JobRecorder::Open(const std::string& path, std::string& error, bool listingOnly) {
    outPath = listingOnly ? "" : path;
    cancelPath = listingOnly ? "" : path + ".cancel";
    listPath = path + ".list";
    std::error_code ec;
    const std::string dir = DirectoryOf(path);
    if (dir != "." && dir != "/") std::filesystem::create_directories(dir, ec);
    // A rename cannot put a file over a folder, so this is refused now and not at the end of the
    // job.
    for (const std::string* p : {&outPath, &cancelPath, &listPath}) {
        if (!p->empty() && std::filesystem::is_directory(*p, ec)) {
            error = "cannot create the output file " + *p + ": it is a folder";
            return false;
        }
    }
    if (!listingOnly) {
        // Each file is made only if the one before it was, so in a full run a null m_list below
        // stands for a failure at any of the three.
        m_prn = CreateTemporary(outPath, m_prnTemp);
        m_cancel = m_prn ? CreateTemporary(cancelPath, m_cancelTemp) : nullptr;
    }
    m_list = listingOnly || m_cancel ? CreateTemporary(listPath, m_listTemp) : nullptr;
    if (!m_list) {
        // The message is built before the cleanup, whose calls could change errno.
        error = listingOnly
                    ? "cannot create the listing " + listPath + ": " + std::strerror(errno)
                    : "cannot create the output files " + path + "(.cancel, .list): " + std::strerror(errno);
        for (std::FILE** f : {&m_prn, &m_cancel}) {
            if (*f) std::fclose(*f);
            *f = nullptr;
        }
        for (std::string* t : {&m_prnTemp, &m_cancelTemp})
            if (!t->empty()) ::unlink(t->c_str());
        m_prnTemp.clear();
        m_cancelTemp.clear();
        return false;
    }
    if (listingOnly)
        std::fprintf(m_list,
                     "# prnhost listing of the capability export: ticket writes and calls, in order\n");
    else
        std::fprintf(m_list, "# prnhost listing of %s: blocks, ticket writes and calls, in order\n",
                     outPath.c_str());
    return true;
}

bool JobRecorder::Close(std::string& error) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A write that failed earlier, or a close that cannot flush its buffer, makes every file of
    // the run go: the renaming starts only after all streams are closed.
    bool ok = !m_writeFailed;
    for (std::FILE** f : {&m_prn, &m_cancel, &m_list}) {
        if (*f && std::fclose(*f) != 0) ok = false;
        *f = nullptr;
    }
    // The listing last: a reader that finds it finds the files it describes.
    const std::pair<std::string*, const std::string*> files[] = {
        {&m_prnTemp, &outPath}, {&m_cancelTemp, &cancelPath}, {&m_listTemp, &listPath}};
    std::string failedName;
    // Once a rename fails the remaining temporary files are removed, while those already renamed
    // keep their new names. If the cancel file fails, the printer file is in place and no new
    // listing appears beside it.
    for (const auto& [temp, path] : files) {
        if (temp->empty()) continue;
        if (ok && std::rename(temp->c_str(), path->c_str()) != 0) {
            ok = false;
            failedName = *path + ": " + std::strerror(errno);
        }
        if (!ok) ::unlink(temp->c_str());
        temp->clear();
    }
    if (!ok && error.empty())
        error = failedName.empty() ? "writing the output files failed; none of them is kept"
                                   : "cannot name the output file " + failedName;
    return ok;
}

// Callers must hold m_mutex; taking it here would lock it twice in one thread. Without a listing
// file, as in an export run with no --out, the line is dropped.
void JobRecorder::List(const std::string& line) {
    if (m_list) std::fprintf(m_list, "%s\n", line.c_str());
}

void JobRecorder::Note(const std::string& text) {
    std::lock_guard<std::mutex> lock(m_mutex);
    List("call    " + text);
}

// The callback the module gets in OpenJob: context is the recorder RunJob passed along with it.
// The tag arrives as int and goes on as the same 32 bits unsigned.
int JobRecorder::WritePrnData(void* context, int tag, const void* data, int length) {
    if (!context) return -1;
    return static_cast<JobRecorder*>(context)->Write(static_cast<uint32_t>(tag), data, length);
}

int JobRecorder::Write(uint32_t tag, const void* data, int length) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::string label = TagLabel(tag);
    // The tag and the listing line are recorded before the checks, so sequence also shows blocks
    // that are rejected or refused below.
    sequence.push_back(tag);
    char line[160];
    std::snprintf(line, sizeof line, "block   %-18s %d", label.c_str(), length);
    List(line);
    // A null pointer is accepted with a length of zero. The entries in problems later make RunJob
    // report the job as failed, even if the module ignores the -1.
    if (length < 0 || (length > 0 && !data)) {
        problems.push_back(label + " block with " + (length < 0 ? "a negative length" : "no data") + " (" +
                           std::to_string(length) + ")");
        return -1;
    }
    if (!SplTagName(tag)) {
        problems.push_back("block with an unknown " + label + " (" + std::to_string(length) + " bytes)");
        return -1;
    }
    // Noted as a problem, but the block still goes on to the steps below.
    if (m_eofSeen) problems.push_back(label + " block after SPLTAG_EOF");
    if (tag == SPLTAG_EOF) m_eofSeen = true;

    // A negative limit turns refusing off. Once a block has been refused all later ones are too:
    // with a limit of 100 and 80 bytes kept, a block of 30 is refused, and a following block of 5
    // as well although it would fit. The refusal itself adds no entry to problems.
    if (refuseAfterBytes >= 0 && (m_refusing || m_keptBytes + static_cast<uint64_t>(length) >
                                                    static_cast<uint64_t>(refuseAfterBytes))) {
        m_refusing = true;
        refusedBlocks += 1;
        refusedBytes += static_cast<uint64_t>(length);
        List("refused " + label);
        return -1;
    }
    m_keptBytes += static_cast<uint64_t>(length);

    TagStats& s = tags[tag];
    s.blocks += 1;
    s.bytes += static_cast<uint64_t>(length);
    // Cancel blocks go to their own file and everything else, in arrival order, to the printer
    // file.
    std::FILE* f = tag == SPLTAG_CANCEL ? m_cancel : m_prn;
    if (length > 0 && f &&
        std::fwrite(data, 1, static_cast<std::size_t>(length), f) != static_cast<std::size_t>(length)) {
        m_writeFailed = true;
        return -1;
    }
    return 0;
}

void JobRecorder::OnTicketWrite(const TicketWrite& w) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const char* scope = w.address.scope == 0 ? "system" : w.address.scope == 3 ? "job" : nullptr;
    std::string where =
        scope ? scope : std::to_string(w.address.scope) + ":" + std::to_string(w.address.handle);
    if (w.address.scope == 5) where = "info:" + std::to_string(w.address.handle);
    std::string key = w.address.key;
    if (w.index >= 0) key += "[" + std::to_string(w.index) + "]";
    List("ticket  " + where + " " + key + (w.deleted ? " deleted" : " = " + w.value.Describe()));
    if (w.address.scope == 3 && w.address.key == "Output/Progress/Percent" && !w.deleted &&
        w.value.type == PARAM_TYPE_INT) {
        ++progressPosts;
        lastPercent = static_cast<int>(w.value.integer);
    }
    if (w.address.scope == 3 && w.address.key == "Output/Progress/Message" && !w.deleted &&
        w.value.type == PARAM_TYPE_STRING)
        lastProgressMessage = w.value.text;
    // Only a write to the percentage redraws the line; a new message is held until the next one.
    // ShowProgress runs with m_mutex held and must not take it.
    if (w.address.scope == 3 && w.address.key == "Output/Progress/Percent" && !w.deleted) ShowProgress();
}

void JobRecorder::ShowProgress() {
    if (!progressStream) return;
    // The control codes return to the start of the line and clear it, so a shorter text leaves no
    // remains of a longer one. A negative lastPercent is shown as 0.
    std::fprintf(progressStream, "\r\033[Kprnhost: page %d: %d%%", page.load(),
                 lastPercent < 0 ? 0 : lastPercent);
    if (!lastProgressMessage.empty()) std::fprintf(progressStream, " %s", lastProgressMessage.c_str());
    std::fflush(progressStream);
    m_progressShown = true;
}

void JobRecorder::EndProgress() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (progressStream && m_progressShown) {
        std::fputc('\n', progressStream);
        std::fflush(progressStream);
    }
    m_progressShown = false;
}

void JobRecorder::OnControl(const TicketControl& c) {
    std::lock_guard<std::mutex> lock(m_mutex);
    List("control scope " + std::to_string(c.scope) + " handle " + std::to_string(c.handle) + " code " +
         std::to_string(c.code));
}

// ---- the run ----

void CancelOnSignals() {
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction old {};
        // A signal the host inherited as ignored stays ignored, so a parent's choice to shield it
        // from Ctrl-C holds.
        if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        struct sigaction take {};
        take.sa_handler = &NoteCancelSignal;
        sigemptyset(&take.sa_mask);
        // Calls under way go on; a second signal ends the host at once.
        take.sa_flags = SA_RESTART | SA_RESETHAND;
        ::sigaction(signal, &take, nullptr);
    }
}

std::string DefaultModulePath() {
    const std::string exe = ExecutablePath();
    if (exe.empty()) return "libprnbase.so";
    // <build>/tools/prnhost/prnhost -> <build>/libprnbase.so
    const std::string build = DirectoryOf(DirectoryOf(DirectoryOf(exe)));
    std::error_code ec;
    if (std::filesystem::exists(build + "/libprnbase.so", ec)) return build + "/libprnbase.so";
    return DirectoryOf(exe) + "/libprnbase.so";
}

void RunJob(const JobOptions& options, JobRecorder& recorder, JobReport& report) {
    report.recorder = &recorder;
    const auto wallStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();

    // Tickets: the host's folders, then the ticket file, then --set lines.
    TicketStore store;
    TicketScopes scopes{kJobHandle, {}};
    // Every key the ticket file, the built-in ticket and the --set lines give, with where it came
    // from, for the list of those nothing read.
    std::vector<std::pair<TicketAddress, std::string>> givenKeys;
    // The first source of a key is the one kept: a key in the ticket file that a --set line gives
    // again is still credited to the ticket file.
    auto noteKeys = [&](const TicketStore& only, const std::string& source) {
        for (const TicketAddress& a : only.Addresses()) {
            const bool known = std::any_of(givenKeys.begin(), givenKeys.end(),
                                           [&](const auto& given) { return given.first == a; });
            if (!known) givenKeys.emplace_back(a, source);
        }
    };
    SetHostFolders(store, options, scopes);
    try {
        // Each text is applied twice: to store, which the module will see, and to a store of its
        // own, whose addresses are exactly the keys this source gives, without the host's folders.
        TicketStore only;
        if (options.ticketFile.empty()) {
            ApplyTicketText(DefaultTicketText(), "built-in ticket", store, scopes);
            ApplyTicketText(DefaultTicketText(), "built-in ticket", only, scopes);
            noteKeys(only, "the built-in ticket");
        } else {
            ApplyTicketFile(options.ticketFile, store, scopes);
            ApplyTicketFile(options.ticketFile, only, scopes);
            noteKeys(only, options.ticketFile);
        }
        for (std::size_t i = 0; i < options.setLines.size(); ++i) {
            const std::string source = "--set #" + std::to_string(i + 1);
            ApplyTicketText(options.setLines[i], source, store, scopes);
            TicketStore line;
            ApplyTicketText(options.setLines[i], source, line, scopes);
            noteKeys(line, source + " '" + options.setLines[i] + "'");
        }
    } catch (const TicketFileError& e) {
        report.setupError = e.what();
        return;
    }
    // Comes after the ticket so that the option has the last word; a negative level keeps what the
    // ticket says.
    if (options.logLevel >= 0) {
        store.Set(System("Debug/Level"), -1, TicketValue::Int(options.logLevel));
        store.Set(System("Debug/Plugins/Output/LogLevel"), -1, TicketValue::Int(options.logLevel));
    }

    // Raster: a TIFF tells the module its size and channels; the test page is
    // drawn at the size and channel count the ticket gives.
    std::vector<std::unique_ptr<RasterPage>> pages;
    if (!options.imagePath.empty()) {
        try {
            pages = ReadTiffPages(options.imagePath);
        } catch (const RasterError& e) {
            report.setupError = e.what();
            return;
        }
        // The first page speaks for the whole job: its size and channels replace the ticket's
        // entries, and the line buffers below are sized from it.
        const RasterPage& p = *pages.front();
        store.Set(Job("Process/OutWidthPixel"), -1, TicketValue::Int(p.Width()));
        store.Set(Job("Process/OutHeightPixel"), -1, TicketValue::Int(p.Height()));
        store.Set(Job("Output/Prn/Printer/InputColorMode"), -1, TicketValue::Int(p.Channels()));
        // The module steps through each line by the ticket's components: an image of other
        // channels would be read at the wrong stride, every pixel after the first misplaced.
        int declared = 0;
        if (ReadInt(store, Job("Process/Components"), declared) && declared != p.Channels()) {
            report.setupError = "the image has " + std::to_string(p.Channels()) +
                                " channels a pixel, but the ticket's Process/Components gives " +
                                std::to_string(declared);
            return;
        }
        if (!store.Has(Job("Process/Components")))
            store.Set(Job("Process/Components"), -1, TicketValue::Int(p.Channels()));
        report.input = options.imagePath;
    } else {
        int width = 0, height = 0;
        const int channels = Positive(store, "Output/Prn/Printer/InputColorMode", 4);
        if (!ReadInt(store, Job("Process/OutWidthPixel"), width) ||
            !ReadInt(store, Job("Process/OutHeightPixel"), height) || width <= 0 || height <= 0) {
            report.setupError =
                "the built-in test page needs Process/OutWidthPixel and Process/OutHeightPixel "
                "(ints above 0) in the job ticket";
            return;
        }
        if (channels < 1 || channels > 16) {
            report.setupError =
                "the built-in test page needs Output/Prn/Printer/InputColorMode "
                "between 1 and 16 (it is " +
                std::to_string(channels) + ")";
            return;
        }
        // The product is formed in 64 bits. The cap of 268,435,456 bytes a line also keeps the int
        // product for rowBytes below within range.
        if (static_cast<uint64_t>(width) * channels > (uint64_t{1} << 28)) {
            report.setupError = "the test page is too wide (" + std::to_string(width) + " pixels)";
            return;
        }
        pages.push_back(std::make_unique<TestPage>(width, height, channels));
        report.input = "built-in test page";
    }
    const RasterPage& first = *pages.front();
    NoteTheSize(store, first, options.imagePath, report);
    report.width = first.Width();
    report.height = first.Height();
    report.channels = first.Channels();
    ReadInt(store, Job("Output/Prn/Printer/Model"), report.modelID);
    if (const TicketValue* v = store.Get(Job("Output/Prn/Printer/ModelName"));
        v && v->type == PARAM_TYPE_STRING)
        report.modelName = v->text;
    int format = 0;
    // Only an integer entry of exactly 1 selects planar bands; a missing entry means lines of
    // interleaved pixels.
    report.planar = ReadInt(store, Job("Output/Input/Format"), format) && format == 1;
    const int bandLines = std::max(1, Positive(store, "Output/Input/NumOfLines", 1));
    // Not below the raster's own channels, so a line buffer has room for every channel of the
    // page. A four-channel page with Components missing or 3 gives 4.
    const int components = std::max(report.channels, Positive(store, "Process/Components", 0));
    // The line the module reads holds the ticket's components a pixel: sized before anything
    // is asked of the module, never past what a page may hold.
    const uint64_t width64 = static_cast<uint32_t>(first.Width());
    // The width is widened to 64 bits first, as an int product could overflow before the
    // comparison.
    if (width64 * static_cast<uint32_t>(components) > kMaxPageBytes ||
        (report.planar &&
         width64 * static_cast<uint32_t>(first.Channels()) * static_cast<uint32_t>(bandLines) >
             kMaxPageBytes)) {
        report.setupError = "image too large: " + std::to_string(first.Width()) + " pixels of " +
                            std::to_string(components) + " components (Process/Components) a line" +
                            (report.planar ? ", " + std::to_string(bandLines) + " lines a band" : "");
        return;
    }

    // The module, the output files.
    LoadedModule module;
    if (!module.Load(options.modulePath)) {
        report.setupError = module.error();
        return;
    }
    std::string error;
    // An info run writes nothing unless asked with --out, and then only the listing: the
    // printer file, cancel file and listing of a job printed there stay as they are.
    if ((!options.info || options.outGiven) && !recorder.Open(options.outPath, error, options.info)) {
        report.setupError = error;
        return;
    }
    recorder.refuseAfterBytes = options.refuseAfterBytes;
    const OUTPUT_INTERFACE& api = module.Table();
    report.moduleName = api.GetName() ? api.GetName() : "";
    api.GetVersionInfo(&report.versionMajor, &report.versionMinor);

    // Only what the module does from here on goes into the listing.
    store.SetWriteObserver([&recorder](const TicketWrite& w) { recorder.OnTicketWrite(w); });
    store.SetControlObserver([&recorder](const TicketControl& c) { recorder.OnControl(c); });

    // Lists each result, collects the nonzero ones and keeps the first failure: when WriteLine
    // fails, the later results of Abort and CloseJob do not replace it. failedIf is separate from
    // the value because the calls differ, a positive result from OpenPage being no failure while
    // one from OpenJob is.
    auto call = [&](const std::string& name, int result, bool failedIf) {
        recorder.Note(name + " = " + std::to_string(result));
        if (result != 0) report.calls.push_back({name, result});
        if (failedIf && !report.failed) {
            report.failed = true;
            report.failure = name + " returned " + std::to_string(result);
            report.jobResult = result;
        }
    };

    if (::isatty(STDERR_FILENO)) recorder.progressStream = stderr;
    // Lives until after Terminate, since the module holds its table, and is asked at the end for
    // the unread keys.
    ReadTracker tracker(store);
    // What the host itself reads for the raster counts as read by the job.
    for (const char* key :
         {"Process/OutWidthPixel", "Process/OutHeightPixel", "Output/Prn/Printer/InputColorMode",
          "Output/Prn/Printer/Model", "Output/Prn/Printer/ModelName", "Output/Input/Format",
          "Output/Input/NumOfLines", "Process/Components"})
        tracker.Note(3, kJobHandle, key);

    PLUGINCONTEXT* context = nullptr;
    const int init = api.Initialize(&context, nullptr);
    // A zero result without a context counts as a failure too, as the later calls need it.
    call("Initialize", init, init != 0 || !context);
    if (init == 0 && context) {
        if (options.info) {
            report.infoResult = api.GetOutputInfo(context, tracker.Table(), kInfoHandle);
            // A positive result is accepted here. The listing is made from whatever the store
            // holds, also after a failure.
            call("GetOutputInfo", report.infoResult, report.infoResult < 0);
            report.infoListing = DescribeInfoTickets(store, kInfoHandle);
        } else {
            JobContext* job = nullptr;
            const int open = api.OpenJob(context, tracker.Table(), kJobHandle, &job,
                                         &JobRecorder::WritePrnData, &recorder);
            call("OpenJob", open, open != 0);
            if (open == 0 && job) {
                const int rowBytes = first.Width() * first.Channels();
                // The line is rounded up to a multiple of 32 bytes with 64 more behind it: 1001
                // pixels of 3 components are 3003 bytes, rounded to 3008, in a buffer of 3072.
                const std::size_t lineBytes =
                    (static_cast<std::size_t>(first.Width()) * components + 31) / 32 * 32 + 64;
                std::vector<uint8_t> line(report.planar ? 0 : lineBytes, 0);
                std::vector<uint8_t> row(static_cast<std::size_t>(rowBytes));
                std::vector<uint8_t> band;
                if (report.planar)
                    band.assign(static_cast<std::size_t>(first.Width()) * first.Channels() * bandLines, 0);

                bool stop = false;
                int pageNumber = 0;
                // Copies repeat the whole set of pages, and page numbers run on: two copies of two
                // pages are sent as 1 to 4.
                for (int copy = 0; copy < options.copies && !stop; ++copy) {
                    for (const auto& page : pages) {
                        if (gCancelSignal) {
                            stop = true;
                            break;
                        }
                        ++pageNumber;
                        recorder.page = pageNumber;
                        const int r = api.OpenPage(context, pageNumber, 0, job);
                        call("OpenPage(" + std::to_string(pageNumber) + ")", r, r < 0);
                        if (r < 0) {
                            stop = true;
                            break;
                        }
                        ++report.pagesSent;
                        const int height = page->Height();
                        const int width = page->Width();
                        const int channels = page->Channels();
                        for (int y = 0; y < height && !stop; y += report.planar ? bandLines : 1) {
                            // Checked before each step against the lines of the whole job, not of
                            // the page. With bands of 8 lines and a limit of 20 the counts are 0,
                            // 8, 16 and 24, so the job stops after 24.
                            if (gCancelSignal ||
                                (options.abortAfterLines >= 0 &&
                                 static_cast<long long>(report.linesSent) >= options.abortAfterLines)) {
                                stop = true;
                                break;
                            }
                            void* data;
                            try {
                                if (report.planar) {
                                    // Plane after plane: channel c of every line of the band.
                                    std::fill(band.begin(), band.end(), 0);
                                    // The band was cleared first, so rows past the page end stay
                                    // zero: with 1440 lines in bands of 100 the last band has 40
                                    // real rows and 60 empty ones.
                                    for (int j = 0; j < bandLines && y + j < height; ++j) {
                                        page->Row(y + j, row.data());
                                        for (int c = 0; c < channels; ++c)
                                            for (int x = 0; x < width; ++x)
                                                band[(static_cast<std::size_t>(c) * bandLines + j) * width +
                                                     x] = row[static_cast<std::size_t>(x) * channels + c];
                                    }
                                    data = band.data();
                                } else {
                                    page->Row(y, line.data());
                                    data = line.data();
                                }
                            } catch (const RasterError& e) {
                                // The image fails under the job: cancelled as a host does it.
                                report.failed = true;
                                report.failure = std::string("reading the image: ") + e.what();
                                report.jobResult = -1;
                                stop = true;
                                break;
                            }
                            const int w = api.WriteLine(context, job, data);
                            // A planar band counts in full even when the page ends inside it: 1440
                            // lines in bands of 100 count as 1500.
                            report.linesSent += report.planar ? static_cast<uint64_t>(bandLines) : 1u;
                            if (w < 0) {
                                // Only a failing line is listed; an entry for each successful one
                                // would fill the listing.
                                call("WriteLine(page " + std::to_string(pageNumber) + ", line " +
                                         std::to_string(y) + ")",
                                     w, true);
                                stop = true;
                            }
                        }
                        // Skips ClosePage: the open page is left to Abort and CloseJob below.
                        if (stop) break;
                        const int c = api.ClosePage(context, job);
                        call("ClosePage(" + std::to_string(pageNumber) + ")", c, c < 0);
                        if (c < 0) {
                            stop = true;
                            break;
                        }
                    }
                }
                // A job that stops early is cancelled the way a host does it:
                // Abort, then CloseJob, which closes the open page first.
                if (stop) {
                    // A failure takes precedence: the signal is reported, and aborted set, only
                    // when the job was stopped on request.
                    report.cancelSignal = report.failed ? 0 : static_cast<int>(gCancelSignal);
                    report.aborted = (options.abortAfterLines >= 0 || report.cancelSignal) && !report.failed;
                    call("Abort", api.Abort(context, job), false);
                }
            }
            // Outside the check on open, so a job handed out by a failing OpenJob is closed too,
            // without any page being sent.
            if (job) {
                const int close = api.CloseJob(context, job);
                call("CloseJob", close, close != 0);
            }
        }
        // Runs only when Initialize succeeded and gave a context, also after a failed job.
        call("Terminate", api.Terminate(&context), false);
    }
    module.Unload();
    recorder.EndProgress();

    // Read from the store, which outlives the module, so messages posted during Abort, CloseJob or
    // Terminate are included.
    report.errorMessages = ReadStrings(store, Job("Process/ErrorMessage"));
    report.infoMessages = ReadStrings(store, Job("Process/InfoMessage"));
    if (const TicketValue* v = store.Get(Job("Output/ErrorMessage")); v && v->type == PARAM_TYPE_STRING)
        report.outputErrorMessage = v->text;
    report.moduleErrors = HostLogSink::Instance().Errors();
    // A key that nothing read is most likely misspelt, and a misspelt key may be why a job
    // failed: listed after every job, whatever its end.
    if (!options.info)
        for (const auto& [a, source] : givenKeys)
            if (!tracker.WasRead(a))
                report.unreadKeys.push_back(ScopeText(a, kJobHandle) + " " + a.key + " of " + source);
    if (!recorder.problems.empty() && !report.failed) {
        report.failed = true;
        report.failure = "the module wrote blocks the host cannot take";
        report.jobResult = -1;
    }
    // Closes and renames the files after failed and aborted jobs as well; what decides is whether
    // they were written whole. With no file open it succeeds and does nothing.
    if (!recorder.Close(error) && !report.failed) {
        report.failed = true;
        report.failure = error;
        report.jobResult = -1;
    }
    report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    report.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
}

}  // namespace prnhost
