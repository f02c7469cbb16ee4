/*
 * Runs one line at a time as a request per channel, each with an event that the channel's
 * halftoner sets through Done. OpenJob freezes the settings into the halftoners and starts the
 * pool; Process posts the requests and returns, and WaitOutputBuffers collects them, so the input
 * lines must stay valid until that wait. Page changes, the end of the job and the next line all
 * wait first, because one halftoner serves all lines of its channel in turn. Without a pool the
 * same requests run inside Process.
 */
#include "halftone/screening/planar/planar_half.h"

#include <algorithm>
#include <cstdarg>
#include <exception>

// OpenJob reads these arrays for each channel, so a channel that never had a SetDotLut call still
// gets one level with code 1.
IHalf::IHalf() {
    for (int i = 0; i < kPlanarMaxChannels; ++i) {
        m_DotLevelCount[i] = 1;
        m_BitsPerPixel[i] = 4;
        for (int j = 0; j < kPlanarMaxLevels; ++j) m_DotCode[i][j] = 1;
    }
}

void IHalfReleaser::operator()(IHalf* half) const noexcept {
    if (half != nullptr) half->Release();
}

IHalf* GetLinInterface() {
    return new CHalfImpl();
}

namespace {

// A null log drops the message, so callers need no check of their own.
void Note(clLogSimpleInterface* log, unsigned code, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void Note(clLogSimpleInterface* log, unsigned code, const char* format, ...) {
    if (log == nullptr) return;
    va_list args;
    va_start(args, format);
    log->VLog(code, format, args);
    va_end(args);
}

}  // namespace

// A line still in the pool uses the requests and halftoners in m_channels, so it is waited for
// before the pool goes.
CHalfImpl::~CHalfImpl() {
    WaitOutputBuffers();
    EndPool();
}

// m_least left at 0 marks a pool outside the budget, or none wanted, and Rebalance then does
// nothing. By processor count, 8 processors and 5 channels give the bounds 1 to 4; a fixed count
// of 6 with 5 channels gives 2 to 5.
void CHalfImpl::StartPool() {
    const int n = m_channelCount;
    const int asked = m_ThreadCount;
    m_most = m_least = 0;
    int threads = 0;
    if (asked == inkset::kByProcessorCount) {
        // Half the processors at most, one thread being worth a pool; none on one processor.
        const int most = std::min(clTHREADPOOL_QUEUE::GetEffectiveCpuCount() / 2, n);
        if (most < 1) return;
        m_most = most;
        m_least = 1;
    } else {
        threads = std::min(asked, n);
        if (threads <= 0) return;
        // A count of one is a pool of one thread, which halftones no channel beside another: it
        // takes nothing from the budget.
        if (threads >= 2) {
            m_most = threads;
            m_least = 2;
        }
    }
    if (m_least > 0) {
        threads = m_lease.Take(asked, m_most, m_least);
        if (threads < m_least) {
            Note(m_Log, 1000,
                 "PlanarHalf: multithreaded halftoning cannot start (error %d), halftoning on one thread",
                 inkset::kMthNoThreadsFree);
            // The bounds keep their values, so Rebalance tries again at the next page start.
            return;
        }
    }
    m_pool = clTHREADPOOL_QUEUE::New(threads, nullptr, nullptr);
    if (!m_pool) {
        // Without a pool the threads taken are of no use here, so they go back to the budget at
        // once.
        m_lease.Give();
        Note(m_Log, 1000,
             "PlanarHalf: multithreaded halftoning cannot start (error %d), halftoning on one thread",
             inkset::kMthPoolFailed);
        return;
    }
    m_poolThreads = threads;
    if (threads >= 2)
        Note(m_Log, 3000, "PlanarHalf: multithreaded halftoning on %d threads", threads);
    else
        Note(m_Log, 3000, "PlanarHalf: halftoning on one worker thread");
}

// May shut the pool down, so no line can be in flight: OpenPage waits before it calls this.
void CHalfImpl::Rebalance() {
    if (!m_opened || m_least == 0) return;
    if (!m_pool) {
        StartPool();
        return;
    }
    if (m_ThreadCount != inkset::kByProcessorCount) return;
    // Starting the pool again costs the page its shut-down wait: only a share that changed moves.
    const int share = m_lease.ShareNow(inkset::kByProcessorCount, m_most, m_least);
    if (share < m_least || share == m_poolThreads) return;
    StopPool();
    StartPool();
}

// The pool is shut down before its threads are given back; the other way round, another job could
// start threads while these still ran.
void CHalfImpl::StopPool() {
    if (m_pool) {
        m_pool->Shutdown();
        m_pool.reset();
    }
    m_poolThreads = 0;
    m_lease.Give();
}

void CHalfImpl::EndPool() {
    StopPool();
    m_lease.Leave();
}

// Needs an object made with new, as GetLinInterface does; nothing may touch it afterwards.
void CHalfImpl::Release() {
    delete this;
}

const cHalfSE1* CHalfImpl::ChannelHalftoner(int channel) const {
    if (channel < 0 || size_t(channel) >= m_channels.size()) return nullptr;
    return m_channels[size_t(channel)]->halftoner.get();
}

// Codes are copied, but tables are kept as pointers and must stay valid after the call. A single
// level stores only its code.
int CHalfImpl::SetDotLut(int channel, std::vector<unsigned short*> tables, unsigned short* codes) {
    // Calls that would index past the per-channel arrays are ignored.
    if (m_initialised || channel < 0 || channel >= kPlanarMaxChannels || tables.empty() ||
        tables.size() > size_t(kPlanarMaxLevels) || codes == nullptr)
        return 0;
    const int k = int(tables.size());
    for (int j = 0; j < k; ++j) {
        m_DotCode[channel][j] = codes[j];
        if (k != 1) m_DotLut[channel][j] = tables[size_t(j)];
    }
    m_DotLevelCount[channel] = k;
    return 1;
}

bool CHalfImpl::Init() {
    const int n = m_ChannelCount;
    m_channelCount = n;
    // Set before anything that can throw and not cleared again, so one object serves one job:
    // after a failed or finished one, OpenJob and SetDotLut refuse.
    m_initialised = true;
    m_perturbation = InitRandomArray16();
    for (int i = 0; i < n; ++i) {
        m_widths[i] = m_ChannelWidth[i];
        m_heights[i] = m_ChannelHeight[i];
    }
    StartPool();
    m_channels.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        auto channel = std::make_unique<Channel>();
        // Manual reset keeps the event set until Process resets it, so a wait that comes after the
        // line is done returns at once.
        channel->event = WinStyleEvent::New_ManualReset(false);
        switch (m_DotLevelCount[i]) {
            case 2:
                channel->halftoner = New_cHalfSE1_2();
                break;
            case 3:
                channel->halftoner = New_cHalfSE1_3();
                break;
            default:
                channel->halftoner = New_cHalfSE1_1();
                break;
        }
        channel->request.channel = i;
        channel->request.notifier = channel->event.get();
        channel->request.processor = channel->halftoner.get();
        m_channels[size_t(i)] = std::move(channel);
    }
    return true;
}

bool CHalfImpl::OpenJob() {
    const int n = m_ChannelCount;
    // Every per-channel array has 16 entries, and each channel needs its own output line.
    if (m_initialised || n < 1 || n > kPlanarMaxChannels || m_OutputLines.size() < size_t(n)) return false;
    for (int i = 0; i < n; ++i)
        if (m_OutputLines[size_t(i)] == nullptr) return false;
    try {
        Init();
    } catch (const std::exception&) {
        m_channels.clear();
        EndPool();
        return false;
    }
    for (int i = 0; i < n; ++i) {
        cHalfSE1& h = *m_channels[size_t(i)]->halftoner;
        h.bitsSetting = m_BitsPerPixel[i];
        h.width = m_widths[i];
        h.height = m_heights[i];
        h.outputLine = m_OutputLines[size_t(i)];
        // Copies only the pointers; the tables stay owned by m_perturbation and are shared by all
        // channels.
        h.perturbation = m_perturbation->table;
        h.levelCount = m_DotLevelCount[i];
        const int levels = std::clamp(m_DotLevelCount[i], 0, kPlanarMaxLevels);
        for (int j = 0; j < levels; ++j) {
            h.levelCodes[size_t(j)] = m_DotCode[i][j];
            if (levels > 1) h.levelTables[size_t(j)] = m_DotLut[i][j];
        }
        // A refusal here leaves the pool standing until CloseJob or Release ends it.
        if (h.OpenJob() != 1) return false;
    }
    m_opened = true;
    return true;
}

bool CHalfImpl::OpenPage() {
    WaitOutputBuffers();
    Rebalance();
    for (auto& channel : m_channels) channel->halftoner->OpenPage();
    return true;
}

bool CHalfImpl::ClosePage() {
    WaitOutputBuffers();
    for (auto& channel : m_channels) channel->halftoner->ClosePage();
    return true;
}

bool CHalfImpl::CloseJob() {
    WaitOutputBuffers();
    for (auto& channel : m_channels) channel->halftoner->CloseJob();
    m_opened = false;
    // No line runs after the job: its threads go back to the other jobs now.
    EndPool();
    return true;
}

void CHalfImpl::Process(const std::vector<unsigned short*>& lines) {
    // A line before the job is open, or with fewer input lines than channels, is not run.
    if (!m_opened || lines.size() < size_t(m_channelCount)) return;
    WaitOutputBuffers();
    for (int i = 0; i < m_channelCount; ++i) {
        Channel& channel = *m_channels[size_t(i)];
        channel.request.input = lines[size_t(i)];
        channel.request.output = m_OutputLines[size_t(i)];
        channel.request.ok = false;
        // Must come before the request is posted: a later reset could wipe out a Done that had
        // already arrived, and the wait would not end.
        channel.event->Reset();
        if (m_pool) {
            // A request the pool refuses gets no Done, so it is marked failed and its event set
            // here; the wait then reports 2 instead of blocking.
            if (m_pool->PutSuspended(&channel.request, &Request::Process) == 0) {
                channel.request.ok = false;
                channel.event->Set();
            }
        } else {
            Request::Process(&channel.request);
        }
        channel.posted = true;
    }
    if (m_pool) m_pool->ContinueSuspended();
    m_inFlight = true;
}

// Waits for every posted channel even after one failed, since the others may still be writing. The
// result is given once: a second call for the same line returns 0.
int CHalfImpl::WaitOutputBuffers() {
    if (!m_inFlight) return 0;
    m_inFlight = false;
    bool ok = true;
    for (auto& channel : m_channels) {
        if (!channel->posted) continue;
        channel->event->Wait();
        channel->posted = false;
        if (!channel->request.ok) ok = false;
    }
    return ok ? 1 : 2;
}

// The pointer must have been a Request* when it became void*, as it is in Process, for the cast
// back to be valid.
void CHalfImpl::Request::Process(void* data) {
    auto& request = *static_cast<Request*>(data);
    request.ok = false;
    request.processor->Process(request);
}

void CHalfImpl::Request::Done(bool isOk) {
    // Stored before the event is set, because the waiting thread reads ok right after its wait.
    ok = isOk;
    notifier->Set();
}

const char* CHalfImpl::GetLastErrorString() {
    static const char kEmpty[] = "";
    return kEmpty;
}

void CHalfImpl::GetInterfaceVersion(unsigned long&, unsigned long&) {}
