// The printer and job options of the ticket: stored in the driver with a
// default for each absent key and a trace line for most.
#include <cmath>
#include <cstdint>

#include "foundation/logger.h"
#include "foundation/std_str.h"
#include "job/ticket_reading.h"

namespace ticket_reading {

namespace {

// Job keys are read with this scope's counterpart below and d.jobHandle; the system scope goes
// with handle 0. Scope and handle have to be passed as a matching pair.
constexpr int kScopeSystem = CVodraPrnBase::kScopeSystem;
constexpr int kScopeJob = CVodraPrnBase::kScopeJob;

// The default is loaded before the read and the read's result is ignored, so this relies on
// ReadJobInt leaving value alone when the key is absent. A key that is present with 0 yields 0,
// not the default; callers that must tell the two cases apart call ReadJobInt themselves.
int JobInt(const CVodraPrnBase& d, const char* key, int absent) {
    int value = absent;
    d.ReadJobInt(key, value);
    return value;
}

// Same scheme as JobInt, but the read goes through ReadJobNumber and not through the driver's own
// method.
double JobNumber(const CVodraPrnBase& d, const char* key, double absent) {
    double value = absent;
    ReadJobNumber(d, key, value);
    return value;
}

// True only when the key is present and not 0.
bool JobFlag(const CVodraPrnBase& d, const char* key) {
    int value = 0;
    return d.ReadJobInt(key, value) && value != 0;
}

const char* OnOff(bool on) {
    return on ? "On" : "Off";
}

}  // namespace

// Takes the text between the first '[' and the last ']', so inner brackets stay in the result:
// "Roll [A] x [B]" gives "A] x [B". If either bracket is missing, or nothing stands between them,
// the result is empty.
std::string PortDescriptionTag(const std::string& description) {
    const size_t open = description.find('[');
    const size_t close = description.rfind(']');
    if (open == std::string::npos || close == std::string::npos) return std::string();
    // Here the last ']' stands before the first '[', so no closing bracket follows and the rest of
    // the text is the tag: "a]b[cd" gives "cd".
    if (close < open) return description.substr(open + 1);
    if (close == open + 1) return std::string();
    return description.substr(open + 1, close - open - 1);
}

// Media type, CMY adjustment, user ink types and the account text.
void ReadMediaTypeOptions(CVodraPrnBase& d) {
    d.mediaTypeID = JobInt(d, "Output/Prn/Media/Spec/TypeID", 0);
    d.Log(3000, "\tMedia ID = %d", d.mediaTypeID);
    // The strings of this block get no default of their own, unlike the integers, and the two IDs
    // are traced only when they are not empty.
    d.ReadJobString("Output/Prn/Media/Spec/TypeName", d.mediaTypeName);
    d.Log(3000, "\tMedia name = %s", LogText(d.mediaTypeName).c_str());
    d.ReadJobString("Output/Prn/Media/Spec/TypeUniqueID", d.mediaUniqueID);
    if (!d.mediaUniqueID.empty()) d.Log(3000, "\tUnique ID = %s", LogText(d.mediaUniqueID).c_str());
    d.ReadJobString("Output/Prn/Media/Spec/TypeDonorID", d.mediaDonorID);
    if (!d.mediaDonorID.empty()) d.Log(3000, "\tDonor ID = %s", LogText(d.mediaDonorID).c_str());
    d.adjustCmyPercent = JobInt(d, "Output/Prn/Specific/AdjustCmyPercent", 100);
    d.Log(3000, "\tAdjustCmyPercent = %d", d.adjustCmyPercent);
    ReadIntVector(d, kScopeJob, d.jobHandle, "Output/Prn/Specific/UserTypesTIL", d.userTypesTIL);
    // Headed for the printer stream as it is: never logged.
    ReadByteBlock(d, "Output/Prn/Specific/DuzJobAccountPJL", d.jobAccountPJL);
}

// Heater temperatures (each one follows the printer unless the job sets it)
// and the top and bottom feeds.
void ReadHeaterOptions(CVodraPrnBase& d) {
    // The temperatures decide how many heaters there are; UseValue is then looked up one index at
    // a time, so a missing flag affects just its own heater. Celsius {45, 0, 50} with UseValue {1,
    // 1, 0} is stored as {45, 0, -1} and traced as "[ 45 Off PRN ]".
    ReadDoubleVector(d, kScopeJob, d.jobHandle, "Output/Prn/Specific/Heaters/Celsius", d.heaterCelsius);
    CStdStr<char> trace;
    for (size_t i = 0; i < d.heaterCelsius.size(); ++i) {
        int use = 0;
        // ReadInt takes an int index. The range test comes first so that the cast below cannot
        // change the value; an index beyond it counts as having no flag.
        const bool present = i <= static_cast<size_t>(INT32_MAX) &&
                             d.ReadInt(kScopeJob, d.jobHandle, "Output/Prn/Specific/Heaters/UseValue", use,
                                       static_cast<int>(i));
        // A temperature that is not a number cannot be sent: the printer decides.
        if (!present || use == 0 || !std::isfinite(d.heaterCelsius[i])) {
            // -1 is the stored mark for "the printer decides". Writing it here means later code
            // needs neither the UseValue flags nor a test for NaN.
            d.heaterCelsius[i] = -1.0;
            trace += " PRN";
        } else if (d.heaterCelsius[i] == -1.0) {
            // The job itself asked for -1 with its flag set. The result is the same as above, and
            // only the spelling in the trace, "Prn" against "PRN", tells the two apart.
            trace += " Prn";
        } else if (d.heaterCelsius[i] == 0.0) {
            trace += " Off";
        } else {
            trace.AppendFormat(" %g", d.heaterCelsius[i]);
        }
    }
    d.Log(3000, "\tHeaters celsius = [%s ]", trace.c_str());
    // 0 is a possible feed, so an absent key is stored as -1.
    d.topFeed = JobNumber(d, "Output/Prn/Specific/TopFeed", -1.0);
    d.bottomFeed = JobNumber(d, "Output/Prn/Specific/BottomFeed", -1.0);
}

// Dot size to duplex.
void ReadPrintOptions(CVodraPrnBase& d) {
    d.dotSize = JobInt(d, "Output/Prn/Specific/DotSize", 0);
    d.Log(3000, "\tDot size = %d", d.dotSize);
    d.printQuality = JobInt(d, "Output/Prn/Specific/PrintQuality", 0);
    d.Log(3000, "\tPrint quality = %d", d.printQuality);
    d.printDirection = JobInt(d, "Output/Prn/Specific/PrintDirection", 1);
    d.Log(3000, "\tPrint direction = %d", d.printDirection);

    // Read directly and not through JobInt, because an absent key gets its own trace line at level
    // 1000. The 0 is assigned explicitly, whatever the member held before.
    if (!d.ReadJobInt("Output/Prn/Specific/InkType", d.inkType)) {
        d.Log(1000, "CVodraPrn::ReadInfoFromTicket: Ink type not set; set to 0");
        d.inkType = 0;
    } else {
        // Any of bits 28 to 30 marks the ink as user-defined, and the mask then clears bits 28 to
        // 31: 0x10000005 becomes 5. The work is done in unsigned so that the sign bit takes no
        // part in signed arithmetic. The trace below shows the reduced number.
        if ((static_cast<unsigned>(d.inkType) & 0x70000000u) != 0) {
            // A user-defined ink: the top bits only mark it.
            d.inkType = static_cast<int>(static_cast<unsigned>(d.inkType) & 0x0FFFFFFFu);
            d.Log(1000, "\tadjust ink type for user defined ink");
        }
        d.Log(3000, "\tInk type = %d", d.inkType);
    }

    if (!d.ReadJobInt("Output/Prn/Specific/MediaSource", d.mediaSource)) {
        d.Log(1000, "CVodraPrn::ReadInfoFromTicket: Media Source not set; set to CPSN_Tray_Roll1");
        // 9 is the tray that the trace line above names.
        d.mediaSource = 9;
    } else {
        d.Log(3000, "\tMedia source = %d", d.mediaSource);
    }

    d.verticalLine = JobInt(d, "Output/Prn/Specific/VerticalLine", 0);
    if (d.verticalLine != 0) d.Log(3000, "\tPrint vertical line");
    d.cuttingMode = JobInt(d, "Output/Prn/Cutting/Mode", 0);
    // The trace says ON for mode 1 alone; the mode is stored as read, whatever its value.
    d.Log(3000, "\tAuto cut = %s", d.cuttingMode == 1 ? "ON" : "OFF");
    d.cuttingMethod = JobInt(d, "Output/Prn/Cutting/Method", 0);
    d.Log(3000, "\tCutting method = %d", d.cuttingMethod);
    d.bBorderless = JobInt(d, "Output/Prn/Specific/NoMargin", 0);
    if (d.bBorderless != 0) d.Log(3000, "\tBorder less printing = %s", "ON");
    d.outputUnit = JobInt(d, "Output/Prn/Specific/OutputUnit", 0);
    d.Log(3000, "\tOutput tray = %d", d.outputUnit);

    d.vacuumPower = JobInt(d, "Output/Prn/Media/Spec/VacuumPower", 0);
    // For this OEM a power of 0, whether absent or set, is replaced by the printer's default for
    // option 9. GetOptionDefault skips the values of the options listed before it: with IDs {4,
    // 9}, counts {3, 5} and a default index of 2 it reads value 3 + 2 = 5. It returns 0 when it
    // finds no default, so only a positive result is taken. The ticket and modelID must be set by
    // now.
    if (d.oemID == 5 && d.vacuumPower == 0) {
        const int fallback = d.GetOptionDefault(9);
        if (fallback > 0) {
            // The value also goes back into the job ticket, so that a later read of this key
            // agrees with the member.
            d.WriteInt(kScopeJob, d.jobHandle, "Output/Prn/Media/Spec/VacuumPower", fallback);
            d.vacuumPower = fallback;
        }
    }
    d.Log(3000, "\tVacuum intensity = %d", d.vacuumPower);

    d.dryTime = JobInt(d, "Output/Prn/Specific/Dryer/Time", 0);
    d.Log(3000, "\tDry time = %d minutes", d.dryTime);
    d.dryerControl = JobInt(d, "Output/Prn/Specific/Dryer/Control", 0);
    d.Log(3000, "\tDryer control time = %d", d.dryerControl);
    d.dryEndOfPlot = JobInt(d, "Output/Prn/Specific/Dryer/EndOfPlot", 0);
    d.Log(3000, "\tDry end of plot = %d", d.dryEndOfPlot);
    d.printSpeed = JobInt(d, "Output/Prn/Specific/PrintSpeed", 10);
    d.Log(3000, "\tPrint speed = %d", d.printSpeed);
    d.autoCorrection = JobInt(d, "Output/Prn/Specific/AutoCorrection", 0);
    d.Log(3000, "\tAuto correction = %d", d.autoCorrection);
    d.bUsePrinterSettings = JobFlag(d, "Output/Prn/Specific/UsePrinterSettings");
    if (d.bUsePrinterSettings) d.Log(3000, "\tUse printer settings");

    // Starts at 1 so that only a key that is present and 0 switches the copy count off.
    // ActivateCopyCount 0 with CopyCount 5 gives 1 copy; without the first key the same job gives
    // 5.
    int activate = 1;
    const bool copiesOff = d.ReadJobInt("Output/ActivateCopyCount", activate) && activate == 0;
    const int copies = copiesOff ? 1 : JobInt(d, "Output/CopyCount", 1);
    // A count of 0 or below becomes 1, so copyCount is at least 1 from here on.
    d.copyCount = copies < 1 ? 1 : copies;

    d.duplexMode = JobInt(d, "Output/Prn/Duplex/Mode", 0);
    d.Log(3000, "\tDuplexMode = %d (off=0/long/short)", d.duplexMode);
    d.duplexAlignX = JobNumber(d, "Output/Prn/Duplex/AlignX", 0.0);
    d.Log(3000, "\tDuplex Align X = %4.2f mm", d.duplexAlignX);
    d.duplexAlignY = JobNumber(d, "Output/Prn/Duplex/AlignY", 0.0);
    d.Log(3000, "\tDuplex Align Y = %4.2f mm", d.duplexAlignY);
}

// Job name, user, account and origin. For each pair the second key, when
// present, replaces the first.
void ReadJobIdentity(CVodraPrnBase& d) {
    // One buffer serves all the name reads below. Its content is used only when the read just made
    // has succeeded, so a title left in it cannot end up as the user name.
    std::string text;
    d.jobName = d.ReadJobString("Input/Title", text) ? text : "QorJob";
    if (d.ReadJobString("Nesting/Title", text)) d.jobName = text;
    d.Log(3000, "\tJob name = %s", LogText(d.jobName).c_str());
    d.userName = d.ReadJobString("User/Name", text) ? text : "QorUser";
    if (d.ReadJobString("Output/Prn/JobInfo/User", text)) d.userName = text;
    d.Log(3000, "\tUser name = %s", LogText(d.userName).c_str());
    // Cleared first because the result of the read is not checked; 0 then stands for "no account"
    // and is not traced.
    d.jobAccountID = 0;
    d.ReadUInt(kScopeJob, d.jobHandle, "User/JobAccountID", d.jobAccountID);
    if (d.jobAccountID != 0) d.Log(3000, "\tJob Account ID = %u", d.jobAccountID);
    d.ReadJobString("Job/Identification/RemoteEndpoint", d.remoteEndpoint);
    d.ReadString(kScopeSystem, 0, "System/ServerName", d.serverName);
}

// Output method and device options.
void ReadOutputMethodOptions(CVodraPrnBase& d) {
    // -1 keeps an absent key distinct from an explicit 0 in the member, although the trace shows
    // both as Off. The output mode below works the same way.
    d.saveDataBeforePrinting = JobInt(d, "Output/Prn/Specific/OutputMethod/SaveData", -1);
    d.Log(3000, "\tSave data before printing = %s", OnOff(d.saveDataBeforePrinting >= 1));
    d.outputMethodMode = JobInt(d, "Output/Prn/Specific/OutputMethod/Mode", -1);
    d.Log(3000, "\tOutput method = %s", d.outputMethodMode >= 1 ? "Print (auto delete)" : "Print");
    d.calibrationMode = JobInt(d, "Output/Prn/Specific/Calibration/Value", -1);
    if (d.calibrationMode != -1) d.Log(3000, "\tCalibration mode = %d", d.calibrationMode);
    d.altMediaType = JobInt(d, "Output/Prn/Specific/AltMediaType", 0);
    d.bMediaCheckMPT = JobFlag(d, "Output/Prn/Specific/MediaCheckMPT");
    // The default is the opposite of the line above: this check is on unless the job sets the key
    // to 0, so JobFlag, which takes an absent key as off, would not do.
    d.bMediaCheckOther = JobInt(d, "Output/Prn/Specific/MediaCheckOther", 1) != 0;
    d.sizeReductionHorz = JobNumber(d, "Output/Prn/Specific/Duz/SizeReductionHorz", 100.0);
    d.sizeReductionVert = JobNumber(d, "Output/Prn/Specific/Duz/SizeReductionVert", 100.0);
    d.finisherOffset = JobInt(d, "Output/Prn/Specific/Veror/Offset", 0);
    d.finisherStaple = JobInt(d, "Output/Prn/Specific/Veror/Staple", 0);
    d.finisherPunch = JobInt(d, "Output/Prn/Specific/Veror/Punch", 0);
    // Absent means 1 here, while offset, staple and punch start from 0.
    d.finisherFold = JobInt(d, "Output/Prn/Specific/Veror/Fold", 1);
    d.colorSaver = JobInt(d, "Output/Prn/Specific/Veror/ColorSaver", 0);
    d.bUseTonerDarkness = JobFlag(d, "Output/Prn/Specific/Veror/UseTonerDarkness");
    d.ReadJobString("Output/Prn/Specific/Veror/TonerDarkness", d.tonerDarkness);
    d.enhanceFineLines = JobInt(d, "Output/Prn/Specific/Veror/EnhanceFineLines", 0);
    // Reset before a read whose result is ignored, so a value from an earlier ticket does not
    // survive.
    d.pageSizeMeasurementUnit = 0;
    d.ReadInt(kScopeSystem, 0, "System/PageSizeMeasurementUnit", d.pageSizeMeasurementUnit);
}

// White, metallic, clear, spot and white-ink estimation settings.
void ReadSpecialInkOptions(CVodraPrnBase& d) {
    d.whitePasses = JobInt(d, "Output/Prn/Specific/White/Passes", -1);
    d.whiteMode = JobInt(d, "Output/Prn/Specific/White/Mode", -1);
    d.whiteOrder = JobInt(d, "Output/Prn/Specific/White/Order", -1);
    // Only the default depends on the model: a level given by the job is kept on model 2503 too.
    d.whiteLevel = JobInt(d, "Output/Prn/Specific/White/Level", d.modelID == 2503 ? 100 : -1);
    d.Log(3000, "\tWhite mode = %d, order = %d, level = %d", d.whiteMode, d.whiteOrder, d.whiteLevel);
    d.whiteCwcLevelTop = JobInt(d, "Output/Prn/Specific/White/Cwc/LevelTop", 100);
    d.whiteCwcLevelBottom = JobInt(d, "Output/Prn/Specific/White/Cwc/LevelBtm", 100);
    d.bWhiteCwcCombineEO = JobFlag(d, "Output/Prn/Specific/White/Cwc/CombineEO");
    // Traced only when at least one of the three differs from its default.
    if (d.whiteCwcLevelTop != 100 || d.whiteCwcLevelBottom != 100 || d.bWhiteCwcCombineEO)
        d.Log(3000, "\tWhite CWC level1 = %d, level2 = %d, combineEO = %s", d.whiteCwcLevelTop,
              d.whiteCwcLevelBottom, OnOff(d.bWhiteCwcCombineEO));
    d.spot1Level = JobInt(d, "Output/Prn/Specific/Spot1/Level", 100);
    d.spot2Level = JobInt(d, "Output/Prn/Specific/Spot2/Level", 100);
    if (d.spot1Level != 100 || d.spot2Level != 100)
        d.Log(3000, "\tSpot level1 = %d, level2 = %d", d.spot1Level, d.spot2Level);
    // Taken from the white mode as the job gave it, before the kernel check below can set that
    // mode to 0. A job with mode 10 and kernel-made white thus ends with whiteMode 0 and this flag
    // still true. The assignment also resets the flag, so it has to come before the clear mode
    // adds its own case.
    d.bLayerMode10 = d.whiteMode == 10;

    int kernelWhite = 0;
    // White already generated by the kernel switches the driver's white mode to 0, except for mode
    // 3, which is kept. The trace further up shows the mode before this change.
    if (d.ReadJobInt("Output/Prn/Specific/White/GenerationPerformedByKernel", kernelWhite) &&
        kernelWhite > 0 && d.whiteMode != 3) {
        d.whiteMode = 0;
        d.Log(3000, "\tDetected White Generation by Kernel --> White mode:= %d", d.whiteMode);
    }
    // The order C, M, Y, K fixes the index of each component in whiteColor.
    static const char* const kWhiteColorKeys[4] = {"Output/WhiteColor/C", "Output/WhiteColor/M",
                                                   "Output/WhiteColor/Y", "Output/WhiteColor/K"};
    for (int i = 0; i < 4; ++i) d.whiteColor[i] = JobNumber(d, kWhiteColorKeys[i], 0.0);

    d.metallicMode = JobInt(d, "Output/Prn/Specific/Metallic/Mode", -1);
    d.metallicOrder = JobInt(d, "Output/Prn/Specific/Metallic/Order", -1);
    d.metallicLevel = JobInt(d, "Output/Prn/Specific/Metallic/Level", -1);
    d.Log(3000, "\tMetallic mode = %d, order = %d, level = %d", d.metallicMode, d.metallicOrder,
          d.metallicLevel);

    d.clearMode = JobInt(d, "Output/Prn/Specific/Clear/Mode", d.modelID == 2505 ? 3 : 0);
    d.clearLevel = JobInt(d, "Output/Prn/Specific/Clear/Level", 100);
    // Negative values from the ticket are replaced here, before the trace and the test for mode
    // 10, so both see the final mode. The level is treated the same way.
    if (d.clearMode < 0) {
        d.Log(0, "\tClear mode = %d, set to eClearModeSpotPlane", d.clearMode);
        d.clearMode = 0;
    }
    if (d.clearLevel < 0) {
        d.Log(0, "\tClear level = %d, set to 100", d.clearLevel);
        d.clearLevel = 100;
    }
    d.Log(3000, "\tClear mode = %d, level = %d", d.clearMode, d.clearLevel);
    // Only ever sets the flag, so that a clear mode other than 10 does not undo what the white
    // mode decided.
    if (d.clearMode == 10) d.bLayerMode10 = true;

    d.sipLightnessTarget = JobNumber(d, "Output/Prn/Specific/White/SIP/LightnessTargetMedia", 0.0);
    d.sipLightnessRef = JobNumber(d, "Output/Prn/Specific/White/SIP/LightnessRefMedia", 100.0);
    d.sipSensitivity = JobInt(d, "Output/Prn/Specific/White/SIP/Sensitivity", 3);
    d.bSipCheckForNullCMYK = JobFlag(d, "Output/Prn/Specific/White/SIP/CheckForNullCMYK");
    d.Log(3000, "\tLightness target = %f, ref = %f, sensitivity = %d, check = %s", d.sipLightnessTarget,
          d.sipLightnessRef, d.sipSensitivity, d.bSipCheckForNullCMYK ? "on" : "off");
}

// Colour calibration of the job.
void ReadColorCalibrationOptions(CVodraPrnBase& d) {
    d.clcJob = JobInt(d, "Output/Prn/CLC/Job", 0);
    d.clcMediaID = JobInt(d, "Output/Prn/CLC/MediaID", -1);
    d.clcNonincremental = JobInt(d, "Output/Prn/CLC/Nonincremental", d.modelID == 211 ? 100 : 0);
    // The cast gives %X the unsigned argument it requires; an absent media ID, stored as -1, shows
    // up as 0XFFFFFFFF.
    if (d.clcJob != 0)
        d.Log(2000, "\tCLC( Job = %d, MediaID = %#X, Nonincremental = %d )", d.clcJob,
              static_cast<unsigned>(d.clcMediaID), d.clcNonincremental);
}

// Output file names, compression and port.
void ReadOutputFileOptions(CVodraPrnBase& d) {
    std::string path;
    if (!d.ReadJobString("Process/OutputFilePath", path)) path = "QorJob";
    // With one kind of separator a single rfind finds the end of the folder. In double-byte sets
    // such as Shift-JIS the byte of '\\' can also be the second half of a character, where a plain
    // bytewise replacement would damage the name.
    CharSets::DBCS::ReplaceAll(path, '\\', '/');
    // The folder must go before the extension: in "a.b/job" the last dot belongs to the folder,
    // and cutting there first would leave "a". Only the last extension is dropped, so
    // "C:\out\job.v2.prn" ends up as "job.v2".
    if (const size_t slash = path.rfind('/'); slash != std::string::npos) path.erase(0, slash + 1);
    if (const size_t dot = path.rfind('.'); dot != std::string::npos) path.erase(dot);
    d.outputFilePath = path;
    // Read again from the ticket because path has been cut down by now; this member keeps the
    // original separators and extension.
    d.ReadJobString("Process/OutputFilePath", d.outputFileFullPath);
    d.outputCompression = JobInt(d, "Process/OutputCompression", 1);
    // The default of 256 is one of the two port types for which ReadLastOptions reads the port
    // description, so a job without this key gets a tag as well.
    d.portType = JobInt(d, "Port/Type", 256);
    if (!d.ReadJobString("Port/Name", d.portName)) d.portName = "127.0.0.1";
}

// Spot colours of the printer and the components of each output pixel.
void ReadSpotColorOptions(CVodraPrnBase& d) {
    d.spotColorNames = ReadStrings(d, kScopeJob, d.jobHandle, "Output/Prn/Info/Color/SpotColors");
    d.spotColorCount = static_cast<int>(d.spotColorNames.size());
    // 0 means "not set" until the end of this method, where the channel count of the input takes
    // its place.
    d.outputComponents = JobInt(d, "Process/Components", 0);
    d.Log(3000, "\tOutput Color Components : %d", d.outputComponents);
    // Has to be tested before the replacement below, which would hide the 0 that this message
    // reports.
    if (d.spotColorCount > 0 && d.outputComponents == 0)
        d.Log(0,
              "\tColor Components are zero for a printer with spotcolor inks. Please update "
              "your server.");
    // Older hosts omit the key; every input pixel then carries its channels as
    // they are, and a line of 0 components cannot be scaled or halftoned.
    if (d.outputComponents <= 0 && d.channelsPerPixel > 0) {
        // Negative counts are replaced as well. channelsPerPixel must be known before this method
        // runs; if it is not positive, the count stays as read.
        d.Log(1000, "\tOutput Color Components not set; set to %d", d.channelsPerPixel);
        d.outputComponents = d.channelsPerPixel;
    }
}

// Workflow ID, control-strip positions and the chart file names.
void ReadWorkflowOptions(CVodraPrnBase& d) {
    d.workflowID = JobInt(d, "Job/Identification/WorkflowID", -1);
    ReadDoubleVector(d, kScopeJob, d.jobHandle, "Process/ControlstripX", d.controlStripX);
    ReadDoubleVector(d, kScopeJob, d.jobHandle, "Process/ControlstripY", d.controlStripY);
    // A position that is not a number is taken as the default position.
    for (double& x : d.controlStripX)
        if (!std::isfinite(x)) x = 0.0;
    for (double& y : d.controlStripY)
        if (!std::isfinite(y)) y = 0.0;
    double shift = 0.0;
    // The shift moves the X positions only, and only when it is positive. It follows the
    // replacement of invalid numbers, so a replaced position moves too: X {NaN, 10} with a shift
    // of 5 becomes {5, 15}.
    if (ReadJobNumber(d, "Nesting/Process/starPos", shift) && shift > 0.0)
        for (double& x : d.controlStripX) x += shift;
    std::string folder;
    d.ReadJobString("Process/OutputFilePath", folder);
    CharSets::DBCS::ReplaceAll(folder, '\\', '/');
    // Cuts from the last separator on, so the folder carries no trailing slash: "C:\out\job.prn"
    // gives "C:/out".
    if (const size_t slash = folder.rfind('/'); slash != std::string::npos) folder.erase(slash);
    d.chartFolder = folder;
    // The name without folder and extension comes from ReadOutputFileOptions, which must therefore
    // have run before.
    d.chartBaseName = d.outputFilePath;
    d.ReadJobString("Input/Filename", d.chartInputFileName);
}

// Glossy enhancer, extra passes, information text, input sub-type.
void ReadFinishingOptions(CVodraPrnBase& d) {
    d.glossyEnhancer = JobInt(d, "Output/Prn/Specific/GlossyEnhancer", 0);
    d.Log(3000, "\tGlossy enhancer = %d", d.glossyEnhancer);
    d.extraPasses = JobInt(d, "Output/Prn/Specific/ExtraPasses", 0);
    d.Log(3000, "\tExtra passes = %s", d.extraPasses >= 1 ? "ON" : "OFF");
    d.ReadJobString("Output/Prn/Info/Meta", d.infoMeta);
    int subType = 0;
    const int model = d.modelID;
    // True needs a key that is present, one of the four sub-types and a model outside the four
    // excluded ones: sub-type 82 on model 9020 gives false.
    d.bInputSubTypeSpecial = d.ReadJobInt("Input/SubType", subType) &&
                             (subType == 82 || subType == 83 || subType == 87 || subType == 88) &&
                             model != 9020 && model != 9021 && model != 9022 && model != 9031;
}

// White opacity simulation, port description tag, colour density.
void ReadLastOptions(CVodraPrnBase& d) {
    d.whiteOpacitySim = JobNumber(d, "Output/WhiteOpacitySim", 0.0);
    // Emptied first because only two port types fill it; otherwise the tag of an earlier port
    // would remain for the others.
    d.portDescriptionTag.clear();
    // Uses the port type stored by ReadOutputFileOptions, so that method has to come first. A
    // description such as "Hall 2 [P7]" yields the tag "P7".
    if (d.portType == 256 || d.portType == 512) {
        std::string description;
        d.ReadJobString("Output/Prn/Config/Description", description);
        d.portDescriptionTag = PortDescriptionTag(description);
    }
    d.colorDensity = JobInt(d, "Output/Prn/Specific/ColorDensity", 0);
}

}  // namespace ticket_reading
