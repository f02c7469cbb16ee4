// Halftone setting and screening file, the verification chart, and the values
// of the printer-specific custom dialog items.
#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "abi/ticket_abi.h"
#include "foundation/logger.h"
#include "foundation/std_str.h"
#include "job/ticket_reading.h"

using namespace ticket_reading;

namespace {

bool OneOf(int value, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), value) != set.end();
}
// Both ends belong to the range.
bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

// Models whose setting 7 screens with a file (laser and DUZ printers).
bool ScreensWithFileAtSetting7(int model) {
    // Has a say only at setting 7: for a model not listed here, such as 575 or 2504,
    // ReadHalftoneInfo then succeeds without looking for a file. Setting 6 needs a file whatever
    // the model.
    return OneOf(model, {572, 573}) || InRange(model, 576, 602) || InRange(model, 2500, 2503) ||
           model == 2505 || InRange(model, 3001, 3005);
}

// The screening file a model uses when the ticket names none (or at setting 7).
std::string ScreeningFileForModel(const CVodraPrnBase& d) {
    // Both axes must be exactly 1200; a 1200 x 600 job gets "Laser.spt".
    const bool at1200 = d.resolutionX == 1200.0 && d.resolutionY == 1200.0;
    const int model = d.modelID;
    if (model == 572) return at1200 ? "OKIC9500_1200x1200.spt" : "Laser.spt";
    if (model == 588 || model == 589) return at1200 ? "OKIC841_1200x1200.spt" : "Laser.spt";
    if (InRange(model, 595, 602) || OneOf(model, {2502, 2503, 2505}))
        return at1200 ? "OKIC9x1_1200x1200.spt" : "Laser.spt";
    if (model == 573 || InRange(model, 575, 587) || InRange(model, 590, 594) || OneOf(model, {2500, 2501}) ||
        InRange(model, 3001, 3005))
        return "Laser.spt";
    // Reached only at setting 6, because each model that screens with a file at setting 7 has a
    // fixed name above. Model 700 with printer resolution 720 x 1440 gives "700_720x1440dpi.spt".
    CStdStr<char> name;
    name.Fmt("%d_%dx%ddpi.spt", model, d.printerResX, d.printerResY);
    return name;
}

}  // namespace

// Returns true when the mode needs no file or one was found, and false after adding a job error.
// When no file is needed, screeningFilePath keeps the value it had.
bool CVodraPrnBase::ReadHalftoneInfo() {
    ReadJobInt("Output/Prn/ZRU/HalftoneMode", halftoneSetting);
    if (!ReadJobInt("Output/Prn/ZRU/HalftoneVersion", halftoneVersion)) halftoneVersion = 1;
    Log(3000, "\tHalftoning mode\t= %d", halftoneSetting);
    Log(3000, "\tHalftoning version\t= %d", halftoneVersion);

    std::string name;
    ReadJobString("Output/Prn/ZRU/ScreeningFile", name);
    // Settings other than 6 and 7 leave here, so a ScreeningFile entry in their ticket is neither
    // checked nor searched for.
    const bool needsFile =
        halftoneSetting == 6 || (halftoneSetting == 7 && ScreensWithFileAtSetting7(modelID));
    if (!needsFile) return true;

    // The linearization file's folder; a bare file name lies in the current folder.
    std::string linearizationFolder = linearizationPath;
    CharSets::DBCS::ReplaceAll(linearizationFolder, '\\', '/');
    // Keeps the slash so that a file name can be appended directly: "/lin/a.x" becomes "/lin/".
    // Without a slash the whole string is erased, and the empty prefix means the current folder.
    const size_t slash = linearizationFolder.rfind('/');
    linearizationFolder.erase(slash == std::string::npos ? 0 : slash + 1);

    std::string screeningFolder;
    // Remembers which setting supplied the folder, for the error text further down.
    const char* screeningFolderKey = "System/Folders/SPT";
    ReadString(kScopeSystem, 0, "System/Folders/SPT", screeningFolder);
    if (screeningFolder.empty()) {
        screeningFolderKey = "System/InstallFolder, then /Profiles/Screening";
        ReadString(kScopeSystem, 0, "System/InstallFolder", screeningFolder);
        // The suffix is added even if no install folder was read, so the string is never empty
        // when back() is called below; back() on an empty string is undefined.
        screeningFolder += "/Profiles/Screening";
    }
    CharSets::DBCS::ReplaceAll(screeningFolder, '\\', '/');
    if (screeningFolder.back() != '/') screeningFolder += '/';

    // At setting 7 the model decides and a name in the ticket is ignored, so the plain-name check
    // concerns only names given at setting 6.
    if (name.empty() || halftoneSetting == 7) {
        name = ScreeningFileForModel(*this);
    } else if (!IsPlainFileName(name)) {
        // The name is joined to the folders: anything but a plain name could
        // reach a file outside them.
        screeningFilePath.clear();
        CStdStr<char> message;
        message.Fmt("FATAL ERROR: Screening file \"%s\" is not a plain file name", name.c_str());
        Log(0, "%s", LogText(message).c_str());
        // The ticket gets the message without its "FATAL ERROR: " prefix. The substr relies on the
        // message starting with exactly that text, so the two must change together, here and at
        // the end of the method.
        AddJobError(*this,
                    std::string(message).substr(std::strlen("FATAL ERROR: ")) +
                        " (Output/Prn/ZRU/ScreeningFile): name a file of the linearization file's folder "
                        "or of the screening folder, without a folder of its own");
        return false;
    }

    // A FIFO, a device or a folder by that name is passed over, and named when nothing else is found.
    std::string refusedPath;
    std::string refusedReason;
    // The order sets the priority: a file beside the linearization file wins over one of the same
    // name in the screening folder, and the search stops at the first that opens.
    for (const std::string* folder : {&linearizationFolder, &screeningFolder}) {
        const std::string path = *folder + name;
        file_access::FileStatus status;
        if (FileOpens(path, status)) {
            screeningFilePath = path;
            Log(3000, "\tScreening file\t= %s", LogText(screeningFilePath).c_str());
            return true;
        }
        // A missing file is the normal case for one of the two folders and stays silent. Of the
        // other failures only the first is logged and kept, and it then replaces "not found" in
        // the final message.
        if (status.error != file_access::FileError::kMissing && refusedPath.empty()) {
            refusedPath = path;
            refusedReason = status.reason;
            Log(1000, "CVodraPrn::ReadHalftoneInfo: screening file %s %s; not used", LogText(path).c_str(),
                status.reason.c_str());
        }
    }
    // After a failed search the field holds the bare name without a folder, whereas the plain-name
    // rejection above leaves it empty.
    screeningFilePath = name;
    CStdStr<char> message;
    if (refusedPath.empty())
        message.Fmt("FATAL ERROR: Screening file \"%s\" not found", name.c_str());
    else
        message.Fmt("FATAL ERROR: Screening file \"%s\" %s", refusedPath.c_str(), refusedReason.c_str());
    Log(0, "%s", LogText(message).c_str());
    // Where the file was looked for and what the user can do, in the log and in the ticket.
    const std::string searched =
        "looked for in \"" + (linearizationFolder.empty() ? std::string(".") : linearizationFolder) +
        "\" (the folder of Output/Prn/Linearization/ZRUPath) and in \"" + screeningFolder + "\" (" +
        screeningFolderKey + "); halftone mode " + std::to_string(halftoneSetting) +
        " (Output/Prn/ZRU/HalftoneMode) screens with this spot file (*.spt): put one of that name in either "
        "folder" +
        (halftoneSetting == 7
             ? std::string(", or choose another halftone mode")
             : std::string(", name another with Output/Prn/ZRU/ScreeningFile, or choose another "
                           "halftone mode"));
    // The advice depends on the setting: at 7 it leaves out naming another file in the ticket,
    // since the name comes from the model there and the key would have no effect.
    Log(0, "CVodraPrn::ReadHalftoneInfo: screening file \"%s\" %s", LogText(name).c_str(),
        LogText(searched).c_str());
    AddJobError(*this, std::string(message).substr(std::strlen("FATAL ERROR: ")) + ": " + searched);
    return false;
}

// Decides which chart descriptions print and whether the chart is on. Verify mode 1 prints strip
// 1, mode 2 strip 2 and mode 3 both; mode 0 or below takes the job's own list of descriptions. The
// last part can still switch the chart on for certain subtypes and OEM IDs.
void CVodraPrnBase::ReadChartInfo() {
    int verify = 0;
    ReadJobInt("Workflow/Verify/Active", verify);
    bVerifyChart = verify > 0;
    if (!bVerifyChart) {
        chartDescriptions = ReadStrings(*this, kScopeJob, jobHandle, "Input/ImageDescription");
    } else {
        // The description of the control strip whose ticket the job names under idKey;
        // false when it names none.
        auto stripDescription = [&](const char* idKey, std::string& description) {
            // -1 stands for no strip, both as the starting value and when the ticket itself holds
            // it. Any other number serves as the handle under which the strip's description is
            // read.
            int strip = -1;
            if (!ReadJobInt(idKey, strip) || strip == -1) return false;
            ReadString(kScopeJob, strip, "Input/ImageDescription", description);
            return true;
        };
        // Keeps a strip's description when the verify mode prints that strip.
        auto useStrip = [&](int number, const std::string& description, bool printed) {
            if (description.empty()) {
                Log(3000, "CVodraPrn::ReadChartInfo: Controlstrip%d empty", number);
                return false;
            }
            if (printed) chartDescriptions.push_back(description);
            Log(3000, "CVodraPrn::ReadChartInfo: Controlstrip%d (%s)", number, LogText(description).c_str());
            return printed;
        };
        bool strip1Used = false;
        bool strip2Used = false;
        std::string description;
        if (stripDescription("Job/Identification/ControlStripID", description)) {
            strip1Used = useStrip(1, description, verify == 1 || verify == 3);
        } else if (oemID == 5) {
            // Without an ID for strip 1, this OEM's job supplies the description itself. The
            // verify mode is not asked here, so the description counts as strip 1 in mode 2 as
            // well.
            ReadJobString("Input/ImageDescription", description);
            if (description.empty()) {
                Log(3000, "CVodraPrn::ReadChartInfo: Controlstrip1 empty");
            } else {
                chartDescriptions.push_back(description);
                strip1Used = true;
                Log(3000, "CVodraPrn::ReadChartInfo: Image Description (%s)", LogText(description).c_str());
            }
        }
        if (stripDescription("Job/Identification/ControlStripID2", description))
            strip2Used = useStrip(2, description, verify == 2 || verify == 3);
        // Only the second strip prints: it takes the first strip's place.
        if (!strip1Used) {
            // With neither strip in use there is nothing to verify, so the chart is switched off
            // again.
            if (!strip2Used) bVerifyChart = false;
            // With strip 2 alone, its description is the first one added, so its position must
            // move to index 0 as well. In mode 2 with X offsets {10, 250}, controlStripX[0]
            // becomes 250. The second entries remain in place.
            if (controlStripX.size() == 2 && controlStripY.size() >= 2) {
                controlStripX[0] = controlStripX[1];
                controlStripY[0] = controlStripY[1];
                Log(3000, "CVodraPrn::ReadChartInfo: Correct offset value");
            }
        }
    }

    int subType = 0;
    ReadJobInt("Input/SubType", subType);
    // What follows is for subtypes 82 and 83 or OEM IDs 5 and 11; for other jobs the decision made
    // above stands.
    if (subType != 82 && subType != 83 && oemID != 5 && oemID != 11) return;
    if (chartDescriptions.empty()) return;
    Log(1000, "ReadChartInfo Input/ImageDescription detected, Input/SubType=%#x",
        static_cast<unsigned>(subType));
    // A description is enough to turn the chart on here, even if the verify mode was 0.
    bVerifyChart = true;
    // X and Y are filled separately, so a job that gives only one of them keeps it and gets 0.0
    // for the other. Afterwards both lists have at least one entry.
    if (controlStripX.empty()) {
        Log(1000, "ReadChartInfo adding default X position");
        controlStripX.push_back(0.0);
    }
    if (controlStripY.empty()) {
        Log(1000, "ReadChartInfo adding default Y position");
        controlStripY.push_back(0.0);
    }
}

// Reads a dialog value that the ticket may store as a number or as text. Text goes through
// LeadingInt; an empty or unreadable string gives the default, not 0.
int CVodraPrnBase::ReadCustomIntKey(const char* key, int defaultValue) {
    int type = 0;
    if (QueryType(*this, key, type) && type == PARAM_TYPE_STRING) {
        std::string text;
        if (ReadJobString(key, text) && !text.empty()) return LeadingInt(text);
        return defaultValue;
    }
    // The result of ReadJobInt is not checked: value starts as the default and keeps it unless the
    // call writes to it.
    int value = defaultValue;
    ReadJobInt(key, value);
    return value;
}

// Each field takes its own default when the ticket has no value for it, and these are not all 0:
// the blower starts at 2, and feed after print, carriage movement, tension check and feed speed at
// 1. The numbers are stored as read, without a range check.
void CVodraPrnBase::ReadCustomGUI() {
    feedAfterPrint = ReadCustomIntKey("Output/Prn/Specific/MetaKLN/FeedAfterPrint", 1);
    carriageMovement = ReadCustomIntKey("Output/Prn/Specific/MetaKLN/CarriageMovement", 1);
    blower = ReadCustomIntKey("Output/Prn/Specific/MetaKLN/Blower", 2);
    rollPaperTensionCheck = ReadCustomIntKey("Output/Prn/Specific/MetaKLN/RollPaperTensionCheck", 1);
    rollPaperTension = ReadCustomIntKey("Output/Prn/Specific/MetaKLN/RollPaperTension", 0);
    paperFeedSpeed = ReadCustomIntKey("Output/Prn/Specific/MetaKLN/PaperFeedSpeed", 1);
    mediaJamDetection = ReadCustomIntKey("Output/Prn/Specific/MetaKLN/MediaJamDetection", 0);
    mediaTopMargin = ReadCustomIntKey("Output/Prn/Specific/MetaKLN/MediaTopMargin", 0);
    mediaBottomMargin = ReadCustomIntKey("Output/Prn/Specific/MetaKLN/MediaBottomMargin", 0);
    saveMedia = ReadCustomIntKey("Output/Prn/Specific/MetaKLN/SaveMedia", 0);
    Log(3000, "\tFeed after print = %d", feedAfterPrint);
    Log(3000, "\tCarriage Movement = %d", carriageMovement);
    Log(3000, "\tBlower = %d", blower);
    Log(3000, "\tTension check = %d", rollPaperTensionCheck);
    Log(3000, "\tTension = %d", rollPaperTension);
    Log(3000, "\tFeed speed = %d", paperFeedSpeed);
    Log(3000, "\tMedia jam detection = %d", mediaJamDetection);
    Log(3000, "\tMedia top margin = %d", mediaTopMargin);
    Log(3000, "\tMedia bottom margin = %d", mediaBottomMargin);
    // Logged as a switch, so any value other than 0 shows as "On" while the field keeps the number
    // itself.
    Log(3000, "\tSave media = %s", saveMedia != 0 ? "On" : "Off");
}
