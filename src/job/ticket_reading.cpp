// The job-ticket reading: turns the host's description of one job into the
// settings of the job driver, in a fixed order, stopping at the first setting
// without which the job cannot be printed.
#include "job/ticket_reading.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "foundation/logger.h"
#include "foundation/math_lib.h"
#include "foundation/std_str.h"
#include "foundation/ticket_access.h"
#include "job/visual_correction.h"

namespace {

constexpr int kScopeSystem = CVodraPrnBase::kScopeSystem;
constexpr int kScopeJob = CVodraPrnBase::kScopeJob;
constexpr int kScopeInfo = CVodraPrnBase::kScopeInfo;

// 256 x 256 x 256 entries of R, G, B.
constexpr size_t kCalibrationTableBytes = 256u * 256u * 256u * 3u;

// Largest printer resolution a unit command can express, and largest media side in dots.
constexpr int kMaxPrinterResolution = 65535;
constexpr double kMaxPageDots = INT_MAX / 4;
// Most printed dots or lines made of one raster pixel or line. The highest printer resolution
// over the lowest raster resolution a RIP sends stays far below it; a raster resolution near 0
// would have one line print for hours.
constexpr int kMaxScaleFactor = 100;
// Furthest a margin may reach beyond the edge of the media, in mm. Borderless papers print a few
// millimetres past their edges (at most 5 mm in the media tables); no printer sprays an inch.
constexpr double kMaxOversprayMM = 25.4;

constexpr const char* kVisualCorrectionMessage = "Printer linearization cannot be processed";
constexpr const char* kCroppedInfo = "Image cropped by output device";
constexpr const char* kCroppedError = "Job is larger than print medium size";

const MTICKET_READ* Reader(const CVodraPrnBase& driver) {
    return static_cast<const MTICKET_READ*>(driver.ticket);
}
const MTICKET_MODIFY* Modifier(const CVodraPrnBase& driver) {
    return static_cast<const MTICKET_MODIFY*>(driver.ticket);
}

// A fatal read failure: logged at level 0. The host shows "Process/ErrorMessage" to its users
// and stored workflows compare it, so only the failures made for the user write into it.
int Fail(const CVodraPrnBase& driver, int code, const char* message) {
    driver.Log(0, "%s", message);
    // The user sees the reason without the reader's own name.
    std::string_view shown = message;
    constexpr std::string_view kReader = "CVodraPrn::ReadInfoFromTicket: ";
    if (shown.substr(0, kReader.size()) == kReader) shown.remove_prefix(kReader.size());
    ticket_reading::AddJobError(driver, std::string(shown));
    return code;
}

// A ticket that no print can come of: logged at level 0 and added to the job's error list, so
// the user sees which key and value stopped the job.
int Refuse(const CVodraPrnBase& driver, int code, const std::string& message) {
    driver.Log(0, "CVodraPrn::ReadInfoFromTicket: %s", message.c_str());
    ticket_reading::AddJobError(driver, message);
    return code;
}

// A head height the printer must not receive: logged at level 1000, then raised.
[[noreturn]] void Raise(const CVodraPrnBase& driver, const std::string& message) {
    driver.Log(1000, "%s", message.c_str());
    throw TicketReadFailure(-1, message);
}

bool PathExists(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

std::string BaseName(std::string path) {
    CharSets::DBCS::ReplaceAll(path, '\\', '/');
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// ---------------------------------------------------------------- helpers

namespace ticket_reading {

std::vector<std::string> ReadStrings(const CVodraPrnBase& driver, int scope, int handle, const char* key) {
    std::vector<std::string> values;
    if (driver.ticket != nullptr) Reader(driver)->GetVectorParameter(scope, handle, key, values);
    return values;
}

void WriteStrings(const CVodraPrnBase& driver, int scope, int handle, const char* key,
                  const std::vector<std::string>& values) {
    if (driver.ticket != nullptr) Modifier(driver)->SetVectorParameter(scope, handle, key, values);
}

void AddMessage(const CVodraPrnBase& driver, int handle, const char* key, const std::string& message) {
    if (driver.ticket == nullptr) return;
    std::vector<std::string> list = ReadStrings(driver, kScopeJob, handle, key);
    std::erase(list, message);
    list.push_back(message);
    WriteStrings(driver, kScopeJob, handle, key, list);
}

bool ReadIntVector(const CVodraPrnBase& driver, int scope, int handle, const char* key,
                   std::vector<int>& values) {
    return driver.ticket != nullptr && Reader(driver)->GetVectorParameter(scope, handle, key, values);
}

bool ReadDoubleVector(const CVodraPrnBase& driver, int scope, int handle, const char* key,
                      std::vector<double>& values) {
    return driver.ticket != nullptr && Reader(driver)->GetVectorParameter(scope, handle, key, values);
}

bool ReadIntArray(const CVodraPrnBase& driver, int scope, int handle, const char* key, int* values,
                  int count) {
    return driver.ticket != nullptr && Reader(driver)->GetArrayParameter(scope, handle, key, values, count);
}

bool ReadByteBlock(const CVodraPrnBase& driver, const char* key, std::string& bytes) {
    bytes.clear();
    TICKET_BYTES block{nullptr, 0};
    if (!xGetScalarParameter(driver.ticket, kScopeJob, driver.jobHandle, key, PARAM_TYPE_BYTES, block))
        return false;
    if (block.data != nullptr && block.length > 0)
        bytes.assign(static_cast<const char*>(block.data), block.length);
    return true;
}

bool QueryType(const CVodraPrnBase& driver, const char* key, int& type) {
    return xGetScalarParameter(driver.ticket, kScopeJob, driver.jobHandle, key, PARAM_TYPE_QUERY, type);
}

bool ReadNumber(const CVodraPrnBase& driver, int scope, int handle, const char* key, double& value) {
    double read = 0.0;
    if (!driver.ReadDouble(scope, handle, key, read)) return false;
    if (!std::isfinite(read)) {
        driver.Log(1000, "CVodraPrn::ReadInfoFromTicket: %s is not a number; ignored", key);
        return false;
    }
    value = read;
    return true;
}

bool ReadJobNumber(const CVodraPrnBase& driver, const char* key, double& value) {
    return ReadNumber(driver, kScopeJob, driver.jobHandle, key, value);
}

int TenthsOfMillimetre(double millimetres) {
    const double tenths = std::trunc(10.0 * millimetres + 0.5);
    if (!(tenths > static_cast<double>(INT_MIN))) return INT_MIN;
    if (!(tenths < static_cast<double>(INT_MAX))) return INT_MAX;
    return static_cast<int>(tenths);
}

int LeadingInt(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

bool FileOpens(const std::string& path) {
    file_access::FileStatus ignored;
    return FileOpens(path, ignored);
}

bool FileOpens(const std::string& path, file_access::FileStatus& status) {
    // A name from the ticket may lead to a FIFO or a device: it must not hold the job.
    return file_access::RegularFileOpens(path, status);
}

}  // namespace ticket_reading

using namespace ticket_reading;

// ---------------------------------------------------------------- folders

void GetFolderPath(std::string& folder, MTICKET_ACCESS* ticket, const char* key) {
    folder.clear();
    if (ticket != nullptr)
        static_cast<const MTICKET_READ*>(ticket)->GetParameter(kScopeSystem, 0, key, folder);
    CharSets::DBCS::ReplaceAll(folder, '\\', '/');
    const size_t last = CharSets::DBCS::LastAsciiPos(folder);
    if (last != std::string::npos && folder[last] == '/') folder.erase(last);
}

void CVodraPrnBase::GetPluginFolder() {
    GetFolderPath(pluginFolder, ticket, "System/Folders/ApplicationFolder");
    pluginFolder += "/PlugIns/";
}

// ---------------------------------------------------------------- the read

namespace {

// Keep the files that still exist; rewrite the list when some are gone.
void ReadFilesToDelete(CVodraPrnBase& d) {
    bool missing = false;
    std::string path;
    // As many entries as any vector the host may hand over, so that a host
    // answering every index cannot hold the job.
    for (int index = 0; index < kTicketMaxVectorCount; ++index) {
        if (!Reader(d)->GetParameter(kScopeJob, d.jobHandle, "Output/FilesToDelete", path, index)) break;
        if (PathExists(path))
            d.filesToDelete.insert(path);
        else
            missing = true;
    }
    if (missing)
        WriteStrings(d, kScopeJob, d.jobHandle, "Output/FilesToDelete",
                     std::vector<std::string>(d.filesToDelete.begin(), d.filesToDelete.end()));
}

// Ink limits and gamma.
void ReadInkLimits(CVodraPrnBase& d) {
    if (d.ReadJobInt("Output/Prn/Linearization/TotalInk", d.totalInkPercent)) {
        d.Log(3000, "\tTotal ink limit = %d", d.totalInkPercent);
    } else {
        d.Log(1000, "CVodraPrn::ReadInfoFromTicket: Total ink limit not set; set to 400%%");
        d.totalInkPercent = (d.colorMode >= 120 && d.colorMode <= 122) ? 0 : 400;
    }
    if (!d.ReadJobInt("Output/Prn/Linearization/InkLimit", d.inkLimitAll)) d.inkLimitAll = 100;
    if (!ReadJobNumber(d, "Output/Prn/Linearization/Gamma", d.gamma)) d.gamma = 1.0;
    d.Log(3000, "\tInk limit all = %d", d.inkLimitAll);
    d.Log(3000, "\tGamma = %4.2f", d.gamma);

    const int count = d.channelsPerPixel == 6 ? 6 : d.channelsPerPixel == 7 ? 7 : 4;
    if (!ReadIntArray(d, kScopeJob, d.jobHandle, "Output/Prn/Linearization/InkLimitPerChannel",
                      d.inkLimits.data(), count))
        return;
    static const char* const kCmyk[] = {"\t\tCyan\t\t= %4.2f%%", "\t\tMagenta\t= %4.2f%%",
                                        "\t\tYellow\t= %4.2f%%", "\t\tBlack\t= %4.2f%%"};
    static const char* const kOrangeGreen[] = {"\t\tOrange\t= %4.2f%%", "\t\tGreen\t= %4.2f%%"};
    static const char* const kRgb[] = {"\t\tRed\t= %4.2f%%", "\t\tGreen\t= %4.2f%%", "\t\tBlue\t= %4.2f%%"};
    d.Log(3000, "\tInk limit");
    for (int i = 0; i < 4; ++i) d.Log(3000, kCmyk[i], d.inkLimits[i] / 100.0);
    if (count == 6)
        for (int i = 0; i < 2; ++i) d.Log(3000, kOrangeGreen[i], d.inkLimits[4 + i] / 100.0);
    if (count == 7)
        for (int i = 0; i < 3; ++i) d.Log(3000, kRgb[i], d.inkLimits[4 + i] / 100.0);
}

// The printer calibration, when the ticket asks for it. A table that
// cannot be allocated or read leaves calibration off; the job goes on.
void ReadPrinterCalibrationTable(CVodraPrnBase& d) {
    std::string calibration;
    if (!d.ReadJobString("Output/Prn/Linearization/Printercalibration", calibration) || calibration.empty())
        return;
    d.pCalibrationTable = static_cast<uint8_t*>(std::calloc(kCalibrationTableBytes, 1));
    if (d.pCalibrationTable == nullptr) {
        d.Log(1000,
              "CVodraPrn::ReadInfoFromTicket: no memory for the printer calibration; "
              "printing without calibration");
    } else if (const int result = d.ReadMCCFile(d.pCalibrationTable, std::string(d.linearizationPath));
               result != 0) {
        d.Log(1000,
              "CVodraPrn::ReadInfoFromTicket: printer calibration not read (%d); "
              "printing without calibration",
              result);
        std::free(d.pCalibrationTable);
        d.pCalibrationTable = nullptr;
    }
    d.bCalibration = d.pCalibrationTable != nullptr;
}

// The visual correction. A file that cannot be opened is reported to
// the user; the job goes on without it.
void ReadVisualCorrectionFile(CVodraPrnBase& d) {
    int use = 0;
    if (!d.ReadJobInt("CMM/UseVisualCorrection", use) || use != 1) {
        d.visualCorrectionPath.clear();
        return;
    }
    d.ReadJobString("CMM/VisualCorrection", d.visualCorrectionPath);
    d.Log(3000, "\tLinearisation path = %s", LogText(d.visualCorrectionPath).c_str());

    std::vector<std::string> errors = ReadStrings(d, kScopeJob, d.jobHandle, kErrorMessageKey);
    file_access::FileStatus status;
    if (FileOpens(d.visualCorrectionPath, status)) {
        const size_t prefix = std::strlen(kVisualCorrectionMessage);
        const size_t removed = std::erase_if(errors, [&](const std::string& entry) {
            return entry.compare(0, prefix, kVisualCorrectionMessage) == 0;
        });
        if (removed > 0) WriteStrings(d, kScopeJob, d.jobHandle, kErrorMessageKey, errors);
        const int accepted = ReadVisualCorrection(d.visualCorrection.get(), d.visualCorrectionPath);
        if (accepted != 1 && d.visualCorrection != nullptr)
            d.Log(1000,
                  "CVodraPrn::ReadInfoFromTicket: visual correction file (%s) refused: %s; "
                  "printing without visual correction",
                  LogText(d.visualCorrectionPath).c_str(), d.visualCorrection->ErrorText().c_str());
        d.bVisualCorrection = accepted == 1;
        // The linearization library reads the file by its path: a refused file is not handed on.
        if (accepted != 1) d.visualCorrectionPath.clear();
        return;
    }
    d.Log(3000, "\tCan't open visual correction file (%s)", LogText(d.visualCorrectionPath).c_str());
    if (status.error != file_access::FileError::kMissing)
        d.Log(1000,
              "CVodraPrn::ReadInfoFromTicket: visual correction file (%s) %s; printing without visual "
              "correction",
              LogText(d.visualCorrectionPath).c_str(), status.reason.c_str());
    CStdStr<char> message;
    message.Fmt("%s (%s)", kVisualCorrectionMessage, BaseName(d.visualCorrectionPath).c_str());
    // Reading the same ticket again must not repeat the message.
    std::erase_if(errors, [&](const std::string& entry) {
        return entry == kVisualCorrectionMessage || entry == message.c_str();
    });
    errors.push_back(message);
    WriteStrings(d, kScopeJob, d.jobHandle, kErrorMessageKey, errors);
    d.visualCorrectionPath.clear();
}

// Printer and raster resolutions.
void ReadResolutions(CVodraPrnBase& d) {
    d.resolutionX = 0.0;
    d.resolutionY = 0.0;
    ReadJobNumber(d, "Output/Prn/Printer/ResolutionX", d.resolutionX);
    ReadJobNumber(d, "Output/Prn/Printer/ResolutionY", d.resolutionY);
    int antialiasing = 0;
    int model = 0;
    if (d.ReadJobInt("Output/Prn/Specific/Antialiasing", antialiasing) && antialiasing >= 1 &&
        d.ReadJobInt("Output/Prn/Printer/Model", model) &&
        (model == 3001 || model == 3002 || model == 3004 || model == 3006)) {
        d.resolutionX *= 2.0;
        d.resolutionY *= 2.0;
    }
    d.printerResX = MathLib::RoundToInt(d.resolutionX);
    d.printerResY = MathLib::RoundToInt(d.resolutionY);
    if (d.resolutionX == static_cast<double>(d.printerResX) &&
        d.resolutionY == static_cast<double>(d.printerResY))
        d.Log(3000, "\tResolution = %d x %d dpi", d.printerResX, d.printerResY);
    else
        d.Log(3000, "\tResolution = %.2f x %.2f dpi", d.resolutionX, d.resolutionY);
    if (!ReadJobNumber(d, "Output/Input/RipResolutionX", d.ripResolutionX)) d.ripResolutionX = d.resolutionX;
    if (!ReadJobNumber(d, "Output/Input/RipResolutionY", d.ripResolutionY)) d.ripResolutionY = d.resolutionY;
    d.Log(3000, "\tRip resolution = %.2f x %.2f dpi", d.ripResolutionX, d.ripResolutionY);
}

// Every pixel and margin is measured in the resolution: a job without one (the key missing,
// misspelt or not a number) or with one of 0 dpi or less cannot be laid out.
int CheckResolutions(CVodraPrnBase& d) {
    const struct {
        const char* key;
        int dpi;
    } axes[] = {{"Output/Prn/Printer/ResolutionX", d.printerResX},
                {"Output/Prn/Printer/ResolutionY", d.printerResY}};
    for (const auto& axis : axes) {
        double read = 0.0;
        CStdStr<char> message;
        if (!ReadJobNumber(d, axis.key, read))
            message.Fmt("%s is not set or not a number; the job cannot be printed", axis.key);
        else if (axis.dpi <= 0)
            message.Fmt("%s = %g dpi is not a printable resolution", axis.key, read);
        else
            continue;
        return Refuse(d, -4, message.c_str());
    }
    return 0;
}

// The media size is checked for before the image is laid out on it: a job without one (the key
// missing, misspelt or not a number) is refused naming the key, and never first reported as cropped.
int CheckMediaSizeSet(CVodraPrnBase& d) {
    for (const char* key : {"Output/Prn/Media/Size/Width", "Output/Prn/Media/Size/Height"}) {
        double size = 0.0;
        if (ReadJobNumber(d, key, size)) continue;
        CStdStr<char> message;
        message.Fmt(
            "CVodraPrn::ReadInfoFromTicket: Media width or height not set; this is a fatal error (%s is not "
            "set or not a number)",
            key);
        return Fail(d, -4, message.c_str());
    }
    return 0;
}

// A negative margin is a borderless paper's overspray past the edge of the media and is kept.
// One further out than any printer sprays comes of a wrong media definition: the page format
// grows by it (a kilometre-long page, or an int that wraps) and holding it at some bound would
// move the image without a word, so the job is refused naming the margin. The layout and the
// back-ends read the margins as the ticket holds them, so one that is no number is refused too.
int CheckMarginsBeyondTheEdge(CVodraPrnBase& d) {
    for (const char* key : {"Output/Prn/Media/Margin/Left", "Output/Prn/Media/Margin/Right",
                            "Output/Prn/Media/Margin/Top", "Output/Prn/Media/Margin/Bottom"}) {
        double margin = 0.0;
        if (!d.ReadJobDouble(key, margin)) continue;
        CStdStr<char> message;
        if (!std::isfinite(margin))
            message.Fmt("%s = %g mm is not a margin", key, margin);
        else if (margin < -kMaxOversprayMM)
            message.Fmt("%s = %g mm reaches beyond the edge of the media by more than %g mm", key, margin,
                        kMaxOversprayMM);
        else
            continue;
        return Refuse(d, -4, message.c_str());
    }
    return 0;
}

// The media must be larger than its margins across and down; otherwise nothing of the image
// would fit and the job would only be cropped away.
int CheckMediaAgainstMargins(CVodraPrnBase& d) {
    const struct {
        const char* size;
        const char* first;
        const char* second;
    } sides[] = {
        {"Output/Prn/Media/Size/Width", "Output/Prn/Media/Margin/Left", "Output/Prn/Media/Margin/Right"},
        {"Output/Prn/Media/Size/Height", "Output/Prn/Media/Margin/Top", "Output/Prn/Media/Margin/Bottom"},
    };
    for (const auto& side : sides) {
        double size = 0.0, first = 0.0, second = 0.0;
        // A media size that is missing or not above 0 is refused with the media size below.
        if (!ReadJobNumber(d, side.size, size) || !(size > 0.0)) continue;
        ReadJobNumber(d, side.first, first);
        ReadJobNumber(d, side.second, second);
        if (size - first - second > 0.0) continue;
        CStdStr<char> message;
        message.Fmt("%s = %g mm leaves nothing to print between its margins (%s = %g mm, %s = %g mm)",
                    side.size, size, side.first, first, side.second, second);
        return Refuse(d, -4, message.c_str());
    }
    return 0;
}

// One raster pixel becomes horizontalFactor dots and one raster line verticalRepeat printed
// lines; more than kMaxScaleFactor from one is no print anyone wants.
int CheckScaleFactors(CVodraPrnBase& d) {
    const struct {
        const char* rip;
        const char* printer;
        double ripDpi;
        double dpi;
        int factor;
        const char* made;
    } axes[] = {{"Output/Input/RipResolutionX", "Output/Prn/Printer/ResolutionX", d.ripResolutionX,
                 d.resolutionX, d.horizontalFactor, "dots of each raster pixel"},
                {"Output/Input/RipResolutionY", "Output/Prn/Printer/ResolutionY", d.ripResolutionY,
                 d.resolutionY, d.verticalRepeat, "lines of each raster line"}};
    for (const auto& axis : axes) {
        if (axis.factor <= kMaxScaleFactor) continue;
        CStdStr<char> message;
        message.Fmt("%s = %g dpi would print %d %s at %s = %g dpi; at most %d are printed from one", axis.rip,
                    axis.ripDpi, axis.factor, axis.made, axis.printer, axis.dpi, kMaxScaleFactor);
        return Refuse(d, -4, message.c_str());
    }
    return 0;
}

// Image size and the geometry computed from it. An image without
// pixels or lines cannot be printed (and would divide by zero later).
int ReadImageSize(CVodraPrnBase& d) {
    d.offsetX = 0;
    d.offsetY = 0;
    d.ReadJobInt("Process/OffsetX", d.offsetX);
    d.ReadJobInt("Process/OffsetY", d.offsetY);
    if (!d.ReadJobInt("Process/OutWidthPixel", d.imageWidth) ||
        !d.ReadJobInt("Process/OutHeightPixel", d.imageLines))
        return Fail(d, -3,
                    "CVodraPrn::ReadInfoFromTicket: Width or Height is not set; this is a fatal "
                    "error");
    int footer = 0;
    d.ReadJobInt("Process/FooterHeight", footer);
    const long long lines = static_cast<long long>(d.imageLines) + footer;
    if (d.imageWidth <= 0 || d.imageLines <= 0 || lines <= 0 || lines > INT_MAX) {
        CStdStr<char> message;
        message.Fmt(
            "CVodraPrn::ReadInfoFromTicket: Image size %d x %d (footer %d) is not "
            "printable; this is a fatal error",
            d.imageWidth, d.imageLines, footer);
        return Fail(d, -3, message.c_str());
    }
    d.imageLines = static_cast<int>(lines);
    if (!ReadJobNumber(d, "Output/Prn/Media/Spec/FeedAdjust", d.paperFeedAdjust)) d.paperFeedAdjust = 1.0;
    d.paperFeedAdjustTicket = d.paperFeedAdjust;
    d.Log(3000, "\tPaper feed adjust = %4.4f", d.paperFeedAdjust);
    d.AdjustImageHeight();
    d.SetupScaling();
    if (const int result = CheckScaleFactors(d); result != 0) return result;
    d.AdjustImageSize();
    return 0;
}

// Crop messages; -5 when a cropped job must stop.
int WriteCropMessages(CVodraPrnBase& d) {
    std::vector<std::string> infos = ReadStrings(d, kScopeJob, d.jobHandle, kInfoMessageKey);
    std::vector<std::string> errors = ReadStrings(d, kScopeJob, d.jobHandle, kErrorMessageKey);
    std::erase(infos, std::string(kCroppedInfo));
    std::erase(errors, std::string(kCroppedError));

    const bool cropped = d.bCropping && (static_cast<long long>(d.imageWidth) - d.printableWidth > 1 ||
                                         static_cast<long long>(d.imageLines) - d.printableHeight > 1);
    if (cropped) {
        int flag = 0;
        const bool stepRepeat = d.ReadJobInt("StepRepeat/Active", flag) && flag != 0;
        // Without a child job there is nowhere else to write the list.
        int child = -1;
        const bool hasChild = stepRepeat && d.ReadJobInt("General/ChildIDs", child);
        int stop = 0;
        if (d.ReadJobInt("Workflow/Processing/StopOnCrop", stop) && stop != 0) {
            errors.push_back(kCroppedError);
            WriteStrings(d, kScopeJob, d.jobHandle, kErrorMessageKey, errors);
            if (hasChild) WriteStrings(d, kScopeJob, child, kErrorMessageKey, errors);
            d.Log(0,
                  "CVodraPrn::ReadInfoFromTicket: Image cropped and StopOnCrop flag set, "
                  "aborting...");
            return -5;
        }
        infos.push_back(kCroppedInfo);
        if (hasChild) WriteStrings(d, kScopeJob, child, kInfoMessageKey, infos);
    }
    WriteStrings(d, kScopeJob, d.jobHandle, kInfoMessageKey, infos);
    WriteStrings(d, kScopeJob, d.jobHandle, kErrorMessageKey, errors);
    d.Log(3000, "\twidth x height = %d x %d pixel", d.printWidth, d.printHeight);
    return 0;
}

// Media size and thickness.
int ReadMediaSize(CVodraPrnBase& d, bool& hasThickness) {
    double width = 0.0;
    double height = 0.0;
    const bool hasWidth = ReadJobNumber(d, "Output/Prn/Media/Size/Width", width);
    const bool hasHeight = ReadJobNumber(d, "Output/Prn/Media/Size/Height", height);
    d.mediaThickness = 0.0;
    hasThickness = ReadJobNumber(d, "Output/Prn/Media/MediaThickness", d.mediaThickness);
    d.mediaWidth = TenthsOfMillimetre(width);
    d.mediaHeight = TenthsOfMillimetre(height);
    if (!hasWidth || !hasHeight)
        return Fail(d, -4,
                    "CVodraPrn::ReadInfoFromTicket: Media width or height not set; this is a "
                    "fatal error");
    // The page headers carry the resolution in 16-bit unit fields and the media size in dots in
    // 32-bit fields, and the back-ends add margins and double widths in int: refuse what cannot
    // be held there before any of that arithmetic.
    // A resolution of 0 or less was refused before the layout (CheckResolutions).
    auto resolutionFits = [](int dpi) { return dpi >= 0 && dpi <= kMaxPrinterResolution; };
    if (!resolutionFits(d.printerResX) || !resolutionFits(d.printerResY)) {
        CStdStr<char> message;
        message.Fmt(
            "CVodraPrn::ReadInfoFromTicket: Resolution %d x %d dpi is not printable; this is a fatal error",
            d.printerResX, d.printerResY);
        return Fail(d, -4, message.c_str());
    }
    const double dpi = std::max({d.printerResX, d.printerResY, 1});
    auto fits = [dpi](int tenths) { return tenths > 0 && tenths * dpi / 254.0 <= kMaxPageDots; };
    if (!fits(d.mediaWidth) || !fits(d.mediaHeight)) {
        CStdStr<char> message;
        message.Fmt(
            "CVodraPrn::ReadInfoFromTicket: Media width x height = %g x %g mm is not printable at "
            "%d x %d dpi; this is a fatal error",
            width, height, d.printerResX, d.printerResY);
        return Fail(d, -4, message.c_str());
    }
    d.Log(3000, "\tMedia width x height = %4.2f x %4.2f mm", width, height);
    return 0;
}

// Head height. The media thickness is in millimetres like the head
// heights, so the head-to-media distance is their difference.
int ReadHeadHeight(CVodraPrnBase& d, bool hasThickness) {
    d.headHeightMinMediaAlarm = -1.0;
    d.headHeightMin = 0.0;
    d.headHeightMax = 0.0;
    ReadNumber(d, kScopeInfo, d.modelID, "Output/Prn/Info/Head/HeightMMMinMediaAlarm",
               d.headHeightMinMediaAlarm);
    ReadNumber(d, kScopeInfo, d.modelID, "Output/Prn/Info/Head/HeightMMMin", d.headHeightMin);
    ReadNumber(d, kScopeInfo, d.modelID, "Output/Prn/Info/Head/HeightMMMax", d.headHeightMax);
    if (ReadDoubleVector(d, kScopeInfo, d.modelID, "Output/Prn/Info/Head/HeightMMInSteps", d.headHeightSteps))
        std::erase_if(d.headHeightSteps, [](double step) { return !std::isfinite(step); });

    int use = 0;
    d.bHeadHeight = d.ReadJobInt("Output/Prn/Specific/Head/UseValue", use) && use != 0;
    if (!d.bHeadHeight) {
        d.headHeight = 0.0;
        return 0;
    }
    CStdStr<char> message;
    if (d.headHeightMinMediaAlarm < 0.0)
        Raise(d,
              "\tJobticket contains a head height parameter on a printer without head height "
              "support. Stop.");
    d.headHeight = 0.0;
    ReadJobNumber(d, "Output/Prn/Specific/Head/Height", d.headHeight);
    d.Log(3000, "\tGap/Head Height = [%.4f ]", d.headHeight);
    if (d.headHeight < d.headHeightMin || d.headHeight > d.headHeightMax) {
        message.Fmt("\tGap/Head Height out of bound for this printer = [%.4f , %.4f ]. Stop.",
                    d.headHeightMin, d.headHeightMax);
        Raise(d, message);
    }
    if (!d.headHeightSteps.empty() && std::find(d.headHeightSteps.begin(), d.headHeightSteps.end(),
                                                d.headHeight) == d.headHeightSteps.end()) {
        // The second value names the nearest height the printer offers.
        const double nearest = *std::min_element(
            d.headHeightSteps.begin(), d.headHeightSteps.end(),
            [&](double a, double b) { return std::fabs(a - d.headHeight) < std::fabs(b - d.headHeight); });
        message.Fmt("\tGap/Head Height not available = [%.4fmm, %.4fmm ]. Stop.", d.headHeight, nearest);
        Raise(d, message);
    }
    if (!hasThickness || d.mediaThickness <= 0.0) {
        d.Log(1000, "\tNo Media thickness to check Gap/Head height. Stop");
        return -7;
    }
    const double distance = d.headHeight - d.mediaThickness;
    if (d.headHeightMinMediaAlarm > distance) {
        message.Fmt("Gap/Head to Media distance (%.4fmm) reached minimum. Stop.", distance);
        d.Log(1000, "\t%s", message.c_str());
        return -6;
    }
    return 0;
}

// The host's lines hold "Output/Prn/Printer/InputColorMode" channels a pixel, followed by the
// spot channels when the ticket declares more "Process/Components" (a CMYK raster with white or
// metallic); the scaler and the back-ends step through a line by the components. Fewer
// components than channels would read every pixel after the first from the wrong place.
int CheckRasterChannels(CVodraPrnBase& d) {
    CStdStr<char> message;
    if (d.channelsPerPixel < 1)
        message.Fmt("Output/Prn/Printer/InputColorMode = %d channels a pixel is not a raster",
                    d.channelsPerPixel);
    else if (d.outputComponents < 0 || (d.outputComponents > 0 && d.outputComponents < d.channelsPerPixel))
        message.Fmt(
            "a raster of %d channels a pixel (Output/Prn/Printer/InputColorMode) cannot be printed as %d "
            "components a pixel (Process/Components)",
            d.channelsPerPixel, d.outputComponents);
    else
        return 0;
    return Refuse(d, -3, message.c_str());
}

}  // namespace

int CVodraPrnBase::ReadInfoFromTicket() {
    CVodraPrnBase& d = *this;
    if (ticket == nullptr) return -1;

    // Log level.
    int debugLevel = 1;
    int debugPrn = 1;
    ReadInt(kScopeSystem, 0, "Debug/Level", debugLevel);
    ReadInt(kScopeSystem, 0, "Debug/Prn", debugPrn);
    logLevel = std::max(debugLevel, debugPrn);
    if (logger != nullptr) logger->SetLogLevel(static_cast<unsigned>(std::max(logLevel, 0)));
    Log(3000, "ReadInfoFromTicket start");

    // Folders.
    GetFolderPath(installFolder, ticket, "System/InstallFolder");
    GetFolderPath(applicationFolder, ticket, "System/Folders/ApplicationFolder");
    GetFolderPath(tempFolder, ticket, "System/Folders/Temp");
    GetFolderPath(ramDiskFolder, ticket, "System/Folders/RamDisk");
    if (ramDiskFolder.empty()) GetFolderPath(ramDiskFolder, ticket, "System/Folders/Temp");
    GetFolderPath(printFolder, ticket, "System/Folders/Print");
    GetPluginFolder();

    // Private settings.
    ReadPrivateIni(installFolder + "/ZKPrn.ini");

    // OEM, printer model and colour mode.
    oemID = 0;
    ReadInt(kScopeSystem, 0, "System/OEMID", oemID);
    if (!ReadJobInt("Output/Prn/Printer/Model", modelID))
        return Fail(d, -1, "CVodraPrn::ReadInfoFromTicket: Printer ID not set; this is a fatal error");
    ReadJobString("Output/Prn/Printer/ModelName", modelName);
    ReadJobString("Output/Prn/Printer/OutputColorModeName", colorModeName);
    if (!ReadJobInt("Output/Prn/Printer/OutputColorMode", colorMode)) {
        Log(1000, "CVodraPrn::ReadInfoFromTicket: Output color mode not set; set to CMYKcm");
        colorMode = 6;
    }

    // Files to delete.
    ReadFilesToDelete(d);

    // The linearization file must be made for this printer.
    std::vector<int> printerIDs;
    if (ReadIntVector(d, kScopeJob, jobHandle, "Output/Prn/Info/Manufacturer/PrnID", printerIDs) &&
        std::find(printerIDs.begin(), printerIDs.end(), modelID) == printerIDs.end()) {
        AddJobError(d, "Invalid KLN; Wrong printer ID");
        Log(0, "CVodraPrn::ReadInfoFromTicket: Invalid KLN; printer ID of job != printer ID in KLN");
        return -1;
    }

    // Input format.
    if (!ReadJobInt("Output/Prn/Printer/InputColorMode", channelsPerPixel)) channelsPerPixel = 4;
    switch (channelsPerPixel) {
        case 3:
            Log(2000, "CVodraPrn::ReadInfoFromTicket: input color = RGB");
            break;
        case 4:
            Log(2000, "CVodraPrn::ReadInfoFromTicket: input color = CMYK");
            break;
        case 6:
            Log(2000, "CVodraPrn::ReadInfoFromTicket: input color = CMYKOG");
            break;
        case 7:
            Log(2000, "CVodraPrn::ReadInfoFromTicket: input color = CMYKRGB");
            break;
        default:
            break;
    }
    if (!ReadJobInt("Output/Input/Format", bPlanar)) bPlanar = 0;
    if (!ReadJobInt("Output/Input/NumOfLines", inputNumOfLines)) inputNumOfLines = 1;

    // Ink limits, gamma, media name.
    ReadInkLimits(d);
    ReadJobString("Output/Prn/Media/Name", mediaName);

    // Linearization file, printer calibration, visual correction.
    if (!ReadJobString("Output/Prn/Linearization/ZRUPath", linearizationPath) || linearizationPath.empty())
        return Fail(d, -2, "CVodraPrn::ReadInfoFromTicket: KLN path not set; this is a fatal error");
    Log(3000, "\tKln path = %s", LogText(linearizationPath).c_str());
    ReadPrinterCalibrationTable(d);
    ReadVisualCorrectionFile(d);

    // Resolutions, image geometry, crop messages, media size.
    ReadResolutions(d);
    if (const int result = CheckResolutions(d); result != 0) return result;
    if (const int result = CheckMediaSizeSet(d); result != 0) return result;
    if (const int result = CheckMarginsBeyondTheEdge(d); result != 0) return result;
    if (const int result = CheckMediaAgainstMargins(d); result != 0) return result;
    if (const int result = ReadImageSize(d); result != 0) return result;
    if (const int result = WriteCropMessages(d); result != 0) return result;
    bool hasThickness = false;
    if (const int result = ReadMediaSize(d, hasThickness); result != 0) return result;

    // Media type, heaters and feeds, head height.
    ReadMediaTypeOptions(d);
    ReadHeaterOptions(d);
    if (const int result = ReadHeadHeight(d, hasThickness); result != 0) return result;

    // Media size ID, page, image position.
    mediaSizeID = 0;
    ReadJobInt("Output/Prn/Media/Size/ID", mediaSizeID);
    bCustomMediaSize = mediaSizeID >= 10000 && mediaSizeID <= 19999;
    Log(3000, "\tMedia size ID = %d%s", mediaSizeID, bCustomMediaSize ? " (custom)" : "");
    pageToPrint = 0;
    ReadJobInt("Process/PageToPrint", pageToPrint);
    Log(3000, "\tPage number = %d", pageToPrint);
    imagePosMode = 0;
    ReadJobInt("Output/Prn/ImagePos/Mode", imagePosMode);

    // Halftone setting and screening file.
    if (!ReadHalftoneInfo()) return -2;

    // Options, separations, chart and custom dialog.
    ReadPrintOptions(d);
    ReadJobIdentity(d);
    ReadOutputMethodOptions(d);
    ReadSpecialInkOptions(d);
    GetSeparations();
    ReadColorCalibrationOptions(d);
    ReadOutputFileOptions(d);
    ReadSpotColorOptions(d);
    if (const int result = CheckRasterChannels(d); result != 0) return result;
    // A high log level always writes the input debug image.
    if (logLevel > 3) bWriteInputTiff = true;
    ReadWorkflowOptions(d);
    ReadChartInfo();
    ReadFinishingOptions(d);
    ReadCustomGUI();
    ReadLastOptions(d);

    return 0;
}
