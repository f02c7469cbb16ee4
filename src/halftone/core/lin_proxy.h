// The linearization library proxy: loads "kln.dll", packs the job's settings into the table
// request, checks that the table layout the library produced fits the job's colour mode, and
// hands back four groups of four 256-entry tables (CHalftone::BuildLuts copies them into the
// LUT bank). Also the logger adapter through which the proxy reports, and the library loading
// shared with the other callers of the library.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "abi/kln_abi.h"
#include "foundation/dynlib.h"

class CLogger;
class CVodraPrn;

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Log(int level, const char* text) = 0;
    virtual unsigned GetLogLevel() = 0;
    virtual void SetLogLevel(unsigned level) = 0;
    virtual bool IsLogged(unsigned level) = 0;
    virtual CLogger* GetCLogger() = 0;
    virtual void Error(const char* text) = 0;
    virtual void Warning(const char* text) = 0;
    virtual void Info(const char* text) = 0;
    virtual void Verbose(const char* text) = 0;
    virtual void Verbose(const std::string& text) = 0;
    virtual void Detail(const char* text) = 0;
};

// Presents the job driver's logger as an ILogger. The level helpers go through the virtual
// Log, so an adapter that replaces Log receives them too.
class CVodraPrn2ILoggerAdapter : public ILogger {
public:
    explicit CVodraPrn2ILoggerAdapter(CVodraPrn* prn) : prn(prn) {}
    void Log(int level, const char* text) override;
    unsigned GetLogLevel() override;
    void SetLogLevel(unsigned level) override;
    bool IsLogged(unsigned level) override;
    CLogger* GetCLogger() override;
    void Error(const char* text) override { Log(0, text); }
    void Warning(const char* text) override { Log(1000, text); }
    void Info(const char* text) override { Log(2000, text); }
    void Verbose(const char* text) override { Log(3000, text); }
    void Verbose(const std::string& text) override { Verbose(text.c_str()); }
    void Detail(const char* text) override { Log(4000, text); }

    CVodraPrn* prn;
};

using KLNTable = std::array<uint16_t, kKLNTableSize>;
using KLNTableGroup = std::vector<KLNTable>;

// Appends a copy of the 256 values as a new table.
void HelperAddLutTo(KLNTableGroup& group, const uint16_t* values);

// Table layout a job needs for its colour mode, and the layout a library code produces
// (0 for an unknown code).
int KLNLayoutForColorMode(int colorMode);
int KLNLayoutForCode(int code);
// What is wrong with a linearization file the library answered `code` (below 1) for, as the
// rest of a sentence that starts with the file's name: unreadable, not a regular file, empty,
// or the library's code (and, withSize, the file's size: for the log, not for the ticket's
// author, who may name any file on the host).
std::string DescribeLinearizationFailure(const std::string& path, int code, bool withSize);

class KLNProxy {
public:
    KLNProxy(ILogger* logger, std::string folder) : logger(logger), folder(std::move(folder)) {}
    virtual ~KLNProxy() = default;
    KLNProxy(const KLNProxy&) = delete;
    KLNProxy& operator=(const KLNProxy&) = delete;

    // Loads folder + "/kln.dll" (the executable's folder when folder is empty) and asks it for
    // its function table; logs the three load failures. True when the table is there.
    bool LoadDLL();

    // Returns the library's layout code (1..24) on success, the library's own code when it is
    // below 1, -3 without library, -4 without the table entry, -5 when the layout does not fit
    // the colour mode, -6 when the file is refused before the library is loaded (fileFailure).
    // limits: sixteen per-channel limits; out-of-range limits of channels 4.. are replaced by
    // 10000 in it.
    int BuildLut(double gamma, int inkLimitAll, const std::string& vccPath, int linearizationFlag,
                 int channelsPerPixel, std::vector<int>& limits, int clcJob, int clcNonincremental,
                 const std::string& linPath, int colorMode, KLNTableGroup& group1, KLNTableGroup& group2,
                 KLNTableGroup& group3, KLNTableGroup& group4, int lut16);

    ILogger* logger;
    std::string folder;
    void* hLibrary = nullptr;
    KLNInterface* m_pKLNInterface = nullptr;
    // Why the library or its table entry could not be had (empty when it could): results -3 and
    // -4 are also codes the library itself may return, so this tells them apart.
    std::string libraryFailure;
    // Why the linearization file was refused before the library saw it (empty when it was not).
    std::string fileFailure;

private:
    void Error(const char* text) {
        if (logger) logger->Error(text);
    }
};

// Fills the request record of the table entry; exposed so that the record can be checked
// without a library. tables: the sixteen table pointers; clcPathOut keeps the string that
// request.clcPath points to.
void FillKLNRequest(KLNRequest& request, double gamma, int inkLimitAll, const std::string& vccPath,
                    int linearizationFlag, int channelsPerPixel, std::vector<int>& limits, int clcJob,
                    int clcNonincremental, const std::string& linPath, int lut16,
                    std::vector<uint16_t*>& tables, std::string& clcPathOut);
