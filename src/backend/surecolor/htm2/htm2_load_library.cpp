/*
 * Turns a printer model number into the paths of a module ini and a plug-in bundle, loads the
 * bundle and forwards calls to the entry points found in it. Construction does the table lookup,
 * the loading and the symbol lookup; CreateInstance must then yield a handle before the other
 * calls reach the library, because they go through Call, which demands one. Output comes back from
 * the library through ForwardSpool to the owner's callback. Bindings share one process-wide map of
 * loaded bundles under a mutex, while the handle, the function pointers and the last error belong
 * to each binding.
 */
#include "backend/surecolor/htm2/htm2_load_library.h"

#include <cstdio>
#include <type_traits>

#include "foundation/sync.h"

namespace {

struct ModelFiles {
    int model;
    const char* moduleIni;
    const char* bundle;
};

// Rows may share files: 3230 and 3231 name the same bundle, so with one plugin folder they get the
// same map key and one loaded bundle.
constexpr ModelFiles kModelFiles[] = {
    {3210, "HTM2/Mac/EPHR_MODULE_MACUB.ini", "HTM2/Mac/EPHR_KG00.plugin"},
    {3213, "HTM2/Mac/EPHR_MODULE_S50_MACUB.ini", "HTM2/Mac/EPHR_KG02.plugin"},
    {3217, "HTM2/Mac/EPHR_MODULE_S70_MACUB.ini", "HTM2/Mac/EPHR_KG01.plugin"},
    {3230, "HTM2/Mac/EPHR_MODULE_R70_MACUB.ini", "HTM2/Mac/EPHR_KG05.plugin"},
    {3231, "HTM2/Mac/EPHR_MODULE_R70_MACUB.ini", "HTM2/Mac/EPHR_KG05.plugin"},
};

// Guards m_PluginMap: every job's binding looks its bundle up and inserts it under it.
SysLib::MUTEX_INSTANCE& PluginMapMutex() {
    // A function-local static is built on first use, so a binding made during static
    // initialisation still finds a constructed mutex.
    static SysLib::MUTEX_INSTANCE mutex;
    return mutex;
}

// The count a library answers for a buffer of capacity entries: never more than the buffer.
void BoundCount(int32_t* count, int32_t capacity) {
    // With a capacity of 8, an answer of 12 becomes 8 and an answer of -1 becomes 0, so a caller's
    // loop over the count stays inside its buffer.
    if (count == nullptr) return;
    if (*count < 0) *count = 0;
    if (*count > capacity) *count = capacity;
}

}  // namespace

std::map<std::string, void*> CHTM2LoadLibrary::m_PluginMap;

int32_t SpoolCallback(void*, signed char*, int32_t) {
    return 1;
}

CHTM2LoadLibrary::CHTM2LoadLibrary(const char* pluginFolder, int model)
    : m_nModel(model), m_loader(CurrentBundleLoader()) {
    m_strPluginFolder = pluginFolder != nullptr ? pluginFolder : "";
    m_strModuleIniPath = m_strPluginFolder;
    m_strBundlePath = m_strPluginFolder;
    // The loop appends to both paths and does not stop at a match, so a model number may appear in
    // only one row; a second match would add its file names behind the first ones.
    for (const ModelFiles& files : kModelFiles) {
        if (files.model != model) continue;
        m_bSupported = true;
        m_strModuleIniPath += files.moduleIni;
        m_strBundlePath += files.bundle;
    }
    if (!m_bSupported) {
        m_strLastError = "Printer not supported";
        return;
    }
    InitializeLibrary();
}

CHTM2LoadLibrary::~CHTM2LoadLibrary() {
    DetachCallback();
    if (m_hInstance != 0) {
        if (m_deleteInstance == nullptr) {
            m_strLastError = "m_deleteInstance is NULL";
        } else {
            const EPHR_RESULT result = m_deleteInstance(m_hInstance);
            if (result != 0) SetError("Destroy Instance Error(%x)", result);
        }
        // Cleared whatever the library answered, unlike in DeleteInstance, as no later call can
        // try again.
        m_hInstance = 0;
    }
    m_hBundle = nullptr;  // stays loaded and cached for the next job
}

int CHTM2LoadLibrary::InitializeLibrary() {
    try {
        // The lock is held across the load as well as the lookup; otherwise two jobs could both
        // miss the same path and both open the bundle.
        SysLib::MUTEX_LOCK lock(PluginMapMutex());
        const auto cached = m_PluginMap.find(m_strBundlePath);
        if (cached != m_PluginMap.end()) {
            m_hBundle = cached->second;
        } else {
            m_hBundle = m_loader.Open(m_strBundlePath);
            // A failed load is not cached, so the next binding for this path tries again.
            if (m_hBundle != nullptr) m_PluginMap.emplace(m_strBundlePath, m_hBundle);
        }
    } catch (...) {
        m_hBundle = nullptr;  // the cache could not be locked: load nothing
    }
    if (m_hBundle == nullptr) {
        m_strLastError = "Can't load Epson contone plugin";
        return 0;
    }
    auto resolve = [this](auto& slot, const char* name) {
        // decltype(slot) is a reference type here; without removing the reference the cast would
        // not produce a plain function pointer. A null result is no error at this point: Call and
        // CreateInstance test the pointer when it is needed.
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(m_loader.Symbol(m_hBundle, name));
    };
    resolve(m_createInstance, "EPHR_CreateInstance");
    resolve(m_deleteInstance, "EPHR_DeleteInstance");
    resolve(m_startJob, "EPHR_StartJob");
    resolve(m_endJob, "EPHR_EndJob");
    resolve(m_startPage, "EPHR_StartPage");
    resolve(m_endPage, "EPHR_EndPage");
    resolve(m_bandOut, "EPHR_BandOut");
    resolve(m_setValue, "EPHR_SetValue");
    resolve(m_getValue, "EPHR_GetValue");
    resolve(m_enumPmIndex, "EPHR_EnumPmIndex");
    resolve(m_enumPmInfoID, "EPHR_EnumPmInfoID");
    resolve(m_getPmInfoValue, "EPHR_GetPmInfoValue");
    resolve(m_startRepeatMode, "EPHR_StartRepeatMode");
    resolve(m_doRepeat, "EPHR_DoRepeat");
    resolve(m_endRepeatMode, "EPHR_EndRepeatMode");
    m_bLoaded = true;
    return 1;
}

void CHTM2LoadLibrary::SetError(const char* format, EPHR_RESULT result) {
    char text[64];
    // The cast to 32 unsigned bits makes the argument match %x: a result of -1 is shown as
    // ffffffff.
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(static_cast<uint32_t>(result)));
    m_strLastError = text;
}

template <class Fn, class... Args>
EPHR_RESULT CHTM2LoadLibrary::Call(Fn fn, const char* missingText, const char* errorFormat, Args... args) {
    // The handle is tested before the entry point, so when both are absent the answer is
    // kHTM2NoInstance.
    if (m_hInstance == 0) {
        m_strLastError = "HTM2 Handle is NULL";
        return kHTM2NoInstance;
    }
    if (fn == nullptr) {
        m_strLastError = missingText;
        return kHTM2NotLoaded;
    }
    const EPHR_RESULT result = fn(m_hInstance, args...);
    // Without an errorFormat a library failure leaves the last error as it was, and success never
    // clears it. Callers must judge by the result, not by the text.
    if (result != 0 && errorFormat != nullptr) SetError(errorFormat, result);
    return result;
}

EPHR_RESULT CHTM2LoadLibrary::CreateInstance(EPHR_SPOOL_CALLBACK callback, void* context) {
    // The last error keeps the reason the constructor recorded for not loading.
    if (!m_bLoaded) return kHTM2NotLoaded;
    if (m_createInstance == nullptr) {
        m_strLastError = "CreateInstance is NULL";
        return kHTM2NotLoaded;
    }
    // The owner is stored before the library is called, so bytes emitted during creation already
    // reach it.
    m_ownerCallback = callback;
    m_ownerContext = context;
    // The library calls back through the binding, so that the destructor can silence it.
    return m_createInstance(&m_hInstance, m_strModuleIniPath.c_str(), ForwardSpool, this);
}

void CHTM2LoadLibrary::DetachCallback() {
    m_ownerCallback = nullptr;
    m_ownerContext = nullptr;
}

int32_t CHTM2LoadLibrary::ForwardSpool(void* binding, signed char* bytes, int32_t length) {
    auto* self = static_cast<CHTM2LoadLibrary*>(binding);
    if (self == nullptr || self->m_ownerCallback == nullptr) return 1;  // as the ignoring callback
    return self->m_ownerCallback(self->m_ownerContext, bytes, length);
}

EPHR_RESULT CHTM2LoadLibrary::DeleteInstance() {
    const EPHR_RESULT result =
        Call(m_deleteInstance, "m_deleteInstance is NULL", "Destroy Instance Error(%x)");
    // After a failure the handle stays, and the destructor makes another attempt.
    if (result == 0) m_hInstance = 0;
    return result;
}

EPHR_RESULT CHTM2LoadLibrary::StartJob() {
    return Call(m_startJob, "StartJob is NULL", nullptr);
}

EPHR_RESULT CHTM2LoadLibrary::EndJob() {
    return Call(m_endJob, "EndJob is NULL", "End Job Error(%x)");
}

EPHR_RESULT CHTM2LoadLibrary::StartPage(tagEPHR_BASE_INFO* base, int32_t imageCount,
                                        tagEPHR_IMAGE_INFO* images, int32_t convertCount,
                                        tagEPHR_CONVERT_INFO* converts) {
    return Call(m_startPage, "StartPage is NULL", "Start Page Error(%x)", base, imageCount, images,
                convertCount, converts);
}

EPHR_RESULT CHTM2LoadLibrary::EndPage(int32_t flag) {
    return Call(m_endPage, "EndPage is NULL", "End Page Error(%x)", flag);
}

EPHR_RESULT CHTM2LoadLibrary::BandOut(int32_t mode, tagEPHR_AREA_INFO** areas, int32_t bandCount,
                                      tagEPHR_BANDBMP_INFO** bands) {
    return Call(m_bandOut, "BandOut is NULL", "Band Out Error(%x)", mode, areas, bandCount, bands);
}

EPHR_RESULT CHTM2LoadLibrary::SetValue(EPHR_PARAM_ID id, void* value, int32_t count) {
    return Call(m_setValue, "SetValue is NULL", nullptr, id, value, count);
}

EPHR_RESULT CHTM2LoadLibrary::GetValue(EPHR_PARAM_ID id, int32_t* value, int32_t* count) {
    return Call(m_getValue, "GetValue is NULL", nullptr, id, value, count);
}

EPHR_RESULT CHTM2LoadLibrary::EnumPmIndex(int32_t* indices, int32_t* count) {
    // Read before the call, because the library writes its answer into the same variable. With
    // null indices the answer is left unbounded, since it is then the size to allocate. If Call
    // stops early, the count still holds the capacity (16 in, 16 out) though nothing was filled
    // in, so check the result first.
    const int32_t capacity = count != nullptr ? *count : 0;
    const EPHR_RESULT result = Call(m_enumPmIndex, "EnumPmIndex is NULL", nullptr, indices, count);
    if (indices != nullptr) BoundCount(count, capacity);
    return result;
}

EPHR_RESULT CHTM2LoadLibrary::GetPmInfoValue(int32_t pmIndex, EPHR_PARAM_ID id, void* value, int32_t* count) {
    const int32_t capacity = count != nullptr ? *count : 0;
    const EPHR_RESULT result =
        Call(m_getPmInfoValue, "GetPmInfoValue is NULL", nullptr, pmIndex, id, value, count);
    // As in EnumPmIndex, only a call with a buffer is bounded; a size query passes through
    // unchanged.
    if (value != nullptr) BoundCount(count, capacity);
    return result;
}

// The binding does not track repeat mode; keeping the order of start, repeat and end is up to the
// caller.
EPHR_RESULT CHTM2LoadLibrary::StartRepeatMode() {
    return Call(m_startRepeatMode, "StartRepeatMode is NULL", "StartRepeatMode Error(%x)");
}

EPHR_RESULT CHTM2LoadLibrary::DoRepeat() {
    return Call(m_doRepeat, "DoRepeat is NULL", "DoRepeat Error(%x)");
}

EPHR_RESULT CHTM2LoadLibrary::EndRepeatMode() {
    return Call(m_endRepeatMode, "EndRepeatMode is NULL", "EndRepeatMode Error(%x)");
}
