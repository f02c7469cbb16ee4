// Binding to the printer vendor's HTM2 halftone library for one printer model. The model's
// bundle is loaded once per process and shared by every binding for its path; each call is
// checked (an instance exists, the entry point was found) and keeps a readable last error.
#pragma once

#include <map>
#include <string>

#include "abi/htm2_abi.h"
#include "backend/surecolor/bundle_loader.h"

// Codes of the binding's own, besides the library's.
inline constexpr EPHR_RESULT kHTM2NoInstance = 0x0A000000;
inline constexpr EPHR_RESULT kHTM2NotLoaded = 0x7F000000;  // entry point missing or no library

// The callback of instances made only to enumerate print modes: ignores the bytes, answers 1.
int32_t SpoolCallback(void* context, signed char* bytes, int32_t length);

class CHTM2LoadLibrary {
public:
    // pluginFolder ends with a slash. For a model without an HTM2 library the last error is
    // "Printer not supported" and nothing is loaded.
    CHTM2LoadLibrary(const char* pluginFolder, int model);
    // Deletes a remaining instance. Whatever the library emits during that late delete is
    // dropped: the owner may already have freed the callback's context.
    ~CHTM2LoadLibrary();
    CHTM2LoadLibrary(const CHTM2LoadLibrary&) = delete;
    CHTM2LoadLibrary& operator=(const CHTM2LoadLibrary&) = delete;

    // 1 when the bundle is there (whatever entry points it has), 0 when it cannot be loaded.
    int InitializeLibrary();

    // Each answers the library's result, kHTM2NoInstance ("HTM2 Handle is NULL") without an
    // instance, kHTM2NotLoaded ("<name> is NULL") when the entry point is missing.
    EPHR_RESULT CreateInstance(EPHR_SPOOL_CALLBACK callback, void* context);
    // From now on the library's output is dropped instead of reaching the callback; for an
    // owner that frees the callback's context while the instance may still emit.
    void DetachCallback();
    EPHR_RESULT DeleteInstance();  // the instance is cleared only when the library answers 0
    EPHR_RESULT StartJob();
    EPHR_RESULT EndJob();
    EPHR_RESULT StartPage(tagEPHR_BASE_INFO* base, int32_t imageCount, tagEPHR_IMAGE_INFO* images,
                          int32_t convertCount, tagEPHR_CONVERT_INFO* converts);
    EPHR_RESULT EndPage(int32_t flag);
    EPHR_RESULT BandOut(int32_t mode, tagEPHR_AREA_INFO** areas, int32_t bandCount,
                        tagEPHR_BANDBMP_INFO** bands);
    EPHR_RESULT SetValue(EPHR_PARAM_ID id, void* value, int32_t count);
    EPHR_RESULT GetValue(EPHR_PARAM_ID id, int32_t* value, int32_t* count);
    // Size then fill. With a buffer, *count is its capacity on entry and the count answered
    // never exceeds it.
    EPHR_RESULT EnumPmIndex(int32_t* indices, int32_t* count);
    EPHR_RESULT GetPmInfoValue(int32_t pmIndex, EPHR_PARAM_ID id, void* value, int32_t* count);
    EPHR_RESULT StartRepeatMode();
    EPHR_RESULT DoRepeat();
    EPHR_RESULT EndRepeatMode();

    const std::string& LastError() const { return m_strLastError; }
    bool IsLoaded() const { return m_bLoaded; }
    bool IsSupported() const { return m_bSupported; }
    int Model() const { return m_nModel; }
    EPHR_HANDLE Instance() const { return m_hInstance; }
    const std::string& ModuleIniPath() const { return m_strModuleIniPath; }
    const std::string& BundlePath() const { return m_strBundlePath; }
    const std::string& PluginFolder() const { return m_strPluginFolder; }

    // Bundle path to loaded bundle, for the whole process; entries are never removed.
    static std::map<std::string, void*> m_PluginMap;

private:
    template <class Fn, class... Args>
    EPHR_RESULT Call(Fn fn, const char* missingText, const char* errorFormat, Args... args);
    void SetError(const char* format, EPHR_RESULT result);

    bool m_bLoaded = false;
    std::string m_strLastError;
    int m_nModel = 0;
    bool m_bSupported = false;
    void* m_hBundle = nullptr;
    EPHR_HANDLE m_hInstance = 0;
    std::string m_strModuleIniPath;
    std::string m_strBundlePath;
    std::string m_strPluginFolder;
    PFN_EPHR_CreateInstance m_createInstance = nullptr;
    PFN_EPHR_DeleteInstance m_deleteInstance = nullptr;
    PFN_EPHR_StartJob m_startJob = nullptr;
    PFN_EPHR_EndJob m_endJob = nullptr;
    PFN_EPHR_StartPage m_startPage = nullptr;
    PFN_EPHR_EndPage m_endPage = nullptr;
    PFN_EPHR_BandOut m_bandOut = nullptr;
    PFN_EPHR_SetValue m_setValue = nullptr;
    PFN_EPHR_GetValue m_getValue = nullptr;
    PFN_EPHR_EnumPmIndex m_enumPmIndex = nullptr;
    PFN_EPHR_EnumPmInfoID m_enumPmInfoID = nullptr;
    PFN_EPHR_GetPmInfoValue m_getPmInfoValue = nullptr;
    PFN_EPHR_StartRepeatMode m_startRepeatMode = nullptr;
    PFN_EPHR_DoRepeat m_doRepeat = nullptr;
    PFN_EPHR_EndRepeatMode m_endRepeatMode = nullptr;
    BundleLoader& m_loader;
    // The owner's callback and context; the library calls ForwardSpool with the binding.
    EPHR_SPOOL_CALLBACK m_ownerCallback = nullptr;
    void* m_ownerContext = nullptr;
    static int32_t ForwardSpool(void* binding, signed char* bytes, int32_t length);
};
