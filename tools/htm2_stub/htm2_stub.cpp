#include "htm2_stub.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace htm2stub {

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

std::string Trim(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return {};
    const auto end = s.find_last_not_of(" \t\r");
    return s.substr(begin, end - begin + 1);
}

std::vector<int32_t> ParseInts(const std::string& text) {
    std::vector<int32_t> values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        item = Trim(item);
        if (!item.empty()) values.push_back(static_cast<int32_t>(std::stoll(item, nullptr, 0)));
    }
    return values;
}

// Parameters whose value is a zero-filled text buffer of count bytes; all others are integers.
bool IsTextParam(EPHR_PARAM_ID id) {
    return id == 418 || id == 500 || id == 501 || id == 502 || id == 503 || id == 505;
}

std::vector<int32_t> CopyInts(const int32_t* values, int32_t count) {
    if (values == nullptr || count <= 0) return {};
    return std::vector<int32_t>(values, values + count);
}

void WriteLog(const Instance& inst) {
    std::ofstream out(inst.config.logFile, std::ios::app);
    if (!out) return;
    for (const LogEntry& e : inst.log) {
        out << inst.handle << ' ' << e.sequence << ' ' << e.name << " result=" << e.result;
        for (int32_t v : e.ints) out << ' ' << v;
        if (!e.text.empty()) out << " text=" << e.text;
        for (const BandCopy& b : e.bands)
            out << " band=" << b.area.page.top << ':' << b.area.page.bottom << '/' << b.bytesPerLine;
        out << '\n';
    }
}

}  // namespace

Library& Stub() {
    static Library library;
    return library;
}

void Library::SetDefaultConfig(const Config& config) {
    Lock lock(m_mutex);
    m_default = config;
}

void Library::InjectDefault(const std::string& call, Injection injection) {
    Lock lock(m_mutex);
    m_defaultInjections[call] = injection;
}

void Library::Reset() {
    Lock lock(m_mutex);
    m_default = Config{};
    m_defaultInjections.clear();
    m_instances.clear();
    m_live.clear();
    m_output.clear();
    m_created = m_deleted = 0;
}

bool Library::Configure(EPHR_HANDLE handle, const Config& config) {
    Lock lock(m_mutex);
    Instance* inst = Find(handle);
    if (inst == nullptr) return false;
    inst->config = config;
    return true;
}

bool Library::Inject(EPHR_HANDLE handle, const std::string& call, Injection injection) {
    Lock lock(m_mutex);
    Instance* inst = Find(handle);
    if (inst == nullptr) return false;
    inst->injections[call] = injection;
    return true;
}

int Library::Created() const {
    Lock lock(m_mutex);
    return m_created;
}

int Library::Deleted() const {
    Lock lock(m_mutex);
    return m_deleted;
}

std::vector<EPHR_HANDLE> Library::LiveHandles() const {
    Lock lock(m_mutex);
    return {m_live.begin(), m_live.end()};
}

EPHR_HANDLE Library::LastHandle() const {
    Lock lock(m_mutex);
    return m_instances.empty() ? 0 : m_instances.rbegin()->first;
}

std::vector<LogEntry> Library::Log(EPHR_HANDLE handle) const {
    Lock lock(m_mutex);
    const Instance* inst = FindAny(handle);
    return inst != nullptr ? inst->log : std::vector<LogEntry>{};
}

std::string Library::Output(EPHR_HANDLE handle) const {
    Lock lock(m_mutex);
    const auto it = m_output.find(handle);
    return it != m_output.end() ? it->second : std::string{};
}

Instance* Library::Find(EPHR_HANDLE h) {
    if (m_live.count(h) == 0) return nullptr;
    return &m_instances[h];
}

const Instance* Library::FindAny(EPHR_HANDLE h) const {
    const auto it = m_instances.find(h);
    return it != m_instances.end() ? &it->second : nullptr;
}

EPHR_RESULT Library::Injected(Instance& inst, const std::string& call) {
    const auto it = inst.injections.find(call);
    if (it == inst.injections.end()) return 0;
    Injection& inj = it->second;
    if (inj.skip > 0) {
        --inj.skip;
        return 0;
    }
    if (inj.times == 0) return 0;
    if (inj.times > 0) --inj.times;
    return inj.result;
}

LogEntry& Library::Begin(Instance& inst, const char* name) {
    LogEntry entry;
    entry.name = name;
    entry.sequence = static_cast<int>(inst.log.size());
    inst.log.push_back(std::move(entry));
    return inst.log.back();
}

void Library::Emit(Instance& inst, const char* name, const std::string& payload, int64_t chunk) {
    std::string header = "[" + std::string(name) + " #" + std::to_string(++inst.emitted) + "]";
    std::string& all = m_output[inst.handle];
    auto send = [&](const char* bytes, std::size_t length) {
        all.append(bytes, length);
        if (inst.callback != nullptr)
            inst.callback(inst.context, reinterpret_cast<signed char*>(const_cast<char*>(bytes)),
                          static_cast<int32_t>(length));
    };
    send(header.data(), header.size());
    const std::size_t step =
        chunk > 0 ? static_cast<std::size_t>(chunk) : std::max<std::size_t>(payload.size(), 1);
    for (std::size_t at = 0; at < payload.size(); at += step)
        send(payload.data() + at, std::min(step, payload.size() - at));
}

EPHR_RESULT Library::CreateInstance(EPHR_HANDLE* instance, const char* moduleIniPath,
                                    EPHR_SPOOL_CALLBACK callback, void* context) {
    Lock lock(m_mutex);
    if (instance == nullptr) return kEPHR_SequenceError;
    Instance inst;
    inst.handle = ++m_next;
    inst.moduleIni = moduleIniPath != nullptr ? moduleIniPath : "";
    inst.callback = callback;
    inst.context = context;
    inst.config = m_default;
    inst.injections = m_defaultInjections;
    ReadConfigFile(inst.moduleIni, inst.config);
    const EPHR_HANDLE handle = inst.handle;
    m_instances[handle] = std::move(inst);
    m_live.insert(handle);
    Instance& live = m_instances[handle];
    LogEntry& entry = Begin(live, "EPHR_CreateInstance");
    entry.text = live.moduleIni;
    const EPHR_RESULT injected = Injected(live, "EPHR_CreateInstance");
    entry.result = injected;
    if (injected != 0) {
        m_live.erase(handle);
        return injected;
    }
    ++m_created;
    *instance = handle;
    Emit(live, "EPHR_CreateInstance");
    return 0;
}

EPHR_RESULT Library::DeleteInstance(EPHR_HANDLE h) {
    Lock lock(m_mutex);
    Instance* inst = Find(h);
    if (inst == nullptr) return kEPHR_NotAllowedNow;
    LogEntry& entry = Begin(*inst, "EPHR_DeleteInstance");
    entry.result = Injected(*inst, "EPHR_DeleteInstance");
    if (entry.result != 0) return entry.result;
    Emit(*inst, "EPHR_DeleteInstance");
    if (!inst->config.logFile.empty()) WriteLog(*inst);
    m_live.erase(h);
    ++m_deleted;
    return 0;
}

EPHR_RESULT Library::StartJob(EPHR_HANDLE h) {
    Lock lock(m_mutex);
    Instance* inst = Find(h);
    if (inst == nullptr) return kEPHR_NotAllowedNow;
    LogEntry& entry = Begin(*inst, "EPHR_StartJob");
    entry.result = inst->jobStarted ? kEPHR_SequenceError : Injected(*inst, "EPHR_StartJob");
    if (entry.result != 0) return entry.result;
    inst->jobStarted = true;
    Emit(*inst, "EPHR_StartJob");
    return 0;
}

EPHR_RESULT Library::EndJob(EPHR_HANDLE h) {
    Lock lock(m_mutex);
    Instance* inst = Find(h);
    if (inst == nullptr) return kEPHR_NotAllowedNow;
    LogEntry& entry = Begin(*inst, "EPHR_EndJob");
    const bool inOrder = inst->jobStarted && !inst->jobEnded && !inst->inPage && !inst->inRepeat;
    entry.result = inOrder ? Injected(*inst, "EPHR_EndJob") : kEPHR_SequenceError;
    if (inOrder) {
        inst->jobEnded = true;
        Emit(*inst, "EPHR_EndJob");
    }
    return entry.result;
}

EPHR_RESULT Library::StartPage(EPHR_HANDLE h, tagEPHR_BASE_INFO* base, int32_t imageCount,
                               tagEPHR_IMAGE_INFO* images, int32_t convertCount,
                               tagEPHR_CONVERT_INFO* converts) {
    Lock lock(m_mutex);
    Instance* inst = Find(h);
    if (inst == nullptr) return kEPHR_NotAllowedNow;
    LogEntry& entry = Begin(*inst, "EPHR_StartPage");
    entry.ints = {imageCount, convertCount};
    StartPageCopy& copy = entry.page;
    if (base != nullptr) {
        copy.base = *base;
        copy.base.inkGroups = nullptr;
        for (int32_t g = 0; base->inkGroups != nullptr && g < base->inkGroupCount; ++g) {
            copy.inkGroupInks.push_back(CopyInts(base->inkGroups[g].inks, base->inkGroups[g].inkCount));
            copy.inkGroupChannels.push_back(
                CopyInts(base->inkGroups[g].channelIndexes, base->inkGroups[g].channelCount));
        }
    }
    for (int32_t i = 0; images != nullptr && i < imageCount; ++i) {
        copy.imageCodes.push_back(CopyInts(images[i].codes, images[i].codeCount));
        copy.images.push_back(images[i]);
        copy.images.back().codes = nullptr;
    }
    for (int32_t i = 0; converts != nullptr && i < convertCount; ++i) {
        copy.convertInks.push_back(CopyInts(converts[i].inks, converts[i].inkCount));
        copy.converts.push_back(converts[i]);
        copy.converts.back().inks = nullptr;
    }
    const bool inOrder = inst->jobStarted && !inst->jobEnded && !inst->inPage;
    entry.result = inOrder ? Injected(*inst, "EPHR_StartPage") : kEPHR_SequenceError;
    if (entry.result != 0) return entry.result;
    inst->inPage = true;
    Emit(*inst, "EPHR_StartPage");
    return 0;
}

EPHR_RESULT Library::EndPage(EPHR_HANDLE h, int32_t flag) {
    Lock lock(m_mutex);
    Instance* inst = Find(h);
    if (inst == nullptr) return kEPHR_NotAllowedNow;
    LogEntry& entry = Begin(*inst, "EPHR_EndPage");
    entry.ints = {flag};
    entry.result = inst->inPage ? Injected(*inst, "EPHR_EndPage") : kEPHR_SequenceError;
    if (!inst->inPage) return entry.result;
    inst->inPage = false;
    Emit(*inst, "EPHR_EndPage");
    return entry.result;
}

EPHR_RESULT Library::BandOut(EPHR_HANDLE h, int32_t mode, tagEPHR_AREA_INFO** areas, int32_t bandCount,
                             tagEPHR_BANDBMP_INFO** bands) {
    Lock lock(m_mutex);
    Instance* inst = Find(h);
    if (inst == nullptr) return kEPHR_NotAllowedNow;
    LogEntry& entry = Begin(*inst, "EPHR_BandOut");
    entry.ints = {mode, bandCount};
    std::string payload;
    for (int32_t b = 0; areas != nullptr && bands != nullptr && b < bandCount; ++b) {
        BandCopy copy;
        if (areas[b] != nullptr) copy.area = *areas[b];
        if (bands[b] != nullptr) {
            copy.bytesPerLine = bands[b]->bytesPerLine;
            copy.reserved = bands[b]->reserved;
            const int64_t lines = std::max(0, copy.area.band.bottom - copy.area.band.top);
            const int64_t length = lines * std::max(0, copy.bytesPerLine);
            if (bands[b]->data != nullptr && length > 0)
                copy.bytes.assign(reinterpret_cast<const char*>(bands[b]->data),
                                  static_cast<std::size_t>(length));
        }
        payload += copy.bytes;
        entry.bands.push_back(std::move(copy));
    }
    entry.result = inst->inPage ? Injected(*inst, "EPHR_BandOut") : kEPHR_SequenceError;
    if (entry.result != 0) return entry.result;
    if (inst->config.bandOutBytes > 0) {
        payload.resize(static_cast<std::size_t>(inst->config.bandOutBytes));
        for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i & 0xFF);
    }
    Emit(*inst, "EPHR_BandOut", payload, inst->config.chunkSize);
    return 0;
}

EPHR_RESULT Library::SetValue(EPHR_HANDLE h, EPHR_PARAM_ID id, void* value, int32_t count) {
    Lock lock(m_mutex);
    Instance* inst = Find(h);
    if (inst == nullptr) return kEPHR_NotAllowedNow;
    LogEntry& entry = Begin(*inst, "EPHR_SetValue");
    entry.ints = {id, count};
    if (value != nullptr && count > 0) {
        const auto* bytes = static_cast<const char*>(value);
        if (IsTextParam(id)) {
            entry.raw.assign(bytes, static_cast<std::size_t>(count));
            entry.text.assign(bytes, strnlen(bytes, static_cast<std::size_t>(count)));
        } else {
            const auto* ints = static_cast<const int32_t*>(value);
            entry.ints.insert(entry.ints.end(), ints, ints + count);
            entry.raw.assign(bytes, static_cast<std::size_t>(count) * sizeof(int32_t));
        }
    }
    entry.result = value != nullptr ? Injected(*inst, "EPHR_SetValue") : kEPHR_SequenceError;
    return entry.result;
}

EPHR_RESULT Library::GetValue(EPHR_HANDLE h, EPHR_PARAM_ID id, int32_t* value, int32_t* count) {
    Lock lock(m_mutex);
    Instance* inst = Find(h);
    if (inst == nullptr) return kEPHR_NotAllowedNow;
    LogEntry& entry = Begin(*inst, "EPHR_GetValue");
    entry.ints = {id, count != nullptr ? *count : -1};
    entry.result = Injected(*inst, "EPHR_GetValue");
    if (entry.result != 0) return entry.result;
    const auto it = inst->config.getValues.find(id);
    if (it == inst->config.getValues.end() || value == nullptr || count == nullptr || *count < 1)
        return entry.result = 0x03000000;
    *value = it->second;
    *count = 1;
    return 0;
}

EPHR_RESULT Library::EnumPmIndex(EPHR_HANDLE h, int32_t* indices, int32_t* count) {
    Lock lock(m_mutex);
    Instance* inst = Find(h);
    if (inst == nullptr) return kEPHR_NotAllowedNow;
    LogEntry& entry = Begin(*inst, "EPHR_EnumPmIndex");
    entry.ints = {indices != nullptr ? 1 : 0, count != nullptr ? *count : -1};
    entry.result = Injected(*inst, "EPHR_EnumPmIndex");
    if (entry.result != 0) return entry.result;
    if (count == nullptr) return entry.result = kEPHR_SequenceError;
    const auto& modes = inst->config.printModes;
    const auto size = static_cast<int32_t>(modes.size());
    if (indices == nullptr) {
        *count = size;
        return entry.result = kEPHR_SizeOnly;
    }
    const int32_t written = std::min(std::max(*count, 0), size);
    for (int32_t i = 0; i < written; ++i) indices[i] = modes[static_cast<std::size_t>(i)].index;
    *count = inst->config.enumFillCount >= 0 ? inst->config.enumFillCount : size;
    return 0;
}

EPHR_RESULT Library::EnumPmInfoID(EPHR_HANDLE h, int32_t pmIndex, int32_t*, int32_t*) {
    Lock lock(m_mutex);
    Instance* inst = Find(h);
    if (inst == nullptr) return kEPHR_NotAllowedNow;
    LogEntry& entry = Begin(*inst, "EPHR_EnumPmInfoID");
    entry.ints = {pmIndex};
    return entry.result = 0x03000000;  // not served
}

EPHR_RESULT Library::GetPmInfoValue(EPHR_HANDLE h, int32_t pmIndex, EPHR_PARAM_ID id, void* value,
                                    int32_t* count) {
    Lock lock(m_mutex);
    Instance* inst = Find(h);
    if (inst == nullptr) return kEPHR_NotAllowedNow;
    LogEntry& entry = Begin(*inst, "EPHR_GetPmInfoValue");
    entry.ints = {pmIndex, id, value != nullptr ? 1 : 0, count != nullptr ? *count : -1};
    entry.result = Injected(*inst, "EPHR_GetPmInfoValue");
    if (entry.result != 0) return entry.result;
    if (count == nullptr) return entry.result = kEPHR_SequenceError;
    const auto& modes = inst->config.printModes;
    const auto mode =
        std::find_if(modes.begin(), modes.end(), [&](const PrintMode& m) { return m.index == pmIndex; });
    if (mode == modes.end()) return entry.result = 0x03000000;
    const auto found = mode->values.find(id);
    if (found == mode->values.end()) return entry.result = 0x03000000;
    const auto size = static_cast<int32_t>(found->second.size());
    if (value == nullptr) {
        *count = size;
        return entry.result = kEPHR_SizeOnly;
    }
    const int32_t written = std::min(std::max(*count, 0), size);
    std::memcpy(value, found->second.data(), static_cast<std::size_t>(written) * sizeof(int32_t));
    *count = written;
    const auto answer = inst->config.fillAnswers.find({pmIndex, id});
    return entry.result = answer != inst->config.fillAnswers.end() ? answer->second : 0;
}

EPHR_RESULT Library::StartRepeatMode(EPHR_HANDLE h) {
    Lock lock(m_mutex);
    Instance* inst = Find(h);
    if (inst == nullptr) return kEPHR_NotAllowedNow;
    LogEntry& entry = Begin(*inst, "EPHR_StartRepeatMode");
    const bool inOrder = inst->jobStarted && !inst->jobEnded && !inst->inPage && !inst->inRepeat;
    entry.result = inOrder ? Injected(*inst, "EPHR_StartRepeatMode") : kEPHR_SequenceError;
    if (entry.result == 0) {
        inst->inRepeat = true;
        Emit(*inst, "EPHR_StartRepeatMode");
    }
    return entry.result;
}

EPHR_RESULT Library::DoRepeat(EPHR_HANDLE h) {
    Lock lock(m_mutex);
    Instance* inst = Find(h);
    if (inst == nullptr) return kEPHR_NotAllowedNow;
    LogEntry& entry = Begin(*inst, "EPHR_DoRepeat");
    const bool inOrder = inst->inRepeat && !inst->inPage;
    entry.result = inOrder ? Injected(*inst, "EPHR_DoRepeat") : kEPHR_SequenceError;
    if (entry.result == 0) Emit(*inst, "EPHR_DoRepeat");
    return entry.result;
}

EPHR_RESULT Library::EndRepeatMode(EPHR_HANDLE h) {
    Lock lock(m_mutex);
    Instance* inst = Find(h);
    if (inst == nullptr) return kEPHR_NotAllowedNow;
    LogEntry& entry = Begin(*inst, "EPHR_EndRepeatMode");
    const bool inOrder = inst->inRepeat && !inst->inPage;
    entry.result = inOrder ? Injected(*inst, "EPHR_EndRepeatMode") : kEPHR_SequenceError;
    if (entry.result == 0) {
        inst->inRepeat = false;
        Emit(*inst, "EPHR_EndRepeatMode");
    }
    return entry.result;
}

bool ReadConfigFile(const std::string& moduleIniPath, Config& config) {
    const auto slash = moduleIniPath.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : moduleIniPath.substr(0, slash + 1);
    std::ifstream in(folder + "EPHR_STUB.ini");
    if (!in) return false;
    std::string line, section;
    std::vector<int32_t> order;
    std::map<int32_t, PrintMode> modes;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = Trim(line.substr(0, eq));
        const std::string value = Trim(line.substr(eq + 1));
        try {
            if (section == "PrintModes" && key == "Indices") {
                order = ParseInts(value);
            } else if (section.rfind("PrintMode.", 0) == 0) {
                const int32_t index = static_cast<int32_t>(std::stol(section.substr(10)));
                modes[index].index = index;
                modes[index].values[static_cast<EPHR_PARAM_ID>(std::stol(key))] = ParseInts(value);
            } else if (section == "Values") {
                config.getValues[static_cast<EPHR_PARAM_ID>(std::stol(key))] =
                    static_cast<int32_t>(std::stoll(value, nullptr, 0));
            } else if (section == "FillAnswers") {
                const auto dot = key.find('.');
                if (dot != std::string::npos)
                    config.fillAnswers[{static_cast<int32_t>(std::stol(key.substr(0, dot))),
                                        static_cast<EPHR_PARAM_ID>(std::stol(key.substr(dot + 1)))}] =
                        static_cast<EPHR_RESULT>(std::stoll(value, nullptr, 0));
            } else if (section == "Output" && key == "BandOutBytes") {
                config.bandOutBytes = std::stoll(value);
            } else if (section == "Output" && key == "ChunkSize") {
                config.chunkSize = std::stoll(value);
            } else if (section == "Output" && key == "LogFile") {
                config.logFile = value;
            }
        } catch (const std::exception&) {
            // a malformed line configures nothing
        }
    }
    if (!order.empty()) {
        config.printModes.clear();
        for (int32_t index : order) {
            PrintMode mode = modes.count(index) ? modes[index] : PrintMode{};
            mode.index = index;
            config.printModes.push_back(std::move(mode));
        }
    }
    return true;
}

namespace {

EPHR_RESULT CreateInstanceFn(EPHR_HANDLE* instance, const char* moduleIniPath, EPHR_SPOOL_CALLBACK callback,
                             void* context) {
    return Stub().CreateInstance(instance, moduleIniPath, callback, context);
}
EPHR_RESULT DeleteInstanceFn(EPHR_HANDLE h) {
    return Stub().DeleteInstance(h);
}
EPHR_RESULT StartJobFn(EPHR_HANDLE h) {
    return Stub().StartJob(h);
}
EPHR_RESULT EndJobFn(EPHR_HANDLE h) {
    return Stub().EndJob(h);
}
EPHR_RESULT StartPageFn(EPHR_HANDLE h, tagEPHR_BASE_INFO* base, int32_t imageCount,
                        tagEPHR_IMAGE_INFO* images, int32_t convertCount, tagEPHR_CONVERT_INFO* converts) {
    return Stub().StartPage(h, base, imageCount, images, convertCount, converts);
}
EPHR_RESULT EndPageFn(EPHR_HANDLE h, int32_t flag) {
    return Stub().EndPage(h, flag);
}
EPHR_RESULT BandOutFn(EPHR_HANDLE h, int32_t mode, tagEPHR_AREA_INFO** areas, int32_t bandCount,
                      tagEPHR_BANDBMP_INFO** bands) {
    return Stub().BandOut(h, mode, areas, bandCount, bands);
}
EPHR_RESULT SetValueFn(EPHR_HANDLE h, EPHR_PARAM_ID id, void* value, int32_t count) {
    return Stub().SetValue(h, id, value, count);
}
EPHR_RESULT GetValueFn(EPHR_HANDLE h, EPHR_PARAM_ID id, int32_t* value, int32_t* count) {
    return Stub().GetValue(h, id, value, count);
}
EPHR_RESULT EnumPmIndexFn(EPHR_HANDLE h, int32_t* indices, int32_t* count) {
    return Stub().EnumPmIndex(h, indices, count);
}
EPHR_RESULT EnumPmInfoIDFn(EPHR_HANDLE h, int32_t pmIndex, int32_t* ids, int32_t* count) {
    return Stub().EnumPmInfoID(h, pmIndex, ids, count);
}
EPHR_RESULT GetPmInfoValueFn(EPHR_HANDLE h, int32_t pmIndex, EPHR_PARAM_ID id, void* value, int32_t* count) {
    return Stub().GetPmInfoValue(h, pmIndex, id, value, count);
}
EPHR_RESULT StartRepeatModeFn(EPHR_HANDLE h) {
    return Stub().StartRepeatMode(h);
}
EPHR_RESULT DoRepeatFn(EPHR_HANDLE h) {
    return Stub().DoRepeat(h);
}
EPHR_RESULT EndRepeatModeFn(EPHR_HANDLE h) {
    return Stub().EndRepeatMode(h);
}

}  // namespace

std::vector<std::pair<std::string, void*>> Exports(const std::set<std::string>& omit) {
    // Each function has exactly the type the module calls it through.
    const PFN_EPHR_CreateInstance createInstance = CreateInstanceFn;
    const PFN_EPHR_DeleteInstance deleteInstance = DeleteInstanceFn;
    const PFN_EPHR_StartJob startJob = StartJobFn;
    const PFN_EPHR_EndJob endJob = EndJobFn;
    const PFN_EPHR_StartPage startPage = StartPageFn;
    const PFN_EPHR_EndPage endPage = EndPageFn;
    const PFN_EPHR_BandOut bandOut = BandOutFn;
    const PFN_EPHR_SetValue setValue = SetValueFn;
    const PFN_EPHR_GetValue getValue = GetValueFn;
    const PFN_EPHR_EnumPmIndex enumPmIndex = EnumPmIndexFn;
    const PFN_EPHR_EnumPmInfoID enumPmInfoID = EnumPmInfoIDFn;
    const PFN_EPHR_GetPmInfoValue getPmInfoValue = GetPmInfoValueFn;
    const PFN_EPHR_StartRepeatMode startRepeatMode = StartRepeatModeFn;
    const PFN_EPHR_DoRepeat doRepeat = DoRepeatFn;
    const PFN_EPHR_EndRepeatMode endRepeatMode = EndRepeatModeFn;
    void* const functions[15] = {
        reinterpret_cast<void*>(createInstance),  reinterpret_cast<void*>(deleteInstance),
        reinterpret_cast<void*>(startJob),        reinterpret_cast<void*>(endJob),
        reinterpret_cast<void*>(startPage),       reinterpret_cast<void*>(endPage),
        reinterpret_cast<void*>(bandOut),         reinterpret_cast<void*>(setValue),
        reinterpret_cast<void*>(getValue),        reinterpret_cast<void*>(enumPmIndex),
        reinterpret_cast<void*>(enumPmInfoID),    reinterpret_cast<void*>(getPmInfoValue),
        reinterpret_cast<void*>(startRepeatMode), reinterpret_cast<void*>(doRepeat),
        reinterpret_cast<void*>(endRepeatMode)};
    std::vector<std::pair<std::string, void*>> exports;
    for (int i = 0; i < 15; ++i)
        if (omit.count(kEPHRNames[i]) == 0) exports.emplace_back(kEPHRNames[i], functions[i]);
    return exports;
}

}  // namespace htm2stub
