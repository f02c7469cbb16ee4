/*
 * Gets a job's linearization curves from an external library and puts them into the halftoner's
 * lutBank. CHalftone::BuildLuts passes the job's settings to KLNProxy::BuildLut, which checks the
 * file, loads the library, fills a KLNRequest, makes the call and compares the colour layout of
 * the result with the one the job needs. On success sixteen tables come back in four groups of
 * four and are copied into the bank. On failure the result is below 1, the bank is left alone, and
 * libraryFailure or fileFailure, when set, supplies the wording of the ticket's error message.
 */
#include "halftone/core/lin_proxy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "foundation/dynlib.h"
#include "foundation/file_access.h"
#include "foundation/logger.h"
#include "foundation/std_str.h"
#include "halftone/core/halftone.h"
#include "job/ticket_reading.h"
#include "job/vodra_prn.h"

// ---------------------------------------------------------------- logger adapter

void CVodraPrn2ILoggerAdapter::Log(int level, const char* text) {
    // The text goes through "%s" so that a percent sign in it, from a file name for instance, is
    // not taken as a format. Without a job, a logger or a text the message is dropped.
    if (prn && prn->logger && text) prn->logger->Log(static_cast<unsigned>(level), "%s", text);
}

unsigned CVodraPrn2ILoggerAdapter::GetLogLevel() {
    return prn && prn->logger ? prn->logger->GetLogLevel() : 0;
}

void CVodraPrn2ILoggerAdapter::SetLogLevel(unsigned level) {
    if (prn && prn->logger) prn->logger->SetLogLevel(level);
}

bool CVodraPrn2ILoggerAdapter::IsLogged(unsigned level) {
    // Only the low byte of the logger's answer counts, so a result of 0x100 would mean not logged.
    return prn && prn->logger && (prn->logger->IsLogged(level) & 0xff) != 0;
}

CLogger* CVodraPrn2ILoggerAdapter::GetCLogger() {
    return prn ? prn->logger : nullptr;
}

// ---------------------------------------------------------------- helpers

void HelperAddLutTo(KLNTableGroup& group, const uint16_t* values) {
    // values must point to at least kKLNTableSize entries. They are copied, so the group stays
    // valid after the source buffer is gone.
    KLNTable table{};
    std::memcpy(table.data(), values, sizeof(uint16_t) * kKLNTableSize);
    group.push_back(table);
}

// Translates the job's colour mode into the layout number that KLNLayoutForCode also gives, so
// that the two can be compared. Several modes share one layout, 33 and 35 both give 6 for example,
// and an unlisted mode counts as 4.
int KLNLayoutForColorMode(int colorMode) {
    switch (colorMode) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 6:
        case 12:
        case 33:
        case 35:
            return 6;
        case 7:
            return 7;
        case 8:
        case 53:
        case 54:
        case 128:
        case 129:
        case 160:
            return 8;
        case 17:
            return 17;
        case 18:
            return 18;
        case 19:
            return 19;
        case 30:
            return 30;
        case 31:
            return 31;
        case 37:
        case 39:
        case 40:
        case 41:
            return 37;
        case 52:
        case 55:
        case 124:
        case 125:
        case 127:
            return 38;
        default:
            return 4;
    }
}

// Translates the library's success code, which is not itself a layout: code 7 means layout 6. An
// unknown code gives 0, which KLNLayoutForColorMode never returns, so BuildLut rejects it as a
// mismatch.
int KLNLayoutForCode(int code) {
    switch (code) {
        case 1:
        case 10:
            return 4;
        case 2:
        case 7:
            return 6;
        case 6:
        case 9:
            return 7;
        case 8:
            return 8;
        case 11:
            return 18;
        case 12:
            return 17;
        case 13:
            return 30;
        case 14:
            return 31;
        case 15:
            return 19;
        case 16:
            return 37;
        case 18:
            return 38;
        case 23:
            return 1;
        case 24:
            return 2;
        default:
            return 0;
    }
}

// The request keeps raw pointers into vccPath, clcPathOut and tables, so these must stay alive and
// unchanged until the library call is over. limits may be rewritten in place.
void FillKLNRequest(KLNRequest& request, double gamma, int inkLimitAll, const std::string& vccPath,
                    int linearizationFlag, int channelsPerPixel, std::vector<int>& limits, int clcJob,
                    int clcNonincremental, const std::string& linPath, int lut16,
                    std::vector<uint16_t*>& tables, std::string& clcPathOut) {
    // Zeroing comes first because later steps fill some fields only conditionally; clcPath stays
    // null unless there is a closed-loop job.
    std::memset(&request, 0, sizeof request);
    // A channel missing from the list reads as 0 here, unlike in the loop for channels from 4 on.
    auto limit = [&](int c) { return c < static_cast<int>(limits.size()) ? limits[c] : 0; };
    // With 7 to 19 channels the first four limits go to limits0_5 and the rest to limits4_18,
    // shifted by four: channel 4 lands in slot 0 and channel 18 in slot 14. Any other channel
    // count fills the six places of limits0_5 only.
    const bool manyChannels = channelsPerPixel >= 7 && channelsPerPixel <= 19;
    for (int c = 0; c < (manyChannels ? 4 : 6); ++c) request.limits0_5[c] = limit(c);
    if (manyChannels) {
        for (int c = 4; c < channelsPerPixel; ++c) {
            // Channels past the caller's list have no limit: they count as 100 %.
            int value = c < static_cast<int>(limits.size()) ? limits[c] : 10000;
            // Anything outside 1..9999 becomes 10000: 0 and 12000 both do, while 8500 stays.
            if (value < 1 || value > 9999) value = 10000;
            // The corrected value also goes back to the caller's list, but only for channels it
            // has; the list is never extended.
            if (c < static_cast<int>(limits.size())) limits[c] = value;
            request.limits4_18[c - 4] = value;
        }
    }
    request.inkLimitAll = inkLimitAll;
    request.gamma = gamma;
    request.vccPath = vccPath.empty() ? nullptr : vccPath.c_str();
    // The table list is handed over as begin, end and end of capacity, so tables must not grow
    // after this point or all three would dangle.
    request.tablesBegin = tables.data();
    request.tablesEnd = tables.data() + tables.size();
    request.tablesCap = tables.data() + tables.capacity();
    request.linearizationFlag = linearizationFlag;
    clcPathOut.clear();
    if (clcJob != 0) {
        // The calibration file is sought beside the linearization file, with either kind of slash:
        // "/jobs/a.lin" gives "/jobs/CLCtmp.clc". A path without a slash leaves the bare name.
        const size_t sep = linPath.find_last_of("/\\");
        if (sep != std::string::npos) clcPathOut = linPath.substr(0, sep + 1);
        clcPathOut += "CLCtmp.clc";
        request.clcPath = clcPathOut.c_str();
        // A clcNonincremental above 50 takes the place of clcJob: with clcJob 1, a value of 60
        // sends 60, but 50 sends 1.
        request.clcValue = clcNonincremental > 50 ? clcNonincremental : clcJob;
    }
    request.lut16Flag = lut16 ? 16 : 0;
}

// ---------------------------------------------------------------- KLNProxy

bool KLNProxy::LoadDLL() {
    const std::string base = folder.empty() ? ExecutableFolder() : folder;
    hLibrary = LoadLibrary((base + "/" + kKLNLibraryName).c_str());
    // Reset before any check, so that a failed load cannot leave the pointer or the failure text
    // of an earlier one.
    m_pKLNInterface = nullptr;
    libraryFailure.clear();
    if (!hLibrary) {
        Error("KLNProxy::LoadDLL('kln.dll'): Dynamic Library could not be loaded!");
        // The failure texts are written as the end of a sentence: CHalftone::BuildLuts puts the
        // library's name and folder in front of them.
        libraryFailure = "could not be loaded";
        return false;
    }
    auto entry = reinterpret_cast<GetKLNInterfaceFn>(GetProcAddress(hLibrary, kKLNEntryName));
    if (!entry) {
        Error(
            "KLNProxy::LoadDLL(): Dynamic library could be loaded, but entry point "
            "'GetKLNInterface' could not be found!");
        libraryFailure = "has no entry point 'GetKLNInterface'";
        return false;
    }
    m_pKLNInterface = entry();
    if (!m_pKLNInterface) {
        Error(
            "KLNProxy::LoadDLL(): Dynamic library could be loaded, and entry point "
            "'GetKLNInterface' was found, but when calling it, NULL got returned!");
        libraryFailure = "gave no function table";
        return false;
    }
    return true;
}

// Returns a clause to follow the quoted path. The checks go from missing to unreadable to empty,
// and only a file that passes them all is said to be refused by the library, with its code. errno
// is read straight after the call that set it.
std::string DescribeLinearizationFailure(const std::string& path, int code, bool withSize) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
    if (!S_ISREG(st.st_mode)) return "is not a regular file";
    // stat succeeds on a file whose contents the process may not read, so read permission needs
    // its own test.
    if (::access(path.c_str(), R_OK) != 0)
        return std::string("cannot be read (") + std::strerror(errno) + ")";
    if (st.st_size == 0) return "is empty";
    CStdStr<char> size;
    if (withSize) size.Fmt("(%lld bytes) ", static_cast<long long>(st.st_size));
    CStdStr<char> text;
    text.Fmt(
        "%swas refused by the linearization library (error %d): it is not a linearization file the "
        "library can read",
        size.c_str(), code);
    return text.c_str();
}

// Returns the library's code, 1 or more, on success. Its own failures are -6 for a file that may
// not be handed on, -3 for a library that did not load, -4 for a missing function and -5 for the
// wrong colour layout; a library code below 1 is passed through. The groups are changed only on
// success.
int KLNProxy::BuildLut(double gamma, int inkLimitAll, const std::string& vccPath, int linearizationFlag,
                       int channelsPerPixel, std::vector<int>& limits, int clcJob, int clcNonincremental,
                       const std::string& linPath, int colorMode, KLNTableGroup& group1,
                       KLNTableGroup& group2, KLNTableGroup& group3, KLNTableGroup& group4, int lut16) {
    // The library opens the file by its path, blocking and able to take a terminal: a FIFO, a
    // device or a terminal planted under the name never reaches it.
    fileFailure.clear();
    if (file_access::FileStatus status; !file_access::MayHandToLibrary(linPath, status)) {
        fileFailure = status.reason;
        CStdStr<char> text;
        text.Fmt("KLNProxy::BuildLut: linearization file \"%s\" %s", LogText(linPath).c_str(),
                 fileFailure.c_str());
        Error(text.c_str());
        return -6;
    }
    // The library stays loaded for the life of the process; each load only counts a reference.
    if (!LoadDLL()) return -3;

    // storage owns the tables and the pointer list refers into it, so storage must not be resized
    // before the results are copied out. The copying below reads entries 0 to 15.
    std::vector<KLNTable> storage(kKLNTableCount, KLNTable{});
    std::vector<uint16_t*> tables;
    tables.reserve(kKLNTableCount);
    for (KLNTable& t : storage) tables.push_back(t.data());
    KLNRequest request;
    std::string clcPath;
    FillKLNRequest(request, gamma, inkLimitAll, vccPath, linearizationFlag, channelsPerPixel, limits, clcJob,
                   clcNonincremental, linPath, lut16, tables, clcPath);
    // The closed-loop calibration file lies beside the linearization file and the library opens
    // it by name as well: a FIFO, a device or a terminal there is not handed on, and the tables are
    // built without closed-loop calibration.
    if (file_access::FileStatus status; request.clcPath && !file_access::MayHandToLibrary(clcPath, status)) {
        CStdStr<char> text;
        text.Fmt("KLNProxy::BuildLut: closed-loop calibration file \"%s\" %s; linearizing without it",
                 LogText(clcPath).c_str(), status.reason.c_str());
        Error(text.c_str());
        // Path and value are cleared together, which puts the request back to what FillKLNRequest
        // makes when there is no closed-loop job.
        request.clcPath = nullptr;
        request.clcValue = 0;
    }

    if (!m_pKLNInterface->BuildLut) {
        Error("KLNProxy::BuildLut(): m_pKLNInterface!=NULL, but m_pKLNInterface->BuildLut==NULL!");
        libraryFailure = "has no BuildLut function";
        return -4;
    }
    const int code = m_pKLNInterface->BuildLut(linPath.c_str(), &request);
    if (code < 1) {
        CStdStr<char> text;
        text.Fmt("KLNProxy::BuildLut: BuildLut failed with error %d", code);
        Error(text.c_str());
        // Name the file and say what is wrong with it: the library's code alone tells the user
        // neither which file to look at nor what to mend.
        CStdStr<char> file;
        if (linPath.empty())
            file = "KLNProxy::BuildLut: no linearization file named";
        else
            file.Fmt("KLNProxy::BuildLut: linearization file \"%s\" %s", LogText(linPath).c_str(),
                     DescribeLinearizationFailure(linPath, code, true).c_str());
        Error(file.c_str());
        return code;
    }
    // A successful call can still bring curves for other inks. Colour mode 33 needs layout 6,
    // which codes 2 and 7 give; code 1 gives 4 and ends in -5.
    const int needed = KLNLayoutForColorMode(colorMode);
    const int produced = KLNLayoutForCode(code);
    if (needed != produced) {
        // Modes 37, 39, 40 and 41 need layout 37; getting 4 instead has its own message, which
        // points to the library's version.
        if (needed == 37 && produced == 4) {
            Error(
                "KLNProxy::BuildLuts: invalid KLN linearization mode CLIN_ (expected RGB get "
                "CMYK). Please update KLN.dll");
        } else {
            CStdStr<char> text;
            text.Fmt("KLNProxy::BuildLuts: invalid KLN linearization mode CLIN_ (expected %d get %d)", needed,
                     produced);
            Error(text.c_str());
        }
        return -5;
    }
    KLNTableGroup* groups[4] = {&group1, &group2, &group3, &group4};
    for (int g = 0; g < 4; ++g) {
        groups[g]->clear();
        // Group g takes tables 4g to 4g + 3, so group 2 gets 8 to 11.
        for (int t = 0; t < 4; ++t) HelperAddLutTo(*groups[g], storage[g * 4 + t].data());
    }
    return code;
}

// ---------------------------------------------------------------- CHalftone::BuildLuts

int CHalftone::BuildLuts(CVodraPrn* prn) {
    if (!prn) return -1;
    CVodraPrn2ILoggerAdapter adapter(prn);
    KLNProxy proxy(&adapter, prn->applicationFolder);
    // Works on a copy because FillKLNRequest rewrites out-of-range limits; the job keeps its own
    // values.
    std::vector<int> limits(prn->inkLimits.begin(), prn->inkLimits.end());
    KLNTableGroup groups[4];
    const int result = proxy.BuildLut(prn->gamma, prn->inkLimitAll, prn->visualCorrectionPath,
                                      linearizationFlag, prn->channelsPerPixel, limits, prn->clcJob,
                                      prn->clcNonincremental, prn->linearizationPath, prn->colorMode,
                                      groups[0], groups[1], groups[2], groups[3], bLut16);
    // The user sees the ticket's error message, not the log: a library that could not be had is
    // named there with its folder, a refused file with what is wrong with it.
    if (result < 1 && !proxy.libraryFailure.empty()) {
        const std::string where = prn->applicationFolder.empty() ? std::string("the executable's folder")
                                                                 : "\"" + prn->applicationFolder + "\"";
        const std::string message = std::string("The linearization library ") + kKLNLibraryName + " in " +
                                    where + " (System/Folders/ApplicationFolder) " + proxy.libraryFailure +
                                    "; the job was not opened";
        prn->Log(0, "CHalftone::BuildLuts: %s", LogText(message).c_str());
        if (prn->ticket) ticket_reading::AddJobError(*prn, message);
    } else if (result < 1 && prn->ticket) {
        // The order of the tests matters: a result of -5 has to be caught before
        // DescribeLinearizationFailure, which would say that the library cannot read the file
        // although it did.
        const std::string& path = prn->linearizationPath;
        std::string message;
        // The user is told what is wrong with the file, not its size: the ticket's author may name
        // any file on the host.
        if (path.empty())
            message = "No linearization file named";
        else if (!proxy.fileFailure.empty())
            message = "Linearization file \"" + path + "\" " + proxy.fileFailure;
        else if (result == -5)
            message = "Linearization file \"" + path + "\" is made for another colour mode than the job's";
        else
            message =
                "Linearization file \"" + path + "\" " + DescribeLinearizationFailure(path, result, false);
        ticket_reading::AddJobError(*prn, message);
    }
    if (result > 0) {
        // First bank slot of each group: they fill 0 to 3, 14 to 17, 18 to 21 and 22 to 25, and
        // slots 4 to 13 are not written here. lutBank therefore needs at least 26 tables, and
        // kLutSize must not exceed the length of a KLNTable.
        static constexpr int kBankStart[4] = {0, 14, 18, 22};
        for (int g = 0; g < 4; ++g)
            for (int t = 0; t < 4 && t < static_cast<int>(groups[g].size()); ++t)
                std::memcpy(lutBank[kBankStart[g] + t], groups[g][t].data(), sizeof(uint16_t) * kLutSize);
    }
    return result;
}
