// The planar halftoner: halftones one line of up to 16 separated 16-bit channels at a time, one
// error-diffusion halftoner per channel, the channels of a line in parallel on a thread pool.
//
// The pool's threads come from the process's channel-thread budget (inkset::ThreadLease), shared
// with the ink-set routines of every job: a count of two or more is taken as asked (one per
// channel at most) while that many are free, fewer when fewer are, and none when fewer than two
// are: then the lines run on the caller's thread. By processor count the job takes its share of
// half the processors among the budget's jobs and moves to a new share at a page start when jobs
// came or went. The dots never depend on how many threads there are.
#pragma once

#include <memory>
#include <vector>

#include "foundation/logger.h"
#include "foundation/sync.h"
#include "foundation/thread_pool.h"
#include "halftone/inkset/channel_pipeline.h"
#include "halftone/screening/planar/half_se1.h"
#include "halftone/screening/planar/ihalf_ptr.h"

inline constexpr int kPlanarMaxChannels = 16;

class IHalf {
public:
    virtual bool OpenJob() = 0;
    virtual bool OpenPage() = 0;
    virtual bool ClosePage() = 0;
    virtual bool CloseJob() = 0;
    // Entry i: channel i's line of at least the channel's padded width of values.
    virtual void Process(const std::vector<unsigned short*>& lines) = 0;
    // 0 no line in flight, 1 line done, 2 a channel failed.
    virtual int WaitOutputBuffers() = 0;
    virtual int SetDotLut(int channel, std::vector<unsigned short*> tables, unsigned short* codes) = 0;
    virtual const char* GetLastErrorString() = 0;
    virtual void GetInterfaceVersion(unsigned long& major, unsigned long& minor) = 0;
    // Ends the worker threads and frees the object.
    virtual void Release() = 0;

    int m_Width = 0;
    int m_Height = 0;
    int m_ChannelWidth[kPlanarMaxChannels] = {};
    int m_ChannelHeight[kPlanarMaxChannels] = {};
    int m_XRes = 0;
    int m_YRes = 0;
    int m_ChannelXRes[kPlanarMaxChannels] = {};
    int m_ChannelYRes[kPlanarMaxChannels] = {};
    int m_ChannelCount = 4;
    int m_DotLevelCount[kPlanarMaxChannels];
    unsigned short* m_DotLut[kPlanarMaxChannels][kPlanarMaxLevels] = {};
    unsigned short m_DotCode[kPlanarMaxChannels][kPlanarMaxLevels];
    int m_ThreadCount = 0;
    int m_BitsPerPixel[kPlanarMaxChannels];
    std::vector<unsigned char*> m_OutputLines;
    // Where the pool's thread count is logged, at job open and when it changes; not owned.
    clLogSimpleInterface* m_Log = nullptr;

protected:
    IHalf();
    virtual ~IHalf() = default;
};

IHalf* GetLinInterface();

class CHalfImpl : public IHalf {
public:
    CHalfImpl() = default;
    ~CHalfImpl() override;

    bool OpenJob() override;
    bool OpenPage() override;
    bool ClosePage() override;
    bool CloseJob() override;
    void Process(const std::vector<unsigned short*>& lines) override;
    int WaitOutputBuffers() override;
    int SetDotLut(int channel, std::vector<unsigned short*> tables, unsigned short* codes) override;
    const char* GetLastErrorString() override;
    void GetInterfaceVersion(unsigned long& major, unsigned long& minor) override;
    void Release() override;

    // The worker threads in use (0 = lines run on the caller's thread); valid after OpenJob.
    int PoolThreads() const { return m_poolThreads; }
    const cHalfSE1* ChannelHalftoner(int channel) const;

private:
    class Request : public CPlanarLineRequest {
    public:
        void Done(bool ok) override;
        static void Process(void* request);

        bool ok = false;
        int channel = 0;
        WinStyleEvent* notifier = nullptr;
        cHalfSE1* processor = nullptr;
    };
    struct Channel {
        Request request;
        std::unique_ptr<WinStyleEvent> event;
        std::unique_ptr<cHalfSE1> halftoner;
        bool posted = false;
    };

    bool Init();
    // Starts the pool for m_ThreadCount from what the budget has free; lines run on the caller's
    // thread when it cannot start.
    void StartPool();
    // At a page start: by processor count, moves the pool to the job's share when that changed;
    // a job whose pool could not start tries again.
    void Rebalance();
    void StopPool();
    void EndPool();

    std::vector<std::unique_ptr<Channel>> m_channels;
    std::unique_ptr<clTHREADPOOL_QUEUE> m_pool;
    inkset::ThreadLease m_lease;  // the pool's threads, from the shared budget
    int m_most = 0;               // the budget's bounds for m_ThreadCount: threads at most,
    int m_least = 0;              // and fewest worth a pool (0: the pool is not budgeted)
    std::unique_ptr<PerturbationTables> m_perturbation;
    int m_channelCount = 0;
    int m_widths[kPlanarMaxChannels] = {};
    int m_heights[kPlanarMaxChannels] = {};
    int m_poolThreads = 0;
    bool m_initialised = false;
    bool m_opened = false;
    bool m_inFlight = false;
};
