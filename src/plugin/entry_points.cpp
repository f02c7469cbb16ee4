/*
 * Gives the host a table of plain functions and carries its calls on contexts and jobs to the job
 * driver. InitialiseLib builds the table and GetInterface hands it out; through it the host makes
 * a context, opens a job on that context, sends pages line by line, closes the job and ends the
 * context. Handles that come back from the host are looked up in one mutex-guarded live set before
 * they are dereferenced. In the table's operations a caught exception becomes the answer -99,
 * except in Abort, which still answers 0.
 */
#include "plugin/entry_points.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <vector>

#include "foundation/dynlib.h"
#include "foundation/ticket_access.h"
#include "job/vodra_prn.h"
#include "plugin/plugin_context.h"
#include "printerdb/export/prn_info_xml.h"

namespace {

// Process-wide state of the loaded module. The host calls InitialiseLib and
// DeinitialiseLib while no job runs.
OUTPUT_INTERFACE* OutputInterface = nullptr;
// DeinitialiseLib leaves this in place, so a later InitialiseLib with another function does not
// replace it.
PFN_HOST_VLOG pVLog = nullptr;
int sInitializeCount = 0;

std::clock_t (*ProgressClock)() = &std::clock;

// Handles handed to the host and not yet given back. A call with a handle
// that is not listed (never made here, or already freed) is refused like a
// null one instead of touching freed memory. Each job is listed with the
// context that opened it: its driver logs through that context's logger.
struct LiveHandles {
    // Guards both containers below. It is not recursive, so code that holds it must search the
    // containers directly and not call IsLiveContext or IsLiveJob.
    std::mutex mutex;
    std::set<const PLUGINCONTEXT*> contexts;
    // The owner is kept so that Terminate can find the jobs still open on the context it ends.
    std::map<const JobContext*, const PLUGINCONTEXT*> jobs;
};

LiveHandles& Live() {
    // Built at the first call; the language makes that construction safe when two threads arrive
    // together.
    static LiveHandles live;
    return live;
}

// Compares the pointer value and never reads through it, so a stale handle can be tested. A failed
// lock counts as not live.
bool IsLiveContext(const PLUGINCONTEXT* context) noexcept {
    if (!context) return false;
    try {
        LiveHandles& live = Live();
        std::lock_guard<std::mutex> lock(live.mutex);
        return live.contexts.count(context) != 0;
    } catch (...) {
        return false;
    }
}

bool IsLiveJob(const JobContext* job) noexcept {
    if (!job) return false;
    try {
        LiveHandles& live = Live();
        std::lock_guard<std::mutex> lock(live.mutex);
        // The lookup must stay on the left: only a listed job may be dereferenced to read its
        // driver.
        return live.jobs.count(job) != 0 && job->driver != nullptr;
    } catch (...) {
        return false;
    }
}

// May throw when the map cannot grow; OpenJob then frees the job itself.
void AddLiveJob(const JobContext* job, const PLUGINCONTEXT* context) {
    LiveHandles& live = Live();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.jobs.emplace(job, context);
}

// False only when the lock itself failed; the job must then stay as it is.
bool RemoveLiveJob(const JobContext* job) noexcept {
    try {
        LiveHandles& live = Live();
        std::lock_guard<std::mutex> lock(live.mutex);
        // Erasing a job that is not listed does nothing and still answers true.
        live.jobs.erase(job);
        return true;
    } catch (...) {
        return false;
    }
}

// Frees a job that has left the live set.
void DestroyJob(JobContext* job) {
    delete job->driver;
    job->driver = nullptr;
    delete job;
}

void SetJobInt(const MTICKET_ACCESS* ticket, int jobHandle, const char* key, int value) {
    if (!ticket || !ticket->pfnSetParameter) return;
    ticket->pfnSetParameter(ticket->hostContext, kTicketScopeJob, jobHandle, key, PARAM_TYPE_INT, &value,
                            kTicketScalarIndex);
}

void SetJobString(const MTICKET_ACCESS* ticket, int jobHandle, const char* key, const char* value) {
    if (!ticket || !ticket->pfnSetParameter) return;
    // The setter's parameter is not const, hence the cast. Callers here pass string literals, so
    // nothing may be written through this pointer.
    ticket->pfnSetParameter(ticket->hostContext, kTicketScopeJob, jobHandle, key, PARAM_TYPE_STRING,
                            const_cast<char*>(value), kTicketScalarIndex);
}

void DeleteJobKey(const MTICKET_ACCESS* ticket, int jobHandle, const char* key) {
    if (!ticket || !ticket->pfnSetParameter) return;
    ticket->pfnSetParameter(ticket->hostContext, kTicketScopeJob, jobHandle, key, PARAM_TYPE_QUERY, nullptr,
                            kTicketScalarIndex);
}

// Callers here ignore the answer, so they set value to its default, 0, before the call.
bool GetInt(const MTICKET_ACCESS* ticket, int scope, int handle, const char* key, int& value) {
    return xGetScalarParameter(ticket, scope, handle, key, PARAM_TYPE_INT, value);
}

// ---- the eleven operations of the entry table ----

int GetVersionInfo(int* major, int* minor) {
    if (major) *major = kPluginVersionMajor;
    if (minor) *minor = kPluginVersionMinor;
    return 0;
}

const char* GetName() {
    return kPluginName;
}

int Initialize(PLUGINCONTEXT** out, char* /*reserved*/) {
    if (!out) return -1;
    try {
        auto context = std::make_unique<PLUGINCONTEXT>(pVLog);
        LiveHandles& live = Live();
        std::lock_guard<std::mutex> lock(live.mutex);
        // Insert comes before release: if the set cannot grow, the unique_ptr still owns the
        // context and frees it, and the host's pointer is left untouched.
        live.contexts.insert(context.get());
        *out = context.release();
        return 0;
    } catch (...) {
        return -99;
    }
}

int Terminate(PLUGINCONTEXT** context) {
    if (!context || !*context) return 0;
    PLUGINCONTEXT* doomed = *context;
    // Jobs the host left open on this context: their drivers log through its
    // logger, so they go with it and their handles are refused from now on.
    std::vector<JobContext*> orphans;
    try {
        LiveHandles& live = Live();
        std::lock_guard<std::mutex> lock(live.mutex);
        // An unknown or already ended context is not an error: the host's pointer is cleared,
        // nothing is freed and the answer is 0.
        if (live.contexts.count(doomed) == 0) {
            *context = nullptr;
            return 0;
        }
        // Collected before anything is erased, because push_back may throw; the -99 that follows
        // then leaves the context and its jobs listed and usable.
        for (const auto& [job, owner] : live.jobs)
            if (owner == doomed) orphans.push_back(const_cast<JobContext*>(job));
        // Nothing below throws: the context and its jobs leave the set together.
        live.contexts.erase(doomed);
        for (JobContext* orphan : orphans) live.jobs.erase(orphan);
    } catch (...) {
        return -99;
    }
    // The lock was released with the block above, so logging and the destruction of drivers do not
    // hold up other calls on the live set.
    try {
        doomed->Log(3000, "PrnBase::Terminate");
        for (JobContext* orphan : orphans) DestroyJob(orphan);
        delete doomed;
        *context = nullptr;
        return 0;
    } catch (...) {
        *context = nullptr;
        return -99;
    }
}

int GetOutputInfo(PLUGINCONTEXT* context, MTICKET_ACCESS* ticket, int infoHandle) {
    if (!ticket || !IsLiveContext(context)) return -1;
    try {
        int oemID = 0;
        GetInt(ticket, kTicketScopeSystem, 0, "System/OEMID", oemID);
        context->InitialiseLogger(static_cast<const MTICKET_ADMIN*>(ticket), false);
        return GetPrnInfoXML(ticket, infoHandle, oemID, context);
    } catch (...) {
        return -99;
    }
}

int OpenJob(PLUGINCONTEXT* context, MTICKET_ACCESS* ticket, int jobHandle, JobContext** out,
            PFN_WRITEPRNDATA pfnWritePrnData, void* writePrnContext) {
    if (!IsLiveContext(context)) return -1;
    try {
        // Runs before the arguments are checked so that the refusals below have a logger to go to.
        // The ticket may still be null here.
        context->InitialiseLogger(static_cast<const MTICKET_ADMIN*>(ticket), true);
    } catch (...) {
        return -99;
    }
    if (!ticket) {
        context->Log(0, "OpenJob: invalid pointer to Ticket");
        return -2;
    }
    if (!out) {
        context->Log(0, "OpenJob: invalid pointer to JobContext");
        return -3;
    }
    *out = nullptr;
    if (!pfnWritePrnData) {
        context->Log(0, "OpenJob: invalid pointer to pfnWritePrnData");
        return -4;
    }
    if (!writePrnContext) {
        context->Log(0, "OpenJob: invalid pointer to WritePrnContext");
        return -5;
    }

    // Names the job once the unique_ptr has let go of it; from then on a failure leaves the job
    // listed for CloseJob or Terminate to free.
    JobContext* handedOut = nullptr;
    try {
        // Until the job is handed out, both records are owned here, so an
        // exception of the ticket reading frees them and leaves *out null.
        auto job = std::make_unique<JobContext>(JobContext{ticket, jobHandle, nullptr});
        std::unique_ptr<CVodraPrn> driver =
            CVodraPrnFactory::CreateCVodraPrn(ticket, jobHandle, &context->logger);
        if (!driver) {
            context->Log(0, "PrnBase::OpenJob: exception");
            return -99;
        }
        int counter = 0;
        GetInt(ticket, kTicketScopeJob, jobHandle, "System/PrintProcessCounter", counter);
        driver->printProcessCounter = counter;

        job->driver = driver.release();
        // The driver is now a raw pointer in the record and DestroyJob is what deletes it, so a
        // failure to list the job has to go through DestroyJob before the exception travels on.
        try {
            AddLiveJob(job.get(), context);
        } catch (...) {
            DestroyJob(job.release());
            throw;
        }
        handedOut = job.release();
        *out = handedOut;

        // A nonzero answer comes with *out already set. An unsupported printer model gives -2 and
        // a handle to close, while the -2 for a null ticket leaves *out unwritten.
        const int result = handedOut->driver->OpenJob(pfnWritePrnData, writePrnContext);
        if (result == 0) {
            SetJobString(ticket, jobHandle, "Output/Progress/Message", "Creating print data");
            handedOut->driver->bJobOpen = 1;
            context->Log(2000, "PrnBase::OpenJob: success");
            return 0;
        }
        // The job stays handed out: the host's CloseJob frees it.
        SetJobString(ticket, jobHandle, "Output/Progress/Message", "OutputPlugIn: OpenJob failed");
        context->Log(0, "PrnBase::OpenJob: failed");
        return result;
    } catch (...) {
        context->Log(0, "PrnBase::OpenJob: exception");
        return -99;
    }
}

int OpenPage(PLUGINCONTEXT* context, int page, int /*reserved*/, JobContext* job) {
    if (!IsLiveContext(context)) return -1;
    if (!IsLiveJob(job)) return -2;
    // Zero is the one page number refused; the number is not used further, as the driver counts
    // its pages itself.
    if (page == 0) return -3;
    try {
        CVodraPrn* driver = job->driver;
        driver->lineCounter = 0;
        driver->percentDone = 0;
        driver->lastReportedPercent = 0;
        // Both clocks start equal, so the interval for the first progress post is measured from
        // the opening of the page.
        driver->clockNow = ProgressClock();
        driver->lastReportClock = driver->clockNow;
        SetJobInt(job->ticket, job->jobHandle, "Output/Progress/Percent", driver->percentDone);
        if (job->ticket && job->ticket->pfnControl)
            job->ticket->pfnControl(job->ticket->hostContext, -3, -3, TICKET_CONTROL_PAGE, nullptr);

        const int result = driver->OpenPage();
        if (result < 0) return result;
        context->Log(2000, "PrnBase::OpenPage: success");
        return result;
    } catch (...) {
        context->Log(1000, "PrnBase::OpenPage: exception");
        return -99;
    }
}

int WriteLine(PLUGINCONTEXT* context, JobContext* job, void* line) {
    if (!IsLiveJob(job) || !IsLiveContext(context)) return -1;
    CVodraPrn* driver = job->driver;
    try {
        driver->lineData = static_cast<uint8_t*>(line);
        // The result is held back while progress is looked at, so a failed line can still post its
        // percentage.
        const int result = driver->WriteLine(line);

        driver->clockNow = ProgressClock();
        const int p = driver->percentDone;
        if (ProgressPostDue(p, driver->lastReportedPercent, driver->clockNow, driver->lastReportClock)) {
            context->Log(3000, "Process = %d%%", p);
            SetJobInt(job->ticket, job->jobHandle, "Output/Progress/Percent", p);
            driver->lastReportedPercent = p;
            driver->lastReportClock = driver->clockNow;
        }
        return result;
    } catch (...) {
        context->Log(0, "WriteLine exception at line %d", driver->lineCounter);
        return -99;
    }
}

int ClosePage(PLUGINCONTEXT* context, JobContext* job) {
    if (!IsLiveContext(context)) return -1;
    if (!IsLiveJob(job)) return -2;
    try {
        CVodraPrn* driver = job->driver;
        const int result = driver->ClosePage();
        // Done before the result is looked at, so a page that closed with an error is reset too.
        // An exception skips this, but OpenPage sets the percentages and the clock again.
        driver->percentDone = 0;
        driver->lastReportedPercent = 0;
        driver->lastReportClock = 0;
        driver->outputLineIndex = 0;
        if (result < 0) return result;
        context->Log(2000, "PrnBase::ClosePage: success");
        return result;
    } catch (...) {
        context->Log(0, "PrnBase::ClosePage: exception");
        return -99;
    }
}

int CloseJob(PLUGINCONTEXT* context, JobContext* job) {
    if (!IsLiveContext(context)) return -1;
    if (!IsLiveJob(job)) return -2;
    // Leaves the live set first, so a late Abort from another thread finds it
    // gone instead of touching a driver being destroyed.
    if (!RemoveLiveJob(job)) return -99;
    int result = 0;
    try {
        context->Log(3000, "PrnBase::CloseJob: start");
        CVodraPrn* driver = job->driver;
        if (driver->bAborted) {
            context->Log(3000, "PrnBase::CloseJob: called after abort");
            // After an abort the host may close the job in the middle of a page; the driver closes
            // that page first, which also prints lines the halftoner still holds.
            if (driver->bPageOpen) {
                context->Log(3000, "PrnBase::CloseJob: call ClosePage form CloseJob");
                driver->ClosePage();
            }
        }
        result = driver->CloseJob();
        DeleteJobKey(job->ticket, job->jobHandle, "Output/Progress/Message");
    } catch (...) {
        // The host gives the handle up with this call, so it is freed anyway.
        context->Log(0, "PrnBase::CloseJob: exception");
        DestroyJob(job);
        return -99;
    }
    // The handle is dead from here whatever the result says; a second CloseJob with it answers -2.
    DestroyJob(job);
    context->Log(2000, "PrnBase::CloseJob: success");
    return result;
}

int Abort(PLUGINCONTEXT* context, JobContext* job) {
    if (!IsLiveContext(context)) return -1;
    if (!job) return -2;
    try {
        context->Log(3000, "PrnBase::Abort");
        LiveHandles& live = Live();
        // Held while the flag is set: CloseJob must take the same lock to unlist the job before
        // destroying it, so the driver cannot vanish in between.
        std::lock_guard<std::mutex> lock(live.mutex);
        if (live.jobs.count(job) == 0) return -2;
        // Only raises a flag, which the driver reads between repetitions of a line. The job stays
        // listed and still needs CloseJob.
        if (job->driver) job->driver->bAborted = true;
    } catch (...) {
    }
    return 0;
}

void FillTable(OUTPUT_INTERFACE& table) {
    table.GetVersionInfo = &GetVersionInfo;
    table.GetName = &GetName;
    table.Initialize = &Initialize;
    table.Terminate = &Terminate;
    table.GetOutputInfo = &GetOutputInfo;
    table.OpenJob = &OpenJob;
    table.CloseJob = &CloseJob;
    table.OpenPage = &OpenPage;
    table.WriteLine = &WriteLine;
    table.ClosePage = &ClosePage;
    table.Abort = &Abort;
}

}  // namespace

bool ProgressPostDue(int p, int q, std::clock_t now, std::clock_t lastPost) {
    if (p <= q) return false;
    // With no clock movement, 7 after 6 is not posted (one point, no multiple of 5), 12 after 7 is
    // (five points) and 10 after 9 is (multiple of 5). A repeated 10 has already been turned away
    // above.
    return now - lastPost >= kProgressClockInterval || p - q >= 5 || p % 5 == 0 || p == 1;
}

void SetProgressClock(std::clock_t (*clock)()) {
    ProgressClock = clock ? clock : &std::clock;
}

// The live handles and the progress clock are left as they are.
void ResetEntryPointStateForTesting() {
    delete OutputInterface;
    OutputInterface = nullptr;
    pVLog = nullptr;
    sInitializeCount = 0;
    SetModuleHostLog(nullptr);
}

PRN_EXPORT int InitialiseLib(PFN_HOST_VLOG hostLog) {
    // Counted even when the table already exists or cannot be allocated, so each call needs its
    // own DeinitialiseLib.
    ++sInitializeCount;
    if (!pVLog && hostLog) {
        pVLog = hostLog;
        SetModuleHostLog(hostLog);
    }
    if (OutputInterface) return 0;
    auto* table = new (std::nothrow) OUTPUT_INTERFACE{};
    // Running out of memory still answers 0; GetInterface then returns null, and the next
    // InitialiseLib tries again.
    if (!table) return 0;
    FillTable(*table);
    OutputInterface = table;
    return 0;
}

PRN_EXPORT void* GetInterface(int request) {
    return request < 0 ? OutputInterface : nullptr;
}

PRN_EXPORT int DeinitialiseLib(void) {
    // A surplus call is ignored, which keeps the count from going below zero.
    if (sInitializeCount == 0) return 0;
    if (--sInitializeCount == 0) {
        // A table pointer the host got earlier is invalid after this. With two InitialiseLib
        // calls, the first DeinitialiseLib leaves the table and the second frees it.
        delete OutputInterface;
        OutputInterface = nullptr;
    }
    return 0;
}
