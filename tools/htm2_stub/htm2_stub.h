// Stand-in for the printer vendor's HTM2 halftone library: no halftoning, but every call
// is checked for its order, logged with deep copies of its arguments, and answered with
// recognisable bytes through the instance's callback.
//
// Tests either link this core and serve its functions from memory (Exports), or load the
// shared library built from it (<build>/stubs/EPHR_stub*.so) and reach the same control
// object through its export "EPHRStub_Library". A file "EPHR_STUB.ini" beside the module
// description file configures instances made by a process that cannot reach the object
// (FORMAT.md).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "abi/htm2_abi.h"

namespace htm2stub {

// What the library emits: "[EPHR_<call> #<n>]" with n counting the instance's calls that
// emit, then, for BandOut, the payload.
struct StartPageCopy {
    tagEPHR_BASE_INFO base{};                            // pointer fields cleared
    std::vector<std::vector<int32_t>> inkGroupInks;      // per ink group
    std::vector<std::vector<int32_t>> inkGroupChannels;  // per ink group
    std::vector<tagEPHR_IMAGE_INFO> images;              // codes pointer cleared
    std::vector<std::vector<int32_t>> imageCodes;
    std::vector<tagEPHR_CONVERT_INFO> converts;  // inks pointer cleared
    std::vector<std::vector<int32_t>> convertInks;
};

struct BandCopy {
    tagEPHR_AREA_INFO area{};
    int32_t bytesPerLine = 0;
    int32_t reserved = 0;
    std::string bytes;  // band lines of the area, bytesPerLine each
};

struct LogEntry {
    std::string name;  // "EPHR_SetValue"
    int sequence = 0;  // position in the instance's log
    EPHR_RESULT result = 0;
    // Scalar arguments after the handle; for EPHR_SetValue id, count, then the integer
    // values (text parameters 418 and 500-505 keep their bytes in raw and text instead).
    std::vector<int32_t> ints;
    std::string text;             // a text value up to its first NUL; the module ini path at creation
    std::string raw;              // EPHR_SetValue value bytes as given
    StartPageCopy page;           // EPHR_StartPage
    std::vector<BandCopy> bands;  // EPHR_BandOut
};

struct PrintMode {
    int32_t index = 0;
    std::map<EPHR_PARAM_ID, std::vector<int32_t>> values;  // 301, 302, 303, 304, 319, 422, 423
};

struct Config {
    std::vector<PrintMode> printModes;
    // Count the fill call of EPHR_EnumPmIndex answers (entries written stay within the
    // caller's buffer); -1 answers the table's size.
    int32_t enumFillCount = -1;
    std::map<EPHR_PARAM_ID, int32_t> getValues{{200, 0}, {201, 0}};
    // Payload of each BandOut: 0 sends the band bytes, else that many pattern bytes.
    int64_t bandOutBytes = 0;
    // Bytes per callback chunk of a BandOut payload; 0 sends it in one chunk.
    int64_t chunkSize = 0;
    std::string logFile;  // written at EPHR_DeleteInstance when not empty
};

struct Injection {
    EPHR_RESULT result = 0;
    int skip = 0;    // calls to let through first
    int times = -1;  // -1: every later call
};

struct Instance {
    EPHR_HANDLE handle = 0;
    std::string moduleIni;
    EPHR_SPOOL_CALLBACK callback = nullptr;
    void* context = nullptr;
    Config config;
    std::map<std::string, Injection> injections;
    std::vector<LogEntry> log;
    int emitted = 0;
    bool jobStarted = false;
    bool jobEnded = false;
    bool inPage = false;
    bool inRepeat = false;
};

class Library {
public:
    // Configuration and injections given to every instance created from now on.
    void SetDefaultConfig(const Config& config);
    void InjectDefault(const std::string& call, Injection injection);
    void Reset();  // forgets instances, logs, counters and defaults

    // Applies to a live instance.
    bool Configure(EPHR_HANDLE handle, const Config& config);
    bool Inject(EPHR_HANDLE handle, const std::string& call, Injection injection);

    int Created() const;
    int Deleted() const;
    std::vector<EPHR_HANDLE> LiveHandles() const;
    EPHR_HANDLE LastHandle() const;  // of the newest instance, 0 when none was made
    // The log of an instance, also after its deletion.
    std::vector<LogEntry> Log(EPHR_HANDLE handle) const;
    // Every output byte of the instance, as its callback received it.
    std::string Output(EPHR_HANDLE handle) const;

    // The library calls; the exported functions forward here.
    EPHR_RESULT CreateInstance(EPHR_HANDLE* instance, const char* moduleIniPath, EPHR_SPOOL_CALLBACK callback,
                               void* context);
    EPHR_RESULT DeleteInstance(EPHR_HANDLE h);
    EPHR_RESULT StartJob(EPHR_HANDLE h);
    EPHR_RESULT EndJob(EPHR_HANDLE h);
    EPHR_RESULT StartPage(EPHR_HANDLE h, tagEPHR_BASE_INFO* base, int32_t imageCount,
                          tagEPHR_IMAGE_INFO* images, int32_t convertCount, tagEPHR_CONVERT_INFO* converts);
    EPHR_RESULT EndPage(EPHR_HANDLE h, int32_t flag);
    EPHR_RESULT BandOut(EPHR_HANDLE h, int32_t mode, tagEPHR_AREA_INFO** areas, int32_t bandCount,
                        tagEPHR_BANDBMP_INFO** bands);
    EPHR_RESULT SetValue(EPHR_HANDLE h, EPHR_PARAM_ID id, void* value, int32_t count);
    EPHR_RESULT GetValue(EPHR_HANDLE h, EPHR_PARAM_ID id, int32_t* value, int32_t* count);
    EPHR_RESULT EnumPmIndex(EPHR_HANDLE h, int32_t* indices, int32_t* count);
    EPHR_RESULT EnumPmInfoID(EPHR_HANDLE h, int32_t pmIndex, int32_t* ids, int32_t* count);
    EPHR_RESULT GetPmInfoValue(EPHR_HANDLE h, int32_t pmIndex, EPHR_PARAM_ID id, void* value, int32_t* count);
    EPHR_RESULT StartRepeatMode(EPHR_HANDLE h);
    EPHR_RESULT DoRepeat(EPHR_HANDLE h);
    EPHR_RESULT EndRepeatMode(EPHR_HANDLE h);

private:
    Instance* Find(EPHR_HANDLE h);
    const Instance* FindAny(EPHR_HANDLE h) const;
    // The call's injected result, 0 when none fires.
    EPHR_RESULT Injected(Instance& inst, const std::string& call);
    LogEntry& Begin(Instance& inst, const char* name);
    void Emit(Instance& inst, const char* name, const std::string& payload = {}, int64_t chunk = 0);

    mutable std::recursive_mutex m_mutex;
    Config m_default;
    std::map<std::string, Injection> m_defaultInjections;
    std::map<EPHR_HANDLE, Instance> m_instances;  // live and deleted
    std::set<EPHR_HANDLE> m_live;
    std::map<EPHR_HANDLE, std::string> m_output;
    EPHR_HANDLE m_next = 0x1000;
    int m_created = 0;
    int m_deleted = 0;
};

// The stand-in's process-wide state (of this copy of the code).
Library& Stub();

// Reads "EPHR_STUB.ini" beside the module description file into config; false when the
// file is absent. Sections [PrintModes] Indices=a,b; [PrintMode.<index>] <id>=v,w;
// [Values] <id>=v; [Output] BandOutBytes, ChunkSize, LogFile.
bool ReadConfigFile(const std::string& moduleIniPath, Config& config);

// Name and function of each export, in resolution order, without the omitted names.
std::vector<std::pair<std::string, void*>> Exports(const std::set<std::string>& omit = {});

}  // namespace htm2stub
