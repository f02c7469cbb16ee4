// Stand-in for a vendor contone driver plug-in. It exports the eight entry points and reports
// everything it is passed as text through the spool callback (contone_report.h, FORMAT.md),
// so that a test reads it back from the host's write capture. Its behaviour is set by an
// optional configuration in the HA file, whose path arrives in the option record. All state
// is per job handle; nothing of the caller's is kept after a call except the spool callback
// and its user data.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "abi/contone_plugin_abi.h"
#include "contone_stub/contone_report.h"

#define CONTONE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The most filler bytes one band may send after its report.
constexpr long kMostFillerBytes = 16L << 20;

using contone_stub::EscapeText;
using contone_stub::Hex8;

struct Config {
    int initJobResult = 0;
    int initPageResult = 0;
    int bandOutResult = 0;
    int bandOut2Result = 0;
    int terminatePageExResult = 0;
    int destroyJobResult = 0;
    bool initJobSilent = false;
    bool bandReport = true;
    std::vector<std::string> firstBandChunks;  // sent before the job's first band report
    std::vector<long> bandFiller;              // filler bytes after band k's report
    std::vector<std::string> unknownKeys;
    std::vector<std::string> badValues;
};

struct Job {
    long serial = 0;
    ContoneSpoolFn spool = nullptr;
    void* user = nullptr;
    Config config;
    long pages = 0;      // InitPage calls
    long bands = 0;      // band calls of the job
    long pageBands = 0;  // band calls since the last InitPage
};

std::atomic<long> g_serial{0};

bool ParseLong(const std::string& text, long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);
    return end != nullptr && *end == '\0';
}

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ','))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

bool ParseHex(const std::string& text, std::string& bytes) {
    if (text.size() % 2 != 0) return false;
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        long v = 0;
        if (!ParseLong("0x" + text.substr(i, 2), v)) return false;
        bytes += static_cast<char>(v);
    }
    return true;
}

Config ReadConfig(const char* path) {
    Config config;
    if (path == nullptr) return config;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::size_t eq = line.find('=');
        const std::string key = line.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        long n = 0;
        bool ok = true;
        int* result = nullptr;
        if (key == "InitJob.result")
            result = &config.initJobResult;
        else if (key == "InitPage.result")
            result = &config.initPageResult;
        else if (key == "BandOut.result")
            result = &config.bandOutResult;
        else if (key == "BandOut2.result")
            result = &config.bandOut2Result;
        else if (key == "TerminatePageEx.result")
            result = &config.terminatePageExResult;
        else if (key == "DestroyJob.result")
            result = &config.destroyJobResult;
        if (result != nullptr) {
            ok = ParseLong(value, n);
            if (ok) *result = static_cast<int>(n);
        } else if (key == "InitJob.silent") {
            ok = ParseLong(value, n);
            config.initJobSilent = n != 0;
        } else if (key == "band.report") {
            ok = ParseLong(value, n);
            config.bandReport = n != 0;
        } else if (key == "first_band.chunks") {
            for (const std::string& hex : SplitCommas(value)) {
                std::string bytes;
                ok = ok && ParseHex(hex, bytes);
                config.firstBandChunks.push_back(bytes);
            }
        } else if (key == "band.filler") {
            for (const std::string& size : SplitCommas(value)) {
                // A filler is a test knob, not plug-in data: held to what a band's bytes can be.
                ok = ok && ParseLong(size, n) && n >= 0 && n <= kMostFillerBytes;
                config.bandFiller.push_back(n);
            }
        } else {
            config.unknownKeys.push_back(key);
        }
        if (!ok) config.badValues.push_back(key);
    }
    return config;
}

class Report {
public:
    explicit Report(const char* kind) { m_text = std::string(contone_stub::kBegin) + kind + "\n"; }
    void Add(const std::string& key, long long value) { m_text += key + "=" + std::to_string(value) + "\n"; }
    void Add(const std::string& key, const std::string& value) { m_text += key + "=" + value + "\n"; }
    void Pointer(const std::string& key, const void* p) { Add(key, p == nullptr ? "null" : "set"); }
    void Text(const std::string& key, const char* p, int32_t length) {
        if (p == nullptr)
            Add(key, "null");
        else
            Add(key, EscapeText(p, length > 0 ? static_cast<std::size_t>(length) : 0));
        Add(key + "Length", length);
    }
    template <typename T>
    void Words(const std::string& key, const T* words, std::size_t n) {
        std::string list;
        for (std::size_t i = 0; i < n; ++i) {
            if (i != 0) list += ',';
            list += std::to_string(words[i]);
        }
        Add(key, list);
    }
    void Rect(const std::string& key, const tagRECT* r) {
        if (r == nullptr) {
            Add(key, "null");
            return;
        }
        Add(key + ".left", r->left);
        Add(key + ".top", r->top);
        Add(key + ".right", r->right);
        Add(key + ".bottom", r->bottom);
    }
    // Rows of the band rectangle (none when its height is not positive) and their CRC.
    void Rows(const std::string& key, const tagRECT* band, int32_t bytesPerLine, const unsigned char* bits) {
        long rows = band != nullptr ? static_cast<long>(band->bottom) - band->top : 0;
        if (rows < 0) rows = 0;
        uint32_t crc = 0;
        if (bits != nullptr && bytesPerLine > 0 && rows > 0 && band->top >= 0)
            crc = contone_stub::Crc32(bits + static_cast<std::size_t>(band->top) * bytesPerLine,
                                      static_cast<std::size_t>(rows) * bytesPerLine);
        Add(key + "rows", rows);
        Add(key + "crc", Hex8(crc));
    }
    void Send(const Job& job) {
        m_text += contone_stub::kEnd;
        Emit(job, m_text);
    }
    static void Emit(const Job& job, const std::string& bytes) {
        if (job.spool == nullptr) return;
        std::vector<char> copy(bytes.begin(), bytes.end());
        job.spool(job.user, copy.empty() ? nullptr : copy.data(), static_cast<uint32_t>(copy.size()));
    }

private:
    std::string m_text;
};

std::string BaseName(const char* path) {
    if (path == nullptr) return "null";
    const std::string text(path);
    const std::size_t slash = text.find_last_of("/\\");
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

void ReportPrintStructure(Report& r, const tagPRTSTRUCT3_11& p) {
    r.Add("prt.version", p.version);
    r.Add("prt.reserved2", p.reserved2);
    r.Add("prt.inputColor", p.inputColor);
    r.Add("prt.familyCode", p.familyCode);
    r.Add("prt.xResolution", p.xResolution);
    r.Add("prt.yResolution", p.yResolution);
    r.Add("prt.printerXResolution", p.printerXResolution);
    r.Add("prt.printerYResolution", p.printerYResolution);
    r.Add("prt.paperWidth", p.paperWidth);
    r.Add("prt.paperHeight", p.paperHeight);
    r.Add("prt.printAreaWidth", p.printAreaWidth);
    r.Add("prt.printAreaHeight", p.printAreaHeight);
    r.Add("prt.imageAreaWidth", p.imageAreaWidth);
    r.Add("prt.imageAreaHeight", p.imageAreaHeight);
    r.Add("prt.leftMargin", p.leftMargin);
    r.Add("prt.topMargin", p.topMargin);
    r.Add("prt.mediaTypeId", p.mediaTypeId);
    r.Add("prt.bitsPerColor", p.bitsPerColor);
    r.Add("prt.reserved68", p.reserved68);
    r.Add("prt.microWeave", p.microWeave);
    r.Add("prt.flags", p.flags);
    r.Add("prt.reserved80", p.reserved80);
    r.Add("prt.paperSource", p.paperSource);
    r.Add("prt.paperSizeId", p.paperSizeId);
    r.Add("prt.allOnes", p.allOnes);
    r.Add("prt.reserved94", p.reserved94);
    r.Add("prt.reserved96", p.reserved96);
    r.Add("prt.familyCode2", p.familyCode2);
    r.Pointer("prt.cutCommand", p.cutCommand);
    r.Add("prt.borderlessExtension", p.borderlessExtension);
    r.Add("prt.reserved112", p.reserved112);
    r.Pointer("prt.mediaOption", p.mediaOption);
    r.Pointer("prt.jobData", p.jobData);
    r.Pointer("prt.trimInfo", p.trimInfo);
    r.Words("prt.reserved128", p.reserved128, 7);
    r.Pointer("prt.whiteInfo", p.whiteInfo);

    if (const tagCUTCOMMAND* c = p.cutCommand) {
        r.Add("cut.version", c->version);
        r.Add("cut.command", c->command);
        r.Add("cut.value0", c->value0);
        r.Add("cut.value1", c->value1);
    }
    if (const tagTRIMINFO* t = p.trimInfo) {
        r.Add("trim.version", t->version);
        r.Add("trim.reserved2", t->reserved2);
        r.Add("trim.printAreaWidth", t->printAreaWidth);
        r.Add("trim.printAreaHeight", t->printAreaHeight);
        r.Add("trim.imageAreaWidth", t->imageAreaWidth);
        r.Add("trim.imageAreaHeight", t->imageAreaHeight);
        r.Add("trim.reserved20", t->reserved20);
        r.Add("trim.reserved24", t->reserved24);
    }
    if (const tagMEDIAOPT* m = p.mediaOption) {
        r.Add("mediaopt.Version", m->Version);
        r.Add("mediaopt.reserved2", m->reserved2);
        r.Add("mediaopt.Flags", m->Flags);
        r.Add("mediaopt.ColorDensity", m->ColorDensity);
        r.Add("mediaopt.MediaAdjust", m->MediaAdjust);
        r.Add("mediaopt.reserved14", m->reserved14);
        r.Add("mediaopt.VacuumPower", m->VacuumPower);
        r.Add("mediaopt.reserved20", m->reserved20);
        r.Add("mediaopt.DryTime", m->DryTime);
    }
    if (const tagWHITEINFO* w = p.whiteInfo) {
        r.Add("white.fixed0", w->fixed0);
        r.Add("white.fixed1", w->fixed1);
        r.Add("white.bandFormat", w->bandFormat);
        r.Add("white.fixed3", w->fixed3);
        r.Add("white.underWhite", w->underWhite);
    }
    if (const tagJOBDATA_5* j = p.jobData) {
        r.Add("jobdata.version", j->version);
        r.Add("jobdata.reserved2", j->reserved2);
        if (j->options == nullptr) {
            r.Add("jobdata.options", "null");
        } else {
            std::string hex;
            for (int32_t i = 0; i < j->optionCount && i < 256; ++i) {
                char b[3];
                std::snprintf(b, sizeof b, "%02x", j->options[i]);
                hex += b;
            }
            r.Add("jobdata.options", hex);
        }
        r.Add("jobdata.optionCount", j->optionCount);
        r.Text("jobdata.userName", j->userName, j->userNameLength);
        r.Text("jobdata.jobName", j->jobName, j->jobNameLength);
        r.Text("jobdata.platform", j->platform, j->platformLength);
        r.Add("jobdata.reserved36", j->reserved36);
        r.Add("jobdata.reserved40", j->reserved40);
        r.Text("jobdata.vendor", j->vendor, j->vendorLength);
        r.Text("jobdata.osVersion", j->osVersion, j->osVersionLength);
        r.Text("jobdata.mediaName", j->mediaName, j->mediaNameLength);
        r.Add("jobdata.reserved68", j->reserved68);
        r.Add("jobdata.reserved72", j->reserved72);
    }
}

void AfterBandReport(Job& job) {
    const std::size_t k = static_cast<std::size_t>(job.bands);
    if (k < job.config.bandFiller.size() && job.config.bandFiller[k] > 0)
        Report::Emit(job, std::string(static_cast<std::size_t>(job.config.bandFiller[k]),
                                      static_cast<char>(contone_stub::kFillerByte)));
    ++job.bands;
    ++job.pageBands;
}

void BeforeBandReport(const Job& job) {
    if (job.bands != 0) return;
    for (const std::string& chunk : job.config.firstBandChunks) Report::Emit(job, chunk);
}

}  // namespace

CONTONE_EXPORT int32_t InitJob(void** handle, tagPRTSTRUCT3* prt, tagOPTION* option) {
    if (handle == nullptr || prt == nullptr || option == nullptr) return -1;
    Job* job = new Job;
    job->serial = ++g_serial;
    job->spool = option->spool;
    job->user = option->spoolUser;
    job->config = ReadConfig(option->haPath);
    const int32_t result = job->config.initJobResult;
    if (!job->config.initJobSilent) {
        Report r("InitJob");
        r.Add("handle", job->serial);
        r.Add("result", result);
        ReportPrintStructure(r, *prt);
        r.Add("opt.haFile", BaseName(option->haPath));
        r.Add("opt.umwFile", BaseName(option->umwPath));
        r.Add("opt.optionValue", option->optionValue);
        r.Pointer("opt.spoolUser", option->spoolUser);
        for (const std::string& key : job->config.unknownKeys) r.Add("config.unknown", key);
        for (const std::string& key : job->config.badValues) r.Add("config.bad", key);
        r.Send(*job);
    }
    if (result < 0) {
        delete job;
        return result;
    }
    *handle = job;
    return result;
}

CONTONE_EXPORT int32_t InitPage(void* handle, tagHTSTRUCT3* page) {
    Job* job = static_cast<Job*>(handle);
    if (job == nullptr || page == nullptr) return -1;
    ++job->pages;
    job->pageBands = 0;
    Report r("InitPage");
    r.Add("handle", job->serial);
    r.Add("page", job->pages);
    r.Add("result", job->config.initPageResult);
    r.Add("page.version", page->version);
    r.Add("page.reserved2", page->reserved2);
    r.Add("page.colorType", page->colorType);
    r.Add("page.reserved8", page->reserved8);
    r.Add("page.halftoneMode", page->halftoneMode);
    r.Words("page.reserved16", page->reserved16, 6);
    r.Add("page.halftoneVersion", page->halftoneVersion);
    r.Words("page.reserved44", page->reserved44, 9);
    r.Send(*job);
    return job->config.initPageResult;
}

CONTONE_EXPORT int32_t BandOut(void* handle, const tagRECT* band, tagBANDBMP* bitmap, tagBANDBMP* second,
                               const tagRECT* page, tagOSDEP3* scratch) {
    Job* job = static_cast<Job*>(handle);
    if (job == nullptr) return -1;
    BeforeBandReport(*job);
    if (job->config.bandReport) {
        Report r("BandOut");
        r.Add("handle", job->serial);
        r.Add("page", job->pages);
        r.Add("band", job->bands);
        r.Add("pageBand", job->pageBands);
        r.Rect("band", band);
        r.Rect("page", page);
        if (bitmap == nullptr) {
            r.Add("bitmap", "null");
        } else {
            r.Add("bitmap.bytesPerLine", bitmap->bytesPerLine);
            r.Pointer("bitmap.bits", bitmap->bits);
            r.Rows("", band, bitmap->bytesPerLine, bitmap->bits);
        }
        r.Pointer("second", second);
        if (scratch != nullptr)
            r.Words("scratch", scratch->words, 3);
        else
            r.Add("scratch", "null");
        r.Add("result", job->config.bandOutResult);
        r.Send(*job);
    }
    AfterBandReport(*job);
    return job->config.bandOutResult;
}

#ifndef CONTONE_STUB_NO_BANDOUT2
CONTONE_EXPORT int32_t BandOut2(void* handle, int32_t count, tagBANDDATAINFO* const* list,
                                tagOSDEP3* scratch) {
    Job* job = static_cast<Job*>(handle);
    if (job == nullptr) return -1;
    BeforeBandReport(*job);
    if (job->config.bandReport) {
        Report r("BandOut2");
        r.Add("handle", job->serial);
        r.Add("page", job->pages);
        r.Add("band", job->bands);
        r.Add("pageBand", job->pageBands);
        r.Add("count", count);
        for (int32_t i = 0; list != nullptr && i < count && i < 16; ++i) {
            const std::string key = "rec" + std::to_string(i) + ".";
            const tagBANDDATAINFO* d = list[i];
            if (d == nullptr) {
                r.Add(key + "record", "null");
                continue;
            }
            r.Add(key + "version", d->version);
            r.Rect(key + "page", &d->page);
            r.Rect(key + "band", &d->band);
            r.Add(key + "bytesPerLine", d->bytesPerLine);
            r.Pointer(key + "bits", d->bits);
            r.Rows(key, &d->band, d->bytesPerLine, d->bits);
        }
        if (scratch != nullptr)
            r.Words("scratch", scratch->words, 3);
        else
            r.Add("scratch", "null");
        r.Add("result", job->config.bandOut2Result);
        r.Send(*job);
    }
    AfterBandReport(*job);
    return job->config.bandOut2Result;
}
#endif

CONTONE_EXPORT int32_t TerminatePageEx(void* handle, tagTPINFOSTRUCT* info) {
    Job* job = static_cast<Job*>(handle);
    if (job == nullptr) return -1;
    Report r("TerminatePageEx");
    r.Add("handle", job->serial);
    r.Add("page", job->pages);
    r.Add("pageBands", job->pageBands);
    if (info == nullptr) {
        r.Add("info", "null");
    } else {
        r.Add("info.version", info->version);
        r.Add("info.reserved2", info->reserved2);
        r.Add("info.reserved4", info->reserved4);
    }
    r.Add("result", job->config.terminatePageExResult);
    r.Send(*job);
    return job->config.terminatePageExResult;
}

CONTONE_EXPORT int32_t DestroyJob(void* handle) {
    Job* job = static_cast<Job*>(handle);
    if (job == nullptr) return -1;
    const int32_t result = job->config.destroyJobResult;
    Report r("DestroyJob");
    r.Add("handle", job->serial);
    r.Add("pages", job->pages);
    r.Add("bands", job->bands);
    r.Add("result", result);
    r.Send(*job);
    delete job;
    return result;
}

// Never called by the module; present because the loader binds only plug-ins that have them.
CONTONE_EXPORT int32_t TerminatePage(void* handle) {
    return handle == nullptr ? -1 : 0;
}

#ifndef CONTONE_STUB_NO_RESETJOB
CONTONE_EXPORT int32_t ResetJob(void* handle) {
    return handle == nullptr ? -1 : 0;
}
#endif
